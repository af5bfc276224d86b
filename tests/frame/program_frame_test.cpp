// The program frame end to end: start-up, menus, hand-over, quit, failures.

#include <gtest/gtest.h>

#include <cstring>

#include "frame/support_frame.h"

namespace vx::test {
namespace {

// Rows 4 to 9 of the menu for the default data, so screen row r is compared with entry r - 4. The
// wing name is held padded to 20 characters, which is why the first entry ends in spaces. The
// tests compare with substr cut to the entry's length, so whatever follows on the screen row is
// left unchecked.
const std::vector<std::string> kDefaultWingRows = {
    "Aile Sensor 510 X vg     ",
    "        L/D max = 10.45 @  26  mph",
    "        taux de chute minimum = -205.00 pi./min. @  22  mph",
    "Max. Vne 45 mph",
    "Charge 200 lb",
    "Ballast   0 lb",
};

// Rows are counted from 1 as on the screen, while rows() gives a vector counted from 0. Use this
// instead of run.row() when trailing blanks matter: row() yields them stripped, as "ERREUR DISQUE"
// against "ERREUR DISQUE  " in the start-up failure test shows.
std::string padded_row(const Outcome& run, int screen, int row) { return run.rows(screen)[row - 1]; }

TEST(StartUp, TitleScreenThenTheMenuOfVoli41) {
  Outcome run = run_headless("voli40", "x", fresh_dir("title"));
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 2);
  EXPECT_EQ(padded_row(run, 1, 3).substr(27, 20), "V O L I R E X    1.0");
  EXPECT_EQ(run.row(1, 25), "     taper une touche pour commencer ...");
  auto gfx = run.gfx(1);
  EXPECT_EQ(gfx[1], "window 15 -1000 55 0");
  // The best-glide drop line at 26 mph and the tangent through the origin.
  EXPECT_NE(std::find(gfx.begin(), gfx.end(), "line 26 0 26 -219 3030"), gfx.end());
  // The start of this line is pinned down to its negative zeros, and the next check pins its last
  // four characters. The coordinates in between are left open.
  EXPECT_EQ(gfx.back().substr(0, 12), "line -0 -0 5");
  EXPECT_EQ(gfx.back().substr(gfx.back().size() - 4), "1111");

