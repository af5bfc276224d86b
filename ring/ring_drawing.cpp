// The printable MacCready ring at the size of the pilot's variometer, beside
// the table of its speeds at multiples of 5 mph (10 km/h, 5 kt). Coordinates
// in inches. Its texts and ticks also make the ring printed at true size.

#include "ring/ring_drawing.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "console/fields.h"
#include "console/language.h"
#include "console/scales.h"
#include "console/units.h"
#include "console/number_format.h"
#include "console/prompts.h"
#include "ring/ring_print.h"
#include "ring/ring_screen.h"
#include "ring/ring_tables.h"

namespace vx {

namespace {

constexpr float kPi = 3.141598f;  // as the ring was always drawn
// A y unit of the window has 0.59 times the pixels of an x unit:
// (200 / 4.75) / (640 / 9).
constexpr float kPixelAspect = 0.59f;
constexpr float kNoRingEntry = 10000.0f;

void line_end(Display& screen, const std::string& text) {
  screen.print(text);
  screen.new_line();
}

// The page's empty lines, in the order a long list of speeds takes them
// back: first those between the caption's lines, then the two under the
// settings, last the one between the table and the caption.
enum Blank { kAfterLoad, kAfterBallast, kAfterWind, kUnderSettings1, kUnderSettings2, kAfterTable, kBlanks };

// Rows 1 to 24 hold the page: the settings on rows 3 to 5 stay where their
// fields open, the status line on row 25 is never reached.
constexpr int kPageRows = 24;
constexpr int kFixedRows = 12;  // title, vario, 3 settings, 2 table heads, 4 caption lines, Graphique

void draw_text(Display& screen, FlightData& d) {
  const RingDrawingTexts t = ring_drawing_texts(d);
  // The default wing lists 6 speeds and keeps every empty line.
  const int room = kPageRows - kFixedRows;
  const int listed = std::min(static_cast<int>(t.tableRows.size()), room);
  const int dropped = std::max(0, listed + kBlanks - room);
  auto blank = [&](Blank which) {
    if (which >= dropped) screen.new_line();
  };
  screen.clear();
  screen.locate(1, 1);
  line_end(screen, t.title);
  line_end(screen, tr("   vario"));
  line_end(screen, t.diameter);
  line_end(screen, t.scale);
  line_end(screen, t.proportion);
  blank(kUnderSettings1);
  blank(kUnderSettings2);
  line_end(screen, t.tableHeader);
  line_end(screen, t.tableUnits);
  // Past 12 speeds (only a polar of speeds bunched around multiples of 5
  // lists so many) the data table shows the rest.
  for (int k = 0; k < listed; ++k) line_end(screen, t.tableRows[static_cast<std::size_t>(k)]);
  blank(kAfterTable);
  line_end(screen, t.wing);
  line_end(screen, t.load);
  blank(kAfterLoad);
  line_end(screen, t.ballast);
  blank(kAfterBallast);
  line_end(screen, t.wind);
  blank(kAfterWind);
  screen.print(tr("Graphique"));
  show_status_value(screen, tr(kPromptChooseLine) + tr(".  <Shift><Prt Sc> pout imprimer."));
}

void draw_ring(Display& screen, const FlightData& d) {
  const float r = 1.0f * d.varioDiameter / 2.0f;  // inner radius, inches
  const float prop = d.ringProportion;
  screen.set_window(-6.5f, -2.375f, 2.5f, 2.375f);
  screen.ellipse(0.0f, 0.0f, r, kPixelAspect * prop);
  screen.ellipse(0.0f, 0.0f, r + kRingWidth, kPixelAspect * prop);
  screen.line(-0.1f, 0.0f, 0.1f, 0.0f);
  screen.line(0.0f, 0.1f, 0.0f, -0.1f);
  screen.line(-0.125f - r, 0.0f, 0.125f - r, 0.0f);  // the index, the vario's zero
  for (const RingMark& t : ring_marks(d)) {
    // From the index at the left, counterclockwise toward the sink side.
    const float theta = kPi + kPi * t.angle / 180.0f;
    const float c = std::cos(theta), sn = std::sin(theta);
    auto tick = [&](float length) {
      screen.line((r + length) * c, (r + length) * sn * prop, r * c, r * sn * prop);
    };
    tick(kShortTick);
    if (t.size >= 1) tick(kMiddleTick);
    if (t.size == 2) tick(kRingWidth);  // across to the outer ellipse
  }
}

struct RingEntry {
  std::string status;
  float row, column, length;
  float max;
  float FlightData::*value;
  float perShown = 1.0f;  // the data's value of 1 typed in the unit shown
};

// A ring table's value at a mark: on the straight line between its two
// polar points, as the mark's angle is.
float at_mark(const SpeedTable& table, const RingMark& m) {
  const float a = table[static_cast<std::size_t>(m.index)];
  if (m.fraction == 0.0f) return a;
  return a + (table[static_cast<std::size_t>(m.index) + 1] - a) * m.fraction;
}

// Degrees per 1000 ft/min for 1 degree per unit of climb shown (5.08 for m/s).
float scale_per_shown() { return 1000.0f * unit_factor(units().climb); }

// The scale's field, over its figure one column after the word.
float scale_column() { return column_after(N_("Echelle ")) + 1.0f; }

// A setting of the wing: kept whether or not it changed, changedFlag set
// only when it did. Nothing entered or a refused value leaves it alone.
void enter_setting(Platform& p, FlightData& d, const RingEntry& entry) {
  show_status_value(p.display(), entry.status);
  float v = read_number_field_value(p, entry.row, entry.column, entry.length, kNoRingEntry);
  if (v == kNoRingEntry) return;
  // Bounded in the unit typed: 101.6 mm is the 4 inches of the limit.
  if (!(v > 0.0f && v <= entry.max / entry.perShown * (entry.perShown != 1.0f ? 1.000001f : 1.0f))) {
    p.beep();
    return;
  }
  if (entry.perShown != 1.0f) v = std::min(v * entry.perShown, entry.max);
  if (v != d.*entry.value) d.changedFlag = 1.0f;
  d.*entry.value = v;
}

}  // namespace

RingDrawingTexts ring_drawing_texts(FlightData& d) {
  RingDrawingTexts t;
  t.title = tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) + tr("     ANNEAU DE MacCREADY");
  const bool inches = unit_factor(units().length) == 1.0f;
  // In mm the diameter typed stays as it is: 57 mm is not the 2.2 inches
  // the rounding in inches would leave.
  t.diameter = tr("Diametre horizontal ") +
               (inches ? format_fixed(4.0f, 1.0f, d.varioDiameter)
                       : format_quantity_value(Quantity::length, 5.0f, 1.0f, d.varioDiameter)) +
               unit_text(Quantity::length);
  if (unit_factor(units().climb) == 1.0f)
    t.scale = tr("Echelle ") + format_fixed_value(3.0f, 0.0f, d.ringScale) + tr(" degres pour 1000 ") + unit_text(Quantity::climb);
  else
    t.scale = tr("Echelle ") + format_fixed_value(4.0f, 1.0f, d.ringScale / scale_per_shown()) + tr(" degres pour 1") +
              unit_text(Quantity::climb);
  t.proportion = tr("Proportion y:x ") + format_fixed(5.0f, 2.0f, d.ringProportion);
  t.tableHeader = tr(" climb     S2F   vario   degres");
  t.tableUnits = unit_text_in(Quantity::climb, 9) + " " + unit_text_in(Quantity::speed, 4) + "  " + unit_text(Quantity::climb);
  // The list rounds each polar speed it lists (the multiples of 5 mph) to
  // one decimal in the data, whatever unit shows it, so that the figures
  // computed after this screen are the same in every unit.
  const bool mph = unit_factor(units().speed) == 1.0f;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    if (d.sinkTable[i] == 0.0f || !multiple_of(std::nearbyint(d.speedTable[i]), 5.0f)) continue;
    const std::string speed = format_fixed(10.0f, 1.0f, d.speedTable[i]);
    if (!mph) continue;
    t.tableRows.push_back(format_quantity_value(Quantity::climb, 5.0f, 0.0f, d.ringClimbTable[i]) + speed +
                          format_quantity_value(Quantity::climb, 7.0f, 0.0f, d.ringVarioTable[i]) + "   " +
                          format_fixed_value(5.0f, 1.0f, ring_angle(d, i)));
  }
  if (!mph) {
    // The round speeds the ring marks long and middle, each row read off
    // the same straight line as its tick.
    for (const RingMark& m : ring_marks(d)) {
      if (m.size == 0) continue;
      t.tableRows.push_back(format_quantity_value(Quantity::climb, 5.0f, 0.0f, at_mark(d.ringClimbTable, m)) +
                            format_fixed_value(10.0f, 1.0f, m.shown) +
                            format_quantity_value(Quantity::climb, 7.0f, 0.0f, at_mark(d.ringVarioTable, m)) + "   " +
                            format_fixed_value(5.0f, 1.0f, m.angle));
    }
  }
  t.wing = "  " + d.wingName;
  t.load = tr("   charge ") + format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.load) + (unit_text(Quantity::mass) + ".");
  t.ballast = tr("    ballast ") + format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.ballast) + (unit_text(Quantity::mass) + ".");
  t.wind = tr("    vent ") + ring_wind_words(d);
  return t;
}

