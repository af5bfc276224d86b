#pragma once
// The debrief for scripts and for a person: JSON with the figures in ft, mph,
// ft/min and miles (each with its twin in the units chosen, where they
// differ), and the table of the phases, the day and the totals.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "debrief/debrief.h"

namespace vx::flightlog {

// The units chosen for display (console/units.h) give the twins.
nlohmann::json debrief_json(const Debrief& d);

std::vector<std::string> debrief_lines(const Debrief& d);

}  // namespace vx::flightlog
