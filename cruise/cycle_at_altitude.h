#pragma once
// One climb-and-glide cycle flown through the air of the column: the glide
// from cloud base down to the next thermal with the density of each band,
// the climb back with the wing's sink at each altitude. Speeds in mph,
// altitudes in ft above the takeoff, vertical speeds in ft/min, miles,
// minutes.

#include "atmosphere/air_column.h"

namespace vx {

struct CycleAtAltitude {
  bool entryComputed = false;  // got as far as the entry altitude
  float entryAltitude = 0.0f;  // ft, where the next thermal is reached
  float glideDistance = 0.0f;  // miles over the ground
  float glideTime = 0.0f;      // min
  float climbDrift = 0.0f;     // miles the climb back drifts
  float climbTime = 0.0f;      // min, entry altitude back to cloud base
};

// Point p under this cloud base (ft), spacing (miles), wind (mph) and lift
// (ft/min), the column built for that wind, lift and air sink. The climb
// drifts as the sea-level cycle has it, 60 x lift / wind ft per mile: so the
// glide and the following climb's drift make one spacing. Not computed when
// the point does not glide, the thermal does not climb or the glide and the
// drift never add up to one spacing; the caller tests the rest.
CycleAtAltitude cycle_at_altitude(const AirColumn& air, int p, float cloudBase, float spacing, float wind,
                                  float lift);

// The cruise speed per cycle as cycle_cruise_speed gives it, through the air.
struct CycleResult;
CycleResult cycle_cruise_speed_at_altitude(const FlightData& d, const AirColumn& air, int p, float wind,
                                           float cloudBase, float lift, float spacing);

// The column a cruise evaluation needs: from the lowest altitude a thermal
// may be met at (or the takeoff) to cloud base.
AirColumn cruise_column(const FlightData& d, float wind, float cloudBase, float lift, float airSink);

}  // namespace vx
