// The set-up and start scripts, run on a copy of themselves with stand-ins
// first on PATH for sudo, apt-get, dpkg-query and cmake that record how they
// were called and change nothing on the machine.

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e.h"
#include "shell.h"

namespace {

namespace fs = std::filesystem;
using vx::test::read_text_file;
using vx::test::split_lines;

using vx::test::quoted;
using vx::test::shell;
using vx::test::Shell;

void write_script(const fs::path& path, const std::string& body) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << "#!/bin/sh\n" << body;
  fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
}

std::vector<std::string> lines_of(const std::string& text) { return split_lines(text); }

std::vector<std::string> words_of(const std::string& line) {
  std::vector<std::string> out;
  std::string word;
  // The added space closes the last word, and runs of spaces give no empty words.
  for (char c : line + " ") {
    if (c == ' ') {
      if (!word.empty()) out.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return out;
}

// A scratch checkout holding a copy of the scripts, the stand-ins in stubs/,
// and in bin/ every other program of PATH except sudo.
class Setup : public testing::Test {
 protected:
  fs::path dir, log;

  void SetUp() override {
    dir = vx::test::fresh_dir(testing::UnitTest::GetInstance()->current_test_info()->name());
    log = dir / "calls.log";
    // The log exists from the start, so calls() gives an empty list when nothing was called.
    std::ofstream{log};
    // Writable by everyone: in the test through sudo, root creates this file and nobody appends to
    // it.
    fs::permissions(log, fs::perms::all & ~(fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec));
    fs::create_directories(dir / "scripts");
    for (const char* script : {"setup", "run", "test"})
      fs::copy_file(fs::path(VOLIREX_SOURCE_DIR) / "scripts" / script, dir / "scripts" / script,
                    fs::copy_options::none);
    const std::string record = "echo \"$(basename \"$0\") $* [$(id -un)]\" >> " + quoted(log.string()) + "\n";
    write_script(dir / "stubs/cmake", record);
    write_script(dir / "stubs/apt-get", record);
    // Every package is missing, or every one there once the file `installed` is.
    write_script(dir / "stubs/dpkg-query",
                 "[ -e " + quoted((dir / "installed").string()) + " ] && echo 'install ok installed'\n");
    fs::create_directories(dir / "bin");
    const char* path = std::getenv("PATH");
    for (const std::string& folder : words(path ? path : "/usr/bin:/bin")) {
      std::error_code ec;
      // A PATH folder that cannot be read sets ec and gives an empty range, so it is passed over.
      for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename();
        // The first folder that holds a name wins, as in a shell's lookup. is_symlink looks at the
        // link itself, so a link leading nowhere still counts as taken.
        if (name == "sudo" || fs::exists(dir / "stubs" / name) || fs::is_symlink(dir / "bin" / name)) continue;
        fs::create_symlink(entry.path(), dir / "bin" / name, ec);
      }
    }
  }

  static std::vector<std::string> words(const std::string& path) {
    std::vector<std::string> out;
    std::string word;
    // As in words_of, the added separator closes the last entry; empty entries of PATH are
    // dropped.
    for (char c : path + ":") {
      if (c == ':') {
        if (!word.empty()) out.push_back(word);
        word.clear();
      } else {
        word += c;
      }
    }
    return out;
  }

  // A sudo that records its call and exits with `status`, doing nothing.
  void stub_sudo(int status = 0, const std::string& says = "") {
    // The command given to sudo is not run, so an installation through it leaves one sudo line in
    // the log and no apt-get line. The message goes to standard error, where the real sudo
    // complains.
    write_script(dir / "stubs/sudo", "echo \"sudo $*\" >> " + quoted(log.string()) + "\n" +
                                         (says.empty() ? "" : "echo " + quoted(says) + " >&2\n") + "exit " +
                                         std::to_string(status) + "\n");
  }
  // An id that says the caller is not root, whoever runs the tests.
  void stub_normal_user() {
    write_script(dir / "stubs/id", "[ \"$1\" = -u ] && { echo 1000; exit 0; }\nexec " +
                                       quoted((dir / "bin/id").string()) + " \"$@\"\n");
  }

  std::string environment() const {
    // SUDO_USER is removed so that running the tests themselves under sudo does not look to the
    // scripts like a call through sudo.
    return "env -u SUDO_USER PATH=" + quoted((dir / "stubs").string() + ":" + (dir / "bin").string());
  }
  // Without a controlling terminal, as in CI.
  Shell detached(const std::string& script) {
    // A new session has no controlling terminal, so opening /dev/tty fails as well, not just
    // standard input. -w waits for the script and passes on its exit status.
    return shell("cd " + quoted(dir.string()) + " && setsid -w " + environment() + " scripts/" + script +
                 " </dev/null");
  }
  // On a terminal of its own (a pty), as a pilot types it.
  Shell on_terminal(const std::string& script) {
    // -c runs the command on a new pty, -e passes on its exit status, and -q leaves out the start
    // and end messages that would otherwise mix with the lines the tests count.
    return shell("cd " + quoted(dir.string()) + " && script -qec " + quoted(environment() + " scripts/" + script) +
                 " /dev/null </dev/null");
  }
  std::vector<std::string> calls() const { return lines_of(read_text_file(log)); }
};

std::string first_word_after_sudo(const std::string& call) {
  // "sudo " is five characters, so "sudo -n env ..." gives "-n".
  std::string rest = call.substr(5);
  return rest.substr(0, rest.find(' '));
}

TEST_F(Setup, OnATerminalSudoAsksForThePassword) {
  stub_normal_user();
  stub_sudo();
  const Shell run = on_terminal("setup");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto c = calls();
  ASSERT_EQ(c.size(), 3u) << read_text_file(log);
  // env follows sudo directly: there is no -n here, unlike in a run without a terminal.
  EXPECT_EQ(c[0].rfind("sudo env DEBIAN_FRONTEND=noninteractive sh -c ", 0), 0u) << c[0];
  EXPECT_NE(c[0].find(" apt g++ cmake make "), std::string::npos) << c[0];
  EXPECT_EQ(c[1].rfind("cmake -S . -B build", 0), 0u) << c[1];
  EXPECT_EQ(c[2].rfind("cmake --build build", 0), 0u) << c[2];
  // One line per step on the terminal.
  const auto shown = lines_of(run.out);
  ASSERT_EQ(shown.size(), 3u) << run.out;
  // The line counts and names the packages that sudo was given.
  const std::string given = c[0].substr(c[0].find(" apt ") + 5);
  // The names are parted by single spaces, so n spaces mean n + 1 packages.
  const auto count = std::count(given.begin(), given.end(), ' ') + 1;
  EXPECT_EQ(shown[0], "volirex: installing " + std::to_string(count) + " packages: " + given);
  EXPECT_EQ(shown[1], "volirex: configuring");
  EXPECT_EQ(shown[2], "volirex: building");
  EXPECT_TRUE(fs::exists(dir / "build/setup.log"));
}

TEST_F(Setup, WithoutATerminalSudoIsToldNotToAsk) {
  stub_normal_user();
  stub_sudo();
  const Shell run = detached("setup");
  ASSERT_EQ(run.status, 0) << run.out;
  // Stops before calls()[0] is read from an empty list.
  ASSERT_FALSE(calls().empty());
  // With -n sudo fails at once instead of prompting for a password nobody could type.
  EXPECT_EQ(first_word_after_sudo(calls()[0]), "-n") << calls()[0];
}

TEST_F(Setup, NothingMissingNeedsNoSudo) {
  stub_normal_user();
  stub_sudo();
  std::ofstream{dir / "installed"};
  const Shell run = detached("setup");
  ASSERT_EQ(run.status, 0) << run.out;
  // Just the configure and the build; a call of sudo would make three.
  ASSERT_EQ(calls().size(), 2u) << read_text_file(log);
  EXPECT_EQ(calls()[0].rfind("cmake ", 0), 0u);
  EXPECT_EQ(run.out, "volirex: configuring\nvolirex: building\n");
}

TEST_F(Setup, WithoutSudoItNamesThePackagesAndStops) {
  // stub_sudo is left out on purpose: bin/ holds no sudo either, so the script finds none.
  stub_normal_user();
  const Shell run = detached("setup");
  EXPECT_NE(run.status, 0);
  const auto shown = lines_of(run.out);
  ASSERT_EQ(shown.size(), 1u) << run.out;
  EXPECT_EQ(shown[0].rfind("volirex: missing packages; as root, run: apt-get install g++ cmake make ", 0), 0u)
      << shown[0];
  // The message is matched above only up to the first three packages; this name must come later,
  // so a list cut short after them fails.
  EXPECT_NE(shown[0].find(" desktop-file-utils"), std::string::npos);
  EXPECT_TRUE(calls().empty()) << read_text_file(log);  // nothing configured or built
}

// A step that fails says so and where its output went, and stops there.
TEST_F(Setup, AFailedStepShowsTheLog) {
  stub_normal_user();
  stub_sudo(1, "sudo: a password is required");
  const Shell run = detached("setup");
  EXPECT_EQ(run.status, 1);
  const std::string logged = (dir / "build/setup.log").string();
  EXPECT_NE(run.out.find("volirex: installing failed; see " + logged + "\n"), std::string::npos) << run.out;
  // This advice must reach the caller, while sudo's own message is looked for in the log.
  EXPECT_NE(run.out.find("sudo cannot ask for a password without a terminal"), std::string::npos) << run.out;
  EXPECT_NE(read_text_file(logged).find("sudo: a password is required"), std::string::npos);
  // Only the failed sudo: cmake was never reached.
  EXPECT_EQ(calls().size(), 1u) << read_text_file(log);

  // This cmake fails without recording itself, so the second run is judged by its output and log
  // alone.
  write_script(dir / "stubs/cmake", "echo 'CMake Error: no compiler'\nexit 1\n");
  // The packages still count as missing, so sudo has to succeed now for the set-up to get as far
  // as configuring.
  stub_sudo();
  const Shell configure = detached("setup");
  EXPECT_EQ(configure.status, 1);
  EXPECT_NE(configure.out.find("volirex: configuring failed; see " + logged + "\n"), std::string::npos)
      << configure.out;
  // The tool's own words stay out of the output and are found only in the log.
  EXPECT_EQ(configure.out.find("CMake Error"), std::string::npos) << configure.out;
  EXPECT_NE(read_text_file(logged).find("CMake Error: no compiler"), std::string::npos);
}

// Through sudo, as root: the packages are installed as root, everything in
// the checkout is made by the user who called sudo.
TEST_F(Setup, ThroughSudoNothingInTheCheckoutBelongsToRoot) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as sudo would";
  const std::string user = "nobody";
  // The build the stand-in cmake leaves, and a folder an earlier run as root left.
  write_script(dir / "stubs/cmake", "echo \"cmake $* [$(id -un)]\" >> " + quoted(log.string()) +
                                        "\nmkdir -p build/CMakeFiles && touch build/CMakeCache.txt build/CMakeFiles/x\n");
  fs::create_directories(dir / "build/old");
  // This process is root, so the folder and file are root's, and the chown below does not reach
  // them: it takes scripts/ with its contents but the checkout folder without its contents.
  std::ofstream(dir / "build/old/file") << "root's\n";
  ASSERT_EQ(shell("chown -R " + user + ": " + quoted((dir / "scripts").string()) + " && chown " + user + ": " +
                  quoted(dir.string()))
                .status,
            0);
  // environment() cannot serve here because it removes SUDO_USER. stub_normal_user is not called
  // either, so id answers root, as it would under sudo.
  const Shell run = shell("cd " + quoted(dir.string()) + " && setsid -w env SUDO_USER=" + user + " PATH=" +
                          quoted((dir / "stubs").string() + ":" + (dir / "bin").string()) + " scripts/setup </dev/null");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto c = calls();
  // Two calls of apt-get as root, then two of cmake as the user.
  ASSERT_EQ(c.size(), 4u) << read_text_file(log);
  EXPECT_EQ(c[0], "apt-get update [root]");
  EXPECT_NE(c[1].find("apt-get install -y --no-install-recommends g++ "), std::string::npos);
  EXPECT_NE(c[2].find("cmake -S . -B build"), std::string::npos);
  EXPECT_NE(c[2].find("[" + user + "]"), std::string::npos) << c[2];
  EXPECT_NE(c[3].find("[" + user + "]"), std::string::npos) << c[3];
  std::vector<std::string> roots;
  for (const auto& entry : fs::recursive_directory_iterator(dir / "build")) {
    struct stat st {};
    // lstat looks at a link itself, where stat would report the owner of its target.
    lstat(entry.path().c_str(), &st);
    if (st.st_uid == 0) roots.push_back(entry.path().string());
  }
  // The message is evaluated only on failure, when the list has a first element.
  EXPECT_TRUE(roots.empty()) << roots.front();
  EXPECT_TRUE(fs::exists(dir / "build/CMakeCache.txt"));
  // The older folder must change hands, not be deleted.
  EXPECT_TRUE(fs::exists(dir / "build/old/file"));
}

