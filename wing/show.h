#pragma once
// The wing as text for a terminal: name, load, ballast, the points with
// data, and the best glide and minimum sink rows as the menu words them.

#include <string>
#include <vector>

#include "console/units.h"
#include "model/flight_data.h"
#include "wing/units.h"

namespace vx::wing {

// UTF-8 lines. In mph and ft/min the two rows are the menu's own; in the
// other units the same rows with the figures converted (load in kg with
// km/h).
std::vector<std::string> show_wing(const FlightData& d, Units units);
// The same rows in the units the programs show (metric, speed=kt, ...),
// each figure and unit as the menu in those units writes it ("Charge 100 kg").
std::vector<std::string> show_wing(const FlightData& d, const UnitChoice& units);

}  // namespace vx::wing
