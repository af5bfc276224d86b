// The page drawn through cairo, as the bytes of a PDF or SVG file (the
// library writes them as every file). Page units are points; the
// layout's millimetres are turned into points here, so the strokes carry no
// transformation and the files read in physical units.

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "print/page.h"

namespace vx {

namespace {

double pt(double mm) { return mm * kPointsPerInch / kMmPerInch; }

const char* family(PrintFont font) {
  return font == PrintFont::mono || font == PrintFont::monoBold ? "DejaVu Sans Mono" : "DejaVu Sans";
}

void use_font(cairo_t* cr, PrintFont font, double points) {
  const bool bold = font == PrintFont::sansBold || font == PrintFont::monoBold;
  cairo_select_font_face(cr, family(font), CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, points);
}

void use_dashes(cairo_t* cr, bool dashed) {
  if (dashed) {
    const double dashes[] = {pt(2.0), pt(1.5)};
    cairo_set_dash(cr, dashes, 2, 0.0);
  } else {
    cairo_set_dash(cr, nullptr, 0, 0.0);
  }
}

void stroke_line(cairo_t* cr, const PrintLine& l, double least) {
  cairo_set_line_width(cr, std::max(pt(l.width), least));
  use_dashes(cr, l.dashed);
  cairo_move_to(cr, pt(l.from.x), pt(l.from.y));
  cairo_line_to(cr, pt(l.to.x), pt(l.to.y));
  cairo_stroke(cr);
}

// `least`: the thinnest stroke drawn, pt: a picture's pixel, so that a
// hairline of the page does not fall between its pixels; 0 on paper.
void draw_page(cairo_t* cr, const Page& page, double least = 0.0) {
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  for (const PrintBox& box : page.boxes) {
    cairo_set_source_rgb(cr, box.grey, box.grey, box.grey);
    cairo_rectangle(cr, pt(box.corner.x), pt(box.corner.y), pt(box.width), pt(box.height));
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);  // ticks exactly as long as laid out

  for (const PrintCircle& circle : page.circles) {
    cairo_new_path(cr);
    cairo_set_line_width(cr, std::max(pt(circle.width), least));
    use_dashes(cr, circle.dashed);
    cairo_arc(cr, pt(circle.centre.x), pt(circle.centre.y), pt(circle.radius), 0.0, 2.0 * 3.14159265358979323846);
    cairo_stroke(cr);
  }
  for (const PrintLine& line : page.lines) stroke_line(cr, line, least);
  use_dashes(cr, false);

  for (const PrintLabel& label : page.labels) {
    use_font(cr, PrintFont::sans, label.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, label.text.c_str(), &e);
    const PagePoint box = label_box_centre(label, e.width * kMmPerInch / kPointsPerInch,
                                           e.height * kMmPerInch / kPointsPerInch);
    cairo_move_to(cr, pt(box.x) - (e.x_bearing + e.width / 2.0), pt(box.y) - (e.y_bearing + e.height / 2.0));
    cairo_show_text(cr, label.text.c_str());
  }
  for (const PrintText& text : page.texts) {
    use_font(cr, text.font, text.size);
    cairo_move_to(cr, pt(text.at.x), pt(text.at.y));
    cairo_show_text(cr, text.text.c_str());
  }
  cairo_show_page(cr);
}

// Where cairo's bytes go: memory, with the first error, which cairo itself
// may not pass on.
struct Sink {
  std::vector<std::uint8_t>& bytes;
  bool failed = false;
};

cairo_status_t to_memory(void* closure, const unsigned char* data, unsigned int length) {
  Sink& sink = *static_cast<Sink*>(closure);
  if (sink.failed) return CAIRO_STATUS_WRITE_ERROR;
  try {
    sink.bytes.insert(sink.bytes.end(), data, data + length);
  } catch (const std::bad_alloc&) {
    sink.failed = true;  // never an exception through cairo
    return CAIRO_STATUS_NO_MEMORY;
  }
  return CAIRO_STATUS_SUCCESS;
}

enum class Kind { pdf, svg };

// The whole file in memory: the library writes it as it writes every file.
bool render_page(const Page& page, Kind kind, std::vector<std::uint8_t>& bytes, std::string& error) {
  bytes.clear();
  Sink sink{bytes};
  const double w = pt(page.width), h = pt(page.height);
  cairo_surface_t* surface = kind == Kind::pdf ? cairo_pdf_surface_create_for_stream(to_memory, &sink, w, h)
                                               : cairo_svg_surface_create_for_stream(to_memory, &sink, w, h);
  if (kind == Kind::pdf) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, page.title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "VOLIREX");
  }
  cairo_t* cr = cairo_create(surface);
  draw_page(cr, page);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);
  if (sink.failed) status = CAIRO_STATUS_NO_MEMORY;
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    return false;
  }
  if (bytes.empty()) {
    error = "cairo gave no page";
    return false;
  }
  return true;
}

// The page as a grey picture at `dotsPerMm`, one byte a pixel (0 ink, 255
// paper), rows top to bottom.
bool render_grey(const Page& page, double dotsPerMm, std::vector<std::uint8_t>& grey, int& width, int& height,
                 std::string& error) {
  grey.clear();
  width = static_cast<int>(std::lround(page.width * dotsPerMm));
  height = static_cast<int>(std::lround(page.height * dotsPerMm));
  if (width <= 0 || height <= 0 || width > 20000 || height > 20000) {
    error = "a page of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  const double pixelsPerPoint = dotsPerMm * kMmPerInch / kPointsPerInch;
  cairo_scale(cr, pixelsPerPoint, pixelsPerPoint);
  draw_page(cr, page, 1.0 / pixelsPerPoint);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  if (status == CAIRO_STATUS_SUCCESS) {
    try {
      grey.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      const unsigned char* data = cairo_image_surface_get_data(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(data + static_cast<std::size_t>(y) * stride);
        for (int x = 0; x < width; ++x) {
          const std::uint32_t p = row[x];  // xRGB: the page is grey, any channel tells
          grey[static_cast<std::size_t>(y) * width + x] =
              static_cast<std::uint8_t>((((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff)) / 3);
        }
      }
    } catch (const std::bad_alloc&) {
      status = CAIRO_STATUS_NO_MEMORY;
    }
  }
  cairo_surface_destroy(surface);
  if (status != CAIRO_STATUS_SUCCESS) {
    error = cairo_status_to_string(status);
    grey.clear();
    return false;
  }
  return true;
}

}  // namespace

}  // namespace vx

// The module's entries, which the library's page writers open when a page
// is to be written: cairo is loaded only then. Each gives the file's bytes,
// or false with the reason.
extern "C" bool volirex_page_pdf_bytes(const vx::Page& page, std::vector<std::uint8_t>& bytes, std::string& error) {
  return vx::render_page(page, vx::Kind::pdf, bytes, error);
}

extern "C" bool volirex_page_grey(const vx::Page& page, double dotsPerMm, std::vector<std::uint8_t>& grey, int& width,
                                  int& height, std::string& error) {
  return vx::render_grey(page, dotsPerMm, grey, width, height, error);
}

extern "C" bool volirex_page_svg_bytes(const vx::Page& page, std::vector<std::uint8_t>& bytes, std::string& error) {
  return vx::render_page(page, vx::Kind::svg, bytes, error);
}
