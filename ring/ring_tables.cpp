#include "ring/ring_tables.h"

#include <cmath>

#include "atmosphere/atmosphere.h"
#include "cruise/best_cycle_speed.h"
#include "cruise/cycle.h"
#include "model/vne.h"

namespace vx {

namespace {

constexpr int kMaxSettings = 1500;
constexpr float kLargestStep = 10.0f;  // ft/min

bool rounds_even(float speed) { return std::fmod(std::nearbyint(speed), 2.0f) == 0.0f; }

}  // namespace

void compute_ring_tables(FlightData& d, const RingProgress& progress) {
  const int n = speed_points(d);
  // Slot 0 too: when no point gives a cycle at all (a headwind faster than
  // the polar) the search keeps choosing index 0, and each computation
  // should treat that alike.
  for (int i = 0; i <= n; ++i) d.ringClimbTable[i] = 0.0f;
  int last = 1;
  for (int i = 1; i <= n; ++i)
    if (d.sinkTable[i] != 0.0f) last = i;

  float climb = 0.0f;
  float step = 1.0f;
  // Still air between thermals; only the lift changes from one setting to the next.
  const CycleSlopes slopes = best_cycle_slopes(d, d.windSpeed, 0.0f);
  for (int k = 1; k <= kMaxSettings; ++k) {
    climb = climb + step;
    // The lift that gives this net climb.
    const float s = find_best_cycle_speed(d, slopes, climb - d.minSink);
    const int j = idx(d.bestCycleIndex);
    if (d.ringClimbTable[j] == 0.0f) {
      d.ringClimbTable[j] = climb;
      if (rounds_even(s) && progress) progress(d, climb, s, j);
    } else if (step < kLargestStep) {
      step = step + 1.0f;
    }
    if (j == last) break;
  }

  // Below best glide no setting chooses a point: the slowest one with data
  // gets a setting just under the least sink.
  for (int i = 1; i <= n; ++i) {
    if (d.sinkTable[i] == 0.0f) continue;
    if (d.ringClimbTable[i] == 0.0f) d.ringClimbTable[i] = d.minSink - 1.0f;
    break;
  }

  for (int i = n; i >= 1; --i) {
    if (i < n && d.ringClimbTable[i] == 0.0f) {
      if (d.sinkTable[i] != 0.0f) {
        // On the straight line from point i + 1 to the next slower point
        // with a setting.
        for (int t = 1; t <= i - 1; ++t) {
          const float lower = d.ringClimbTable[i - t];
          if (lower == 0.0f) continue;
          const float upper = d.ringClimbTable[i + 1];
          d.ringClimbTable[i] = upper - (upper - lower) / static_cast<float>(t + 1);
          break;
        }
      } else {
        d.ringClimbTable[i] = d.minSink - 1.0f;
      }
    }
    d.ringVarioTable[i] = d.ringClimbTable[i] != 0.0f ? d.sinkTable[i] - d.ringClimbTable[i] : 0.0f;
  }
  d.staleRing = 0.0f;
}

FlightData ring_within_vne(const FlightData& d) {
  FlightData b = within_vne(d);
  if (data_within_vne(d)) compute_ring_tables(b);
  return b;
}

float ring_angle(const FlightData& d, int i) { return -d.ringVarioTable[i] * d.ringScale / 1000.0f; }

}  // namespace vx

namespace vx {

FlightData ring_at_altitude(const FlightData& d, const RingProgress& progress) {
  if (!d.air.on) {
    FlightData out = d;
    compute_ring_tables(out, progress);
    return out;
  }
  FlightData out = with_polar_at_altitude(d, density_factor(d.air, band_middle(d)));
  compute_ring_tables(out, progress);
  if (d.air.speeds == SpeedReading::indicated) out.speedTable = d.speedTable;
  return out;
}

}  // namespace vx
