// The MacCready ring screens end to end through voli41 (and from voli42):
// the question, the progress table and the speed-to-fly graph, the data
// table, the ring drawing, their keys and the ring settings.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <tuple>

#include "console/number_format.h"
#include "frame/support_frame.h"
#include "support_ring.h"

namespace vx::test {
namespace {

Outcome ring(const std::string& keys, const std::string& name,
             std::function<void(FlightData&)> change = [](FlightData&) {}, const std::string& program = "voli41") {
  fs::path dir = fresh_dir(name);
  put_working_file(dir, change);
  return run_headless(program, keys, dir);
}

std::string pad(std::string text, std::size_t column) {
  text.resize(column - 1, ' ');
  return text;
}

const std::string kTitle = " VOLIREX 1.1               ANNEAU de MacCREADY";
const std::string kProgressHeader = std::string(22, ' ') + "climb  croisiere   optimum   vario";

// The default wing in still air. A cycle at V mph sinking |w| averages
// V C / (C + |w|) for the setting C. The settings step 1, 2, 4, 7, 11, 16
// (27 mph, past 26/27 at 15), 22, 29, 37, 46, then by 10. 27 and 28 mph tie
// exactly at 42, where single precision puts 28 ahead; every setting after
// is then 1 below what exact arithmetic would give (51, 260, ...).
const std::vector<std::string> kProgress = {
    "    1      0.1       26.0   -220.0",  // 26 / 220
    "   42      4.2       28.0   -280.0",  // 28 * 42 / 280
    "  259     15.0       32.0   -551.0",  // 32 * 259 / 551 = 15.04
    "  319     16.7       34.0   -648.0",  // 34 * 319 / 648 = 16.74
    "  529     21.1       38.0   -954.0",  // 38 * 529 / 954 = 21.07
    " 1089     27.9       46.0  -1794.0",  // 46 * 1089 / 1794 = 27.92
    " 1259     29.5       48.0  -2049.0",  // 48 * 1259 / 2049 = 29.49
    " 1379     30.5       50.0  -2259.0",  // past 48/50 at 1370; 30.52
};

TEST(RingScreen, QuestionThenProgressTableAndGraph) {
  Outcome run = ring("og", "graph");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 3);
  // The question: the panel in mode "o" (no conditions but the wind).
  EXPECT_EQ(run.row(2, 1), kTitle);
  EXPECT_EQ(run.row(2, 2), "  Sensor 510 X vg");
  EXPECT_EQ(run.row(2, 3), "   Vne 45 mph  Charge 200 lb");
  EXPECT_EQ(run.row(2, 6), "Ballast nul");
  for (int r : {7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 20, 21, 22, 23, 24, 25}) EXPECT_EQ(run.row(2, r), "") << r;
  EXPECT_EQ(run.row(2, 14), "Vent nul");
  EXPECT_EQ(run.row(2, 19), "Graphique");

  // "g": the progress table stays under the graph.
  EXPECT_EQ(run.row(3, 1), pad(kTitle, 68) + "S2F 50 mph");
  EXPECT_EQ(run.row(3, 7), kProgressHeader);
  for (std::size_t k = 0; k < kProgress.size(); ++k) {
    const int r = 8 + static_cast<int>(k);
    EXPECT_EQ(run.row(3, r), pad(r == 14 ? "Vent nul" : "", 23) + kProgress[k]) << r;
  }
  EXPECT_EQ(run.row(3, 16), "");
  EXPECT_EQ(run.row(3, 19), "Anneau");
  EXPECT_EQ(run.row(3, 20), "");
  EXPECT_EQ(run.row(3, 21), "Donnees");
  EXPECT_EQ(run.row(3, 24), std::string(45, ' ') + "Vario en montee  ( 100 pi./min. )");
  EXPECT_EQ(run.row(3, 25), "");  // the status line cleared

