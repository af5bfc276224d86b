#pragma once
// The course to a goal in voli42: the summary screen (conditions, the direct
// final glide from the start, the choices) and the results screen (the
// simulation over every polar speed when the results are stale, the quickest
// speed, and minimum altitude and time to goal against airspeed).

#include "frame/session.h"

namespace vx {

Step course_summary_screen(Session& s);
Step course_results_screen(Session& s);

// The minimum-altitude curve of the last simulation, in the altitude frame
// already set: a point per speed that flew, dotted lines between neighbours
// that stored an altitude. With skipNoData, speeds without polar data are
// left out altogether (the X-C results screen).
void draw_min_altitude_curve(Display& display, const FlightData& d, bool skipNoData);

}  // namespace vx
