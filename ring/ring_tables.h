#pragma once
// The MacCready ring for the present polar, ballast and wind: for each polar
// speed the least MacCready setting (net climb, ft/min) from which it is the
// speed to fly, and the vario reading (ft/min) at which the ring carries it.
// No drawing here: the ring screen writes the progress lines it is handed.

#include <functional>

#include "model/flight_data.h"

namespace vx {

// Called when a polar point j becomes the speed to fly for the first time at
// an even speed: the setting (ft/min) and the chosen airspeed (mph); the
// average speed of that cycle is in bestCycleValue and the vario reading is
// sinkTable(j) - climb.
using RingProgress = std::function<void(FlightData& d, float climb, float speed, int j)>;

// Fills ringClimbTable and ringVarioTable, stepping the setting up from
// 1 ft/min (the step grows to 10 while no new speed comes) until the fastest
// point with data is chosen or 1500 steps are done; points stepped over are
// interpolated. Reads minSink and windSpeed; clears staleRing.
void compute_ring_tables(FlightData& d, const RingProgress& progress = {});

// The ring for the polar within Vne (model/vne.h): a copy of d whose tables
// stop at the last point within Vne, the search ending once that point is
// the speed to fly. No point past it is read; none is within Vne when the
// copy holds no point at all.
FlightData ring_within_vne(const FlightData& d);

// The ring angle of point i, degrees from the index toward the sink side.
float ring_angle(const FlightData& d, int i);

}  // namespace vx

namespace vx {

// The ring for the air chosen: computed on the polar at the density of the
// middle of the day's band (band_middle), so its
// settings and vario readings are true vertical speeds there. The data
// comes back with that polar's sinks and, for speeds read as true, its
// speeds; read as indicated, the polar's own speeds. Without the air, the
// ring of compute_ring_tables on the data itself.
FlightData ring_at_altitude(const FlightData& d, const RingProgress& progress = {});

}  // namespace vx
