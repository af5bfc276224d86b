#include "crosscountry/optimum.h"

namespace vx {

void find_course_optimum(FlightData& d, OptimumResults& r) {
  r.optimumTime = 1000000.0f;
  r.maxFlightTime = 0.0f;
  r.optimumIndex = 0.0f;
  r.maxArrivalAltitude = 0.0f;
  r.optimumSpeed = 0.0f;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    // Failed speeds and speeds still at cloud base count for the scale too.
    if (d.arrivalAltitudeTable[i] > r.maxArrivalAltitude) r.maxArrivalAltitude = d.arrivalAltitudeTable[i];
    const float time = d.flightTimeTable[i];
    if (time > 0.0f && time < r.optimumTime) {
      r.optimumTime = time;
      r.optimumIndex = static_cast<float>(i);
      r.optimumSpeed = d.speedTable[i];
      r.optimumCycles = d.cycleCountTable[i];
      r.optimumClimbTo = d.climbToTable[i];
    }
    if (time > r.maxFlightTime) r.maxFlightTime = time;
  }
  // A straight final glide uses no climb in the last thermal.
  if (d.finalLegCodeTable[idx(r.optimumIndex)] == 2.0f) r.optimumCycles -= 1.0f;
  // One reachable speed alone would leave an empty time scale.
  if (r.optimumTime == r.maxFlightTime) r.maxFlightTime = 2.0f * r.maxFlightTime;
  d.chosenSpeed = r.optimumSpeed;
  d.chosenSpeedIndex = r.optimumIndex;
}

void find_xc_optimum(FlightData& d, OptimumResults& r) {
  r.optimumDistance = 0.0f;
  r.minDistance = 1000000.0f;
  r.optimumIndex = 0.0f;
  r.maxArrivalAltitudeXc = 0.0f;
  r.maxFlightTime = -10.0f;
  r.cycleLimitHit = 0.0f;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    const float time = d.flightTimeTable[i];
    if (time == -2.0f) r.cycleLimitHit = 1.0f;
    if (!(time > 0.0f)) continue;
    const float distance = d.xcDistanceTable[i];
    if (distance > r.optimumDistance) {
      r.optimumDistance = distance;
      r.optimumIndex = static_cast<float>(i);
    }
    if (distance < r.minDistance) r.minDistance = distance;
    if (d.arrivalAltitudeTable[i] > r.maxArrivalAltitudeXc) r.maxArrivalAltitudeXc = d.arrivalAltitudeTable[i];
    if (time > r.maxFlightTime) r.maxFlightTime = time;
  }
  // A single distance (or none) would leave an empty distance scale.
  if (r.minDistance >= r.optimumDistance) r.minDistance = 0.0f;
  r.optimumSpeed = r.optimumIndex != 0.0f ? d.speedTable[idx(r.optimumIndex)] : 0.0f;
  d.chosenSpeed = r.optimumSpeed;
  d.chosenSpeedIndex = r.optimumIndex;
}

}  // namespace vx