  // The single key "x" ends the title screen and voli41 starts without another key. The wait
  // numbers run on across the hand-over, and a program that waits with no keys left ends with
  // status 0, so the second wait is followed by "exit 0".
  std::vector<std::string> expected_events = {"program voli40", "wait 0001", "key x", "program voli41",
                                              "wait 0002", "exit 0"};
  EXPECT_EQ(run.events(), expected_events);
  EXPECT_EQ(run.row(2, 1), "                           VOLIREX 1.1");
  EXPECT_EQ(run.row(2, 2), "  fichier  vlx.vlx");
  for (int r = 4; r <= 9; ++r) EXPECT_EQ(padded_row(run, 2, r).substr(0, kDefaultWingRows[r - 4].size()), kDefaultWingRows[r - 4]);
  EXPECT_EQ(run.row(2, 25), "  taper la premiere lettre de la ligne choisie");
}

// Pins the byte layout that passes data from one program to the next: a 7 byte mark, the version
// single at 7, a 20 byte name at 11, four singles from 31, 35 pairs of singles from 47, 14 singles
// from 327, the key byte at 383 and a 30 byte file name at 384, which ends at 414. Moving a field
// here breaks the offsets used by the tests below.
TEST(StartUp, WorkingFileFieldByField) {
  Outcome run = run_headless("voli40", "x", fresh_dir("file"));
  ASSERT_EQ(run.status, 0) << run.err;
  auto b = file_bytes(run.dir / "VLX.VLX");
  ASSERT_EQ(b.size(), 414u);
  EXPECT_EQ(text_at(b, 0, 7), "VOLIREX");
  EXPECT_EQ(single_at(b, 7), 1.1f);
  EXPECT_EQ(text_at(b, 11, 20), "Sensor 510 X vg     ");
  EXPECT_EQ(single_at(b, 31), 200.0f);
  EXPECT_EQ(single_at(b, 35), 0.0f);
  EXPECT_EQ(single_at(b, 39), 45.0f);
  EXPECT_EQ(single_at(b, 43), 35.0f);
  FlightData d = default_flight_data();
  // Entry i counts from 1, as sinkTable does, and takes 8 bytes: the speed first, then the sink 4
  // bytes later. Speeds run from 16 for i = 1 to 50 for i = 35.
  for (int i = 1; i <= 35; ++i) {
    EXPECT_EQ(single_at(b, 47 + 8 * (i - 1)), static_cast<float>(i + 15));
    EXPECT_EQ(single_at(b, 51 + 8 * (i - 1)), d.sinkTable[i]);
  }
  // An absolute value beside the loop, which would still pass if the defaults and the file changed
  // together. Offset 51 + 8 * 5 is the sink of entry 6, at speed 21.
  EXPECT_EQ(single_at(b, 51 + 8 * 5), -206.0f);
  // First byte after the 35 pairs: 47 + 280 = 327. The singles that follow are read at t + 4 * k,
  // so the last, k = 13, is the changed flag at 379.
  const std::size_t t = 47 + 8 * 35;
  const float expected[] = {4, 44, 0.7f, 100, 1000, 6000, 10, 60, 1205, 1, 0, 0, 0, 0};
  for (std::size_t k = 0; k < std::size(expected); ++k) EXPECT_EQ(single_at(b, t + 4 * k), expected[k]) << k;
  // The key byte is Esc (27), not the "x" that was typed on the title screen. With Esc stored,
  // voli41 opens on its menu and not on one of its items.
  EXPECT_EQ(b[t + 56], 27);
  EXPECT_EQ(text_at(b, t + 57, 30), "vlx.vlx" + std::string(23, ' '));
}

TEST(Menu, TheTwoProgramsDifferExactlyAsTheirColumns) {
  // The flag makes row 22 read "Sauvegarder les changements" in place of "Sauvegarder", so the
  // full comparison covers the longer wording. The runs at the end of the test cover the shorter
  // one.
  auto changed = [](FlightData& d) { d.changedFlag = 1.0f; };
  fs::path dir41 = fresh_dir("columns41"), dir42 = fresh_dir("columns42");
  put_working_file(dir41, changed);
  put_working_file(dir42, changed);
  Outcome a = run_headless("voli41", "", dir41);
  ASSERT_EQ(a.status, 0) << a.err;
  Outcome b = run_headless("voli42", "", dir42);
  ASSERT_EQ(b.status, 0) << b.err;
  const std::vector<std::string> v41 = {
      "                           VOLIREX 1.1", "  fichier  vlx.vlx", "", "Aile Sensor 510 X vg",
      "        L/D max = 10.45 @  26  mph", "        taux de chute minimum = -205.00 pi./min. @  22  mph",
      "Max. Vne 45 mph", "Charge 200 lb", "Ballast   0 lb", "", "     ANALYSE", "Donnees", "Trace Polaire",
      "Volirex", "", "     VOL THERMIQUE   ( dauphin )", "Vitesse de croisiere", "O MacCready",
      "X-C distance.", "Parcours, course au but.", "", "Sauvegarder les changements", "Recuperer", "Quitter",
      "  taper la premiere lettre de la ligne choisie"};
  // Starting from a copy means that a row not overridden below is asserted to be identical in both
  // programs. Index n is screen row n + 1. The full stops do not all go one way: row 19 has one in
  // voli41 and none in voli42.
  std::vector<std::string> v42 = v41;
  v42[1] = "  fichier : vlx.vlx";
  v42[3] = "Aile Sensor 510 X vg.";
  v42[6] = "Max. Vne 45 mph.";
  v42[7] = "Charge 200 lb.";
  v42[11] = "Donnees.";
  v42[12] = "Trace Polaire.";
  v42[13] = "Volirex.";
  v42[17] = "O MacCready.";
  v42[18] = "X-C distance";
  v42[19] = "Parcours, course au but";
  v42[21] = "Sauvegarder les changements.";
  v42[22] = "Recuperer.";
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(a.row(1, r), v41[r - 1]) << "voli41 row " << r;
    EXPECT_EQ(b.row(1, r), v42[r - 1]) << "voli42 row " << r;
  }
  // Without changes voli42 still ends the line with a full stop.
  put_working_file(dir42);
  Outcome c = run_headless("voli42", "", dir42);
  EXPECT_EQ(c.row(1, 22), "Sauvegarder.");
  put_working_file(dir41);
  Outcome e = run_headless("voli41", "", dir41);
  EXPECT_EQ(e.row(1, 22), "Sauvegarder");
}

