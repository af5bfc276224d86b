// The polar data screen ("d" on the menu of voli41) end to end, and what it
// leaves in the flight data on a scripted platform.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "e2e.h"
#include "frame/menu.h"
#include "frame/support_frame.h"
#include "model/polar.h"
#include "polar/support_polar.h"
#include "polar/polar_data_screen.h"
#include "test_platform.h"

namespace vx::test {
namespace {

// voli41 from its menu, "d", then the keys.
Outcome polar_data(const std::string& keys, const std::string& name,
                   std::function<void(FlightData&)> change = [](FlightData&) {}) {
  fs::path dir = fresh_dir(name);
  put_working_file(dir, change);
  return run_headless("voli41", "d" + keys, dir);
}

// A row of the table: the left point from column 1, the right one from 40.
std::string both(const std::string& left, const std::string& right) {
  return left + std::string(39 - left.size(), ' ') + right;
}

// The default polar as the screen shows it, worked out by hand: speeds with
// one decimal in 5 columns, sinks whole in 7; 16 to 20 mph have no data.
const std::vector<std::string> kDefaultRows = {
    " VOLIREX 1.1",
    " Donnees de la polaire du Sensor 510 X vg   Charge =  200  lb , Ballast =  0",
    both(" mph   pi./min.", " mph   pi./min."),
    both(" 16.0      0", " 36.0   -375"),
    both(" 17.0      0", " 37.0   -400"),
    both(" 18.0      0", " 38.0   -425"),
    both(" 19.0      0", " 39.0   -456"),
    both(" 20.0      0", " 40.0   -487"),
    both(" 21.0   -206", " 41.0   -518"),
    both(" 22.0   -205", " 42.0   -553"),
    both(" 23.0   -207", " 43.0   -588"),
    both(" 24.0   -209", " 44.0   -630"),
    both(" 25.0   -213", " 45.0   -668"),
    both(" 26.0   -219", " 46.0   -705"),
    both(" 27.0   -228", " 47.0   -749"),
    both(" 28.0   -238", " 48.0   -790"),
    both(" 29.0   -249", " 49.0   -835"),
    both(" 30.0   -262", " 50.0   -880"),
    " 31.0   -275",
    " 32.0   -292",
    " 33.0   -310",
    " 34.0   -329",
    " 35.0   -350",
    " Corriger quelle vitesse ?_____",
    "",
};

std::vector<std::string> trimmed_rows(const Outcome& run, int screen) {
  std::vector<std::string> out;
  for (int r = 1; r <= 25; ++r) out.push_back(run.row(screen, r));
  return out;
}

const std::string kMenuLdMax = "        L/D max = 10.45 @  26  mph";
const std::string kMenuMinSink = "        taux de chute minimum = -205.00 pi./min. @  22  mph";

TEST(PolarDataScreen, DefaultPolarAndEscBackToTheMenu) {
  Outcome run = polar_data("<Esc>", "default");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 3);
  EXPECT_EQ(trimmed_rows(run, 2), kDefaultRows);
  EXPECT_TRUE(run.gfx(2).size() <= 1u);  // text only: at most the window line
  // Esc at the speed leaves at once, on the menu, nothing changed.
  EXPECT_EQ(run.row(3, 12), "Donnees");
  EXPECT_EQ(run.row(3, 5), kMenuLdMax);
  EXPECT_EQ(run.row(3, 6), kMenuMinSink);
  EXPECT_EQ(run.row(3, 22), "Sauvegarder");
  EXPECT_EQ(beeps(run), 0);
}

TEST(PolarDataScreen, NoSpeedLeavesAtOnce) {
  // Esc, an empty entry and a negative speed all end the screen; Esc does so
  // even after digits.
  for (std::string keys : {"<Esc>", "<Enter>", "-5<Enter>", "12<Esc>", "-35.5"}) {
    Outcome run = polar_data(keys, "leave");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last(), 12), "Donnees") << keys;
    EXPECT_EQ(run.row(run.last(), 24), "Quitter") << keys;
    EXPECT_EQ(beeps(run), 0) << keys;
  }
}

