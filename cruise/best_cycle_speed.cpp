/*
 * Finds the polar point with the highest average speed by flying each one through a
 * CycleEvaluator. The public searches differ only in how they prepare the evaluator or the polar,
 * and all end in the same scan.
 */
#include "cruise/best_cycle_speed.h"

#include "cruise/cycle.h"
#include "model/vne.h"

namespace vx {

namespace {

constexpr float kUnlimitedCloudBase = 380000.0f;  // ft
constexpr float kSpacing = 20.0f;                 // miles

float best_of(FlightData& d, const CycleEvaluator& cycle) {
  float best = 0.0f;
  // Stays 0 when no average is positive, and entry 0 of speedTable is then returned. With averages
  // 30, 42 and 42, point 2 is chosen.
  int chosen = 0;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    const float v = cycle.at(i).cruiseSpeed;
    // Strict, so the slower point keeps a tie.
    if (v > best) {
      best = v;
      chosen = i;
    }
  }
  d.bestCycleIndex = static_cast<float>(chosen);
  d.bestCycleValue = best;
  return d.speedTable[chosen];
}

}  // namespace

float find_best_cycle_speed(FlightData& d, float wind, float lift, float airSink) {
  return best_of(d, CycleEvaluator(d, wind, kUnlimitedCloudBase, lift, kSpacing, airSink));
}

float find_best_cycle_speed_within_vne(FlightData& d, float wind, float lift, float airSink) {
  FlightData b = within_vne(d);
  const float speed = find_best_cycle_speed(b, wind, lift, airSink);
  // The search wrote its result into the copy, so it is carried back to the caller's data.
  d.bestCycleIndex = b.bestCycleIndex;
  d.bestCycleValue = b.bestCycleValue;
  return speed;
}

CycleSlopes best_cycle_slopes(const FlightData& d, float wind, float airSink) {
  return CycleSlopes(d, wind, kUnlimitedCloudBase, kSpacing, airSink);
}

float find_best_cycle_speed(FlightData& d, const CycleSlopes& slopes, float lift) {
  return best_of(d, CycleEvaluator(d, slopes, lift));
}

}  // namespace vx