  auto gfx = run.gfx(3);
  // Vario readings across: -2259 at 50 mph to 206 at the points without
  // data; speeds up from 16 to 50.
  EXPECT_EQ(gfx[1], "window -2259 16 206 50");
  // From 21 mph (vario 0) on: a mark of 34/100 either side, then the line.
  EXPECT_EQ(gfx[2], "line 0 20.66 0 21.34 FFFF");
  EXPECT_EQ(gfx[3], "line 0 21 -40.399994 22 FFFF");
  const std::vector<Seg> segs = lines_of(gfx);
  ASSERT_EQ(segs.size(), 2u * 29u + 45u + 35u);  // 29 pairs with data, the marks
  EXPECT_EQ(gfx[2 + 57], "line -2154 49 -2259 50 FFFF");
  // The vario marks from -400 up, the speed marks along the right edge.
  EXPECT_EQ(segs[58].x1, -400.0f);
  EXPECT_EQ(segs[58 + 4].x1, 0.0f);
  EXPECT_NEAR(segs[58 + 4].y2 - 16.0f, 34.0f / 25.0f, 1e-5f);
  EXPECT_EQ(segs[58 + 45].y1, 16.0f);
  EXPECT_EQ(segs[58 + 45].x2, 206.0f);
  EXPECT_NEAR(206.0f - segs[58 + 45 + 4].x1, 2465.0f / 30.0f, 1e-3f);  // 20 mph
}

TEST(RingScreen, SecondVisitShowsTheGraphAtOnce) {
  Outcome run = ring("og<Esc>o", "again");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 5);
  EXPECT_EQ(run.row(4, 24), "Quitter");
  EXPECT_EQ(run.row(5, 19), "Anneau");
  EXPECT_EQ(run.row(5, 7), "");  // nothing computed
  EXPECT_EQ(run.row(5, 8), "");
  EXPECT_EQ(run.drawn_since_clear(5), run.drawn_since_clear(3));
}

TEST(RingScreen, KeysOfTheQuestion) {
  struct Case {
    std::string keys;
    std::map<int, std::string> rows;  // of the last screen
    int beeps;
  };
  const std::vector<Case> cases = {
      {"oz", {{19, "Graphique"}, {7, ""}}, 1},
      {"o<Esc>", {{24, "Quitter"}}, 0},
      {"o ", {{19, "Anneau"}, {8, pad("", 23) + kProgress[0]}}, 0},
      {"oG", {{19, "Anneau"}}, 0},
      // A wind or a ballast asks again before computing.
      {"ov-12", {{14, "Vent  12 mph de face"}, {19, "Graphique"}}, 0},  // a full field needs no Enter
      {"ov<Esc>", {{14, "Vent nul"}, {19, "Graphique"}}, 0},
      {"ob20<Enter>", {{6, "Ballast  20 lb"}, {19, "Graphique"}}, 0},
      {"ob100", {{6, "Ballast ___"}}, 1},  // refused, asked again in place
  };
  for (const Case& c : cases) {
    Outcome run = ring(c.keys, "question");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& [r, text] : c.rows) EXPECT_EQ(run.row(run.last(), r), text) << c.keys << " row " << r;
    EXPECT_EQ(count_of(run.events(), "beep"), c.beeps) << c.keys;
  }
}

