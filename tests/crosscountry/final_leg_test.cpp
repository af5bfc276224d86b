// The final leg from one position to the goal, at one speed and at the best.
// Figures worked by hand on the default polar (climb rate 1205 - 205 = 1000
// ft/min) unless a case says otherwise.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "crosscountry/simulation.h"
#include "scenarios.h"

namespace vx {
namespace {

using test::default_data;

constexpr float kAny = std::numeric_limits<float>::quiet_NaN();

struct LegCase {
  std::string name;
  std::function<void(FlightData&)> setup;
  int j;
  float altitude, distance;
  float code, time;
  // Work values left by the evaluation; NaN = not checked.
  float climbTo = kAny, drift = kAny, first = kAny, second = kAny;
};

void expect_near_or_skip(float expected, float actual, float tolerance, const std::string& what) {
  if (!std::isnan(expected)) {
    EXPECT_NEAR(actual, expected, tolerance) << what;
  }
}

const std::vector<LegCase>& leg_cases() {
  static const std::vector<LegCase> cases = {
      // 26 mph, sink 219: 505.4 ft per mile, 2527 ft for 5 miles.
      {"climb then glide", [](FlightData&) {}, test::k26Mph, 1000.0f, 5.0f, 1.0f, 13.0654f,
       2526.92f, 0.0f, 1.52692f, 11.5385f},
      {"straight glide, surplus lost at 880 ft/min", [](FlightData&) {}, test::k26Mph, 3000.0f,
       5.0f, 2.0f, 12.0760f, 473.077f, 5.0f, 11.5385f, 0.537587f},
      {"no polar data", [](FlightData&) {}, 1, 1000.0f, 5.0f, -1.0f, -1.0f},
      {"headwind equal to the airspeed", [](FlightData& d) { d.windSpeed = -26.0f; },
       test::k26Mph, 1000.0f, 5.0f, -1.0f, -1.0f},
      {"headwind above the airspeed", [](FlightData& d) { d.windSpeed = -30.0f; }, test::k26Mph,
       1000.0f, 5.0f, -1.0f, -1.0f},
      {"air rising as fast as the glider sinks", [](FlightData& d) { d.sinkBetweenThermals = -219.0f; },
       test::k26Mph, 1000.0f, 5.0f, -2.0f, -1.0f},
      {"air rising faster", [](FlightData& d) { d.sinkBetweenThermals = -300.0f; }, test::k26Mph,
       1000.0f, 5.0f, -2.0f, -1.0f},
      // 50.5 ft needed: at or below the 100 ft minimum, though 1000 ft are there.
      {"goal too close", [](FlightData&) {}, test::k26Mph, 1000.0f, 0.1f, -4.0f, -1.0f, 50.5385f},
      {"goal too far for one climb", [](FlightData&) {}, test::k26Mph, 1000.0f, 20.0f, -5.0f,
       -1.0f, 10107.7f},
      // Tailwind 10: drift gain 7230 ft/mile, glide 365 ft/mile; the drift
      // comes out negative and the leg is a straight glide.
      {"tailwind with height to spare", [](FlightData& d) { d.windSpeed = 10.0f; }, test::k26Mph,
       1000.0f, 2.0f, 2.0f, 3.64015f, 270.0f, 2.0f, 3.33333f, 0.306818f},
      // Headwind 10, lift 100: drift gain -600 ft/mile, equal to the glide
      // slope of 30 mph at 200 ft/min; 1200 ft glide exactly 2 miles.
      {"glide slope equal to drift gain, altitude exact",
       [](FlightData& d) {
         d.windSpeed = -10.0f;
         d.thermalLift = 100.0f;
         d.sinkTable[15] = -200.0f;
       },
       15, 1200.0f, 2.0f, 2.0f, 6.0f, 0.0f, 2.0f, 6.0f, 0.0f},
      {"glide slope equal to drift gain, altitude short",
       [](FlightData& d) {
         d.windSpeed = -10.0f;
         d.thermalLift = 100.0f;
         d.sinkTable[15] = -200.0f;
       },
       15, 1000.0f, 2.0f, -3.0f, -1.0f},
      {"surplus with no sink at the top speed", [](FlightData& d) { d.sinkTable[35] = 0.0f; },
       test::k26Mph, 3000.0f, 5.0f, -10.0f, -1.0f},
      {"no surplus needs no sink at the top speed",
       [](FlightData& d) {
         d.windSpeed = -10.0f;
         d.thermalLift = 100.0f;
         d.sinkTable[15] = -200.0f;
         d.sinkTable[35] = 0.0f;
       },
       15, 1200.0f, 2.0f, 2.0f, 6.0f, 0.0f, 2.0f, 6.0f, 0.0f},
      // No net climb (lift 205 against a least sink of 205): a leg that needs a
      // climb is out of reach, and still air keeps the height needed.
      {"no net climb, climb needed", [](FlightData& d) { d.thermalLift = 205.0f; }, test::k26Mph,
       1000.0f, 5.0f, -5.0f, -1.0f, 2526.92f, 0.0f},
      {"sinking in the thermal, climb needed", [](FlightData& d) { d.thermalLift = 100.0f; },
       test::k26Mph, 1000.0f, 5.0f, -5.0f, -1.0f, 2526.92f, 0.0f},
      {"no net climb with a tailwind, climb needed",
       [](FlightData& d) {
         d.thermalLift = 205.0f;
         d.windSpeed = 10.0f;
       },
       test::k26Mph, 1000.0f, 5.0f, -5.0f, -1.0f},
      {"sinking in the thermal, straight glide", [](FlightData& d) { d.thermalLift = 100.0f; },
       test::k26Mph, 3000.0f, 5.0f, 2.0f, 12.0760f, 473.077f, 5.0f, 11.5385f, 0.537587f},
      // 30 mph at 300 ft/min: 600 ft per mile, 1200 ft for 2 miles exactly.
      {"no net climb, altitude exactly the height needed",
       [](FlightData& d) {
         d.thermalLift = 205.0f;
         d.sinkTable[15] = -300.0f;
       },
       15, 1200.0f, 2.0f, 1.0f, 4.0f, 1200.0f, 0.0f, 0.0f, 4.0f},
  };
  return cases;
}

TEST(EvaluateFinalLeg, TableOfCases) {
  for (const LegCase& c : leg_cases()) {
    SCOPED_TRACE(c.name);
    FlightData d = default_data();
    c.setup(d);
    d.currentAltitude = 1234.0f;
    d.remainingDistance = 56.0f;
    const float time = evaluate_final_leg(d, static_cast<float>(c.j), c.altitude, c.distance);
    EXPECT_EQ(d.finalLegCode, c.code);
    if (c.time < 0.0f) {
      EXPECT_EQ(time, c.time);
    } else {
      EXPECT_NEAR(time, c.time, 1e-3f);
      EXPECT_FLOAT_EQ(time, d.finalFirstTime + d.finalSecondTime);
    }
    expect_near_or_skip(c.climbTo, d.finalAltitude, 2e-2f, "finalAltitude");
    expect_near_or_skip(c.drift, d.finalDrift, 1e-4f, "finalDrift");
    expect_near_or_skip(c.first, d.finalFirstTime, 1e-4f, "finalFirstTime");
    expect_near_or_skip(c.second, d.finalSecondTime, 1e-4f, "finalSecondTime");
    // The position of the course simulation is not the evaluator's to change.
    EXPECT_EQ(d.currentAltitude, 1234.0f);
    EXPECT_EQ(d.remainingDistance, 56.0f);
  }
}

TEST(BestFinalLeg, QuickestSpeedLeavesItsWorkValues) {
  // Climb to the height needed, then glide: (0.3 x sink + 300) / speed - 1
  // minutes, least at 43 mph (sink 588).
  FlightData d = default_data();
  EXPECT_EQ(best_final_leg(d, 1000.0f, 5.0f), 43.0f);
  EXPECT_EQ(d.bestFinalIndex, 28.0f);
  EXPECT_NEAR(d.bestFinalTime, 10.0791f, 1e-3f);
  EXPECT_EQ(d.finalLegCode, 1.0f);
  EXPECT_NEAR(d.finalAltitude, 4102.33f, 2e-2f);
  EXPECT_EQ(d.finalDrift, 0.0f);
  EXPECT_NEAR(d.finalFirstTime, 3.10233f, 1e-4f);
  EXPECT_NEAR(d.finalSecondTime, 6.97674f, 1e-4f);
}

TEST(BestFinalLeg, EqualTimesKeepTheSlowerSpeed) {
  // 16 mph at 200 ft/min and 32 mph at 1400 ft/min, 1 mile from 500 ft with
  // a climb rate of 1000: 0.25 + 3.75 and 2.125 + 1.875, both exactly 4.
  FlightData d = default_data();
  d.sinkTable.fill(0.0f);
  d.sinkTable[1] = -200.0f;
  d.sinkTable[17] = -1400.0f;
  d.thermalLift = 1200.0f;
  d.minSink = -200.0f;
  ASSERT_EQ(evaluate_final_leg(d, 1.0f, 500.0f, 1.0f), 4.0f);
  ASSERT_EQ(evaluate_final_leg(d, 17.0f, 500.0f, 1.0f), 4.0f);
  EXPECT_EQ(best_final_leg(d, 500.0f, 1.0f), 16.0f);
  EXPECT_EQ(d.bestFinalIndex, 1.0f);
  EXPECT_EQ(d.finalAltitude, 750.0f);
}

TEST(BestFinalLeg, NoSpeedWorks) {
  FlightData d = default_data();
  d.finalLegCode = 9.0f;
  d.finalAltitude = 9.0f;
  d.finalDrift = 9.0f;
  d.finalFirstTime = 9.0f;
  d.finalSecondTime = 9.0f;
  EXPECT_EQ(best_final_leg(d, 1000.0f, 20.0f), 0.0f);  // every speed -5
  EXPECT_EQ(d.bestFinalTime, -1.0f);
  EXPECT_EQ(d.bestFinalIndex, 0.0f);
  EXPECT_EQ(d.finalLegCode, 0.0f);
  EXPECT_EQ(d.finalAltitude, 0.0f);
  EXPECT_EQ(d.finalDrift, 0.0f);
  EXPECT_EQ(d.finalFirstTime, 0.0f);
  EXPECT_EQ(d.finalSecondTime, 0.0f);
}

}  // namespace
}  // namespace vx
