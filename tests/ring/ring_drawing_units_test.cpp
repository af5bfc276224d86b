// The ring drawing in km/h and knots: its list and its ticks at round speeds
// of the unit, each read off the straight line between the two polar points
// around it, as the printed ring places them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "frame/support_frame.h"

namespace vx::test {
namespace {

// A tick of the drawing: the angle of its inner end below the index at the
// left, and how many strokes it has (1 short, 2 middle, 3 long).
struct DrawnTick {
  double angle;
  int strokes;
};

std::vector<DrawnTick> ticks_of(const std::vector<std::string>& gfx) {
  // Every stroke of a tick starts from the same point of the inner ellipse
  // (radius 2, y:x 0.7); the first three lines are the crosses and the index.
  std::vector<DrawnTick> ticks;
  std::map<std::pair<float, float>, std::size_t> seen;
  int lines = 0;
  for (const std::string& l : gfx) {
    float x1, y1, x2, y2;
    if (std::sscanf(l.c_str(), "line %f %f %f %f", &x1, &y1, &x2, &y2) != 4 || ++lines <= 3) continue;
    auto [at, fresh] = seen.try_emplace({x2, y2}, ticks.size());
    if (fresh) {
      const double pi = 3.141598;  // the drawing's own
      const double theta = std::atan2(y2 / 0.7, x2) + 2.0 * M_PI;
      ticks.push_back({(theta - pi) * 180.0 / pi, 0});
    }
    ++ticks[at->second].strokes;
  }
  return ticks;
}

// The default wing in still air, its ring tables as the data table screen
// shows them (ft/min at whole mph): a round speed V of the unit at V / f mph
// lies between the points a < V / f < a + 1, at the fraction t = V / f - a,
// and each figure is the one at a plus t times the step to a + 1. 4.4
// degrees per 100 ft/min.
//   40 km/h = 24.8548 mph, t = .8548 of 24 -> 25: climb -81.8 + 41.4 t =
//     -46.41 ft/min = -0.24 m/s; vario -127.2 - 45.4 t = -166.01 = -0.84 m/s,
//     7.30 degrees
//   50 km/h = 31.0686, t = .0686 of 31 -> 32: 129 + 130 t = 137.9 = 0.70;
//     -404 - 147 t = -414.08 = -2.10, 18.22
//   60 km/h = 37.2823, t = .2823 of 37 -> 38: 482.33 + 46.67 t = 495.5 = 2.52;
//     -882.33 - 71.67 t = -902.56 = -4.59, 39.71
//   70 km/h = 43.4960, t = .4960 of 43 -> 44: 919 + 56.67 t = 947.1 = 4.81;
//     -1507 - 98.67 t = -1555.94 = -7.90, 68.46
//   80 km/h = 49.7097, t = .7097 of 49 -> 50: 1319 + 60 t = 1361.6 = 6.92;
//     -2154 - 105 t = -2228.52 = -11.32, 98.05
// Knots (1 kt = 101.27 ft/min): 20 kt = 23.0156 mph, t = .0156 of 23 -> 24:
//   -123.2 + 41.4 t = -122.55 = -1.21 kt; -83.8 - 43.4 t = -84.48 = -0.83,
//   3.72; 25 kt = 28.7695: 42 + 37 t = 70.47 = 0.70; -280 - 48 t = -316.94 =
//   -3.13, 13.95; 30 kt = 34.5234: 319 + 70 t = 355.6 = 3.51; -648 - 91 t =
//   -695.63 = -6.87, 30.61; 35 kt = 40.2773: 682.33 + 76.67 t = 703.6 = 6.95;
//   -1169.33 - 107.67 t = -1199.19 = -11.84, 52.76; 40 kt = 46.0312:
//   1089 + 85 t = 1091.7 = 10.78; -1794 - 129 t = -1798.02 = -17.76, 79.11
TEST(RingDrawingUnits, RowsAndTicksAtRoundSpeedsOfTheUnit) {
  struct Case {
    const char* units;
    std::vector<std::string> table;  // rows 8 on
    std::vector<double> listed;      // the listed speeds' angles, by hand
    std::size_t ticks;               // one a step of the unit from 22 to 50 mph
    std::vector<int> strokes;        // of the listed speeds' ticks
  };
  const Case cases[] = {
      {"metric",
       {" climb     S2F   vario   degres", " m/s       km/h   m/s", "-0.24      40.0  -0.84     7.3",
        " 0.70      50.0  -2.10    18.2", " 2.52      60.0  -4.59    39.7", " 4.81      70.0  -7.90    68.5",
        " 6.92      80.0 -11.32    98.1"},
       {7.3044, 18.2194, 39.7128, 68.4612, 98.0548},
       23,  // 36, 38 ... 80 km/h: 35.4 to 80.5 has data
       {3, 2, 3, 2, 3}},
      {"metric,speed=kt,climb=kt",
       {" climb     S2F   vario   degres", " kt        kt    kt", "-1.21      20.0  -0.83     3.7",
        " 0.70      25.0  -3.13    13.9", " 3.51      30.0  -6.87    30.6", " 6.95      35.0 -11.84    52.8",
        "10.78      40.0 -17.75    79.1"},
       {3.7170, 13.9452, 30.6077, 52.7643, 79.1130},
       24,  // 20 to 43 kt: 19.1 to 43.4 has data
       {3, 2, 3, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    const Outcome run = run_headless("voli40", "<Enter>oga", fresh_dir("drawing-units"), {{"VOLIREX_UNITS", c.units}});
    ASSERT_EQ(run.status, 0) << run.err;
    const int s = run.last();
    for (std::size_t k = 0; k < c.table.size(); ++k)
      EXPECT_EQ(run.row(s, 8 + static_cast<int>(k)), c.table[k]) << "row " << 8 + k;
    // Five speeds where the mph list has six: the caption one row higher,
    // every empty line kept.
    EXPECT_EQ(run.row(s, 15), "");
    EXPECT_EQ(run.row(s, 16), "  Sensor 510 X vg");
    EXPECT_EQ(run.row(s, 23), "Graphique");
    EXPECT_EQ(run.row(s, 24), "");

    const std::vector<DrawnTick> ticks = ticks_of(run.gfx(s));
    ASSERT_EQ(ticks.size(), c.ticks);
    std::vector<double> listed;
    std::vector<int> strokes;
    for (std::size_t k = 0; k < ticks.size(); ++k) {
      if (k > 0) {
        EXPECT_GT(ticks[k].angle, ticks[k - 1].angle) << k;
      }
      if (ticks[k].strokes == 1) continue;
      listed.push_back(ticks[k].angle);
      strokes.push_back(ticks[k].strokes);
    }
    EXPECT_EQ(strokes, c.strokes);
    ASSERT_EQ(listed.size(), c.listed.size());
    for (std::size_t k = 0; k < listed.size(); ++k) EXPECT_NEAR(listed[k], c.listed[k], 0.005) << k;
  }
}

// A polar point a hair either side of 50 km/h (a speed typed in km/h and
// read back through another rounding) ends one segment and starts the next:
// 50 is listed and ticked once, with the point's own figures as the data
// table shows them. (The 31 mph point: the drawing rounds in the data only
// the speeds it would list in mph, the multiples of 5.)
TEST(RingDrawingUnits, ARoundSpeedOnAPolarPointIsMarkedOnce) {
  for (const float toward : {0.0f, 100.0f}) {
    SCOPED_TRACE(toward);
    const fs::path dir = fresh_dir("drawing-on-point");
    put_working_file(dir, [toward](FlightData& d) {
      d.speedTable[16] = std::nextafter(50.0f / 1.609344f, toward);  // the 31 mph point
    });
    const Outcome run = run_headless("voli41", "oga<Space>", dir, {{"VOLIREX_UNITS", "metric"}});
    ASSERT_EQ(run.status, 0) << run.err;
    const int drawing = run.last() - 1, table = run.last();
    auto row = [&](int n, int r) {  // the whole 80 columns
      std::string text = run.row(n, r);
      text.resize(80, ' ');
      return text;
    };
    std::vector<std::string> listed;
    for (int r = 10; r <= 20; ++r)
      if (row(drawing, r).substr(11, 4) == "50.0") listed.push_back(row(drawing, r));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(row(drawing, 10).substr(11, 4), "40.0");
    // The data table's row of the point, the eleventh at the left (the
    // table writes its speed rounded to a tenth of a mph: 31.1 mph).
    const std::string point = row(table, 19).substr(0, 40);
    ASSERT_EQ(point.substr(10, 4), "50.1");
    auto figures = [](const std::string& text) {  // setting, vario, degrees
      std::istringstream in(text);
      std::string climb, speed, vario, degrees;
      in >> climb >> speed >> vario >> degrees;
      return climb + " " + vario + " " + degrees;
    };
    EXPECT_EQ(figures(listed[0]), figures(point));
    const double degrees = std::stod(listed[0].substr(25));
    int near = 0;
    for (const DrawnTick& t : ticks_of(run.gfx(drawing))) near += std::fabs(t.angle - degrees) < 0.1;
    EXPECT_EQ(near, 1);
  }
}

// A point without data between 30 and 32 mph (48.3 and 51.5 km/h): nothing
// is read across it, so 50 km/h is neither ticked nor listed.
TEST(RingDrawingUnits, NoMarkAcrossAPointWithoutData) {
  const fs::path dir = fresh_dir("drawing-gap");
  put_working_file(dir, [](FlightData& d) { d.sinkTable[16] = 0.0f; });  // 31 mph
  const Outcome run = run_headless("voli41", "oga", dir, {{"VOLIREX_UNITS", "metric"}});
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = run.last();
  std::vector<std::string> speeds;
  for (int r = 10; r <= 13; ++r) speeds.push_back(run.row(s, r).substr(11, 4));
  EXPECT_EQ(speeds, (std::vector<std::string>{"40.0", "60.0", "70.0", "80.0"}));
  EXPECT_EQ(run.row(s, 14), "");
  EXPECT_EQ(ticks_of(run.gfx(s)).size(), 22u);  // the 23 of the whole polar but 50
}

// The drawing rounds the polar speeds it lists in mph (multiples of 5) to a
// tenth in the data; shown in km/h it lists other speeds, but leaves the
// data as mph does, so that what is computed and saved after it is the same.
TEST(RingDrawingUnits, TheDataLeftAsInMph) {
  std::map<std::string, std::vector<float>> speeds;
  for (const char* units : {"imperial", "metric"}) {
    const fs::path dir = fresh_dir(std::string("drawing-rounds-") + units);
    put_working_file(dir, [](FlightData& d) {
      for (int i = 1; i <= 35; ++i) d.speedTable[i] += 0.04f;  // as after a ballast
    });
    const Outcome run = run_headless("voli41", "oga<Esc><Esc>sKEPT<Enter>", dir, {{"VOLIREX_UNITS", units}});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = read_text_file(dir / "KEPT.VLX");
    FlightData d;
    set_defaults(d);
    read_working_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), d);
    speeds[units].assign(d.speedTable.begin() + 1, d.speedTable.begin() + 36);
  }
  EXPECT_EQ(speeds["metric"], speeds["imperial"]);
  EXPECT_EQ(speeds["imperial"][9], 25.0f);   // listed: rounded to a tenth
  EXPECT_EQ(speeds["imperial"][10], 26.04f);  // not listed: as it was
}

}  // namespace
}  // namespace vx::test
