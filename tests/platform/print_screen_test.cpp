#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "test_platform.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

// Runs `action` with the current directory set to `dir`, then goes back.
template <class Action>
void inside(const fs::path& dir, Action action) {
  const fs::path before = fs::current_path();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  action();
  fs::current_path(before);
}

fs::path scratch(const std::string& name) {
  fs::path dir = fs::temp_directory_path() / ("volirex-prtsc-" + std::to_string(getpid())) / name;
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

TEST(PrintScreen, TakesTheFirstFreeNumberSilently) {
  const fs::path dir = scratch("free");
  fs::create_directory(dir / "volirex-0001.png");  // a name in use, even by a folder
  test::TestPlatform platform;
  inside(dir, [&] {
    EXPECT_EQ(platform.print_screen().picture(), "volirex-0002.png");
    EXPECT_EQ(platform.print_screen().picture(), "volirex-0003.png");
  });
  EXPECT_EQ(platform.beeps, 0);
  EXPECT_GT(fs::file_size(dir / "volirex-0003.png"), 0u);
  fs::remove_all(dir.parent_path());
}

// A folder that is gone refuses every new file, to root as well.
TEST(PrintScreen, BeepsWhenThePictureCannotBeWritten) {
  const fs::path dir = scratch("gone");
  test::TestPlatform platform;
  inside(dir, [&] {
    fs::remove(dir);
    EXPECT_EQ(platform.print_screen().picture(), "");
  });
  EXPECT_EQ(platform.beeps, 1);
  fs::remove_all(dir.parent_path());
}

TEST(PrintScreen, BeepsInAReadOnlyFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  const fs::path dir = scratch("readonly");
  fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
  test::TestPlatform platform;
  inside(dir, [&] { EXPECT_EQ(platform.print_screen().picture(), ""); });
  EXPECT_EQ(platform.beeps, 1);
  EXPECT_TRUE(fs::is_empty(dir));
  fs::permissions(dir, fs::perms::owner_all);
  fs::remove_all(dir.parent_path());
}


// A name taken by a link, even one that leads nowhere, is skipped: nothing is
// created through it, here or where it leads. The same for the files a
// screen offers beside the picture.
TEST(PrintScreen, NeverWritesThroughALink) {
  const fs::path dir = scratch("links");
  const fs::path other = dir.parent_path() / "other";
  fs::create_directories(other);
  fs::create_symlink("../other/created.png", dir / "volirex-0001.png");
  fs::create_symlink("../other/created.pdf", dir / "volirex-ring-0002.pdf");
  test::TestPlatform platform;
  std::vector<std::string> stems;
  Platform::PrintExtra extra{"volirex-ring-", {".pdf"}, [&stems](const std::string& stem, std::string&) {
                               stems.push_back(stem);
                               return true;
                             }};
  inside(dir, [&] {
    PrintOffer offer(platform, extra);
    EXPECT_EQ(platform.print_screen().picture(), "volirex-0003.png");
  });
  EXPECT_EQ(platform.beeps, 0);
  EXPECT_EQ(stems, std::vector<std::string>{"volirex-ring-0003"});
  EXPECT_TRUE(fs::is_empty(other));
  EXPECT_TRUE(fs::is_symlink(dir / "volirex-0001.png"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir / "volirex-0003.png")));
  fs::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace vx
