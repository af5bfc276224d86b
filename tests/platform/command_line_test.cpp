/*
 * Runs programs of the build as separate processes with one argument each and compares exit
 * status, standard output and standard error with fixed text. `ask` builds the shell command,
 * collects both streams through files in a scratch directory and removes that directory before
 * returning.
 */
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

struct Answer {
  // Stays -1 when the program ends by a signal, which matches no expected exit status.
  int status = -1;
  std::string out, err;
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs a program of the build with one argument, stdin closed and no
// display, so that one which started its screen instead would fail or hang
// visibly rather than pass.
Answer ask(const std::string& program, const std::string& arg) {
  // The process id keeps test processes running side by side out of each other's files.
  const fs::path dir = fs::temp_directory_path() / ("volirex-cli-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path out = dir / "out", err = dir / "err";
  const std::string command = "cd '" + dir.string() + "' && env -u DISPLAY -u WAYLAND_DISPLAY VOLIREX_DISPLAY=headless '" +
                              (fs::path(VOLIREX_BIN_DIR) / program).string() + "' '" + arg + "' </dev/null >'" +
                              out.string() + "' 2>'" + err.string() + "'";
  Answer a;
  const int raw = std::system(command.c_str());
  // system() returns a wait status, not the exit code, so the code has to be unpacked before it
  // can be compared with 0 or 2.
  a.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  a.out = slurp(out);
  a.err = slurp(err);
  // This has to be looked up before remove_all. The file in the working directory is taken as the
  // sign that the program went on past its arguments.
  const bool wrote_files = fs::exists(dir / "VLX.VLX");
  fs::remove_all(dir);
  EXPECT_FALSE(wrote_files) << program << " " << arg << " started the system";
  return a;
}

class CommandLine : public testing::TestWithParam<const char*> {};

TEST_P(CommandLine, VersionIsOneLineOnStdout) {
  const Answer a = ask(GetParam(), "--version");
  EXPECT_EQ(a.status, 0);
  EXPECT_EQ(a.out, std::string(GetParam()) + " (VOLIREX) 1.1\n");
  EXPECT_EQ(a.err, "");
}

TEST_P(CommandLine, HelpIsOneScreenOnStdout) {
  const Answer a = ask(GetParam(), "--help");
  EXPECT_EQ(a.status, 0);
  // rfind from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(a.out.rfind(std::string("usage: ") + GetParam() + " ", 0), 0u) << a.out;
  EXPECT_NE(a.out.find("--version"), std::string::npos);
  int lines = 0;
  std::istringstream in(a.out);
  for (std::string line; std::getline(in, line);) {
    ++lines;
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_LE(lines, 43);  // volirex-calc lists its analyses, fields and the air
  EXPECT_EQ(a.err, "");
}

TEST_P(CommandLine, UnknownOptionIsRefusedOnOneLine) {
  const Answer a = ask(GetParam(), "--x");
  EXPECT_EQ(a.status, 2);
  EXPECT_EQ(a.out, "");
  EXPECT_EQ(a.err, std::string(GetParam()) + ": unknown option '--x' (try --help)\n");
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLine, testing::Values("voli40", "voli41", "voli42", "volirex-calc", "volirex-wing",
                                                                 "volirex-flight"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // Test names may not hold a hyphen, so volirex-calc becomes
                           // volirex_calc.
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

// voli40 alone starts from a data file (its own tests); the programs it hands
// over to take none.
TEST(CommandLine, TheProgramsHandedOverToTakeNoOperand) {
  for (const std::string program : {"voli41", "voli42"}) {
    const Answer a = ask(program, "aile.vlx");
    EXPECT_EQ(a.status, 2);
    EXPECT_EQ(a.err, program + ": unexpected argument 'aile.vlx' (try --help)\n");
  }
}

}  // namespace
