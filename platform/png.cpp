// Pictures as 1-bit greyscale PNG: the screen has two colours, so one bit a
// pixel says all of it. Rows are filtered "up" (a framebuffer row repeats two
// or three times in the 480 picture rows, so most rows become zeros) and
// compressed as runs only: measured on the screens of a whole tour this is
// the quickest setting and within a few percent of the smallest.

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/display.h"

namespace vx {

namespace {

constexpr std::size_t kFileBuffer = 1 << 16;  // the whole file in one write

// Paper (grey 128 and up) is a 1 bit, ink a 0; the leftmost pixel in the
// highest bit.
void pack_row(const std::uint8_t* grey, int width, std::uint8_t* out) {
  int x = 0;
  if constexpr (std::endian::native == std::endian::little) {
    // Eight pixels at once: the top bit of each byte, gathered by one
    // multiplication (every product bit lands on a bit of its own), the
    // first byte's into the highest place.
    for (; x + 8 <= width; x += 8) {
      std::uint64_t bytes;
      std::memcpy(&bytes, grey + x, sizeof bytes);
      const std::uint64_t bits = (bytes >> 7) & 0x0101010101010101ull;
      *out++ = static_cast<std::uint8_t>((bits * 0x8040201008040201ull) >> 56);
    }
  }
  for (; x + 8 <= width; x += 8) {
    unsigned v = 0;
    for (int k = 0; k < 8; ++k) v = (v << 1) | (grey[x + k] >> 7);
    *out++ = static_cast<std::uint8_t>(v);
  }
  if (x < width) {
    unsigned v = 0;
    int k = 0;
    for (; x < width; ++x, ++k) v = (v << 1) | (grey[x] >> 7);
    *out = static_cast<std::uint8_t>(v << (8 - k));
  }
}

void on_warning(png_structp, png_const_charp) {}

// Only plain data lives across the setjmp: libpng leaves by longjmp.
bool encode(std::FILE* file, const std::uint8_t* packed, png_uint_32 width, png_uint_32 height,
            std::size_t stride, const PngResolution* resolution) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, on_warning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
  png_set_compression_strategy(png, Z_RLE);
  png_set_compression_level(png, 1);
  if (resolution)
    png_set_pHYs(png, info, resolution->x_per_metre, resolution->y_per_metre, PNG_RESOLUTION_METER);
  png_write_info(png, info);
  for (png_uint_32 y = 0; y < height; ++y) png_write_row(png, packed + y * stride);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool write_png(const std::string& path, const std::vector<std::uint8_t>& grey, int width, int height,
               const PngResolution* resolution, PngTarget target) {
  if (width <= 0 || height <= 0 || grey.size() != static_cast<std::size_t>(width) * height) return false;
  const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
  std::vector<std::uint8_t> packed(stride * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    pack_row(grey.data() + static_cast<std::size_t>(y) * width, width, packed.data() + y * stride);

  const int how = target == PngTarget::create_new ? O_EXCL | O_NOFOLLOW : O_TRUNC;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | how | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) return false;
  struct stat st;
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  std::FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    return false;
  }
  static thread_local char buffer[kFileBuffer];
  std::setvbuf(file, buffer, _IOFBF, sizeof buffer);
  bool ok = encode(file, packed.data(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                   stride, resolution);
  ok = std::fflush(file) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  // No half-written picture stays behind; a device or pipe named as the
  // picture is left alone.
  if (!ok && regular) ::unlink(path.c_str());
  return ok;
}

}  // namespace vx
