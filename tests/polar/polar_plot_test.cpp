// The polar plot with wind ("t" on the menu of voli41) end to end, and its
// key loop on a scripted platform.

#include <gtest/gtest.h>

#include <cmath>

#include "polar/polar_screen_keys.h"
#include "e2e.h"
#include "frame/menu.h"
#include "frame/support_frame.h"
#include "model/polar.h"
#include "polar/support_polar.h"
#include "test_platform.h"

namespace vx::test {
namespace {

// voli41 from its menu, "t", then the keys.
Outcome polar_plot(const std::string& keys, const std::string& name,
                   std::function<void(FlightData&)> change = [](FlightData&) {}) {
  fs::path dir = fresh_dir(name);
  put_working_file(dir, change);
  return run_headless("voli41", "t" + keys, dir);
}

// Default polar in still air: the best quotient is 26 / -219 (ratio
// 88 x 26 / 219 = 10.447), the least sink -205 at 22 mph.
TEST(PolarPlot, DefaultPolarInStillAir) {
  Outcome run = polar_plot("", "default");
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = 2;
  const std::map<int, std::string> rows = {
      {1, ""},
      {2, "          20                  30                  40                  Vx (mph)"},
      {3, "                                  Sensor 510 X vg"},
      {4, "                                    Vne =  45  mph"},
      {5, "                                    charge  200  lb"},
      {13, "  500"},
      {14, " Ballast   0 lb"},
      {15, ""},
      {16, "      VENT"},
      {17, " Horizontal :     0 mph"},
      {18, " Vertical   :     0 pi./min."},
      {19, ""},
      {20, "         Volirex / sol =   10.45 @  26.0 mph"},
      {21, "         Taux de chute minimum =  -205.0 pi./min. @  22.0 mph"},
      {23, ""},
      {24, ""},
      {25, "  Taux de chute (100 pi/min)                          VOLIREX 1.1"},
  };
  for (const auto& [r, text] : rows) EXPECT_EQ(run.row(s, r), text) << "row " << r;

  auto gfx = run.gfx(s);
  ASSERT_GT(gfx.size(), 3u);
  EXPECT_EQ(gfx[1], "window 15 -1000 55 0");
  EXPECT_EQ(gfx[2], "line 45 -50 45 -100 FFFF");  // Vne, under the top edge
  // Speed marks from 0 to 55 mph, in three lengths, then the top edge.
  for (int x = 0; x <= 55; ++x) {
    const int length = x % 10 == 0 ? 30 : x % 5 == 0 ? 20 : 10;
    EXPECT_EQ(gfx[3 + x], "line " + std::to_string(x) + " 0 " + std::to_string(x) + " -" + std::to_string(length) +
                              " FFFF");
  }
  EXPECT_EQ(gfx[59], "line 0 0 55 0 FFFF");
  EXPECT_EQ(gfx[60], "line 15 0 16 0 FFFF");
  EXPECT_EQ(gfx[61], "line 15 -100 15.5 -100 FFFF");
  EXPECT_EQ(gfx[65], "line 15 -500 16 -500 FFFF");
  EXPECT_EQ(gfx[70], "line 15 -1000 16 -1000 FFFF");

  // 21 to 50 mph: 29 segments, each with the mark of its first point.
  auto curve = polar_curve(gfx, 0xFFFF);
  ASSERT_EQ(curve.size(), 29u);
  EXPECT_EQ(curve.front().x1, 21.0f);
  EXPECT_EQ(curve.back().x2, 50.0f);
  EXPECT_EQ(gfx[71], "line 21 -206 22 -205 FFFF");
  EXPECT_EQ(gfx[72], "line 21 -211 21 -201 FFFF");
  EXPECT_EQ(gfx[gfx.size() - 3], "line 49 -840 49 -830 FFFF");  // no mark at 50 mph
  EXPECT_EQ(gfx[gfx.size() - 2], "line 26 0 26 -219 3030");
  // The tangent from the origin touches at (26, -219): at 50 mph it is at
  // 50 x -219 / 26 = -421.15 ft/min.
  Segment tangent = parse_line(gfx.back());
  EXPECT_EQ(tangent.pattern, 0x7777);
  EXPECT_EQ(tangent.x1, 0.0f);
  EXPECT_EQ(tangent.y1, 0.0f);
  EXPECT_EQ(tangent.x2, 50.0f);
  EXPECT_NEAR(tangent.y2, 50.0f * -219.0f / 26.0f, 1e-3);
}

// With wind the tangent starts at (-W, -S). Headwind 10, sinking air 100:
// the best of (V - 10) / (sink - 100) is 22 / -392 at 32 mph, ratio
// 88 x 22 / 392 = 4.94. Tailwind 10, rising air 100: 34 / -109 at 24 mph,
// ratio 88 x 34 / 109 = 27.45.
TEST(PolarPlot, BestGlideOverTheGroundWithWind) {
  struct Case {
    float horizontal, vertical;
    std::string row17, row18, row20;
    float bestSpeed, bestSink;
  };
  const std::vector<Case> cases = {
      {-10.0f, -100.0f, " Horizontal :    10 mph de face", " Vertical   :   100 pi./min. descendant",
       "         Volirex / sol =    4.94 @  32.0 mph", 32.0f, -292.0f},
      {10.0f, 100.0f, " Horizontal :    10 mph de dos", " Vertical   :   100 pi./min. ascendant",
       "         Volirex / sol =   27.45 @  24.0 mph", 24.0f, -209.0f},
  };
  for (const auto& c : cases) {
    Outcome run = polar_plot("", "wind", [&](FlightData& d) {
      d.polarWindHorizontal = c.horizontal;
      d.polarWindVertical = c.vertical;
    });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(2, 17), c.row17);
    EXPECT_EQ(run.row(2, 18), c.row18);
    EXPECT_EQ(run.row(2, 20), c.row20);
    EXPECT_EQ(run.row(2, 21), "         Taux de chute minimum =  -205.0 pi./min. @  22.0 mph");
    auto gfx = run.gfx(2);
    Segment drop = parse_line(gfx[gfx.size() - 2]);
    EXPECT_EQ(drop.pattern, 0x3030);
    EXPECT_EQ(drop.x1, c.bestSpeed);
    EXPECT_EQ(drop.y2, c.bestSink);
    Segment tangent = parse_line(gfx.back());
    EXPECT_EQ(tangent.x1, -c.horizontal);
    EXPECT_EQ(tangent.y1, -c.vertical);
    EXPECT_EQ(tangent.x2, 50.0f);
    // Through the shifted origin and the best point.
    const float slope = (c.bestSink + c.vertical) / (c.bestSpeed + c.horizontal);
    EXPECT_NEAR(tangent.y2, -c.vertical + slope * (50.0f + c.horizontal), 1e-3) << c.row17;
  }
}

TEST(PolarPlot, BallastKeyRedrawsWithTheShiftedPolar) {
  // 20 lb: every speed 1 mph up, every sink by 1 x -219 / 26 = -8.42 ft/min;
  // the glide ratio stays, the least sink becomes -213.4 at 23 mph.
  Outcome run = polar_plot("b20<Enter>", "ballast");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(2, 25), "  Taux de chute (100 pi/min)                          VOLIREX 1.1");
  EXPECT_EQ(run.row(3, 25), "    inscrire le poids du ballast en lb ET CHANGER LA POLAIRE");
  EXPECT_EQ(run.row(3, 14), " Ballast ___ lb");  // the field over the value
  const int s = run.last();
  EXPECT_EQ(run.row(s, 14), " Ballast  20 lb");
  EXPECT_EQ(run.row(s, 20), "         Volirex / sol =   10.45 @  27.0 mph");
  EXPECT_EQ(run.row(s, 21), "         Taux de chute minimum =  -213.4 pi./min. @  23.0 mph");
  EXPECT_EQ(run.row(s, 23), " Sans ballast");
  auto curve = polar_curve(run.gfx(s), 0xFFFF);
  ASSERT_EQ(curve.size(), 29u);
  EXPECT_EQ(curve.front().x1, 22.0f);
  EXPECT_NEAR(curve.front().y1, -206.0f - 219.0f / 26.0f, 1e-3);

