/*
 * Evaluates a single point's cycle, through the air column when the air is on and with a one-off
 * CycleEvaluator otherwise.
 */
#include "cruise/cycle.h"

#include "cruise/cycle_at_altitude.h"

namespace vx {

CycleResult cycle_cruise_speed(const FlightData& d, float i, float wind, float cloudBase,
                               float lift, float spacing, float airSink) {
  const int p = idx(i);
  // Tested first, as at() has no range test of its own.
  if (p < 0 || p > kSpeedSlots) return CycleResult{};
  if (d.air.on && p >= 1)
    return cycle_cruise_speed_at_altitude(d, cruise_column(d, wind, cloudBase, lift, airSink), p, wind, cloudBase,
                                          lift, spacing);
  return CycleEvaluator(d, wind, cloudBase, lift, spacing, airSink).at(p);
}

}  // namespace vx
