// The cycle through the air of altitude: against a flight stepped in time,
// against the sea-level cycle where the air is the sea's, and the bands of
// its sums fine enough.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "atmosphere/support_stepping.h"
#include "cruise/cruise_speed.h"
#include "cruise/cycle.h"
#include "cruise/cycle_at_altitude.h"
#include "model/polar.h"

namespace vx {
namespace {

// Checks the cruise figures computed through air that thins with height in four ways. Each test
// starts from the default polar with the air switched on, fills in the day's conditions, and then
// either lets compute_cruise_speeds fill the tables or calls the cycle directly. The results are
// held against a numerical flight, the same data with the air off, a finer air column, and the
// single-cycle function. Conditions must be set before the tables are computed.
FlightData day(float elevation, float offset) {
  FlightData d;
  set_defaults(d);
  d.minSink = find_min_sink(d);
  d.air.on = true;
  d.air.elevation = elevation;
  d.air.isaOffset = offset;
  return d;
}

struct Day {
  std::string name;
  // Feet, ft/min, miles and mph; wind is positive from behind and airSink positive downwards. The
  // cloud base counts from the site, which is how 4000 can go with an elevation of 5900.
  float elevation, offset, cloudBase, lift, spacing, wind, airSink;
};

const std::vector<Day> kDays = {
    {"Alps, still air", 5900.0f, 0.0f, 4000.0f, 500.0f, 4.0f, 0.0f, 0.0f},
    {"Alps, headwind and sinking air", 5900.0f, 5.0f, 5000.0f, 700.0f, 3.0f, -8.0f, 60.0f},
    {"Owens Valley, tailwind, ISA +15", 4100.0f, 15.0f, 12000.0f, 900.0f, 10.0f, 12.0f, 0.0f},
};

TEST(CycleAtAltitude, CruiseSpeedsAgreeWithAFlightSteppedInTime) {
  for (const Day& c : kDays) {
    SCOPED_TRACE(c.name);
    FlightData d = day(c.elevation, c.offset);
    d.cloudBase = c.cloudBase;
    d.thermalLift = c.lift;
    d.thermalSpacing = c.spacing;
    d.windSpeed = c.wind;
    d.sinkBetweenThermals = c.airSink;
    compute_cruise_speeds(d);
    int flown = 0;
    for (int i = 1; i <= speed_points(d); ++i) {
      // A zero marks a speed with no sustainable cycle, so there is no flight to step.
      if (d.cruiseSpeedTable[i] == 0.0f) continue;
      SCOPED_TRACE(i);
      ++flown;
      // The glide ends where glide plus the climb's drift (60 x lift / wind
      // ft regained per mile) make one spacing.
      const double perFoot = c.wind / (60.0 * c.lift);
      // The glide stops where this remainder reaches zero. With a 12 mph wind and 900 ft/min of
      // lift, 4500 ft to regain are worth 1 mile, leaving 9 of a 10-mile spacing to glide; a
      // headwind lengthens the glide instead.
      const test::Stepped glide = test::step_glide(d, i, {0.0, c.cloudBase, 0.0}, [&](const test::Stepped& s) {
        return c.spacing - s.x - (c.cloudBase - s.z) * perFoot;
      });
      const double climb = test::step_climb(d, glide.z, c.cloudBase);
      EXPECT_NEAR(d.entryAltitudeTable[i], glide.z, 1e-3 * c.cloudBase);
      // Times are in minutes, hence the 60: 4 miles in 12 minutes make 20 mph.
      EXPECT_NEAR(d.cruiseSpeedTable[i], 60.0 * c.spacing / (glide.t + climb), 1e-3 * d.cruiseSpeedTable[i]);
    }
    // Without this, a table of zeros would pass.
    EXPECT_GT(flown, 10);
  }
}

TEST(CycleAtAltitude, AtTheSeaUnderALowCloudBaseTheSeaLevelCycle) {
  FlightData d = day(0.0f, 0.0f);
  d.cloudBase = 500.0f;
  // Short enough for the low base: 26 mph at 219 ft/min loses about 253 ft in half a mile.
  d.thermalSpacing = 0.5f;
  d.thermalLift = 500.0f;
  for (float wind : {0.0f, 10.0f, -5.0f}) {
    SCOPED_TRACE(wind);
    d.windSpeed = wind;
    // Copied after the wind is set, so that only the air differs.
    FlightData sea = d;
    sea.air.on = false;
    compute_cruise_speeds(d);
    compute_cruise_speeds(sea);
    int flown = 0;
    for (int i = 1; i <= speed_points(d); ++i) {
      // Compared before the skip below, which would hide a speed feasible only with the air on.
      EXPECT_EQ(d.cruiseSpeedTable[i] > 0.0f, sea.cruiseSpeedTable[i] > 0.0f) << i;
      if (sea.cruiseSpeedTable[i] == 0.0f) continue;
      ++flown;
      EXPECT_NEAR(d.cruiseSpeedTable[i], sea.cruiseSpeedTable[i], 1e-2 * sea.cruiseSpeedTable[i]) << i;
    }
    EXPECT_GT(flown, 10);
    EXPECT_NEAR(d.maximum, sea.maximum, 1e-2 * sea.maximum);
  }
}

TEST(CycleAtAltitude, FinerBandsChangeNoFigure) {
  FlightData d = day(4100.0f, 10.0f);
  d.windSpeed = 10.0f;
  const float base = 12000.0f, lift = 800.0f, spacing = 10.0f;
  const AirColumn usual(d, d.windSpeed, lift, 0.0f, 0.0f, base);
  const AirColumn finer(d, d.windSpeed, lift, 0.0f, 0.0f, base, kAirBand / 8.0);
  // Point 6 is 21 mph; the slowest points may lack polar data, and the assertion needs an entry at
  // each.
  for (int i = 6; i <= speed_points(d); ++i) {
    SCOPED_TRACE(i);
    const CycleAtAltitude a = cycle_at_altitude(usual, i, base, spacing, d.windSpeed, lift);
    const CycleAtAltitude b = cycle_at_altitude(finer, i, base, spacing, d.windSpeed, lift);
    ASSERT_TRUE(a.entryComputed && b.entryComputed);
    // Measured against the base, 1.2 ft here, because an entry altitude can lie near zero.
    EXPECT_NEAR(a.entryAltitude, b.entryAltitude, 1e-4 * base);
    EXPECT_NEAR(a.glideTime, b.glideTime, 1e-4 * b.glideTime);
    EXPECT_NEAR(a.climbTime, b.climbTime, 1e-4 * b.climbTime);
    EXPECT_NEAR(a.glideDistance, b.glideDistance, 1e-4 * b.glideDistance);
  }
}

TEST(CycleAtAltitude, TheSingleCycleIsThePointsOfTheCurve) {
  FlightData d = day(5900.0f, 0.0f);
  d.cloudBase = 4000.0f;
  d.thermalLift = 500.0f;
  d.thermalSpacing = 4.0f;
  compute_cruise_speeds(d);
  for (int i = 1; i <= speed_points(d); ++i) {
    // Wind and air sink are passed as 0 while the table reads them from d, so this relies on
    // still-air defaults. Infeasible points are compared too.
    const CycleResult r = cycle_cruise_speed(d, static_cast<float>(i), 0.0f, d.cloudBase, d.thermalLift,
                                             d.thermalSpacing, 0.0f);
    EXPECT_EQ(r.cruiseSpeed, d.cruiseSpeedTable[i]) << i;
  }
}

}  // namespace
}  // namespace vx
