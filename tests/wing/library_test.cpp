// The polar library and the polar at the pilot's weight: every entry against
// the figures its source published, reached from volirex-wing, volirex-calc
// and the recovery screen; the wing-loading law on a table of wings and loads;
// the cuts at both ends of the table, held on the ring's data table; the
// ten-field .plr in and out.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "platform/files.h"
#include "wing/input.h"
#include "wing/library.h"
#include "wing/source.h"
#include "wing/units.h"
#include "wing/wing.h"
#include "support_wing.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
using test::fresh_dir;
using test::ToolRun;

ToolRun calc_tool(const std::vector<std::string>& args, const fs::path& dir) {
  return test::run_tool(test::bin_dir() / "volirex-calc", args, dir);
}

std::vector<std::uint8_t> file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The published figures, in mph and ft/min (1 mph = 1.609344 km/h, 1 m/s =
// 196.850394 ft/min), and the curve through them: the parabola through the
// three points, written here as Lagrange's sum, or the published equation.
struct Published {
  const char* name;
  double kmh[3], ms[3];     // three points, or
  double a, b, c;           // an equation in mph and ft/min
  double slowest, fastest;  // mph, for the equation

  double at(double v) const {
    if (a != 0.0) return (a * v + b) * v + c;
    double sum = 0.0;
    for (int i = 0; i < 3; ++i) {
      double term = ms[i] * 196.850394;
      for (int j = 0; j < 3; ++j)
        if (j != i) term *= (v - kmh[j] / 1.609344) / (kmh[i] / 1.609344 - kmh[j] / 1.609344);
      sum += term;
    }
    return sum;
  }
  double fastest_mph() const { return a != 0.0 ? fastest : kmh[2] / 1.609344; }
};

const Published kPublished[] = {
    {"class2", {30, 44.3, 58}, {-1.10, -1.52, -3.60}, 0, 0, 0, 0, 0},
    {"class3", {37, 48.1, 73}, {-0.95, -1.15, -3.60}, 0, 0, 0, 0, 0},
    {"class4", {37, 48.3, 76.5}, {-0.89, -1.02, -3.30}, 0, 0, 0, 0, 0},
    {"competition", {35.5, 47.5, 80.0}, {-0.85, -0.97, -2.54}, 0, 0, 0, 0, 0},
    {"sport", {}, {}, -1.0797, 52.466, -820.183, 20, 50},
};

// Worked out from those curves at 100 kg (220.4623 lb): the least sink at
// -b / 2a, the best glide where the line from the origin touches, sqrt(c / a),
// with its ratio 88 v / -sink; the table from the whole mph at or above the
// least sink less 1 mph to the whole mph at or below the fastest figure plus
// 3 (50 at most); and the menu's rows, the table's best ratio and least sink
// on the 1 mph grid.
struct ByHand {
  const char* name;
  const char* file;
  const char* wing;
  double minSinkSpeed, minSink, bestGlideSpeed, ldMax;
  int first, last;
  const char* ldRow;
  const char* minSinkRow;
};

const ByHand kByHand[] = {
    {"class2", "CLASS2", "Delta classe 2", 20.9974, -204.1557, 23.0750, 9.4986, 20, 39, "L/D max =  9.50 @  23  mph",
     "taux de chute minimum = -204.16 pi./min. @  21  mph"},
    {"class3", "CLASS3", "Delta classe 3", 23.9320, -185.9993, 27.1320, 12.0797, 23, 48, "L/D max = 12.08 @  27  mph",
     "taux de chute minimum = -186.00 pi./min. @  24  mph"},
    {"class4", "CLASS4", "Delta classe 4", 24.4656, -173.2499, 28.1447, 13.3613, 24, 50, "L/D max = 13.36 @  28  mph",
     "taux de chute minimum = -173.44 pi./min. @  24  mph"},
    {"competition", "COMPETITION", "Delta competition", 22.1778, -167.3166, 29.5479, 13.6026, 22, 50,
     "L/D max = 13.60 @  30  mph", "taux de chute minimum = -167.33 pi./min. @  22  mph"},
    {"sport", "SPORT", "Delta sport", 24.2966, -182.8112, 27.5616, 12.4815, 24, 50, "L/D max = 12.47 @  28  mph",
     "taux de chute minimum = -182.91 pi./min. @  24  mph"},
};

std::string trimmed(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  return s;
}

// A working file on the defaults that opens on the menu.
void put_working_file(const fs::path& dir) {
  FlightData w;
  set_defaults(w);
  w.menuKey = kEscapeKey;
  const std::vector<std::uint8_t> bytes = working_file_bytes(w, Writer::voli41);
  std::ofstream(dir / "VLX.VLX", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(WingLibrary, EveryEntryAgainstItsPublishedFigures) {
  const fs::path dir = fresh_dir("library-figures");
  for (std::size_t w = 0; w < std::size(kByHand); ++w) {
    const ByHand& h = kByHand[w];
    const Published& p = kPublished[w];
    const std::string out = std::string(h.file) + ".VLX";
    const ToolRun run = wing_tool({"import", "--library", h.name, "-o", out}, dir);
    ASSERT_EQ(run.status, 0) << h.name << ": " << run.err;
    EXPECT_EQ(run.out + run.err, "") << h.name;
    // The data file the build ships for the screens is this import, byte for byte.
    EXPECT_EQ(file_bytes(dir / out), file_bytes(test::bin_dir() / "library" / out)) << h.name;

    FlightData d = read_data_file(dir / out);
    EXPECT_EQ(trim_right(d.wingName), h.wing);
    EXPECT_EQ(d.load, static_cast<float>(100.0 * wing::kLbPerKg)) << h.name;  // 100 kg as flown
    std::vector<int> expected;
    for (int v = h.first; v <= h.last; ++v) expected.push_back(v);
    EXPECT_EQ(speeds_with_data(d), expected) << h.name;
    for (int i = 1; i <= speed_points(d); ++i)
      if (d.sinkTable[i] != 0.0f) {
        EXPECT_NEAR(d.sinkTable[i], p.at(d.speedTable[i]), 0.01) << h.name << " " << i;
      }

    // The figures of the curve itself, and the table's searches against them.
    EXPECT_NEAR(p.at(h.minSinkSpeed), h.minSink, 0.0005) << h.name;
    EXPECT_NEAR(88.0 * h.bestGlideSpeed / -p.at(h.bestGlideSpeed), h.ldMax, 0.0005) << h.name;
    find_best_glide(d, 0.0f, 0.0f);
    const float minSink = find_min_sink(d);
    EXPECT_NEAR(d.ldMax, h.ldMax, 0.05) << h.name;
    EXPECT_EQ(d.ldMaxSpeed, std::round(h.bestGlideSpeed)) << h.name;  // the nearest whole mph
    EXPECT_NEAR(minSink, h.minSink, 1.0) << h.name;
    // The slow end: never more than 1 mph below the least sink, the least sink kept.
    EXPECT_GE(h.first, h.minSinkSpeed - 1.0) << h.name;
    EXPECT_LT(h.first, h.minSinkSpeed) << h.name;
    // The fast end: no further than 3 mph past the fastest figure.
    EXPECT_LE(h.last, p.fastest_mph() + 3.0) << h.name;
  }
}

TEST(WingLibrary, ReachedFromListCalcAndTheRecoveryScreen) {
  const fs::path dir = fresh_dir("library-fronts");
  const ToolRun list = wing_tool({"list"}, dir);
  ASSERT_EQ(list.status, 0) << list.err;
  const std::vector<std::string> lines = test::split_lines(list.out);
  ASSERT_EQ(lines.size(), std::size(kByHand));
  for (std::size_t w = 0; w < std::size(kByHand); ++w)
    EXPECT_EQ(lines[w].rfind(std::string(kByHand[w].name) + "  " + kByHand[w].wing + ": ", 0), 0u) << lines[w];
  EXPECT_EQ(lines[1],
            "class3  Delta classe 3: hang glider of class 3; 100 kg; 23 to 45.4 mph; the class polar of hang gliders "
            "that several open glide computers carry, three points at 100 kg in km/h and m/s");

  // The screens: L: lists the library's data files, and each one reads in.
  put_working_file(dir);
  const test::Outcome listing = test::run_headless("voli41", "rL:<Enter>", dir);
  ASSERT_EQ(listing.status, 0) << listing.err;
  EXPECT_EQ(listing.row(listing.last(), 5), "CLASS2.VLX      CLASS3.VLX      CLASS4.VLX      COMPETITION.VLX SPORT.VLX");
  EXPECT_EQ(listing.row(listing.last(), 6), "5 fichier(s)");

  for (const ByHand& h : kByHand) {
    const test::Outcome menu = test::run_headless("voli41", std::string("rL:") + h.file + "<Enter>", dir);
    ASSERT_EQ(menu.status, 0) << menu.err;
    const int last = menu.last();
    EXPECT_EQ(menu.row(last, 4), std::string("Aile ") + h.wing);
    EXPECT_EQ(trimmed(menu.row(last, 5)), h.ldRow);
    EXPECT_EQ(trimmed(menu.row(last, 6)), h.minSinkRow);
    EXPECT_EQ(menu.row(last, 8), "Charge 220 lb");

    // volirex-calc starts from the same wing.
    const ToolRun calc = calc_tool({"--wing", h.name, "polar"}, dir);
    ASSERT_EQ(calc.status, 0) << calc.err;
    const nlohmann::json polar = nlohmann::json::parse(calc.out)["polar"];
    EXPECT_NEAR(polar["ldMax"].get<double>(), h.ldMax, 0.05) << h.name;
    EXPECT_NEAR(polar["minSink"].get<double>(), h.minSink, 1.0) << h.name;
  }
  const ToolRun unknown = calc_tool({"--wing", "class9", "polar"}, dir);
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "volirex-calc: --wing class9: no such wing in the library (volirex-wing list)\n");
  const ToolRun unknownImport = wing_tool({"import", "--library", "class9", "-o", "X.VLX"}, dir);
  EXPECT_EQ(unknownImport.status, 2);
  EXPECT_EQ(unknownImport.err,
            "volirex-wing: --library class9: no such wing in the library (volirex-wing list names them)\n");
  EXPECT_FALSE(fs::exists(dir / "X.VLX"));
}

// Rows of the ring's data table: the speed of every row shown.
std::vector<double> ring_table_speeds(const test::Outcome& run) {
  std::vector<double> out;
  const std::vector<std::string> rows = run.rows(run.last());
  for (std::size_t r = 3; r < 22 && r < rows.size(); ++r) {
    for (std::size_t zone : {std::size_t{0}, std::size_t{43}}) {
      if (rows[r].size() < zone + 14) continue;
      double climb = 0.0, speed = 0.0;
      if (std::sscanf(rows[r].substr(zone, 14).c_str(), "%lf %lf", &climb, &speed) == 2) out.push_back(speed);
    }
  }
  return out;
}

// The ring advises the slowest point with data in rising air: with every
// library wing it stays within 1 mph of the least sink. The class-3 wing used
// to show " -187  21.0  -8  0.4", 21 mph against a least sink at 24.
TEST(WingLibrary, TheRingNeverAdvisesMoreThanAMileAnHourBelowTheLeastSink) {
  const fs::path dir = fresh_dir("library-ring");
  put_working_file(dir);
  for (const ByHand& h : kByHand) {
    const test::Outcome ring = test::run_headless("voli41", std::string("rL:") + h.file + "<Enter>ogd", dir);
    ASSERT_EQ(ring.status, 0) << ring.err;
    ASSERT_EQ(ring.row(ring.last(), 1).find("ANNEAU DE MacCREADY") != std::string::npos, true) << h.name;
    const std::vector<double> speeds = ring_table_speeds(ring);
    ASSERT_EQ(speeds.size(), static_cast<std::size_t>(h.last - h.first + 1)) << h.name;
    EXPECT_EQ(*std::min_element(speeds.begin(), speeds.end()), h.first) << h.name;
    EXPECT_GE(h.first, h.minSinkSpeed - 1.0) << h.name;
    if (std::string(h.name) == "class3") {
      EXPECT_EQ(ring.row(ring.last(), 11).substr(0, 29), " -187     23.0      0     0.0");
    }
  }
}

// The wing-loading law by hand: at W the curve is k f(v / k), k = sqrt(W / W0),
// so each point within 0.5 % of that, each glide ratio v / -sink unchanged.
// By the example, class 3 at 250 lb: k = sqrt(250 / 220.4623) =
// 1.064885, least sink 186.00 x k = 198.07 ft/min at 23.932 x k = 25.48 mph,
// best glide at 27.132 x k = 28.89 mph.
TEST(WingLoad, EveryPointMovesBySquareRootOfTheWeightRatio) {
  const fs::path dir = fresh_dir("load-table");
  const double w0 = 100.0 * 2.204623;
  for (std::size_t w = 0; w < std::size(kByHand); ++w) {
    for (double kg : {80.0, 100.0, 120.0, 135.0}) {
      const Published& p = kPublished[w];
      char lb[32];
      std::snprintf(lb, sizeof lb, "%.4f", kg * 2.204623);
      const ToolRun run = wing_tool({"import", "--library", p.name, "--load", lb, "-o", "W.VLX"}, dir);
      ASSERT_EQ(run.status, 0) << p.name << " " << kg << ": " << run.err;
      const FlightData d = read_data_file(dir / "W.VLX");
      EXPECT_EQ(d.load, static_cast<float>(std::strtod(lb, nullptr)));
      const double k = std::sqrt(std::strtod(lb, nullptr) / w0);
      int points = 0;
      for (int i = 1; i <= speed_points(d); ++i) {
        if (d.sinkTable[i] == 0.0f) continue;
        ++points;
        const double v = d.speedTable[i];
        const double law = k * p.at(v / k);
        EXPECT_NEAR(d.sinkTable[i], law, std::fabs(law) * 0.005) << p.name << " " << kg << " kg at " << v;
        const double ratio = v / -d.sinkTable[i], before = (v / k) / -p.at(v / k);
        EXPECT_NEAR(ratio, before, before * 0.001) << p.name << " " << kg << " kg at " << v;
        EXPECT_GE(v, kByHand[w].minSinkSpeed * k - 1.0 - 0.005) << p.name << " " << kg;
        EXPECT_LE(v, p.fastest_mph() * k + 3.0 + 0.005) << p.name << " " << kg;
      }
      EXPECT_GT(points, 10) << p.name << " " << kg;
    }
  }

  const ToolRun shown = wing_tool({"show", "--library", "class3", "--load", "250"}, dir);
  ASSERT_EQ(shown.status, 0) << shown.err;
  const std::vector<std::string> lines = test::split_lines(shown.out);
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[1], "Charge 250 lb");
  EXPECT_EQ(lines[2], "Polar flown at 220.5 lb (100 kg), moved to the load");
  EXPECT_EQ(lines[5], "L/D max = 12.08 @  29  mph");
  // The table starts at 25 mph (25.48 - 1 and up): k f(25 / k) = -198.32.
  EXPECT_EQ(lines[6], "taux de chute minimum = -198.32 pi./min. @  25  mph");

  // volirex-calc moves the same polar the same way.
  ASSERT_EQ(wing_tool({"import", "--library", "class3", "--load", "250", "-o", "H.VLX"}, dir).status, 0);
  const ToolRun byWing = calc_tool({"--wing", "class3", "--load", "250", "polar", "cruise"}, dir);
  const ToolRun byFile = calc_tool({"--file", "H.VLX", "polar", "cruise"}, dir);
  ASSERT_EQ(byWing.status, 0) << byWing.err;
  ASSERT_EQ(byFile.status, 0) << byFile.err;
  EXPECT_EQ(byWing.out, byFile.out);
  EXPECT_EQ(nlohmann::json::parse(byWing.out)["polar"]["minSinkSpeed"], 25.0);
  const ToolRun alone = calc_tool({"--load", "250", "polar"}, dir);
  EXPECT_EQ(alone.status, 2);
  EXPECT_EQ(alone.err, "volirex-calc: --load goes with --plr or --wing\n");
  const ToolRun heavy = calc_tool({"--wing", "class3", "--load", "1000", "polar"}, dir);
  EXPECT_EQ(heavy.status, 2);
  EXPECT_EQ(heavy.err, "volirex-calc: --load: a load of 1000 lb, more than the programs accept\n");
}

// At the figures' own weight the import is the one without a load, bit for
// bit, apart from the load field written as given.
TEST(WingLoad, AtTheReferenceWeightNothingMoves) {
  const fs::path dir = fresh_dir("load-same");
  ASSERT_EQ(wing_tool({"import", "--library", "class3", "-o", "A.VLX"}, dir).status, 0);
  ASSERT_EQ(wing_tool({"import", "--library", "class3", "--load", "220.4623", "-o", "B.VLX"}, dir).status, 0);
  FlightData a = read_data_file(dir / "A.VLX");
  a.load = 220.4623f;
  a.dataFileName = read_data_file(dir / "B.VLX").dataFileName;
  EXPECT_EQ(working_file_bytes(a, Writer::voli42), file_bytes(dir / "B.VLX"));

  // And in the writer itself, whatever the source.
  const wing::SourcePolar s = wing::points_source({{20, -250}, {25, -190}, {40, -400}}, 200.0);
  FlightData one, two;
  set_defaults(one);
  set_defaults(two);
  wing::write_polar(one, s, std::nullopt, false);
  wing::write_polar(two, s, 200.0, false);
  EXPECT_EQ(std::memcmp(one.sinkTable.data(), two.sinkTable.data(), sizeof(float) * one.sinkTable.size()), 0);
  EXPECT_EQ(one.load, 200.0f);
  EXPECT_EQ(two.load, 200.0f);
}

// Lists of points are moved from the weight they were flown at; without it
// they cannot be. By hand, 200 -> 288 lb: k = 1.2; (20, -250), (25, -190),
// (40, -400) become (24, -300), (30, -228), (48, -480); 30 is the least sink,
// so the table starts at 29 mph: -300 + 72 x 5 / 6 = -240.
TEST(WingLoad, PointsMoveFromTheWeightTheyWereFlownAt) {
  const fs::path dir = fresh_dir("load-points");
  put_text(dir / "pts.csv", "20,-250\n25,-190\n40,-400\n");
  ToolRun run = wing_tool({"import", "pts.csv", "--units", "mph,fpm", "--ref-load", "200", "--load", "288", "-o",
                           "P.VLX"},
                          dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const FlightData d = read_data_file(dir / "P.VLX");
  std::vector<int> expected;
  for (int v = 29; v <= 48; ++v) expected.push_back(v);
  EXPECT_EQ(speeds_with_data(d), expected);
  EXPECT_NEAR(d.sinkTable[29 - 15], -240.0f, 0.001f);
  EXPECT_NEAR(d.sinkTable[30 - 15], -228.0f, 0.001f);
  EXPECT_NEAR(d.sinkTable[48 - 15], -480.0f, 0.001f);
  EXPECT_EQ(d.load, 288.0f);

  struct Case {
    std::vector<std::string> args;
    std::string err;
  };
  const Case cases[] = {
      {{"import", "pts.csv", "--units", "mph,fpm", "--load", "288", "-o", "Q.VLX"},
       "volirex-wing: --load moves a list of points from the load it was flown at: give it with --ref-load LB\n"},
      {{"import", "--library", "class3", "--ref-load", "200", "-o", "Q.VLX"},
       "volirex-wing: --ref-load is for lists of points; a .plr and the library give their own mass\n"},
      {{"import", "--library", "class3", "--load", "1000", "-o", "Q.VLX"},
       "volirex-wing: --load: a load of 1000 lb, more than the programs accept\n"},
      {{"export", "P.VLX", "--load", "200", "-o", "Q.plr"},
       "volirex-wing: export writes the wing as its data file holds it: --library, --load, --ref-load and --clip "
       "are for imports\n"},
  };
  for (const Case& c : cases) {
    run = wing_tool(c.args, dir);
    EXPECT_EQ(run.status, 2) << c.err;
    EXPECT_EQ(run.err, c.err);
  }
  EXPECT_FALSE(fs::exists(dir / "Q.VLX"));
  EXPECT_FALSE(fs::exists(dir / "Q.plr"));
}

// A polar whose fastest figure is 36 mph: nothing beyond 39. By hand, 100 kg,
// (35, -1.0), (45, -1.2), (58, -2.5) km/h and m/s: 21.748, 27.962, 36.040 mph.
TEST(WingCuts, NoSinkBeyondThreeMilesAnHourPastTheFastestFigure) {
  const fs::path dir = fresh_dir("cut-fast");
  put_text(dir / "short.plr", "100, 0, 35, -1.0, 45, -1.2, 58, -2.5\n");
  ASSERT_EQ(wing_tool({"import", "short.plr", "-o", "S.VLX"}, dir).status, 0);
  const std::vector<int> with = speeds_with_data(read_data_file(dir / "S.VLX"));
  ASSERT_FALSE(with.empty());
  EXPECT_EQ(with.back(), 39);
  // Moved to 135 kg, the fastest figure is 36.040 x sqrt(1.35) = 41.87 mph.
  ASSERT_EQ(wing_tool({"import", "short.plr", "--load", "297.6241", "-o", "H.VLX"}, dir).status, 0);
  EXPECT_EQ(speeds_with_data(read_data_file(dir / "H.VLX")).back(), 44);
}

// A best glide past 50 mph is refused in one line with its speed, or let in
// with --clip and the same line as a warning. The class-4 wing at four times
// its weight, 400 kg: every speed and sink doubled, (74, -1.78), (96.6,
// -2.04), (153, -6.60), the best glide at 2 x 28.145 = 56.29 mph.
TEST(WingCuts, ABestGlideBeyondTheTableIsRefusedOrClipped) {
  const fs::path dir = fresh_dir("cut-glide");
  put_text(dir / "fast.plr", "* fast\n400, 0, 74, -1.78, 96.6, -2.04, 153, -6.60\n");
  const std::string line =
      "volirex-wing: fast.plr:2: the best glide lies at 56.3 mph, beyond the table's 50 mph: the screens would show "
      "a lower L/D at 50 mph\n";
  ToolRun run = wing_tool({"import", "fast.plr", "-o", "F.VLX"}, dir);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, line);
  EXPECT_FALSE(fs::exists(dir / "F.VLX"));
  run = wing_tool({"show", "fast.plr"}, dir);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.out, "");
  run = calc_tool({"--plr", "fast.plr", "polar"}, dir);
  EXPECT_EQ(run.status, 3);

  run = wing_tool({"import", "fast.plr", "--clip", "-o", "F.VLX"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, line);
  const FlightData d = read_data_file(dir / "F.VLX");
  EXPECT_EQ(speeds_with_data(d).back(), 50);
}

// The ten-field form: its maximum cruise speed, 22 m/s = 49.2126 mph, is the
// never-exceed speed; the export writes it back (the wing area has no place in
// a data file: 0, not known). 30 m/s = 67.1 mph is held at the field's 55.
TEST(WingPlr, TheTenthFieldInAndOut) {
  const fs::path dir = fresh_dir("plr-ten");
  put_text(dir / "ten.plr", "100, 0, 37, -0.95, 48.1, -1.15, 73, -3.60, 14.5, 22\n");
  ASSERT_EQ(wing_tool({"import", "ten.plr", "-o", "T.VLX"}, dir).status, 0);
  const FlightData d = read_data_file(dir / "T.VLX");
  EXPECT_NEAR(d.vne, 49.2126f, 0.0001f);
  ASSERT_EQ(wing_tool({"export", "T.VLX", "-o", "back.plr"}, dir).status, 0);
  const std::vector<std::string> lines = test::split_lines(test::read_text_file(dir / "back.plr"));
  ASSERT_FALSE(lines.empty());
  const std::string data = lines.back();
  EXPECT_EQ(data.substr(data.size() - 7), ", 0, 22") << data;
  ASSERT_EQ(wing_tool({"import", "back.plr", "-o", "T2.VLX"}, dir).status, 0);
  EXPECT_NEAR(read_data_file(dir / "T2.VLX").vne, d.vne, 0.0001f);

  put_text(dir / "quick.plr", "100, 0, 37, -0.95, 48.1, -1.15, 73, -3.60, 12.6, 30\n");
  const ToolRun held = wing_tool({"import", "quick.plr", "-o", "Q.VLX"}, dir);
  ASSERT_EQ(held.status, 0) << held.err;
  EXPECT_EQ(held.err,
            "volirex-wing: quick.plr:1: the maximum cruise speed, 67.1 mph, is held at the never-exceed speed's "
            "55 mph\n");
  EXPECT_EQ(read_data_file(dir / "Q.VLX").vne, 55.0f);

  // Without a never-exceed speed, the eight fields of the three points.
  FlightData none = read_data_file(dir / "T.VLX");
  none.vne = 0.0f;
  const std::vector<std::uint8_t> bytes = working_file_bytes(none, Writer::voli41);
  std::ofstream(dir / "N.VLX", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_EQ(wing_tool({"export", "N.VLX", "-o", "n.plr"}, dir).status, 0);
  EXPECT_EQ(wing::comma_fields(test::split_lines(test::read_text_file(dir / "n.plr")).back()).size(), 8u);

  put_text(dir / "bad.plr", "100, 0, 37, -0.95, 48.1, -1.15, 73, -3.60, 12.6, -3\n");
  const ToolRun bad = wing_tool({"import", "bad.plr", "-o", "B.VLX"}, dir);
  EXPECT_EQ(bad.status, 3);
  EXPECT_EQ(bad.err, "volirex-wing: bad.plr:1: the maximum cruise speed must be more than 0 m/s\n");
}

// A library entry that is not one is refused in one line naming its line.
TEST(WingLibrary, BadEntriesNameTheirLine) {
  const std::string head = "name: x\nwing: X\ntitle: t\nmass kg: 100\nsource: s\nunits: mph,fpm\n";
  const std::pair<std::string, std::string> cases[] = {
      {head + "points:\n20, -200\n25, -190\n", "x.wing:7: points: at least three"},
      {head + "points:\n20, -200\n19, -190\n30, -300\n", "x.wing:9: the speeds must increase"},
      {head + "equation: -1, 50, -800\n", "x.wing:7: an equation needs the speeds it covers (covers: FROM, TO)"},
      {head + "equation: 1, 50, -800\ncovers: 20, 50\n", "x.wing:7: the curve bends upward: no speed of least sink"},
      {head + "colour: red\n", "x.wing:7: unknown key \"colour\""},
      {"name: x\nname: y\n", "x.wing:2: name given twice (first on line 1)"},
      {"name: x\n", "x.wing: no wing line"},
      // Figures before their units would be read in mph and ft/min.
      {"name: x\nequation: -0.00087, 0.06, -1.95\ncovers: 30, 80\nunits: kmh,ms\n",
       "x.wing:2: equation: the units line comes before the figures"},
  };
  for (const auto& [text, message] : cases) {
    try {
      wing::read_library_entry(text, "x.wing");
      ADD_FAILURE() << "accepted: " << message;
    } catch (const wing::InputError& e) {
      EXPECT_EQ(std::string(e.what()), message);
    }
  }
}

// A folder with entries that clash or are not entries: each bad one is left
// out with a line naming its file, the others stay; a second "class3" never
// shadows the one in class3.wing, whichever file sorts first.
TEST(WingLibrary, BadAndDuplicateEntriesAreLeftOutTheOthersKept) {
  const fs::path dir = fresh_dir("library-mixed");
  const std::string shipped = test::read_text_file(fs::path(VOLIREX_SOURCE_DIR) / "wing/library/class3.wing");
  const std::string head = "wing: X\ntitle: t\nmass kg: 100\nsource: s\nunits: mph,fpm\npoints:\n20, -200\n25, -190\n35, -300\n";
  put_text(dir / "class3.wing", shipped);
  put_text(dir / "a.wing", "name: class3\n" + head);
  put_text(dir / "mine.wing", "name: mine-2\n" + head);
  put_text(dir / "up.wing", "name: ../../etc/passwd\n" + head);
  put_text(dir / "esc.wing", "name: esc\ntitle: \x1b[2Jcleared\nwing: X\n");
  put_text(dir / "junk.wing", "not an entry\n");
  std::vector<std::string> warnings;
  const std::vector<wing::LibraryEntry> entries = wing::read_library(dir.string(), &warnings);
  std::vector<std::string> names;
  for (const wing::LibraryEntry& e : entries) names.push_back(e.name + " " + fs::path(e.file).filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"class3 class3.wing", "mine-2 mine.wing"}));
  const std::string d = dir.string() + "/";
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          d + "esc.wing:2: title: a control character (code 27); left out",
                          d + "junk.wing:1: expected \"key: value\"; left out",
                          d + "up.wing:1: name: \"../../etc/passwd\" is not a library name: lower-case letters, "
                              "digits and -, a letter or digit first, at most 32 characters; left out",
                          d + "a.wing: the name class3 is taken by " + d + "class3.wing; left out",
                      }));
  // What a refusal quotes is shown on a terminal as it is: no escape left raw.
  try {
    wing::read_library_entry("co\x1blour: red\n", "x.wing");
    ADD_FAILURE() << "accepted";
  } catch (const wing::InputError& e) {
    EXPECT_EQ(std::string(e.what()), "x.wing:1: unknown key \"co\\x1blour\"");
  }
}

