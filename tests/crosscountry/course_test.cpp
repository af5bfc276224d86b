// The course to the goal, checked on the tables and the trajectories with
// figures worked by hand.

#include <gtest/gtest.h>

#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "scenarios.h"

namespace vx {
namespace {

using test::bottom;
using test::top;

using test::expect_point;
using test::kA;
using test::kD;
using test::kT;

TEST(CourseToGoal, WorkedWindExampleFliesFiveCyclesAndAFinalClimb) {
  // 40 mph: the first climb takes 12.5 min and drifts 2.083 miles; then each
  // cycle glides 8.824 miles to 1764.7 ft in 10.59 min and climbs back in
  // 10.59 min drifting 1.176. Final legs are tried below 15 + 1.176 miles
  // (13.2 ground glide from cloud base); after five cycles 9.093 miles are
  // left and 50 mph climbs to 4207 ft drifting 0.679 miles.
  FlightData d = test::wind_example_data();
  simulate_course_to_goal(d, nullptr);
  const int i = test::k40Mph;
  EXPECT_NEAR(d.arrivalAltitudeTable[i], 1764.71f, 2e-2f);
  expect_point(d, true, i, 1, 2.08333f, 6000.0f, 12.5f);
  expect_point(d, false, i, 1, 10.9069f, 1764.71f, 23.0882f);
  expect_point(d, true, i, 2, 12.0833f, 6000.0f, 33.6765f);
  expect_point(d, false, i, 5, 50.9069f, 1764.71f, 107.794f);
  EXPECT_EQ(d.cycleCountTable[i], 6.0f);
  EXPECT_EQ(d.finalSpeedTable[i], 50.0f);
  EXPECT_EQ(d.finalLegCodeTable[i], 1.0f);
  EXPECT_NEAR(d.climbToTable[i], 4207.32f, 2e-2f);
  expect_point(d, true, i, 6, 51.5854f, 4207.32f, 113.901f);
  expect_point(d, false, i, 6, 60.0f, 0.0f, 122.315f);
  EXPECT_NEAR(d.flightTimeTable[i], 122.315f, 2e-3f);
  EXPECT_EQ(d.minSink, -200.0f);
}

TEST(CourseToGoal, DefaultDataAtThirtyMph) {
  // 30 mph, sink 262: glides of 20 min to 760 ft, climbs of 5.24 min. After
  // five cycles, 10 miles from 760 ft: 35 mph climbs exactly to cloud base
  // (600 ft per mile) in 5.24 min and glides 17.14 min.
  FlightData d = test::default_data();
  simulate_course_to_goal(d, nullptr);
  const int i = 15;
  EXPECT_EQ(d.arrivalAltitudeTable[i], 760.0f);
  expect_point(d, true, i, 1, 0.0f, 6000.0f, 5.0f);
  expect_point(d, false, i, 1, 10.0f, 760.0f, 25.0f);
  expect_point(d, true, i, 2, 10.0f, 6000.0f, 30.24f);
  expect_point(d, false, i, 5, 50.0f, 760.0f, 125.96f);
  EXPECT_EQ(d.cycleCountTable[i], 6.0f);
  EXPECT_EQ(d.finalSpeedTable[i], 35.0f);
  EXPECT_EQ(d.finalLegCodeTable[i], 1.0f);
  EXPECT_EQ(d.climbToTable[i], 6000.0f);
  expect_point(d, true, i, 6, 50.0f, 6000.0f, 131.2f);
  expect_point(d, false, i, 6, 60.0f, 0.0f, 148.343f);
  EXPECT_NEAR(d.flightTimeTable[i], 148.343f, 2e-3f);
}

TEST(CourseToGoal, DefaultOptimumIsPlausible) {
  FlightData d = test::default_data();
  simulate_course_to_goal(d, nullptr);
  // No data below 21 mph; from 35 mph the glide arrives at or below 100 ft.
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(d.flightTimeTable[i], -1.0f) << i;
  for (int i = 6; i <= 19; ++i) EXPECT_GT(d.flightTimeTable[i], 0.0f) << i;
  for (int i = 20; i <= 35; ++i) {
    EXPECT_EQ(d.flightTimeTable[i], -1.0f) << i;
    EXPECT_LE(d.arrivalAltitudeTable[i], 100.0f) << i;
  }
  OptimumResults r;
  find_course_optimum(d, r);
  // Faster than best glide (26 mph), below the first speed that cannot
  // cycle, and quicker than 30 mph's 148.3 min.
  EXPECT_GT(r.optimumSpeed, 26.0f);
  EXPECT_LT(r.optimumSpeed, 35.0f);
  EXPECT_LT(r.optimumTime, 148.343f);
  EXPECT_GT(r.optimumTime, 100.0f);
  EXPECT_EQ(r.optimumSpeed, d.speedTable[idx(r.optimumIndex)]);
  EXPECT_EQ(r.maxArrivalAltitude, 6000.0f);  // speeds without data stay at cloud base
  EXPECT_GE(r.optimumCycles, 5.0f);
  EXPECT_LE(r.optimumCycles, 6.0f);
  // It is 34 mph, the fastest that still arrives above the minimum (194.1
  // ft): first climb 5, five glides of 17.65, four climbs of 5.806 min, then
  // from 194.1 ft 35 mph climbs to cloud base (5.806) and glides 17.14 min.
  EXPECT_EQ(r.optimumSpeed, 34.0f);
  EXPECT_NEAR(r.optimumTime, 139.408f, 2e-3f);
  EXPECT_EQ(r.optimumCycles, 6.0f);
  EXPECT_EQ(r.optimumClimbTo, 6000.0f);
  EXPECT_NEAR(r.maxFlightTime, 194.429f, 2e-3f);  // 21 mph
}

TEST(CourseToGoal, StillAirFortyMphArrivesAtTheGround) {
  // Every speed of the linear polar glides 600 ft per mile: from cloud base
  // 10 miles end at 0 ft, at or below the minimum altitude.
  FlightData d = test::wind_example_data();
  d.windSpeed = 0.0f;
  simulate_course_to_goal(d, nullptr);
  EXPECT_EQ(d.flightTimeTable[test::k40Mph], -1.0f);
  EXPECT_EQ(d.arrivalAltitudeTable[test::k40Mph], 0.0f);
  EXPECT_EQ(d.cycleCountTable[test::k40Mph], 1.0f);
}

TEST(CourseToGoal, GoalWithinReachFromTheStart) {
  // Goal 5 miles under a 5000 ft cloud base: each speed flies the final leg
  // itself from the start; 49 and 50 mph would need more than cloud base.
  FlightData d = test::default_data();
  d.goalDistance = 5.0f;
  d.cloudBase = 5000.0f;
  simulate_course_to_goal(d, nullptr);
  struct Row {
    int i;
    float time, climbTo;
  };
  for (const Row& row : {Row{6, 16.2286f, 2942.86f}, Row{11, 13.0654f, 2526.92f},
                         Row{28, 10.0791f, 4102.33f}, Row{33, 10.1875f, 4937.5f}}) {
    SCOPED_TRACE(row.i);
    EXPECT_EQ(d.cycleCountTable[row.i], 1.0f);
    EXPECT_EQ(d.arrivalAltitudeTable[row.i], 1000.0f);
    EXPECT_EQ(d.finalSpeedTable[row.i], d.speedTable[row.i]);
    EXPECT_EQ(d.finalLegCodeTable[row.i], 1.0f);
    EXPECT_NEAR(d.climbToTable[row.i], row.climbTo, 2e-2f);
    EXPECT_NEAR(d.flightTimeTable[row.i], row.time, 1e-3f);
    expect_point(d, true, row.i, 1, 0.0f, row.climbTo, row.climbTo / 1000.0f - 1.0f);
    expect_point(d, false, row.i, 1, 5.0f, 0.0f, row.time);
  }
  for (int i : {34, 35}) {
    EXPECT_EQ(d.flightTimeTable[i], -1.0f) << i;
    EXPECT_EQ(d.finalLegCodeTable[i], -5.0f) << i;
    EXPECT_EQ(d.cycleCountTable[i], 1.0f) << i;
  }
  OptimumResults r;
  find_course_optimum(d, r);
  EXPECT_EQ(r.optimumSpeed, 43.0f);
  EXPECT_EQ(r.optimumCycles, 1.0f);
  EXPECT_NEAR(r.optimumClimbTo, 4102.33f, 2e-2f);
}

TEST(CourseToGoal, StraightGlideFromTheStart) {
  // From 3000 ft, 5 miles need 2527 ft at 26 mph: no climb at all, and the
  // 473 ft left over the goal are lost at 880 ft/min.
  FlightData d = test::default_data();
  d.goalDistance = 5.0f;
  d.startAltitude = 3000.0f;
  simulate_course_to_goal(d, nullptr);
  EXPECT_EQ(d.finalLegCodeTable[test::k26Mph], 2.0f);
  EXPECT_NEAR(d.flightTimeTable[test::k26Mph], 12.0760f, 1e-3f);
  EXPECT_NEAR(d.climbToTable[test::k26Mph], 473.077f, 2e-2f);
  expect_point(d, true, test::k26Mph, 1, 5.0f, 473.077f, 11.5385f);
  expect_point(d, false, test::k26Mph, 1, 5.0f, 0.0f, 12.0760f);

  // From 5500 ft even 50 mph (5280 ft) glides straight: the optimum shows
  // no climb.
  d.startAltitude = 5500.0f;
  simulate_course_to_goal(d, nullptr);
  for (int i = 6; i <= 35; ++i) EXPECT_EQ(d.finalLegCodeTable[i], 2.0f) << i;
  OptimumResults r;
  find_course_optimum(d, r);
  EXPECT_EQ(r.optimumCycles, 0.0f);
  EXPECT_EQ(d.cycleCountTable[idx(r.optimumIndex)], 1.0f);
}

TEST(CourseToGoal, NoNetClimb) {
  // Lift 205 against a least sink of 205.
  FlightData d = test::default_data();
  d.thermalLift = 205.0f;
  simulate_course_to_goal(d, nullptr);
  for (int i = 1; i <= 35; ++i) EXPECT_EQ(d.flightTimeTable[i], -1.0f) << i;

  // The goal needs a climb from the start: still nothing.
  d.goalDistance = 5.0f;
  simulate_course_to_goal(d, nullptr);
  for (int i = 1; i <= 35; ++i) EXPECT_EQ(d.flightTimeTable[i], -1.0f) << i;

  // A straight glide from the start needs no thermal.
  d.startAltitude = 3000.0f;
  simulate_course_to_goal(d, nullptr);
  EXPECT_NEAR(d.flightTimeTable[test::k26Mph], 12.0760f, 1e-3f);
  EXPECT_EQ(d.finalLegCodeTable[test::k26Mph], 2.0f);
}

TEST(CourseToGoal, SinkingThermalsDoNotShortenTheReach) {
  // Lift 204 (the glider sinks 1 ft/min in the thermal), tailwind 10: from
  // 5000 ft the 10-mile goal is a straight glide at 26 mph, within the 16.4
  // miles of a glide from cloud base. A climb drift worked out with the
  // negative climb rate would take 167 miles off that reach, and no final
  // leg would be tried at all.
  FlightData d = test::default_data();
  d.thermalLift = 204.0f;
  d.windSpeed = 10.0f;
  d.startAltitude = 5000.0f;
  d.goalDistance = 10.0f;
  simulate_course_to_goal(d, nullptr);
  EXPECT_EQ(d.finalLegCodeTable[test::k26Mph], 2.0f);
  EXPECT_GT(d.flightTimeTable[test::k26Mph], 0.0f);
  EXPECT_EQ(d.cycleCountTable[test::k26Mph], 1.0f);
}

TEST(CourseToGoal, CycleLimit) {
  // 600 miles at 10 miles a cycle.
  FlightData d = test::default_data();
  d.goalDistance = 600.0f;
  simulate_course_to_goal(d, nullptr);
  for (int i = 6; i <= 19; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.flightTimeTable[i], -1.0f);
    EXPECT_EQ(d.cycleCountTable[i], 50.0f);
    EXPECT_EQ(bottom(d, i, 50, kD), 500.0f);
  }
}

TEST(CourseToGoal, GoalTooCloseGoesOnWithCycles) {
  // 0.09 mile needs 45 ft at 26 mph and 95 ft at 50 mph, at or below the
  // 100 ft minimum: every final leg fails with -4, and the first glide
  // passes over the goal.
  FlightData d = test::default_data();
  d.goalDistance = 0.09f;
  for (int j = 6; j <= 35; ++j) {
    EXPECT_EQ(evaluate_final_leg(d, static_cast<float>(j), 1000.0f, 0.09f), -1.0f);
    EXPECT_EQ(d.finalLegCode, -4.0f) << j;
  }
  EXPECT_EQ(best_final_leg(d, 1000.0f, 0.09f), 0.0f);
  simulate_course_to_goal(d, nullptr);
  const int i = test::k26Mph;
  EXPECT_EQ(d.cycleCountTable[i], 1.0f);
  EXPECT_NEAR(d.flightTimeTable[i], 28.0769f, 1e-3f);
  expect_point(d, false, i, 1, 10.0f, 946.154f, 28.0769f);
  EXPECT_EQ(d.finalSpeedTable[i], 26.0f);
  EXPECT_EQ(d.finalLegCodeTable[i], 1.0f);
  EXPECT_EQ(d.climbToTable[i], 6000.0f);
}

TEST(CourseToGoal, RisingAirBetweenThermals) {
  // Air rising 230 ft/min: 21 to 27 mph (sinks 205 to 228) lose no height.
  // 28 mph sinks 8 ft/min through it, a ground glide of 308 from cloud base:
  // the goal is in reach from the start, and each speed's own final leg is
  // tried there.
  FlightData d = test::default_data();
  d.sinkBetweenThermals = -230.0f;
  EXPECT_EQ(evaluate_final_leg(d, 7.0f, 1000.0f, 5.0f), -1.0f);
  EXPECT_EQ(d.finalLegCode, -2.0f);
  simulate_course_to_goal(d, nullptr);
  for (int i = 6; i <= 12; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.flightTimeTable[i], -1.0f);
    EXPECT_EQ(d.finalLegCodeTable[i], -2.0f);
    EXPECT_EQ(d.arrivalAltitudeTable[i], 1000.0f);
  }
  EXPECT_GT(d.flightTimeTable[13], 0.0f);
}