  // Esc at the field, and a refused 100 followed by Esc: drawn again as it was.
  for (std::string keys : {"b<Esc>", "b100<Esc>"}) {
    Outcome same = polar_plot(keys, "ballast-esc");
    ASSERT_EQ(same.status, 0) << same.err;
    const int last = same.last();
    EXPECT_EQ(same.rows(last), same.rows(2)) << keys;
    EXPECT_EQ(drawn(same.gfx(last)), drawn(same.gfx(2))) << keys;
    EXPECT_EQ(beeps(same), keys == "b100<Esc>" ? 1 : 0) << keys;
  }
  // 100 refused, the same field again at once, then 99 taken.
  Outcome again = polar_plot("b10099<Enter>", "ballast-again");
  EXPECT_EQ(again.row(again.last(), 14), " Ballast  99 lb");
}

TEST(PolarPlot, WindKeys) {
  struct Case {
    std::string keys;
    int row;
    std::string text;
    int beeps;
  };
  const std::vector<Case> cases = {
      // Three characters fill the horizontal field: no Enter needed.
      {"h-10", 17, " Horizontal :    10 mph de face", 0},
      {"h49<Enter>", 17, " Horizontal :    49 mph de dos", 0},
      {"h50<Enter>", 17, " Horizontal :     0 mph", 1},  // not below the fastest speed, 50
      {"h<Esc>", 17, " Horizontal :     0 mph", 0},
      {"v-100<Enter>", 18, " Vertical   :   100 pi./min. descendant", 0},
      {"v204<Enter>", 18, " Vertical   :   204 pi./min. ascendant", 0},
      // Rising air as strong as the least sink: refused and asked again.
      {"v205<Enter>150<Enter>", 18, " Vertical   :   150 pi./min. ascendant", 1},
      {"v-5001", 18, " Vertical   :     0 pi./min.", 1},
      {"v-5000", 18, " Vertical   :  5000 pi./min. descendant", 0},
  };
  for (const auto& c : cases) {
    Outcome run = polar_plot(c.keys, "wind-keys");
    ASSERT_EQ(run.status, 0) << run.err;
    const int s = run.last();
    EXPECT_EQ(run.row(s, c.row), c.text) << c.keys;
    EXPECT_EQ(beeps(run), c.beeps) << c.keys;
    EXPECT_EQ(run.gfx(s)[1], "window 15 -1000 55 0") << c.keys;  // drawn again in full
  }
  Outcome field = polar_plot("h", "wind-field");
  EXPECT_EQ(field.row(3, 25), " inscrire la vitesse du vent horizontal ( - de face )  en mph");
  EXPECT_EQ(field.row(3, 17), " Horizontal :   ___ mph");
  Outcome vertical = polar_plot("v", "vertical-field");
  EXPECT_EQ(vertical.row(3, 25), " inscrire la vitesse VERTICALE du vent ( - descendant )  en pi./min.");
  EXPECT_EQ(vertical.row(3, 18), " Vertical   : _____ pi./min.");
}

