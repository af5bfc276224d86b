// voli40 started from one of the pilot's data files, and as the desktop menu
// starts it: the menu of that wing, the folder the files go to, and every
// failure said on the screen before the run ends.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <fstream>
#include <string>
#include <vector>

#include "e2e.h"
#include "frame/working_file.h"
#include "model/flight_data.h"

namespace {

namespace fs = std::filesystem;
using vx::test::fresh_dir;
using vx::test::Outcome;
using vx::test::read_text_file;
using vx::test::run_headless;

// A wing of the pilot's, saved as voli41 saves it.
void write_wing(const fs::path& path) {
  vx::FlightData d;
  vx::set_defaults(d);
  d.wingName = vx::pad_text("MON DELTA", 20);
  d.load = 250.0f;
  d.vne = 50.0f;
  d.dataFileName = "AILE.VLX";
  const std::vector<std::uint8_t> bytes = vx::working_file_bytes(d, vx::Writer::voli41);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

std::string bytes_of(const fs::path& path) { return read_text_file(path); }

TEST(Start, FromTheDataFileGivenTheMenuShowsThatWing) {
  const fs::path dir = fresh_dir("start-file");
  write_wing(dir / "AILE.VLX");
  fs::create_directories(dir / "elsewhere");
  struct Case {
    fs::path runIn;
    std::string arg;
    std::string fileRow;  // row 2 of the menu: the current file
  };
  // In the folder of the run the file is the current one; from elsewhere the
  // run goes by the working file's name, so that a save asks for a name.
  const std::vector<Case> cases = {
      {dir, "AILE.VLX", "  fichier  AILE.VLX"},
      {dir / "elsewhere", (dir / "AILE.VLX").string(), "  fichier  vlx.vlx"},
      {dir / "elsewhere", "../AILE.VLX", "  fichier  vlx.vlx"},
  };
  for (const Case& c : cases) {
    fs::remove(c.runIn / "VLX.VLX");
    Outcome run = run_headless("voli40", "<Enter>", c.runIn, {}, true, {c.arg});
    ASSERT_EQ(run.status, 0) << c.arg << ": " << run.err;
    EXPECT_EQ(run.err, "");
    // The title screen as ever.
    EXPECT_EQ(run.row(1, 25), "     taper une touche pour commencer ...") << c.arg;
    EXPECT_EQ(run.row(2, 2), c.fileRow) << c.arg;
    EXPECT_EQ(run.row(2, 4), "Aile MON DELTA") << c.arg;
    EXPECT_EQ(run.row(2, 5), "        L/D max = 10.45 @  26  mph") << c.arg;
    EXPECT_EQ(run.row(2, 7), "Max. Vne 50 mph") << c.arg;
    EXPECT_EQ(run.row(2, 8), "Charge 250 lb") << c.arg;
    EXPECT_EQ(fs::file_size(c.runIn / "VLX.VLX"), 414u);
  }

  // A save with Enter goes back to the file given, at once (the load's
  // field of three closes by itself).
  const std::string before = bytes_of(dir / "AILE.VLX");
  Outcome save = run_headless("voli40", "<Enter>c260s<Enter>", dir, {}, true, {"AILE.VLX"});
  ASSERT_EQ(save.status, 0) << save.err;
  EXPECT_NE(bytes_of(dir / "AILE.VLX"), before);
  const std::vector<std::string> events = save.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), 0);
  Outcome again = run_headless("voli40", "<Enter>", dir, {}, true, {"AILE.VLX"});
  EXPECT_EQ(again.row(2, 8), "Charge 260 lb");
}

