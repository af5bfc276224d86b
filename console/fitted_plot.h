#pragma once
// A curve plotted in a graph window fitted to its points, and the scale
// marks of the ring screen's speed-to-fly graph. Both only draw: neither
// clears the screen.

#include <cstdint>
#include <span>

#include "model/flight_data.h"
#include "platform/display.h"

namespace vx {

// The world window fitted to a set of points (graphLeft, graphRight,
// graphBottom, graphTop), kept for the marks drawn after the curve.
struct FittedWindow {
  float graphLeft = 0.0f;
  float graphRight = 0.0f;
  float graphBottom = 0.0f;
  float graphTop = 0.0f;
};

// Fits the window to points 1..count of two tables (index 0 unused), every
// point counted, and sets it on the display. A flat range is widened by 10
// on either side.
FittedWindow fit_graph_window(Display& display, std::span<const float> xs,
                              std::span<const float> ys, int count);

// The ring screen's curve: the fitted window, then for every pair of
// neighbours that both have polar data (sinkTable not 0) a short solid mark
// at the first and a line in `pattern` (a single holding a 16-bit pattern,
// -1 solid) to the second.
FittedWindow plot_fitted_curve(Display& display, const FlightData& d, std::span<const float> xs,
                               std::span<const float> ys, int count, float pattern);

// Marks every 100 ft/min along the bottom and every mph along the right side
// of the window left by plot_fitted_curve.
void draw_ring_graph_marks(Display& display, const FlightData& d, const FittedWindow& window);

}  // namespace vx