TEST(PolarDataScreen, ChoosingAPointAsksForItsSinkInPlace) {
  struct Case {
    std::string keys;
    int row;
    std::string fieldRow;  // the point's row with the sink field open
    std::string status;
  };
  const std::vector<Case> cases = {
      {"35<Enter>", 23, " 35.0   ____", " inscrire le taux de chute pour Vx =  35 mph"},
      // Five characters fill the field; the hundredth is cut, not rounded.
      {"35.09", 23, " 35.0   ____", " inscrire le taux de chute pour Vx =  35.09 mph"},
      {"36<Enter>", 4, both(" 16.0      0", " 36.0   ____"), " inscrire le taux de chute pour Vx =  36 mph"},
      {"50.0<Enter>", 18, both(" 30.0   -262", " 50.0   ____"), " inscrire le taux de chute pour Vx =  50 mph"},
      // A point without data can be given one.
      {"16<Enter>", 4, both(" 16.0   ____", " 36.0   -375"), " inscrire le taux de chute pour Vx =  16 mph"},
  };
  for (const auto& c : cases) {
    Outcome run = polar_data(c.keys, "choose");
    ASSERT_EQ(run.status, 0) << run.err;
    const int s = run.last();
    EXPECT_EQ(run.row(s, c.row), c.fieldRow) << c.keys;
    EXPECT_EQ(run.row(s, 25), c.status) << c.keys;
    EXPECT_EQ(run.row(s, 24), "") << c.keys;  // the speed prompt wiped
    EXPECT_EQ(beeps(run), 0) << c.keys;
  }
}

TEST(PolarDataScreen, SpeedsThatMatchNoPointBeepAndRedraw) {
  // 34.99 is cut to 34.9 and 35.45 to 35.4: neither is a point of the
  // default polar. "-" alone and "." alone read as 0.
  for (std::string keys : {"55<Enter>", "34.99", "35.45", "15.9<Enter>", "0<Enter>", "-<Enter>", ".<Enter>"}) {
    Outcome run = polar_data(keys, "nomatch");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(beeps(run), 1) << keys;
    EXPECT_EQ(run.events()[run.events().size() - 3], "beep") << keys;
    EXPECT_EQ(trimmed_rows(run, run.last()), kDefaultRows) << keys;
  }
}

TEST(PolarDataScreen, CorrectedSinksAndTheMenuFiguresAfterwards) {
  struct Case {
    std::string keys;  // after "d"; Esc at the next speed prompt follows
    int row;
    std::string shown;  // the point's row on the screen drawn again
    std::string ldMax, minSink;
    bool changed;
  };
  const std::string ldDefault = kMenuLdMax, minDefault = kMenuMinSink;
  const std::vector<Case> cases = {
      // 88 x 30 / 200 = 13.2 beats 10.45; -200 is the least sink.
      {"30<Enter>200<Enter>", 18, both(" 30.0   -200", " 50.0   -880"), "        L/D max = 13.20 @  30  mph",
       "        taux de chute minimum = -200.00 pi./min. @  30  mph", true},
      // Four characters need no Enter; either sign stores -206, and the tie
      // with 21 mph goes to the slower point.
      {"22<Enter>-206", 10, both(" 22.0   -206", " 42.0   -553"), ldDefault,
       "        taux de chute minimum = -206.00 pi./min. @  21  mph", true},
      {"22<Enter>206<Enter>", 10, both(" 22.0   -206", " 42.0   -553"), ldDefault,
       "        taux de chute minimum = -206.00 pi./min. @  21  mph", true},
      // 0 removes a point: shown as 0, skipped by both searches. Without
      // 26 mph the best is 27 mph: 88 x 27 / 228 = 10.42.
      {"26<Enter>0<Enter>", 14, both(" 26.0      0", " 46.0   -705"), "        L/D max = 10.42 @  27  mph", minDefault,
       true},
      {"22<Enter>0<Enter>", 10, both(" 22.0      0", " 42.0   -553"), ldDefault,
       "        taux de chute minimum = -206.00 pi./min. @  21  mph", true},
      // The same sink again changes nothing.
      {"21<Enter>206<Enter>", 9, both(" 21.0   -206", " 41.0   -518"), ldDefault, minDefault, false},
      {"21<Enter>-206", 9, both(" 21.0   -206", " 41.0   -518"), ldDefault, minDefault, false},
      // No range check beyond the four characters.
      {"45<Enter>9999", 13, both(" 25.0   -213", " 45.0  -9999"), ldDefault, minDefault, true},
      // Refused keys in the sink field beep and are skipped.
      {"45<Enter>7-a00<Enter>", 13, both(" 25.0   -213", " 45.0   -700"), ldDefault, minDefault, true},
      // The minimum sink search never looks at point 1, however good.
      {"16<Enter>150<Enter>", 4, both(" 16.0   -150", " 36.0   -375"), ldDefault, minDefault, true},
  };
  for (const auto& c : cases) {
    Outcome run = polar_data(c.keys + "<Esc>", "correct");
    ASSERT_EQ(run.status, 0) << run.err;
    const int menu = run.last(), screen = menu - 1;
    // Drawn again whole, with only the one point changed.
    std::vector<std::string> expected = kDefaultRows;
    expected[c.row - 1] = c.shown;
    EXPECT_EQ(trimmed_rows(run, screen), expected) << c.keys;
    EXPECT_EQ(run.row(menu, 5), c.ldMax) << c.keys;
    EXPECT_EQ(run.row(menu, 6), c.minSink) << c.keys;
    EXPECT_EQ(run.row(menu, 22), c.changed ? "Sauvegarder les changements" : "Sauvegarder") << c.keys;
    EXPECT_EQ(beeps(run), c.keys.find("7-a") != std::string::npos ? 2 : 0) << c.keys;
  }
}

