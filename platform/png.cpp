#include <png.h>

#include <cstring>

#include "platform/display.h"

namespace vx {

bool write_png(const std::string& path, const std::vector<std::uint8_t>& grey, int width, int height) {
  if (width <= 0 || height <= 0 || grey.size() != static_cast<std::size_t>(width) * height) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_GRAY;
  // The simplified writer removes a half-written file when it fails.
  const int ok = png_image_write_to_file(&image, path.c_str(), 0, grey.data(), width, nullptr);
  png_image_free(&image);
  return ok != 0;
}

}  // namespace vx
