// The README's pictures are the screens as the build shows them today.

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e.h"

namespace {

namespace fs = std::filesystem;

// Has scripts/pictures draw the screens into a scratch folder and compares each picture pixel by
// pixel with the committed one of the same name. decode gives an empty Grey when a file cannot be
// read, so a missing committed picture counts as a difference.
struct Grey {
  int width = 0, height = 0;
  std::vector<unsigned char> pixels;
};

// The pixels alone, whatever the PNG's encoding and chunks.
Grey decode(const fs::path& path) {
  Grey g;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return g;
  // libpng converts to one byte a pixel, so a screen takes 640 x 480 = 307200 bytes.
  image.format = PNG_FORMAT_GRAY;
  g.pixels.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, g.pixels.data(), 0, nullptr)) return {};
  g.width = static_cast<int>(image.width);
  g.height = static_cast<int>(image.height);
  return g;
}

TEST(Pictures, TheCommittedPicturesAreTheScreensOfThisBuild) {
  const fs::path out = vx::test::fresh_dir("pictures");
  const std::string command = "VOLIREX_BUILD_DIR='" + std::string(VOLIREX_BIN_DIR) + "' '" +
                              std::string(VOLIREX_SOURCE_DIR) + "/scripts/pictures' '" + out.string() +
                              "' >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const fs::path committed = fs::path(VOLIREX_SOURCE_DIR) / "docs/pictures";
  int compared = 0;
  for (const auto& entry : fs::directory_iterator(out)) {
    const Grey made = decode(entry.path());
    const Grey kept = decode(committed / entry.path().filename());
    // Two unreadable files would compare equal, both empty; the size check rules that out.
    ASSERT_EQ(made.width, 640) << entry.path().filename();
    ASSERT_EQ(made.height, 480);
    EXPECT_TRUE(made.pixels == kept.pixels)
        << "docs/pictures/" << entry.path().filename().string() << " is out of date: run scripts/pictures";
    ++compared;
  }
  // With nothing drawn the loop above would pass without comparing.
  EXPECT_EQ(compared, 3);
}

}  // namespace
