#include "task/wind.h"

#include <GeographicLib/Math.hpp>
#include <cmath>

namespace vx::task {

LegWind leg_wind(double bearing, double from, float speed) {
  // The wind blows toward from + 180: along the track by the cosine of the
  // angle between, across it by the sine (exact at right angles).
  double s = 0.0, c = 0.0;
  GeographicLib::Math::sincosd(GeographicLib::Math::AngDiff(bearing, from + 180.0), s, c);
  LegWind w;
  w.tailwind = static_cast<float>(speed * c);
  w.crosswind = static_cast<float>(speed * s);
  if (w.tailwind == 0.0f) w.tailwind = 0.0f;  // no -0 in a table
  if (w.crosswind == 0.0f) w.crosswind = 0.0f;
  return w;
}

float along_airspeed(float airspeed, float crosswind) {
  if (crosswind == 0.0f) return airspeed;
  if (!(std::fabs(crosswind) < airspeed)) return -1.0f;
  return std::sqrt(airspeed * airspeed - crosswind * crosswind);
}

float track_ground_speed(float airspeed, const LegWind& w) {
  const float along = along_airspeed(airspeed, w.crosswind);
  if (along < 0.0f) return -1.0f;
  return along + w.tailwind;
}

float cycle_crosswind(float crosswind, float glideSink, float thermalLift) {
  if (crosswind == 0.0f || !(thermalLift > 0.0f)) return crosswind;
  return crosswind * (1.0f - glideSink / thermalLift);
}

}  // namespace vx::task
