// volirex-wing and the wing readers: a .plr of a real glider imported and
// read back by voli41, round trips through the three-point form, lists of
// points in each unit system, bad inputs, and host paths for both tools.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console/number_format.h"
#include "e2e.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "platform/files.h"
#include "wing/fit.h"
#include "wing/input.h"
#include "wing/plr.h"
#include "wing/points.h"
#include "wing/units.h"
#include "wing/wing.h"
#include "support_wing.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::fresh_dir;

using test::ToolRun;

ToolRun tool(const std::string& program, const std::vector<std::string>& args, const fs::path& dir) {
  return test::run_tool(test::bin_dir() / program, args, dir);
}

FlightData defaults() {
  FlightData d;
  set_defaults(d);
  return d;
}

void put_data_file(const fs::path& path, const FlightData& d) {
  const std::vector<std::uint8_t> bytes = working_file_bytes(d, Writer::voli41);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

float sink_at(const FlightData& d, int mph) { return d.sinkTable[mph - 15]; }

// Published figures of the Schweizer SGS 1-26 sailplane ("Performance
// airspeeds for the soaring challenged", jdburch.com/polar.htm): sink 1.6 kt
// at 31 kt, 1.9 kt at 42 kt and 3.2 kt at 62 kt. In km/h and m/s (1 kt =
// 1.852 km/h = 0.514444 m/s): 57.412, -0.8231; 77.784, -0.9774; 114.824,
// -1.6462. The mass, 318 kg, is this test's own round figure.
const std::string kSgs126 =
    "* Schweizer SGS 1-26\n"
    "* mass kg, max ballast l, V1 km/h, W1 m/s, V2, W2, V3, W3\n"
    "318, 0, 57.412, -0.8231, 77.784, -0.9774, 114.824, -1.6462\n";

// ---------------------------------------------------------------- .plr import

// By hand, 1 mph = 1.609344 km/h and 1 m/s = 196.850394 ft/min:
//   V = 35.674163, 48.332737, 71.348326 mph
//   W = -162.027559, -192.401575, -324.055119 ft/min
// divided differences -2.3994816 (1-2) and -4.5418742 (1-3), so
//   a = (-4.5418742 + 2.3994816) / (71.348326 - 48.332737) = -0.093084411
//   b = -2.3994816 - a (35.674163 + 48.332737)         =  5.4202511
//   c = -162.027559 - (a 35.674163 + b) 35.674163       = -236.92699
// least sink at -b / 2a = 29.11 mph, so the table starts 1 mph below it, at
// 29 mph (28.11 and up); sink a v^2 + b v + c at 29, 35, 40 and 50 mph:
// -158.0237, -161.2466, -169.0520, -198.6255. The parabola's own best glide,
// sqrt(c / a) = 50.45 mph, lies just beyond the table: refused without
// --clip; with it, the best ratio is 88 x 50 / 198.6255 = 22.15 at 50 mph.
// Load 318 x 2.204623 = 701.07 lb, as flown; the menu shows 701 lb.
TEST(WingImport, PlrOfARealGliderByHandAndReadBackByTheMenu) {
  const fs::path dir = fresh_dir("import-plr");
  put_text(dir / "sgs126.plr", kSgs126);
  const std::string beyond =
      "volirex-wing: sgs126.plr:3: the best glide lies at 50.5 mph, beyond the table's 50 mph: the screens would "
      "show a lower L/D at 50 mph\n";
  const ToolRun refused = wing_tool({"import", "sgs126.plr", "-o", "AILE.VLX", "--name", "SGS 1-26"}, dir);
  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.err, beyond);
  EXPECT_FALSE(fs::exists(dir / "AILE.VLX"));
  const ToolRun run = wing_tool({"import", "sgs126.plr", "-o", "AILE.VLX", "--name", "SGS 1-26", "--clip"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, beyond);  // the same line, now a warning

  const FlightData d = read_data_file(dir / "AILE.VLX");
  EXPECT_EQ(d.wingName, "SGS 1-26            ");
  EXPECT_EQ(d.load, static_cast<float>(318.0 * wing::kLbPerKg));  // its 318 kg as flown
  EXPECT_EQ(d.ballast, 0.0f);
  for (int i = 1; i <= 35; ++i) EXPECT_EQ(d.speedTable[i], static_cast<float>(i + 15));
  std::vector<int> expected;
  for (int v = 29; v <= 50; ++v) expected.push_back(v);
  EXPECT_EQ(speeds_with_data(d), expected);  // 16 to 28 mph stay at exactly 0
  const std::pair<int, float> byHand[] = {{29, -158.0237f}, {35, -161.2466f},
                                          {40, -169.0520f}, {50, -198.6255f}};
  for (auto [mph, sink] : byHand) EXPECT_NEAR(sink_at(d, mph), sink, 0.001f) << mph << " mph";

  // The pilot recovers it in voli41: the menu's wing, best glide and least sink.
  put_data_file(dir / "VLX.VLX", [] {
    FlightData w = defaults();
    w.menuKey = kEscapeKey;
    return w;
  }());
  const test::Outcome menu = test::run_headless("voli41", "raile<Enter>", dir);
  ASSERT_EQ(menu.status, 0) << menu.err;
  const int last = menu.last();
  EXPECT_EQ(menu.row(last, 4), "Aile SGS 1-26");
  EXPECT_EQ(menu.row(last, 5), "        L/D max = 22.15 @  50  mph");
  EXPECT_EQ(menu.row(last, 6), "        taux de chute minimum = -158.02 pi./min. @  29  mph");
  EXPECT_EQ(menu.row(last, 8), "Charge 701 lb");
}

TEST(WingImport, NameAndLoadFromTheCommandLineOrTheFile) {
  const fs::path dir = fresh_dir("import-name");
  // With a wing area, which the data file has no place for.
  put_text(dir / "MyWing.PLR", "100, 0, 35, -1.1, 45, -1.2, 70, -2.2, 14.5\n");
  ASSERT_EQ(wing_tool({"import", "MyWing.PLR", "-o", "v.vlx"}, dir).status, 0);
  const FlightData byFile = read_data_file(dir / "v.vlx");
  EXPECT_EQ(byFile.wingName, "MyWing              ");
  EXPECT_EQ(byFile.load, static_cast<float>(100.0 * wing::kLbPerKg));  // 100 kg as flown, shown 220 lb
  EXPECT_EQ(byFile.dataFileName, "v.vlx                         ");
  EXPECT_EQ(byFile.menuKey, kEscapeKey);

  ASSERT_EQ(wing_tool({"import", "MyWing.PLR", "-o", "w.vlx", "--name", "A name longer than twenty", "--load",
                       "250"},
                      dir)
                .status,
            0);
  const FlightData byLine = read_data_file(dir / "w.vlx");
  EXPECT_EQ(byLine.wingName, "A name longer than t");
  EXPECT_EQ(byLine.load, 250.0f);
}

// ---------------------------------------------------------------- round trips

// Every point of `b` within `margin` ft/min of the same speed in `a`, both
// having data at the same speeds.
void expect_same_points(const FlightData& a, const FlightData& b, float margin, const std::string& what) {
  EXPECT_EQ(speeds_with_data(a), speeds_with_data(b)) << what;
  for (int i = 1; i <= 35; ++i) {
    if (a.sinkTable[i] != 0.0f) {
      EXPECT_NEAR(b.sinkTable[i], a.sinkTable[i], margin) << what << " point " << i;
    }
  }
}

struct Searches {
  float ldMax, ldMaxSpeed, minSink, minSinkSpeed;
};

Searches searches(FlightData d) {
  find_best_glide(d, 0.0f, 0.0f);
  const float m = find_min_sink(d);
  return {d.ldMax, d.ldMaxSpeed, m, d.minSinkSpeed};
}

TEST(WingRoundTrip, ExportedPlrImportsBackOntoItsParabola) {
  const fs::path dir = fresh_dir("round-trip");
  put_data_file(dir / "SENSOR.VLX", defaults());

  // The typed default polar: its least-squares parabola is what comes back.
  ASSERT_EQ(wing_tool({"export", "SENSOR.VLX", "-o", "sensor.plr"}, dir).status, 0);
  ASSERT_EQ(wing_tool({"import", "sensor.plr", "-o", "ONE.VLX"}, dir).status, 0);
  const FlightData one = read_data_file(dir / "ONE.VLX");
  const std::vector<wing::Point> typed = wing::points_with_data(defaults());
  const wing::Parabola fit = *wing::least_squares(typed);
  for (int i = 1; i <= 35; ++i) {
    if (one.sinkTable[i] != 0.0f) {
      EXPECT_NEAR(one.sinkTable[i], fit.at(one.speedTable[i]), 1.0) << i;
    }
  }
  EXPECT_EQ(one.load, 200.0f);
  const std::string plr = test::read_text_file(dir / "sensor.plr");
  EXPECT_EQ(plr.rfind("* Sensor 510 X vg", 0), 0u) << plr;
  // The parabola keeps the best glide ratio as the menu shows it, 10.45; its
  // speed moves a point up.
  const Searches typedSearch = searches(defaults()), oneSearch = searches(one);
  EXPECT_EQ(format_fixed_value(5.0f, 2.0f, oneSearch.ldMax), format_fixed_value(5.0f, 2.0f, typedSearch.ldMax));
  EXPECT_EQ(typedSearch.ldMaxSpeed, 26.0f);
  EXPECT_EQ(oneSearch.ldMaxSpeed, 27.0f);

  // A wing that is a parabola already goes round unchanged.
  ASSERT_EQ(wing_tool({"export", "ONE.VLX", "-o", "one.plr"}, dir).status, 0);
  ASSERT_EQ(wing_tool({"import", "one.plr", "-o", "TWO.VLX"}, dir).status, 0);
  const FlightData two = read_data_file(dir / "TWO.VLX");
  expect_same_points(one, two, 1.0f, "default parabola");
  const Searches twoSearch = searches(two);
  EXPECT_EQ(twoSearch.ldMaxSpeed, oneSearch.ldMaxSpeed);
  EXPECT_EQ(twoSearch.minSinkSpeed, oneSearch.minSinkSpeed);

  // The same for the glider of the .plr above.
  put_text(dir / "sgs126.plr", kSgs126);
  ASSERT_EQ(wing_tool({"import", "sgs126.plr", "-o", "G1.VLX", "--clip"}, dir).status, 0);
  ASSERT_EQ(wing_tool({"export", "G1.VLX", "-o", "g.plr"}, dir).status, 0);
  ASSERT_EQ(wing_tool({"import", "g.plr", "-o", "G2.VLX", "--clip"}, dir).status, 0);
  const FlightData g1 = read_data_file(dir / "G1.VLX"), g2 = read_data_file(dir / "G2.VLX");
  expect_same_points(g1, g2, 1.0f, "glider");
  EXPECT_EQ(searches(g2).ldMaxSpeed, searches(g1).ldMaxSpeed);
  EXPECT_EQ(g2.load, g1.load);
}

// The export speeds: least sink, best glide, fastest point; within the data.
TEST(WingRoundTrip, ExportSpeedsStayWithinTheData) {
  const wing::Parabola p{-0.5, 40.0, -1000.0};  // least sink at 40 mph, best glide at 44.7
  const std::vector<wing::Point> wide{{20.0, p.at(20.0)}, {35.0, p.at(35.0)}, {50.0, p.at(50.0)}};
  const std::array<double, 3> s = wing::export_speeds(p, wide);
  EXPECT_DOUBLE_EQ(s[0], 40.0);
  EXPECT_NEAR(s[1], std::sqrt(2000.0), 1e-9);
  EXPECT_DOUBLE_EQ(s[2], 50.0);
  // The best glide beyond the fastest point: halfway from the least sink.
  const wing::Parabola q{-0.5, 30.0, -650.0};  // least sink at 30 mph, best glide at 36.1
  const std::vector<wing::Point> slow{{20.0, q.at(20.0)}, {27.0, q.at(27.0)}, {34.0, q.at(34.0)}};
  EXPECT_EQ(wing::export_speeds(q, slow), (std::array<double, 3>{30.0, 32.0, 34.0}));
  // No room between them: the slowest, middle and fastest points.
  const std::vector<wing::Point> tight{{20.0, q.at(20.0)}, {25.0, q.at(25.0)}, {30.5, q.at(30.5)}};
  EXPECT_EQ(wing::export_speeds(q, tight), (std::array<double, 3>{20.0, 25.25, 30.5}));
}

TEST(WingFit, ThroughThreePointsAndLeastSquaresGiveTheParabolaBack) {
  const wing::Parabola p{-0.8, 41.0, -720.0};
  std::vector<wing::Point> points;
  for (double v = 21.0; v <= 50.0; v += 1.0) points.push_back({v, p.at(v)});
  const wing::Parabola q = *wing::least_squares(points);
  EXPECT_NEAR(q.a, p.a, 1e-9);
  EXPECT_NEAR(q.b, p.b, 1e-7);
  EXPECT_NEAR(q.c, p.c, 1e-5);
  const wing::Parabola r = wing::through({points[0], points[9], points[29]});
  EXPECT_NEAR(r.a, p.a, 1e-9);
  EXPECT_NEAR(r.c, p.c, 1e-6);
  EXPECT_FALSE(wing::least_squares({points[0], points[1], points[1]}).has_value());
}

// ---------------------------------------------------------------- points

// Each unit system, with its factor by hand:
//   knots: 20 kt = 23.01558 mph, 30 kt = 34.52337 mph (x 1.150779); at 24 mph
//     the sink is -180 - 80 x (24 - 23.01558) / 11.50779 = -186.8435 ft/min;
//   km/h, m/s: 32.18688 km/h = 20 mph, 64.37376 km/h = 40 mph (/ 1.609344),
//     -1 m/s = -196.850394 ft/min (x 196.850394), -2 m/s = -393.700788; at 30
//     mph halfway, -295.275591;
//   mph, ft/min as written, here as a spreadsheet saves it (byte-order mark,
//     CR LF).
TEST(WingPoints, ImportInEachUnitSystem) {
  const fs::path dir = fresh_dir("points-import");
  struct Case {
    const char* units;
    const char* text;
    int first, last;  // mph with data
    std::vector<std::pair<int, float>> sinks;
  };
  const Case cases[] = {
      {"knots,fpm", "# measured on a calm morning\nspeed_knots,sink_fpm\n20,-180\n30, -260  # fast\n", 24, 34,
       {{24, -186.8435f}, {34, -180.0f - 80.0f * (34.0f - 23.015580f) / 11.507790f}}},
      {"kmh,ms", "32.18688,-1\n\n64.37376,-2\n", 20, 40, {{20, -196.850394f}, {30, -295.275591f}, {40, -393.700788f}}},
      {"mph,fpm", "\xEF\xBB\xBF" "22,-210\r\n25,-220\r\n40,-450\r\n", 22, 40,
       {{22, -210.0f}, {24, -216.6667f}, {25, -220.0f}, {30, -296.6667f}}},
  };
  for (const Case& c : cases) {
    put_text(dir / "points.csv", c.text);
    const ToolRun run = wing_tool({"import", "points.csv", "--units", c.units, "-o", "P.VLX"}, dir);
    ASSERT_EQ(run.status, 0) << c.units << ": " << run.err;
    const FlightData d = read_data_file(dir / "P.VLX");
    std::vector<int> expected;
    for (int v = c.first; v <= c.last; ++v) expected.push_back(v);
    EXPECT_EQ(speeds_with_data(d), expected) << c.units;  // never beyond the first and last point
    for (auto [mph, sink] : c.sinks) EXPECT_NEAR(sink_at(d, mph), sink, 0.0005f) << c.units << " " << mph;
    EXPECT_EQ(d.wingName, "points              ");
  }
}

// The default wing's first point, 21 mph at -206 ft/min: 33.796224 km/h and
// -1.046479 m/s; 18.248683 kt.
TEST(WingPoints, ExportInEachUnitSystem) {
  const fs::path dir = fresh_dir("points-export");
  put_data_file(dir / "SENSOR.VLX", defaults());
  struct Case {
    std::vector<std::string> units;
    const char* header;
    const char* first;
    const char* last;
  };
  const Case cases[] = {
      {{}, "speed_mph,sink_fpm", "21,-206", "50,-880"},
      {{"--units", "mph,fpm"}, "speed_mph,sink_fpm", "21,-206", "50,-880"},
      {{"--units", "kmh,ms"}, "speed_kmh,sink_ms", "33.796,-1.0465", "80.467,-4.4704"},
      {{"--units", "knots,fpm"}, "speed_knots,sink_fpm", "18.249,-206", "43.449,-880"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"export", "SENSOR.VLX", "-o", "out.csv"};
    args.insert(args.end(), c.units.begin(), c.units.end());
    const ToolRun run = wing_tool(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = test::split_lines(test::read_text_file(dir / "out.csv"));
    ASSERT_EQ(lines.size(), 32u) << c.header;  // the comment, the header, 30 points
    EXPECT_EQ(lines[0], "# Sensor 510 X vg - VOLIREX wing, 200 lb load, 0 lb ballast");
    EXPECT_EQ(lines[1], c.header);
    EXPECT_EQ(lines[2], c.first);
    EXPECT_EQ(lines[31], c.last);
    // And back: the same points to the rounding of the figures written.
    const std::string units = c.units.empty() ? "mph,fpm" : c.units[1];
    ASSERT_EQ(wing_tool({"import", "out.csv", "--units", units, "-o", "BACK.VLX"}, dir).status, 0);
    expect_same_points(defaults(), read_data_file(dir / "BACK.VLX"), 0.02f, units);
  }
}

TEST(WingShow, InEnglishOnRequest) {
  const fs::path dir = fresh_dir("show-en");
  put_data_file(dir / "SENSOR.VLX", defaults());
  for (const auto& args : {std::vector<std::string>{"show", "SENSOR.VLX", "--lang", "en"},
                           std::vector<std::string>{"--lang=en", "show", "SENSOR.VLX"}}) {
    const ToolRun en = wing_tool(args, dir);
    ASSERT_EQ(en.status, 0) << en.err;
    const std::vector<std::string> lines = test::split_lines(en.out);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Wing Sensor 510 X vg");
    EXPECT_EQ(lines[1], "Load 200 lb");
    EXPECT_EQ(lines[5], "minimum sink = -205.00 ft/min @  22  mph");
  }
  // The tool's own --units stays its own.
  const ToolRun metric = wing_tool({"show", "SENSOR.VLX", "--lang", "en", "--units", "kmh,ms"}, dir);
  EXPECT_EQ(test::split_lines(metric.out).at(5), "minimum sink =   -1.04 m/s @ 35.4 km/h");
  const ToolRun bad = wing_tool({"show", "SENSOR.VLX", "--lang", "tlh"}, dir);
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "volirex-wing: --lang 'tlh': expected fr, en or auto\n");
}

TEST(WingShow, TheMenuRowsInEitherUnitSystem) {
  const fs::path dir = fresh_dir("show");
  put_data_file(dir / "SENSOR.VLX", defaults());
  const ToolRun mph = wing_tool({"show", "SENSOR.VLX"}, dir);
  ASSERT_EQ(mph.status, 0) << mph.err;
  const std::vector<std::string> lines = test::split_lines(mph.out);
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Aile Sensor 510 X vg");
  EXPECT_EQ(lines[1], "Charge 200 lb");
  EXPECT_EQ(lines[2], "Ballast 0 lb");
  EXPECT_EQ(lines[4], "L/D max = 10.45 @  26  mph");
  EXPECT_EQ(lines[5], "taux de chute minimum = -205.00 pi./min. @  22  mph");
  EXPECT_EQ(lines[7], "  21, -206");
  EXPECT_EQ(lines.size(), 7u + 30u);

  // 200 lb = 90.7 kg; 26 mph = 41.8 km/h; -205 ft/min = -1.04 m/s at 35.4 km/h.
  const std::vector<std::string> metric = test::split_lines(wing_tool({"show", "SENSOR.VLX", "--units", "kmh,ms"}, dir).out);
  ASSERT_GE(metric.size(), 8u);
  EXPECT_EQ(metric[1], "Charge 90.7 kg");
  EXPECT_EQ(metric[4], "L/D max = 10.45 @ 41.8 km/h");
  EXPECT_EQ(metric[5], "taux de chute minimum =   -1.04 m/s @ 35.4 km/h");
  EXPECT_EQ(metric[7], "  33.8, -1.046");
}

// ---------------------------------------------------------------- errors

TEST(WingErrors, BadInputsNameFileAndLineAndWriteNothing) {
  const fs::path dir = fresh_dir("errors");
  struct Case {
    const char* name;
    std::string file;  // written into the input file; none when empty
    std::vector<std::string> args;
    int status;
    std::string message;  // the whole of stderr
  };
  const std::string good = "100, 0, 37, -0.95, 48.1, -1.15, 73, -3.60\n";
  const std::vector<Case> cases = {
      {"two points", "* two\n318, 0, 57.4, -0.82, 77.8, -0.98\n", {"import", "in.plr", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.plr:2: 6 fields, expected 8: mass, max ballast and three speed/sink pairs\n"},
      {"decimal commas", "*\n*\n318, 0, 57,4, -0,82, 77,8, -0,98, 114,8, -1,65\n", {"import", "in.plr", "-o", "OUT.VLX"},
       3, "volirex-wing: in.plr:3: 14 fields, expected 8, 9 with the wing area, 10 with the maximum cruise speed\n"},
      {"a word", "318, 0, 57.4, fast, 77.8, -0.98, 114.8, -1.65\n", {"import", "in.plr", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.plr:1: field 4 \"fast\" is not a number\n"},
      {"speeds not increasing", "318, 0, 77.8, -0.82, 57.4, -0.98, 114.8, -1.65\n",
       {"import", "in.plr", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.plr:1: the speeds must increase: speed 2 (57.4) after 77.8\n"},
      {"sink not negative", "318, 0, 57.4, -0.82, 77.8, 0.98, 114.8, -1.65\n", {"import", "in.plr", "-o", "OUT.VLX"},
       3, "volirex-wing: in.plr:1: sink 2 (0.98) must be negative, in m/s downward\n"},
      {"no data line", "* only comments\n\n", {"import", "in.plr", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.plr: no data line: mass, max ballast and three speed/sink pairs are needed\n"},
      {"two data lines", good + good, {"import", "in.plr", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.plr:2: a second data line (the first is line 1)\n"},
      {"bends upward", "318, 0, 50, -0.5, 80, -1.5, 110, -1.6\n", {"import", "in.plr", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.plr:1: the three points bend upward: no speed of least sink\n"},
      // Figures no wing flies: a sink that gets better with speed, a sink
      // of a few ft/min, a glide beyond the best sailplanes', a denormal.
      {"sink better with speed", "100, 0, 40, -2.0, 60, -1.0, 65, -0.9\n", {"import", "in.plr", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.plr:1: the sink gets better with speed up to the fastest speed given, 40.4 mph: no wing "
       "flies so (past its least sink a wing sinks more the faster it flies)\n"},
      {"sink of 1 ft/min", "25,-200\n30,-1\n35,-250\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.csv: a sink of -1 ft/min at 30 mph: no wing sinks less than 49 ft/min (0.25 m/s)\n"},
      {"glide of 85", "30,-200\n50,-52\n52,-300\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.csv: a glide ratio of 85 (a sink of -52 ft/min at 50 mph): no wing glides better than 80\n"},
      {"denormal sink", "25,-1e-40\n35,-1e-40\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"},
       3, "volirex-wing: in.csv: a sink of 0 ft/min at 25 mph: no wing sinks less than 49 ft/min (0.25 m/s)\n"},
      {"one point", "speed,sink\n25,-200\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.csv: 1 point, at least 2 are needed\n"},
      {"csv word", "# x\n25,-200\n30,lots\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.csv:3: sink \"lots\" is not a number\n"},
      {"csv speeds back", "25,-200\n24,-210\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.csv:2: the speeds must increase: 24 after 25\n"},
      {"csv sink upward", "25,-200\n30,210\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.csv:2: sink 210 must be negative (downward)\n"},
      {"polar beyond the table", "600, 0, 130, -0.9, 160, -1.2, 200, -2.1\n",
       {"import", "in.plr", "-o", "OUT.VLX", "--clip"}, 3, "volirex-wing: in.plr:1: the polar has no data from 16 to 50 mph, the data file's speeds\n"},
      {"points between speeds", "20.2,-200\n20.8,-210\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"},
       3, "volirex-wing: in.csv: no whole mph from 16 to 50 lies within the points, the data file's speeds\n"},
      {"csv three fields", "25,-200,1\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.csv:1: 3 fields, expected 2: speed, sink\n"},
      {"missing input", "", {"import", "none.plr", "-o", "OUT.VLX"}, 3, "volirex-wing: none.plr: no such file\n"},
      {"output folder missing", good, {"import", "in.plr", "-o", "no/OUT.VLX"}, 3,
       "volirex-wing: no/OUT.VLX: cannot write: no such directory\n"},
      {"no output", good, {"import", "in.plr"}, 2, "volirex-wing: import needs -o FILE.VLX\n"},
      {"points without units", "25,-200\n30,-210\n", {"import", "in.csv", "-o", "OUT.VLX"}, 2,
       "volirex-wing: a list of points needs --units mph,fpm|kmh,ms|knots,fpm\n"},
      {"unknown units", "25,-200\n30,-210\n", {"import", "in.csv", "--units", "mph,ms", "-o", "OUT.VLX"}, 2,
       "volirex-wing: --units mph,ms: expected mph,fpm, kmh,ms or knots,fpm for a list, or imperial, metric, auto or "
       "QUANTITY=UNIT,...\n"},
      {"unknown option", good, {"import", "in.plr", "-o", "OUT.VLX", "--x"}, 2,
       "volirex-wing: unknown option '--x' (try --help)\n"},
      {"bad load", good, {"import", "in.plr", "-o", "OUT.VLX", "--load", "-5"}, 2,
       "volirex-wing: --load -5: expected a load in lb, more than 0\n"},
      {"unknown command", good, {"convert", "in.plr"}, 2, "volirex-wing: unknown command 'convert' (try --help)\n"},
      {"mass under half a pound", "0.1, 0, 37, -0.95, 48.1, -1.15, 73, -3.60\n",
       {"import", "in.plr", "-o", "OUT.VLX"}, 3, "volirex-wing: in.plr:1: the mass comes to 0 lb\n"},
      // Figures the programs' fields cannot hold: a data file they would refuse.
      {"load of four digits", good, {"import", "in.plr", "-o", "OUT.VLX", "--load", "1000"}, 2,
       "volirex-wing: --load: a load of 1000 lb, more than the programs accept\n"},
      {"mass of four digits in lb", "700, 0, 37, -0.95, 48.1, -1.15, 73, -3.60\n",
       {"import", "in.plr", "-o", "OUT.VLX"}, 3, "volirex-wing: in.plr: a load of 1543.2 lb, more than the programs accept\n"},
      {"sink beyond the field", "25,-200\n30,-30000\n", {"import", "in.csv", "--units", "mph,fpm", "-o", "OUT.VLX"}, 3,
       "volirex-wing: in.csv: a sink of -24040 ft/min at 29 mph, more than the programs accept\n"},
  };
  for (const Case& c : cases) {
    for (const char* f : {"in.plr", "in.csv"}) fs::remove(dir / f);
    const std::string input = c.args.size() > 1 ? c.args[1] : "";
    if (!c.file.empty()) put_text(dir / input, c.file);
    const ToolRun run = wing_tool(c.args, dir);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, c.message) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_FALSE(fs::exists(dir / "OUT.VLX")) << c.name;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.push_back(e.path().filename().string());
    EXPECT_LE(left.size(), 1u) << c.name;  // the input alone: no temporary file left
  }
}

TEST(WingErrors, ABadInputLeavesTheOldOutputAsItWas) {
  const fs::path dir = fresh_dir("errors-keep");
  put_data_file(dir / "AILE.VLX", defaults());
  const std::string before = test::read_text_file(dir / "AILE.VLX");
  put_text(dir / "bad.plr", "318, 0, 57.4, -0.82, 77.8, -0.98, 114.8\n");
  EXPECT_EQ(wing_tool({"import", "bad.plr", "-o", "AILE.VLX"}, dir).status, 3);
  EXPECT_EQ(test::read_text_file(dir / "AILE.VLX"), before);

  // An export that has nothing to fit leaves its output alone too.
  FlightData few = defaults();
  for (int i = 3; i <= 35; ++i) few.sinkTable[i] = 0.0f;
  few.sinkTable[1] = -250.0f;
  few.sinkTable[2] = -240.0f;
  put_data_file(dir / "FEW.VLX", few);
  put_text(dir / "out.plr", "kept\n");
  const ToolRun run = wing_tool({"export", "FEW.VLX", "-o", "out.plr"}, dir);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "volirex-wing: FEW.VLX: the wing has 2 points with data, at least 3 are needed for a parabola\n");
  EXPECT_EQ(test::read_text_file(dir / "out.plr"), "kept\n");
  put_text(dir / "NOTES.VLX", "not a data file\n");
  EXPECT_EQ(wing_tool({"export", "NOTES.VLX", "-o", "out.plr"}, dir).err,
            "volirex-wing: NOTES.VLX: not a VOLIREX data file, or one of an older version\n");
}

// A wing the programs would refuse is refused by every way in, and a wing of no
// weight makes no .plr (read back, its mass would be refused).
TEST(WingErrors, EveryToolRefusesWhatTheProgramsWould) {
  const fs::path dir = fresh_dir("errors-every-tool");
  put_text(dir / "heavy.plr", "700, 0, 37, -0.95, 48.1, -1.15, 73, -3.60\n");
  const std::string why = "heavy.plr: a load of 1543.2 lb, more than the programs accept\n";
  const ToolRun show = wing_tool({"show", "heavy.plr"}, dir);
  EXPECT_EQ(show.status, 3);
  EXPECT_EQ(show.err, "volirex-wing: " + why);
  EXPECT_EQ(show.out, "");
  const ToolRun calc = tool("volirex-calc", {"--plr", "heavy.plr", "polar"}, dir);
  EXPECT_EQ(calc.status, 3);
  EXPECT_EQ(calc.err, "volirex-calc: " + why);
  EXPECT_EQ(calc.out, "");

  FlightData weightless = defaults();
  weightless.load = 0.0f;
  put_data_file(dir / "ZERO.VLX", weightless);
  const ToolRun run = wing_tool({"export", "ZERO.VLX", "-o", "zero.plr"}, dir);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "volirex-wing: ZERO.VLX: load plus ballast is 0 lb; a .plr needs a mass of more than 0\n");
  EXPECT_FALSE(fs::exists(dir / "zero.plr"));
}

TEST(WingTool, HelpAndVersion) {
  const fs::path dir = fresh_dir("help");
  const ToolRun help = wing_tool({"--help"}, dir);
  EXPECT_EQ(help.status, 0);
  for (const char* word : {"import", "export", "show", "--units", "kmh,ms", "knots,fpm", "--load", "--name"})
    EXPECT_NE(help.out.find(word), std::string::npos) << word;
  const ToolRun version = wing_tool({"--version"}, dir);
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "volirex-wing (VOLIREX) 1.1\n");
}

// ---------------------------------------------------------------- paths

// Both tools take the host's paths: absolute, and relative from another
// folder, in names the screens' DOS rules would refuse.
TEST(WingPaths, AbsoluteAndRelativePathsFromAnotherFolder) {
  const fs::path top = fresh_dir("paths");
  const fs::path wings = top / "my wings", work = top / "work";
  fs::create_directories(wings);
  fs::create_directories(work);
  put_text(wings / "sgs126.plr", kSgs126);

  // Absolute in, relative out.
  ToolRun run = wing_tool({"import", (wings / "sgs126.plr").string(), "-o", "../my wings/Aile.vlx", "--clip"}, work);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(fs::exists(wings / "Aile.vlx"));
  // Relative in, absolute out, and show both ways.
  run = wing_tool({"export", "../my wings/Aile.vlx", "-o", (work / "g.plr").string()}, work);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(work / "g.plr"));
  const ToolRun shownAbs = wing_tool({"show", (wings / "Aile.vlx").string()}, work);
  const ToolRun shownRel = wing_tool({"show", "../my wings/Aile.vlx"}, work);
  ASSERT_EQ(shownAbs.status, 0) << shownAbs.err;
  EXPECT_EQ(shownAbs.out, shownRel.out);
  EXPECT_NE(shownAbs.out.find("L/D max = 22.15 @  50  mph"), std::string::npos) << shownAbs.out;

  // volirex-calc the same, and straight from the .plr and a list of points.
  const auto polar = [&](const std::vector<std::string>& args) {
    const ToolRun r = tool("volirex-calc", args, work);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.status == 0 ? nlohmann::json::parse(r.out)["polar"] : nlohmann::json();
  };
  const nlohmann::json abs = polar({"--file", (wings / "Aile.vlx").string(), "polar"});
  const nlohmann::json rel = polar({"--file", "../my wings/Aile.vlx", "polar"});
  const nlohmann::json plr = polar({"--plr", "../my wings/sgs126.plr", "--clip", "polar"});
  EXPECT_EQ(abs, rel);
  EXPECT_EQ(abs, plr);
  EXPECT_EQ(abs["ldMaxSpeed"], 50.0);
  EXPECT_EQ(abs["minSinkSpeed"], 29.0);
  put_text(wings / "pts.csv", "20,-180\n30,-260\n");
  const nlohmann::json pts = polar({"--points", (wings / "pts.csv").string(), "--units", "knots,fpm", "polar"});
  EXPECT_EQ(pts["minSinkSpeed"], 24.0);  // the slowest point placed, 24 mph

  const ToolRun bad = tool("volirex-calc", {"--plr", "../my wings/none.plr", "polar"}, work);
  EXPECT_EQ(bad.status, 3);
  EXPECT_EQ(bad.err, "volirex-calc: ../my wings/none.plr: 53 FICHIER INTROUVABLE.\n");
  put_text(wings / "two.plr", "318, 0, 57.4, -0.82\n");
  const ToolRun badPlr = tool("volirex-calc", {"--plr", (wings / "two.plr").string(), "polar"}, work);
  EXPECT_EQ(badPlr.status, 3);
  EXPECT_EQ(badPlr.err, "volirex-calc: " + (wings / "two.plr").string() +
                            ":1: 4 fields, expected 8: mass, max ballast and three speed/sink pairs\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--points", "x.csv", "polar"}, {"--plr", "a.plr", "--units", "kmh,ms", "polar"},
        {"--plr", "a.plr", "--file", "A.VLX", "polar"}}) {
    const ToolRun usage = tool("volirex-calc", args, work);
    EXPECT_EQ(usage.status, 2) << args[0];
    EXPECT_EQ(usage.out, "");
  }
}

}  // namespace
}  // namespace vx
