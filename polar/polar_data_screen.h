#pragma once
// The polar data screen of voli41: the whole polar table of the wing, and the
// sink rate of any point corrected by naming its airspeed. A sink of 0 takes
// the point out of the polar.

#include "frame/session.h"

namespace vx {

// Runs until Esc (or no speed) at the speed prompt, then the menu.
Step polar_data_screen(Session& s);

}  // namespace vx
