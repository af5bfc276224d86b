// The pictures as PNG files, read back with libpng itself: one bit a pixel,
// the screen's pixels, the print size, nothing left of a failed write.

#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/display.h"
#include "test_platform.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

struct PngFile {
  png_uint_32 width = 0, height = 0;
  int bit_depth = 0, colour_type = 0;
  bool has_phys = false;
  png_uint_32 x_per_unit = 0, y_per_unit = 0;
  int unit = -1;
  std::vector<std::uint8_t> grey;  // unpacked by hand: 0 or 255 a pixel
};

// Reads the file as it is stored, without libpng's transformations.
std::optional<PngFile> read_png(const fs::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return std::nullopt;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  PngFile out;
  std::vector<std::uint8_t> rows;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return std::nullopt;
  }
  png_init_io(png, file);
  png_read_info(png, info);
  int interlace = 0;
  png_get_IHDR(png, info, &out.width, &out.height, &out.bit_depth, &out.colour_type, &interlace, nullptr,
               nullptr);
  out.has_phys = png_get_pHYs(png, info, &out.x_per_unit, &out.y_per_unit, &out.unit) != 0;
  const std::size_t stride = png_get_rowbytes(png, info);
  rows.resize(stride * out.height);
  for (png_uint_32 y = 0; y < out.height; ++y) png_read_row(png, rows.data() + y * stride, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  if (out.bit_depth == 1) {
    for (png_uint_32 y = 0; y < out.height; ++y)
      for (png_uint_32 x = 0; x < out.width; ++x)
        out.grey.push_back(((rows[y * stride + x / 8] >> (7 - x % 8)) & 1) ? 255 : 0);
  }
  return out;
}

class PngInTemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    char pattern[] = "/tmp/volirex-png-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    fs::current_path(dir_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::remove_all(dir_);
  }
  fs::path previous_, dir_;
};

TEST_F(PngInTemporaryDirectory, PrintScreenIsOneBitGreyWithTheRingDrawingsPrintSize) {
  test::TestPlatform platform;
  Display& display = platform.display();
  display.locate(1, 1);
  display.print("VOLIREX 1.1");
  display.line(0, 0, 639, 199);
  display.line(3, 150, 636, 150, 0xF0F0);
  display.ellipse(320, 100, 90, 0.5f);
  ASSERT_EQ(platform.print_screen().picture(), "volirex-0001.png");

  const auto png = read_png("volirex-0001.png");
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width, 640u);
  EXPECT_EQ(png->height, 480u);
  EXPECT_EQ(png->bit_depth, 1);
  EXPECT_EQ(png->colour_type, PNG_COLOR_TYPE_GRAY);
  EXPECT_EQ(png->grey, display.picture());
  // 640 pixels over 9 inches, 480 over 4.75: 2800 and 3978 to the metre.
  ASSERT_TRUE(png->has_phys);
  EXPECT_EQ(png->unit, PNG_RESOLUTION_METER);
  EXPECT_EQ(png->x_per_unit, 2800u);
  EXPECT_EQ(png->y_per_unit, 3978u);
}

TEST_F(PngInTemporaryDirectory, EveryWidthPacksItsLastByteAndGreyIsCutInTwo) {
  // Widths around a byte, each row a different pattern; grey under 128 is ink.
  for (int width : {1, 7, 8, 9, 13, 16, 17}) {
    const int height = 3;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(width) * height);
    std::vector<std::uint8_t> expected(grey.size());
    for (std::size_t i = 0; i < grey.size(); ++i) {
      const std::uint8_t shades[] = {0, 255, 127, 128, 40, 200, 255};
      grey[i] = shades[(i * 5 + i / 3) % 7];
      expected[i] = grey[i] >= 128 ? 255 : 0;
    }
    ASSERT_TRUE(write_png("p.png", grey, width, height)) << width;
    const auto png = read_png("p.png");
    ASSERT_TRUE(png) << width;
    EXPECT_EQ(png->bit_depth, 1);
    EXPECT_EQ(png->grey, expected) << width;
    EXPECT_FALSE(png->has_phys) << "only when asked for";
  }
}

TEST_F(PngInTemporaryDirectory, AFailedWriteLeavesNoPicture) {
  const std::vector<std::uint8_t> grey(640 * 480, 0);
  // The file may grow to 40 bytes: the signature and the header, not the data.
  struct rlimit previous;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  auto old_handler = signal(SIGXFSZ, SIG_DFL);  // the writer itself takes the limit as a full disk
  struct rlimit small = previous;
  small.rlim_cur = 40;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool ok = write_png("big.png", grey, 640, 480);
  setrlimit(RLIMIT_FSIZE, &previous);
  signal(SIGXFSZ, old_handler);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(fs::exists("big.png"));

  // Without the limit the same picture is written whole.
  EXPECT_TRUE(write_png("big.png", grey, 640, 480));
  EXPECT_TRUE(read_png("big.png"));
}

}  // namespace
}  // namespace vx
