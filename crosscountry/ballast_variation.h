#pragma once
// The ballast variation of the course to goal ("b") and the X-C distance
// ("x"): the whole simulation again for nine ballasts around the present one
// on a shifted polar, with the optimum speed and the time or distance of
// each, as a table and two fitted curves.

#include <array>

#include "crosscountry/optimum.h"
#include "frame/session.h"

namespace vx {

// The nine rows for d.variationContext: ballastValues, ballastOptimumSpeed,
// ballastResult; the polar and minSink as they were afterwards, the flags
// set as a run leaves them. `slope` is the still-air best-glide slope of the
// present polar, which shifts the polar for every row. `row_done` (may be
// null) is called after each row with its number.
void compute_ballast_variation(FlightData& d, OptimumResults& r, float slope, void (*row_done)(void*, int),
                               void* context);

// Points 1..n of two tables as a polyline with a mark at each point, in a
// window fitted to them.
void plot_series_fitted(Display& display, const std::array<float, 10>& xs, const std::array<float, 10>& ys,
                        int n, std::uint16_t pattern);

// Entered with Ctrl+B from the course or X-C summary screen, which has set
// variationContext; back to that summary screen after a key.
Step ballast_variation_screen(Session& s);

}  // namespace vx
