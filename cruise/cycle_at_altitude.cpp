/*
 * Solves one cycle through an AirColumn: cycle_at_altitude finds where the glide meets the next
 * thermal and times both legs, and cycle_cruise_speed_at_altitude turns that into an average speed
 * or 0. The column must come from cruise_column with the same wind, lift and cloud base.
 */
#include "cruise/cycle_at_altitude.h"

#include <algorithm>

#include "cruise/cycle.h"

namespace vx {

CycleAtAltitude cycle_at_altitude(const AirColumn& air, int p, float cloudBase, float spacing, float wind,
                                  float lift) {
  CycleAtAltitude c;
  if (!air.glides(p) || !air.climbs() || spacing == 0.0f) return c;
  const double base = cloudBase;
  // Miles the climb drifts per foot regained; none in still air.
  const double perFoot = wind != 0.0f ? wind / (60.0 * lift) : 0.0;
  // The entry is the height at which the ground sum, glide and drift together, is one spacing less
  // than at cloud base.
  const std::optional<double> entry = air.height_where(p, perFoot, air.ground_sum(p, perFoot, base) - spacing);
  if (!entry) return c;
  c.entryComputed = true;
  c.entryAltitude = static_cast<float>(*entry);
  // Wind 20 and lift 400 give 20 / 24000 miles per foot, so regaining 3000 ft drifts 2.5 miles and
  // a spacing of 10 leaves 7.5 to glide. A headwind makes the drift negative and the glide longer
  // than the spacing.
  const double drift = (base - *entry) * perFoot;
  c.climbDrift = static_cast<float>(drift);
  c.glideDistance = static_cast<float>(spacing - drift);
  c.glideTime = static_cast<float>(air.glide_time(p, base, *entry));
  c.climbTime = static_cast<float>(air.climb_time(*entry, base));
  return c;
}

CycleResult cycle_cruise_speed_at_altitude(const FlightData& d, const AirColumn& air, int p, float wind,
                                           float cloudBase, float lift, float spacing) {
  CycleResult r;
  const CycleAtAltitude c = cycle_at_altitude(air, p, cloudBase, spacing, wind, lift);
  if (!c.entryComputed) return r;
  r.entryComputed = true;
  r.entryAltitude = c.entryAltitude;
  if (!(c.entryAltitude > d.minimumAltitude)) return r;
  if (!(c.climbTime > 0.0f) || !(c.glideTime > 0.0f)) return r;
  const float cycleTime = c.climbTime + c.glideTime;
  if (!(c.glideDistance > 0.0f) || !(cycleTime > 0.0f)) return r;
  r.cruiseSpeed = spacing * 60.0f / cycleTime;
  return r;
}

AirColumn cruise_column(const FlightData& d, float wind, float cloudBase, float lift, float airSink) {
  // The bottom is 0 for a minimumAltitude of 500 and -200 for one of -200.
  return AirColumn(d, wind, lift, airSink, std::min(0.0f, d.minimumAltitude), cloudBase);
}

}  // namespace vx
