// The standard atmosphere against the ICAO table, and the polar at altitude
// against the MacCready speed worked in closed form.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "atmosphere/air_column.h"
#include "atmosphere/atmosphere.h"
#include "cruise/best_cycle_speed.h"
#include "model/polar.h"

namespace vx {
namespace {

struct TableRow {
  double feet;
  double sigma;        // ICAO standard atmosphere, density over its sea-level value
  double temperature;  // K
};

TEST(Atmosphere, DensityRatioAndTemperatureOfTheIcaoTable) {
  const std::vector<TableRow> rows = {
      {0.0, 1.0, 288.15},
      {5000.0, 0.8617, 278.24},
      {10000.0, 0.7385, 268.34},
      {16000.0, 0.6090, 256.46},
      {3000.0 / 0.3048, 0.7422, 268.65},  // 3000 m
      {40000.0, 0.2462, 216.65},          // above the tropopause
  };
  for (const TableRow& r : rows) {
    SCOPED_TRACE(r.feet);
    EXPECT_NEAR(density_ratio(r.feet, 0.0), r.sigma, r.sigma * 1e-3);
    EXPECT_NEAR(air_temperature(r.feet, 0.0), r.temperature, 0.01);
    EXPECT_NEAR(density_factor(r.feet, 0.0), 1.0 / std::sqrt(r.sigma), 1e-3);
  }
}

TEST(Atmosphere, TemperatureOffsetAtTheStandardPressure) {
  // By hand at 10 000 ft: p/p0 = (268.338 / 288.15)^5.25588 = 0.68770;
  // ISA +20: 288.338 K, so sigma = 0.68770 x 288.15 / 288.338 = 0.68725.
  EXPECT_NEAR(density_ratio(10000.0, 20.0), 0.68725, 0.68725 * 2e-3);
  // ISA -15 at sea level: 273.15 K, sigma = 288.15 / 273.15.
  EXPECT_NEAR(density_ratio(0.0, -15.0), 1.05491, 1.05491 * 2e-3);
  Air air;
  EXPECT_EQ(density_factor(air, 10000.0), 1.0);  // off: sea level everywhere
  air.on = true;
  air.elevation = 4000.0f;
  air.isaOffset = 20.0f;
  EXPECT_DOUBLE_EQ(density_factor(air, 6000.0), density_factor(10000.0, 20.0));
}

FlightData default_data() {
  FlightData d;
  set_defaults(d);
  d.minSink = find_min_sink(d);
  return d;
}

TEST(PolarAtAltitude, SpeedsAndSinksGrowAlikeSoTheGlideStaysTheSea) {
  FlightData d = default_data();
  find_best_glide(d, 0.0f, 0.0f);
  const float seaRatio = d.ldMax, seaIndex = d.bestGlideIndex;
  for (double feet : {5000.0, 10000.0, 16000.0}) {
    SCOPED_TRACE(feet);
    const double k = density_factor(feet, 0.0);
    FlightData high = with_polar_at_altitude(d, k);
    for (int i = 1; i <= speed_points(d); ++i) {
      EXPECT_FLOAT_EQ(high.speedTable[i], static_cast<float>(d.speedTable[i] * k));
      if (d.sinkTable[i] == 0.0f) {
        EXPECT_EQ(high.sinkTable[i], 0.0f);  // no data stays no data
      } else {
        EXPECT_NEAR(high.speedTable[i] / high.sinkTable[i], d.speedTable[i] / d.sinkTable[i], 1e-5);
      }
    }
    EXPECT_EQ(high.vne, d.vne);  // an indicated airspeed
    EXPECT_FLOAT_EQ(high.minSink, static_cast<float>(d.minSink * k));
    find_best_glide(high, 0.0f, 0.0f);
    EXPECT_NEAR(high.ldMax, seaRatio, seaRatio * 1e-5);
    EXPECT_EQ(high.bestGlideIndex, seaIndex);
  }
}

// Sink a V^2 + c (ft/min, mph): at the density factor k the true speed to
// fly for a net climb MC is V* = sqrt((c k + MC) k / a). The search picks a
// point of the table, whose steps are k mph at altitude.
TEST(PolarAtAltitude, MacCreadySpeedOfAParabolicPolarAgainstTheClosedForm) {
  constexpr double a = 0.15, c = 110.0;
  FlightData d = default_data();
  for (int i = 1; i <= speed_points(d); ++i) {
    const double v = d.speedTable[i];
    d.sinkTable[i] = static_cast<float>(-(a * v * v + c));
  }
  d.minSink = find_min_sink(d);
  for (double feet : {0.0, 6000.0, 10000.0, 16000.0}) {
    const double k = density_factor(feet, 0.0);
    FlightData high = with_polar_at_altitude(d, k);
    for (double mc : {50.0, 100.0, 200.0}) {
      SCOPED_TRACE(testing::Message() << feet << " ft, MC " << mc);
      const double closed = std::sqrt((c * k + mc) * k / a);
      const float speed = find_best_cycle_speed(high, 0.0f, static_cast<float>(mc - high.minSink), 0.0f);
      EXPECT_NEAR(speed, closed, 0.5 * k + 1e-3);
    }
  }
}

TEST(AirColumn, ACrosswindHeldAtTheTrueSpeed) {
  // 40 mph sinking 400 ft/min over a 10 000 ft takeoff, gliding 3000 ft in
  // air sinking 100 ft/min, 6 mph behind and 15 across: along the track
  // sqrt((40 k)^2 - 15^2) + 6 mph; a cycle's glide, which also makes good
  // its climb's drift in 600 ft/min of lift, holds 15 (1 + (100 + 400 k) /
  // 600) across. Summed here foot by foot.
  FlightData d = default_data();
  ASSERT_EQ(d.speedTable[25], 40.0f);
  d.sinkTable[25] = -400.0f;
  d.air = {true, 10000.0f, 0.0f};
  for (const bool cycle : {false, true}) {
    SCOPED_TRACE(cycle ? "a cycle's glide" : "a plain glide");
    const AirColumn air(d, 6.0f, 600.0f, 100.0f, 0.0, 3000.0, kAirBand, Crab{15.0f, cycle});
    double x = 0.0, t = 0.0;
    for (double z = 0.5; z < 3000.0; z += 1.0) {
      const double k = density_factor(10000.0 + z, 0.0), descent = 100.0 + 400.0 * k;
      const double held = cycle ? 15.0 * (1.0 + descent / 600.0) : 15.0;
      x += (std::sqrt(40.0 * 40.0 * k * k - held * held) + 6.0) / (60.0 * descent);
      t += 1.0 / descent;
    }
    ASSERT_TRUE(air.glides(25));
    EXPECT_NEAR(air.glide_distance(25, 3000.0, 0.0), x, 1e-5 * x);
    EXPECT_NEAR(air.glide_time(25, 3000.0, 0.0), t, 1e-5 * t);
  }
  // A crosswind the slow points cannot hold: no headway there.
  const AirColumn gale(d, 0.0f, 600.0f, 0.0f, 0.0, 3000.0, kAirBand, Crab{30.0f, false});
  ASSERT_NE(d.sinkTable[6], 0.0f);
  EXPECT_FALSE(gale.glides(6));  // 21 mph, some 25 true
  EXPECT_TRUE(gale.glides(25));
}

}  // namespace
}  // namespace vx