// scripts/run asks for what the programs need alone: their packages, not
// the tests', and their targets, not the suite's.
TEST_F(Setup, RunInstallsAndBuildsOnlyWhatTheProgramsNeed) {
  stub_normal_user();
  stub_sudo();
  const Shell run = detached("setup --programs");
  ASSERT_EQ(run.status, 0) << run.out;
  const auto c = calls();
  ASSERT_EQ(c.size(), 3u) << read_text_file(log);
  const std::string given = c[0].substr(c[0].find(" apt ") + 5);
  EXPECT_EQ(given, "g++ cmake make pkg-config libsdl2-dev libncurses-dev libpng-dev zlib1g-dev nlohmann-json3-dev "
                   "console-setup-linux libcairo2-dev fonts-dejavu-core libgeographiclib-dev");
  EXPECT_EQ(c[1], "cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVOLIREX_TESTS=OFF [" +
                      shell("id -un").out.substr(0, shell("id -un").out.find('\n')) + "]");
  EXPECT_NE(c[2].find(" --target programs "), std::string::npos) << c[2];
  // Without --programs, the tests' packages too and the whole suite.
  fs::remove(log);
  ASSERT_EQ(detached("setup").status, 0);
  const auto all = calls();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_NE(all[0].find(" libgtest-dev "), std::string::npos) << all[0];
  EXPECT_NE(all[1].find(" -DVOLIREX_TESTS=ON "), std::string::npos) << all[1];
  EXPECT_EQ(all[2].find("--target"), std::string::npos) << all[2];
  write_script(dir / "build/voli40", "exit 0\n");
  fs::remove(log);
  ASSERT_EQ(detached("run").status, 0);
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls()[0].find(" libgtest-dev "), std::string::npos) << calls()[0];
}

