/*
 * Converts speeds, sinks and loads to and from mph, ft/min and lb, and words the unit pairs as
 * text. The base pair mph_fpm breaks out of each switch to the last return, where speeds come back
 * unchanged.
 */
#include "wing/units.h"

#include "wing/input.h"

namespace vx::wing {

std::optional<Units> parse_units(std::string_view text) {
  if (text == "mph,fpm") return Units::mph_fpm;
  if (text == "kmh,ms") return Units::kmh_ms;
  if (text == "knots,fpm") return Units::knots_fpm;
  return std::nullopt;
}

// Gives the exact spellings parse_units accepts, so change both together.
std::string units_name(Units u) {
  switch (u) {
    case Units::kmh_ms: return "kmh,ms";
    case Units::knots_fpm: return "knots,fpm";
    case Units::mph_fpm: break;
  }
  return "mph,fpm";
}

std::string units_header(Units u) {
  switch (u) {
    case Units::kmh_ms: return "speed_kmh,sink_ms";
    case Units::knots_fpm: return "speed_knots,sink_fpm";
    case Units::mph_fpm: break;
  }
  return "speed_mph,sink_fpm";
}

std::string speed_unit(Units u) {
  switch (u) {
    case Units::kmh_ms: return "km/h";
    case Units::knots_fpm: return "kt";
    case Units::mph_fpm: break;
  }
  return "mph";
}

std::string sink_unit(Units u) { return u == Units::kmh_ms ? "m/s" : "ft/min"; }

// The two factors run opposite ways, hence one division and one multiplication: 100 km/h gives
// 62.14 mph, 10 kt gives 11.51.
double speed_to_mph(double v, Units u) {
  switch (u) {
    case Units::kmh_ms: return v / kKmhPerMph;
    case Units::knots_fpm: return v * kMphPerKnot;
    case Units::mph_fpm: break;
  }
  return v;
}

double mph_to_speed(double mph, Units u) {
  switch (u) {
    case Units::kmh_ms: return mph * kKmhPerMph;
    case Units::knots_fpm: return mph / kMphPerKnot;
    case Units::mph_fpm: break;
  }
  return mph;
}

// Knots come paired with ft/min, so only kmh_ms needs a factor.
double sink_to_fpm(double s, Units u) { return u == Units::kmh_ms ? s * kFpmPerMs : s; }
double fpm_to_sink(double fpm, Units u) { return u == Units::kmh_ms ? fpm / kFpmPerMs : fpm; }

std::optional<double> load_in_lb(std::string_view text, bool kilograms) {
  const std::optional<double> v = number_field(text);
  // Written as a negated test so that NaN is turned down too.
  if (!v || !(*v > 0.0)) return std::nullopt;
  const double lb = kilograms ? *v * kLbPerKg : *v;
  // Checked after conversion, so the limit is in pounds for either unit; infinity also ends here.
  if (lb > 1e6) return std::nullopt;
  return lb;
}

}  // namespace vx::wing
