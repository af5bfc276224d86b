#pragma once
// The polar a pilot may fly: its points up to the never-exceed speed. The
// searches of the added outputs (the card, the printed ring, the task, the
// debrief) run on it, so that no speed they advise is above Vne; the
// screens of the calculator keep the whole polar. Speeds in mph.

#include "model/flight_data.h"

namespace vx {

// The number of polar points from the first whose speed is at most vne
// (the speeds rise, so they come first): 0 when even the first is faster.
int vne_points(const FlightData& d);

// True when the speed (mph) is above the wing's never-exceed speed.
bool above_vne(const FlightData& d, float speed);

// True when a point with data lies above Vne, so that a search on the whole
// polar may advise it.
bool polar_beyond_vne(const FlightData& d);

// True when a point with data lies at or below Vne.
bool data_within_vne(const FlightData& d);

// A copy whose polar ends at the last point within Vne: every search that
// runs over the points (and the final glide's descent of a surplus at the
// top speed) then stops there. The tables past it are left as they were and
// never read.
FlightData within_vne(const FlightData& d);

}  // namespace vx
