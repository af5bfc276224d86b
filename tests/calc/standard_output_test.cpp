// The tools' standard output checked to its end: output that cannot be
// written (a full disk, here /dev/full) is status 3 with one line on stderr,
// never status 0 with the text cut.

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e.h"
#include "frame/working_file.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Runs a tool of the build in `dir` with its standard output on `out`.
test::ToolRun run_into(const std::string& tool, const std::vector<std::string>& args, const fs::path& dir,
                       const char* out) {
  const fs::path exe = test::bin_dir() / tool;
  const fs::path errFile = dir / ".tool-stderr";
  std::vector<std::string> argv_text{exe.string()};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int o = open(out, O_WRONLY);
    const int e = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (o < 0 || e < 0) _exit(127);
    dup2(o, 1);
    dup2(e, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  test::ToolRun run;
  run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
  run.err = test::read_text_file(errFile);
  fs::remove(errFile);
  return run;
}

TEST(StandardOutput, AnOutputThatCannotBeWrittenIsStatusThree) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const fs::path dir = test::fresh_dir("stdout-full");
  FlightData d;
  set_defaults(d);
  std::string name = (dir / "AILE.VLX").string();
  FileSystem files;
  files.hostPaths = true;
  write_working_file(files, d, name, Writer::voli41);
  struct Case {
    std::string tool;
    std::vector<std::string> args;
  };
  const std::vector<Case> cases = {
      {"volirex-calc", {"polar", "cruise", "course", "xc"}},  // well past one buffer
      {"volirex-calc", {"polar"}},                            // within one
      {"volirex-calc", {"--help"}},
      {"volirex-calc", {"--version"}},
      {"volirex-wing", {"show", "AILE.VLX"}},
      {"volirex-wing", {"--help"}},
      {"voli40", {"--help"}},
      {"voli42", {"--version"}},
  };
  for (const Case& c : cases) {
    const std::string what = c.tool + " " + c.args[0] + " (" + std::to_string(c.args.size()) + ")";
    const test::ToolRun full = run_into(c.tool, c.args, dir, "/dev/full");
    EXPECT_EQ(full.status, 3) << what;
    // The reason where the last write gave it; a write that failed while the
    // output went on leaves only the fact.
    const std::string prefix = c.tool + ": standard output: ";
    const bool one_of = full.err == prefix + "No space left on device\n" || full.err == prefix + "write error\n";
    EXPECT_TRUE(one_of) << what << ": " << full.err;
    // The same run into a file that takes it: status 0, nothing on stderr.
    const test::ToolRun fine = run_into(c.tool, c.args, dir, "/dev/null");
    EXPECT_EQ(fine.status, 0) << what;
    EXPECT_EQ(fine.err, "") << what;
  }
}

}  // namespace
}  // namespace vx
