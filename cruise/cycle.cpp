/*
 * Evaluates a single cycle at a polar index given as a float, with an empty result for indexes
 * outside the table.
 */
#include "cruise/cycle.h"

namespace vx {

CycleResult cycle_cruise_speed(const FlightData& d, float i, float wind, float cloudBase,
                               float lift, float spacing, float airSink) {
  const int p = idx(i);
  if (p < 0 || p > kSpeedSlots) return CycleResult{};
  return CycleEvaluator(d, wind, cloudBase, lift, spacing, airSink).at(p);
}

}  // namespace vx