TEST(PolarPlot, ComparisonWithoutBallast) {
  // Without ballast "s" and Ctrl-B only beep; the screen stays.
  for (std::string key : {"s", "<C-b>", "z", "q"}) {
    Outcome run = polar_plot(key, "compare-none");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.screens(), 3) << key;
    EXPECT_EQ(beeps(run), 1) << key;
    EXPECT_EQ(run.rows(3), run.rows(2)) << key;
    EXPECT_EQ(run.gfx(3), run.gfx(2)) << key;
  }
  // With 20 lb: the curve of the wing at 0 lb over the plot, its figures on
  // rows 23 and 24, and afterwards still 20 lb.
  for (std::string key : {"s", "S", "<C-b>"}) {
    Outcome run = polar_plot(key + "h<Esc><Esc>", "compare",
                             [](FlightData& d) { apply_ballast(d, 20.0f); });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(2, 23), " Sans ballast");
    EXPECT_EQ(run.row(3, 23), " Sans ballast, volirex =   10.45 @  26.0 mph ....");
    EXPECT_EQ(run.row(3, 24), "               .....Tc minimum =  -205.0 pi./min. @  22.0 mph....");
    EXPECT_EQ(run.row(3, 20), run.row(2, 20)) << key;
    auto before = run.gfx(2);
    auto after = run.gfx(3);
    ASSERT_GT(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << key;  // drawn over, not cleared
    auto overlay = polar_curve(after, 0x3333);
    ASSERT_EQ(overlay.size(), 29u) << key;
    EXPECT_EQ(overlay.front().x1, 21.0f);
    EXPECT_NEAR(overlay.front().y1, -206.0f, 1e-3);
    Segment drop = parse_line(after[after.size() - 2]);
    EXPECT_EQ(drop.pattern, 0x3030);
    EXPECT_EQ(drop.x1, 26.0f);
    EXPECT_NEAR(drop.y2, -219.0f, 1e-3);
    EXPECT_EQ(parse_line(after.back()).pattern, 0x1111);
    // Redrawn after "h" Esc: the ballast is still 20 lb.
    EXPECT_EQ(run.row(5, 14), " Ballast  20 lb") << key;
    EXPECT_EQ(run.row(5, 20), "         Volirex / sol =   10.45 @  27.0 mph") << key;
    EXPECT_EQ(run.row(6, 9), "Ballast  20 lb") << key;  // the menu
  }
}

