#include "ring/ring_print.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "atmosphere/atmosphere.h"
#include "console/language.h"
#include "console/number_format.h"
#include "console/scales.h"
#include "platform/cp437.h"
#include "model/vne.h"
#include "ring/ring_drawing.h"
#include "ring/ring_tables.h"

namespace vx {

namespace {

constexpr double kRingTop = 30.0;          // mm from the top to the largest cut line
constexpr double kCutBeyondOuter = 0.4;    // inches: room for the speeds
constexpr double kLargestCut = 4.0 / 2.0 + kRingWidth + kCutBeyondOuter;  // inches, at the largest diameter
constexpr double kLabelGap = 1.0;          // mm between the outer circle and a speed
constexpr double kCaptionPoints = 9.0;     // DejaVu Sans Mono
constexpr double kCaptionLine = 4.2;       // mm between caption rows at full size
constexpr double kRingStroke = 0.2;        // mm

double mm(double inches) { return inches * kMmPerInch; }

std::string without_trailing(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The speed of a long tick as a pilot reads it: whole when it is, else with
// its one decimal.
std::string speed_words(float speed) {
  std::string t = trim_spaces(format_fixed_value(6.0f, 1.0f, speed));
  if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
  return t;
}

PagePoint along(PagePoint c, double radius, double ux, double uy) { return {c.x + radius * ux, c.y + radius * uy}; }

// A tick of the page: its size (0 short, 1 middle, 2 long) and, on a
// middle or long one, the speed written beside it: every 5 mph, 10 km/h or
// 5 kt, the speeds of the screen's table.
struct PageTick {
  int index;
  float angle;
  int size;
  std::string label;
};

// The drawing screen's marks, the speed written beside each long one.
std::vector<PageTick> page_ticks(const FlightData& d) {
  const bool mph = unit_factor(units().speed) == 1.0f;
  std::vector<PageTick> ticks;
  for (const RingMark& m : ring_marks(d)) {
    std::string label;
    if (m.size >= 1) label = mph ? speed_words(d.speedTable[m.index]) : scale_value_text(m.shown);
    ticks.push_back({m.index, m.angle, m.size, label});
  }
  return ticks;
}

// The labels' boxes, as the writers draw them.
struct LabelBox {
  double left, top, right, bottom;
};

LabelBox box_of(const PrintLabel& l) {
  const double w = label_width(l), h = label_height(l);
  const PagePoint m = label_box_centre(l, w, h);
  return {m.x - w / 2.0, m.y - h / 2.0, m.x + w / 2.0, m.y + h / 2.0};
}

// Every label apart from the others by `gap` and inside the circle of
// `radius` about c.
bool labels_fit(const std::vector<PrintLabel>& labels, PagePoint c, double radius, double gap) {
  std::vector<LabelBox> boxes;
  for (const PrintLabel& l : labels) {
    const LabelBox b = box_of(l);
    for (double x : {b.left, b.right})
      for (double y : {b.top, b.bottom})
        if (std::hypot(x - c.x, y - c.y) > radius - gap) return false;
    for (const LabelBox& o : boxes)
      if (b.left < o.right + gap && o.left < b.right + gap && b.top < o.bottom + gap && o.top < b.bottom + gap)
        return false;
    boxes.push_back(b);
  }
  return true;
}

}  // namespace

RingPrint layout_ring_print(const FlightData& data, Paper paper, float fullScale) {
  // The printed ring advises no speed above Vne: its tables stop there.
  const bool cutAtVne = polar_beyond_vne(data);
  FlightData d = cutAtVne ? ring_within_vne(data) : data;
  const RingDrawingTexts t = ring_drawing_texts(d);  // leaves d as the screen leaves it
  RingPrint page;
  page.width = paper == Paper::a4 ? 210.0 : mm(8.5);
  page.height = paper == Paper::a4 ? 297.0 : mm(11.0);
  page.centre = {page.width / 2.0, kRingTop + mm(kLargestCut)};
  const double r = mm(d.varioDiameter / 2.0);
  page.innerRadius = r;
  page.outerRadius = r + mm(kRingWidth);
  page.cutRadius = page.outerRadius + mm(kCutBeyondOuter);
  const PagePoint c = page.centre;

  page.circles.push_back({c, page.innerRadius, kRingStroke, false});
  page.circles.push_back({c, page.outerRadius, kRingStroke, false});
  page.circles.push_back({c, page.cutRadius, kThinStroke, true});
  // The index at the left, the vario's zero, across the inner circle; the
  // centre cross.
  page.marks.push_back({{c.x - r - mm(0.125), c.y}, {c.x - r + mm(0.125), c.y}, kRingStroke});
  page.marks.push_back({{c.x - mm(0.1), c.y}, {c.x + mm(0.1), c.y}, kRingStroke});
  page.marks.push_back({{c.x, c.y - mm(0.1)}, {c.x, c.y + mm(0.1)}, kRingStroke});

  bool pastOneTurn = false, pastFullScale = false;
  // The reading at the vario's full scale, as an angle of the ring.
  const double fullScaleAngle = static_cast<double>(fullScale) * d.ringScale / 1000.0;
  // A short tick closer to the one before than this, along the inner
  // circle, is left out: on a small vario they would run together.
  constexpr double kTickGap = 0.6;  // mm
  double lastAngle = -1e9;
  for (const PageTick& tick : page_ticks(d)) {
    // Past one full turn a mark would stand over another, past the full
    // scale the needle never points to it: none is drawn, and the caption
    // names the nearer of the two limits.
    const bool beyondScale =
        fullScale > 0.0f && std::fabs(static_cast<double>(tick.angle)) > fullScaleAngle * (1.0 + 1e-6);
    const bool beyondTurn = tick.angle > 360.0f;
    if (beyondScale || beyondTurn) {
      (beyondTurn && !(beyondScale && fullScaleAngle < 360.0) ? pastOneTurn : pastFullScale) = true;
      continue;
    }
    const double gap = r * (static_cast<double>(tick.angle) - lastAngle) * std::numbers::pi / 180.0;
    if (tick.size == 0 && std::fabs(gap) < kTickGap) continue;
    lastAngle = tick.angle;
    // From the index at the left, counterclockwise on the page toward the
    // bottom of the ring (y grows downward here).
    const double theta = std::numbers::pi * (1.0 + static_cast<double>(tick.angle) / 180.0);
    const double ux = std::cos(theta), uy = -std::sin(theta);
    // One stroke, as long as the longest of the point's ticks.
    const double length = mm(tick.size == 2 ? kRingWidth : tick.size == 1 ? 0.25 : 0.1);
    page.ticks.push_back({tick.index, tick.angle, length,
                          {along(c, r, ux, uy), along(c, r + length, ux, uy), kRingStroke}});
    if (tick.size >= 1) page.labels.push_back({tick.label, along(c, page.outerRadius + kLabelGap, ux, uy), ux, uy});
  }
  // The speeds at the size that keeps each apart from the next and inside
  // the cut line: smaller on a small vario, where the ticks stand close;
  // where even the smallest would touch, every other one a lane further out.
  constexpr double kLabelClearance = 0.3;  // mm
  constexpr double kSmallestLabel = 5.0;   // points
  bool staggered = false;
  for (;;) {
    if (labels_fit(page.labels, c, page.cutRadius, kLabelClearance)) break;
    if (page.labels.front().size > kSmallestLabel) {
      for (PrintLabel& l : page.labels) l.size -= 0.5;
      continue;
    }
    if (staggered) break;  // the best there is
    staggered = true;
    for (std::size_t k = 1; k < page.labels.size(); k += 2) {
      PrintLabel& l = page.labels[k];
      const double out = std::hypot(label_width(l) * l.ux, label_height(l) * l.uy) + kLabelClearance;
      l.anchor = {l.anchor.x + out * l.ux, l.anchor.y + out * l.uy};
    }
  }

  page.texts.push_back({cp437_to_utf8(trim_spaces(t.title)), {kPageMargin, 16.0}, PrintFont::sansBold, 13.0});
  page.texts.push_back({true_size_note(paper), {kPageMargin, 22.0}, PrintFont::sans, 8.0});
  // Beside the ring, its middle at the ring's centre.
  const CheckRuler ruler = check_ruler(paper, kRulerX, page.centre.y - check_ruler_length(paper) / 2.0);
  page.ruler = ruler.lines;
  page.texts.insert(page.texts.end(), ruler.texts.begin(), ruler.texts.end());

  // The caption under the largest ring: what to cut, then the wing and the
  // settings at the left and the table of the drawing screen at the right.
  double y = kRingTop + 2.0 * mm(kLargestCut) + 8.0;
  std::vector<std::string> notes = {cp437_to_utf8(tr(cp437("Découper sur le trait fin et sur le cercle intérieur, le diamètre du vario.")))};
  if (page.ticks.empty())
    notes.push_back(cp437_to_utf8(tr(cp437("Aucune vitesse de la polaire n'a de lecture de vario : l'anneau n'a pas de graduation."))));
  if (pastFullScale)
    notes.push_back(filled_in(
        cp437_to_utf8(tr(cp437("Les vitesses au-delà de la pleine échelle du vario (%s) ne sont pas graduées."))),
        speed_words(to_shown(Quantity::climb, fullScale)) + cp437_to_utf8(unit_text(Quantity::climb))));
  if (pastOneTurn)
    notes.push_back(cp437_to_utf8(tr(cp437("Les vitesses au-delà d'un tour complet de l'anneau ne sont pas graduées."))));
  if (d.air.on) {
    // One ring for one height: which, and what its speeds are read as.
    const std::string height =
        trim_spaces(format_quantity_value(Quantity::altitude, 6.0f, 0.0f, d.air.elevation + band_middle(d)));
    const std::string where =
        cp437_to_utf8(tr(cp437("Anneau pour %s au-dessus de la mer (air standard), au milieu de la plage du jour.")));
    notes.push_back(filled_in(where, height + cp437_to_utf8(unit_text(Quantity::altitude))));
    notes.push_back(cp437_to_utf8(d.air.speeds == SpeedReading::true_
                                      ? tr(cp437("Vitesses vraies à cette altitude : la vitesse sol moins le vent."))
                                      : tr(cp437("Vitesses indiquées, à lire au badin."))));
  }
  if (cutAtVne)
    notes.push_back(filled_in(cp437_to_utf8(tr(cp437("Les vitesses au-delà de la Vne (%s) ne sont pas graduées."))),
                              speed_words(to_shown(Quantity::speed, d.vne)) + cp437_to_utf8(unit_text(Quantity::speed))));
  for (const std::string& note : notes) {
    page.texts.push_back({note, {kPageMargin, y}, PrintFont::sans, 8.0});
    page.captionRows.push_back(note);
    y += kCaptionLine;
  }
  y += 2.0;
  std::vector<std::string> left = {t.wing, t.load, t.ballast, t.wind, t.scale, t.diameter};
  std::vector<std::string> right = {t.tableHeader, t.tableUnits};
  right.insert(right.end(), t.tableRows.begin(), t.tableRows.end());
  const double rows = static_cast<double>(std::max(left.size(), right.size()));
  const double room = page.height - 12.0 - y;
  page.captionScale = std::min(1.0, room / (rows * kCaptionLine));
  const double line = kCaptionLine * page.captionScale;
  const double size = kCaptionPoints * page.captionScale;
  auto column = [&](const std::vector<std::string>& rowsOf, double x) {
    for (std::size_t k = 0; k < rowsOf.size(); ++k) {
      const std::string row = cp437_to_utf8(without_trailing(rowsOf[k]));
      page.texts.push_back({row, {x, y + static_cast<double>(k + 1) * line}, PrintFont::mono, size});
      page.captionRows.push_back(row);
    }
  };
  column(left, kPageMargin);
  column(right, page.width / 2.0 + 2.0);
  return page;
}

std::string ring_print_problem(const RingPrint& page) {
  // The page has room for the rings the screen takes, and no more.
  if (page.innerRadius > 0.0 && page.innerRadius <= mm(4.0 / 2.0)) return "";
  const float across = static_cast<float>(2.0 * page.innerRadius / kMmPerInch);
  return "a vario " + trim_spaces(format_fixed_value(8.0f, 1.0f, across)) +
         " inches across cannot be printed: the diameter must be above 0 and at most 4 inches";
}

Page ring_page(const RingPrint& ring) {
  Page page;
  page.width = ring.width;
  page.height = ring.height;
  page.title = tr("Anneau de MacCready");
  page.circles = ring.circles;
  page.lines = ring.marks;
  for (const RingPrint::Tick& tick : ring.ticks) page.lines.push_back(tick.line);
  page.lines.insert(page.lines.end(), ring.ruler.begin(), ring.ruler.end());
  page.labels = ring.labels;
  page.texts = ring.texts;
  return page;
}

bool ring_print_available() { return page_print_available(); }

namespace {

using RingPageWriter = bool (*)(const Page&, const std::string&, std::string&);

bool write_ring(RingPageWriter write, const RingPrint& ring, const std::string& path, std::string& error) {
  if (const std::string problem = ring_print_problem(ring); !problem.empty()) {
    error = path + ": " + problem;
    return false;
  }
  return write(ring_page(ring), path, error);
}

}  // namespace

bool write_ring_pdf(const RingPrint& ring, const std::string& path, std::string& error) {
  return write_ring(write_page_pdf, ring, path, error);
}
bool write_ring_svg(const RingPrint& ring, const std::string& path, std::string& error) {
  return write_ring(write_page_svg, ring, path, error);
}
bool write_ring_plain_svg(const RingPrint& ring, const std::string& path, std::string& error) {
  return write_ring(write_page_plain_svg, ring, path, error);
}
std::string ring_print_svg_text(const RingPrint& ring) { return page_svg_text(ring_page(ring)); }

}  // namespace vx
