// The page written through cairo, as PDF or SVG. Page units are points; the
// layout's millimetres are turned into points here, so the strokes carry no
// transformation and the files read in physical units.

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

void stroke_line(cairo_t* cr, const PrintLine& l) {
  cairo_set_line_width(cr, pt(l.width));
  use_dashes(cr, l.dashed);
  cairo_move_to(cr, pt(l.from.x), pt(l.from.y));
  cairo_line_to(cr, pt(l.to.x), pt(l.to.y));
  cairo_stroke(cr);
}

void draw_page(cairo_t* cr, const Page& page) {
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
    cairo_set_line_width(cr, pt(circle.width));
    use_dashes(cr, circle.dashed);
    cairo_arc(cr, pt(circle.centre.x), pt(circle.centre.y), pt(circle.radius), 0.0, 2.0 * 3.14159265358979323846);
    cairo_stroke(cr);
  }
  for (const PrintLine& line : page.lines) stroke_line(cr, line);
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

// Where cairo's bytes go: the file, with a count of what it took and the
// first error, which cairo itself may not pass on.
struct Sink {
  std::FILE* file;
  long long written = 0;
  int error = 0;
};

cairo_status_t to_file(void* closure, const unsigned char* data, unsigned int length) {
  Sink& sink = *static_cast<Sink*>(closure);
  if (sink.error != 0) return CAIRO_STATUS_WRITE_ERROR;
  const std::size_t n = std::fwrite(data, 1, length, sink.file);
  sink.written += static_cast<long long>(n);
  if (n == length) return CAIRO_STATUS_SUCCESS;
  sink.error = errno != 0 ? errno : EIO;
  return CAIRO_STATUS_WRITE_ERROR;
}

enum class Kind { pdf, svg };

// Into a temporary file beside the target, then renamed over it when every
// byte cairo gave is in the file: a failure at any point leaves the target
// as it was and no temporary file behind.
bool write_page(const Page& page, const std::string& path, Kind kind, std::string& error) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string temp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  auto fail = [&](const std::string& why) {
    error = path + ": " + why;
    return false;
  };
  if (target.filename().empty()) return fail("not a file name");
  if (const std::string problem = page_target_problem(path); !problem.empty()) return fail(problem);
  const int fd = ::mkstemp(temp.data());
  if (fd < 0) return fail(std::strerror(errno));
  // mkstemp keeps the file to its owner; a page is as readable as any file made here.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  Sink sink{::fdopen(fd, "wb")};
  if (sink.file == nullptr) {
    const int why = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    return fail(std::strerror(why));
  }

  const double w = pt(page.width), h = pt(page.height);
  cairo_surface_t* surface = kind == Kind::pdf ? cairo_pdf_surface_create_for_stream(to_file, &sink, w, h)
                                               : cairo_svg_surface_create_for_stream(to_file, &sink, w, h);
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

  std::string why;
  if (sink.error != 0) why = std::strerror(sink.error);
  else if (status != CAIRO_STATUS_SUCCESS) why = cairo_status_to_string(status);
  if (std::fflush(sink.file) != 0 || ::fsync(fileno(sink.file)) != 0) {
    if (why.empty()) why = std::strerror(errno);
  }
  // The file holds what was given, to its end.
  struct stat st {};
  if (why.empty() && (::fstat(fileno(sink.file), &st) != 0 || st.st_size != sink.written || sink.written == 0))
    why = "the file came out short";
  if (std::fclose(sink.file) != 0 && why.empty()) why = std::strerror(errno);
  if (why.empty() && std::rename(temp.c_str(), path.c_str()) != 0) why = std::strerror(errno);
  if (!why.empty()) {
    ::unlink(temp.c_str());
    return fail(why);
  }
  return true;
}

}  // namespace

}  // namespace vx

// The module's entries, which the library's page writers open when a page
// is to be written: cairo is loaded only then.
extern "C" bool volirex_page_pdf(const vx::Page& page, const std::string& path, std::string& error) {
  return vx::write_page(page, path, vx::Kind::pdf, error);
}

extern "C" bool volirex_page_svg(const vx::Page& page, const std::string& path, std::string& error) {
  return vx::write_page(page, path, vx::Kind::svg, error);
}