TEST(RingScreen, KeysOfTheGraph) {
  struct Case {
    std::string keys;
    std::map<int, std::string> rows;
    int beeps;
  };
  const std::string tableTitle = " VOLIREX 1.1       donnees        ANNEAU DE MacCREADY";
  const std::string drawingTitle = " VOLIREX 1.1     ANNEAU DE MacCREADY";
  const std::vector<Case> cases = {
      {"z", {{19, "Anneau"}, {8, pad("", 23) + kProgress[0]}}, 1},
      {"<Esc>", {{24, "Quitter"}}, 0},
      {"d", {{1, tableTitle}}, 0},
      {" ", {{1, tableTitle}}, 0},
      {"a", {{1, drawingTitle}}, 0},
      // Nothing changed: the graph again at once, without the progress table.
      {"b<Esc>", {{19, "Anneau"}, {8, ""}}, 0},
      {"v0<Enter>", {{19, "Anneau"}, {14, "Vent nul"}}, 0},
      // Changed: the question first.
      {"v5<Enter>", {{19, "Graphique"}, {14, "Vent   5 mph de dos"}}, 0},
      {"b-20", {{19, "Graphique"}, {6, "Ballast -20 lb"}}, 0},
      {"v50<Enter>", {{19, "Anneau"}, {14, "Vent nul"}}, 1},  // 50 is the fastest speed: refused
  };
  for (const Case& c : cases) {
    Outcome run = ring("og" + c.keys, "graphkeys");
    ASSERT_EQ(run.status, 0) << run.err;
    for (const auto& [r, text] : c.rows) EXPECT_EQ(run.row(run.last(), r), text) << c.keys << " row " << r;
    EXPECT_EQ(count_of(run.events(), "beep"), c.beeps) << c.keys;
  }
}

TEST(RingScreen, HalfMphSpeedsRoundToEvenForTheProgressLines) {
  // 10 lb shifts the polar 0.5 mph and 0.5 * -219 / 26 = -4.21 ft/min: the
  // first two settings choose 26.5 and 27.5 mph (past 26.5/27.5 at 15.3),
  // and halves going to even both count as even speeds.
  Outcome run = ring("ob10<Enter>g", "halves");
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = run.last();
  EXPECT_EQ(run.row(s, 6), "Ballast  10 lb");
  EXPECT_EQ(run.row(s, 1), pad(kTitle, 68) + "S2F 50 mph");  // 50.5 shown without decimals
  EXPECT_EQ(run.row(s, 8), pad("", 23) + "    1      0.1       26.5   -224.2");
  EXPECT_EQ(run.row(s, 9), pad("", 23) + "   16      1.8       27.5   -248.2");  // 27.5 * 16 / 248.2
}

TEST(RingScreen, ProgressTableReachesTheBottomRows) {
  // Sinks 100 + 10 x + x^2 at 16 + x mph: neighbours trade places at
  // Va |wb| - Vb |wa| (76, 110, 146, ... 2254 for 49/50), more than a step
  // apart, so every speed is chosen and all 18 even ones get a line from row
  // 8 on. The lines of 48 and 50 mph end on row 24 and scroll rows 1 to 24
  // up twice; the status line stays where it is.
  Outcome run = ring("og", "manylines", [](FlightData& d) {
    for (int i = 1; i <= 35; ++i) {
      const float x = static_cast<float>(i - 1);
      d.sinkTable[i] = -(100.0f + 10.0f * x + x * x);
    }
  });
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = run.last();
  EXPECT_EQ(run.row(s, 1), pad("   Vne 45 mph  Charge 200 lb", 68) + "S2F 50 mph");
  EXPECT_EQ(run.row(s, 5), kProgressHeader);
  // 16 mph at the first setting: 16 / 101 mph, vario -101; 18 mph first at
  // 116 (past 110): 18 x 116 / 240; 50 mph at 2256: 50 x 2256 / 3852.
  EXPECT_EQ(run.row(s, 6), pad("", 23) + "    1      0.2       16.0   -101.0");
  EXPECT_EQ(run.row(s, 7), pad("", 23) + "  116      8.7       18.0   -240.0");
  EXPECT_EQ(run.row(s, 17), pad("Graphique", 23) + " 1216     22.9       38.0  -2020.0");
  EXPECT_EQ(run.row(s, 19), pad("Anneau", 23) + " 1526     25.0       42.0  -2562.0");
  EXPECT_EQ(run.row(s, 21), pad("Donnees", 23) + " 1876     27.2       46.0  -3176.0");
  EXPECT_EQ(run.row(s, 23), pad("", 23) + " 2256     29.3       50.0  -3852.0");
  EXPECT_EQ(run.row(s, 24), std::string(45, ' ') + "Vario en montee  ( 100 pi./min. )");
  EXPECT_EQ(run.row(s, 25), "");
}

