// The cruise speed screen end to end, in both programs.

#include <gtest/gtest.h>

#include <cstdio>

#include "e2e.h"
#include "frame/support_frame.h"

namespace vx::test {
namespace {

Outcome cruise(const std::string& program, const std::string& keys, const std::string& name,
               std::function<void(FlightData&)> change = [](FlightData&) {}) {
  fs::path dir = fresh_dir(name);
  put_working_file(dir, change);
  return run_headless(program, "v" + keys, dir);
}

// The segments of a curve over the polar speeds: solid lines from one speed
// to the one 1 mph slower (the scale marks are upright or shorter).
std::vector<std::string> curve_segments(const std::vector<std::string>& gfx) {
  std::vector<std::string> out;
  for (const auto& l : gfx) {
    float x1, y1, x2, y2;
    char pattern[8];
    if (std::sscanf(l.c_str(), "line %f %f %f %f %7s", &x1, &y1, &x2, &y2, pattern) == 5 &&
        std::string(pattern) == "FFFF" && x1 - x2 == 1.0f)
      out.push_back(l);
  }
  return out;
}

bool has_line_starting(const std::vector<std::string>& gfx, const std::string& prefix) {
  for (const auto& l : gfx)
    if (l.rfind(prefix, 0) == 0) return true;
  return false;
}

// Default data: net climb 1205 - 205 = 1000 ft/min, so a cycle at V with sink
// W averages 1000 V / (1000 + |W|); the entry altitude 6000 - 600 |W| / V
// stays above 100 ft up to 34 mph, the optimum: 34000 / 1329 = 25.58 mph,
// entering at 194.1 ft.
TEST(CruiseScreen, DefaultScreenInBothPrograms) {
  for (std::string program : {"voli41", "voli42"}) {
    Outcome run = cruise(program, "", "base-" + program);
    ASSERT_EQ(run.status, 0) << run.err;
    const int s = 2;
    EXPECT_EQ(run.row(s, 1), program == "voli41"
                                 ? " VOLIREX 1.1             VITESSE DE CROISIERE  moyenne par cycle ( mph )"
                                 : " VOLIREX 1.1               VITESSE DE CROISIERE  moyenne par cycle ( mph )");
    EXPECT_EQ(run.row(s, 6), "Ballast nul");
    EXPECT_EQ(run.row(s, 8), "Nuage base  6000 pieds");
    EXPECT_EQ(run.row(s, 9), "");
    EXPECT_EQ(run.row(s, 19), "         Optimum");
    EXPECT_EQ(run.row(s, 20), "     V.air 34.0 mph");
    EXPECT_EQ(run.row(s, 21), "     V.sol 25.6 mph");
    EXPECT_EQ(run.row(s, 22), "Minimum   194.1 pieds");
    EXPECT_EQ(run.row(s, 23), "+  variations");
    EXPECT_EQ(run.row(s, 24), "       20                  30 mph             Vitesse/air entre les thermiques");
    auto gfx = run.gfx(s);
    EXPECT_EQ(gfx[0], "window 0 199 639 0");
    EXPECT_EQ(gfx[1], "window 16 0 55 28.6");  // top: the rounded maximum + 3
    // The curve from 21 to 34 mph, and the optimum lines to x = 54.
    auto curve = curve_segments(gfx);
    ASSERT_EQ(curve.size(), 13u);
    EXPECT_EQ(curve.front().substr(0, 21), "line 22 18.257261 21 ");
    EXPECT_EQ(curve.back(), "line 34 25.583143 33 25.19084 FFFF");
    EXPECT_EQ(gfx[gfx.size() - 2], "line 34 0 34 25.6 1010");
    EXPECT_EQ(gfx.back(), "line 34 25.6 54 25.6 1010");
  }
}

TEST(CruiseScreen, ConditionKeysRedrawWithTheNewOptimum) {
  struct Case {
    std::string keys;
    std::map<int, std::string> rows;
  };
  const std::vector<Case> cases = {
      // Net climb 2000: 68000 / 2329 = 29.2 mph at 34 mph.
      {"a2205<Enter>", {{12, "Ascendance thermique  2205 pi./min."}, {20, "     V.air 34.0 mph"}, {21, "     V.sol 29.2 mph"}}},
      {"A2205<Enter>", {{12, "Ascendance thermique  2205 pi./min."}, {21, "     V.sol 29.2 mph"}}},
      // Lift no greater than the least sink: no cycle at all.
      {"a205<Enter>", {{19, "        VOL THERMIQUE SOUTENU IMPOSSIBLE"}, {20, ""}, {22, ""}}},
      {"v-12<Enter>", {{14, "Vent  12 mph de face"}}},
      {"s-50<Enter>", {{15, "Sink   -50 pi./min. UP"}}},
      {"b40<Enter>", {{6, "Ballast  40 lb"}, {4, "        L/D max = 10.45 @  28  mph"}}},
      {"n<Esc>", {{8, "Nuage base  6000 pieds"}, {21, "     V.sol 25.6 mph"}}},
      // Spacing leaves each speed's average alone, but with 5 miles every
      // speed enters above 100 ft: 43000 / 1588 = 27.1 mph at 43 mph.
      {"e5<Enter>", {{13, "Espace de   5 milles"}, {20, "     V.air 43.0 mph"}, {21, "     V.sol 27.1 mph"}}},
  };
  for (const auto& c : cases) {
    Outcome run = cruise("voli41", c.keys, "keys");
    ASSERT_EQ(run.status, 0) << run.err;
    const int s = run.last();
    for (const auto& [r, text] : c.rows) EXPECT_EQ(run.row(s, r), text) << c.keys << " row " << r;
  }
  Outcome impossible = cruise("voli41", "a205<Enter>m", "impossible");
  const int last = impossible.last();
  EXPECT_EQ(impossible.gfx(last - 1)[1], "window 16 0 55 3");
  EXPECT_TRUE(curve_segments(impossible.gfx(last - 1)).empty());
  auto events = impossible.events();
  EXPECT_EQ(events[events.size() - 3], "beep");  // "m" only beeps
  EXPECT_EQ(impossible.rows(last - 1), impossible.rows(last));
}

// A lift of 2000 ft/min with thermals every 2 miles: 50 mph is the best
// speed between thermals, above the default Vne of 45 mph, and the row says
// so; with a Vne of 55 mph the row is as it always was.
TEST(CruiseScreen, AnOptimumAboveVneIsMarked) {
  const Outcome above = cruise("voli41", "a2000<Enter>e2<Enter>", "cruise-above-vne");
  ASSERT_EQ(above.status, 0) << above.err;
  EXPECT_EQ(above.row(above.last(), 20), "     V.air 50.0 mph  > Vne");
  EXPECT_EQ(above.row(above.last(), 21), "     V.sol 33.6 mph");
  const Outcome within = cruise("voli41", "a2000<Enter>e2<Enter>", "cruise-within-vne", [](FlightData& d) { d.vne = 55.0f; });
  EXPECT_EQ(within.row(within.last(), 20), "     V.air 50.0 mph");
}

TEST(CruiseScreen, HelpLineEntryAltitudeGraphAndEsc) {
  Outcome run = cruise("voli42", "+m<Esc>", "help");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(3, 23), "+  variations <Ctrl><B>allast <Ctrl><A>scendance <Ctrl><V>ent <Ctrl><S>ink");
  EXPECT_EQ(run.row(4, 2), "  Sensor 510 X vg              ....Altitude d'entree des thermiques...");
  auto gfx = run.gfx(4);
  // The entry-altitude frame up to the highest entry (26 mph, 946 ft), then
  // the base graph again on top.
  EXPECT_TRUE(has_line_starting(gfx, "window 16 0 55 946.15")) << gfx[gfx.size() - 1];
  EXPECT_EQ(gfx.back(), "line 34 25.6 54 25.6 1010");
  EXPECT_TRUE(has_line_starting(gfx, "line 22 ") && has_line_starting(gfx, "window 16 0 55 28.6"));
  bool dotted_entry = false;
  for (const auto& l : gfx) dotted_entry |= l.rfind("line 34 194.1 33 ", 0) == 0 && l.ends_with(" 1111");
  EXPECT_TRUE(dotted_entry);
  EXPECT_EQ(run.row(5, 24), "Quitter");  // Esc: the menu
}

TEST(CruiseScreen, Variations) {
  struct Case {
    std::string key;
    int row;
    std::string values;
    bool message;
  };
  const std::vector<Case> cases = {
      {"<C-b>", 6, "Ballast      0.0 ,    20.0 ,    40.0 ,    60.0 ,    80.0 lb", false},
      {"<C-n>", 8, "Nuage base      0.0 ,  1500.0 ,  3000.0 ,  4500.0 ,  6000.0 pieds", true},
      {"<C-a>", 12, "Ascendance thermique    205.0 ,   455.0 ,   705.0 ,   955.0 ,  1205.0 pi./min.", false},
      {"<C-e>", 13, "Espace de      0.0 ,     2.5 ,     5.0 ,     7.5 ,    10.0 milles", true},
      {"<C-v>", 14, "Vent      0.0 ,     7.5 ,    15.0 ,    22.5 ,    30.0 mph", false},
      {"<C-s>", 15, "Sink      0.0 ,   125.0 ,   250.0 ,   375.0 ,   500.0 pi./min.", false},
  };
  for (const auto& c : cases) {
    Outcome run = cruise("voli41", c.key + "r<Esc>", "variation");
    ASSERT_EQ(run.status, 0) << run.err;
    // First pass.
    EXPECT_EQ(run.row(3, c.row), c.values) << c.key;
    EXPECT_EQ(run.row(3, 22), c.message ? "    cette variation n'affecte que la plage de vitesse/air possible" : "")
        << c.key;
    EXPECT_EQ(run.row(3, 23), "Redessiner") << c.key;
    auto gfx = run.gfx(3);
    EXPECT_EQ(gfx[1], "window 0 0 80 25") << c.key;
    // The underlines below the values, in the five line styles.
    const std::vector<std::string> styles = {"1111", "3333", "F0F0", "F7F7", "FFFF"};
    for (int k = 0; k < 5; ++k) EXPECT_TRUE(gfx[2 + k].ends_with(styles[k])) << c.key << " " << gfx[2 + k];
    EXPECT_EQ(gfx[7], c.key == "<C-v>" ? "window 16 0 55 80" : "window 16 0 55 50") << c.key;
    // Second pass: rescaled, the greatest maximum on row 2.
    EXPECT_EQ(run.row(4, 23), "") << c.key;
    EXPECT_EQ(run.rows(4)[1].substr(59, 6), " max.=") << c.key;
    // Esc: the base screen again, as before the variation.
    EXPECT_EQ(run.rows(5), run.rows(2)) << c.key;
    EXPECT_EQ(run.drawn_since_clear(5), run.drawn_since_clear(2)) << c.key;
  }
}

TEST(CruiseScreen, SecondPassRangeFromTheCurves) {
  // Sink variation: the fifth curve (500 ft/min) is the slowest; the first
  // (still air) the fastest at 25.6 mph.
  Outcome run = cruise("voli41", "<C-s>r", "rescaled");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.rows(4)[1].substr(59), " max.= 25.6 mph" + std::string(6, ' '));
  auto gfx = run.gfx(4);
  EXPECT_TRUE(gfx[7].rfind("window 16 ", 0) == 0 && gfx[7].ends_with(" 27.583143")) << gfx[7];
}

