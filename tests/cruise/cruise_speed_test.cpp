// The cruise speed curve, its optimum and the variations' values and curves.

#include <gtest/gtest.h>

#include "console/number_format.h"
#include "cruise/cruise_speed.h"
#include "model/polar.h"

namespace vx::test {
namespace {

FlightData panel_data() {
  FlightData d;
  set_defaults(d);
  find_best_glide(d, 0.0f, 0.0f);
  d.minSink = find_min_sink(d);
  return d;
}

TEST(CruiseSpeeds, DefaultDataOptimumWorkedByHand) {
  // Net climb 1205 - 205 = 1000 ft/min, no wind: a cycle at V with sink W
  // averages 1000 V / (1000 + |W|), feasible while 600 |W| / V < 5900.
  FlightData d = panel_data();
  compute_cruise_speeds(d);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(d.cruiseSpeedTable[i], 0.0f) << i;
  for (int i = 6; i <= 19; ++i) {
    const float v = d.speedTable[i], w = -d.sinkTable[i];
    EXPECT_NEAR(d.cruiseSpeedTable[i], 1000.0f * v / (1000.0f + w), 1e-3f) << i;
  }
  for (int i = 20; i <= 35; ++i) EXPECT_EQ(d.cruiseSpeedTable[i], 0.0f) << i;  // entry at or below 100 ft
  EXPECT_EQ(d.optimumIndex, 19.0f);  // 34 mph
  EXPECT_EQ(format_fixed_value(5, 1, d.maximum), " 25.6");
  EXPECT_EQ(format_fixed_value(7, 1, d.entryAltitudeTable[19]), "  194.1");
  // The top of the entry-altitude graph: the best glide at 26 mph enters highest.
  EXPECT_NEAR(d.maxEntryAltitude, 6000.0f - 219.0f * 600.0f / 26.0f, 0.01f);
}

TEST(CruiseSpeeds, EdgeCases) {
  {
    // Ties go to the slower speed.
    FlightData d = panel_data();
    d.speedTable[7] = d.speedTable[6];
    d.sinkTable[7] = d.sinkTable[6];
    for (int i = 8; i <= 35; ++i) d.sinkTable[i] = 0.0f;
    compute_cruise_speeds(d);
    EXPECT_EQ(d.optimumIndex, 6.0f);
  }
  {
    // A headwind as strong as an airspeed leaves that speed out.
    FlightData d = panel_data();
    d.windSpeed = -25.0f;
    compute_cruise_speeds(d);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(d.cruiseSpeedTable[i], 0.0f) << i;
  }
  {
    // Lift no greater than the least sink: no cycle anywhere, top 1.
    FlightData d = panel_data();
    d.thermalLift = 205.0f;
    compute_cruise_speeds(d);
    EXPECT_EQ(d.maximum, 0.0f);
    EXPECT_EQ(d.optimumIndex, 1.0f);
    EXPECT_EQ(d.maxEntryAltitude, 1.0f);
  }
  {
    // Rising air as strong as a speed's sink: that speed has no cycle.
    FlightData d = panel_data();
    d.sinkBetweenThermals = -206.0f;
    compute_cruise_speeds(d);
    EXPECT_EQ(d.cruiseSpeedTable[6], 0.0f);
    EXPECT_EQ(d.cruiseSpeedTable[7], 0.0f);
    EXPECT_GT(d.cruiseSpeedTable[8], 0.0f);
  }
  {
    // Cloud base and spacing leave the average speed alone where a cycle exists.
    FlightData a = panel_data(), b = panel_data(), c = panel_data();
    a.windSpeed = b.windSpeed = c.windSpeed = 10.0f;
    b.cloudBase = 9000.0f;
    c.thermalSpacing = 4.0f;
    compute_cruise_speeds(a);
    compute_cruise_speeds(b);
    compute_cruise_speeds(c);
    for (int i = 6; i <= 35; ++i) {
      if (a.cruiseSpeedTable[i] != 0.0f && b.cruiseSpeedTable[i] != 0.0f) {
        EXPECT_NEAR(a.cruiseSpeedTable[i], b.cruiseSpeedTable[i], 1e-3f) << i;
      }
      if (a.cruiseSpeedTable[i] != 0.0f && c.cruiseSpeedTable[i] != 0.0f) {
        EXPECT_NEAR(a.cruiseSpeedTable[i], c.cruiseSpeedTable[i], 1e-3f) << i;
      }
    }
  }
}

TEST(Variations, FiveValues) {
  struct Case {
    Variation v;
    std::function<void(FlightData&)> change;
    std::array<float, 5> values;
  };
  const std::vector<Case> cases = {
      {Variation::ballast, [](FlightData&) {}, {0, 20, 40, 60, 80}},
      {Variation::ballast, [](FlightData& d) { d.ballast = 40; }, {-40, -20, 0, 20, 40}},
      {Variation::cloudBase, [](FlightData&) {}, {0, 1500, 3000, 4500, 6000}},
      {Variation::cloudBase, [](FlightData& d) { d.cloudBase = 0; }, {0, 2500, 5000, 7500, 10000}},
      {Variation::thermalLift, [](FlightData&) {}, {205, 455, 705, 955, 1205}},
      {Variation::thermalLift, [](FlightData& d) { d.thermalLift = 205; }, {205, 403.75f, 602.5f, 801.25f, 1000}},
      {Variation::thermalSpacing, [](FlightData& d) { d.thermalSpacing = 0; }, {0, 5, 10, 15, 20}},
      {Variation::windSpeed, [](FlightData&) {}, {0, 7.5f, 15, 22.5f, 30}},
      {Variation::windSpeed, [](FlightData& d) { d.windSpeed = -12; }, {0, -3, -6, -9, -12}},
      {Variation::sinkBetweenThermals, [](FlightData&) {}, {0, 125, 250, 375, 500}},
  };
  for (const auto& c : cases) {
    FlightData d = panel_data();
    c.change(d);
    auto values = variation_values(d, c.v);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(values[k], c.values[k - 1]) << variation_layout(c.v).name << " " << k;
  }
}

TEST(Variations, BallastCurvesShiftThePolarOnlyForTheCurve) {
  FlightData d = panel_data();
  const FlightData before = d;
  backup_polar(d);
  VariationCurve heavy = variation_curve(d, Variation::ballast, 80.0f);
  EXPECT_EQ(d.speedTable, before.speedTable);
  EXPECT_EQ(d.sinkTable, before.sinkTable);
  EXPECT_EQ(d.minSink, before.minSink);
  // 80 lb: 4 mph faster, sinks along the best-glide line.
  EXPECT_EQ(heavy.speed[1], 20.0f);
  EXPECT_EQ(heavy.cruise[1], 0.0f);
  // The same shift through a real ballast change gives the same curve.
  FlightData shifted = before;
  apply_ballast(shifted, 80.0f);
  compute_cruise_speeds(shifted);
  for (int i = 1; i <= 35; ++i) {
    EXPECT_FLOAT_EQ(heavy.speed[i], shifted.speedTable[i]) << i;
    EXPECT_NEAR(heavy.cruise[i], shifted.cruiseSpeedTable[i], 1e-4f) << i;
  }
  // Value equal to the present ballast: the present curve.
  VariationCurve same = variation_curve(d, Variation::ballast, 0.0f);
  compute_cruise_speeds(d);
  for (int i = 1; i <= 35; ++i) EXPECT_EQ(same.cruise[i], d.cruiseSpeedTable[i]) << i;
}

TEST(Variations, FirstPassTop) {
  FlightData d = panel_data();
  EXPECT_EQ(variation_first_top(d, Variation::ballast), 50.0f);
  EXPECT_EQ(variation_first_top(d, Variation::windSpeed), 80.0f);
  d.windSpeed = -50.0f;  // a headwind as strong as the top speed: a top of 0
  EXPECT_EQ(variation_first_top(d, Variation::cloudBase), 0.0f);
  d.windSpeed = 0.0f;
  d.ballast = 45.0f;
  EXPECT_EQ(variation_first_top(d, Variation::ballast), 52.0f);
}

}  // namespace
}  // namespace vx::test