TEST(PolarPlot, VerticalWindAtOrAboveTheLeastSinkStartsAtZero) {
  struct Case {
    float stored;
    std::string keys;
    std::string row18;
  };
  const std::vector<Case> cases = {
      // A rising wind handed over in the working file stays while below 205.
      {100.0f, "", " Vertical   :   100 pi./min. ascendant"},
      {204.0f, "", " Vertical   :   204 pi./min. ascendant"},
      {205.0f, "", " Vertical   :     0 pi./min."},
      // -99 lb: speeds 4.95 mph down, sinks 4.95 x 219 / 26 = 41.7 up, least
      // sink -163.3: 170 is now too strong.
      {170.0f, "b-99", " Vertical   :     0 pi./min."},
      {160.0f, "b-99", " Vertical   :   160 pi./min. ascendant"},
  };
  for (const auto& c : cases) {
    Outcome run = polar_plot(c.keys, "settle", [&](FlightData& d) { d.polarWindVertical = c.stored; });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last(), 18), c.row18) << c.stored << " " << c.keys;
  }
  Outcome first = polar_plot("b-99", "settle-first", [](FlightData& d) { d.polarWindVertical = 170.0f; });
  EXPECT_EQ(first.row(2, 18), " Vertical   :   170 pi./min. ascendant");
  EXPECT_EQ(first.row(first.last(), 21).substr(0, 49), "         Taux de chute minimum =  -163.3 pi./min.");
}

