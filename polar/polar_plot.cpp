#include "polar/polar_plot.h"

#include <cmath>

#include "console/language.h"
#include "console/units.h"
#include "console/number_format.h"
#include "console/scales.h"
#include "model/polar.h"

namespace vx {

namespace {

// The scales in units other than mph and ft/min: marks at their round
// values, the long ones labelled, each label's last digit over its mark.
void draw_shown_scales(Display& screen) {
  for (const ScaleMark& m : shown_marks(Quantity::speed, {1.0f, 5.0f, 10.0f}, 0.0f, 55.0f)) {
    screen.line(m.at, 0.0f, m.at, -10.0f * (m.size + 1));
    if (m.size != 2 || m.at < 17.0f || m.at > 46.0f) continue;
    const std::string label = scale_value_text(m.shown);
    screen.locate(2, cell_of(m.at, 15.0f, 55.0f) - static_cast<int>(label.size()) + 1);
    screen.print(label);
  }
  screen.line(0.0f, 0.0f, 55.0f, 0.0f);
  for (const ScaleMark& m : shown_marks(Quantity::climb, {100.0f, 500.0f, 500.0f}, -1000.0f, 0.0f)) {
    screen.line(15.0f, m.at, m.size ? 16.0f : 15.5f, m.at);
    // The middle mark's value, level with it, as 500 is on the ft/min scale.
    if (m.size >= 1 && m.at < -300.0f && m.at > -700.0f) {
      const int row = static_cast<int>(std::floor(-m.at / 1000.0f * 199.0f / 8.0f)) + 1;
      screen.locate(row, 2);
      screen.print(scale_value_text(-m.shown));
    }
  }
}

// The fixed texts, the figures and the two scales of the full form.
void draw_polar_frame(Display& screen, FlightData& d) {
  // Airspeed 15 to 55 mph across, sink 0 down to -1000 ft/min.
  screen.set_window(15.0f, -1000.0f, 55.0f, 0.0f);
  screen.line(d.vne, -50.0f, d.vne, -100.0f);
  const bool own = unit_factor(units().speed) == 1.0f && unit_factor(units().climb) == 1.0f;
  if (own) {
    screen.print_at(2, 71, tr("Vx (mph)"));
    screen.print_at(25, 3,
        tr("Taux de chute (100 pi/min)                          VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber));
  } else {
    std::string speedUnit = unit_text(Quantity::speed);
    screen.print_at(2, 71, "Vx (" + speedUnit.substr(1) + ")");
    std::string title = tr("Taux de chute (") + scale_value_text(shown_steps(Quantity::climb, {100.0f, 500.0f, 500.0f}).step) +
                        unit_text(Quantity::climb) + ")";
    title.resize(52, ' ');
    screen.print_at(25, 3, title + tr("VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber));
  }
  screen.print_at(3, 35, d.wingName);
  screen.print_at(4, 37, tr("Vne = "));
  display_quantity(screen, Quantity::speed, d.vne);
  screen.print(unit_text(Quantity::speed));
  screen.print_at(5, 37, tr("charge "));
  display_quantity(screen, Quantity::mass, d.load);
  screen.print(unit_text(Quantity::mass));

  screen.print_at(14, 2, tr("Ballast ") + format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.ballast) + unit_text(Quantity::mass));
  screen.print_at(16, 1, tr("      VENT"));
  const float w = d.polarWindHorizontal;
  screen.print_at(17, 1,
      tr(" Horizontal : ") + format_quantity_value(Quantity::speed, 5.0f, 0.0f, std::fabs(w)) + unit_text(Quantity::speed) +
          (w > 0.0f ? tr(" de dos") : w < 0.0f ? tr(" de face") : ""));
  const float s = d.polarWindVertical;
  screen.print_at(18, 1,
      tr(" Vertical   : ") + format_quantity_value(Quantity::climb, 5.0f, 0.0f, std::fabs(s)) + unit_text(Quantity::climb) +
          (s < 0.0f ? tr(" descendant") : s > 0.0f ? tr(" ascendant") : ""));

  // The figures are written from the results themselves, which keep the
  // rounding shown (the drop line below stands at the rounded speed).
  find_best_glide(d, d.polarWindHorizontal, d.polarWindVertical);
  screen.print_at(20, 10,
      tr("Volirex / sol = ") + format_fixed(7.0f, 2.0f, d.ldMax) + " @ " + format_quantity(Quantity::speed, 5.0f, 1.0f, d.ldMaxSpeed) +
          unit_text(Quantity::speed));
  d.minSink = find_min_sink(d);
  screen.print_at(21, 10,
      tr("Taux de chute minimum = ") + format_quantity(Quantity::climb, 7.0f, 1.0f, d.minSink) + unit_text(Quantity::climb) + " @ " +
          format_quantity(Quantity::speed, 5.0f, 1.0f, d.minSinkSpeed) + unit_text(Quantity::speed));
  if (d.ballast != 0.0f) screen.print_at(23, 1, tr(" Sans ballast"));

  if (!own) {
    draw_shown_scales(screen);
    return;
  }
  // Speed marks hanging from the top edge, from 0 so that the multiples fall
  // right; those left of 15 mph are off the window.
  for (int x = 0; x <= 55; ++x) {
    const float length = multiple_of(x, 10) ? 30.0f : multiple_of(x, 5) ? 20.0f : 10.0f;
    screen.line(static_cast<float>(x), 0.0f, static_cast<float>(x), -length);
  }
  screen.line(0.0f, 0.0f, 55.0f, 0.0f);
  for (int y = 0; y >= -1000; y -= 100) {
    const float right = multiple_of(y, 500) ? 16.0f : 15.5f;
    screen.line(15.0f, static_cast<float>(y), right, static_cast<float>(y));
  }
  // The sign place puts the digits of 20, 30 and 40 under their marks; 500
  // stands level with the -500 ft/min mark.
  screen.locate(2, 10);
  display_number(screen, 20.0f);
  screen.locate(2, 30);
  display_number(screen, 30.0f);
  screen.locate(2, 50);
  display_number(screen, 40.0f);
  screen.locate(13, 2);
  display_number(screen, 500.0f);
}

}  // namespace

void draw_polar_plot(Display& screen, FlightData& d, PlotForm form) {
  const bool full = form == PlotForm::full;
  if (full) draw_polar_frame(screen, d);

  // The curve joins neighbours that both have data; a point is marked only
  // where the curve goes on from it.
  const std::uint16_t curve = full ? 0xFFFF : 0x3333;
  const int n = speed_points(d);
  for (int i = 1; i < n; ++i) {
    if (d.sinkTable[i] == 0.0f || d.sinkTable[i + 1] == 0.0f) continue;
    screen.line(d.speedTable[i], d.sinkTable[i], d.speedTable[i + 1], d.sinkTable[i + 1], curve);
    screen.line(d.speedTable[i], d.sinkTable[i] - 5.0f, d.speedTable[i], d.sinkTable[i] + 5.0f);
  }
  screen.line(d.ldMaxSpeed, 0.0f, d.ldMaxSpeed, d.sinkTable[idx(d.bestGlideIndex)], 0x3030);
  // From the origin shifted by the winds (a headwind moves it right, sinking
  // air up) along the tangent to the fastest speed of the table.
  const float top = d.speedTable[n];
  screen.line(0.0f - d.polarWindHorizontal, 0.0f - d.polarWindVertical, top,
              top * d.tangentSlope + d.tangentIntercept, full ? 0x7777 : 0x1111);

  if (full) return;
  screen.print_at(23, 14,
      tr(", volirex = ") + format_fixed(7.0f, 2.0f, d.ldMax) + " @ " + format_quantity(Quantity::speed, 5.0f, 1.0f, d.ldMaxSpeed) + unit_text(Quantity::speed) +
          " ....");
  screen.new_line();
  screen.print_at(24, 16,
      "....." + std::string(tr("Tc minimum = ")) + format_quantity(Quantity::climb, 7.0f, 1.0f, d.minSink) + unit_text(Quantity::climb) + " @ " +
          format_quantity(Quantity::speed, 5.0f, 1.0f, d.minSinkSpeed) + unit_text(Quantity::speed) + "....");
}

}  // namespace vx
