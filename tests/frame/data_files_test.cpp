// Saving and recovering data files: end to end through voli41 (and voli42,
// which hands both over), and in process where a count of writes or the data
// themselves show what a screen did.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "frame/data_files.h"
#include "frame/support_frame.h"
#include "test_platform.h"

namespace vx::test {
namespace {

// Offsets in a file of 35 polar points.
constexpr std::size_t kTail = 47 + 8 * 35;
constexpr std::size_t kChangedFlag = kTail + 52;
constexpr std::size_t kMenuKey = kTail + 56;
constexpr std::size_t kStoredName = kTail + 57;

const std::string kRecoverTitle = " VOLIREX 1.1   RECUPERATION d'un fichier sur disque";
const std::string kRecoverPrompt = " inscrire le nom du fichier a recuperer. Que le chemin pour une liste *.VLX";
const std::string kMenuPrompt = "  taper la premiere lettre de la ligne choisie";

std::string padded(const std::string& name, std::size_t width = 30) {
  std::string s = name;
  s.resize(width, ' ');
  return s;
}

// A data file as another session left it.
template <typename Change>
void put_data_file(const fs::path& path, Change change, Writer writer = Writer::voli41) {
  FlightData d = default_flight_data();
  d.menuKey = "s";
  change(d);
  put_file(path, working_file_bytes(d, writer));
}

// The names in a folder, as the host spells them.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

// The first screen whose row 1 is `title`.
int first_screen_titled(const Outcome& run, const std::string& title) {
  for (int n = 1; n <= run.screens(); ++n)
    if (run.row(n, 1) == title) return n;
  return 0;
}

int count_of(const std::vector<std::string>& lines, const std::string& line) {
  return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// ---------------------------------------------------------------- save

TEST(Save, EnterKeepsTheCurrentNameAndWritesOnlyChanges) {
  // A fresh start: the current file is vlx.vlx, so Enter offers " le meme ".
  {
    fs::path dir = fresh_dir("save-enter-clean");
    put_working_file(dir);
    const auto before = file_bytes(dir / "VLX.VLX");
    Outcome run = run_headless("voli41", "s<Enter>", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.screens(), 3);
    EXPECT_EQ(run.row(2, 1), kSaveTitle);
    EXPECT_EQ(run.row(2, 2), "");
    EXPECT_EQ(run.row(2, 3), "   vlx.vlx");
    EXPECT_EQ(run.row(2, 22), std::string(65, '_'));
    EXPECT_EQ(run.row(2, 25), " inscrire [le chemin et] le nom du fichier.   <enter> pour le meme .    <Esc>");
    EXPECT_EQ(file_bytes(dir / "VLX.VLX"), before);  // nothing changed, nothing written
    EXPECT_EQ(run.row(3, 2), "  fichier  vlx.vlx");
    EXPECT_EQ(run.row(3, 25), kMenuPrompt);
  }
  // With a change, Enter would write the working file, which the next start
  // rewrites: refused, the name is asked again.
  {
    fs::path dir = fresh_dir("save-enter-changed");
    put_working_file(dir);
    const auto before = file_bytes(dir / "VLX.VLX");
    Outcome run = run_headless("voli41", "c180s<Enter>", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(5, 22), "Sauvegarder les changements");
    EXPECT_EQ(run.row(run.last(), 1), kSaveTitle);
    EXPECT_EQ(run.row(run.last(), 25), " VLX.VLX est reecrit a chaque depart : inscrire un autre nom.    <Esc>");
    EXPECT_EQ(run.events()[run.events().size() - 3], "beep");
    EXPECT_EQ(file_bytes(dir / "VLX.VLX"), before);
  }
  // The working file's name typed, with no change to lose: refused all the
  // same, since what the pilot saves there is gone at the next start.
  {
    fs::path dir = fresh_dir("save-typed-working-file");
    put_working_file(dir, [](FlightData& d) { d.dataFileName = "AILE.VLX"; }, Writer::voli41);
    const auto before = file_bytes(dir / "VLX.VLX");
    Outcome run = run_headless("voli41", "svlx.VLX<Enter>", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last(), 1), kSaveTitle);
    EXPECT_EQ(run.row(run.last(), 25), " VLX.VLX est reecrit a chaque depart : inscrire un autre nom.    <Esc>");
    EXPECT_EQ(file_bytes(dir / "VLX.VLX"), before);
  }
  // Under the current name of a data file, Enter writes it and clears the change.
  {
    fs::path dir = fresh_dir("save-enter-changed-file");
    put_working_file(dir, [](FlightData& d) { d.dataFileName = "AILE.VLX"; }, Writer::voli41);
    Outcome run = run_headless("voli41", "c180s<Enter>", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last(), 22), "Sauvegarder");
    EXPECT_EQ(run.row(run.last(), 8), "Charge 180 lb");
    EXPECT_EQ(run.row(run.last(), 2), "  fichier  AILE.VLX");
    auto b = file_bytes(dir / "AILE.VLX");
    ASSERT_EQ(b.size(), 414u);
    EXPECT_EQ(single_at(b, 31), 180.0f);
    EXPECT_EQ(b[kMenuKey], 's');
    EXPECT_EQ(text_at(b, kStoredName, 30), padded("AILE.VLX"));
    EXPECT_EQ(single_at(b, kChangedFlag), 1.0f);  // written before the flag is cleared
  }
  // Without any current name (the working file was missing at the start),
  // Enter writes the working file and makes it the current data file.
  {
    fs::path dir = fresh_dir("save-enter-none");
    Outcome run = run_headless("voli41", "ks<Enter>", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(1, 25), "FICHIER INTROUVABLE. " + kPress);
    EXPECT_EQ(run.row(3, 3), "");
    EXPECT_EQ(run.row(3, 25), " inscrire [le chemin et] le nom du fichier.   <enter> pour VLX.VLX .    <Esc>");
    EXPECT_EQ(run.row(run.last(), 2), "  fichier  VLX.VLX");
    auto b = file_bytes(dir / "VLX.VLX");
    ASSERT_EQ(b.size(), 414u);
    EXPECT_EQ(text_at(b, 0, 7), "VOLIREX");
    EXPECT_EQ(b[kMenuKey], 's');
    EXPECT_EQ(text_at(b, kStoredName, 30), padded("VLX.VLX"));
  }
}

TEST(Save, TheTypedNameUpperCasedWithItsExtension) {
  struct Case {
    std::string entry;
    fs::path written;     // in the test folder
    std::string stored;   // the name field of the file
    std::string current;  // row 2 of the menu
  };
  const std::vector<Case> cases = {
      {"aile", "AILE.VLX", "AILE.VLX", "  fichier  AILE.VLX"},
      {"  Aile.vlx  ", "AILE.VLX", "AILE.VLX", "  fichier  AILE.VLX"},
      // Drive A is the folder drv; its directory vol exists in lower case.
      {"a:\\vol\\aile", "drv/vol/AILE.VLX", "VOL\\AILE.VLX", "  fichier  A:\\VOL\\AILE.VLX"},
      // A "." in the directory: no extension.
      {"vol.2\\bis", "VOL.2/BIS", "BIS", "  fichier  VOL.2\\BIS"},
  };
  for (const auto& c : cases) {
    fs::path dir = fresh_dir("save-name");
    put_working_file(dir);
    fs::create_directories(dir / "drv" / "vol");
    fs::create_directories(dir / "VOL.2");
    Outcome run = run_headless("voli41", "s" + c.entry + "<Enter>", dir, {{"VOLIREX_DRIVE_A", (dir / "drv").string()}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last(), 2), c.current) << c.entry;
    EXPECT_EQ(run.row(run.last(), 25), kMenuPrompt) << c.entry;  // no question on the way
    ASSERT_TRUE(fs::exists(dir / c.written)) << c.entry;
    auto b = file_bytes(dir / c.written);
    ASSERT_EQ(b.size(), 414u) << c.entry;
    EXPECT_EQ(text_at(b, 11, 20), "Sensor 510 X vg     ");
    EXPECT_EQ(b[kMenuKey], 's') << c.entry;
    EXPECT_EQ(text_at(b, kStoredName, 30), padded(c.stored)) << c.entry;
    EXPECT_EQ(single_at(b, kChangedFlag), 0.0f);
  }
}

TEST(Save, AgainUnderTheSameNameWithoutChangesAsksNothing) {
  fs::path dir = fresh_dir("save-again");
  put_working_file(dir);
  Outcome run = run_headless("voli41", "saile<Enter>saile<Enter>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  // Menu, five keys of the name, menu, five keys, menu: no question.
  ASSERT_EQ(run.screens(), 13);
  EXPECT_EQ(run.row(8, 3), "   AILE.VLX");
  EXPECT_EQ(run.row(13, 25), kMenuPrompt);
  EXPECT_EQ(count_of(run.events(), "beep"), 0);
}

TEST(Save, AnExistingFileIsReplacedOnlyOnO) {
  struct Case {
    std::string key;
    bool replaced;
  };
  const std::vector<Case> cases = {{"O", true}, {"o", true}, {"n", false}, {"<Enter>", false}, {"<Esc>", false}};
  for (const auto& c : cases) {
    fs::path dir = fresh_dir("save-exists");
    put_working_file(dir);
    put_data_file(dir / "AILE.VLX", [](FlightData& d) {
      d.wingName = "Autre aile          ";
      d.load = 150.0f;
      d.dataFileName = "AILE.VLX";
    });
    const auto before = file_bytes(dir / "AILE.VLX");
    Outcome run = run_headless("voli41", "saile<Enter>" + c.key, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.screens(), 8) << c.key;
    EXPECT_EQ(run.row(7, 25), " ce fichier existe deja. Voulez-vous le reecrire ( o/N ) ?");
    EXPECT_EQ(run.row(7, 1), kSaveTitle);
    EXPECT_EQ(run.row(8, 25), kMenuPrompt) << c.key;
    auto b = file_bytes(dir / "AILE.VLX");
    if (c.replaced) {
      EXPECT_EQ(text_at(b, 11, 20), "Sensor 510 X vg     ") << c.key;
      EXPECT_EQ(b[kMenuKey], 's') << c.key;  // the answer is not kept as the menu key
      EXPECT_EQ(run.row(8, 2), "  fichier  AILE.VLX") << c.key;
    } else {
      EXPECT_EQ(b, before) << c.key;
      EXPECT_EQ(run.row(8, 2), "  fichier  vlx.vlx") << c.key;
    }
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"AILE.VLX", "VLX.VLX", "dump"})) << c.key;
  }
}