TEST(PolarPlot, GapsInThePolar) {
  // No data at 35 mph (a gap) nor at 49 mph, which leaves 50 mph alone.
  Outcome run = polar_plot("", "gaps", [](FlightData& d) {
    d.sinkTable[20] = 0.0f;
    d.sinkTable[34] = 0.0f;
  });
  ASSERT_EQ(run.status, 0) << run.err;
  auto gfx = run.gfx(2);
  auto curve = polar_curve(gfx, 0xFFFF);
  // 21-34, 36-48: 13 + 12 segments.
  EXPECT_EQ(curve.size(), 25u);
  for (const auto& seg : curve) {
    EXPECT_NE(seg.x1, 34.0f);
    EXPECT_NE(seg.x1, 35.0f);
    EXPECT_NE(seg.x1, 48.0f);
    EXPECT_NE(seg.x2, 50.0f);
  }
  for (float x : {34.0f, 35.0f, 48.0f, 49.0f, 50.0f}) EXPECT_FALSE(has_mark(gfx, x, 5.0f)) << x;
  EXPECT_TRUE(has_mark(gfx, 33.0f, 5.0f));
  EXPECT_TRUE(has_mark(gfx, 47.0f, 5.0f));
  // The tangent still runs to the last speed of the table.
  EXPECT_EQ(parse_line(gfx.back()).x2, 50.0f);
}

TEST(PolarPlot, EscLeavesStillAirResultsAndTheMenu) {
  Outcome run = polar_plot("<Esc>", "esc", [](FlightData& d) { d.polarWindHorizontal = -10.0f; });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(3, 13), "Trace Polaire");
  EXPECT_EQ(run.row(3, 5), "        L/D max = 10.45 @  26  mph");

  // On the scripted platform: the still-air figures themselves, unrounded,
  // and the winds kept.
  TestPlatform p(std::string(1, '\x1b'));
  Session s(p, ProgramId::voli41);
  set_defaults(s.data);
  s.data.polarWindHorizontal = -10.0f;
  s.data.polarWindVertical = -100.0f;
  Step next = polar_plot_keys(s);
  EXPECT_EQ(next.next, &show_menu);
  EXPECT_EQ(s.data.ldMaxSpeed, 26.0f);
  EXPECT_EQ(s.data.ldMax, -88.0f * (26.0f / -219.0f));
  EXPECT_EQ(s.data.bestGlideIndex, 11.0f);
  EXPECT_EQ(s.data.polarWindHorizontal, -10.0f);
  EXPECT_EQ(s.data.polarWindVertical, -100.0f);
}

TEST(PolarPlot, ComparisonChangesNothingLastingButTheStaleFlags) {
  TestPlatform p("s\x1b");
  Session s(p, ProgramId::voli41);
  set_defaults(s.data);
  apply_ballast(s.data, 20.0f);
  FlightData before = s.data;
  s.data.staleGoal = s.data.staleXc = s.data.staleBallastGoal = s.data.staleBallastXc = s.data.staleRing = 0.0f;
  polar_plot_keys(s);
  EXPECT_EQ(p.beeps, 0);
  EXPECT_EQ(s.data.ballast, 20.0f);
  for (int i = 1; i <= 35; ++i) {
    EXPECT_NEAR(s.data.speedTable[i], before.speedTable[i], 1e-4) << i;
    EXPECT_NEAR(s.data.sinkTable[i], before.sinkTable[i], 1e-3) << i;
  }
  EXPECT_EQ(s.data.sinkTable[5], 0.0f);  // no data stays no data
  for (float f : {s.data.staleGoal, s.data.staleXc, s.data.staleBallastGoal, s.data.staleBallastXc, s.data.staleRing})
    EXPECT_EQ(f, 1.0f);
}

TEST(PolarPlot, ReachedFromVoli42) {
  fs::path dir = fresh_dir("from42");
  put_working_file(dir);
  Outcome run = run_headless("voli42", "t<Esc>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(programs_of(run), (std::vector<std::string>{"program voli42", "program voli41"}));
  EXPECT_EQ(run.row(1, 13), "Trace Polaire.");
  EXPECT_EQ(run.row(2, 20), "         Volirex / sol =   10.45 @  26.0 mph");
  EXPECT_EQ(run.gfx(2)[1], "window 15 -1000 55 0");
  EXPECT_EQ(run.row(3, 13), "Trace Polaire");  // the menu of voli41
}

}  // namespace
}  // namespace vx::test
