#pragma once
// Searches on the polar table and the ballast shift. Speeds in mph, sinks in
// ft/min (negative down), 1 mph = 88 ft/min.

#include "model/flight_data.h"

namespace vx {

// Index of best glide with a speed offset (mph) and a sink offset (ft/min);
// sets bestGlideIndex, ldMax, ldMaxSpeed, tangentSlope, tangentIntercept.
float find_best_glide(FlightData& d, float speedOffset, float sinkOffset);

// The minimum sink rate (negative ft/min); sets minSinkSpeed. Callers store
// it in minSink themselves.
float find_min_sink(FlightData& d);

// A new ballast (lb) shifts the whole polar along the best-glide line.
void apply_ballast(FlightData& d, float newBallast);

}  // namespace vx
