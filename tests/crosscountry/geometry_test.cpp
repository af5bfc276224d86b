// The climb-and-glide cycle of one speed, worked by hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "crosscountry/simulation.h"
#include "cruise/cycle.h"
#include "model/drift.h"
#include "scenarios.h"

namespace vx {
namespace {

struct GeometryCase {
  std::string name;
  std::function<void(FlightData&)> setup;
  int i;
  bool flyable;
  float f = 0.0f, glide = 0.0f, arrival = 0.0f, drift = 0.0f, glideTime = 0.0f, climbTime = 0.0f,
        firstClimb = 0.0f, firstDrift = 0.0f;
};

TEST(CycleGeometry, TableOfCases) {
  // Linear polar, lift 600 against a least sink of 200: climb rate 400.
  const std::vector<GeometryCase> cases = {
      // Tailwind 10: 3600 ft gained per mile drifted, 480 ft lost per mile
      // glided; 8.824 miles of glide and 1.176 of drift make the 10 miles.
      {"worked wind example, 40 mph", [](FlightData&) {}, test::k40Mph, true, -480.0f, 8.82353f,
       1764.71f, 1.17647f, 10.5882f, 10.5882f, 12.5f, 2.08333f},
      {"still air, 40 mph", [](FlightData& d) { d.windSpeed = 0.0f; }, test::k40Mph, true, 0.0f,
       10.0f, 0.0f, 0.0f, 15.0f, 15.0f, 12.5f, 0.0f},
      // Headwind 20: -1800 ft per mile drifted back. At 40 mph the glide
      // loses 1200 per mile: 30 miles forward, 20 drifted back.
      {"headwind, glide slope above drift gain", [](FlightData& d) { d.windSpeed = -20.0f; },
       test::k40Mph, true, -1200.0f, 30.0f, -30000.0f, -20.0f, 90.0f, 90.0f, 12.5f, -4.16667f},
      {"headwind, glide slope equal to drift gain", [](FlightData& d) { d.windSpeed = -20.0f; }, 15,
       false},
      // 25 mph loses 3000 ft per mile, more than a climb gives back: the
      // formulas would give a glide of -15 miles to 51000 ft.
      {"headwind, glide slope below drift gain", [](FlightData& d) { d.windSpeed = -20.0f; }, 10,
       false},
      {"ground speed 0", [](FlightData& d) { d.windSpeed = -40.0f; }, test::k40Mph, false},
      {"ground speed negative", [](FlightData& d) { d.windSpeed = -45.0f; }, test::k40Mph, false},
      {"ground speed negative in still-air formulas", [](FlightData& d) {
         d.windSpeed = 0.0f;
         d.speedTable[test::k40Mph] = -1.0f;
       },
       test::k40Mph, false},
  };
  for (const GeometryCase& c : cases) {
    SCOPED_TRACE(c.name);
    FlightData d = test::wind_example_data();
    c.setup(d);
    const float sink = d.sinkTable[c.i] - d.sinkBetweenThermals;
    const CycleGeometry g = cycle_geometry(d, c.i, sink, d.thermalLift + d.minSink);
    ASSERT_EQ(g.flyable, c.flyable);
    if (!c.flyable) continue;
    EXPECT_NEAR(g.glideSlope, c.f, 1e-3f);
    EXPECT_NEAR(g.glideDistance, c.glide, 1e-4f);
    EXPECT_NEAR(g.arrivalAltitude, c.arrival, 2e-2f);
    EXPECT_NEAR(g.climbDrift, c.drift, 1e-4f);
    EXPECT_NEAR(g.glideTime, c.glideTime, 1e-3f);
    EXPECT_NEAR(g.climbTime, c.climbTime, 1e-3f);
    EXPECT_NEAR(g.firstClimbTime, c.firstClimb, 1e-4f);
    EXPECT_NEAR(g.firstClimbDrift, c.firstDrift, 1e-4f);
  }
}

TEST(CycleGeometry, DriftGainUsesTheLiftItself) {
  FlightData d = test::wind_example_data();
  EXPECT_EQ(drift_gain(d), 3600.0f);
  d.windSpeed = -20.0f;
  EXPECT_EQ(drift_gain(d), -1800.0f);
  d.windSpeed = 0.0f;
  EXPECT_EQ(drift_gain(d), 0.0f);
}

// The drift reckoned from the climb (--drift climb): the worked example's
// 400 ft/min climb in a 10 mph tailwind gains 60 x 400 / 10 = 2400 ft per
// mile drifted, so each later climb drifts exactly the wind times its
// time. From the lift (the default) it drifts 400 / 600 of that. The cycle
// evaluation of the cruise screen and the ring reckons it alike.
TEST(CycleGeometry, DriftFromTheClimbIsTheWindTimesTheClimbTime) {
  struct Restore {
    ~Restore() { set_drift(Drift::lift); }
  } restore;
  for (const float wind : {10.0f, -5.0f}) {
    SCOPED_TRACE(wind);
    FlightData d = test::wind_example_data();
    d.windSpeed = wind;
    d.cloudBase = 20000.0f;  // room for the headwind's long glide
    const float rc = d.thermalLift + d.minSink;  // 400
    set_drift(Drift::lift);
    const CycleGeometry byLift = cycle_geometry(d, test::k40Mph, d.sinkTable[test::k40Mph], rc);
    const float cruiseByLift =
        CycleEvaluator(d, wind, d.cloudBase, d.thermalLift, d.thermalSpacing, 0.0f).at(test::k40Mph).cruiseSpeed;
    set_drift(Drift::climb);
    EXPECT_EQ(drift_gain(d), 60.0f * rc / wind);
    const CycleGeometry byClimb = cycle_geometry(d, test::k40Mph, d.sinkTable[test::k40Mph], rc);
    ASSERT_TRUE(byLift.flyable && byClimb.flyable);
    EXPECT_NEAR(byClimb.climbDrift, wind * byClimb.climbTime / 60.0f, 1e-4f);
    EXPECT_NEAR(byLift.climbDrift, wind * byLift.climbTime / 60.0f * rc / d.thermalLift, 1e-4f);
    // The same ground per cycle, so the cruise speed is the spacing over the
    // cycle's time, as the cycle evaluation gives it.
    const float cruise =
        CycleEvaluator(d, wind, d.cloudBase, d.thermalLift, d.thermalSpacing, 0.0f).at(test::k40Mph).cruiseSpeed;
    EXPECT_NEAR(cruise, 60.0f * d.thermalSpacing / (byClimb.climbTime + byClimb.glideTime), 1e-3f);
    EXPECT_NEAR(cruiseByLift, 60.0f * d.thermalSpacing / (byLift.climbTime + byLift.glideTime), 1e-3f);
  }
}

}  // namespace
}  // namespace vx