// Rows of the data table for the default wing, left (points 1-19 from row 4)
// and right (20-35 from row 4, column 44); hand-checked ones:
// 21 mph: at minSink - 1 = -206, vario 0; 25 mph: 1 - 207/5 = -40.4,
// -213 + 40.4 = -172.6, 7.59 degrees; 31 mph: chosen at 129, -275 - 129,
// 404 * 44 / 1000 = 17.8; 40 mph: 759 - (759 - 529) / 3 = 682.3.
TEST(RingScreen, DataTable) {
  Outcome run = ring("ogd", "table");
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = 4;
  EXPECT_EQ(run.row(s, 1), " VOLIREX 1.1       donnees        ANNEAU DE MacCREADY");
  EXPECT_EQ(run.row(s, 2), pad(" climb    S2F   vario   degre", 43) + " climb     S2F   vario   degre");
  EXPECT_EQ(run.row(s, 3), pad(" pi./min. mph    pi./min.", 43) + " pi./min.  mph    pi./min.");
  EXPECT_EQ(run.row(s, 4), pad("", 44) + "  389     35.0   -739    32.5");
  EXPECT_EQ(run.row(s, 8), pad("", 44) + "  605     39.0  -1061    46.7");
  EXPECT_EQ(run.row(s, 9), pad(" -206     21.0      0     0.0", 44) + "  682     40.0  -1169    51.5");
  EXPECT_EQ(run.row(s, 13), pad("  -40     25.0   -172     7.6", 44) + "  975     44.0  -1605    70.6");
  EXPECT_EQ(run.row(s, 19).substr(0, 29), "  129     31.0   -404    17.8");
  EXPECT_EQ(run.row(s, 19).substr(43), " 1379     50.0  -2259    99.4");
  EXPECT_EQ(run.row(s, 20), pad("  259     32.0   -551    24.2", 40) + "  Sensor 510 X vg");
  EXPECT_EQ(run.row(s, 21), pad("  289     33.0   -599    26.4", 40) + "   charge 200 lb.");
  EXPECT_EQ(run.row(s, 22), pad("  319     34.0   -648    28.5", 42) + "  ballast   0 lb.");
  EXPECT_EQ(run.row(s, 23), pad("Graphique", 42) + "  vent nul");
  EXPECT_EQ(run.row(s, 24), "Anneau");
  EXPECT_EQ(run.row(s, 25), "  taper la premiere lettre de la ligne choisie");
  // Points 1 to 5 have no data and no row.
  for (int r = 4; r <= 8; ++r) EXPECT_EQ(run.rows(s)[r - 1].substr(0, 43), std::string(43, ' ')) << r;
}

TEST(RingScreen, DataTableKeysAndWind) {
  struct Case {
    std::string keys;
    int row;
    std::string text;
    int beeps;
  };
  const std::vector<Case> cases = {
      {"g", 19, "Anneau", 0},
      {"<Esc>", 19, "Anneau", 0},
      {"a", 1, " VOLIREX 1.1     ANNEAU DE MacCREADY", 0},
      {" ", 1, " VOLIREX 1.1     ANNEAU DE MacCREADY", 0},
      {"z", 24, "Anneau", 1},
  };
  for (const Case& c : cases) {
    Outcome run = ring("ogd" + c.keys, "tablekeys");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last(), c.row), c.text) << c.keys;
    EXPECT_EQ(count_of(run.events(), "beep"), c.beeps) << c.keys;
    if (c.keys == "g") {
      EXPECT_EQ(run.row(run.last(), 8), "") << "not computed again";
    }
  }
  Outcome head = ring("ogd", "headwind", [](FlightData& d) { d.windSpeed = -12.0f; });
  EXPECT_EQ(head.row(4, 23).substr(41), "  vent  12 mph de face");
  Outcome tail = ring("ogd", "tailwind", [](FlightData& d) { d.windSpeed = 7.0f; d.ballast = 15.0f; });
  EXPECT_EQ(tail.row(4, 23).substr(41), "  vent   7 mph de dos");
  EXPECT_EQ(tail.row(4, 22).substr(41), "  ballast  15 lb.");
}

