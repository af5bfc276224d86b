#pragma once
// The MacCready ring printed at the vario's true size: one page laid out in
// millimetres from the ring drawing's own values, for a renderer to write.
// Nothing here knows how the page is written.

#include <string>
#include <vector>

#include "model/flight_data.h"
#include "print/page.h"

namespace vx {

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
  std::vector<PrintLabel> labels;  // one per long tick: the speed in mph, outward along it
  std::vector<PrintLine> ruler;    // the check ruler, its ticks
  std::vector<PrintText> texts;    // title, notes, ruler figures, caption
  std::vector<std::string> captionRows;  // the caption's rows, in their order
  double captionScale = 1.0;       // below 1 when a long table had to shrink to fit
};

// The page for the ring tables in d (computed), the wing and the ring
// settings. Works on a copy given the screen's formatting first, so the
// page shows what the drawing screen shows. With a vario's full scale
// (ft/min, above 0) no mark is drawn for a reading beyond it either way.
// A polar that runs past Vne is rung within Vne (ring_within_vne): no mark
// above it, and the caption says so.
RingPrint layout_ring_print(const FlightData& d, Paper paper, float fullScale = 0.0f);

// Why the page cannot be printed, or empty: a diameter the drawing screen
// would refuse (above 0, at most 4 inches), which a data file or
// volirex-calc may still hold.
std::string ring_print_problem(const RingPrint& page);

// The ring on the page model: circles, then the marks, the ticks and the
// ruler as lines, the speeds as labels, then the texts.
Page ring_page(const RingPrint& ring);

// The page's writers (print/page.h), for a page without a ring_print_problem;
// false with the reason in `error` when the file cannot be written.
bool ring_print_available();
bool write_ring_pdf(const RingPrint& page, const std::string& path, std::string& error);
bool write_ring_svg(const RingPrint& page, const std::string& path, std::string& error);

// The same page as plain SVG, without cairo (the browser's build offers it).
std::string ring_print_svg_text(const RingPrint& page);
bool write_ring_plain_svg(const RingPrint& page, const std::string& path, std::string& error);

}  // namespace vx
