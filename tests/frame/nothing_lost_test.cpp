// What the pilot saves is there at the next start, and nothing is written
// where no listing or reader would find it again: end to end through voli40,
// voli41 and voli42 headless, across starts and between two sessions.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <chrono>
#include <cstring>
#include <thread>

#include "frame/support_frame.h"

namespace vx::test {
namespace {

constexpr std::size_t kLoad = 31;
// The first screen from `from` on whose row `row` reads `text`, or 0.
int screen_with(const Outcome& run, int row, const std::string& text, int from = 1) {
  for (int n = from; n <= run.screens(); ++n)
    if (run.row(n, row) == text) return n;
  return 0;
}

// Starts `program` headless in `dir` without waiting for it, its dump and
// stderr kept apart from those of a run_headless in the same folder.
pid_t start_headless(const std::string& program, const std::string& keys, const fs::path& dir) {
  const std::string exe = (bin_dir() / program).string();
  const std::string dump = (dir / "first-dump").string();
  const std::string err = (dir / "first-stderr.txt").string();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
    setenv("VOLIREX_DISPLAY", "headless", 1);
    setenv("VOLIREX_KEYS", keys.c_str(), 1);
    setenv("VOLIREX_DUMP", dump.c_str(), 1);
    execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Hidden files and temporary ones left in a folder (the dumps left out).
std::vector<std::string> hidden_in(const fs::path& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.front() == '.') out.push_back(name);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// ------------------------------------------------- saves into the working file

// Every way the pilot saves changes made since a fresh start: the data go
// into a file of the pilot's own name, which the next start recovers.
TEST(NothingLost, ASaveOfChangesSinceTheStartIsThereAtTheNextStart) {
  struct Case {
    std::string way, keys;
  };
  const std::vector<Case> cases = {
      // Enter at the quit's question: the name is asked as "s" asks it.
      {"quit", "<Space>c190q<Enter>aile<Enter>o"},
      // "s" then Enter for the working file: refused, a name is asked again.
      {"save", "<Space>c190s<Enter>aile<Enter>qo"},
      // The recovery's offer to save first, then Esc out of the recovery.
      {"recover", "<Space>c190r<Enter>aile<Enter><Esc>qo"},
  };
  for (const Case& c : cases) {
    const fs::path dir = fresh_dir("again-" + c.way);
    Outcome first = run_headless("voli40", c.keys, dir);
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(first.events().back(), "exit 0") << c.way;
    EXPECT_EQ(first.events()[first.events().size() - 2], "key o") << c.way;  // it quit
    ASSERT_TRUE(fs::exists(dir / "AILE.VLX")) << c.way;
    EXPECT_EQ(single_at(file_bytes(dir / "AILE.VLX"), kLoad), 190.0f) << c.way;

    Outcome second = run_headless("voli40", "<Space>raile<Enter>", dir);
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.row(second.last(), 2), "  fichier  AILE.VLX") << c.way;
    EXPECT_EQ(second.row(second.last(), 8), "Charge 190 lb") << c.way;
  }
}

TEST(NothingLost, TheQuitAsksTheNameOnTheSaveScreenAndRefusesTheWorkingFile) {
  const fs::path dir = fresh_dir("quit-name");
  Outcome run = run_headless("voli40", "<Space>c190q<Enter><Enter>vlx<Enter><Esc>qno", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  // Screens: 1 title, 2 menu, 3-5 the load field, 6 menu, 7 the save
  // question, 8 the save page, 9-12 after Enter and "vlx", 13 after its Enter,
  // 14 the quit question.
  const int page = 8;
  EXPECT_EQ(run.row(page - 1, 25), "Voulez-vous SAUVEGARDER les changements avant de quitter ( O/n) ?");
  EXPECT_EQ(run.row(page, 1), kSaveTitle);
  EXPECT_EQ(run.row(page, 3), "   vlx.vlx");
  EXPECT_EQ(run.row(page, 25), " inscrire [le chemin et] le nom du fichier.   <enter> pour le meme .    <Esc>");
  const std::string refused = " VLX.VLX est reecrit a chaque depart : inscrire un autre nom.    <Esc>";
  EXPECT_EQ(run.row(page + 1, 25), refused);
  EXPECT_EQ(run.row(page + 5, 25), refused);
  // Esc abandons the save and the quit: the menu, changes still to save.
  EXPECT_EQ(run.row(page + 6, 22), "Sauvegarder les changements");
  EXPECT_EQ(run.row(page + 8, 25), " Voulez-vous QUITTER  VOLIREX  pour DOS ( o/N ) ?");
  const auto events = run.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), 3);  // two refusals, the quit question
  EXPECT_EQ(events.back(), "exit 0");
  // Nothing was saved: the working file is voli40's, load 200.
  EXPECT_EQ(single_at(file_bytes(dir / "VLX.VLX"), kLoad), 200.0f);
}

TEST(NothingLost, Voli42AsksTheNameToo) {
  // Handed over by voli41 with changes made since a fresh start.
  const fs::path dir = fresh_dir("quit-42");
  put_working_file(dir, [](FlightData& d) {
    d.load = 190.0f;
    d.changedFlag = 1.0f;
    d.dataFileName = kWorkFileName;
  }, Writer::voli41);
  Outcome run = run_headless("voli42", "q<Enter>aile<Enter>o", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(3, 1), kSaveTitle);  // after the save question
  EXPECT_EQ(run.events().back(), "exit 0");
  EXPECT_EQ(single_at(file_bytes(dir / "AILE.VLX"), kLoad), 190.0f);
}

// ------------------------------------------------- names no listing shows

TEST(NothingLost, ASaveUnderADriveOrAFolderAloneIsRefused) {
  for (const std::string& entry : std::vector<std::string>{"a:", "sub\\", "\\", ".x", "sub\\.aile"}) {
    const fs::path dir = fresh_dir("save-folder");
    fs::create_directory(dir / "sub");
    put_working_file(dir, [](FlightData& d) { d.dataFileName = "AILE.VLX"; });
    Outcome run = run_headless("voli41", "c180s" + entry + "<Enter>neuf<Enter>", dir, {{"VOLIREX_DRIVE_A", dir.string()}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last() - 1, 25), " inscrire le nom du fichier apres le chemin.    <Esc>") << entry;
    EXPECT_EQ(run.row(run.last(), 2), "  fichier  NEUF.VLX") << entry;
    EXPECT_TRUE(hidden_in(dir).empty()) << entry;
    EXPECT_TRUE(hidden_in(dir / "sub").empty()) << entry;
    EXPECT_EQ(single_at(file_bytes(dir / "NEUF.VLX"), kLoad), 180.0f) << entry;
  }
}

// ------------------------------------------------- a refused recovery

TEST(NothingLost, ARefusedRecoveryLeavesTheCurrentFileAndNeverWritesOverTheRefusedOne) {
  const fs::path dir = fresh_dir("refused");
  put_working_file(dir, [](FlightData& d) { d.dataFileName = "AILE.VLX"; }, Writer::voli41);
  std::ofstream(dir / "BAD.VLX") << "Bonjour, not one of ours";
  const std::string bad = read_text_file(dir / "BAD.VLX");
  Outcome run = run_headless("voli41", "rbad<Enter>kc180s<Enter>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const int report = screen_with(run, 24, "ERREUR DISQUE en recuperant");
  ASSERT_GT(report, 0);
  EXPECT_EQ(run.row(report, 25), "fichier INCOMPATIBLE pour VOLIREX   1.10" + kPress);
  EXPECT_EQ(run.row(report + 1, 2), "  fichier  AILE.VLX");
  EXPECT_EQ(run.row(run.last(), 2), "  fichier  AILE.VLX");
  EXPECT_EQ(read_text_file(dir / "BAD.VLX"), bad);
  EXPECT_EQ(single_at(file_bytes(dir / "AILE.VLX"), kLoad), 180.0f);
}

// ------------------------------------------------- two sessions in one folder

TEST(NothingLost, ASecondSessionInTheSameFolderSaysSoAndStops) {
  const fs::path dir = fresh_dir("two-sessions");
  // The first session holds its first write of the working file until the
  // test releases it, then hands over to voli42 and quits from there.
  const pid_t first = start_headless("held_session_fixture", "<Space>c190p<Esc>q<Enter>aile<Enter>o", dir);
  for (int k = 0; k < 4000 && !fs::exists(dir / "held"); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(dir / "held"));

  Outcome second = run_headless("voli40", "x", dir);
  const int screens = second.screens();
  const std::string row = screens == 1 ? second.row(1, 25) : "";
  const auto events = second.events();
  // In the pilot's language too (the run's files are read from the folder),
  // and refused as well when the keys run out at its wait.
  Outcome english = run_headless("voli40", "", dir, {{"VOLIREX_LANG", "en"}});
  const std::string englishRow = english.screens() == 1 ? english.row(1, 25) : "";
  std::ofstream(dir / "release") << "";
  int wstatus = 0;
  ASSERT_EQ(waitpid(first, &wstatus, 0), first);

  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "voli40: VOLIREX travaille deja dans ce dossier : une session a la fois.\n");
  EXPECT_EQ(screens, 1);
  EXPECT_EQ(row, " VOLIREX travaille deja dans ce dossier : une session a la fois.");
  EXPECT_EQ(events, (std::vector<std::string>{"program voli40", "wait 0001", "key x", "exit 1"}));
  EXPECT_EQ(english.status, 1);
  EXPECT_EQ(english.err, "voli40: VOLIREX already runs in this folder: one session at a time.\n");
  EXPECT_EQ(englishRow, " VOLIREX already runs in this folder: one session at a time.");

  // The first went on alone, its hand-over included: its working file and
  // its save are its own.
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0) << read_text_file(dir / "first-stderr.txt");
  EXPECT_EQ(single_at(file_bytes(dir / "AILE.VLX"), kLoad), 190.0f);
  EXPECT_EQ(single_at(file_bytes(dir / "VLX.VLX"), kLoad), 190.0f);

