#pragma once
// One steady climb-and-glide cycle at one polar speed: glide from cloud base
// to the next thermal, climb back to cloud base in it. Speeds in mph,
// altitudes in ft, vertical speeds in ft/min (negative down), miles.

#include "model/flight_data.h"

namespace vx {

struct CycleResult {
  float cruiseSpeed = 0.0f;     // mph over the ground per cycle; 0 = no sustainable cycle
  bool entryComputed = false;   // the evaluation got as far as the entry altitude
  float entryAltitude = 0.0f;   // ft at which the thermal is entered (lowest point)
};

// Polar point i with the given wind (mph, negative = headwind), cloud base
// (ft), thermal lift (ft/min), thermal spacing (miles) and air sink between
// thermals (ft/min, positive = sinking air). Reads minSink and
// minimumAltitude; changes nothing.
CycleResult cycle_cruise_speed(const FlightData& d, float i, float wind, float cloudBase,
                               float lift, float spacing, float airSink);

}  // namespace vx