TEST(RingScreen, DataTableLeavesTheSpeedsRoundedToOneDecimal) {
  // 5 lb: every speed up 0.25 mph, every sink 0.25 * 219 / 26 = 2.11 lower
  // (least sink -207.11, so -208 for 21.25 mph). The table shows 21.25 as
  // 21.3 and keeps it, so the graph afterwards starts its curve at 21.3 and
  // its window reaches 50.3; points 1 to 5, without a row, keep their quarter.
  Outcome run = ring("ob5<Enter>gdg", "rounded");
  ASSERT_EQ(run.status, 0) << run.err;
  const int before = run.last() - 2, table = run.last() - 1, after = run.last();
  EXPECT_EQ(run.row(table, 9).substr(0, 14), " -208     21.3");
  float left, bottom, right, top;
  ASSERT_EQ(std::sscanf(run.gfx(before)[1].c_str(), "window %f %f %f %f", &left, &bottom, &right, &top), 4);
  EXPECT_EQ(bottom, 16.25f);
  EXPECT_EQ(top, 50.25f);
  ASSERT_EQ(std::sscanf(run.gfx(after)[1].c_str(), "window %f %f %f %f", &left, &bottom, &right, &top), 4);
  EXPECT_EQ(bottom, 16.25f);
  EXPECT_EQ(top, 50.3f);
  const std::vector<Seg> curveBefore = lines_of(run.gfx(before)), curveAfter = lines_of(run.gfx(after));
  EXPECT_EQ(curveBefore[1].y1, 21.25f);
  EXPECT_EQ(curveAfter[1].y1, 21.3f);
}

// The ring drawing: 4 inches across, 44 degrees per 1000 ft/min, 0.7.
TEST(RingDrawing, TextAndTableOfMultiplesOfFive) {
  Outcome run = ring("oga", "drawing");
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = 4;
  const std::vector<std::string> rows = {
      " VOLIREX 1.1     ANNEAU DE MacCREADY",
      "   vario",
      "Diametre horizontal  4.0 pouces",
      "Echelle  44 degres pour 1000  pi./min.",
      "Proportion y:x  0.70",
      "",
      "",
      " climb     S2F   vario   degres",
      " pi./min.  mph   pi./min.",
      "  -40      25.0   -172     7.6",
      "  104      30.0   -366    16.1",  // 129 - (129 - 79) / 2; 366 * 0.044 = 16.1
      "  389      35.0   -739    32.5",
      "  682      40.0  -1169    51.5",
      " 1032      45.0  -1700    74.8",  // 1089 - (1089 - 919) / 3
      " 1379      50.0  -2259    99.4",
      "",
      "  Sensor 510 X vg",
      "   charge 200 lb.",
      "",
      "    ballast   0 lb.",
      "",
      "    vent nul",
      "",
      "Graphique",
      "  taper la premiere lettre de la ligne choisie.  <Shift><Prt Sc> pout imprimer.",
  };
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(run.row(s, r), rows[r - 1]) << r;
}

