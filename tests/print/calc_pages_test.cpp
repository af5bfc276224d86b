// volirex-calc's pages, ring and card alike: a write cut short is status 3
// with the old file whole, and a target that is not a regular file is
// refused, status 3, with nothing touched.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "print/page.h"
#include "ring/support_print.h"

namespace vx::test {
namespace {

const char* const kOptions[] = {"--ring-pdf", "--ring-svg", "--card-pdf", "--card-svg"};

ToolRun calc(const std::vector<std::string>& args, const fs::path& dir) {
  return run_tool(bin_dir() / "volirex-calc", args, dir);
}

TEST(CalcPages, AFullDiskIsStatusThreeAndTheOldFileWhole) {
  if (!page_print_available()) GTEST_SKIP() << "built without cairo";
  const fs::path dir = fresh_dir("calc-full");
  for (const char* option : kOptions) {
    { std::ofstream(dir / "page") << "old page"; }
    // Room for 8 KiB: every page is larger. The limit reaches the tool.
    ToolRun c;
    with_file_size_limit(8192, [&] { c = calc({"--set", "ballast=30", option, "page"}, dir); });
    EXPECT_EQ(c.status, 3) << option;
    EXPECT_EQ(c.err, "volirex-calc: page: File too large\n") << option;
    EXPECT_EQ(c.out, "");
    EXPECT_EQ(read_text_file(dir / "page"), "old page") << option;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << option;
  }
}

TEST(CalcPages, SpecialFilesAreRefusedAndLeftAlone) {
  if (!page_print_available()) GTEST_SKIP() << "built without cairo";
  const fs::path dir = fresh_dir("calc-special");
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  { std::ofstream(dir / "kept") << "kept"; }
  fs::create_symlink("kept", dir / "link");
  for (const char* option : kOptions) {
    for (const std::string target : {"fifo", "link", "/dev/null"}) {
      const ToolRun c = calc({option, target}, dir);
      EXPECT_EQ(c.status, 3) << option << " " << target;
      EXPECT_EQ(c.err, "volirex-calc: " + target + ": not a regular file, left as it is\n");
    }
  }
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(fs::is_symlink(dir / "link"));
  EXPECT_EQ(read_text_file(dir / "kept"), "kept");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 3);
}

// SIGTERM at every moment of a run that writes a card as PDF and SVG: each
// run ends by the signal or whole, and none leaves a temporary file or a
// page cut short.
TEST(CalcPages, ASignalAtAnyMomentLeavesNoTemporaryFile) {
  if (!page_print_available()) GTEST_SKIP() << "built without cairo";
  const fs::path dir = fresh_dir("calc-signalled");
  const std::string exe = (bin_dir() / "volirex-calc").string();
  for (int run = 0; run < 60; ++run) {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(dir.c_str()) != 0) _exit(127);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execl(exe.c_str(), exe.c_str(), "--card-pdf", "c.pdf", "--card-svg", "c.svg", static_cast<char*>(nullptr));
      _exit(127);
    }
    // From the start of the run to past its end (some 50 ms).
    std::this_thread::sleep_for(std::chrono::microseconds(1000 * run));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE((WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) || (WIFEXITED(status) && WEXITSTATUS(status) == 0))
        << run << ": " << status;
  }
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    EXPECT_TRUE(name == "c.pdf" || name == "c.svg") << name;
    if (name == "c.pdf") {
      EXPECT_EQ(output_of("pdfinfo '" + e.path().string() + "' >/dev/null 2>&1 && echo whole"), "whole\n");
    }
  }
}

}  // namespace
}  // namespace vx::test
