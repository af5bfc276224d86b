#pragma once
// The optimum searches over the per-speed result tables: the quickest speed
// to the goal and the speed that flies farthest before the thermals stop.
// No drawing; the screens show what these leave.

#include "model/flight_data.h"

namespace vx {

// Shared results of the searches. Both searches write optimumIndex,
// optimumSpeed and maxFlightTime; each leaves the other's own values alone,
// and a value a search does not reach keeps what it held. Both also set the
// chosen speed of the flight data (chosenSpeed, chosenSpeedIndex) to the
// optimum.
struct OptimumResults {
  // Course to goal.
  float optimumTime = 0.0f;         // min, smallest positive flight time; 1000000 when none
  float optimumCycles = 0.0f;       // cycles of the optimum, less one for a straight final glide
  float optimumClimbTo = 0.0f;      // ft, climbToTable of the optimum
  float maxArrivalAltitude = 0.0f;  // ft, top of the altitude scale
  // X-C distance.
  float optimumDistance = 0.0f;       // miles, greatest distance with a positive time; 0 when none
  float minDistance = 0.0f;           // miles, smallest such distance; 0 when not below the greatest
  float maxArrivalAltitudeXc = 0.0f;  // ft, top of the altitude scale
  float cycleLimitHit = 0.0f;         // 1 when a speed needed more than maxCycles cycles
  // Both.
  float maxFlightTime = 0.0f;  // min, time scale of the graphs and the barograph
  float optimumIndex = 0.0f;   // polar index, 0 when none
  float optimumSpeed = 0.0f;   // mph, 0 when none
};

// After simulate_course_to_goal: the quickest speed to the goal (the slowest
// of equal times), the time scale and the top of the altitude scale.
void find_course_optimum(FlightData& d, OptimumResults& r);

// After simulate_xc_distance: the farthest speed (the slowest of equal
// distances), the distance range, the time scale and the cycle-limit flag.
void find_xc_optimum(FlightData& d, OptimumResults& r);

}  // namespace vx
