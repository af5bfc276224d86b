#pragma once
// The glide ratio over the ground: for every wind from 30 mph of headwind to
// 30 mph of tailwind, the airspeed of best glide over the ground and the
// glide ratio it gives, on one vertical scale (mph, or plain ratio).

#include "model/flight_data.h"
#include "platform/display.h"
#include "polar/polar_plot.h"

namespace vx {

// Full: the whole screen, on a cleared one. Overlay: the two curves again in
// lighter patterns, with their legend, for the wing without ballast. Leaves
// the best-glide results as found for the last wind, 30 mph of tailwind.
void draw_ground_glide(Display& screen, FlightData& d, PlotForm form);

}  // namespace vx