// The pilot's units as the programs take them, in both tools: show writes
// the menu's figures in them, --load is in kg under metric. A wing flown at
// 100 kg reads 100 kg in metric and 220 lb in imperial.
TEST(WingUnits, ThePilotsUnitsAndLoadAsTheProgramsTakeThem) {
  const fs::path dir = fresh_dir("pilot-units");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::pair<std::size_t, std::string>> lines;
  };
  const std::vector<Case> cases = {
      {{"show", "--library", "class3", "--units", "metric"},
       {{1, "Charge 100 kg"}, {4, "Max. Vne 72 km/h"}, {5, "L/D max = 12.08 @ 43.5 km/h"},
        {6, "taux de chute minimum =   -0.94 m/s @ 38.6 km/h"}, {7, "points (km/h, m/s):"}, {8, "  37.01, -0.95"}}},
      {{"show", "--library", "class3"}, {{1, "Charge 220 lb"}}},
      // Any mix of the programs' units, the words in the language chosen.
      {{"show", "--library", "class3", "--units", "imperial,mass=kg,speed=kt,climb=kt", "--lang", "en"},
       {{1, "Load 100 kg"}, {4, "Max. Vne 39 kt"}, {7, "points (kt, kt):"}}},
      // 90 kg are 198.4 lb: the polar moved there.
      {{"show", "--library", "class3", "--units", "metric", "--load", "90"}, {{1, "Charge 90 kg"}}},
      {{"show", "--library", "class3", "--load", "198.4"}, {{1, "Charge 198 lb"}}},
  };
  for (const Case& c : cases) {
    const ToolRun run = wing_tool(c.args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> lines = test::split_lines(run.out);
    for (const auto& [k, text] : c.lines) {
      ASSERT_LT(k, lines.size());
      EXPECT_EQ(lines[k], text) << c.args.back();
    }
  }

  // import takes the load in kg as well, and volirex-calc moves the polar
  // to the same weight.
  ASSERT_EQ(wing_tool({"import", "--library", "class3", "--units", "metric", "--load", "90", "-o", "K.VLX"}, dir).status,
            0);
  EXPECT_EQ(read_data_file(dir / "K.VLX").load, static_cast<float>(90.0 * wing::kLbPerKg));
  const ToolRun kg = calc_tool({"--wing", "class3", "--units", "metric", "--load", "90", "polar"}, dir);
  const ToolRun lb = calc_tool({"--wing", "class3", "--load", std::to_string(90.0 * wing::kLbPerKg), "polar"}, dir);
  ASSERT_EQ(kg.status, 0) << kg.err;
  ASSERT_EQ(lb.status, 0) << lb.err;
  EXPECT_EQ(nlohmann::json::parse(kg.out)["polar"]["minSink"], nlohmann::json::parse(lb.out)["polar"]["minSink"]);

  // A list of points in the pilot's units where they are a list's: metric
  // is kmh,ms; knots with m/s is none.
  ASSERT_EQ(wing_tool({"export", "K.VLX", "-o", "K.csv", "--units", "metric"}, dir).status, 0);
  EXPECT_EQ(test::split_lines(test::read_text_file(dir / "K.csv")).at(1), "speed_kmh,sink_ms");
  const ToolRun back = wing_tool({"show", "K.csv", "--units", "metric"}, dir);
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(test::split_lines(back.out).at(6), "points (km/h, m/s):");
  const ToolRun mixed = wing_tool({"export", "K.VLX", "-o", "M.csv", "--units", "metric,speed=kt"}, dir);
  EXPECT_EQ(mixed.status, 2);
  EXPECT_EQ(mixed.err,
            "volirex-wing: a list of points is in mph,fpm, kmh,ms or knots,fpm: give its units with --units\n");

  for (const auto& [tool, run] :
       {std::pair{std::string("volirex-wing"), wing_tool({"show", "--library", "class3", "--units", "metric", "--load", "0"}, dir)},
        std::pair{std::string("volirex-calc"), calc_tool({"--wing", "class3", "--load", "0", "--units", "metric", "polar"}, dir)}}) {
    EXPECT_EQ(run.status, 2) << tool;
    EXPECT_EQ(run.err, tool + ": --load 0: expected a load in kg, more than 0\n");
  }

  // The menu of the screens in metric.
  put_working_file(dir);
  const test::Outcome menu = test::run_headless("voli41", "rL:CLASS3<Enter>", dir, {{"VOLIREX_UNITS", "metric"}});
  ASSERT_EQ(menu.status, 0) << menu.err;
  EXPECT_EQ(menu.row(menu.last(), 8), "Charge 100 kg");
}

}  // namespace
}  // namespace vx
