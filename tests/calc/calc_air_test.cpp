// volirex-calc --air isa: the atmosphere analysis in the pilot's units, the
// ring's speeds at its altitude, and the refusals.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/support_calc.h"
#include "e2e.h"

namespace vx {
namespace {

using nlohmann::json;

test::ToolRun air_run(const std::vector<std::string>& args) {
  return test::run_tool(test::bin_dir() / "volirex-calc", args, test::fresh_dir("calc-air"));
}

json air_json(const std::vector<std::string>& args) {
  const test::ToolRun run = air_run(args);
  EXPECT_EQ(run.status, 0) << run.err;
  return run.status == 0 ? json::parse(run.out) : json();
}

TEST(CalcAir, AtmosphereInFeetAndFahrenheitOrMetresAndCelsius) {
  // ISA +18 °F is ISA +10 °C; 5000 ft is 1524 m. By hand at 5000 ft: 278.24 K,
  // 41.17 °F, +18 = 59.17 °F (15.09 °C); sigma = 0.86167 x 278.24 / 288.24.
  const json feet =
      air_json({"--air", "isa", "--isa-offset", "+18", "atmosphere", "--altitudes", "0,5000"})["atmosphere"];
  const json metres = air_json(
      {"--units", "metric", "--air", "isa", "--isa-offset", "10", "atmosphere", "--altitudes", "0,1524"})["atmosphere"];
  EXPECT_EQ(feet["altitudeUnit"], "ft");
  EXPECT_EQ(feet["temperatureUnit"], "°F");
  EXPECT_EQ(metres["altitudeUnit"], "m");
  EXPECT_EQ(metres["temperatureUnit"], "°C");
  EXPECT_NEAR(single(feet["temperature"][0]), 77.0f, 0.01f);
  EXPECT_NEAR(single(feet["temperature"][1]), 59.17f, 0.01f);
  EXPECT_NEAR(single(metres["temperature"][1]), 15.09f, 0.01f);
  EXPECT_NEAR(single(feet["sigma"][1]), 0.83178f, 0.83178f * 2e-3f);
  EXPECT_NEAR(single(metres["sigma"][1]), single(feet["sigma"][1]), 1e-5f);
  EXPECT_NEAR(single(feet["densityFactor"][1]), 1.0f / std::sqrt(single(feet["sigma"][1])), 1e-6f);
  // Without --altitudes: the takeoff and cloud base (6000 ft above it).
  const json band = air_json({"--air", "isa", "--elevation", "4000", "atmosphere"})["atmosphere"];
  EXPECT_EQ(band["altitude"], json::parse("[4000.0,10000.0]"));
}

TEST(CalcAir, RingSpeedsAreTheIndicatedOnesTimesTheFactorOfItsAltitude) {
  const json sea = air_json({"ring"})["ring"];
  EXPECT_FALSE(sea.contains("speedTas"));  // no air, no new member
  const json tas = air_json({"--air", "isa", "--elevation", "7000", "--speeds", "tas", "ring"})["ring"];
  const json ias = air_json({"--air", "isa", "--elevation", "7000", "ring"})["ring"];
  // The ring's altitude: half the 6000 ft cloud base over a 7000 ft takeoff.
  EXPECT_EQ(single(tas["tasAltitude"]), 3000.0f);
  const float k = single(tas["densityFactor"]);
  EXPECT_NEAR(k, 1.0f / std::sqrt(0.7385f), 1e-3f);  // 10 000 ft
  ASSERT_EQ(tas["speedTas"].size(), 35u);
  for (std::size_t i = 0; i < 35; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(single(tas["speedIas"][i]), 16.0f + static_cast<float>(i));
    EXPECT_FLOAT_EQ(single(tas["speedTas"][i]), single(tas["speedIas"][i]) * k);
    EXPECT_EQ(tas["speedToFly"][i], tas["speedTas"][i]);
    EXPECT_EQ(ias["speedToFly"][i], ias["speedIas"][i]);
  }
  // The reading changes what is shown, not the ring: vario readings are the
  // true ones there, about k times the sea's.
  EXPECT_EQ(tas["ringVarioTable"], ias["ringVarioTable"]);
  EXPECT_NEAR(single(tas["ringVarioTable"][34]), single(sea["ringVarioTable"][34]) * k,
              0.03f * std::abs(single(sea["ringVarioTable"][34])));
}

TEST(CalcAir, Refusals) {
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--air", "standard", "course"}, "expected isa"},
      {{"--elevation", "1000", "course"}, "go with --air isa"},
      {{"--air", "isa", "--speeds", "gps", "course"}, "ias or tas"},
      {{"--air", "isa", "--elevation", "2km", "course"}, "not a number"},
      {{"--air", "isa", "--elevation", "40000", "course"}, "-1500 to 30000 ft"},
      {{"--air", "isa", "--isa-offset", "200", "course"}, "-60 to +60"},
      {{"--air", "isa", "--altitudes", "0,1000", "course"}, "atmosphere analysis"},
      {{"--air", "isa", "atmosphere", "--altitudes", "0,,1000"}, "separated by commas"},
  };
  for (const Case& c : cases) {
    const test::ToolRun run = air_run(c.args);
    EXPECT_EQ(run.status, 2) << c.says;
    EXPECT_EQ(run.out, "") << c.says;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
  }  // Air too thin to fly in, far above any cloud base: the model's overflow.
  const test::ToolRun thin = air_run({"--air", "isa", "--set", "cloudBase=1e7", "course"});
  EXPECT_EQ(thin.status, 3);
  EXPECT_NE(thin.err.find("erreur 6"), std::string::npos) << thin.err;
}

}  // namespace
}  // namespace vx