TEST(Save, OtherFailuresOfTheExistenceTestGoToTheGeneralHandler) {
  // A directory in the file's place (75), a directory that is not there (76):
  // reported, and the current name stays, since the save never got to it.
  for (std::string entry : {"d", "nul\\aile"}) {
    fs::path dir = fresh_dir("save-test-fails");
    put_working_file(dir);
    fs::create_directory(dir / "D.VLX");
    Outcome run = run_headless("voli41", "s" + entry + "<Enter>k", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const int report = run.last() - 1;
    EXPECT_EQ(run.row(report, 24), "ERREUR DISQUE  en sauvegardant") << entry;
    EXPECT_EQ(run.row(report, 25), "CHEMIN INVALIDE. " + kPress) << entry;
    EXPECT_EQ(count_of(run.events(), "beep"), 1) << entry;
    EXPECT_EQ(run.row(run.last(), 2), "  fichier  vlx.vlx") << entry;
    EXPECT_TRUE(fs::is_directory(dir / "D.VLX"));
  }
}

TEST(Save, AControlCharacterInTheNameIsABadName) {
  // Ctrl-A typed between A and B: a name no other tool could type.
  fs::path dir = fresh_dir("save-control");
  put_working_file(dir);
  Outcome run = run_headless("voli41", "sA<C-a>B<Enter>k", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const int report = run.last() - 1;
  EXPECT_EQ(run.row(report, 24), "ERREUR DISQUE  en sauvegardant");
  EXPECT_EQ(run.row(report, 25), "nom de fichier invalide. " + kPress);
  EXPECT_EQ(run.row(run.last(), 2), "  fichier  vlx.vlx");
  EXPECT_EQ(names_in(dir), (std::vector<std::string>{"VLX.VLX", "dump"}));
}

TEST(Save, AFullDiskKeepsTheOldFileAndTheChanges) {
  // The fixture's disk fills up 128 bytes into every write.
  {
    fs::path dir = fresh_dir("save-full-replace");
    put_working_file(dir);
    put_data_file(dir / "AILE.VLX", [](FlightData& d) { d.wingName = "Autre aile          "; });
    const auto before = file_bytes(dir / "AILE.VLX");
    Outcome run = run_headless("full_disk_fixture", "c180saile<Enter>ok", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.screens(), 13);
    EXPECT_EQ(run.row(11, 25), " ce fichier existe deja. Voulez-vous le reecrire ( o/N ) ?");
    EXPECT_EQ(run.row(12, 24), "ERREUR DISQUE  en sauvegardant");
    EXPECT_EQ(run.row(12, 25), "DISQUE PLEIN. " + kPress);
    EXPECT_EQ(run.row(13, 22), "Sauvegarder les changements");
    EXPECT_EQ(run.row(13, 8), "Charge 180 lb");
    // The name was taken before the write, as the save does.
    EXPECT_EQ(run.row(13, 2), "  fichier  AILE.VLX");
    EXPECT_EQ(file_bytes(dir / "AILE.VLX"), before);
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"AILE.VLX", "VLX.VLX", "dump"}));
  }
  {
    fs::path dir = fresh_dir("save-full-new");
    put_working_file(dir);
    Outcome run = run_headless("full_disk_fixture", "c180snew<Enter>k", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last() - 1, 25), "DISQUE PLEIN. " + kPress);
    EXPECT_EQ(run.row(run.last(), 22), "Sauvegarder les changements");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"VLX.VLX", "dump"}));
  }
}

