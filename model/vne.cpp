/*
 * Splits the polar at Vne: vne_points counts the leading points within it, and the other functions
 * that take the polar get their limit from that count.
 */
#include "model/vne.h"

namespace vx {

int vne_points(const FlightData& d) {
  const int n = speed_points(d);
  // Point k + 1 is tested because index 0 is unused; a speed equal to vne still counts.
  int k = 0;
  while (k < n && !(d.speedTable[k + 1] > d.vne)) ++k;
  return k;
}

bool above_vne(const FlightData& d, float speed) { return speed > d.vne; }

bool polar_beyond_vne(const FlightData& d) {
  const int n = speed_points(d);
  for (int i = vne_points(d) + 1; i <= n; ++i)
    if (d.sinkTable[i] != 0.0f) return true;
  return false;
}

bool data_within_vne(const FlightData& d) {
  const int n = vne_points(d);
  for (int i = 1; i <= n; ++i)
    if (d.sinkTable[i] != 0.0f) return true;
  return false;
}

FlightData within_vne(const FlightData& d) {
  FlightData bounded = d;
  bounded.speedCount = static_cast<float>(vne_points(d));
  return bounded;
}

}  // namespace vx
