/*
 * Prints the wing's figures and the flight conditions as text rows at fixed positions, with
 * screenMode deciding which rows appear. Drawing also updates the flight data: best glide and
 * minimum sink are computed just before their rows, and later rows use the results. The rows and
 * label widths have to agree with the entry fields of prompts.cpp, which open over the values
 * printed here.
 */
#include "console/parameter_panel.h"

#include <cmath>
#include <string>

#include "atmosphere/atmosphere.h"
#include "console/language.h"
#include "console/units.h"
#include "console/number_format.h"
#include "model/polar.h"

namespace vx {

std::string air_line(const Air& air) {
  // The offset in the pilot's degrees: Fahrenheit where altitudes are in feet.
  const bool fahrenheit = units().altitude == Unit::feet;
  // An offset is a difference, so it is scaled by 9/5 without adding 32: 10 C becomes 18 F. It is
  // rounded to a whole degree, and one that rounds to 0 is left out. Only the plus sign is added
  // by hand, since to_string writes the minus.
  const long offset = std::lround(fahrenheit ? air.isaOffset * 9.0f / 5.0f : air.isaOffset);
  std::string text = tr("Air ISA");
  if (offset != 0) text += (offset > 0 ? "+" : "") + std::to_string(offset) + (fahrenheit ? " F" : " C");
  return text + tr(", decollage ") + format_quantity_value(Quantity::altitude, 5.0f, 0.0f, air.elevation) +
         unit_text(Quantity::altitude);
}

// The label's 11 characters, the 5 of the field and the 6 of " pieds" make the full 22, so a
// longer translation would reach the progress table.
std::string ring_air_line(const FlightData& d) {
  return tr("Anneau IAS ") +
         format_quantity_value(Quantity::altitude, 5.0f, 0.0f, d.air.elevation + band_middle(d)) +
         unit_text(Quantity::altitude);
}

// The indent is floored and held at 0 or more before the cast, as a negative float has no valid
// size_t value: 2.7 gives 2 spaces, -1 none.
void draw_parameter_panel(Display& display, FlightData& d, float indent) {
  const std::string in(static_cast<std::size_t>(std::max(0.0f, std::floor(indent))), ' ');
  const std::string& mode = d.screenMode;
  const bool ring = mode == "o";
  auto row = [&](int r, const std::string& text) {
    display.locate(r, 1);
    display.print(text);
  };

  row(2, "  " + d.wingName);
  row(3, tr("   Vne ") + format_quantity_value(Quantity::speed, 2.0f, 0.0f, d.vne) + unit_text(Quantity::speed) + tr("  Charge ") +
             format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.load) + unit_text(Quantity::mass));
  find_best_glide(d, 0.0f, 0.0f);
  // format_fixed writes the rounded value back into ldMax: 11.237 is stored as 11.24.
  row(4, tr("        L/D max = ") + format_fixed(5.0f, 2.0f, d.ldMax) + " @ ");
  display_quantity(display, Quantity::speed, d.ldMaxSpeed);
  display.print(unit_text(Quantity::speed));
  // The minimum sink is a negative climb, which is why row 11 adds it: a lift of 500 with -200
  // shows 300.
  d.minSink = find_min_sink(d);
  row(5, tr("        taux de chute minimum = ") + format_quantity(Quantity::climb, 7.0f, 2.0f, d.minSink) + unit_text(Quantity::climb) + " @ ");
  display_quantity(display, Quantity::speed, d.minSinkSpeed);
  display.print(unit_text(Quantity::speed));
  row(6, in + tr("Ballast ") + (d.ballast != 0.0f ? format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.ballast) + unit_text(Quantity::mass) : tr("nul")));
  if (!ring) row(8, in + tr("Nuage base ") + format_quantity_value(Quantity::altitude, 5.0f, 0.0f, d.cloudBase) + unit_text(Quantity::altitude));
  if (!ring && mode != "m") row(9, in + tr("Depart ") + format_quantity_value(Quantity::altitude, 5.0f, 0.0f, d.startAltitude) + unit_text(Quantity::altitude));
  if (d.air.on) row(10, in + (ring ? ring_air_line(d) : air_line(d.air)));
  if (!ring) {
    // The lift is the air's rise; a vario in the thermal shows that less the
    // minimum sink. The French panel stays as it always was; in another
    // language the climb stands on the empty row above, its figure under
    // the lift's column.
    if (language() != "fr")
      row(11, in + tr("  montee nette       ") + format_quantity_value(Quantity::climb, 5.0f, 0.0f, d.thermalLift + d.minSink) +
                  unit_text(Quantity::climb));
    // The label is 21 characters long and enter_thermal_lift opens its field at a fixed column 22,
    // so a translation must keep that length. The labels of rows 15 and 17 in mode "x" are tied in
    // the same way to columns 6 and 30.
    row(12, in + tr("Ascendance thermique ") + format_quantity_value(Quantity::climb, 5.0f, 0.0f, d.thermalLift) + unit_text(Quantity::climb));
    row(13, in + tr("Espace de ") + format_quantity_value(Quantity::distance, 3.0f, 0.0f, d.thermalSpacing) + unit_text(Quantity::distance));
  }
  std::string wind = tr("nul");
  if (d.windSpeed != 0.0f)
    wind = format_quantity_value(Quantity::speed, 3.0f, 0.0f, std::fabs(d.windSpeed)) + unit_text(Quantity::speed) +
           (d.windSpeed < 0.0f ? tr(" de face") : tr(" de dos"));
  // Wind is shown by its size, with the sign put into words: -15 reads as 15 "de face".
  row(14, in + tr("Vent ") + wind);
  if (ring) return;
  std::string sink = d.sinkBetweenThermals != 0.0f
                         ? format_quantity_value(Quantity::climb, 5.0f, 0.0f, d.sinkBetweenThermals) + unit_text(Quantity::climb)
                         : tr("nul     ");
  // Negative sink is rising air; the figure keeps its minus sign and gains the word.
  if (d.sinkBetweenThermals < 0.0f) sink += tr(" UP");
  row(15, in + tr("Sink ") + sink);
  // The single decimal matches the 1 that enter_goal_distance passes as shownDecimals; change both
  // together.
  if (mode == "b") row(17, in + tr("Parcours ") + format_typed_quantity(Quantity::distance, 5.0f, 1.0f, d.goalDistance) + unit_text(Quantity::distance));
  if (mode == "x")
    row(17, in + tr("Minutes d'activite thermique ") + format_fixed_value(3.0f, 0.0f, d.thermalMinutes) + tr_count(" minutes", d.thermalMinutes));
}

}  // namespace vx
