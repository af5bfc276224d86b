#pragma once
// A printed page laid out in millimetres: circles, lines and texts, with
// its writers (PDF and SVG through cairo, and a plain SVG without it). The
// ring and the cockpit card each lay out their own page on this; nothing
// here knows what a page shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

enum class Paper { a4, letter };
std::optional<Paper> paper_named(std::string_view name);  // "a4", "letter"
// The machine's paper, as its other programs find it: PAPERSIZE, else the
// first word of /etc/papersize; A4 unless either names Letter.
Paper machine_paper();

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;
constexpr double kLabelPoints = 8.0;  // a label's size unless it says otherwise

// Page coordinates: millimetres from the top left corner, y downward.
struct PagePoint {
  double x, y;
};

struct PrintCircle {
  PagePoint centre;
  double radius;
  double width;  // of the stroke, mm
  bool dashed;
};

struct PrintLine {
  PagePoint from, to;
  double width;  // mm
  bool dashed = false;  // a cut line
};

enum class PrintFont { sans, sansBold, mono, monoBold };

// A filled rectangle without a stroke: a shade behind a row.
struct PrintBox {
  PagePoint corner;      // top left
  double width, height;  // mm
  double grey;           // 0 black to 1 white
};

// Text on its baseline, starting at `at` (left aligned).
struct PrintText {
  std::string text;  // UTF-8
  PagePoint at;
  PrintFont font;
  double size;  // points
};

// A text placed by its box, upright: the box lies just outside `anchor`,
// on the far side along the direction (ux, uy). Its size is measured by the
// writer, so the box fits the ink.
struct PrintLabel {
  std::string text;  // UTF-8
  PagePoint anchor;
  double ux, uy;     // unit length
  double size = kLabelPoints;  // points, DejaVu Sans
};

// The centre of a label's box `width` x `height` mm: the box touches the
// anchor with its side or corner nearest the direction's origin.
PagePoint label_box_centre(const PrintLabel& label, double width, double height);

// A label's box as DejaVu Sans draws figures, in em: digits 0.636 wide and
// 0.729 high, the point 0.318 wide; the ink of the figures lies inside it.
constexpr double kLabelDigitWidth = 0.636, kLabelPointWidth = 0.318, kLabelDigitHeight = 0.729;
// That box's width and height, mm.
double label_width(const PrintLabel& label);
double label_height(const PrintLabel& label);

// What a writer draws, in this order: boxes, circles, lines, labels, texts.
struct Page {
  double width = 0.0, height = 0.0;  // mm
  std::string title;                 // the file's title
  std::vector<PrintBox> boxes;
  std::vector<PrintCircle> circles;
  std::vector<PrintLine> lines;
  std::vector<PrintLabel> labels;
  std::vector<PrintText> texts;
};

constexpr double kThinStroke = 0.1;  // mm: cut lines, rulers

// A vertical check ruler, zero at `top`: 10 cm in millimetres on A4, 4
// inches in tenths on Letter, with its figures and its unit under it.
struct CheckRuler {
  std::vector<PrintLine> lines;
  std::vector<PrintText> texts;
  double length;  // mm
};
CheckRuler check_ruler(Paper paper, double x, double top);
double check_ruler_length(Paper paper);  // mm
// Where the pages stand their ruler (mm from the left edge) and begin their
// headings and notes.
constexpr double kRulerX = 12.0;
constexpr double kPageMargin = 15.0;

// The line that tells how to print, naming the ruler's length.
std::string true_size_note(Paper paper);

// A translated text with `value` put where it holds "%s" (the figure's
// place differs between languages).
std::string filled_in(std::string_view text, std::string_view value);

// Writers. Each writes through FileSystem::write, as every file: a failed
// write (a full disk, the file-size limit, a signal meanwhile) leaves the old
// file whole and no half file. A target that exists and is not a regular
// file (a link, a device, a FIFO, a folder) is refused and left as it is.
// False with "PATH: why" in `error`.
bool write_page_bytes(const std::vector<std::uint8_t>& bytes, const std::string& path, std::string& error);
bool page_print_available();  // the PDF and SVG writers (cairo's module)
bool write_page_pdf(const Page& page, const std::string& path, std::string& error);
bool write_page_svg(const Page& page, const std::string& path, std::string& error);
// The page as a picture, drawn as the PDF is at kPagePictureDpi and written
// as the screens' pictures are (two colours), its print size the page's.
// In a source of its own (print/page_png.cpp): only what writes one links
// the picture libraries.
constexpr double kPagePictureDpi = 200.0;
bool write_page_png(const Page& page, const std::string& path, std::string& error);

// The page as plain SVG, without cairo (the browser's build offers it):
// user units of one millimetre on a page given in mm, so it prints at true
// size; texts in DejaVu Sans or monospace.
std::string page_svg_text(const Page& page);
bool write_page_plain_svg(const Page& page, const std::string& path, std::string& error);

// Why a page may not be written at `path`, or empty: the target exists and
// is not a regular file.
std::string page_target_problem(const std::string& path);

}  // namespace vx
