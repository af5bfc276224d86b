// The units of display: the choice, the conversions and the scales.

#include <gtest/gtest.h>

#include <cstdlib>

#include "console/scales.h"
#include "console/units.h"

namespace vx {
namespace {

// The units in force for one test, imperial again afterwards.
struct UnitsFor {
  explicit UnitsFor(const UnitChoice& c) { set_units(c); }
  ~UnitsFor() { set_units(imperial_units()); }
};

TEST(Units, Choices) {
  const UnitChoice metric = metric_units();
  UnitChoice knots = metric;
  knots.speed = Unit::knots;
  knots.climb = Unit::knotsClimb;
  UnitChoice feetAndKnots = imperial_units();
  feetAndKnots.speed = Unit::knots;
  struct Case {
    const char* text;
    const char* measurement;
    std::optional<UnitChoice> expected;
  };
  const Case cases[] = {
      {"imperial", "", imperial_units()},
      {"metric", "", metric},
      {"metric,speed=kt,climb=kt", "", knots},
      {"speed=kt", "", feetAndKnots},  // one quantity over the data's units
      {"auto", "en_US.UTF-8", imperial_units()},
      {"auto", "de_DE.UTF-8", metric},
      {"auto", "C", imperial_units()},
      {"metric,speed=furlong", "", std::nullopt},
      {"metric,climb=km/h", "", std::nullopt},  // a speed unit is no climb unit
      {"imperial,metric", "", std::nullopt},
      {"", "", std::nullopt},
  };
  const char* all = std::getenv("LC_ALL");
  const std::string savedAll = all ? all : "";
  for (const Case& c : cases) {
    setenv("LC_MEASUREMENT", c.measurement, 1);
    unsetenv("LC_ALL");
    EXPECT_EQ(parse_units(c.text), c.expected) << c.text << " " << c.measurement;
  }
  unsetenv("LC_MEASUREMENT");
  if (all) setenv("LC_ALL", savedAll.c_str(), 1);
}

TEST(Units, ConversionsAndDecimals) {
  UnitsFor metric(metric_units());
  EXPECT_FLOAT_EQ(to_shown(Quantity::speed, 100.0f), 160.9344f);
  EXPECT_FLOAT_EQ(to_shown(Quantity::climb, 1000.0f), 5.08f);
  EXPECT_FLOAT_EQ(to_shown(Quantity::altitude, 1000.0f), 304.8f);
  EXPECT_FLOAT_EQ(to_shown(Quantity::mass, 200.0f), 90.718474f);
  EXPECT_FLOAT_EQ(to_shown(Quantity::length, 4.0f), 101.6f);
  EXPECT_FLOAT_EQ(from_shown(Quantity::distance, 16.09344f), 10.0f);
  // A sink in m/s takes two decimals where ft/min takes none.
  EXPECT_EQ(shown_decimals(Quantity::climb, 0), 2);
  EXPECT_EQ(shown_decimals(Quantity::altitude, 0), 0);
  EXPECT_EQ(format_quantity_value(Quantity::climb, 7.0f, 0.0f, -206.0f), "  -1.05");
  // Rounded, not cut: 200 lb is 90.7 kg.
  EXPECT_EQ(format_quantity_value(Quantity::mass, 3.0f, 0.0f, 200.0f), " 91");
  EXPECT_EQ(unit_text(Quantity::altitude), " m");
  set_units(imperial_units());
  // The data's own units are the fixed form itself, rounding kept.
  float goal = 60.04f;
  EXPECT_EQ(format_quantity(Quantity::distance, 5.0f, 1.0f, goal), " 60.0");
  EXPECT_EQ(goal, 60.0f);
  // The same rounding in the data when another unit is shown.
  set_units(metric_units());
  goal = 60.04f;
  EXPECT_EQ(format_quantity(Quantity::distance, 5.0f, 1.0f, goal), " 96.6");
  EXPECT_EQ(goal, 60.0f);
  set_units(imperial_units());
  EXPECT_EQ(unit_text(Quantity::altitude), " pieds");
}

TEST(Scales, RoundStepsOfTheUnitShown) {
  struct Case {
    Unit unit;
    Quantity q;
    ScaleSteps data, shown;
  };
  const Case cases[] = {
      {Unit::kmh, Quantity::speed, {1, 5, 10}, {2, 10, 20}},
      {Unit::knots, Quantity::speed, {1, 5, 10}, {1, 5, 10}},
      {Unit::metres, Quantity::altitude, {500, 1000, 5000}, {200, 400, 2000}},
      {Unit::mps, Quantity::climb, {100, 500, 1000}, {0.5f, 2.5f, 5}},
      {Unit::knotsClimb, Quantity::climb, {100, 500, 1000}, {1, 5, 10}},
      {Unit::km, Quantity::distance, {5, 10, 50}, {10, 20, 100}},
  };
  for (const Case& c : cases) {
    UnitChoice u = imperial_units();
    if (c.q == Quantity::speed) u.speed = c.unit;
    if (c.q == Quantity::altitude) u.altitude = c.unit;
    if (c.q == Quantity::climb) u.climb = c.unit;
    if (c.q == Quantity::distance) u.distance = c.unit;
    UnitsFor in(u);
    const ScaleSteps s = shown_steps(c.q, c.data);
    EXPECT_FLOAT_EQ(s.step, c.shown.step) << unit_symbol(c.unit);
    EXPECT_FLOAT_EQ(s.middle, c.shown.middle) << unit_symbol(c.unit);
    EXPECT_FLOAT_EQ(s.major, c.shown.major) << unit_symbol(c.unit);
  }
}

TEST(Scales, MarksStandAtTheRoundValuesOfTheUnitShown) {
  UnitsFor metric(metric_units());
  const auto marks = shown_marks(Quantity::speed, {1, 5, 10}, 16.0f, 25.0f);
  // 26 to 40 km/h in steps of 2 (25.75 to 40.23 km/h), 30 and 40 middle, 40 long.
  ASSERT_EQ(marks.size(), 8u);
  EXPECT_FLOAT_EQ(marks.front().shown, 26.0f);
  EXPECT_NEAR(marks.front().at, 26.0f / 1.609344f, 1e-5f);
  EXPECT_EQ(marks[2].size, 1);  // 30
  EXPECT_EQ(marks.back().size, 2);  // 40
  // The caption of the speed axis: the long marks' values over their marks.
  EXPECT_EQ(speed_axis_caption(16.0f, 55.0f, "             Airspeed"), "                 40                       60 km/h Airspeed");
  set_units(imperial_units());
  EXPECT_EQ(speed_axis_caption(16.0f, 55.0f, " X"), "       20                  30 mph X");
}

}  // namespace
}  // namespace vx