// On a terminal, the long steps show how far they have gone: the packages
// set up of those apt installs, the build's percentage; the line goes when
// the step ends. Each stand-in step lasts three of the line's one-second
// looks, so that a loaded machine still shows it.
TEST_F(Setup, LongStepsShowHowFarTheyHaveGone) {
  stub_normal_user();
  write_script(dir / "stubs/sudo", "echo \"sudo $*\" >> " + quoted(log.string()) + "\n[ \"$1\" = -n ] && shift\nexec \"$@\"\n");
  write_script(dir / "stubs/apt-get", "[ \"$1\" = update ] && exit 0\necho '0 upgraded, 5 newly installed, 0 to remove'\n"
                                      "echo 'Setting up a'\nsleep 3\n");
  write_script(dir / "stubs/cmake", "[ \"$1\" = --build ] || exit 0\necho '[ 40%] Building CXX object x.o'\nsleep 3\n");
  const Shell run = on_terminal("setup");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("volirex:   1 of 5 packages set up"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("volirex:   built 40 %"), std::string::npos) << run.out;
  // Each shown line is taken away before the next step's.
  EXPECT_NE(run.out.find("\033[Kvolirex: configuring"), std::string::npos) << run.out;
  // Not on a terminal: the steps' lines alone.
  const Shell quiet = detached("setup");
  ASSERT_EQ(quiet.status, 0) << quiet.out;
  EXPECT_EQ(quiet.out.find("set up"), std::string::npos) << quiet.out;
  EXPECT_EQ(quiet.out.find("built"), std::string::npos) << quiet.out;
}

