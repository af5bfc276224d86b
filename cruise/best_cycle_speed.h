#pragma once
// The airspeed between thermals that gives the fastest average progress for
// a given climb rate, over the whole polar table.

#include "model/flight_data.h"

namespace vx {

// Every polar point flown in one cycle with the wind (mph, negative =
// headwind), the thermal lift (ft/min) and the air sink between thermals
// (ft/min, positive = sinking air), under a cloud base so high that the
// minimum altitude never limits it. Sets bestCycleIndex (0 when no point
// gives a positive average) and bestCycleValue (mph); returns the chosen
// airspeed, 0 when none.
float find_best_cycle_speed(FlightData& d, float wind, float lift, float airSink);

// The same search over the points within Vne (model/vne.h) alone: sets
// bestCycleIndex and bestCycleValue of d as the other does.
float find_best_cycle_speed_within_vne(FlightData& d, float wind, float lift, float airSink);

// The same search for lift after lift in the same conditions: the slopes
// made once by best_cycle_slopes, for as long as the polar stays as it is.
struct CycleSlopes;
CycleSlopes best_cycle_slopes(const FlightData& d, float wind, float airSink);
float find_best_cycle_speed(FlightData& d, const CycleSlopes& slopes, float lift);

}  // namespace vx