  // Once it has ended, the folder is free again.
  fs::remove_all(dir / "dump");
  Outcome third = run_headless("voli40", "x", dir);
  EXPECT_EQ(third.status, 0) << third.err;
  EXPECT_EQ(third.row(2, 2), "  fichier  vlx.vlx");
}

// A wing imported into a folder where a session works would be replaced by
// that session's next save into its current file: the tool that writes data
// files takes the folder's lock as a second session would, and says why it
// cannot. Elsewhere, and once the session has ended, it writes.
TEST(NothingLost, TheToolWritesNoDataFileWhereASessionWorks) {
  const fs::path dir = fresh_dir("tool-and-session");
  const fs::path elsewhere = fresh_dir("tool-elsewhere");
  const pid_t first = start_headless("held_session_fixture", "<Space>c190q<Enter>aile<Enter>o", dir);
  for (int k = 0; k < 4000 && !fs::exists(dir / "held"); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_TRUE(fs::exists(dir / "held"));
  const std::vector<std::string> import = {"import", "--library", "class3", "-o"};
  auto with_output = [&](const std::string& out) {
    std::vector<std::string> args = import;
    args.push_back(out);
    return args;
  };
  const ToolRun refused = run_tool(bin_dir() / "volirex-wing", with_output("AILE.VLX"), dir);
  const ToolRun fromOutside = run_tool(bin_dir() / "volirex-wing", with_output((dir / "AUTRE.VLX").string()), elsewhere);
  const ToolRun other = run_tool(bin_dir() / "volirex-wing", with_output("AILE.VLX"), elsewhere);
  std::ofstream(dir / "release") << "";
  int wstatus = 0;
  ASSERT_EQ(waitpid(first, &wstatus, 0), first);

  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.err,
            "volirex-wing: AILE.VLX: a session of the programs works in this folder: quit it first, or write the file "
            "elsewhere\n");
  EXPECT_EQ(fromOutside.status, 3) << fromOutside.err;
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_TRUE(fs::exists(elsewhere / "AILE.VLX"));
  // The session's quit saved its own AILE.VLX.
  ASSERT_TRUE(WIFEXITED(wstatus));
  EXPECT_EQ(WEXITSTATUS(wstatus), 0) << read_text_file(dir / "first-stderr.txt");
  EXPECT_EQ(single_at(file_bytes(dir / "AILE.VLX"), kLoad), 190.0f);
  EXPECT_FALSE(fs::exists(dir / "AUTRE.VLX"));

  const ToolRun after = run_tool(bin_dir() / "volirex-wing", with_output("CLASSE3.VLX"), dir);
  EXPECT_EQ(after.status, 0) << after.err;
  EXPECT_TRUE(fs::exists(dir / "CLASSE3.VLX"));

  // Tools writing into one folder side by side (a parallel build of the
  // library) do not stop each other: one's share leaves the other its own.
  FileSystem host;
  host.hostPaths = true;
  const FolderShare share(host, (dir / "ONE.VLX").string());
  ASSERT_TRUE(share.had());
  const ToolRun beside = run_tool(bin_dir() / "volirex-wing", with_output("TWO.VLX"), dir);
  EXPECT_EQ(beside.status, 0) << beside.err;
}