TEST(Menu, HandOverKeysWriteTheWorkingFileAndStartTheOtherProgram) {
  struct Case {
    std::string from, to, key;
  };
  // The upper case "P" checks that menu keys work in either case, and that the lower case letter
  // is what reaches the working file.
  std::vector<Case> cases = {{"voli41", "voli42", "p"}, {"voli41", "voli42", "x"}, {"voli41", "voli42", "P"}};
  for (std::string k : {"s", "r", "t", "d", "o", "a", "c", "m", "f"}) cases.push_back({"voli42", "voli41", k});
  for (const auto& c : cases) {
    fs::path dir = fresh_dir("handover-" + c.from + c.key);
    put_working_file(dir);
    Outcome run = run_headless(c.from, c.key, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    auto events = run.events();
    ASSERT_GE(events.size(), 4u);
    // The events before this one are the first program's start, its wait and the key, so index 3
    // is the first thing to happen after the key. A beep or a second wait in between would fail
    // here.
    EXPECT_EQ(events[3], "program " + c.to) << c.from << " " << c.key;
    // The screen before the hand-over says to wait.
    auto b = file_bytes(dir / "VLX.VLX");
    ASSERT_EQ(b.size(), 414u);
    std::string lower = c.key == "P" ? "p" : c.key;
    // The byte at 47 + 280 + 56 = 383 carries the chosen item across. The receiving program has no
    // other trace of the key, which was consumed by the program that handed over.
    EXPECT_EQ(b[47 + 8 * 35 + 56], lower[0]) << c.from << " " << c.key;
  }
}

TEST(Menu, TheOtherProgramRunsTheItemAndStaysItsOwn) {
  // voli41 "p" -> voli42, which opens the course summary at once; Esc
  // there shows the menu of voli42, and "o" on it hands back to voli41.
  fs::path dir = fresh_dir("roundtrip");
  put_working_file(dir);
  // Screen 1 is voli41's menu, screen 2 the summary in voli42, and screen 3 the menu after Esc.
  // Row 20 without a full stop on screen 3 proves that it is voli42's menu, since voli41 ends that
  // row with one.
  Outcome run = run_headless("voli41", "p<Esc>o", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(3, 20), "Parcours, course au but");
  std::vector<std::string> programs;
  for (const auto& e : run.events())
    if (e.rfind("program ", 0) == 0) programs.push_back(e);
  EXPECT_EQ(programs, (std::vector<std::string>{"program voli41", "program voli42", "program voli41"}));
}

TEST(Menu, SinkBetweenThermalsStaysInItsProgram) {
  // Typed on the cruise screen of each program, it is not in the working
  // file: voli42's X-C panel and, back in voli41, its cruise panel show none.
  fs::path dir = fresh_dir("sink-handover");
  put_working_file(dir);
  // Each key gives one new screen, so screen n is what stands after n - 1 keys. The first Enter is
  // key 6 and shows on screen 7, "x" is key 8 and shows on 9, the second Enter is key 14 and shows
  // on 15, and the final "v" is key 18 and shows on 19. Adding a key shifts every later screen
  // number.
  Outcome run = run_headless("voli41", "vs100<Enter><Esc>x<Esc>vs50<Enter><Esc>o<Esc>v", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(7, 15), "Sink   100 pi./min.");
  EXPECT_EQ(run.row(9, 1), " VOLIREX 1.1                 DISTANCE  X-C");
  EXPECT_EQ(run.row(9, 15), "Sink nul");
  EXPECT_EQ(run.row(15, 15), "Sink    50 pi./min.");
  EXPECT_EQ(run.row(19, 15), "Sink nul");
  std::vector<std::string> programs;
  for (const auto& e : run.events())
    if (e.rfind("program ", 0) == 0) programs.push_back(e);
  // Three starts for the whole key sequence: "v" is answered within whichever program is running,
  // so only "x" and "o" cause a hand-over.
  EXPECT_EQ(programs, (std::vector<std::string>{"program voli41", "program voli42", "program voli41"}));
}

TEST(Menu, WrongKeysOnlyBeep) {
  fs::path dir = fresh_dir("wrong");
  put_working_file(dir);
  Outcome run = run_headless("voli41", "z7", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected = {"program voli41", "wait 0001", "key z", "beep", "wait 0002",
                                       "key 7", "beep", "wait 0003", "exit 0"};
  // The whole list is compared, so a second beep, a hand-over or a missing wait after a wrong key
  // would fail as well.
  EXPECT_EQ(run.events(), expected);
  EXPECT_EQ(run.rows(1), run.rows(2));
  EXPECT_EQ(run.rows(2), run.rows(3));
  EXPECT_EQ(run.gfx(1), run.gfx(3));
}

TEST(Menu, EscShowsTheTitleScreenThenTheMenu) {
  fs::path dir = fresh_dir("esc");
  put_working_file(dir);
  // The "k" merely leaves the title screen. It is not passed on to the menu, which stands on
  // screen 3. This title comes from voli41 and shows 1.1 and "continuer", where voli40 shows 1.0
  // and "commencer".
  Outcome run = run_headless("voli41", "<Esc>k", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(2, 3), "                           V O L I R E X     1.1");
  EXPECT_EQ(run.row(2, 25), "     taper une touche pour continuer ...");
  EXPECT_EQ(run.row(2, 17), " Un signal sonore se fait entendre si une touche ou une inscription est invalide");
  EXPECT_EQ(run.row(2, 18), "  Taper la touche <Enter> pour terminer une inscription.");
  EXPECT_EQ(run.row(3, 11), "     ANALYSE");
}

TEST(Quit, AsksToSaveOnlyWithChanges) {
  {
    fs::path dir = fresh_dir("quit-clean");
    put_working_file(dir);
    Outcome run = run_headless("voli41", "qo", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(2, 25), " Voulez-vous QUITTER  VOLIREX  pour DOS ( o/N ) ?");
    std::vector<std::string> expected = {"program voli41", "wait 0001", "key q", "beep", "wait 0002",
                                         "key o", "exit 0"};
    EXPECT_EQ(run.events(), expected);
  }
  {
    // With changes, Enter saves into the current data file before the
    // second question; "O" does not quit, "o" does.
    fs::path dir = fresh_dir("quit-changed");
    put_working_file(dir, [](FlightData& d) {
      d.changedFlag = 1.0f;
      d.dataFileName = "AILE.VLX";
    }, Writer::voli42);
    // Screen 2 asks about saving, Enter takes the capital O as the default, and screen 3 asks
    // about quitting. "O" returns to the menu on screen 4. The second "q" goes straight to the
    // quit question on screen 5, because the save cleared the flag.
    Outcome run = run_headless("voli42", "q<Enter>Oqo", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(2, 25), "Voulez-vous SAUVEGARDER les changements avant de quitter ( O/n) ?");
    EXPECT_EQ(run.row(3, 25), "VOULEZ-VOUS QUITTER VOLIREX POUR DOS ( o/N ) ?");
    EXPECT_EQ(run.row(4, 22), "Sauvegarder.");  // "O" led back to the menu, changes saved
    EXPECT_EQ(run.row(5, 25), "VOULEZ-VOUS QUITTER VOLIREX POUR DOS ( o/N ) ?");  // no save question now
    auto saved = file_bytes(dir / "AILE.VLX");
    ASSERT_EQ(saved.size(), 414u);
    EXPECT_EQ(single_at(saved, 47 + 8 * 35 + 52), 1.0f);  // written before the flag was cleared
    EXPECT_EQ(run.events().back(), "exit 0");
  }
  {
    // "n" keeps the changes unsaved.
    fs::path dir = fresh_dir("quit-no");
    put_working_file(dir, [](FlightData& d) {
      d.changedFlag = 1.0f;
      d.dataFileName = "AILE.VLX";
    }, Writer::voli42);
    // "q" brings the save question, "n" declines it and "o" answers the quit question. The data
    // name AILE.VLX as their file, so a save made in spite of the "n" would have created it.
    Outcome run = run_headless("voli41", "qno", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(fs::exists(dir / "AILE.VLX"));
  }
}

TEST(Quit, AMenuThatFailsWhileDrawnLeadsToTheQuitSequence) {
  // The fixture's menu fails every time it is drawn. After the report the
  // pilot gets the quit sequence, which offers to save, instead of the menu
  // again. (Its data hold a NaN, so the save is declined here: the file
  // would not read back.)
  fs::path dir = fresh_dir("broken-menu");
  // One key for each screen: "k" leaves the report, "n" declines the save, "x" declines to quit,
  // and then "k", "n" and "o" go through the same three screens again. The "z" must stay unread,
  // which the event list shows by ending in "key o" and "exit 0".
  Outcome run = run_headless("broken_menu_fixture", "knxknoz", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(1, 7), "#  6");
  EXPECT_EQ(run.row(1, 9), " menu");
  EXPECT_EQ(run.row(2, 25), "Voulez-vous SAUVEGARDER les changements avant de quitter ( O/n) ?");
  EXPECT_EQ(run.row(3, 25), " Voulez-vous QUITTER  VOLIREX  pour DOS ( o/N ) ?");
  // Not quitting tries the menu once more: the same report and questions,
  // and "o" ends the program with keys to spare.
  EXPECT_EQ(run.row(4, 7), "#  6");
  EXPECT_EQ(run.row(5, 25), "Voulez-vous SAUVEGARDER les changements avant de quitter ( O/n) ?");
  EXPECT_EQ(run.row(6, 25), " Voulez-vous QUITTER  VOLIREX  pour DOS ( o/N ) ?");
  EXPECT_EQ(run.screens(), 6);
  auto events = run.events();
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2], "key o");
  EXPECT_EQ(events.back(), "exit 0");
  EXPECT_FALSE(fs::exists(dir / "VLX.VLX"));
}

TEST(StartUp, FailuresOfTheWorkingFileAreReportedThenTheMenu) {
  struct Case {
    std::string name;
    std::function<void(const fs::path&)> make;
    std::string status_line;
  };
  const std::string press = "  taper une touche pour continuer";
  std::vector<Case> cases = {
      {"missing", [](const fs::path&) {}, "FICHIER INTROUVABLE. " + press},
      {"text", [](const fs::path& d) { std::ofstream(d / "VLX.VLX") << "Bonjour, ceci est un texte.\n"; },
       "fichier INCOMPATIBLE pour VOLIREX   1.10" + press},
      {"version10",
       [](const fs::path& d) { put_working_file(d, [](FlightData& f) { f.versionNumber = 1.0f; }); },
       "fichier INCOMPATIBLE pour VOLIREX   1.10" + press},
      {"short",
       [](const fs::path& d) {
         // The cut at 200 bytes falls one byte into the speed of entry 20, which starts at 47 + 8
         // * 19 = 199. The altered wing name at 11 to 30 is still whole, so finding the default
         // name on the menu proves that fields read before the failure are dropped.
         FlightData f = default_flight_data();
         f.wingName = "Autre aile          ";
         auto bytes = working_file_bytes(f, Writer::voli41);
         bytes.resize(200);
         put_file(d / "VLX.VLX", bytes);
       },
       "ERREUR DISQUE..." + press},
  };
  for (const auto& c : cases) {
    fs::path dir = fresh_dir("startfail-" + c.name);
    c.make(dir);
    Outcome run = run_headless("voli41", "k", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(padded_row(run, 1, 24).substr(0, 15), "ERREUR DISQUE  ") << c.name;
    EXPECT_EQ(run.row(1, 24), "ERREUR DISQUE") << c.name;
    EXPECT_EQ(run.row(1, 25), c.status_line) << c.name;
    // Index 0 is the program's start, so the beep comes before the first wait, together with the
    // report.
    EXPECT_EQ(run.events()[1], "beep");
    // Then the menu, with the defaults.
    EXPECT_EQ(run.row(2, 4), "Aile Sensor 510 X vg") << c.name;
    // After a failed start no file name is shown, whereas a good start puts "  fichier  vlx.vlx"
    // on this row.
    EXPECT_EQ(run.row(2, 2), "") << c.name;
  }
}

// Hand-overs the system cannot have written: refused whole, then the menu
// with the defaults. Each once locked the menu, showed nan or inf, drew
// millions of marks or said there was nothing to save while q asked.
TEST(StartUp, AWorkingFileWithValuesTheSystemNeverWritesIsRefused) {
  struct Case {
    std::string name;
    std::size_t offset;
    std::uint8_t bytes[4];
  };
  // The bytes are little-endian singles. Offset 123 is 51 + 8 * 9, the sink of entry 10, set to
  // NaN; 319 is 47 + 8 * 34, the last speed, set to about 1e16; 379 is the changed flag, set to 2;
  // 367 is the eleventh single after the table, set to infinity.
  const std::vector<Case> cases = {
      {"nan-sink", 123, {0x00, 0x00, 0xc0, 0x7f}},
      {"speed-1e16", 319, {0xca, 0x1b, 0x0e, 0x5a}},
      {"changed-2", 379, {0x00, 0x00, 0x00, 0x40}},
      {"inf-wind", 367, {0x00, 0x00, 0x80, 0x7f}},
  };
  for (const auto& c : cases) {
    fs::path dir = fresh_dir("startbad-" + c.name);
    FlightData f = default_flight_data();
    f.menuKey = std::string(1, '\x1b');
    // Name and load differ from the defaults and are valid in themselves. If the refusal kept any
    // part of the file, rows 4 or 8 of the menu would show it.
    f.wingName = "Autre aile          ";
    f.load = 150.0f;
    auto bytes = working_file_bytes(f, Writer::voli40);
    // Four bytes are replaced in place, so length, mark and version stay right and the refusal can
    // come only from the value.
    std::copy(c.bytes, c.bytes + 4, bytes.begin() + static_cast<std::ptrdiff_t>(c.offset));
    put_file(dir / "VLX.VLX", bytes);
    Outcome run = run_headless("voli41", "k", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.screens(), 2) << c.name;
    EXPECT_EQ(run.row(1, 25), "fichier INCOMPATIBLE pour VOLIREX   1.10  taper une touche pour continuer") << c.name;
    for (int r = 4; r <= 9; ++r)
      EXPECT_EQ(padded_row(run, 2, r).substr(0, kDefaultWingRows[r - 4].size()), kDefaultWingRows[r - 4]) << c.name;
    EXPECT_EQ(run.row(2, 22), "Sauvegarder") << c.name;
  }
}

TEST(StartUp, AVersion12FileIsAccepted) {
  fs::path dir = fresh_dir("v12");
  put_working_file(dir, [](FlightData& d) {
    d.versionNumber = 1.2f;
    d.wingName = "Nouvelle aile       ";
  });
  Outcome run = run_headless("voli42", "", dir);
  EXPECT_EQ(run.row(1, 4), "Aile Nouvelle aile.");
  // The heading keeps the program's own 1.1 and does not take the 1.2 from the file.
  EXPECT_EQ(run.row(1, 1), "                           VOLIREX 1.1");
}

TEST(Menu, WingPromptsOnTheMenuRows) {
  struct Case {
    std::string program, keys;
    int row;
    std::string shown;
    int beeps;
  };
  // A full field closes by itself, so "55", "180" and "-20" need no Enter, while "40" in the three
  // character ballast field does. In "b100-20" the 100 is refused with a beep and the field stays
  // open for -20. For the speed, 55 is accepted and 56 refused, which leaves 45 standing.
  const std::vector<Case> cases = {
      {"voli41", "m55", 7, "Max. Vne 55 mph", 0},
      {"voli41", "m56", 7, "Max. Vne 45 mph", 1},
      {"voli41", "b100<Esc>", 9, "Ballast   0 lb", 1},
      {"voli41", "b100-20", 9, "Ballast -20 lb", 1},
      {"voli41", "aAtos<Enter>", 4, "Aile Atos", 0},
      {"voli41", "c180", 8, "Charge 180 lb", 0},
      {"voli42", "b40<Enter>", 9, "Ballast  40 lb", 0},
      {"voli42", "aAtos<Enter>", 4, "Aile Atos", 0},  // through voli41
      {"voli42", "m30", 7, "Max. Vne 30 mph", 0},
  };
  for (const auto& c : cases) {
    fs::path dir = fresh_dir("prompt");
    put_working_file(dir);
    Outcome run = run_headless(c.program, c.keys, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    // The number of screens varies with the keys of the case, so the result is looked up on the
    // last one.
    const int last = run.last();
    EXPECT_EQ(run.row(last, c.row), c.shown) << c.program << " " << c.keys;
    auto events = run.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), c.beeps) << c.program << " " << c.keys;
  }
  // A short name is held padded to 20, so voli41 shows the spaces and the
  // wing lines count as changed.
  fs::path dir = fresh_dir("prompt-name");
  put_working_file(dir);
  Outcome run = run_headless("voli41", "aAtos<Enter>", dir);
  EXPECT_EQ(padded_row(run, run.last(), 4).substr(0, 26), "Aile Atos                 ");
  EXPECT_EQ(run.row(run.last(), 22), "Sauvegarder les changements");
  // The field opens over the value: five characters after "Aile ".
  EXPECT_EQ(run.row(2, 4), "Aile ____________________");
  EXPECT_EQ(run.row(2, 25), " inscrire le nom de l'aile");
}

TEST(Menu, BallastShiftsTheFiguresOfTheMenu) {
  fs::path dir = fresh_dir("ballast");
  put_working_file(dir);
  Outcome run = run_headless("voli41", "b40<Enter>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(run.last(), 5), "        L/D max = 10.45 @  28  mph");
  EXPECT_EQ(run.row(run.last(), 9), "Ballast  40 lb");
  // Ballast moves the best glide speed from 26 to 28 mph but does not count as a change to be
  // saved, unlike the wing name in the test above.
  EXPECT_EQ(run.row(run.last(), 22), "Sauvegarder");
}

}  // namespace
}  // namespace vx::test
