// The X-C distance before the thermals stop, checked on the tables and the
// trajectories with figures worked by hand.

#include <gtest/gtest.h>

#include <string>

#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "scenarios.h"

namespace vx {
namespace {

using test::expect_point;
using test::kA;
using test::kD;
using test::kT;

TEST(XcDistance, WorkedWindExampleGlidesOutAfterOneCycle) {
  // Thermals stop after 1 min: the first climb (12.5 min) and glide are
  // flown, then the final glide from 1764.7 ft at the best ground glide
  // (20 mph, 13.2 with the tailwind): 4.412 miles in 8.824 min.
  FlightData d = test::wind_example_data();
  simulate_xc_distance(d, nullptr);
  const int i = test::k40Mph;
  EXPECT_NEAR(d.arrivalAltitudeTable[i], 1764.71f, 2e-2f);
  expect_point(d, true, i, 1, 2.08333f, 6000.0f, 12.5f);
  expect_point(d, false, i, 1, 10.9069f, 1764.71f, 23.0882f);
  EXPECT_EQ(d.cycleCountTable[i], 2.0f);
  expect_point(d, true, i, 2, 10.9069f, 1764.71f, 23.0882f);
  expect_point(d, false, i, 2, 15.3186f, 0.0f, 31.9118f);
  EXPECT_NEAR(d.xcDistanceTable[i], 15.3186f, 1e-3f);
  EXPECT_NEAR(d.flightTimeTable[i], 31.9118f, 2e-3f);
  EXPECT_EQ(d.finalSpeedTable[i], 20.0f);
  EXPECT_EQ(d.finalLegCodeTable[i], 1.0f);
  EXPECT_EQ(d.climbToTable[i], 6000.0f);
}

TEST(XcDistance, DefaultDataAtTwentySixMph) {
  // First climb 5 min, glide 23.08 min to 946.2 ft, then the final glide at
  // 26 mph (best glide 10.45): 1.872 miles in 4.320 min.
  FlightData d = test::default_data();
  simulate_xc_distance(d, nullptr);
  const int i = test::k26Mph;
  expect_point(d, true, i, 1, 0.0f, 6000.0f, 5.0f);
  expect_point(d, false, i, 1, 10.0f, 946.154f, 28.0769f);
  EXPECT_EQ(d.cycleCountTable[i], 2.0f);
  expect_point(d, true, i, 2, 10.0f, 946.154f, 28.0769f);
  expect_point(d, false, i, 2, 11.8721f, 0.0f, 32.3972f);
  EXPECT_NEAR(d.xcDistanceTable[i], 11.8721f, 1e-3f);
  EXPECT_EQ(d.finalSpeedTable[i], 26.0f);
  for (int j = 1; j <= 5; ++j) {
    EXPECT_EQ(d.flightTimeTable[j], -1.0f) << j;
    EXPECT_EQ(d.arrivalAltitudeTable[j], 1000.0f) << j;
  }
}

TEST(XcDistance, StillAirFortyMphEndsOnTheGround) {
  // 40 mph at 400 ft/min glides from cloud base to 0 ft: 15 min, 10 miles,
  // after the 12.5 min climb.
  FlightData d = test::wind_example_data();
  d.windSpeed = 0.0f;
  simulate_xc_distance(d, nullptr);
  const int i = test::k40Mph;
  EXPECT_EQ(d.finalLegCodeTable[i], 0.0f);
  EXPECT_EQ(d.cycleCountTable[i], 1.0f);
  expect_point(d, false, i, 1, 10.0f, 0.0f, 27.5f);
  EXPECT_EQ(d.flightTimeTable[i], 27.5f);
  EXPECT_EQ(d.xcDistanceTable[i], 10.0f);
  EXPECT_EQ(d.finalSpeedTable[i], 40.0f);
}

TEST(XcDistance, NoNetClimbGlidesOnceFromTheStart) {
  // Lift 205: each speed glides from 1000 ft at its own ratio; 26 mph at 219
  // ft/min: 10.45, 1.979 miles in 4.566 min.
  FlightData d = test::default_data();
  d.thermalLift = 205.0f;
  simulate_xc_distance(d, nullptr);
  const int i = test::k26Mph;
  EXPECT_EQ(d.cycleCountTable[i], 1.0f);
  expect_point(d, true, i, 1, 0.0f, 1000.0f, 0.0f);
  expect_point(d, false, i, 1, 1.97869f, 0.0f, 4.56621f);
  EXPECT_NEAR(d.xcDistanceTable[i], 1.97869f, 1e-4f);
  EXPECT_EQ(d.finalSpeedTable[i], 26.0f);
  for (int j = 6; j <= 35; ++j) {
    EXPECT_EQ(d.cycleCountTable[j], 1.0f) << j;
    EXPECT_EQ(d.finalSpeedTable[j], d.speedTable[j]) << j;
    EXPECT_GT(d.flightTimeTable[j], 0.0f) << j;
  }
  OptimumResults r;
  find_xc_optimum(d, r);
  EXPECT_EQ(r.optimumIndex, static_cast<float>(test::k26Mph));  // the best still-air glide
  EXPECT_NEAR(r.optimumDistance, 1.97869f, 1e-4f);
}

TEST(XcDistance, CycleLimitComesBeforeTheActivityTime) {
  FlightData d = test::default_data();
  d.thermalMinutes = 100000.0f;
  simulate_xc_distance(d, nullptr);
  const int i = test::k26Mph;
  for (int j = 6; j <= 19; ++j) {
    EXPECT_EQ(d.flightTimeTable[j], -2.0f) << j;
    EXPECT_EQ(d.cycleCountTable[j], 50.0f) << j;
  }
  EXPECT_EQ(d.trajectoryBottom[i][50][kD], 500.0f);

  // Thermals stop while the 50th glide is flown: still the limit.
  const float after49 = d.trajectoryBottom[i][49][kT];
  const float after50 = d.trajectoryBottom[i][50][kT];
  d.thermalMinutes = (after49 + after50) / 2.0f;
  simulate_xc_distance(d, nullptr);
  EXPECT_EQ(d.flightTimeTable[i], -2.0f);
  OptimumResults r;
  find_xc_optimum(d, r);
  EXPECT_EQ(r.cycleLimitHit, 1.0f);
}

TEST(XcDistance, HeadwindTakingBackMoreThanAGlideCoversGlidesFromTheStart) {
  // Headwind 20: at 21 mph (1 mph over the ground) the cycle would glide
  // backwards; the flight is one glide from 1000 ft at 21 mph instead:
  // ratio 1 x 88 / 206, 0.0809 miles in 4.854 min.
  FlightData d = test::default_data();
  d.windSpeed = -20.0f;
  simulate_xc_distance(d, nullptr);
  const int i = 6;
  EXPECT_EQ(d.arrivalAltitudeTable[i], 1000.0f);
  EXPECT_EQ(d.cycleCountTable[i], 1.0f);
  expect_point(d, true, i, 1, 0.0f, 1000.0f, 0.0f);
  expect_point(d, false, i, 1, 0.0809061f, 0.0f, 4.85437f);
  EXPECT_NEAR(d.flightTimeTable[i], 4.85437f, 1e-4f);
  EXPECT_EQ(d.finalSpeedTable[i], 21.0f);
  for (int j = 7; j <= 8; ++j) {
    EXPECT_EQ(d.cycleCountTable[j], 1.0f) << j;
    EXPECT_EQ(d.arrivalAltitudeTable[j], 1000.0f) << j;
  }
}

TEST(XcDistance, NoHeadwayIsNoFlight) {
  // Headwind 30: up to 30 mph the glide from the start has a ratio of 0 or less.
  FlightData d = test::default_data();
  d.windSpeed = -30.0f;
  simulate_xc_distance(d, nullptr);
  for (int i = 6; i <= 15; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.flightTimeTable[i], -1.0f);
    EXPECT_EQ(d.cycleCountTable[i], 1.0f);
  }
}

TEST(XcDistance, RisingAirBetweenThermals) {
  FlightData d = test::default_data();
  d.sinkBetweenThermals = -230.0f;
  simulate_xc_distance(d, nullptr);
  for (int i = 6; i <= 12; ++i) EXPECT_EQ(d.flightTimeTable[i], -1.0f) << i;
  EXPECT_GT(d.flightTimeTable[13], 0.0f);
}

TEST(XcDistance, FinalGlideNeverClimbsBackwards) {
  // Headwind 25 and air rising 210 ft/min: the best-glide search rates 21
  // mph (4 mph backwards, rising 4 ft/min) best. Gliding out at it would
  // never come down; the flights that reach their final glide fail instead.
  FlightData d = test::default_data();
  d.windSpeed = -25.0f;
  d.sinkBetweenThermals = -210.0f;
  d.thermalSpacing = 1.0f;
  simulate_xc_distance(d, nullptr);
  const int i = 30;  // 45 mph: one cycle to 3382 ft, then the final glide
  EXPECT_EQ(d.cycleCountTable[i], 2.0f);
  EXPECT_NEAR(d.arrivalAltitudeTable[i], 3382.4f, 0.5f);
  EXPECT_EQ(d.flightTimeTable[i], -1.0f);
  EXPECT_EQ(d.bestGlideIndex, 6.0f);
}

TEST(XcDistance, StaleFlags) {
  FlightData d = test::default_data();
  simulate_course_to_goal(d, nullptr);
  simulate_xc_distance(d, nullptr);
  EXPECT_EQ(d.staleGoal, 1.0f);
  EXPECT_EQ(d.staleXc, 0.0f);
  EXPECT_EQ(d.staleBallastGoal, 1.0f);
  EXPECT_EQ(d.staleBallastXc, 1.0f);
}

}  // namespace
}  // namespace vx
