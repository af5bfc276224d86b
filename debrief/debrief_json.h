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

// Several logs of one day: the logs, their date, the day over all of them,
// and each log's phases, glides and totals in `flights`, each phase naming
// its log.
nlohmann::json day_debrief_json(const DayDebrief& d);
std::vector<std::string> day_debrief_lines(const DayDebrief& d);

// What the flight tool and the page show: one log's JSON or table as it is,
// several logs' as the day's.
nlohmann::json logs_debrief_json(const DayDebrief& d);
std::vector<std::string> logs_debrief_lines(const DayDebrief& d);

}  // namespace vx::flightlog