TEST(RingDrawing, EllipsesIndexAndTicks) {
  Outcome run = ring("oga", "ticks");
  ASSERT_EQ(run.status, 0) << run.err;
  auto gfx = run.gfx(4);
  ASSERT_GE(gfx.size(), 8u);
  EXPECT_EQ(gfx[1], "window -6.5 -2.375 2.5 2.375");
  EXPECT_EQ(gfx[2], "ellipse 0 0 2 0.413");  // 0.59 * 0.7
  EXPECT_EQ(gfx[3], "ellipse 0 0 2.5 0.413");
  EXPECT_EQ(gfx[4], "line -0.1 0 0.1 0 FFFF");
  EXPECT_EQ(gfx[5], "line 0 0.1 0 -0.1 FFFF");
  EXPECT_EQ(gfx[6], "line -2.125 0 -1.875 0 FFFF");
  const std::vector<Seg> segs = lines_of(gfx);
  // 22 to 50 mph: 29 short ticks (21 mph reads 0 and has none), 6 at the
  // multiples of 5, 3 long ones at 30, 40 and 50.
  ASSERT_EQ(segs.size(), 3u + 29u + 6u + 3u);
  int lengths[3] = {0, 0, 0};
  for (std::size_t k = 3; k < segs.size(); ++k) {
    const Seg& t = segs[k];
    EXPECT_EQ(t.pattern, "FFFF");
    // The inner end on the inner ellipse: (x / 2)^2 + (y / (2 * 0.7))^2 = 1.
    EXPECT_NEAR(t.x2 * t.x2 / 4.0f + t.y2 * t.y2 / (1.4f * 1.4f), 1.0f, 1e-4f);
    const float outer = std::sqrt(t.x1 * t.x1 + t.y1 * t.y1 / 0.49f);
    if (std::fabs(outer - 2.1f) < 1e-4f) ++lengths[0];
    else if (std::fabs(outer - 2.25f) < 1e-4f) ++lengths[1];
    else if (std::fabs(outer - 2.5f) < 1e-4f) ++lengths[2];
    else ADD_FAILURE() << "tick to radius " << outer;
  }
  EXPECT_EQ(lengths[0], 29);
  EXPECT_EQ(lengths[1], 6);
  EXPECT_EQ(lengths[2], 3);
  // 50 mph: 2259 * 0.044 = 99.4 degrees down from the index at the left,
  // so just past the bottom: cos = 0.1633, sin = -0.9866.
  const Seg& last = segs.back();
  EXPECT_NEAR(last.x1, 2.5f * 0.16326f, 1e-3f);
  EXPECT_NEAR(last.y1, 2.5f * -0.98658f * 0.7f, 1e-3f);
  EXPECT_NEAR(last.x2, 2.0f * 0.16326f, 1e-3f);
  // 22 mph, the first tick: 40.4 ft/min, 1.78 degrees below the index.
  EXPECT_NEAR(segs[3].x1, -2.1f * std::cos(1.7776f * 3.141598f / 180.0f), 1e-4f);
  EXPECT_NEAR(segs[3].y1, -2.1f * std::sin(1.7776f * 3.141598f / 180.0f) * 0.7f, 1e-4f);
}