// ------------------------------------------------- temporary files

TEST(NothingLost, ASignalDuringASaveLeavesNoTemporaryFileAndStaleOnesGo) {
  const fs::path dir = fresh_dir("signal");
  put_working_file(dir, [](FlightData& d) { d.dataFileName = "AILE.VLX"; }, Writer::voli41);
  // Left by sessions that died: one of a process that is gone, one of a
  // process alive (this test), and a file of the pilot's that looks alike.
  const std::string stale = ".volirex-999999999-0.tmp";
  const std::string alive = ".volirex-" + std::to_string(getpid()) + "-0.tmp";
  for (const std::string& name : {stale, alive, std::string(".volirex-notes.tmp")}) std::ofstream(dir / name) << "x";
  // SIGTERM arrives half-way through the save of AILE.VLX.
  Outcome run = run_headless("signal_save_fixture", "c180s<Enter>", dir);
  EXPECT_EQ(run.status, 128 + SIGTERM);
  std::vector<std::string> left = {".volirex-notes.tmp", alive};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(hidden_in(dir), left);
  // The save went through to its end before the signal ended the program.
  EXPECT_EQ(single_at(file_bytes(dir / "AILE.VLX"), kLoad), 180.0f);
}

// The same limit for a print-screen, whose picture is larger than it: the
// session goes on with a beep, the changes still offered at the quit, and
// no picture cut short nor temporary file left.
TEST(NothingLost, APrintScreenPastTheFileSizeLimitEndsNothing) {
  const fs::path dir = fresh_dir("print-size-limit");
  put_working_file(dir, [](FlightData&) {}, Writer::voli41);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 2400;  // a screen's rows fit (2025 bytes), the menu's picture does not
  setrlimit(RLIMIT_FSIZE, &small);
  Outcome run = run_headless("voli41", "c180<PrtSc>q", dir, {{"VOLIREX_DUMP_PNG", "0"}});
  setrlimit(RLIMIT_FSIZE, &saved);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto events = run.events();
  const auto print = std::find(events.begin(), events.end(), "printscreen");
  ASSERT_NE(print, events.end());
  EXPECT_EQ(*(print - 1), "beep");
  EXPECT_EQ(run.row(run.last(), 25), "Voulez-vous SAUVEGARDER les changements avant de quitter ( O/n) ?");
  EXPECT_TRUE(hidden_in(dir).empty());
  for (const auto& e : fs::directory_iterator(dir)) EXPECT_NE(e.path().extension(), ".png") << e.path();
}

