// The headless contract end to end, on the two demo programs.

#include <gtest/gtest.h>

#include "e2e.h"

namespace vx::test {
namespace {

Outcome demo(const std::string& keys, const std::string& name, bool dump = true) {
  return run_headless("demo_fixture", keys, fresh_dir(name), {}, dump);
}

TEST(Headless, RowsAreEightyCharactersAndAccentsRoundTrip) {
  Outcome run = demo("é", "rows");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 2);
  for (int n = 1; n <= 2; ++n) {
    auto rows = run.rows(n);
    ASSERT_EQ(rows.size(), 25u);
    for (const auto& r : rows) {
      std::string as_cp437 = r;  // count characters, not bytes
      std::size_t chars = 0;
      for (unsigned char c : as_cp437) chars += (c & 0xC0) != 0x80;
      EXPECT_EQ(chars, 80u) << r;
    }
  }
  EXPECT_EQ(run.row(1, 1), "DEMO A");
  EXPECT_EQ(run.row(1, 25), "Été");
  // é typed is code 130 and shown back as é.
  EXPECT_EQ(run.row(2, 5), "touche 130 é");
  auto events = run.events();
  std::vector<std::string> expected = {"program demo-a", "wait 0001", "key é", "wait 0002", "exit 0"};
  EXPECT_EQ(events, expected);
}

TEST(Headless, NamedKeysReachTheProgramAndAreLoggedAsSpelled) {
  struct Case {
    std::string script;
    int code;
    std::string logged;
  };
  const std::vector<Case> cases = {
      {"<Esc>", 27, "<Esc>"},     {"<Enter>", 13, "<Enter>"}, {"<BS>", 8, "<BS>"},
      {"<Space>", 32, "<Space>"}, {"<lt>", 60, "<lt>"},       {"<C-a>", 1, "<C-a>"},
      {"<C-s>", 19, "<C-s>"},     {"<C-v>", 22, "<C-v>"},     {"<C-z>", 26, "<C-z>"},
      {"<C-h>", 8, "<BS>"},       {"<C-m>", 13, "<Enter>"},   {"<F1>", 0, "<F1>"},
      {"<F11>", 0, "<F11>"},      {"<Up>", 0, "<Up>"},        {"<Down>", 0, "<Down>"},
      {"<Left>", 0, "<Left>"},    {"<Right>", 0, "<Right>"},  {"x", 120, "x"},
      {"É", 144, "É"},            {"\n", -1, ""},
      // 255 is shown as a space, but logged as the script typed it.
      {"\u00a0", 255, "\u00a0"},
  };
  std::string script;
  for (const auto& c : cases) script += c.script;
  Outcome run = demo(script, "named");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> keys;
  for (const auto& e : run.events())
    if (e.rfind("key ", 0) == 0) keys.push_back(e.substr(4));
  std::size_t k = 0;
  for (const auto& c : cases) {
    if (c.code < 0) continue;  // a newline is no key
    ASSERT_LT(k, keys.size());
    EXPECT_EQ(keys[k], c.logged) << c.script;
    // The screen after the key shows the code the program read.
    std::string shown = run.row(static_cast<int>(k) + 2, 5);
    std::string expected = "touche " + std::to_string(c.code);
    EXPECT_TRUE(shown == expected || shown.rfind(expected + " ", 0) == 0) << c.script << " -> " << shown;
    ++k;
  }
  EXPECT_EQ(k, keys.size());
}

TEST(Headless, BadScriptsAreRefusedBeforeAnythingRuns) {
  for (std::string script : {"ab<Nope>", "a<Esc", "a\xe2\x82\xac", "<c-a>", "a\tb"}) {
    fs::path dir = fresh_dir("refused");
    Outcome run = run_headless("demo_fixture", script, dir);
    EXPECT_EQ(run.status, 2) << script;
    EXPECT_FALSE(run.err.empty()) << script;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_FALSE(fs::exists(run.dump)) << script;
    EXPECT_TRUE(fs::is_empty(dir)) << script;
  }
}

TEST(Headless, DrawingRecordInShortestForm) {
  Outcome run = demo("", "gfx");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected = {
      "window 0 199 639 0",  // the window in force at the clear
      "window 0 0 100 100",
      "line 0 0 100 100 1111",
      "pset 50 50",
      "ellipse 50 50 10 0.7",
      "line -1e+20 26 1e+20 -205 FFFF",
  };
  EXPECT_EQ(run.gfx(1), expected);
}

TEST(Headless, PrintScreenWritesItsPictureWithoutANewScreen) {
  // F12 is a print-screen key too, as in the terminal and the window.
  Outcome run = demo("<PrtSc>a<F12>", "prtsc");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.screens(), 2);
  std::vector<std::string> expected = {"program demo-a", "wait 0001", "printscreen volirex-0001.png",
                                       "key a", "wait 0002", "printscreen volirex-0002.png", "exit 0"};
  EXPECT_EQ(run.events(), expected);
  // The picture is the one of the screen shown at that wait.
  EXPECT_EQ(read_text_file(run.dir / "volirex-0001.png"), read_text_file(run.dump / "0001.png"));
  EXPECT_TRUE(fs::exists(run.dir / "volirex-0002.png"));
}

TEST(Headless, BeepAndQuitAreLogged) {
  Outcome run = demo("bq", "quit");
  ASSERT_EQ(run.status, 0) << run.err;
  std::vector<std::string> expected = {"program demo-a", "wait 0001", "key b", "beep", "wait 0002", "key q",
                                       "exit 0"};
  EXPECT_EQ(run.events(), expected);
}

TEST(Headless, WithoutADumpFolderNothingIsWritten) {
  Outcome run = demo("++q", "nodump", false);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_empty(run.dir));
}

TEST(Headless, LongTextWrapsAtColumnEighty) {
  Outcome run = demo("l", "wrap");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.rows(2)[9].substr(74), "012345");
  EXPECT_EQ(run.row(2, 11), "6789");
}

TEST(Headless, HandOverStartsTheOtherProgramAfresh) {
  // A counts to 2 and writes it, counts on to 3, hands over; B starts at 0
  // and sees only the file; back in A the counter is 0 again.
  Outcome run = demo("++w+hh", "handover");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 7);
  EXPECT_EQ(run.row(5, 2), "compteur 3");
  EXPECT_EQ(run.row(6, 1), "DEMO B");
  EXPECT_EQ(run.row(6, 2), "compteur 0");
  EXPECT_EQ(run.row(6, 3), "fichier 2");
  EXPECT_EQ(run.row(7, 1), "DEMO A");
  EXPECT_EQ(run.row(7, 2), "compteur 0");
  EXPECT_EQ(run.row(7, 3), "fichier 2");
  auto events = run.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "program demo-b"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "program demo-a"), 2);
}

}  // namespace
}  // namespace vx::test
