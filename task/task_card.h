#pragma once
// The task card on a printed page: per leg the turnpoint, bearing,
// distances, head- and crosswind, speed to fly, time and clock, then the
// height the final glide needs from each of the last turnpoints. Laid out
// on print/'s page model, its texts in the language in force and its
// figures in the units given.

#include <string>
#include <vector>

#include "console/units.h"
#include "model/flight_data.h"
#include "print/page.h"
#include "task/task_json.h"

namespace vx::task {

struct TaskCardPrint {
  Page page;
  std::vector<std::string> rows;  // the card's rows in order, "" between its parts
};

TaskCardPrint layout_task_card(const TaskAnswer& a, const FlightData& d, Paper paper, const UnitChoice& units);

// The height over the takeoff (ft) a glide at polar index j needs from the
// start of leg `from` to arrive over the goal with the answer's arrival
// height; below 0 when a leg cannot be flown at that speed.
float final_glide_height_from(const TaskAnswer& a, const FlightData& d, std::size_t from, int j);

}  // namespace vx::task