TEST(PolarDataScreen, SeveralCorrectionsInOneVisit) {
  Outcome run = polar_data("26<Enter>0<Enter>27<Enter>0<Enter>28<Enter>200<Enter><Esc>", "several");
  ASSERT_EQ(run.status, 0) << run.err;
  const int menu = run.last();
  EXPECT_EQ(run.row(menu - 1, 14), both(" 26.0      0", " 46.0   -705"));
  EXPECT_EQ(run.row(menu - 1, 15), both(" 27.0      0", " 47.0   -749"));
  EXPECT_EQ(run.row(menu - 1, 16), both(" 28.0   -200", " 48.0   -790"));
  // 88 x 28 / 200 = 12.32.
  EXPECT_EQ(run.row(menu, 5), "        L/D max = 12.32 @  28  mph");
  EXPECT_EQ(run.row(menu, 6), "        taux de chute minimum = -200.00 pi./min. @  28  mph");
}

TEST(PolarDataScreen, EscAtTheSinkPutsTheValueBackAndAsksAgain) {
  // "d", "3", "0", Enter, "3", Esc: screen 6 has the field half typed,
  // screen 7 the speed prompt again over the same table, not drawn anew.
  Outcome run = polar_data("30<Enter>3<Esc><Esc>", "escsink");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 8);
  EXPECT_EQ(run.row(6, 18), both(" 30.0   3___", " 50.0   -880"));
  EXPECT_EQ(run.row(6, 25), " inscrire le taux de chute pour Vx =  30 mph");
  EXPECT_EQ(trimmed_rows(run, 7), kDefaultRows);  // status line cleared too
  EXPECT_EQ(run.row(8, 12), "Donnees");
  EXPECT_EQ(run.row(8, 22), "Sauvegarder");
  EXPECT_EQ(beeps(run), 0);

  // The value goes back into the sink field only, four columns: a sink of
  // -1000 or beyond cannot show there, which tells the write-back from a
  // redraw.
  Outcome big = polar_data("50<Enter><Esc>", "escbig", [](FlightData& d) { d.sinkTable[35] = -1000.0f; });
  ASSERT_EQ(big.status, 0) << big.err;
  EXPECT_EQ(big.row(2, 18), both(" 30.0   -262", " 50.0  -1000"));
  EXPECT_EQ(big.row(big.last(), 18), both(" 30.0   -262", " 50.0  -****"));
  EXPECT_EQ(big.row(big.last(), 24), " Corriger quelle vitesse ?_____");
}

