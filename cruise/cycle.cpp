#include "cruise/cycle.h"

#include "platform/failure.h"

namespace vx {

CycleResult cycle_cruise_speed(const FlightData& d, float i, float wind, float cloudBase,
                               float lift, float spacing, float airSink) {
  CycleResult r;
  const int p = idx(i);
  if (p < 0 || p > kSpeedSlots) return r;
  const float speed = d.speedTable[p];
  const float sink = d.sinkTable[p];
  // The tests run in this order; the first that fails ends with 0.
  if (sink == 0.0f) return r;  // no polar data at this speed
  if (spacing == 0.0f) return r;
  const float groundSpeed = speed + wind;
  if (!(groundSpeed > 0.0f)) return r;
  const float climbRate = lift + d.minSink;  // the lift less the glider's own sink
  if (!(climbRate > 0.0f)) return r;
  const float totalSink = sink - airSink;
  if (!(totalSink < 0.0f)) return r;  // the glide must come down

  float entry;
  if (wind == 0.0f) {
    entry = checked(cloudBase + totalSink * (checked_div(spacing, groundSpeed) * 60.0f));
  } else {
    const float glideSlope = checked_div(totalSink * 60.0f, groundSpeed);  // ft per ground mile
    const float driftGain = checked_div(60.0f * lift, wind);  // ft per mile drifted, lift not climb
    if (glideSlope == driftGain) return r;
    // Glide distance for which the height lost equals the height regained
    // while drifting over the rest of the spacing.
    const float glide =
        checked_div((cloudBase - spacing * driftGain) - cloudBase, glideSlope - driftGain);
    entry = checked(cloudBase + glideSlope * glide);
  }
  r.entryComputed = true;
  r.entryAltitude = entry;

  if (!(entry > d.minimumAltitude)) return r;
  const float climbTime = checked_div(cloudBase - entry, climbRate);
  if (!(climbTime > 0.0f)) return r;
  const float glideTime = checked_div(entry - cloudBase, totalSink);
  if (!(glideTime > 0.0f)) return r;
  const float cycleTime = climbTime + glideTime;
  if (!(cycleTime > 0.0f)) return r;
  r.cruiseSpeed = checked_div(spacing * 60.0f, cycleTime);
  return r;
}

}  // namespace vx