TEST(CruiseScreen, KeysAfterAVariationAreTakenAsOnTheBaseScreen) {
  // "+" right after the first pass shows the help line without a new wait.
  Outcome run = cruise("voli41", "<C-a>+", "afterkey");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(4, 23), "+  variations <Ctrl><B>allast <Ctrl><A>scendance <Ctrl><V>ent <Ctrl><S>ink");
  EXPECT_EQ(run.row(4, 12), "Ascendance thermique    205.0 ,   455.0 ,   705.0 ,   955.0 ,  1205.0 pi./min.");
  // A wrong key beeps and waits.
  Outcome wrong = cruise("voli41", "z", "wrongkey");
  auto events = wrong.events();
  EXPECT_EQ(events[events.size() - 3], "beep");
}

TEST(CruiseScreen, StrongHeadwindVariationDoesNotFail) {
  // A 50 mph headwind: the first pass asks for a frame of 0 to 0.
  Outcome run = cruise("voli41", "<C-b>", "headwind", [](FlightData& d) { d.windSpeed = -49.0f; });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(2, 19), "        VOL THERMIQUE SOUTENU IMPOSSIBLE");
  EXPECT_EQ(run.row(3, 6), "Ballast      0.0 ,    20.0 ,    40.0 ,    60.0 ,    80.0 lb");
  EXPECT_NE(run.row(3, 24), "<no row>");
  for (int s = 1; s <= run.last(); ++s) EXPECT_EQ(run.rows(s)[23].find("ERREUR"), std::string::npos);
}

}  // namespace
}  // namespace vx::test
