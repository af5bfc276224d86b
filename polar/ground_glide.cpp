#include "polar/ground_glide.h"

#include "console/language.h"
#include "console/scales.h"
#include "console/units.h"
#include "console/number_format.h"
#include "model/polar.h"

namespace vx {

namespace {

// The top of the upward axis: 55, read as mph and as a plain ratio; in
// another speed unit as many of that unit as 55 mph makes, to the ten above.
int axis_top() {
  const float f = unit_factor(units().speed);
  return f <= 1.0f ? 55 : static_cast<int>(std::ceil(55.0f * f / 10.0f)) * 10;
}

void draw_glide_frame(Display& screen, FlightData& d) {
  // Wind -30 (headwind) to 30 mph across; 0 to 55 up, read as mph for the
  // airspeed and as a plain ratio for the glide.
  const int top = axis_top();
  screen.set_window(-30.0f, 0.0f, 30.0f, static_cast<float>(top));
  const bool own = unit_factor(units().speed) == 1.0f;
  if (own) {
    for (int x = -30; x <= 30; ++x) {
      const float h = multiple_of(x, 10) ? 2.0f : multiple_of(x, 5) ? 1.0f : 0.5f;
      screen.line(static_cast<float>(x), 0.0f, static_cast<float>(x), h);
    }
  } else {
    // The wind in the unit shown, its round values marked.
    for (const ScaleMark& m : shown_marks(Quantity::speed, {1.0f, 5.0f, 10.0f}, -30.0f, 30.0f))
      screen.line(m.at, 0.0f, m.at, 0.5f * static_cast<float>(1 << m.size));
  }
  screen.line(-30.0f, 0.0f, 30.0f, 0.0f);
  for (int y = 0; y <= top; ++y) {
    const float w = multiple_of(y, 10) ? 1.0f : multiple_of(y, 5) ? 0.5f : 0.1f;
    screen.line(-w, static_cast<float>(y), w, static_cast<float>(y));
  }
  screen.line(0.0f, 0.0f, 0.0f, static_cast<float>(top));

  screen.print_at(1, 2, tr("VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber));
  // The names of the two curves.
  screen.print_at(1, 44, tr("Vitesse de volirex/sol ") + unit_text(Quantity::speed));
  screen.print_at(2, 44, tr("Volirex . . . . ."));
  // The highest ten on the axis below its top, on the third row.
  screen.print_at(3, 38, std::to_string((top - 1) / 10 * 10));
  if (own) {
    screen.print_at(24, 25, "-10");
  } else {
    // The first long mark left of the calm, labelled as -10 mph is.
    for (const ScaleMark& m : shown_marks(Quantity::speed, {1.0f, 5.0f, 10.0f}, -30.0f, 0.0f))
      if (m.size == 2 && m.at < -5.0f && m.at > -20.0f) {
        const std::string label = scale_value_text(m.shown);
        screen.print_at(24, cell_of(m.at, -30.0f, 30.0f) - static_cast<int>(label.size()) + 1, label);
        break;
      }
  }
  screen.print_at(24, 67, tr("Vx vent ") + unit_text(Quantity::speed));

  screen.print_at(2, 10, d.wingName);
  screen.print_at(3, 13, tr("Vne"));
  display_quantity(screen, Quantity::speed, d.vne);
  screen.print(unit_text(Quantity::speed));
  screen.print_at(4, 13, tr("charge "));
  display_quantity(screen, Quantity::mass, d.load);
  screen.print(unit_text(Quantity::mass));
  screen.line(-5.0f, to_shown(Quantity::speed, d.vne), 5.0f, to_shown(Quantity::speed, d.vne));

  screen.print_at(14, 1, tr("Ballast ") + format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.ballast) + unit_text(Quantity::mass));
  screen.print_at(16, 1, tr("    Vent"));
  screen.new_line();
  // Unlike the polar plot, the value keeps its sign.
  const float s = d.polarWindVertical;
  std::string vertical = tr("Vertical ");
  if (s < 0.0f) vertical += format_quantity_value(Quantity::climb, 5.0f, 0.0f, s) + unit_text(Quantity::climb) + tr(" descendant ");
  else if (s > 0.0f) vertical += format_quantity_value(Quantity::climb, 5.0f, 0.0f, s) + unit_text(Quantity::climb) + tr(" ascendant  ");
  else vertical += tr(" nul");
  screen.print(vertical);

  if (d.ballast != 0.0f) screen.print_at(19, 1, tr("Sans"));
  screen.print_at(21, 10, tr("DE FACE"));
  screen.print_at(21, 50, tr("DE DOS"));
}

}  // namespace

void draw_ground_glide(Display& screen, FlightData& d, PlotForm form) {
  const bool full = form == PlotForm::full;
  if (full) draw_glide_frame(screen, d);
  const std::uint16_t speedPattern = full ? 0xFFFF : 0x3333;
  const std::uint16_t glidePattern = full ? 0xF0F0 : 0x1111;
  if (!full) screen.print_at(19, 6, tr("ballast"));

  // A wind at which no point glides forward over the ground while it sinks
  // through the air has no best glide: it gets no mark, and neither curve is
  // drawn to or from it.
  float wind[62] = {}, speed[62] = {}, glide[62] = {};
  bool found[62] = {};
  for (int k = 1; k <= 61; ++k) {
    wind[k] = static_cast<float>(k - 31);
    find_best_glide(d, wind[k], d.polarWindVertical);
    speed[k] = to_shown(Quantity::speed, d.speedTable[idx(d.bestGlideIndex)]);
    glide[k] = d.ldMax;
    found[k] = d.ldMax > 0.0f;
    if (!found[k]) continue;
    const bool joined = k >= 2 && found[k - 1];
    if (joined) screen.line(wind[k], speed[k], wind[k - 1], speed[k - 1], speedPattern);
    const float r = multiple_of(k - 31, 5) ? 0.5f : 0.25f;
    screen.line(wind[k], speed[k] - r, wind[k], speed[k] + r);
    if (joined) screen.line(wind[k - 1], glide[k - 1], wind[k], glide[k], glidePattern);
  }

  if (full) return;
  // Which pattern is which: the wing with its ballast just under "Ballast ",
  // without it just under "Sans ballast".
  const float rows = static_cast<float>(axis_top()) / 55.0f;  // the same rows on a taller axis
  screen.line(-30.0f, 24.0f * rows, -26.0f, 24.0f * rows);
  screen.line(-22.0f, 24.0f * rows, -26.0f, 24.0f * rows, 0xF0F0);
  screen.line(-30.0f, 13.0f * rows, -26.0f, 13.0f * rows, 0x3333);
  screen.line(-22.0f, 13.0f * rows, -26.0f, 13.0f * rows, 0x1111);
}

}  // namespace vx