TEST(PolarDataScreen, BallastShiftedSpeedsAreShownAndKeptToTenths) {
  // 5 lb moves every speed up 0.25 mph and the sinks along the best-glide
  // line by 0.25 x -219 / 26 = -2.1 ft/min; shown, 35.25 becomes 35.3.
  Outcome run = polar_data("35.3<Enter>", "ballast5", [](FlightData& d) { apply_ballast(d, 5.0f); });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(2, 2), " Donnees de la polaire du Sensor 510 X vg   Charge =  200  lb , Ballast =  5");
  EXPECT_EQ(run.row(2, 4), both(" 16.3      0", " 36.3   -377"));
  EXPECT_EQ(run.row(2, 9), both(" 21.3   -208", " 41.3   -520"));
  EXPECT_EQ(run.row(2, 23), " 35.3   -352");
  // 35.3 names the point as it is stored now.
  EXPECT_EQ(run.row(run.last(), 25), " inscrire le taux de chute pour Vx =  35.3 mph");
  EXPECT_EQ(beeps(run), 0);

  // 8 lb: 35.4 mph, chosen by typing 35.45.
  Outcome b8 = polar_data("35.45", "ballast8", [](FlightData& d) { apply_ballast(d, 8.0f); });
  ASSERT_EQ(b8.status, 0) << b8.err;
  EXPECT_EQ(b8.row(b8.last(), 23), " 35.4   ____");
  EXPECT_EQ(b8.row(b8.last(), 25), " inscrire le taux de chute pour Vx =  35.45 mph");
  EXPECT_EQ(beeps(b8), 0);
}

TEST(PolarDataScreen, AWingNameOfTwentyCharactersPushesTheBallastOffRowTwo) {
  // 26 + 20 + 12 + 5 + 16 characters leave only column 80, so the ballast
  // goes to row 3, where the headings are written over it.
  Outcome run = polar_data("", "longname", [](FlightData& d) { d.wingName = "Atos VR 2010 Carbone"; });
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(2, 2), " Donnees de la polaire du Atos VR 2010 Carbone   Charge =  200  lb , Ballast =");
  EXPECT_EQ(run.row(2, 3), kDefaultRows[2]);
  EXPECT_EQ(run.row(2, 4), kDefaultRows[3]);
}

