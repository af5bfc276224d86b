#pragma once
// The polar plot with wind: the polar (sink against airspeed) with its scales,
// the best glide over the ground as the tangent from the wind-shifted origin,
// and the figures it gives.

#include "model/flight_data.h"
#include "platform/display.h"

namespace vx {

// Full: the whole screen, on a cleared one. Overlay: one more curve with its
// drop line and tangent over what is shown, for the wing without ballast.
enum class PlotForm { full, overlay };

// The full form recomputes the best glide for polarWindHorizontal (mph) and
// polarWindVertical (ft/min) and the minimum sink; the overlay form takes
// them as the caller left them. Both leave ldMax rounded to 2 decimals and
// ldMaxSpeed, minSink and minSinkSpeed to 1, as shown.
void draw_polar_plot(Display& screen, FlightData& d, PlotForm form);

}  // namespace vx