// scripts/web serves the page on the port asked for, and refuses one that
// is not a port before it installs or builds anything.
TEST_F(Setup, WebServesOnThePortAskedFor) {
  fs::copy_file(fs::path(VOLIREX_SOURCE_DIR) / "scripts/web", dir / "scripts/web");
  const std::string record = "echo \"$(basename \"$0\") $*\" >> " + quoted(log.string()) + "\n";
  write_script(dir / "scripts/setup", record);
  write_script(dir / "stubs/emcmake", record);
  write_script(dir / "stubs/python3", record);
  const Shell served = detached("web --port 8123");
  ASSERT_EQ(served.status, 0) << served.out;
  ASSERT_FALSE(calls().empty());
  EXPECT_EQ(calls().back(), "python3 web/serve.py build-web/site --port 8123");
  for (const char* bad : {"--port 0", "--port 65536", "--port=08040", "--port x", "--port"}) {
    fs::remove(log);
    const Shell refused = detached(std::string("web ") + bad);
    EXPECT_EQ(refused.status, 2) << bad;
    EXPECT_TRUE(calls().empty()) << bad << ": " << read_text_file(log);
  }
}

// scripts/run: the system starts in the caller's folder, in a UTF-8 locale.
TEST_F(Setup, RunStartsInTheCallersFolderInAUtf8Locale) {
  // The set-up becomes a script that succeeds and does nothing, so only the start itself is under
  // test.
  write_script(dir / "scripts/setup", "exit 0\n");
  // ${LC_ALL-unset} prints "unset" only when the variable does not exist, so the log tells an
  // LC_ALL set by scripts/run from one left alone; locale charmap adds the encoding in force.
  write_script(dir / "build/voli40", "echo \"$(pwd) ${LC_ALL-unset} $(locale charmap)\" >> " +
                                         quoted(log.string()) + "\n");
  fs::create_directories(dir / "here");
  struct Case {
    const char* locale;
    const char* seen;
  };
  // C and POSIX are not UTF-8, so LC_ALL is expected to become C.UTF-8, even over a value the
  // caller gave. A locale that is already UTF-8 is left as it is, with LC_ALL still unset.
  for (const Case& k : {Case{"LANG=C", "C.UTF-8 UTF-8"}, Case{"LANG=C.UTF-8", "unset UTF-8"},
                        Case{"LC_ALL=POSIX", "C.UTF-8 UTF-8"}}) {
    fs::remove(log);
    // The locale variables of the machine running the tests are cleared first, since an inherited
    // LC_ALL would outrank the LANG of a case. The script is called as ../scripts/run, so the
    // caller's folder differs from the checkout.
    const Shell run = shell("cd " + quoted((dir / "here").string()) + " && env -u LC_ALL -u LC_CTYPE -u LANG " +
                            k.locale + " ../scripts/run");
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "volirex: starting voli40 in " + (dir / "here").string() + "\n");
    EXPECT_EQ(read_text_file(log), (dir / "here").string() + " " + k.seen + "\n") << k.locale;
  }
}


