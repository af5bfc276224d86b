// The optimum searches, on result tables filled by hand.

#include <gtest/gtest.h>

#include "crosscountry/optimum.h"
#include "scenarios.h"

namespace vx {
namespace {

// Speeds 16 to 50 mph, every result table empty.
FlightData blank_tables() {
  FlightData d = test::default_data();
  // Slots count from 1 and slot i stands for i + 15 mph, so index 3 below means 18 mph. A time of
  // -1 marks a speed without a flight; a test makes a speed fly by giving it a positive time.
  for (int i = 1; i <= kSpeedSlots; ++i) {
    d.flightTimeTable[i] = -1.0f;
    d.arrivalAltitudeTable[i] = 500.0f;
  }
  return d;
}

TEST(CourseOptimum, SlowestOfTheQuickestWins) {
  FlightData d = blank_tables();
  d.flightTimeTable[2] = 50.0f;
  d.flightTimeTable[3] = 40.0f;
  d.flightTimeTable[4] = 40.0f;
  d.flightTimeTable[5] = 60.0f;
  // Slots 3 and 4 tie at 40 minutes, and their different cycle counts show which one was taken:
  // slot 3 gives 4 - 1 = 3, slot 4 would give 5.
  d.cycleCountTable[3] = 4.0f;
  d.cycleCountTable[4] = 5.0f;
  d.climbToTable[3] = 3000.0f;
  d.finalLegCodeTable[3] = 2.0f;       // straight final glide: one climb less
  d.arrivalAltitudeTable[1] = 7000.0f;  // a failed speed still sets the scale
  OptimumResults r;
  find_course_optimum(d, r);
  EXPECT_EQ(r.optimumIndex, 3.0f);
  EXPECT_EQ(r.optimumSpeed, 18.0f);
  EXPECT_EQ(r.optimumTime, 40.0f);
  EXPECT_EQ(r.optimumCycles, 3.0f);
  EXPECT_EQ(r.optimumClimbTo, 3000.0f);
  EXPECT_EQ(r.maxFlightTime, 60.0f);
  EXPECT_EQ(r.maxArrivalAltitude, 7000.0f);
  EXPECT_EQ(d.chosenSpeed, 18.0f);
  EXPECT_EQ(d.chosenSpeedIndex, 3.0f);
}

TEST(CourseOptimum, OneReachableSpeedDoublesTheTimeScale) {
  FlightData d = blank_tables();
  d.flightTimeTable[7] = 40.0f;
  d.cycleCountTable[7] = 3.0f;
  // Code 1 takes no climb off, so the 3 cycles stay 3, unlike code 2 in the test above.
  d.finalLegCodeTable[7] = 1.0f;
  OptimumResults r;
  find_course_optimum(d, r);
  EXPECT_EQ(r.optimumIndex, 7.0f);
  EXPECT_EQ(r.optimumCycles, 3.0f);
  // Quickest and slowest are both 40 here, which would leave the time scale without height; 2 x 40
  // = 80 opens it.
  EXPECT_EQ(r.maxFlightTime, 80.0f);
}

TEST(CourseOptimum, NoSpeedReachesTheGoal) {
  FlightData d = blank_tables();
  OptimumResults r;
  // Seeded, like the chosen speed below, to tell a result left alone from one reset to 0.
  r.optimumCycles = 7.0f;
  d.chosenSpeed = 30.0f;
  find_course_optimum(d, r);
  EXPECT_EQ(r.optimumIndex, 0.0f);
  EXPECT_EQ(r.optimumSpeed, 0.0f);
  EXPECT_EQ(r.optimumTime, 1000000.0f);
  EXPECT_EQ(r.maxFlightTime, 0.0f);
  EXPECT_EQ(r.optimumCycles, 7.0f);  // not reached: kept
  EXPECT_EQ(d.chosenSpeed, 0.0f);
  EXPECT_EQ(r.maxArrivalAltitude, 500.0f);
}

TEST(XcOptimum, FarthestSpeedAndRanges) {
  FlightData d = blank_tables();
  // A time of -2 raises the cycle limit flag even though other speeds fly.
  d.flightTimeTable[1] = -2.0f;
  d.flightTimeTable[2] = 30.0f;
  d.flightTimeTable[3] = 40.0f;
  // Slot 4 ties slot 3 at 15 miles and is quicker, 35 against 40 minutes, yet the slower speed
  // must win: time does not break the tie.
  d.flightTimeTable[4] = 35.0f;
  d.xcDistanceTable[2] = 12.0f;
  d.xcDistanceTable[3] = 15.0f;
  d.xcDistanceTable[4] = 15.0f;
  d.xcDistanceTable[5] = 99.0f;  // time -1: left out
  d.arrivalAltitudeTable[5] = 9999.0f;
  d.arrivalAltitudeTable[3] = 800.0f;
  OptimumResults r;
  r.optimumTime = 123.0f;  // the course's own values stay
  find_xc_optimum(d, r);
  EXPECT_EQ(r.cycleLimitHit, 1.0f);
  EXPECT_EQ(r.optimumIndex, 3.0f);
  EXPECT_EQ(r.optimumSpeed, 18.0f);
  EXPECT_EQ(r.optimumDistance, 15.0f);
  EXPECT_EQ(r.minDistance, 12.0f);
  EXPECT_EQ(r.maxArrivalAltitudeXc, 800.0f);
  EXPECT_EQ(r.maxFlightTime, 40.0f);
  EXPECT_EQ(d.chosenSpeedIndex, 3.0f);
  EXPECT_EQ(r.optimumTime, 123.0f);
}

TEST(XcOptimum, SingleFlightStartsTheDistanceScaleAtZero) {
  FlightData d = blank_tables();
  d.flightTimeTable[9] = 20.0f;
  d.xcDistanceTable[9] = 8.0f;
  OptimumResults r;
  find_xc_optimum(d, r);
  EXPECT_EQ(r.optimumDistance, 8.0f);
  // The only distance is both greatest and least, so the minimum drops from 8 to 0 to keep the
  // scale open.
  EXPECT_EQ(r.minDistance, 0.0f);
  EXPECT_EQ(r.cycleLimitHit, 0.0f);
}

TEST(XcOptimum, NoFlight) {
  FlightData d = blank_tables();
  OptimumResults r;
  find_xc_optimum(d, r);
  EXPECT_EQ(r.optimumIndex, 0.0f);
  EXPECT_EQ(r.optimumSpeed, 0.0f);
  EXPECT_EQ(r.optimumDistance, 0.0f);
  EXPECT_EQ(r.minDistance, 0.0f);
  EXPECT_EQ(r.maxFlightTime, -10.0f);
  // The 500 ft in every slot is ignored because no speed flies, whereas the course search counts
  // failed speeds and reports 500.
  EXPECT_EQ(r.maxArrivalAltitudeXc, 0.0f);
}

}  // namespace
}  // namespace vx
