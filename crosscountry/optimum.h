#pragma once
// The optimum searches over the per-speed result tables: the quickest speed
// to the goal and the speed that flies farthest before the thermals stop.
// No drawing; the screens show what these leave.

#include "model/flight_data.h"
#include "model/optimum_results.h"

namespace vx {

// After simulate_course_to_goal: the quickest speed to the goal (the slowest
// of equal times), the time scale and the top of the altitude scale.
void find_course_optimum(FlightData& d, OptimumResults& r);

// After simulate_xc_distance: the farthest speed (the slowest of equal
// distances), the distance range, the time scale and the cycle-limit flag.
void find_xc_optimum(FlightData& d, OptimumResults& r);

}  // namespace vx
