#pragma once
// What the optimum searches of the course and X-C screens leave: held by the
// session, so that the trajectory screens read the last search.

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

}  // namespace vx
