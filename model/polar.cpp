#include "model/polar.h"

#include "platform/failure.h"

namespace vx {

float find_best_glide(FlightData& d, float speedOffset, float sinkOffset) {
  const int n = speed_points(d);
  float best = static_cast<float>(n);
  float bestQuotient = 0.0f;
  for (int i = 1; i <= n; ++i) {
    if (d.sinkTable[i] == 0.0f) continue;  // no data at this speed
    const float v = d.sinkTable[i] + sinkOffset;
    if (v == 0.0f) continue;  // level flight through the air mass: no glide to rate
    // Forward speed over vertical speed: negative while descending, and the
    // most negative is the flattest glide. Strict, so the slower point wins ties.
    const float q = checked((d.speedTable[i] + speedOffset) / v);
    if (q < bestQuotient) {
      bestQuotient = q;
      best = static_cast<float>(i);
    }
  }
  d.bestGlideIndex = best;
  d.ldMaxSpeed = d.speedTable[idx(best)];
  d.ldMax = checked(-88.0f * bestQuotient);
  d.tangentSlope = bestQuotient != 0.0f ? checked(1.0f / bestQuotient) : 1000000.0f;
  d.tangentIntercept = checked(speedOffset * d.tangentSlope - sinkOffset);
  return best;
}

float find_min_sink(FlightData& d) {
  const int n = speed_points(d);
  int best = 1;
  float bestSink = -1000000.0f;
  // Point 1 is never examined; it is only the fallback.
  for (int i = 2; i <= n; ++i) {
    if (d.sinkTable[i] != 0.0f && d.sinkTable[i] > bestSink) {
      bestSink = d.sinkTable[i];
      best = i;
    }
  }
  d.minSinkSpeed = d.speedTable[best];
  return d.sinkTable[best];
}

void apply_ballast(FlightData& d, float newBallast) {
  const float change = newBallast - d.ballast;
  if (change == 0.0f) return;
  d.ballast = newBallast;
  const float speedShift = change * 0.5f / 10.0f;  // 1 mph per 20 lb
  find_best_glide(d, 0.0f, 0.0f);
  // Along the line through the origin with the best-glide slope, so the best
  // glide ratio stays what it was.
  const float sinkShift = checked(speedShift * d.tangentSlope);
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    d.speedTable[i] += speedShift;
    if (d.sinkTable[i] != 0.0f) d.sinkTable[i] += sinkShift;
  }
  d.minSink = find_min_sink(d);
  d.staleGoal = 1.0f;
  d.staleXc = 1.0f;
  d.staleBallastGoal = 1.0f;
  d.staleBallastXc = 1.0f;
  d.staleRing = 1.0f;
}

}  // namespace vx
