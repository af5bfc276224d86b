// volirex-calc --units: beside each member in the file's units, the same
// figures in the units asked, named with their unit.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "calc/support_calc.h"
#include "e2e.h"

namespace vx {
namespace {

using nlohmann::json;

// Runs volirex-calc, parses its JSON and compares a plain run with one under --units. calc_json
// starts the tool in a fresh directory and returns the parsed output, or a null json when the run
// ends with a non-zero status. expect_converted then walks a member and its converted twin side by
// side. The first test covers the metric twins across several analyses; the second covers a single
// quantity changed and the command lines refused with status 2.
json calc_json(const std::vector<std::string>& args, int expected_status = 0) {
  const test::ToolRun run = test::run_tool(test::bin_dir() / "volirex-calc", args, test::fresh_dir("calc-units"));
  EXPECT_EQ(run.status, expected_status) << run.err;
  return run.status == 0 ? json::parse(run.out) : json();
}

// Every number of `shown` is the one of `data` times the factor, as a single.
void expect_converted(const json& data, const json& shown, float factor, const std::string& what) {
  if (data.is_number()) {
    // Compared exactly, with no tolerance: the product is rounded once, in single precision, so a
    // figure converted by another route could differ in its last bit.
    EXPECT_EQ(single(shown), single(data) * factor) << what;
    return;
  }
  // Stops this call before a shorter twin is indexed past its end; the caller goes on.
  ASSERT_EQ(data.size(), shown.size()) << what;
  // Tables of tables recurse down to their numbers, all with the same factor.
  for (std::size_t i = 0; i < data.size(); ++i) expect_converted(data[i], shown[i], factor, what);
}

TEST(CalcUnits, MetricMembersAreTheImperialOnesConverted) {
  const json imperial = calc_json({"polar", "course", "xc", "cruise", "ring", "ballast-xc"});
  const json metric = calc_json({"--units", "metric", "polar", "course", "xc", "cruise", "ring", "ballast-xc"});
  struct Case {
    const char* analysis;
    const char* member;
    const char* shown;
    float factor;
  };
  const Case cases[] = {
      {"polar", "ldMaxSpeed", "ldMaxSpeed_kmh", 1.609344f},
      {"polar", "minSink", "minSink_ms", 0.00508f},
      {"course", "optimumSpeed", "optimumSpeed_kmh", 1.609344f},
      {"course", "optimumSpeedWithinVne", "optimumSpeedWithinVne_kmh", 1.609344f},
      {"course", "vne", "vne_kmh", 1.609344f},
      {"ring", "ringClimbTableWithinVne", "ringClimbTableWithinVne_ms", 0.00508f},
      {"course", "arrivalAltitudeTable", "arrivalAltitudeTable_m", 0.3048f},
      {"xc", "optimumDistance", "optimumDistance_km", 1.609344f},
      {"xc", "xcDistanceTable", "xcDistanceTable_km", 1.609344f},
      {"cruise", "cruiseSpeedTable", "cruiseSpeedTable_kmh", 1.609344f},
      {"ring", "ringVarioTable", "ringVarioTable_ms", 0.00508f},
      {"ballast-xc", "ballastValues", "ballastValues_kg", 0.45359237f},
      {"ballast-xc", "ballastResult", "ballastResult_km", 1.609344f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.analysis) + "." + c.shown);
    // The file's members are untouched.
    EXPECT_EQ(metric[c.analysis][c.member], imperial[c.analysis][c.member]);
    ASSERT_TRUE(metric[c.analysis].contains(c.shown));
    expect_converted(imperial[c.analysis][c.member], metric[c.analysis][c.shown], c.factor, c.shown);
  }
  // Unitless figures get no twin; a cruise variation's values take theirs.
  EXPECT_FALSE(metric["polar"].contains("ldMax_kmh"));
  expect_converted(imperial["cruise"]["variations"]["cloudBase"]["values"],
                   metric["cruise"]["variations"]["cloudBase"]["values_m"], 0.3048f, "cloudBase values");
  // A trajectory point: distance and altitude converted, the time as it was.
  const json& p = imperial["xc"]["trajectoryTop"][10][0];
  const json& q = metric["xc"]["trajectoryTop_km_m_min"][10][0];
  EXPECT_EQ(single(q[0]), single(p[0]) * 1.609344f);
  EXPECT_EQ(single(q[1]), single(p[1]) * 0.3048f);
  EXPECT_EQ(q[2], p[2]);
}

// A goal of 80 km (49.7097 miles) stays 80 km on the metric panel, where the
// imperial one rounds it to 49.7 miles: --units metric computes as the
// metric screen shows it, 115.28 minutes; without it, as the imperial one.
TEST(CalcUnits, AGoalTypedInKmComputesAsTheMetricScreen) {
  const std::string goal = "goalDistance=" + std::to_string(80.0f / 1.609344f);
  const json metric = calc_json({"--units", "metric", "--set", goal, "course"});
  const json imperial = calc_json({"--set", goal, "course"});
  const json rounded = calc_json({"--set", "goalDistance=49.7", "course"});
  EXPECT_NEAR(metric["course"]["optimumTime"].get<double>(), 115.28, 0.005);
  EXPECT_EQ(imperial["course"]["optimumTime"], rounded["course"]["optimumTime"]);
  EXPECT_NE(metric["course"]["optimumTime"], imperial["course"]["optimumTime"]);

  const std::filesystem::path dir = test::fresh_dir("calc-goal-screen");
  const test::Outcome screen = test::run_headless("voli40", "<Space>pp80<Enter>g", dir, {{"VOLIREX_UNITS", "metric"}});
  ASSERT_EQ(screen.status, 0) << screen.err;
  EXPECT_EQ(screen.row(screen.last(), 21), " temps minimum =   115.28 minutes");
}

TEST(CalcUnits, OneQuantityAndTheRefusals) {
  const json knots = calc_json({"--units", "speed=kt", "polar"});
  EXPECT_TRUE(knots["polar"].contains("ldMaxSpeed_kt"));
  EXPECT_FALSE(knots["polar"].contains("minSink_ms"));  // ft/min is the file's own
  // Run directly, as calc_json does not hand back the error text.
  const test::ToolRun bad = test::run_tool(test::bin_dir() / "volirex-calc", {"--units", "parsecs", "polar"},
                                           test::fresh_dir("calc-units-bad"));
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.err.find("--units parsecs: expected imperial, metric"), std::string::npos) << bad.err;
  const test::ToolRun twice = test::run_tool(test::bin_dir() / "volirex-calc",
                                             {"--units", "metric", "--units", "imperial", "polar"},
                                             test::fresh_dir("calc-units-twice"));
  // A repeated --units is refused; neither the first nor the last value wins.
  EXPECT_EQ(twice.status, 2);
}

}  // namespace
}  // namespace vx
