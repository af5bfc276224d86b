#pragma once
// The flight itself after a course or X-C run: the stored path of the
// optimum speed beside that of a speed the pilot chooses, as trajectory
// (menuKey "t", altitude against distance) or barograph (menuKey "x",
// altitude against time), and the chosen speed's points as a table. Nothing
// is recomputed here.

#include "frame/session.h"

namespace vx {

Step course_trajectory_screen(Session& s);
Step xc_trajectory_screen(Session& s);

// Back to the trajectory screen of the simulation that filled the tables.
Step trajectory_table_screen(Session& s);

}  // namespace vx