std::vector<RingMark> ring_marks(const FlightData& d) {
  std::vector<RingMark> points;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    if (d.ringVarioTable[i] == 0.0f || d.sinkTable[i] == 0.0f) continue;
    const float whole = std::floor(d.speedTable[i]);
    points.push_back({i, 0.0f, d.speedTable[i], ring_angle(d, i),
                      multiple_of(whole, 10.0f) ? 2 : multiple_of(whole, 5.0f) ? 1 : 0});
  }
  if (unit_factor(units().speed) == 1.0f) return points;
  std::vector<RingMark> marks;
  for (std::size_t k = 0; k + 1 < points.size(); ++k) {
    const RingMark& a = points[k];
    const RingMark& b = points[k + 1];
    // Only between neighbours of the polar: no mark across a gap in it.
    if (b.index != a.index + 1) continue;
    const float sa = d.speedTable[a.index], sb = d.speedTable[b.index];
    if (!(sb > sa)) continue;
    for (const ScaleMark& m : shown_marks(Quantity::speed, {1.0f, 5.0f, 10.0f}, sa, sb)) {
      // A mark on a shared end belongs to the segment that starts there.
      if (m.at >= sb && k + 2 < points.size() && points[k + 2].index == b.index + 1) continue;
      // A point a hair past a round speed has that speed at both of its
      // segments' ends: it is marked once.
      if (!marks.empty() && marks.back().shown == m.shown) continue;
      const float f = (m.at - sa) / (sb - sa);
      marks.push_back({a.index, f, m.shown, a.angle + (b.angle - a.angle) * f, m.size});
    }
  }
  return marks;
}

