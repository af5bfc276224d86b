#pragma once
// The words of the debrief's table and barograph in the pilot's language
// (the catalogue, French unless chosen) and its figures in the pilot's units
// (console/units.h); the JSON keeps its own names and units.

#include <string>
#include <vector>

#include "console/units.h"
#include "debrief/debrief.h"

namespace vx::flightlog {

// A text of the catalogue (code page 437, as tr() gives it) as UTF-8.
std::string debrief_said(const std::string& text);
// A figure held in the data's unit (ft, ft/min, mph, miles) in the unit
// shown, to `decimals` of the data's unit; its unit's symbol ("ft/min").
std::string debrief_figure(Quantity q, double value, int decimals);
std::string debrief_unit(Quantity q);
// Both, "509 ft/min".
std::string debrief_quantity(Quantity q, double value, int decimals);

// A figure of the day as a person reads it.
struct DayRow {
  std::string name;    // "ascendance thermique"
  std::string value;   // with its unit; empty when the logs do not tell
  std::string spread;  // with its unit
  std::string behind;  // "8 phases", "341 virages"
};
// Thermal lift, climb, cloud base, spacing, sink between thermals, wind
// from and speed, thermal minutes, start altitude: the rows a table and a
// barograph show.
std::vector<DayRow> debrief_day_rows(const DebriefDay& day);

}  // namespace vx::flightlog
