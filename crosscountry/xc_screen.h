#pragma once
// The X-C distance in voli42: the summary screen (conditions with the
// minutes of thermal activity, the choices) and the results screen (the
// simulation over every polar speed when the results are stale, the farthest
// speed, and minimum altitude and distance flown against airspeed).

#include "crosscountry/optimum.h"
#include "frame/session.h"

namespace vx {

Step xc_summary_screen(Session& s);
Step xc_results_screen(Session& s);

// Airspeed across, miles up from the shortest to the greatest distance
// flown, with its scale on the 54 mph column.
void draw_xc_distance_axis(Display& display, const OptimumResults& r);

}  // namespace vx