TEST(PolarDataScreen, HandedOverFromVoli42) {
  fs::path dir = fresh_dir("from42");
  put_working_file(dir, [](FlightData&) {}, Writer::voli42);
  Outcome run = run_headless("voli42", "d30<Enter>200<Enter><Esc>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  auto events = run.events();
  ASSERT_GE(events.size(), 5u);
  EXPECT_EQ(events[0], "program voli42");
  EXPECT_EQ(events[2], "key d");
  EXPECT_EQ(events[3], "program voli41");
  // voli41 opens the screen at once, without its menu first.
  EXPECT_EQ(trimmed_rows(run, 2), kDefaultRows);
  const int menu = run.last();
  EXPECT_EQ(run.row(menu, 12), "Donnees");  // the menu of voli41
  EXPECT_EQ(run.row(menu, 5), "        L/D max = 13.20 @  30  mph");
  EXPECT_EQ(run.row(menu, 22), "Sauvegarder les changements");
}

// On the scripted platform: what is stored and which flags are set.
struct Screen {
  explicit Screen(const std::string& keys) : p(keys), s(p, ProgramId::voli41) {
    set_defaults(s.data);
    clear_flags();
  }
  void clear_flags() {
    FlightData& d = s.data;
    d.changedFlag = d.staleGoal = d.staleXc = d.staleBallastGoal = d.staleBallastXc = d.staleRing = 0.0f;
  }
  Step run() { return polar_data_screen(s); }
  std::vector<float> flags() const {
    const FlightData& d = s.data;
    return {d.changedFlag, d.staleGoal, d.staleXc, d.staleBallastGoal, d.staleBallastXc, d.staleRing};
  }
  TestPlatform p;
  Session s;
};

const std::vector<float> kAllSet = {1, 1, 1, 1, 1, 1};
const std::vector<float> kNoneSet = {0, 0, 0, 0, 0, 0};

TEST(PolarDataModel, ACorrectionSetsTheFlagsAndTheMinimumSink) {
  Screen t("30\r200\r\x1b");
  EXPECT_EQ(t.run().next, &show_menu);
  EXPECT_EQ(t.s.data.sinkTable[15], -200.0f);
  EXPECT_EQ(t.s.data.minSink, -200.0f);
  EXPECT_EQ(t.s.data.minSinkSpeed, 30.0f);
  // changedFlag and every recompute flag, the ring's too: its tables come
  // from the polar.
  EXPECT_EQ(t.flags(), kAllSet);
  EXPECT_EQ(t.p.beeps, 0);
  EXPECT_EQ(t.p.keys_left(), 0u);
}

TEST(PolarDataModel, StoredSinks) {
  struct Case {
    std::string typed;
    float stored;
    float minSink, minSinkSpeed;
  };
  // Point 7 (22 mph, -205), the least sink of the default polar.
  const std::vector<Case> cases = {
      {"206\r", -206.0f, -206.0f, 21.0f}, {"-206", -206.0f, -206.0f, 21.0f}, {"190\r", -190.0f, -190.0f, 22.0f},
      {"12.5", -12.5f, -12.5f, 22.0f},  {"0\r", 0.0f, -206.0f, 21.0f},     {"-0\r", 0.0f, -206.0f, 21.0f},
      {"-\r", 0.0f, -206.0f, 21.0f},      {"00.0", 0.0f, -206.0f, 21.0f},
  };
  for (const auto& c : cases) {
    Screen t("22\r" + c.typed + "\x1b");
    t.run();
    const float stored = t.s.data.sinkTable[7];
    EXPECT_EQ(stored, c.stored) << c.typed;
    EXPECT_FALSE(std::signbit(stored) && stored == 0.0f) << c.typed << ": no data is a plain 0";
    EXPECT_EQ(t.s.data.minSink, c.minSink) << c.typed;
    EXPECT_EQ(t.s.data.minSinkSpeed, c.minSinkSpeed) << c.typed;
    EXPECT_EQ(t.flags(), kAllSet) << c.typed;
  }
}

TEST(PolarDataModel, TheSameSinkAgainSetsNoFlagButRecomputesTheMinimum) {
  Screen t("21\r206\r\x1b");
  t.s.data.minSink = 0.0f;
  t.run();
  EXPECT_EQ(t.s.data.sinkTable[6], -206.0f);
  EXPECT_EQ(t.flags(), kNoneSet);
  EXPECT_EQ(t.s.data.minSink, -205.0f);
}

TEST(PolarDataModel, EscAndRefusedSpeedsChangeNothing) {
  FlightData before;
  set_defaults(before);
  for (std::string keys : {"30\r\x1b\x1b", "30\r45\x1b\x1b", "55\r\x1b", "\r", "34.99\x1b"}) {
    Screen t(keys);
    t.run();
    EXPECT_EQ(t.s.data.sinkTable, before.sinkTable) << keys;
    EXPECT_EQ(t.s.data.speedTable, before.speedTable) << keys;
    EXPECT_EQ(t.flags(), kNoneSet) << keys;
    EXPECT_EQ(t.s.data.minSink, 0.0f) << keys;  // nothing stored, nothing searched
    EXPECT_EQ(t.p.beeps, keys.rfind("55", 0) == 0 || keys.rfind("34", 0) == 0 ? 1 : 0) << keys;
  }
}

TEST(PolarDataModel, ShowingTheTableRoundsTheStoredSpeedsOnly) {
  Screen t("\x1b");
  apply_ballast(t.s.data, 5.0f);
  t.clear_flags();
  const FlightData before = t.s.data;
  EXPECT_EQ(before.speedTable[20], 35.25f);
  t.run();
  const FlightData& d = t.s.data;
  EXPECT_EQ(d.speedTable[20], 35.3f);
  for (int i = 1; i <= 35; ++i) {
    // x.25 rounds half upward to x.3.
    EXPECT_EQ(d.speedTable[i], static_cast<float>(std::floor((before.speedTable[i] * 10.0 + 0.5)) / 10.0)) << i;
    EXPECT_EQ(d.sinkTable[i], before.sinkTable[i]) << i;  // shown whole, stored as it was
  }
  EXPECT_EQ(d.speedTable[0], 0.0f);
  EXPECT_EQ(d.versionNumber, 1.1f);
  EXPECT_EQ(t.flags(), kNoneSet);  // rounding is no change of the wing

  // A second visit finds nothing more to round.
  Screen again("\x1b");
  again.s.data = d;
  again.run();
  EXPECT_EQ(again.s.data.speedTable, d.speedTable);
}

}  // namespace
}  // namespace vx::test
