// One climb-and-glide cycle: the tests in their order, and the average
// speed worked by hand.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cruise/cycle.h"
#include "model/polar.h"

namespace vx {
namespace {

FlightData default_data() {
  FlightData d;
  set_defaults(d);
  d.minSink = find_min_sink(d);  // -205: climb rate 1000 in 1205 ft/min lift
  return d;
}

struct Conditions {
  float wind = 0.0f, cloudBase = 6000.0f, lift = 1205.0f, spacing = 10.0f, airSink = 0.0f;
};

struct CycleCase {
  std::string name;
  std::function<void(FlightData&, Conditions&)> setup;
  int i;
  float speed;       // mph, 0 = no sustainable cycle
  bool entry;        // the entry altitude was reached
  float entryAltitude = 0.0f;
};

TEST(CycleCruiseSpeed, TableOfCases) {
  const auto none = [](FlightData&, Conditions&) {};
  const std::vector<CycleCase> cases = {
      // 26 mph, 219 ft/min: 23.08 min glide to 946.2 ft, 5.054 min climb.
      {"still air", none, 11, 21.3290f, true, 946.154f},
      // Tailwind 10, lift 600, 40 mph at 400 ft/min, least sink 200: the glide
      // of 8.824 miles to 1764.7 ft and the climb take 10.59 min each.
      {"worked wind example",
       [](FlightData& d, Conditions& c) {
         for (int i = 1; i <= kSpeedSlots; ++i)
           d.sinkTable[i] = d.speedTable[i] >= 20.0f ? -10.0f * d.speedTable[i] : 0.0f;
         d.minSink = -200.0f;
         c.lift = 600.0f;
         c.wind = 10.0f;
       },
       25, 28.3333f, true, 1764.71f},
      {"no polar data", none, 1, 0.0f, false},
      {"spacing 0", [](FlightData&, Conditions& c) { c.spacing = 0.0f; }, 11, 0.0f, false},
      {"headwind equal to the airspeed", [](FlightData&, Conditions& c) { c.wind = -26.0f; }, 11,
       0.0f, false},
      {"headwind above the airspeed", [](FlightData&, Conditions& c) { c.wind = -40.0f; }, 11,
       0.0f, false},
      {"lift equal to the least sink", [](FlightData&, Conditions& c) { c.lift = 205.0f; }, 11,
       0.0f, false},
      {"lift below the least sink", [](FlightData&, Conditions& c) { c.lift = 100.0f; }, 11, 0.0f,
       false},
      {"air rising as fast as the glider sinks",
       [](FlightData&, Conditions& c) { c.airSink = -219.0f; }, 11, 0.0f, false},
      // Headwind 10, lift 100: -600 ft per mile drifted, and 30 mph at 200
      // ft/min loses 600 per mile over the ground.
      {"glide slope equal to drift gain",
       [](FlightData& d, Conditions& c) {
         d.sinkTable[15] = -200.0f;
         c.wind = -10.0f;
         c.lift = 100.0f;
       },
       15, 0.0f, false},
      // 20 mph at 100 ft/min: 30 min of glide, entry exactly at 3000 ft.
      {"entry altitude equal to the minimum",
       [](FlightData& d, Conditions&) {
         d.sinkTable[5] = -100.0f;
         d.minimumAltitude = 3000.0f;
       },
       5, 0.0f, true, 3000.0f},
      {"entry altitude below the ground", none, 35, 0.0f, true, -4560.0f},
      // Headwind 20 at 21 mph: the glide would run 4.13 miles backwards and
      // "enter" at 57094 ft; the climb time comes out negative.
      {"headwind taking back more than a glide covers",
       [](FlightData&, Conditions& c) { c.wind = -20.0f; }, 6, 0.0f, true, 57093.7f},
  };
  for (const CycleCase& c : cases) {
    SCOPED_TRACE(c.name);
    FlightData d = default_data();
    Conditions k;
    c.setup(d, k);
    const FlightData before = d;
    const CycleResult r =
        cycle_cruise_speed(d, static_cast<float>(c.i), k.wind, k.cloudBase, k.lift, k.spacing, k.airSink);
    EXPECT_NEAR(r.cruiseSpeed, c.speed, 1e-3f);
    if (c.speed == 0.0f) {
      EXPECT_EQ(r.cruiseSpeed, 0.0f);
    }
    EXPECT_EQ(r.entryComputed, c.entry);
    if (c.entry) {
      EXPECT_NEAR(r.entryAltitude, c.entryAltitude, 0.1f);
    }
    EXPECT_EQ(d.sinkTable, before.sinkTable);
  }
}

TEST(CycleCruiseSpeed, CloudBaseAndSpacingLeaveTheAverageAlone) {
  FlightData d = default_data();
  for (float wind : {0.0f, 10.0f, -5.0f}) {
    SCOPED_TRACE(wind);
    const CycleResult base = cycle_cruise_speed(d, 15.0f, wind, 6000.0f, 1205.0f, 5.0f, 0.0f);
    ASSERT_GT(base.cruiseSpeed, 0.0f);
    const CycleResult higher = cycle_cruise_speed(d, 15.0f, wind, 8000.0f, 1205.0f, 5.0f, 0.0f);
    const CycleResult closer = cycle_cruise_speed(d, 15.0f, wind, 6000.0f, 1205.0f, 2.5f, 0.0f);
    EXPECT_NEAR(higher.cruiseSpeed, base.cruiseSpeed, 1e-3f);
    EXPECT_NEAR(closer.cruiseSpeed, base.cruiseSpeed, 1e-3f);
    // Only where the thermal is entered changes.
    EXPECT_NEAR(higher.entryAltitude, base.entryAltitude + 2000.0f, 0.05f);
  }
}

}  // namespace
}  // namespace vx