// The polar library is every folder's and comes with the programs: a save to
// L: is refused, a new name or a shipped wing alike, and the current file
// stays what it was. L: given a folder of the pilot's saves there.
TEST(Save, TheLibraryDriveIsReadOnly) {
  const std::string refused = " la bibliotheque L: est en lecture seule : inscrire un autre nom.    <Esc>";
  const auto shipped = data_files_in(bin_dir() / "library");
  ASSERT_FALSE(shipped.empty());
  fs::path dir = fresh_dir("save-library");
  put_working_file(dir);
  Outcome run = run_headless("voli41", "c190sL:MINE<Enter>L:CLASS3<Enter>l:\\class3.vlx<Enter><Esc>s", dir,
                             {{"VOLIREX_DRIVE_L", ""}});
  ASSERT_EQ(run.status, 0) << run.err;
  int shown = 0;
  for (int n = 1; n <= run.screens(); ++n) shown += run.row(n, 25) == refused;
  EXPECT_GT(shown, 0);
  const auto events = run.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), 3);
  // The save asked again: the name is still the working file's, the changes
  // still to save.
  EXPECT_EQ(run.row(run.last() - 1, 22), "Sauvegarder les changements");
  EXPECT_EQ(run.row(run.last(), 3), "   vlx.vlx");
  EXPECT_EQ(data_files_in(bin_dir() / "library"), shipped);

  fs::create_directories(dir / "mine");
  Outcome own = run_headless("voli41", "c190sL:MINE<Enter>", dir, {{"VOLIREX_DRIVE_L", (dir / "mine").string()}});
  ASSERT_EQ(own.status, 0) << own.err;
  EXPECT_TRUE(fs::exists(dir / "mine" / "MINE.VLX"));
}