// --help answers and starts nothing: no install, no build, no test.
TEST_F(Setup, TheScriptsAnswerHelpAndRunNothing) {
  stub_normal_user();
  stub_sudo();
  for (const char* script : {"run", "test"}) {
    const Shell help = detached(std::string(script) + " --help");
    EXPECT_EQ(help.status, 0) << script;
    EXPECT_EQ(help.out.rfind("Installs what is missing, builds, and ", 0), 0u) << help.out;
    EXPECT_NE(help.out.find("scripts/" + std::string(script) + " --help"), std::string::npos) << help.out;
    const Shell wrong = detached(std::string(script) + " --bogus");
    // A wrong option ends with 2, distinct from the 1 of a failed step.
    EXPECT_EQ(wrong.status, 2) << script;
    EXPECT_EQ(wrong.out, "scripts/" + std::string(script) + ": unknown option '--bogus' (try --help)\n");
  }
  EXPECT_TRUE(calls().empty()) << read_text_file(log);
  // Not even the folder for the logs may have been made.
  EXPECT_FALSE(fs::exists(dir / "build"));
}

// scripts/first-use answers --help and a wrong option, and as a normal user
// refuses before it makes or runs anything.
TEST_F(Setup, FirstUseNeedsRootAndRunsNothingWithout) {
  fs::copy_file(fs::path(VOLIREX_SOURCE_DIR) / "scripts/first-use", dir / "scripts/first-use");
  stub_normal_user();
  stub_sudo();
  const Shell help = detached("first-use --help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Times a first use on a fresh Debian", 0), 0u) << help.out;
  EXPECT_EQ(detached("first-use --bogus").status, 2);
  const Shell user = detached("first-use " + quoted((dir / "root").string()));
  EXPECT_EQ(user.status, 1);
  EXPECT_EQ(user.out, "first-use: needs root (debootstrap, chroot and mount)\n");
  EXPECT_FALSE(fs::exists(dir / "root"));
  EXPECT_TRUE(calls().empty()) << read_text_file(log);
}

