// The true-size ring page written through cairo, as PDF or SVG. Page units
// are points; the layout's millimetres are turned into points here, so the
// strokes carry no transformation and the files read in physical units.

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "ring/ring_print.h"

namespace vx {

namespace {

double pt(double mm) { return mm * kPointsPerInch / kMmPerInch; }

const char* family(PrintFont font) { return font == PrintFont::mono ? "DejaVu Sans Mono" : "DejaVu Sans"; }

void use_font(cairo_t* cr, PrintFont font, double points) {
  cairo_select_font_face(cr, family(font), CAIRO_FONT_SLANT_NORMAL,
                         font == PrintFont::sansBold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, points);
}

void stroke_line(cairo_t* cr, const PrintLine& l) {
  cairo_set_line_width(cr, pt(l.width));
  cairo_move_to(cr, pt(l.from.x), pt(l.from.y));
  cairo_line_to(cr, pt(l.to.x), pt(l.to.y));
  cairo_stroke(cr);
}

void draw_page(cairo_t* cr, const RingPrint& page) {
  cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.0, 0.0, 0.0);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);  // ticks exactly as long as laid out

  for (const PrintCircle& circle : page.circles) {
    cairo_new_path(cr);
    cairo_set_line_width(cr, pt(circle.width));
    if (circle.dashed) {
      const double dashes[] = {pt(2.0), pt(1.5)};
      cairo_set_dash(cr, dashes, 2, 0.0);
    }
    cairo_arc(cr, pt(circle.centre.x), pt(circle.centre.y), pt(circle.radius), 0.0, 2.0 * 3.14159265358979323846);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0.0);
  }
  for (const PrintLine& mark : page.marks) stroke_line(cr, mark);
  for (const RingPrint::Tick& tick : page.ticks) stroke_line(cr, tick.line);
  for (const PrintLine& mark : page.ruler) stroke_line(cr, mark);

  use_font(cr, PrintFont::sans, kLabelPoints);
  for (const PrintLabel& label : page.labels) {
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

cairo_status_t to_file(void* closure, const unsigned char* data, unsigned int length) {
  return std::fwrite(data, 1, length, static_cast<std::FILE*>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                   : CAIRO_STATUS_WRITE_ERROR;
}

enum class Kind { pdf, svg };

// Into a temporary file beside the target, then renamed over it: a failure
// at any point leaves the target as it was and no temporary file behind.
bool write_page(const RingPrint& page, const std::string& path, Kind kind, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  auto fail = [&](const std::string& why) {
    error = path + ": " + why;
    return false;
  };
  if (target.filename().empty()) return fail("not a file name");
  if (const std::string problem = ring_print_problem(page); !problem.empty()) return fail(problem);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(std::strerror(errno));
  // mkstemp keeps the file to its owner; a page is as readable as any file made here.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  std::FILE* out = ::fdopen(fd, "wb");
  if (out == nullptr) {
    const int why = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(std::strerror(why));
  }

  const double w = pt(page.width), h = pt(page.height);
  cairo_surface_t* surface = kind == Kind::pdf ? cairo_pdf_surface_create_for_stream(to_file, out, w, h)
                                               : cairo_svg_surface_create_for_stream(to_file, out, w, h);
  if (kind == Kind::pdf) {
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, "Anneau de MacCready");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "VOLIREX");
  }
  cairo_t* cr = cairo_create(surface);
  draw_page(cr, page);
  cairo_status_t status = cairo_status(cr);
  cairo_destroy(cr);
  cairo_surface_finish(surface);
  if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
  cairo_surface_destroy(surface);

  bool written = status == CAIRO_STATUS_SUCCESS;
  std::string why = written ? "" : cairo_status_to_string(status);
  if (std::fflush(out) != 0 || ::fsync(fileno(out)) != 0) {
    if (written) why = std::strerror(errno);
    written = false;
  }
  if (std::fclose(out) != 0 && written) {
    why = std::strerror(errno);
    written = false;
  }
  if (written && std::rename(temp.c_str(), path.c_str()) != 0) {
    why = std::strerror(errno);
    written = false;
  }
  if (!written) {
    ::unlink(temp.c_str());
    return fail(why);
  }
  return true;
}

}  // namespace

}  // namespace vx

// The module's entries, which the library's page writers open when a page
// is to be written: cairo is loaded only then.
extern "C" bool volirex_ring_pdf(const vx::RingPrint& page, const std::string& path, std::string& error) {
  return vx::write_page(page, path, vx::Kind::pdf, error);
}

extern "C" bool volirex_ring_svg(const vx::RingPrint& page, const std::string& path, std::string& error) {
  return vx::write_page(page, path, vx::Kind::svg, error);
}