TEST(DataFiles, Voli42HandsBothOverAndEndsOnTheMenuOfVoli41) {
  {
    fs::path dir = fresh_dir("save-42");
    put_working_file(dir, [](FlightData& d) { d.dataFileName = "A:\\VOL\\ANCIEN.VLX"; }, Writer::voli42);
    Outcome run = run_headless("voli42", "saile<Enter>", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    auto events = run.events();
    ASSERT_GE(events.size(), 5u);
    EXPECT_EQ(events[3], "program voli41");
    EXPECT_EQ(run.row(2, 1), kSaveTitle);
    EXPECT_EQ(run.row(2, 3), "   A:\\VOL\\ANCIEN.VLX");
    EXPECT_EQ(run.row(run.last(), 2), "  fichier  AILE.VLX");
    EXPECT_EQ(run.row(run.last(), 22), "Sauvegarder");
    EXPECT_EQ(run.row(run.last(), 23), "Recuperer");  // voli41's menu: no full stops
    auto b = file_bytes(dir / "AILE.VLX");
    ASSERT_EQ(b.size(), 414u);
    EXPECT_EQ(b[kMenuKey], 's');
    EXPECT_EQ(text_at(b, kStoredName, 30), padded("AILE.VLX"));
    EXPECT_EQ(count_of(events, "program voli42"), 1);
  }
  {
    fs::path dir = fresh_dir("recover-42");
    put_working_file(dir);
    put_data_file(dir / "AILE.VLX", [](FlightData& d) { d.wingName = "Autre aile          "; });
    Outcome run = run_headless("voli42", "raile<Enter>", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(2, 1), kRecoverTitle);
    EXPECT_EQ(run.row(run.last(), 4), "Aile Autre aile");
    EXPECT_EQ(run.row(run.last(), 23), "Recuperer");
  }
}

// ---------------------------------------------------------------- recovery

TEST(Recover, ADriveOrADirectoryAloneListsItsDataFiles) {
  fs::path dir = fresh_dir("recover-list");
  put_working_file(dir);
  fs::path drive = dir / "drv";
  fs::create_directories(drive / "VOL");
  fs::create_directories(drive / "SUB.VLX");  // a directory, not a data file
  put_data_file(drive / "AILE.VLX", [](FlightData&) {});
  put_data_file(drive / "bis.vlx", [](FlightData& d) {
    d.wingName = "Bis                 ";
    d.dataFileName = "A:\\BIS.VLX";
    d.changedFlag = 1.0f;
  });
  put_data_file(drive / "VOL" / "C.VLX", [](FlightData&) {});
  std::ofstream(drive / "NOTES.TXT") << "pas un fichier de donnees\n";

  Outcome run = run_headless("voli41", "ra:<Enter>a:\\vol\\<Enter>a:bis<Enter>", dir,
                             {{"VOLIREX_DRIVE_A", drive.string()}});
  ASSERT_EQ(run.status, 0) << run.err;
  // No changes: straight to the name.
  EXPECT_EQ(run.row(2, 1), kRecoverTitle);
  EXPECT_EQ(run.row(2, 2), "");
  EXPECT_EQ(run.row(2, 3), "  c'etait vlx.vlx");
  EXPECT_EQ(run.row(2, 25), kRecoverPrompt);
  EXPECT_EQ(run.row(2, 22), std::string(75, '_'));
  // "A:" lists A:*.VLX from row 5 and asks again below the list.
  EXPECT_EQ(run.row(5, 1), kRecoverTitle);
  EXPECT_EQ(run.row(5, 3), "  c'etait vlx.vlx");
  EXPECT_EQ(run.row(5, 4), "");
  EXPECT_EQ(run.row(5, 5), "AILE.VLX        BIS.VLX");
  EXPECT_EQ(run.row(5, 6), "2 fichier(s)");
  EXPECT_EQ(run.row(5, 7), "");
  EXPECT_EQ(run.row(5, 22), std::string(75, '_'));
  EXPECT_EQ(run.row(5, 25), kRecoverPrompt);
  // "A:\VOL\" lists that directory.
  EXPECT_EQ(run.row(13, 5), "C.VLX");
  EXPECT_EQ(run.row(13, 6), "1 fichier(s)");
  // Then a name: the data and the name stored in the file, no changes.
  const int menu = run.last();
  EXPECT_EQ(menu, 19);
  EXPECT_EQ(run.row(menu, 4), "Aile Bis");
  EXPECT_EQ(run.row(menu, 2), "  fichier  BIS.VLX");
  EXPECT_EQ(run.row(menu, 22), "Sauvegarder");
  EXPECT_EQ(count_of(run.events(), "beep"), 0);
}

TEST(Recover, AnEntryOfSpacesBeepsAndAsksAgain) {
  fs::path dir = fresh_dir("recover-spaces");
  put_working_file(dir);
  Outcome run = run_headless("voli41", "r   <Enter><Esc>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 7);
  auto events = run.events();
  auto enter = std::find(events.begin(), events.end(), "key <Enter>");
  ASSERT_NE(enter, events.end());
  EXPECT_EQ(*(enter + 1), "beep");
  EXPECT_EQ(*(enter + 2), "wait 0006");
  EXPECT_EQ(run.row(5, 22), "   " + std::string(72, '_'));
  // The page afresh, its field empty.
  EXPECT_EQ(run.row(6, 1), kRecoverTitle);
  EXPECT_EQ(run.row(6, 3), "  c'etait vlx.vlx");
  EXPECT_EQ(run.row(6, 22), std::string(75, '_'));
  EXPECT_EQ(run.row(6, 25), kRecoverPrompt);
  EXPECT_EQ(run.row(7, 25), kMenuPrompt);
}

TEST(Recover, ChangesAreOfferedForSavingFirst) {
  // Save AILE.VLX, change the load, recover AILE.VLX.
  struct Case {
    std::string answer;
    std::string loadRow;  // on the menu afterwards
    float loadInFile;     // lb
  };
  const std::vector<Case> cases = {
      {"n", "Charge 200 lb", 200.0f},        // not saved: read again, the change is lost
      {"<Enter>", "Charge 180 lb", 180.0f},  // saved; the current file unchanged is not read
      {"o", "Charge 180 lb", 180.0f},
  };
  for (const auto& c : cases) {
    fs::path dir = fresh_dir("recover-changes");
    put_working_file(dir);
    Outcome run = run_headless("voli41", "saile<Enter>c180r" + c.answer + "AILE.VLX<Enter>", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const int question = first_screen_titled(run, kRecoverTitle);
    ASSERT_GT(question, 0);
    EXPECT_EQ(run.row(question, 25), "Voulez-vous SAUVEGARDER les changements avant de recuperer ( O/n) ?");
    EXPECT_EQ(run.row(question, 3), "");
    EXPECT_EQ(run.row(question + 1, 3), "  c'etait AILE.VLX");
    EXPECT_EQ(run.row(question + 1, 25), kRecoverPrompt);
    const int menu = run.last();
    EXPECT_EQ(run.row(menu, 8), c.loadRow) << c.answer;
    EXPECT_EQ(run.row(menu, 22), "Sauvegarder") << c.answer;
    auto b = file_bytes(dir / "AILE.VLX");
    EXPECT_EQ(single_at(b, 31), c.loadInFile) << c.answer;
  }
}

TEST(Recover, AMissingFileOrAFileNotOursChangesNoData) {
  struct Case {
    std::string entry;
    std::string status;
    std::string current;  // row 2 of the menu afterwards
  };
  const std::vector<Case> cases = {
      {"absent", "FICHIER INTROUVABLE. " + kPress, "  fichier  vlx.vlx"},
      // A refused file does not become the current one.
      {"notes.txt", "fichier INCOMPATIBLE pour VOLIREX   1.10" + kPress, "  fichier  vlx.vlx"},
      {"vieux", "fichier INCOMPATIBLE pour VOLIREX   1.10" + kPress, "  fichier  vlx.vlx"},
      // One NaN sink: read, it made every drawing of the menu fail.
      {"nan", "fichier INCOMPATIBLE pour VOLIREX   1.10" + kPress, "  fichier  vlx.vlx"},
  };
  for (const auto& c : cases) {
    fs::path dir = fresh_dir("recover-fails");
    put_working_file(dir, [](FlightData& d) {
      d.wingName = "Mon aile            ";
      d.load = 170.0f;
    });
    std::ofstream(dir / "notes.txt") << "Bonjour, ceci est un texte.\n";
    put_data_file(dir / "VIEUX.VLX", [](FlightData& d) {
      d.versionNumber = 1.0f;
      d.wingName = "Ancienne            ";
    });
    FlightData nan = default_flight_data();
    nan.wingName = "NaN                 ";
    auto nan_bytes = working_file_bytes(nan, Writer::voli41);
    const std::uint8_t quiet_nan[4] = {0x00, 0x00, 0xc0, 0x7f};
    std::copy(quiet_nan, quiet_nan + 4, nan_bytes.begin() + 123);
    put_file(dir / "NAN.VLX", nan_bytes);
    Outcome run = run_headless("voli41", "r" + c.entry + "<Enter>k", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const int report = run.last() - 1;
    EXPECT_EQ(run.row(report, 24), "ERREUR DISQUE en recuperant") << c.entry;
    EXPECT_EQ(run.row(report, 25), c.status) << c.entry;
    const int menu = run.last();
    EXPECT_EQ(run.row(menu, 2), c.current) << c.entry;
    EXPECT_EQ(run.row(menu, 4), "Aile Mon aile") << c.entry;
    EXPECT_EQ(run.row(menu, 8), "Charge 170 lb") << c.entry;
  }
}

TEST(Recover, ANameWithADotAnywhereGetsNoExtension) {
  fs::path dir = fresh_dir("recover-dot");
  put_working_file(dir);
  fs::create_directories(dir / "VOL.2");
  put_data_file(dir / "VOL.2" / "AILE", [](FlightData& d) {
    d.wingName = "Sans extension      ";
    d.dataFileName = "VOL.2\\AILE";
  }, Writer::voli42);
  put_data_file(dir / "VOL.2" / "AILE.VLX", [](FlightData& d) { d.wingName = "Avec extension      "; });
  Outcome run = run_headless("voli41", "rvol.2\\aile<Enter>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(run.last(), 4), "Aile Sans extension");
  EXPECT_EQ(run.row(run.last(), 2), "  fichier  VOL.2\\AILE");
}

// ------------------------------------------------- in process: writes and data

// One screen run on the scripted platform in a folder of its own, until the
// keys run out; every file write is counted.
struct ScreenRun {
  ScreenRun(const std::string& folder, const std::string& keys) : dir(fresh_dir(folder)), platform(keys) {
    fs::current_path(dir);
    set_defaults(session.data);
    platform.files().write_fault = [this](std::size_t written) {
      if (written == 0) ++writes;
    };
  }
  void run(ScreenFn screen) {
    try {
      run_screens(session, screen);
    } catch (const ProgramEnd&) {
    }
  }
  fs::path dir;
  TestPlatform platform;
  Session session{platform, ProgramId::voli41};
  int writes = 0;
};

TEST(SaveInProcess, WritesOnlyWhatItMust) {
  struct Case {
    std::string current;
    float changed;
    std::string keys;
    int writes;
    std::string currentAfter;
    float changedAfter;
  };
  const std::string fresh = padded("vlx.vlx");
  const std::vector<Case> cases = {
      {fresh, 0.0f, "\r", 0, fresh, 0.0f},
      // Changes are never saved into the working file: a name is asked again.
      {fresh, 1.0f, "\rbis\rO", 1, "BIS.VLX", 0.0f},
      {fresh, 1.0f, "vlx\r\x1b", 0, fresh, 1.0f},
      {"", 0.0f, "\r", 1, "VLX.VLX", 0.0f},
      {"AILE.VLX", 0.0f, "aile\r", 0, "AILE.VLX", 0.0f},
      {"AILE.VLX", 1.0f, " aile.Vlx \r", 1, "AILE.VLX", 0.0f},
      {"AILE.VLX", 1.0f, "\x1b", 0, "AILE.VLX", 1.0f},
      {"AILE.VLX", 1.0f, "bis\x1b", 0, "AILE.VLX", 1.0f},
      {"AILE.VLX", 1.0f, "ter\r", 1, "TER.VLX", 0.0f},
      {"AILE.VLX", 1.0f, "bis\rn", 0, "AILE.VLX", 1.0f},
      {"AILE.VLX", 0.0f, "bis\rO", 1, "BIS.VLX", 0.0f},
      // A wing of the read-only library as the current file: Enter asks
      // for a name too.
      {"L:CLASS3.VLX", 1.0f, "\rmien\r", 1, "MIEN.VLX", 0.0f},
  };
  ASSERT_EQ(std::getenv("VOLIREX_DRIVE_L"), nullptr);
  for (const auto& c : cases) {
    ScreenRun r("save-unit", c.keys);
    put_data_file(r.dir / "BIS.VLX", [](FlightData&) {});
    r.session.data.dataFileName = c.current;
    r.session.data.changedFlag = c.changed;
    r.run(save_data_file);
    EXPECT_EQ(r.writes, c.writes) << c.current << " " << c.keys;
    EXPECT_EQ(r.session.data.dataFileName, c.currentAfter) << c.current << " " << c.keys;
    EXPECT_EQ(r.session.data.changedFlag, c.changedAfter) << c.current << " " << c.keys;
    EXPECT_EQ(r.session.data.operationName, " menu");
    EXPECT_EQ(r.platform.keys_left(), 0u);
  }
}

TEST(RecoverInProcess, TheCurrentFileIsNotReadAgainUnlessChanged) {
  struct Case {
    std::string keys;
    float changed;
    float loadAfter;  // lb; 180 in memory, 200 in AILE.VLX
    std::string currentAfter;
    int writes;
  };
  const std::vector<Case> cases = {
      {"AILE.VLX\r", 0.0f, 180.0f, "AILE.VLX", 0},
      {"aile.vlx\r", 0.0f, 180.0f, "AILE.VLX", 0},
      // Compared before the extension is added: "AILE" is another name.
      {"aile\r", 0.0f, 200.0f, padded("AILE.VLX"), 0},
      {"\x1b", 0.0f, 180.0f, "AILE.VLX", 0},
      {"nAILE.VLX\r", 1.0f, 200.0f, padded("AILE.VLX"), 0},
      {"\rAILE.VLX\r", 1.0f, 180.0f, "AILE.VLX", 1},
  };
  for (const auto& c : cases) {
    ScreenRun r("recover-unit", c.keys);
    put_data_file(r.dir / "AILE.VLX", [](FlightData& d) {
      d.dataFileName = "AILE.VLX";
      d.changedFlag = 1.0f;
    });
    FlightData& d = r.session.data;
    d.load = 180.0f;
    d.dataFileName = "AILE.VLX";
    d.changedFlag = c.changed;
    d.staleGoal = d.staleRing = 0.0f;
    r.run(recover_data_file);
    EXPECT_EQ(d.load, c.loadAfter) << c.keys;
    EXPECT_EQ(d.dataFileName, c.currentAfter) << c.keys;
    EXPECT_EQ(d.changedFlag, 0.0f) << c.keys;
    EXPECT_EQ(r.writes, c.writes) << c.keys;
    const bool read = c.loadAfter == 200.0f;
    EXPECT_EQ(d.staleGoal, read ? 1.0f : 0.0f) << c.keys;
    EXPECT_EQ(d.staleRing, read ? 1.0f : 0.0f) << c.keys;
  }
  // With no current name, the save before the recovery asks for one: not the
  // working file. Esc there abandons the recovery too.
  {
    ScreenRun r("recover-unit-none", "o\raile\r\x1b");
    r.session.data.dataFileName = "";
    r.session.data.changedFlag = 1.0f;
    r.run(recover_data_file);
    EXPECT_EQ(r.writes, 1);
    EXPECT_EQ(r.session.data.dataFileName, "AILE.VLX");
    EXPECT_FALSE(fs::exists(r.dir / "VLX.VLX"));
  }
  {
    ScreenRun r("recover-unit-esc", "o\x1b");
    r.session.data.dataFileName = "";
    r.session.data.changedFlag = 1.0f;
    r.run(recover_data_file);
    EXPECT_EQ(r.writes, 0);
    EXPECT_EQ(r.session.data.changedFlag, 1.0f);
    EXPECT_EQ(r.platform.keys_left(), 0u);
  }
}

}  // namespace
}  // namespace vx::test
