/*
 * Turns a page into a PNG file in three stages: the cairo module draws it as grey pixels,
 * png_bytes encodes them, and write_page_bytes stores the result. A stage that fails ends the call
 * with its reason, before the file is written.
 */
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/modules.h"
#include "print/page.h"

namespace vx {

#ifdef VOLIREX_HAVE_CAIRO
bool write_page_png(const Page& page, const std::string& path, std::string& error) {
  if (const std::string problem = page_target_problem(path); !problem.empty()) {
    error = path + ": " + problem;
    return false;
  }
  // Drawn by the page module, as its PDF and SVG are.
  using Render = bool (*)(const Page&, double, std::vector<std::uint8_t>&, int&, int&, std::string&);
  std::string problem;
  // Render must match volirex_page_grey exactly, since the cast hides any difference.
  const auto render = reinterpret_cast<Render>(module_entry("volirex-cairo.so", "volirex_page_grey", problem));
  if (!render) {
    error = path + ": this build writes no PNG page (" + problem + ")";
    return false;
  }
  std::vector<std::uint8_t> grey, bytes;
  int width = 0, height = 0;
  // 200 / 25.4 is about 7.874 dots per mm, so a page 210 mm wide becomes 1654 pixels. The renderer
  // refuses sides above 20000 pixels or rounding to zero.
  if (!render(page, kPagePictureDpi / kMmPerInch, grey, width, height, problem)) {
    error = path + ": " + problem;
    return false;
  }
  // PNG states its resolution in whole pixels per metre: 7874 here.
  const unsigned perMetre = static_cast<unsigned>(std::lround(kPagePictureDpi / kMmPerInch * 1000.0));
  const PngResolution resolution{perMetre, perMetre};
  if (!png_bytes(grey, width, height, &resolution, bytes)) {
    error = path + ": the picture could not be encoded";
    return false;
  }
  return write_page_bytes(bytes, path, error);
}
#else
bool write_page_png(const Page&, const std::string& path, std::string& error) {
  error = path + ": this build writes no PNG page (built without cairo)";
  return false;
}
#endif

}  // namespace vx
