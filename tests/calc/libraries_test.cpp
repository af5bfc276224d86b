// The tools load only the libraries they use: no libpng or zlib, which go
// with the pictures they never write; the flight tool writes its barograph
// as one.

#include <gtest/gtest.h>

#include <string>

#include "shell.h"

namespace {

using vx::test::quoted;
using vx::test::shell;
using vx::test::Shell;

TEST(ToolLibraries, NoPictureLibrariesForTheTools) {
  for (const char* tool : {"volirex-calc", "volirex-wing"}) {
    const Shell ldd = shell("ldd " + quoted(std::string(VOLIREX_BIN_DIR) + "/" + tool));
    ASSERT_EQ(ldd.status, 0) << ldd.out;
    EXPECT_NE(ldd.out.find("libstdc++"), std::string::npos) << ldd.out;
    EXPECT_EQ(ldd.out.find("libpng"), std::string::npos) << tool << "\n" << ldd.out;
    EXPECT_EQ(ldd.out.find("libz."), std::string::npos) << tool << "\n" << ldd.out;
  }
  // The programs with a screen still write pictures, and the flight tool.
  for (const char* program : {"voli41", "volirex-flight"}) {
    const Shell ldd = shell("ldd " + quoted(std::string(VOLIREX_BIN_DIR) + "/" + program));
    EXPECT_NE(ldd.out.find("libpng"), std::string::npos) << ldd.out;
  }
}

}  // namespace
