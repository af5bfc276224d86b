// The tools read a text input (.plr, points) only up to a bound far above
// any real file: a larger one is refused in one line, without reading it.

#include <gtest/gtest.h>

#include <fstream>

#include "e2e.h"
#include "wing/input.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(BoundedInput, ATextInputPastTheBoundIsRefusedWithoutReadingIt) {
  const fs::path dir = test::fresh_dir("bounded");
  // A real polar line, then a sparse tail to just past the bound.
  for (const std::string name : {"BIG.plr", "BIG.csv"}) {
    std::ofstream(dir / name) << "100, 80, 38, -0.9, 55, -1.2, 80, -2.5\n";
    fs::resize_file(dir / name, wing::kLargestTextInput + 1);
  }
  std::ofstream(dir / "FITS.plr") << "100, 80, 38, -0.9, 55, -1.2, 80, -2.5\n";
  fs::resize_file(dir / "FITS.plr", wing::kLargestTextInput);
  struct Case {
    std::string tool;
    std::vector<std::string> args;
    std::string file;
  };
  const std::vector<Case> cases = {
      {"volirex-wing", {"import", "BIG.plr", "-o", "AILE.VLX"}, "BIG.plr"},
      {"volirex-wing", {"import", "BIG.csv", "--units", "kmh,ms", "-o", "AILE.VLX"}, "BIG.csv"},
      {"volirex-calc", {"--plr", "BIG.plr", "polar"}, "BIG.plr"},
  };
  for (const Case& c : cases) {
    const test::ToolRun run = test::run_tool(test::bin_dir() / c.tool, c.args, dir);
    EXPECT_EQ(run.status, 3) << c.tool;
    EXPECT_EQ(run.err, c.tool + ": " + c.file + ": larger than 16 MiB, more than any polar or flight log\n");
    EXPECT_FALSE(fs::exists(dir / "AILE.VLX"));
  }
  // At the bound it is read, and judged as a polar: its NULs are no number.
  const test::ToolRun fits = test::run_tool(test::bin_dir() / "volirex-wing", {"import", "FITS.plr", "-o", "AILE.VLX"}, dir);
  EXPECT_EQ(fits.status, 3);
  EXPECT_EQ(fits.err.find("larger than"), std::string::npos) << fits.err;
}

}  // namespace
}  // namespace vx
