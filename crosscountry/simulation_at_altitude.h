#pragma once
// The thermal-cycle flight through the air of the column: the same cycles
// and final legs as the sea-level simulation, each glide integrated from its
// top to its bottom altitude and each climb with the wing's sink at its
// altitude. Speeds in mph, altitudes in ft above the takeoff, miles, minutes.

#include "atmosphere/air_column.h"
#include "crosscountry/simulation.h"

namespace vx {

// One final leg and the work values it sets; `wrote` says which of them the
// evaluation got to, as evaluate_final_leg leaves the others alone.
struct FinalLegFigures {
  float time = -1.0f;  // min, -1 when the leg cannot be flown
  float code = 0.0f;
  float altitude = 0.0f, drift = 0.0f, first = 0.0f, second = 0.0f;
  bool wroteAltitude = false;  // altitude and drift
  bool wroteFirst = false;
  bool wroteSecond = false;
};

// The code of a final leg refused for the altitude it climbs to or for its
// drift (-4 at or below minimumAltitude, -5 above cloud base, -6 a drift that
// reaches the goal), 0 when it may go on.
inline float refused_final_leg(const FlightData& d, float climbTo, float drift, float distance) {
  if (climbTo <= d.minimumAltitude) return -4.0f;
  if (climbTo > d.cloudBase) return -5.0f;
  if (distance <= drift) return -6.0f;
  return 0.0f;
}

// The column of a cross-country run: from the ground (or the lowest usable
// altitude, or the start) up to cloud base (or the start), in the data's
// wind, lift and air sink.
AirColumn course_column(const FlightData& d);

// The cycle of polar point i as cycle_geometry has it, through the air.
CycleGeometry cycle_geometry_at_altitude(const FlightData& d, const AirColumn& air, int i);

// The final leg at point p from altitude (ft) at distance (miles) from the
// goal, with the codes of evaluate_final_leg: the height needed is the one
// from which the glide down to the goal covers the distance.
FinalLegFigures final_leg_at_altitude(const FlightData& d, const AirColumn& air, int p, float altitude,
                                      float distance);

// The point that glides farthest over the ground from `altitude` down to the
// ground, 0 when none glides (ties to the slower point).
int farthest_glide(const FlightData& d, const AirColumn& air, float altitude);

}  // namespace vx