// scripts/test: one line a step and ctest's summary last; the steps' own
// output in their logs, and a failed test's lines shown, without the rest.
TEST_F(Setup, TestShowsOneLineAStepAndAFailuresOwnLines) {
  write_script(dir / "scripts/setup", "echo 'volirex: building'\n");
  const std::string record = "echo \"$(basename \"$0\") $*\" >> " + quoted(log.string()) + "\n";
  write_script(dir / "scripts/web", "[ \"$1\" = --packages ] && exit 0\n" + record + "echo page noise\n");
  write_script(dir / "scripts/robustness",
               "[ \"$1\" = --packages ] && exit 0\n" + record +
                   "echo \"noise of $1\"\n[ \"$1\" = suite ] && echo '100% tests passed, 0 tests failed out of 7'\n"
                   "exit 0\n");
  auto ctest = [&](const std::string& lines, int status) {
    write_script(dir / "stubs/ctest", record + "cat <<'EOF'\n" + lines + "EOF\nexit " + std::to_string(status) + "\n");
  };
  ctest("      Start  1: Polar.Best\n 1/2 Test  #1: Polar.Best ....   Passed    0.01 sec\n"
        "      Start  2: Ring.Table\n 2/2 Test  #2: Ring.Table ....   Passed    0.02 sec\n\n"
        "100% tests passed, 0 tests failed out of 2\n",
        0);
  const Shell green = detached("test");
  ASSERT_EQ(green.status, 0) << green.out;
  EXPECT_EQ(green.out,
            "volirex: building\nvolirex: suite\nvolirex: web\nvolirex: robustness-build\n"
            "volirex: robustness-fuzz\nvolirex: robustness-keys\nvolirex: robustness-suite\n"
            "volirex: every step passed; their output is in build/test-logs/\n"
            "sanitizers: 100% tests passed, 0 tests failed out of 7\n"
            "100% tests passed, 0 tests failed out of 2\n");
  EXPECT_NE(read_text_file(dir / "build/test-logs/web.log").find("page noise"), std::string::npos);
  EXPECT_NE(read_text_file(dir / "build/test-logs/robustness-fuzz.log").find("noise of fuzz"), std::string::npos);

  fs::remove(log);
  ctest("      Start  1: Polar.Best\n 1/2 Test  #1: Polar.Best ....   Passed    0.01 sec\n"
        "      Start  2: Ring.Table\n 2/2 Test  #2: Ring.Table ....***Failed    0.02 sec\n"
        "ring_test.cpp:12: Failure\nExpected equality\n\n"
        "50% tests passed, 1 tests failed out of 2\n\nThe following tests FAILED:\n\t  2 - Ring.Table (Failed)\n",
        8);
  Shell red = detached("test");
  EXPECT_EQ(red.status, 1);
  // The seconds the step took depend on the machine's load.
  red.out = std::regex_replace(red.out, std::regex("failed after [0-9]+ s:"), "failed after 0 s:");
  EXPECT_EQ(red.out,
            "volirex: building\nvolirex: suite\nvolirex: suite failed after 0 s:\n"
            " 2/2 Test  #2: Ring.Table ....***Failed    0.02 sec\nring_test.cpp:12: Failure\nExpected equality\n\n"
            "The following tests FAILED:\n\t  2 - Ring.Table (Failed)\n"
            "50% tests passed, 1 tests failed out of 2\n"
            "volirex: the whole output is in build/test-logs/suite.log\n");
  // The steps after it did not run.
  EXPECT_EQ(calls(), std::vector<std::string>{"ctest --test-dir build --output-on-failure --no-tests=error -j " +
                                              shell("nproc").out.substr(0, shell("nproc").out.find('\n')) +
                                              " --timeout 300"});
}