// Files held to 300 bytes, with SIGXFSZ left as it is by default (a program
// past the limit is ended by it): the save of 414 bytes fails as a full disk,
// the old file whole and no temporary file left.
TEST(NothingLost, ASavePastTheFileSizeLimitIsAFullDisk) {
  const fs::path dir = fresh_dir("size-limit");
  put_working_file(dir, [](FlightData& d) { d.dataFileName = "AILE.VLX"; }, Writer::voli41);
  FlightData old = default_flight_data();
  put_file(dir / "AILE.VLX", working_file_bytes(old, Writer::voli41));
  const auto before = file_bytes(dir / "AILE.VLX");
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 300;
  // Without the dump, whose screens are larger than the limit.
  setrlimit(RLIMIT_FSIZE, &small);
  Outcome run = run_headless("voli41", "c180s<Enter>k", dir, {}, false);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(file_bytes(dir / "AILE.VLX"), before);
  EXPECT_TRUE(hidden_in(dir).empty());
}

// ------------------------------------------------- what a file may hold

// The default file with its 35 speeds the denormal singles of 1 to 35 ulp
// and the last sink -1: within every bound, but the menu's best-glide search
// overflows on it.
std::vector<std::uint8_t> denormal_speeds() {
  FlightData d = default_flight_data();
  for (int i = 1; i <= 35; ++i) d.speedTable[i] = std::bit_cast<float>(static_cast<std::uint32_t>(i));
  d.sinkTable[35] = -1.0f;
  return working_file_bytes(d, Writer::voli41);
}

