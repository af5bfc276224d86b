#pragma once
// The units other tools use for a polar, against the system's own (mph,
// ft/min, lb). Every conversion goes through these factors.

#include <optional>
#include <string>
#include <string_view>

namespace vx::wing {

constexpr double kKmhPerMph = 1.609344;    // 1 mph in km/h
constexpr double kFpmPerMs = 196.850394;   // 1 m/s in ft/min
constexpr double kMphPerKnot = 1.150779;   // 1 kt in mph
constexpr double kLbPerKg = 2.204623;      // 1 kg in lb
constexpr double kFpmPerMph = 88.0;        // 1 mph in ft/min (5280 / 60)
constexpr double kKmhPerMs = 3.6;          // 1 m/s in km/h

// The unit pairs a list of points may be written in: speed, then sink.
enum class Units { mph_fpm, kmh_ms, knots_fpm };

// "mph,fpm", "kmh,ms" or "knots,fpm"; nullopt for anything else.
std::optional<Units> parse_units(std::string_view text);
std::string units_name(Units u);
// Column names of a points file in these units, "speed_mph,sink_fpm".
std::string units_header(Units u);
// The short unit names of each quantity, for showing ("mph", "ft/min").
std::string speed_unit(Units u);
std::string sink_unit(Units u);

// A speed in these units to mph and back.
double speed_to_mph(double v, Units u);
double mph_to_speed(double mph, Units u);
// A sink in these units to ft/min and back.
double sink_to_fpm(double s, Units u);
double fpm_to_sink(double fpm, Units u);

// A load given on a command line, in the pilot's mass unit (kilograms where
// the units chosen count masses in kg, pounds otherwise), in lb; nothing for
// a text that is not a load above 0 (or beyond a million pounds).
std::optional<double> load_in_lb(std::string_view text, bool kilograms);

}  // namespace vx::wing