Step ring_drawing(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  Platform& p = s.platform;
  draw_text(screen, d);
  draw_ring(screen, d);
  // While the drawing is shown, print-screen also writes the ring at true
  // size beside the picture, from the values drawn.
  PrintOffer offer(p, {"volirex-ring-", {".pdf", ".svg"}, [&d](const std::string& stem, std::string&) {
                         // A ring the screen shows as 0.0 inch across has no page:
                         // the picture alone.
                         if (!(d.varioDiameter > 0.0f)) return true;
#ifdef VOLIREX_RING_PLAIN_SVG
                         // The browser's build has no cairo: the page as plain SVG.
                         try {
                           std::string error;
                           return write_ring_plain_svg(layout_ring_print(d, machine_paper()), stem + ".svg", error);
                         } catch (const std::exception&) {
                           return false;
                         }
#else
                         if (!ring_print_available()) return true;  // the picture alone, as before
                         try {
                           const RingPrint page = layout_ring_print(d, machine_paper());
                           std::string error;
                           return write_ring_pdf(page, stem + ".pdf", error) &&
                                  write_ring_svg(page, stem + ".svg", error);
                         } catch (const std::exception&) {
                           return false;  // heard as a failed print, the screen goes on
                         }
#endif
                       }});
  for (;;) {
    wait_key(p, d);
    switch (first_menu_key(d)) {
      case 'd':
        enter_setting(p, d, {tr(" inscrire le diametre du vario.    max. = ") + number_text(to_shown(Quantity::length, 4.0f)),
                             3, 21, unit_factor(units().length) == 1.0f ? 4.0f : 5.0f, 4.0f, &FlightData::varioDiameter,
                             from_shown(Quantity::length, 1.0f)});
        return go(ring_drawing);
      case 'e':
        if (unit_factor(units().climb) == 1.0f)
          enter_setting(p, d, {tr(" inscrire le nombre de degre pour 1000 pi./min."), 4, scale_column(), 3, 360.0f,
                               &FlightData::ringScale});
        else
          enter_setting(p, d, {tr(" inscrire le nombre de degres pour 1") + unit_text(Quantity::climb), 4, scale_column(), 4, 360.0f,
                               &FlightData::ringScale, scale_per_shown()});
        return go(ring_drawing);
      case 'p':
        enter_setting(p, d, {tr("inscrire la proportion"), 5, 17, 5, 99.99f, &FlightData::ringProportion});
        return go(ring_drawing);
      case 'g':
      case kEsc: return go(ring_screen);
      case ' ': return go(ring_data_table);
      default: p.beep();
    }
  }
}

}  // namespace vx