TEST(CourseToGoal, NoHeadwayNoCycle) {
  // Headwind 30: up to 30 mph the glider makes no headway over the ground.
  FlightData d = test::default_data();
  d.windSpeed = -30.0f;
  simulate_course_to_goal(d, nullptr);
  for (int i = 6; i <= 15; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.flightTimeTable[i], -1.0f);
    EXPECT_EQ(d.arrivalAltitudeTable[i], 6000.0f);
  }
}

TEST(CourseToGoal, HeadwindTakingBackMoreThanAGlideCoversHasNoCycle) {
  // Headwind 20: a climb gains 3615 ft per mile drifted back, and 21 to 23
  // mph lose more than that per mile glided over the ground. Their glide
  // would run backwards to above cloud base (21 mph: -4.13 miles to 57094 ft).
  FlightData d = test::default_data();
  d.windSpeed = -20.0f;
  simulate_course_to_goal(d, nullptr);
  for (int i = 6; i <= 8; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d.flightTimeTable[i], -1.0f);
    EXPECT_EQ(d.arrivalAltitudeTable[i], 6000.0f);
    EXPECT_EQ(d.cycleCountTable[i], 1.0f);
  }
  // 24 mph glides forward, 75 miles, and arrives far below the minimum.
  EXPECT_EQ(d.flightTimeTable[9], -1.0f);
  EXPECT_LT(d.arrivalAltitudeTable[9], 100.0f);
}

TEST(CourseToGoal, StaleFlags) {
  FlightData d = test::default_data();
  simulate_xc_distance(d, nullptr);
  EXPECT_EQ(d.staleGoal, 1.0f);
  EXPECT_EQ(d.staleXc, 0.0f);
  simulate_course_to_goal(d, nullptr);
  EXPECT_EQ(d.staleGoal, 0.0f);
  EXPECT_EQ(d.staleXc, 1.0f);
  EXPECT_EQ(d.staleBallastGoal, 1.0f);
  EXPECT_EQ(d.staleBallastXc, 1.0f);
  EXPECT_EQ(d.staleRing, 1.0f);
}

}  // namespace
}  // namespace vx
