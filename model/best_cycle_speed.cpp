/*
 * Runs one cycle evaluator over the polar points and keeps the point whose cycle has the highest
 * average speed.
 */
#include "model/best_cycle_speed.h"

#include "cruise/cycle.h"

namespace vx {

namespace {

constexpr float kUnlimitedCloudBase = 380000.0f;  // ft
constexpr float kSpacing = 20.0f;                 // miles

}  // namespace

float find_best_cycle_speed(FlightData& d, float wind, float lift, float airSink) {
  float best = 0.0f;
  int chosen = 0;
  const int n = speed_points(d);
  const CycleEvaluator cycle(d, wind, kUnlimitedCloudBase, lift, kSpacing, airSink);
  for (int i = 1; i <= n; ++i) {
    const float v = cycle.at(i).cruiseSpeed;
    // Strict, so the slower point keeps a tie.
    if (v > best) {
      best = v;
      chosen = i;
    }
  }
  // When no cruise speed exceeds 0, index 0 is stored and speedTable[0] returned; the average
  // itself goes only into bestCycleValue.
  d.bestCycleIndex = static_cast<float>(chosen);
  d.bestCycleValue = best;
  return d.speedTable[chosen];
}

}  // namespace vx