// Every tool the set-up, the build, the package and the tests call is there
// on a minimal Debian (its required and Essential packages) or comes from a
// package the set-up installs, or one such a package depends on.
TEST(SetupPackages, EveryToolTheStepsCallComesFromThem) {
  const fs::path source(VOLIREX_SOURCE_DIR);
  const std::string setup = read_text_file(source / "scripts/setup");
  const auto begin = setup.find("\npackages=(");
  ASSERT_NE(begin, std::string::npos);
  std::set<std::string> listed;
  std::string list = setup.substr(begin + 11, setup.find(')', begin) - begin - 11);
  // The tests' own, which scripts/run leaves out.
  const auto tests = setup.find("\ntest_packages=(");
  ASSERT_NE(tests, std::string::npos);
  list += " " + setup.substr(tests + 16, setup.find(')', tests) - tests - 16);
  for (const std::string extra : {"web", "robustness"})
    list += " " + shell("cd " + quoted(source.string()) + " && scripts/" + extra + " --packages").out;
  std::string word;
  for (char c : list + " ") {
    if (c == ' ' || c == '\n') {
      if (!word.empty()) listed.insert(word);
      word.clear();
    } else {
      word += c;
    }
  }
  ASSERT_TRUE(listed.count("g++") && listed.count("clang") && listed.count("emscripten")) << list;
  // What the listed packages bring in with them, one step down.
  std::set<std::string> brought = listed;
  for (const std::string& package : listed) {
    const Shell depends = shell("dpkg-query -W -f='${Depends}' " + vx::test::quoted(package));
    std::string name;
    for (char c : depends.out + ",") {
      if (c == ',' || c == '|' || c == ' ' || c == '(') {
        if (!name.empty() && name.find(')') == std::string::npos) brought.insert(name.substr(0, name.find(':')));
        name.clear();
        if (c == '(') name = ")";  // a version, skipped up to the next name
      } else if (name != ")") {
        name += c;
      }
    }
  }

  struct Tool {
    const char* name;
    const char* used_by;
  };
  const std::vector<Tool> tools = {
      {"g++", "the build"},           {"cmake", "the build"},
      {"make", "the build"},          {"pkg-config", "the build"},
      {"ctest", "scripts/test"},      {"cpack", "the package"},
      {"dpkg-shlibdeps", "cpack"},    {"file", "cpack's DEB generator"},
      {"dpkg-deb", "the package test"},
      {"xvfb-run", "the window's tests"},
      {"xauth", "xvfb-run"},          {"xdotool", "the window's tests"},
      {"tmux", "the terminal's tests"},
      {"mandoc", "the man pages' test"},
      {"groff", "the man pages' test"},
      {"desktop-file-validate", "the package test"},
      {"update-desktop-database", "the package test"},
      {"update-mime-database", "the package test"},
      {"xdg-mime", "the package test"},
      {"gio", "xdg-mime"},            {"pdftoppm", "the ring page's tests"},
      {"pdfinfo", "the ring page's tests"},
      {"clang", "scripts/robustness"},
      {"emcmake", "scripts/web"},     {"chromium", "scripts/web --test"},
      {"locale", "scripts/run"},      {"script", "these tests"},
      {"setsid", "these tests"},      {"ldd", "the package test"},
  };
  // One dpkg -S for every tool (each call reads the whole file list): its
  // path, and where that is a link, the file it leads to.
  std::string script = "for t in";
  for (const Tool& tool : tools) script += std::string(" ") + tool.name;
  script += "; do p=$(command -v \"$t\") || { echo \"$t\"; continue; }; echo \"$t $p $(readlink -f \"$p\")\"; done";
  const Shell where = shell(script);
  std::map<std::string, std::vector<std::string>> paths;
  std::string all;
  for (const std::string& line : split_lines(where.out)) {
    std::vector<std::string> words = words_of(line);
    for (std::size_t k = 1; k < words.size(); ++k) {
      paths[words[0]].push_back(words[k]);
      all += " " + vx::test::quoted(words[k]);
    }
  }
  std::map<std::string, std::string> owner_of;  // path -> package
  for (const std::string& line : split_lines(shell("dpkg -S" + all + " 2>/dev/null").out)) {
    const auto colon = line.find(": ");
    if (colon == std::string::npos) continue;
    owner_of[line.substr(colon + 2)] = line.substr(0, line.find_first_of(":,"));
  }
  for (const Tool& tool : tools) {
    ASSERT_FALSE(paths[tool.name].empty()) << tool.name << " (" << tool.used_by << ") is not installed";
    std::string package;
    for (const std::string& path : paths[tool.name])
      if (package.empty() && owner_of.count(path)) package = owner_of[path];
    ASSERT_FALSE(package.empty()) << tool.name << ": no package holds " << paths[tool.name][0];
    const Shell kind = shell("dpkg-query -W -f='${Priority} ${Essential}' " + vx::test::quoted(package));
    const bool minimal = kind.out.rfind("required", 0) == 0 || kind.out.find(" yes") != std::string::npos;
    EXPECT_TRUE(minimal || brought.count(package))
        << tool.name << " (" << tool.used_by << ") comes from " << package << " [" << kind.out
        << "], which the set-up does not install";
  }
}

}  // namespace
