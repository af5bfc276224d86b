// Pictures as 1-bit greyscale PNG: the screen has two colours, so one bit a
// pixel says all of it. Rows are filtered "up" (a framebuffer row repeats two
// or three times in the 480 picture rows, so most rows become zeros) and
// compressed as runs only: measured on the screens of a whole tour this is
// the quickest setting and within a few percent of the smallest.

#include <png.h>
#include <zlib.h>

#include <bit>
#include <csetjmp>
#include <cstring>
#include <new>

#include "platform/display.h"
#include "platform/failure.h"
#include "platform/files.h"

namespace vx {

namespace {

constexpr std::size_t kEncodedGuess = 1 << 14;  // a screen's picture takes a few KiB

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

// The encoded bytes gather in memory; the file is written whole afterwards.
void to_memory(png_structp png, png_bytep data, png_size_t length) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    out.insert(out.end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");  // leaves by longjmp, never through C
  }
}

void no_flush(png_structp) {}

// Only plain data lives across the setjmp: libpng leaves by longjmp.
bool encode(std::vector<std::uint8_t>* out, const std::uint8_t* packed, png_uint_32 width, png_uint_32 height,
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
  png_set_write_fn(png, out, to_memory, no_flush);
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

bool png_bytes(const std::vector<std::uint8_t>& grey, int width, int height, const PngResolution* resolution,
               std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  if (width <= 0 || height <= 0 || grey.size() != static_cast<std::size_t>(width) * height) return false;
  const std::size_t stride = (static_cast<std::size_t>(width) + 7) / 8;
  std::vector<std::uint8_t> packed(stride * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y)
    pack_row(grey.data() + static_cast<std::size_t>(y) * width, width, packed.data() + y * stride);
  bytes.reserve(kEncodedGuess);
  return encode(&bytes, packed.data(), static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), stride,
                resolution);
}

bool write_png(const std::string& path, const std::vector<std::uint8_t>& grey, int width, int height,
               const PngResolution* resolution, PngTarget target) {
  std::vector<std::uint8_t> bytes;
  if (!png_bytes(grey, width, height, resolution, bytes)) return false;
  // Written as every file is: whole or not at all.
  FileSystem files;
  files.hostPaths = true;
  try {
    if (target == PngTarget::create_new)
      files.write(path, bytes, Durability::whole, Placing::new_name);
    else
      files.write(path, bytes, Durability::scratch);
  } catch (const Failure&) {
    return false;
  }
  return true;
}

}  // namespace vx