TEST(RingDrawing, Settings) {
  struct Case {
    std::string keys;
    std::function<void(FlightData&)> change;
    int row;
    std::string text;      // on the redrawn drawing
    std::string ellipse;   // its inner ellipse, or empty
    int beeps;
    bool changed;
  };
  const auto none = [](FlightData&) {};
  const std::vector<Case> cases = {
      {"d3<Enter>", none, 3, "Diametre horizontal  3.0 pouces", "ellipse 0 0 1.5 0.413", 0, true},
      {"d4<Enter>", none, 3, "Diametre horizontal  4.0 pouces", "ellipse 0 0 2 0.413", 0, false},  // the same
      {"d4<Enter>", [](FlightData& d) { d.varioDiameter = 3.0f; }, 3, "Diametre horizontal  4.0 pouces",
       "ellipse 0 0 2 0.413", 0, true},
      {"d4.1<Enter>", none, 3, "Diametre horizontal  4.0 pouces", "ellipse 0 0 2 0.413", 1, false},
      {"d0<Enter>", none, 3, "Diametre horizontal  4.0 pouces", "", 1, false},
      {"d-1<Enter>", none, 3, "Diametre horizontal  4.0 pouces", "", 1, false},
      {"d<Esc>", none, 3, "Diametre horizontal  4.0 pouces", "", 0, false},
      {"d<Enter>", none, 3, "Diametre horizontal  4.0 pouces", "", 0, false},
      // Shown with one decimal before the ring is drawn, and kept so.
      {"d3.25", none, 3, "Diametre horizontal  3.3 pouces", "ellipse 0 0 1.65 0.413", 0, true},
      {"e60<Enter>", none, 15, " 1379      50.0  -2259   135.5", "", 0, true},
      {"e360", none, 4, "Echelle 360 degres pour 1000  pi./min.", "", 0, true},
      {"e361", none, 4, "Echelle  44 degres pour 1000  pi./min.", "", 1, false},
      {"e0<Enter>", none, 4, "Echelle  44 degres pour 1000  pi./min.", "", 1, false},
      {"p1<Enter>", none, 5, "Proportion y:x  1.00", "ellipse 0 0 2 0.59", 0, true},
      {"p99.99", none, 5, "Proportion y:x 99.99", "", 0, true},
      {"p100<Enter>", none, 5, "Proportion y:x  0.70", "", 1, false},
      {"p.7<Enter>", none, 5, "Proportion y:x  0.70", "", 0, false},
  };
  for (const Case& c : cases) {
    // The drawing after the entry, then "g" (the graph, not computed again:
    // the settings do not touch the tables) and Esc to the menu.
    Outcome run = ring("oga" + c.keys + "g<Esc>", "settings", c.change);
    ASSERT_EQ(run.status, 0) << run.err;
    const int drawing = run.last() - 2, graph = run.last() - 1, menu = run.last();
    EXPECT_EQ(run.row(drawing, c.row), c.text) << c.keys;
    if (!c.ellipse.empty()) {
      EXPECT_EQ(run.gfx(drawing)[2], c.ellipse) << c.keys;
    }
    EXPECT_EQ(count_of(run.events(), "beep"), c.beeps) << c.keys;
    EXPECT_EQ(run.row(graph, 19), "Anneau") << c.keys;
    EXPECT_EQ(run.row(graph, 8), "") << c.keys;
    EXPECT_EQ(run.row(menu, 22), c.changed ? "Sauvegarder les changements" : "Sauvegarder") << c.keys;
  }
}

TEST(RingDrawing, PromptsAndOtherKeys) {
  struct Case {
    std::string keys;
    std::string status;  // of the last screen, the field open
    int row;
    std::string text;
  };
  const std::vector<Case> cases = {
      {"d", " inscrire le diametre du vario.    max. =  4", 3, "Diametre horizontal ____ pouces"},
      {"e", " inscrire le nombre de degre pour 1000 pi./min.", 4, "Echelle  ___degres pour 1000  pi./min."},
      {"p", "inscrire la proportion", 5, "Proportion y:x  _____"},
  };
  for (const Case& c : cases) {
    Outcome run = ring("oga" + c.keys, "prompts");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last(), 25), c.status) << c.keys;
    EXPECT_EQ(run.row(run.last(), c.row), c.text) << c.keys;
  }
  Outcome table = ring("oga ", "drawingtotable");
  EXPECT_EQ(table.row(table.last(), 1), " VOLIREX 1.1       donnees        ANNEAU DE MacCREADY");
  Outcome back = ring("oga<Esc>", "drawingback");
  EXPECT_EQ(back.row(back.last(), 19), "Anneau");
  Outcome wrong = ring("ogaz", "drawingwrong");
  EXPECT_EQ(count_of(wrong.events(), "beep"), 1);
  EXPECT_EQ(wrong.rows(wrong.last()), wrong.rows(wrong.last() - 1));
  EXPECT_EQ(wrong.gfx(wrong.last()), wrong.gfx(wrong.last() - 1));
}

