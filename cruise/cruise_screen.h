#pragma once
// The cruise speed per cycle screen, in voli41 and voli42: the average speed
// against airspeed with its optimum, the conditions changed by their keys,
// the entry-altitude graph and the six variations.

#include "frame/session.h"

namespace vx {

Step cruise_screen(Session& s);

}  // namespace vx
