#pragma once
// The units the screens show and take. The data stay in mph, feet, ft/min,
// miles, pounds and inches; a number is converted where it is written and
// where a field is read, nowhere else.

#include <optional>
#include <string>
#include <string_view>

#include "console/number_format.h"
#include "platform/display.h"

namespace vx {

enum class Quantity { speed, altitude, climb, distance, mass, length };

enum class Unit { mph, kmh, knots, feet, metres, fpm, mps, knotsClimb, miles, km, nmiles, lb, kg, inches, mm };

struct UnitChoice {
  Unit speed = Unit::mph, altitude = Unit::feet, climb = Unit::fpm, distance = Unit::miles, mass = Unit::lb,
       length = Unit::inches;
  Unit of(Quantity q) const;
  bool operator==(const UnitChoice&) const = default;
};

// The presets: imperial (the data's own units) and metric (km/h, m, m/s, km,
// kg, mm).
UnitChoice imperial_units();
UnitChoice metric_units();

// The units in force: imperial unless chosen (set_units, or VOLIREX_UNITS
// read on first use).
const UnitChoice& units();
void set_units(const UnitChoice& choice);
bool imperial_display();

// A choice as the pilot writes it: "imperial", "metric" or "auto" (the
// measurement of LC_MEASUREMENT's territory: US, Liberia and Myanmar count
// in imperial), then any of "speed=kt", "climb=kt", ... separated by commas,
// for one quantity at a time ("metric,speed=kt"). Nothing when a word is
// unknown.
std::optional<UnitChoice> parse_units(std::string_view text);

// The data's value in the unit shown, and back.
float to_shown(Quantity q, float value);
float from_shown(Quantity q, float shown);
// Factor from the data's unit to a unit, and the unit's name ("km/h").
float unit_factor(Unit u);
const char* unit_symbol(Unit u);

// The unit after a number, as the screens write it (" mph", " pieds").
std::string unit_text(Quantity q);
// Decimals for a figure written with `decimals` in the data's unit: at
// least as many as the unit needs to show what its step shows in the data's
// unit (two for a sink in m/s where ft/min needs none).
int shown_decimals(Quantity q, int decimals);

// format_fixed for a quantity in the unit shown. The caller's variable keeps
// the rounding of format_fixed in the data's own unit in every case, so that
// the computations are the same whatever the pilot reads.
std::string format_quantity(Quantity q, float width, float decimals, float& value);
std::string format_quantity_value(Quantity q, float width, float decimals, float value);
// The same for a value the pilot types (the goal): in a unit other than the
// data's, a value typed in the unit shown is kept as typed, so that a goal
// typed as 50 km stays 50 km and shows so; any other value takes the
// rounding of format_fixed in the data's unit.
std::string format_typed_quantity(Quantity q, float width, float decimals, float& value);
// A figure typed in the unit shown, rounded to the decimals that unit shows
// for `decimals` of the data's unit, in the data's unit (from_shown in the
// data's own units).
float typed_in_shown_decimals(Quantity q, int decimals, float typed);
// display_number for a quantity in the unit shown; a converted figure is
// rounded to the decimals its unit needs first, not shown to seven digits.
void display_quantity(Display& display, Quantity q, float value, Separator separator = Separator::Stay);

}  // namespace vx