TEST(Start, AFileThatCannotBeReadIsSaidOnTheTitleScreen) {
  const fs::path dir = fresh_dir("start-refused");
  std::ofstream(dir / "NOTE.VLX") << "hello\n";
  fs::create_directories(dir / "FOLDER.VLX");
  ASSERT_EQ(::mkfifo((dir / "PIPE.VLX").c_str(), 0644), 0);
  std::ofstream(dir / "BIG.VLX") << std::string(100000, 'V');
  struct Case {
    std::string arg;
    std::string row23;
    std::string english;  // the reason in words, when the pilot chose English
  };
  const std::vector<Case> cases = {
      {"NONE.VLX", "  erreur 53 : FICHIER INTROUVABLE.", "File not found"},
      {"NOTE.VLX", "  erreur 55 : fichier INCOMPATIBLE pour VOLIREX   1.10",
       "Not a VOLIREX data file, or of an older version"},
      {"FOLDER.VLX", "  erreur 75 : CHEMIN INVALIDE.", "Not a plain file"},
      {"PIPE.VLX", "  erreur 75 : CHEMIN INVALIDE.", "Not a plain file"},  // never read: it would wait for ever
      {"BIG.VLX", "  erreur 55 : fichier INCOMPATIBLE pour VOLIREX   1.10",
       "Not a VOLIREX data file, or of an older version"},
  };
  for (const Case& c : cases) {
    Outcome run = run_headless("voli40", "x<Enter>", dir, {}, true, {c.arg});
    EXPECT_EQ(run.status, 3) << c.arg;
    EXPECT_EQ(run.row(1, 23), c.row23) << c.arg;
    EXPECT_EQ(run.row(1, 24), "  " + c.arg) << c.arg;
    EXPECT_EQ(run.row(1, 25), "     taper une touche pour finir ...") << c.arg;
    // One key ends the run; nothing else was written.
    const std::vector<std::string> events = {"program voli40", "beep", "wait 0001", "key x", "exit 3"};
    EXPECT_EQ(run.events(), events) << c.arg;
    EXPECT_EQ(run.err, "voli40 : " + c.arg + " : erreur " + c.row23.substr(9, 2) + "\n");
    EXPECT_FALSE(fs::exists(dir / "VLX.VLX"));

    Outcome english = run_headless("voli40", "x<Enter>", dir, {}, true, {"--lang", "en", c.arg});
    EXPECT_EQ(english.status, 3) << c.arg;
    EXPECT_EQ(english.row(1, 23), "  " + c.english + ": " + c.arg);
    EXPECT_EQ(english.row(1, 24), "");
    EXPECT_EQ(english.row(1, 25), "     press a key to end ...");
    EXPECT_EQ(english.events(), events) << c.arg;
    EXPECT_EQ(english.err, "voli40: " + c.english + ": " + c.arg + "\n");
  }
}

TEST(Start, AWorkingFileThatCannotBeWrittenIsSaidOnTheScreen) {
  const fs::path dir = fresh_dir("start-unwritable");
  fs::create_directories(dir / "VLX.VLX");  // in the way, for root too
  Outcome run = run_headless("voli40", "<Enter>", dir);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.row(2, 23), "  erreur 75 : CHEMIN INVALIDE.");
  EXPECT_EQ(run.row(2, 24), "  fichier de travail VLX.VLX dans " + dir.string());
  EXPECT_EQ(run.row(2, 25), "     taper une touche pour finir ...");
  EXPECT_EQ(run.events().back(), "exit 1");

  // In English, the reason in words and where, on stderr too; a long folder
  // goes to the next row.
  Outcome english = run_headless("voli40", "<Enter>", dir, {{"VOLIREX_LANG", "en"}});
  EXPECT_EQ(english.status, 1);
  const std::string where = "working file VLX.VLX in " + dir.string();
  if (where.size() + 18 <= 79) {
    EXPECT_EQ(english.row(2, 23), "  Not a plain file: " + where);
  } else {
    EXPECT_EQ(english.row(2, 23), "  Not a plain file:");
    EXPECT_EQ(english.row(2, 24), "  " + where);
  }
  EXPECT_EQ(english.err, "voli40: Not a plain file: " + where + "\n");
}

// The desktop menu starts `voli40 --desktop %f`.
TEST(Start, FromTheDesktopTheFilesGoToAFolderOfThePilots) {
  const fs::path dir = fresh_dir("start-desktop");
  const fs::path home = dir / "home";
  fs::create_directories(home);
  fs::create_directories(dir / "launcher");
  const std::map<std::string, std::string> env = {{"HOME", home.string()}};

  // Without a file: ~/volirex, made.
  Outcome plain = run_headless("voli40", "<Enter>", dir / "launcher", env, true, {"--desktop"});
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(fs::file_size(home / "volirex/VLX.VLX"), 414u);
  EXPECT_FALSE(fs::exists(dir / "launcher/VLX.VLX"));

  // With a file from the file manager: its own folder, where it is the current file.
  fs::create_directories(home / "ailes");
  write_wing(home / "ailes/AILE.VLX");
  Outcome opened = run_headless("voli40", "<Enter>", dir / "launcher", env, true,
                                {"--desktop", (home / "ailes/AILE.VLX").string()});
  ASSERT_EQ(opened.status, 0) << opened.err;
  EXPECT_EQ(opened.row(2, 2), "  fichier  AILE.VLX");
  EXPECT_EQ(opened.row(2, 4), "Aile MON DELTA");
  EXPECT_TRUE(fs::exists(home / "ailes/VLX.VLX"));

  // A home where the folder cannot be made: said on the screen.
  std::ofstream(dir / "not-a-folder") << "x";
  Outcome refused = run_headless("voli40", "<Enter>", dir / "launcher", {{"HOME", (dir / "not-a-folder").string()}},
                                 true, {"--desktop"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.row(1, 23), "  erreur 76 : CHEMIN INVALIDE.");
  EXPECT_EQ(refused.row(1, 24), "  dossier " + (dir / "not-a-folder/volirex").string());
  EXPECT_EQ(refused.events().back(), "exit 1");
}

}  // namespace
