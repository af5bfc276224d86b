#include "console/parameter_panel.h"

#include <cmath>

#include "console/number_format.h"
#include "model/polar.h"

namespace vx {

void draw_parameter_panel(Display& display, FlightData& d, float indent) {
  const std::string in(static_cast<std::size_t>(std::max(0.0f, std::floor(indent))), ' ');
  const std::string& mode = d.screenMode;
  const bool ring = mode == "o";
  auto row = [&](int r, const std::string& text) {
    display.locate(r, 1);
    display.print(text);
  };

  row(2, "  " + d.wingName);
  row(3, "   Vne " + format_fixed_value(2.0f, 0.0f, d.vne) + kUnitMph + "  Charge " +
             format_fixed_value(3.0f, 0.0f, d.load) + " lb");
  find_best_glide(d, 0.0f, 0.0f);
  row(4, "        L/D max = " + format_fixed(5.0f, 2.0f, d.ldMax) + " @ ");
  display_number(display, d.ldMaxSpeed);
  display.print(kUnitMph);
  d.minSink = find_min_sink(d);
  row(5, "        taux de chute minimum = " + format_fixed(7.0f, 2.0f, d.minSink) + kUnitFpm + " @ ");
  display_number(display, d.minSinkSpeed);
  display.print(kUnitMph);
  row(6, in + "Ballast " + (d.ballast != 0.0f ? format_fixed_value(3.0f, 0.0f, d.ballast) + " lb" : "nul"));
  if (!ring) row(8, in + "Nuage base " + format_fixed_value(5.0f, 0.0f, d.cloudBase) + kUnitFeet);
  if (!ring && mode != "m") row(9, in + "Depart " + format_fixed_value(5.0f, 0.0f, d.startAltitude) + kUnitFeet);
  if (!ring) {
    row(12, in + "Ascendance thermique " + format_fixed_value(5.0f, 0.0f, d.thermalLift) + kUnitFpm);
    row(13, in + "Espace de " + format_fixed_value(3.0f, 0.0f, d.thermalSpacing) + kUnitMiles);
  }
  std::string wind = "nul";
  if (d.windSpeed != 0.0f)
    wind = format_fixed_value(3.0f, 0.0f, std::fabs(d.windSpeed)) + kUnitMph +
           (d.windSpeed < 0.0f ? " de face" : " de dos");
  row(14, in + "Vent " + wind);
  if (ring) return;
  std::string sink = d.sinkBetweenThermals != 0.0f
                         ? format_fixed_value(5.0f, 0.0f, d.sinkBetweenThermals) + kUnitFpm
                         : "nul     ";
  if (d.sinkBetweenThermals < 0.0f) sink += " UP";
  row(15, in + "Sink " + sink);
  if (mode == "b") row(17, in + "Parcours " + format_fixed(5.0f, 1.0f, d.goalDistance) + kUnitMiles);
  if (mode == "x")
    row(17, in + "Minutes d'activite thermique " + format_fixed_value(3.0f, 0.0f, d.thermalMinutes) + " minutes");
}

}  // namespace vx
