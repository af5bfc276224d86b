#pragma once
// The MacCready ring printed at the vario's true size: one page laid out in
// millimetres from the ring drawing's own values, for a renderer to write.
// Nothing here knows how the page is written.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/flight_data.h"

namespace vx {

enum class Paper { a4, letter };
std::optional<Paper> paper_named(std::string_view name);  // "a4", "letter"
// The machine's paper, as its other programs find it: PAPERSIZE, else the
// first word of /etc/papersize; A4 unless either names Letter.
Paper machine_paper();

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72.0;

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
};

enum class PrintFont { sans, sansBold, mono };

// Text on its baseline, starting at `at` (left aligned).
struct PrintText {
  std::string text;  // UTF-8
  PagePoint at;
  PrintFont font;
  double size;  // points
};

constexpr double kLabelPoints = 8.0;  // the speeds beside the long ticks, DejaVu Sans

// A speed written beside its long tick, upright: its box lies just outside
// `anchor`, on the far side along the tick's outward direction.
struct PrintLabel {
  std::string text;  // UTF-8, the speed in mph
  PagePoint anchor;  // on the tick's line, a little outside the outer circle
  double ux, uy;     // the tick's outward direction, unit length
};

// The centre of a label's box `width` x `height` mm: the box touches the
// anchor with its side or corner nearest the ring.
PagePoint label_box_centre(const PrintLabel& label, double width, double height);

struct RingPrint {
  double width, height;  // the page, mm
  PagePoint centre;      // of the ring
  double innerRadius, outerRadius, cutRadius;  // mm
  std::vector<PrintCircle> circles;  // inner, outer, cut line (dashed)
  std::vector<PrintLine> marks;      // index mark, centre cross
  struct Tick {
    int index;     // polar point
    float angle;   // degrees from the index toward the sink side
    double length;  // mm: 0.1, 0.25 or 0.5 inch
    PrintLine line;
  };
  std::vector<Tick> ticks;
  std::vector<PrintLabel> labels;  // one per long tick
  std::vector<PrintLine> ruler;    // the check ruler, its ticks
  std::vector<PrintText> texts;    // title, notes, ruler figures, caption
  std::vector<std::string> captionRows;  // the caption's rows, in their order
  double captionScale = 1.0;       // below 1 when a long table had to shrink to fit
};

// The page for the ring tables in d (computed), the wing and the ring
// settings. Works on a copy given the screen's formatting first, so the
// page shows what the drawing screen shows.
RingPrint layout_ring_print(const FlightData& d, Paper paper);

// Why the page cannot be printed, or empty: a diameter the drawing screen
// would refuse (above 0, at most 4 inches), which a data file or
// volirex-calc may still hold.
std::string ring_print_problem(const RingPrint& page);

// Writers of the page (the cairo renderer; without it both fail, saying
// so). Each writes a file beside the target and renames it over the target
// when complete, so a failed write leaves no half file under that name. A
// page with a ring_print_problem is not written.
// False with the reason in `error` when the file cannot be written.
bool ring_print_available();
bool write_ring_pdf(const RingPrint& page, const std::string& path, std::string& error);
bool write_ring_svg(const RingPrint& page, const std::string& path, std::string& error);

// The same page as plain SVG, without cairo (the browser's build offers
// it): circles, lines and <text> in DejaVu Sans or monospace, in user units
// of one millimetre on a page given in mm, so it prints at true size.
// Written as the others are, through a temporary file renamed over the target.
std::string ring_print_svg_text(const RingPrint& page);
bool write_ring_plain_svg(const RingPrint& page, const std::string& path, std::string& error);

}  // namespace vx