TEST(RingDrawing, ListsByNearestWholeSpeedTicksByFloor) {
  // 10 lb: speeds 16.5 to 50.5. Listed: those nearest an even multiple of 5
  // (29.5 and 30.5 both go to 30), none of 25, 35, 45 (24.5 -> 24, 25.5 -> 26).
  // Ticks by floor: 25.5 and 30.5 get the 0.25 inch one, 30.5 the long one,
  // 29.5 only the short one.
  Outcome run = ring("ob10<Enter>ga", "shifted");
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = run.last();
  const std::vector<std::string> speeds = {"29.5", "30.5", "39.5", "40.5", "49.5", "50.5"};
  for (std::size_t k = 0; k < speeds.size(); ++k)
    EXPECT_EQ(run.row(s, 10 + static_cast<int>(k)).substr(11, 4), speeds[k]) << k;
  EXPECT_EQ(run.row(s, 16), "");
  EXPECT_EQ(run.row(s, 20), "    ballast  10 lb.");
  const std::vector<Seg> segs = lines_of(run.gfx(s));
  int medium = 0, longs = 0;
  for (std::size_t k = 3; k < segs.size(); ++k) {
    const Seg& t = segs[k];
    const float outer = std::sqrt(t.x1 * t.x1 + t.y1 * t.y1 / 0.49f);
    if (std::fabs(outer - 2.25f) < 1e-4f) ++medium;
    if (std::fabs(outer - 2.5f) < 1e-4f) ++longs;
  }
  // Floors 25, 30, 35, 40, 45, 50 (21.5 ... 50.5 with data): 6 and 3.
  EXPECT_EQ(medium, 6);
  EXPECT_EQ(longs, 3);
}

TEST(RingScreen, FromVoli42) {
  Outcome run = ring("o", "from42", [](FlightData&) {}, "voli42");
  ASSERT_EQ(run.status, 0) << run.err;
  auto events = run.events();
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(events[0], "program voli42");
  EXPECT_EQ(events[2], "key o");
  EXPECT_EQ(events[3], "program voli41");
  EXPECT_EQ(run.row(2, 1), kTitle);
  EXPECT_EQ(run.row(2, 14), "Vent nul");
  EXPECT_EQ(run.row(2, 19), "Graphique");
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

// With the air chosen the ring is the one volirex-calc computes at the middle
// of the day's band (3000 ft over a 5900 ft takeoff), against the polar's
// indicated speeds, and the panel names that altitude.
TEST(RingScreen, AtTheAltitudeOfTheDaysBandWhenTheAirIsChosen) {
  const fs::path dir = fresh_dir("ring-air");
  put_working_file(dir, [](FlightData&) {});
  const std::vector<std::string> air = {"--air", "isa", "--elevation", "5900"};
  const Outcome run = run_headless("voli41", "ogd", dir, {}, true, air);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(2, 10).substr(0, 22), "Anneau IAS  8900 pieds");

  std::vector<std::string> args = air;
  args.push_back("ring");
  const ToolRun calc = run_tool(bin_dir() / "volirex-calc", args, fresh_dir("ring-air-calc"));
  ASSERT_EQ(calc.status, 0) << calc.err;
  const nlohmann::json ring = nlohmann::json::parse(calc.out)["ring"];
  // 21 mph, the slowest point with data, on row 9; 40 mph on the right.
  for (const auto& [i, row, column] : {std::tuple{6, 9, 1}, std::tuple{25, 9, 44}}) {
    float climb = ring["ringClimbTable"][i - 1].get<float>(), vario = ring["ringVarioTable"][i - 1].get<float>();
    float speed = ring["speedIas"][i - 1].get<float>();
    EXPECT_EQ(run.row(4, row).substr(column - 1, 29),
              format_fixed_value(5.0f, 0.0f, climb) + format_fixed_value(9.0f, 1.0f, speed) +
                  format_fixed_value(7.0f, 0.0f, vario) + format_fixed_value(8.0f, 1.0f, -vario * 44.0f / 1000.0f))
        << i;
  }
  EXPECT_NE(run.row(4, 9).substr(0, 29), " -206     21.0      0     0.0");  // the sea-level ring's
}

}  // namespace
}  // namespace vx::test