TEST(NothingLost, AFileThatWouldLockTheMenuIsRefused) {
  const fs::path dir = fresh_dir("lock-menu");
  put_working_file(dir, [](FlightData& d) { d.load = 170.0f; });
  put_file(dir / "LOCK.VLX", denormal_speeds());
  Outcome run = run_headless("voli41", "rlock<Enter>kb", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const int report = run.last() - 2, menu = run.last() - 1;
  EXPECT_EQ(run.row(report, 25), "fichier INCOMPATIBLE pour VOLIREX   1.10" + kPress);
  EXPECT_EQ(run.row(menu, 8), "Charge 170 lb");
  EXPECT_EQ(run.row(menu, 5), "        L/D max = 10.45 @  26  mph");
  // The next key works: the ballast field.
  EXPECT_EQ(run.row(run.last(), 25), "    inscrire le poids du ballast en lb ET CHANGER LA POLAIRE");
}

TEST(NothingLost, NoFieldMayHoldADenormal) {
  FlightData d = default_flight_data();
  d.thermalSpacing = std::bit_cast<float>(std::uint32_t{1});
  EXPECT_EQ(field_out_of_bounds(d), "thermalSpacing");
  d = default_flight_data();
  d.speedTable[1] = 1.0f;  // a speed no ballast makes of the polar's
  EXPECT_EQ(field_out_of_bounds(d), "speedTable(1)");
  d = default_flight_data();
  d.speedTable[1] = 11.0f;  // 16 mph with the lightest ballast
  EXPECT_EQ(field_out_of_bounds(d), "");
}

// A data file is read to the end of its layout and no further: its tail is
// ignored, and a file of a gigabyte costs no more than one of 414 bytes. The
// fixture holds voli41 to 256 MiB of address space.
TEST(NothingLost, AHugeFileIsReadOnlyToTheEndOfItsLayout) {
  const fs::path dir = fresh_dir("huge");
  put_working_file(dir);
  FlightData big = default_flight_data();
  big.load = 170.0f;
  // Not named .VLX, which the harness reads back whole after every run.
  big.dataFileName = "BIG.DAT";
  put_file(dir / "BIG.DAT", working_file_bytes(big, Writer::voli41));
  fs::resize_file(dir / "BIG.DAT", std::uintmax_t{1} << 30);
  Outcome run = run_headless("small_memory_fixture", "rbig.dat<Enter>", dir, {{"VOLIREX_DUMP_PNG", "0"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(run.last(), 2), "  fichier  BIG.DAT");
  EXPECT_EQ(run.row(run.last(), 8), "Charge 170 lb");
}

}  // namespace
}  // namespace vx::test
