// volirex-calc run as a program: its JSON members and shapes, its figures
// against the same library functions called here on the same data (so they
// must be the very same singles), a few figures worked by hand, and its
// errors and statuses.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "console/parameter_panel.h"
#include "crosscountry/ballast_variation.h"
#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "cruise/cruise_speed.h"
#include "cruise/graph_frames.h"
#include "calc/support_calc.h"
#include "e2e.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "platform/display.h"
#include "ring/ring_tables.h"

namespace vx {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct CalcRun : test::ToolRun {
  json result() const { return json::parse(out); }
};

// Runs the built tool in `dir` with these arguments.
CalcRun calc(const std::vector<std::string>& args, const fs::path& dir = test::fresh_dir("calc")) {
  return {test::run_tool(test::bin_dir() / "volirex-calc", args, dir)};
}

std::vector<std::string> keys_of(const json& object) {
  std::vector<std::string> k;
  for (auto it = object.begin(); it != object.end(); ++it) k.push_back(it.key());
  std::sort(k.begin(), k.end());
  return k;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

const std::vector<std::string> kTableKeys = {"arrivalAltitudeTable", "flightTimeTable", "cycleCountTable",
                                             "climbToTable",         "finalLegCodeTable", "finalSpeedTable"};

// ---- the same computations, called here ----------------------------------------------

FlightData defaults() {
  FlightData d;
  set_defaults(d);
  return d;
}

struct Library {
  FlightData d;
  OptimumResults r;
};

Library library_polar(FlightData d) {
  find_best_glide(d, 0.0f, 0.0f);
  d.minSink = find_min_sink(d);
  return {d, {}};
}

// The course summary screen, then its results screen with stale results.
Library library_course(FlightData d) {
  Display screen;
  d.screenMode = "b";
  draw_parameter_panel(screen, d, 0.0f);
  best_final_leg(d, d.startAltitude, d.goalDistance);
  draw_altitude_frame(screen, d, d.cloudBase);
  simulate_course_to_goal(d, &screen);
  Library lib{d, {}};
  find_course_optimum(lib.d, lib.r);
  draw_parameter_panel(screen, lib.d, 0.0f);
  if (lib.r.optimumSpeed != 0.0f) best_final_leg(lib.d, lib.d.startAltitude, lib.d.goalDistance);
  return lib;
}

Library library_xc(FlightData d) {
  Display screen;
  d.screenMode = "x";
  draw_parameter_panel(screen, d, 0.0f);
  draw_altitude_frame(screen, d, d.cloudBase);
  simulate_xc_distance(d, &screen);
  Library lib{d, {}};
  find_xc_optimum(lib.d, lib.r);
  return lib;
}

// The ring screen: its panel in mode "o", then the tables.
FlightData library_ring(FlightData d) {
  Display screen;
  d.screenMode = "o";
  draw_parameter_panel(screen, d, 0.0f);
  compute_ring_tables(d);
  return d;
}

// Ctrl+B from the summary screen of `mode`: the indented panel, its
// still-air slope, the nine rows.
FlightData library_ballast(FlightData d, const std::string& mode) {
  Display screen;
  d.screenMode = mode;
  d.variationContext = mode;
  draw_parameter_panel(screen, d, 2.0f);
  OptimumResults r;
  compute_ballast_variation(d, r, d.tangentSlope, nullptr, nullptr);
  return d;
}

void expect_table(const json& got, const SpeedTable& want, const std::string& what) {
  ASSERT_TRUE(got.is_array()) << what;
  ASSERT_EQ(got.size(), 35u) << what;
  for (int i = 1; i <= 35; ++i) EXPECT_EQ(single(got[i - 1]), want[i]) << what << "(" << i << ")";
}

void expect_trajectory(const json& got, const FlightData& d, const TrajectoryTable& want, const std::string& what) {
  ASSERT_EQ(got.size(), 35u) << what;
  for (int i = 1; i <= 35; ++i) {
    const json& cycles = got[i - 1];
    ASSERT_EQ(cycles.size(), static_cast<std::size_t>(idx(d.cycleCountTable[i]))) << what << " speed " << i;
    for (std::size_t c = 1; c <= cycles.size(); ++c) {
      ASSERT_EQ(cycles[c - 1].size(), 3u);
      for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(single(cycles[c - 1][k - 1]), want[i][c][k]) << what << " speed " << i << " cycle " << c;
    }
  }
}

void expect_rows(const json& got, const std::array<float, 10>& want, const std::string& what) {
  ASSERT_TRUE(got.is_array()) << what;
  ASSERT_EQ(got.size(), 9u) << what;
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(single(got[k - 1]), want[k]) << what << " row " << k;
}

void expect_values(const json& got, const std::vector<std::pair<std::string, float>>& want, const std::string& what) {
  for (const auto& [key, value] : want) EXPECT_EQ(single(got.at(key)), value) << what << " " << key;
}

// ---- members, shapes, figures --------------------------------------------------------

struct Conditions {
  std::string name;
  std::vector<std::string> sets;        // as given to --set, in order
  std::function<void(FlightData&)> same;  // the same change on the data here
};

TEST(Calc, EveryAnalysisMatchesTheLibraryUnderManyConditions) {
  const std::vector<Conditions> cases = {
      {"defaults", {}, [](FlightData&) {}},
      {"headwind", {"windSpeed=-10"}, [](FlightData& d) { d.windSpeed = -10.0f; }},
      {"tailwind", {"windSpeed=+10"}, [](FlightData& d) { d.windSpeed = 10.0f; }},
      {"ballast", {"ballast=30"}, [](FlightData& d) { apply_ballast(d, 30.0f); }},
      {"sink between thermals", {"sinkBetweenThermals=100"}, [](FlightData& d) { d.sinkBetweenThermals = 100.0f; }},
      {"goal within reach", {"goalDistance=8"}, [](FlightData& d) { d.goalDistance = 8.0f; }},
      // No speed reaches the goal (the screens then show no final leg).
      {"cloud base too low", {"cloudBase=4500"}, [](FlightData& d) { d.cloudBase = 4500.0f; }},
      {"weak lift, long activity",
       {"thermalLift=400", "thermalMinutes=180", "cloudBase=4500"},
       [](FlightData& d) {
         d.thermalLift = 400.0f;
         d.thermalMinutes = 180.0f;
         d.cloudBase = 4500.0f;
       }},
      // The point is changed first, then the whole polar shifts with it.
      {"polar point then ballast",
       {"sinkTable.11=-230", "ballast=40"},
       [](FlightData& d) {
         d.sinkTable[11] = -230.0f;
         apply_ballast(d, 40.0f);
       }},
  };
  for (const Conditions& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    for (const std::string& s : c.sets) args.insert(args.end(), {"--set", s});
    args.insert(args.end(), {"polar", "course", "xc"});
    const CalcRun run = calc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json j = run.result();
    EXPECT_EQ(keys_of(j), sorted({"polar", "course", "xc"}));

    FlightData start = defaults();
    c.same(start);

    const Library p = library_polar(start);
    EXPECT_EQ(keys_of(j["polar"]), sorted({"bestGlideIndex", "ldMax", "ldMaxSpeed", "tangentSlope",
                                           "tangentIntercept", "minSink", "minSinkSpeed"}));
    expect_values(j["polar"],
                  {{"bestGlideIndex", p.d.bestGlideIndex}, {"ldMax", p.d.ldMax}, {"ldMaxSpeed", p.d.ldMaxSpeed},
                   {"tangentSlope", p.d.tangentSlope}, {"tangentIntercept", p.d.tangentIntercept},
                   {"minSink", p.d.minSink}, {"minSinkSpeed", p.d.minSinkSpeed}},
                  "polar");

    const Library cs = library_course(start);
    const json& course = j["course"];
    std::vector<std::string> courseKeys = kTableKeys;
    courseKeys.insert(courseKeys.end(),
                      {"trajectoryTop", "trajectoryBottom", "optimumTime", "maxFlightTime", "optimumIndex",
                       "optimumSpeed", "optimumCycles", "optimumClimbTo", "maxArrivalAltitude", "chosenSpeed",
                       "chosenSpeedIndex", "bestFinalIndex", "bestFinalTime", "finalLegCode", "finalAltitude", "vne",
                       "flightTimeTableWithinVne", "finalSpeedTableWithinVne", "optimumTimeWithinVne",
                       "optimumIndexWithinVne", "optimumSpeedWithinVne", "optimumCyclesWithinVne",
                       "optimumClimbToWithinVne", "bestFinalIndexWithinVne", "bestFinalSpeedWithinVne",
                       "bestFinalTimeWithinVne", "finalLegCodeWithinVne", "finalAltitudeWithinVne"});
    EXPECT_EQ(keys_of(course), sorted(courseKeys));
    expect_table(course["arrivalAltitudeTable"], cs.d.arrivalAltitudeTable, "course arrival");
    expect_table(course["flightTimeTable"], cs.d.flightTimeTable, "course time");
    expect_table(course["cycleCountTable"], cs.d.cycleCountTable, "course cycles");
    expect_table(course["climbToTable"], cs.d.climbToTable, "course climb-to");
    expect_table(course["finalLegCodeTable"], cs.d.finalLegCodeTable, "course code");
    expect_table(course["finalSpeedTable"], cs.d.finalSpeedTable, "course final speed");
    expect_trajectory(course["trajectoryTop"], cs.d, cs.d.trajectoryTop, "course top");
    expect_trajectory(course["trajectoryBottom"], cs.d, cs.d.trajectoryBottom, "course bottom");
    expect_values(course,
                  {{"optimumTime", cs.r.optimumTime}, {"maxFlightTime", cs.r.maxFlightTime},
                   {"optimumIndex", cs.r.optimumIndex}, {"optimumSpeed", cs.r.optimumSpeed},
                   {"optimumCycles", cs.r.optimumCycles}, {"optimumClimbTo", cs.r.optimumClimbTo},
                   {"maxArrivalAltitude", cs.r.maxArrivalAltitude}, {"chosenSpeed", cs.d.chosenSpeed},
                   {"chosenSpeedIndex", cs.d.chosenSpeedIndex}, {"bestFinalIndex", cs.d.bestFinalIndex},
                   {"bestFinalTime", cs.d.bestFinalTime}, {"finalLegCode", cs.d.finalLegCode},
                   {"finalAltitude", cs.d.finalAltitude}},
                  "course");

    const Library x = library_xc(start);
    const json& xcj = j["xc"];
    std::vector<std::string> xcKeys = kTableKeys;
    xcKeys.insert(xcKeys.end(), {"xcDistanceTable", "trajectoryTop", "trajectoryBottom", "optimumDistance",
                                 "minDistance", "maxArrivalAltitudeXc", "cycleLimitHit", "maxFlightTime",
                                 "optimumIndex", "optimumSpeed", "chosenSpeedIndex", "chosenSpeed"});
    EXPECT_EQ(keys_of(xcj), sorted(xcKeys));
    expect_table(xcj["arrivalAltitudeTable"], x.d.arrivalAltitudeTable, "xc arrival");
    expect_table(xcj["flightTimeTable"], x.d.flightTimeTable, "xc time");
    expect_table(xcj["cycleCountTable"], x.d.cycleCountTable, "xc cycles");
    expect_table(xcj["climbToTable"], x.d.climbToTable, "xc climb-to");
    expect_table(xcj["finalLegCodeTable"], x.d.finalLegCodeTable, "xc code");
    expect_table(xcj["finalSpeedTable"], x.d.finalSpeedTable, "xc final speed");
    expect_table(xcj["xcDistanceTable"], x.d.xcDistanceTable, "xc distance");
    expect_trajectory(xcj["trajectoryTop"], x.d, x.d.trajectoryTop, "xc top");
    expect_trajectory(xcj["trajectoryBottom"], x.d, x.d.trajectoryBottom, "xc bottom");
    expect_values(xcj,
                  {{"optimumDistance", x.r.optimumDistance}, {"minDistance", x.r.minDistance},
                   {"maxArrivalAltitudeXc", x.r.maxArrivalAltitudeXc}, {"cycleLimitHit", x.r.cycleLimitHit},
                   {"maxFlightTime", x.r.maxFlightTime}, {"optimumIndex", x.r.optimumIndex},
                   {"optimumSpeed", x.r.optimumSpeed}, {"chosenSpeedIndex", x.d.chosenSpeedIndex},
                   {"chosenSpeed", x.d.chosenSpeed}},
                  "xc");
  }
}

// Default polar, still air: best glide at 26 mph (219 ft/min), 88 x 26 / 219
// = 10.4475; minimum sink 205 ft/min at 22 mph.
TEST(Calc, DefaultPolarByHand) {
  const CalcRun run = calc({"polar"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json p = run.result()["polar"];
  EXPECT_EQ(single(p["bestGlideIndex"]), 11.0f);
  EXPECT_NEAR(single(p["ldMax"]), 10.44749f, 1e-5f);
  EXPECT_EQ(single(p["ldMaxSpeed"]), 26.0f);
  EXPECT_NEAR(single(p["tangentSlope"]), -219.0f / 26.0f, 1e-5f);
  EXPECT_EQ(single(p["minSink"]), -205.0f);
  EXPECT_EQ(single(p["minSinkSpeed"]), 22.0f);
  // Numbers are the shortest decimal of the single, not of the double.
  EXPECT_NE(run.out.find("\"ldMax\":" + shortest_float(single(p["ldMax"])) + ","), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"ldMax\":10.447489,"), std::string::npos) << run.out;
}

// Still air, climb rate 1205 - 205 = 1000 ft/min, thermals every 10 miles.
// At 34 mph (329 ft/min) a 600/34 = 17.65 min glide arrives at
// 6000 - 329 x 17.65 = 194.1 ft and climbs back in 5.806 min; 35 mph arrives at
// 0 ft and fails. Five cycles reach 50 miles at 5 + 17.647 + 4 x 23.453 =
// 116.459 min; the final leg of 10 miles at 35 mph needs exactly 6000 ft
// (350 / 35 x 600): climb 5.806 min and glide 17.143 min, 139.408 min in all,
// the sixth cycle.
TEST(Calc, DefaultCourseByHand) {
  const CalcRun run = calc({"course"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json c = run.result()["course"];
  EXPECT_EQ(single(c["optimumIndex"]), 19.0f);
  EXPECT_EQ(single(c["optimumSpeed"]), 34.0f);
  EXPECT_EQ(single(c["optimumCycles"]), 6.0f);
  EXPECT_NEAR(single(c["optimumTime"]), 139.4076f, 2e-4f);
  EXPECT_NEAR(single(c["arrivalAltitudeTable"][18]), 194.1176f, 2e-3f);
  EXPECT_EQ(single(c["finalSpeedTable"][18]), 35.0f);
  EXPECT_EQ(single(c["flightTimeTable"][19]), -1.0f);  // 35 mph
  for (int i = 0; i < 5; ++i) EXPECT_EQ(single(c["flightTimeTable"][i]), -1.0f);  // no polar data
  EXPECT_EQ(c["trajectoryTop"][18].size(), 6u);
  // Last point: over the goal on the ground.
  const json last = c["trajectoryBottom"][18][5];
  EXPECT_EQ(single(last[0]), 60.0f);
  EXPECT_EQ(single(last[1]), 0.0f);
  EXPECT_NEAR(single(last[2]), 139.4076f, 2e-4f);
}

// Goal of 8 miles, within the 11.87 miles glided from cloud base: every speed
// flies its own final leg from the start. At 40 mph (487 ft/min) the glide
// needs 487 / 40 x 60 x 8 = 5844 ft: climb 4.844 min, glide 12 min, the
// quickest whose climb stays below cloud base (41 mph would need 6064 ft).
TEST(Calc, GoalWithinReachByHand) {
  const CalcRun run = calc({"--set", "goalDistance=8", "course"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json c = run.result()["course"];
  EXPECT_EQ(single(c["optimumIndex"]), 25.0f);
  EXPECT_NEAR(single(c["optimumTime"]), 16.844f, 1e-4f);
  EXPECT_EQ(single(c["optimumCycles"]), 1.0f);
  EXPECT_EQ(single(c["optimumClimbTo"]), 5844.0f);
  EXPECT_EQ(single(c["flightTimeTable"][25]), -1.0f);  // 41 mph
  for (int i = 5; i < 25; ++i) EXPECT_EQ(single(c["cycleCountTable"][i]), 1.0f) << i;
  // The direct final leg from the start that the course screens show.
  EXPECT_EQ(single(c["bestFinalIndex"]), 25.0f);
  EXPECT_NEAR(single(c["bestFinalTime"]), 16.844f, 1e-4f);
  EXPECT_EQ(single(c["finalLegCode"]), 1.0f);
  EXPECT_EQ(single(c["finalAltitude"]), 5844.0f);
}

// One minute of thermal activity: one climb (5 min), one glide to the next
// thermal, then the final glide at the best glide ratio. At 26 mph the glide
// arrives at 6000 - 219 x 600 / 26 = 946.15 ft, which glides another
// 946.15 x 10.4475 / 5280 = 1.872 miles: 11.872 miles, the farthest.
TEST(Calc, DefaultXcByHand) {
  const CalcRun run = calc({"xc"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json x = run.result()["xc"];
  EXPECT_EQ(single(x["optimumIndex"]), 11.0f);
  EXPECT_EQ(single(x["optimumSpeed"]), 26.0f);
  EXPECT_NEAR(single(x["optimumDistance"]), 11.8721f, 2e-4f);
  EXPECT_NEAR(single(x["flightTimeTable"][10]), 5.0f + 600.0f / 26.0f + 946.1538f / 219.0f, 2e-4f);
  EXPECT_EQ(single(x["cycleCountTable"][10]), 2.0f);
  EXPECT_EQ(single(x["cycleLimitHit"]), 0.0f);
}

// The course panel writes the goal back with one decimal before computing.
TEST(Calc, CourseUsesTheGoalAsThePanelRoundsIt) {
  const json a = calc({"--set", "goalDistance=12.34", "course"}).result()["course"];
  const json b = calc({"--set", "goalDistance=12.3", "course"}).result()["course"];
  const json c = calc({"--set", "goalDistance=12.4", "course"}).result()["course"];
  EXPECT_EQ(a["flightTimeTable"], b["flightTimeTable"]);
  EXPECT_EQ(a["optimumTime"], b["optimumTime"]);
  EXPECT_NE(a["optimumTime"], c["optimumTime"]);
}

TEST(Calc, EachAnalysisStartsFromTheSameData) {
  // Order on the command line changes nothing: the course panel's rounding of
  // the goal does not reach the X-C analysis, nor the other way round.
  // Nor does a ballast variation's shifted polar, nor the ring panel's
  // rounding of the minimum sink.
  const json one = calc({"--set", "goalDistance=12.34", "--set", "ballast=15", "ballast-xc", "ring", "xc",
                         "ballast-course", "course", "polar"})
                       .result();
  const json two = calc({"--set", "goalDistance=12.34", "--set", "ballast=15", "polar", "course",
                         "ballast-course", "xc", "ring", "ballast-xc"})
                       .result();
  for (const char* name : {"polar", "course", "xc", "ring", "ballast-course", "ballast-xc"})
    EXPECT_EQ(one[name], two[name]) << name;
}

TEST(Calc, StartsFromADataFile) {
  const fs::path dir = test::fresh_dir("calc-file");
  FlightData d = defaults();
  d.cloudBase = 4500.0f;
  d.windSpeed = -5.0f;
  d.thermalLift = 800.0f;
  d.sinkTable[11] = -225.0f;
  d.sinkBetweenThermals = 50.0f;  // not carried by the file
  {
    std::ofstream out(dir / "WING.VLX", std::ios::binary);
    const std::vector<std::uint8_t> bytes = working_file_bytes(d, Writer::voli41);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const CalcRun run = calc({"--file", "WING.VLX", "--set", "goalDistance=40", "course"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  FlightData start = defaults();
  start.cloudBase = 4500.0f;
  start.windSpeed = -5.0f;
  start.thermalLift = 800.0f;
  start.sinkTable[11] = -225.0f;
  start.goalDistance = 40.0f;
  const Library cs = library_course(start);
  const json c = run.result()["course"];
  expect_table(c["flightTimeTable"], cs.d.flightTimeTable, "file course time");
  EXPECT_EQ(single(c["optimumTime"]), cs.r.optimumTime);
}

TEST(Calc, HelpListsTheFields) {
  const CalcRun run = calc({"--help"});
  EXPECT_EQ(run.status, 0);
  for (const char* name : {"cloudBase", "sinkBetweenThermals", "windSpeed", "ballast", "sinkTable.I", "polar",
                           "course", "xc", "cruise", "ring", "ballast-course", "ballast-xc"})
    EXPECT_NE(run.out.find(name), std::string::npos) << name;
}

// ---- errors -------------------------------------------------------------------------

std::size_t line_count(const std::string& text) { return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')); }

TEST(Calc, BadCommandLinesAreStatusTwoUnreadableFilesThree) {
  const fs::path dir = test::fresh_dir("calc-errors");
  std::ofstream(dir / "NOTES.VLX") << "not a data file of the system, only text\n";
  struct Case {
    std::string name;
    std::vector<std::string> args;
    std::string says;  // part of the message
    int status = 2;
  };
  const std::vector<Case> cases = {
      {"unknown field", {"--set", "cloudbase=4000", "polar"}, "unknown field"},
      {"not a number", {"--set", "cloudBase=abc", "polar"}, "not a number"},
      {"trailing characters", {"--set", "cloudBase=4000ft", "polar"}, "not a number"},
      {"empty value", {"--set", "cloudBase=", "polar"}, "not a number"},
      {"not finite", {"--set", "cloudBase=inf", "polar"}, "not a number"},
      {"beyond a single", {"--set", "cloudBase=1e40", "polar"}, "not a number"},
      {"no value", {"--set", "cloudBase", "polar"}, "FIELD=VALUE"},
      {"polar index too high", {"--set", "sinkTable.36=-200", "polar"}, "index"},
      {"polar index not whole", {"--set", "sinkTable.1.5=-200", "polar"}, "index"},
      {"unknown analysis", {"cruising"}, "unknown analysis"},
      {"no analysis", {"--set", "cloudBase=4000"}, "no analysis"},
      {"unknown option", {"--verbose", "polar"}, "unknown option"},
      {"missing file", {"--file", "nothere.vlx", "polar"}, "53 FICHIER INTROUVABLE.", 3},
      {"not a data file", {"--file", "NOTES.VLX", "polar"}, "55 fichier INCOMPATIBLE pour VOLIREX", 3},
      {"host names keep their case", {"--file", "notes.vlx", "polar"}, "53 FICHIER INTROUVABLE.", 3},
  };
  for (const Case& c : cases) {
    const CalcRun run = calc(c.args, dir);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(line_count(run.err), 1u) << c.name << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.name << ": " << run.err;
  }
}

// A cloud base of 1E+38 ft: the distance glided from it, 10.45 x 1E+38 / 5280,
// overflows a single (failure 6), as on the screen.
TEST(Calc, FailureOfTheComputationIsStatusThree) {
  const CalcRun run = calc({"--set", "cloudBase=1e38", "polar", "course"});
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "volirex-calc: erreur 6 : LACUNE ou DONNÉES BASCULÉES!\n");
}

// The cruise screen's figures: the default curve peaks at 34 mph with
// 34000 / 1329 = 25.583 mph (net climb 1000 ft/min), the highest entry is
// at 26 mph, 6000 - 219 x 600 / 26 = 946.15 ft; every variation gives five
// values and five curves of 35 speeds, and matches the library on the same data.
TEST(Calc, CruiseByHandAndAgainstTheLibrary) {
  for (std::vector<std::string> sets : {std::vector<std::string>{}, {"--set", "windSpeed=-12", "--set", "ballast=40"}}) {
    std::vector<std::string> args = sets;
    args.push_back("cruise");
    const CalcRun run = calc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    const json c = run.result()["cruise"];
    EXPECT_EQ(keys_of(c), sorted({"cruiseSpeedTable", "entryAltitudeTable", "optimumIndex", "maximum",
                                  "maxEntryAltitude", "variations"}));
    EXPECT_EQ(keys_of(c["variations"]), sorted({"ballast", "cloudBase", "thermalLift", "thermalSpacing",
                                                "windSpeed", "sinkBetweenThermals"}));
    FlightData d = defaults();
    if (!sets.empty()) {
      d.windSpeed = -12.0f;
      apply_ballast(d, 40.0f);
    }
    Display scratch;
    d.screenMode = "m";
    draw_parameter_panel(scratch, d, 0.0f);
    const FlightData base = d;
    compute_cruise_speeds(d);
    expect_table(c["cruiseSpeedTable"], d.cruiseSpeedTable, "cruiseSpeedTable");
    expect_table(c["entryAltitudeTable"], d.entryAltitudeTable, "entryAltitudeTable");
    EXPECT_EQ(single(c["maximum"]), d.maximum);
    EXPECT_EQ(single(c["optimumIndex"]), d.optimumIndex);
    EXPECT_EQ(single(c["maxEntryAltitude"]), d.maxEntryAltitude);
    if (sets.empty()) {
      EXPECT_EQ(single(c["optimumIndex"]), 19.0f);
      EXPECT_NEAR(single(c["maximum"]), 25.583f, 1e-3f);
      EXPECT_NEAR(single(c["maxEntryAltitude"]), 946.15f, 1e-2f);
    }
    for (Variation v : kVariations) {
      const std::string name = variation_layout(v).name;
      const json got = c["variations"][name];
      FlightData w = base;
      const VariationRun want = run_variation(w, v);
      ASSERT_EQ(got["values"].size(), 5u) << name;
      ASSERT_EQ(got["curves"].size(), 5u) << name;
      for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(single(got["values"][k - 1]), want.values[k]) << name;
        expect_table(got["curves"][k - 1], want.curves[k].cruise, name + " curve");
        EXPECT_EQ(single(got["optimumIndex"][k - 1]), static_cast<float>(want.optima[k].index)) << name;
        EXPECT_EQ(single(got["maximum"][k - 1]), want.optima[k].maximum) << name;
      }
      EXPECT_EQ(single(got["smallest"]), want.smallest) << name;
      EXPECT_EQ(single(got["greatest"]), want.greatest) << name;
      // Where the fifth value is the present condition, its curve is the base curve.
      if (sets.empty() && (v == Variation::cloudBase || v == Variation::thermalSpacing || v == Variation::thermalLift))
        expect_table(got["curves"][4], d.cruiseSpeedTable, name + " fifth curve");
    }
  }
}

// ---- ring and ballast variations -------------------------------------------------------

TEST(Calc, RingAndBallastVariationsMatchTheLibrary) {
  const std::vector<Conditions> cases = {
      {"defaults", {}, [](FlightData&) {}},
      {"headwind", {"windSpeed=-10"}, [](FlightData& d) { d.windSpeed = -10.0f; }},
      {"tailwind", {"windSpeed=12"}, [](FlightData& d) { d.windSpeed = 12.0f; }},
      {"ballast", {"ballast=30"}, [](FlightData& d) { apply_ballast(d, 30.0f); }},
      // Rows without an optimum hold 0 (the course reaches no goal here).
      {"cloud base too low", {"cloudBase=4500"}, [](FlightData& d) { d.cloudBase = 4500.0f; }},
  };
  for (const Conditions& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args;
    for (const std::string& s : c.sets) args.insert(args.end(), {"--set", s});
    args.insert(args.end(), {"ring", "ballast-course", "ballast-xc"});
    const CalcRun run = calc(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const json j = run.result();
    EXPECT_EQ(keys_of(j), sorted({"ring", "ballast-course", "ballast-xc"}));

    FlightData start = defaults();
    c.same(start);

    const FlightData ring = library_ring(start);
    const json& rj = j["ring"];
    EXPECT_EQ(keys_of(rj), sorted({"ringClimbTable", "ringVarioTable", "ringAngleTable", "minSink",
                                   "bestCycleIndex", "bestCycleValue", "vne", "ringClimbTableWithinVne",
                                   "ringVarioTableWithinVne", "ringAngleTableWithinVne"}));
    expect_table(rj["ringClimbTable"], ring.ringClimbTable, "ring climb");
    expect_table(rj["ringVarioTable"], ring.ringVarioTable, "ring vario");
    SpeedTable angles{};
    for (int i = 1; i <= 35; ++i) angles[i] = ring_angle(ring, i);
    expect_table(rj["ringAngleTable"], angles, "ring angle");
    expect_values(rj,
                  {{"minSink", ring.minSink}, {"bestCycleIndex", ring.bestCycleIndex},
                   {"bestCycleValue", ring.bestCycleValue}},
                  "ring");

    for (const auto& [name, mode] : {std::pair{"ballast-course", "b"}, std::pair{"ballast-xc", "x"}}) {
      const FlightData b = library_ballast(start, mode);
      const json& bj = j[name];
      EXPECT_EQ(keys_of(bj), sorted({"ballastValues", "ballastOptimumSpeed", "ballastResult"})) << name;
      expect_rows(bj["ballastValues"], b.ballastValues, std::string(name) + " values");
      expect_rows(bj["ballastOptimumSpeed"], b.ballastOptimumSpeed, std::string(name) + " speed");
      expect_rows(bj["ballastResult"], b.ballastResult, std::string(name) + " result");
    }
  }
}

// Default polar in still air. The first setting, 1 ft/min, already makes
// best glide (26 mph, 219 ft/min) the speed to fly: vario -219 - 1 = -220,
// at 220 x 44 / 1000 = 9.68 degrees. The slower points, and those without
// data, get minSink - 1 = -206; 21 mph sinks 206 itself, so it reads 0.
// The search ends on the 50-mph point.
TEST(Calc, DefaultRingByHand) {
  const CalcRun run = calc({"ring"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json r = run.result()["ring"];
  EXPECT_EQ(single(r["ringClimbTable"][10]), 1.0f);
  EXPECT_EQ(single(r["ringVarioTable"][10]), -220.0f);
  EXPECT_NEAR(single(r["ringAngleTable"][10]), 9.68f, 1e-5f);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(single(r["ringClimbTable"][i]), -206.0f) << i;
  EXPECT_EQ(single(r["ringVarioTable"][0]), 206.0f);
  EXPECT_EQ(single(r["ringVarioTable"][5]), 0.0f);
  EXPECT_EQ(single(r["minSink"]), -205.0f);
  EXPECT_EQ(single(r["bestCycleIndex"]), 35.0f);
}

// Within Vne (45 mph), beside the whole polar's figures, which stay. A goal
// 5 miles away from 5000 ft: the whole polar climbs to 835 / 49 x 300 =
// 5112.2 ft and glides at 49 mph; within Vne a straight glide at 45 mph
// needs 668 / 45 x 300 = 4453.3 ft and loses the 546.67 ft left at 668
// ft/min, 6.667 + 0.818 = 7.485 min. The ring within Vne ends at 45 mph,
// chosen at 1139 ft/min; the whole ring chooses 46 mph at 1089. A card of
// 1795 ft/min days flies 45 mph at its 1500 ft/min setting, 88 x 45 / 668 =
// 5.928, where the whole polar would give 50 mph.
TEST(Calc, WithinVneByHand) {
  const json j = calc({"--set", "goalDistance=5", "--set", "startAltitude=5000", "course", "ring"}).result();
  const json& c = j["course"];
  EXPECT_EQ(single(c["vne"]), 45.0f);
  EXPECT_EQ(single(c["optimumSpeed"]), 49.0f);
  EXPECT_EQ(single(c["optimumSpeedWithinVne"]), 45.0f);
  EXPECT_EQ(single(c["optimumIndexWithinVne"]), 30.0f);
  EXPECT_NEAR(single(c["optimumTimeWithinVne"]), 300.0f / 45.0f + (5000.0f - 668.0f / 45.0f * 300.0f) / 668.0f, 1e-4f);
  EXPECT_EQ(single(c["optimumCyclesWithinVne"]), 0.0f);
  EXPECT_EQ(single(c["bestFinalIndex"]), 34.0f);
  EXPECT_EQ(single(c["finalLegCode"]), 1.0f);
  EXPECT_EQ(single(c["bestFinalSpeedWithinVne"]), 45.0f);
  EXPECT_EQ(single(c["finalLegCodeWithinVne"]), 2.0f);
  EXPECT_NEAR(single(c["finalAltitudeWithinVne"]), 546.667f, 1e-3f);
  EXPECT_EQ(single(c["bestFinalTimeWithinVne"]), single(c["optimumTimeWithinVne"]));
  for (int i = 30; i < 35; ++i) {
    EXPECT_EQ(single(c["finalSpeedTableWithinVne"][i]), 0.0f) << i;  // past Vne: none
    EXPECT_EQ(single(c["flightTimeTableWithinVne"][i]), -1.0f) << i;
  }
  for (int i = 0; i < 30; ++i) EXPECT_LE(single(c["finalSpeedTableWithinVne"][i]), 45.0f) << i;
  // The members sit beside those they go with.
  std::vector<std::string> order;
  for (auto it = c.begin(); it != c.end(); ++it) order.push_back(it.key());
  const auto at = [&](const std::string& k) { return std::find(order.begin(), order.end(), k) - order.begin(); };
  EXPECT_EQ(at("optimumSpeedWithinVne"), at("optimumSpeed") + 1);
  EXPECT_EQ(at("finalSpeedTableWithinVne"), at("finalSpeedTable") + 1);

  const json& r = j["ring"];
  EXPECT_EQ(single(r["ringClimbTable"][30]), 1089.0f);
  EXPECT_EQ(single(r["ringClimbTableWithinVne"][29]), 1139.0f);
  EXPECT_EQ(single(r["ringVarioTableWithinVne"][29]), -668.0f - 1139.0f);
  for (int i = 0; i < 29; ++i) EXPECT_LT(single(r["ringClimbTableWithinVne"][i]), 1139.0f) << i;
  for (int i = 30; i < 35; ++i) EXPECT_EQ(single(r["ringClimbTableWithinVne"][i]), 0.0f) << i;

  // Into a 40 mph headwind the final glide's tangent lies at the polar's
  // 50 mph; within Vne it is 45, 5 mph over the ground for 668 ft/min.
  const json card = calc({"--set", "thermalLift=2000", "--card-wind", "40", "card"}).result()["card"];
  EXPECT_EQ(single(card["vne"]), 45.0f);
  EXPECT_EQ(card["settings"], json::parse("[0, 100, 200, 300, 400, 600]"));
  for (const json& w : card["winds"]) {
    for (const json& v : w["speedToFly"]) EXPECT_LE(single(v), 45.0f);
  }
  ASSERT_EQ(card["winds"][1]["wind"], "head");
  EXPECT_EQ(single(card["winds"][1]["speedToFly"][5]), 45.0f);
  EXPECT_NEAR(single(card["winds"][1]["glideRatio"][5]), 88.0f * 5.0f / 45.0f / 668.0f * 45.0f, 1e-4f);
  const json fast = calc({"--set", "thermalLift=2000", "--set", "vne=55", "--card-wind", "40", "card"}).result()["card"];
  EXPECT_EQ(single(fast["winds"][1]["speedToFly"][5]), 50.0f);
}

// A pilot types the 2.5 m/s (492.126 ft/min) the vario showed as the lift,
// into a 10 km/h (6.2137 mph) headwind, thermals every 5 miles. The drift
// from the lift gains 60 x 492.126 / -6.2137 = -4752 ft per mile drifted,
// from the 287.126 ft/min climb -2773: 17.72 km/h against 15.54, each the
// spacing over the cycle's time at the optimum worked here from its glide
// slope f = 60 s / (V + W): glide G = h S / (h - f), climb -f G / 287.126
// min, glide 60 G / (V + W) min.
TEST(Calc, DriftFromTheLiftOrTheClimb) {
  const std::vector<std::string> day = {"--units", "metric", "--set", "thermalLift=492.126", "--set", "thermalSpacing=5",
                                        "--set", "windSpeed=-6.213712"};
  const auto cruise_with = [&](const std::vector<std::string>& drift) {
    std::vector<std::string> args = day;
    args.insert(args.end(), drift.begin(), drift.end());
    args.push_back("cruise");
    return calc(args).result()["cruise"];
  };
  const json unset = cruise_with({}), byLift = cruise_with({"--drift", "lift"}), byClimb = cruise_with({"--drift", "climb"});
  EXPECT_NEAR(single(unset["maximum_kmh"]), 17.72f, 0.005f);
  EXPECT_NEAR(single(byClimb["maximum_kmh"]), 15.54f, 0.005f);
  EXPECT_EQ(unset["cruiseSpeedTable"], byLift["cruiseSpeedTable"]);
  EXPECT_FALSE(unset.contains("drift"));  // the output as it was
  EXPECT_EQ(byLift["drift"], "lift");
  EXPECT_EQ(byClimb["drift"], "climb");
  const auto by_hand = [](float speed, float sink, float rate) {
    const float wind = -6.213712f, spacing = 5.0f, climb = 492.126f - 205.0f;
    const float f = 60.0f * sink / (speed + wind), h = 60.0f * rate / wind;
    const float glide = h * spacing / (h - f);
    return 60.0f * spacing / (-f * glide / climb + 60.0f * glide / (speed + wind));
  };
  for (const auto& [j, rate] : {std::pair{&unset, 492.126f}, std::pair{&byClimb, 492.126f - 205.0f}}) {
    const int i = static_cast<int>(single((*j)["optimumIndex"]));
    const float speed = static_cast<float>(i + 15);
    const float sinks[] = {206, 205, 207, 209, 213, 219, 228, 238, 249, 262, 275, 292, 310, 329, 350};
    ASSERT_GE(i, 6);
    ASSERT_LE(i, 20);
    EXPECT_NEAR(single((*j)["maximum"]), by_hand(speed, -sinks[i - 6], rate), 1e-3f) << speed;
  }
}

// 30 lb shift the polar by 1.5 mph and 1.5 x -219 / 26 = -12.635 ft/min: a
// minimum sink of -217.635, which the ring panel leaves at -217.63. The
// points never chosen take that rounded value less 1.
TEST(Calc, RingUsesTheMinimumSinkAsThePanelRoundsIt) {
  const json r = calc({"--set", "ballast=30", "ring"}).result()["ring"];
  EXPECT_EQ(single(r["minSink"]), -217.63f);
  EXPECT_EQ(single(r["ringClimbTable"][0]), -217.63f - 1.0f);
  EXPECT_EQ(single(r["ringClimbTable"][5]), -217.63f - 1.0f);
}

// Rows are the ballast -40 to +40 lb. The row of the present ballast flies
// the present polar: 34 mph and 139.408 min to the goal, 26 mph and 11.872
// miles of X-C (as the course and xc analyses). Every shift slides the polar
// along its best-glide tangent, so each row keeps the glide ratio 10.4475 at
// 26 + bk / 20 mph; one minute of thermals gives one climb, a 10-mile glide
// and the final glide, the same 11.872 miles in every row.
TEST(Calc, BallastVariationsByHand) {
  const CalcRun run = calc({"ballast-course", "ballast-xc", "course", "xc"});
  ASSERT_EQ(run.status, 0) << run.err;
  const json j = run.result();
  const json& b = j["ballast-course"];
  const json& x = j["ballast-xc"];
  for (int k = 1; k <= 9; ++k) {
    const float bk = 10.0f * static_cast<float>(k) - 50.0f;
    EXPECT_EQ(single(b["ballastValues"][k - 1]), bk) << k;
    EXPECT_EQ(single(x["ballastValues"][k - 1]), bk) << k;
    EXPECT_EQ(single(x["ballastOptimumSpeed"][k - 1]), 26.0f + bk / 20.0f) << k;
    EXPECT_NEAR(single(x["ballastResult"][k - 1]), 11.8721f, 2e-4f) << k;
  }
  EXPECT_EQ(single(b["ballastOptimumSpeed"][4]), 34.0f);
  EXPECT_NEAR(single(b["ballastResult"][4]), 139.408f, 1e-3f);
  EXPECT_EQ(single(b["ballastResult"][4]), single(j["course"]["optimumTime"]));
  EXPECT_EQ(single(x["ballastOptimumSpeed"][4]), 26.0f);
  EXPECT_NEAR(single(x["ballastResult"][4]), 11.872f, 1e-3f);
  EXPECT_EQ(single(x["ballastResult"][4]), single(j["xc"]["optimumDistance"]));
}

// With 30 lb aboard the rows are -10 to 70 lb, and the fifth one is the
// present polar unchanged.
TEST(Calc, BallastVariationAroundThePresentBallast) {
  const json j = calc({"--set", "ballast=30", "ballast-course", "course"}).result();
  const json& b = j["ballast-course"];
  for (int k = 1; k <= 9; ++k) EXPECT_EQ(single(b["ballastValues"][k - 1]), 10.0f * static_cast<float>(k) - 20.0f) << k;
  EXPECT_EQ(single(b["ballastOptimumSpeed"][4]), single(j["course"]["optimumSpeed"]));
  EXPECT_EQ(single(b["ballastResult"][4]), single(j["course"]["optimumTime"]));
}

}  // namespace
}  // namespace vx
