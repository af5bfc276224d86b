/*
 * Works out climbs and glides whose times and distances come from an AirColumn instead of one
 * constant rate. course_column builds the column, and the other functions read it. The cycle and
 * the final leg rest on the same balance, glide miles plus climb drift, which height_where solves
 * for a height. Nothing here writes to FlightData: results go back by value for the caller to
 * store.
 */
#include "crosscountry/simulation_at_altitude.h"

#include <algorithm>

namespace vx {

namespace {

constexpr double kLegMinutesPerHour = 60.0;

// Miles the climb drifts per foot it regains, as the sea-level legs have it
// (60 x lift / wind ft per mile); 0 in still air or without lift.
double drift_per_foot(const FlightData& d) {
  if (d.windSpeed == 0.0f || d.thermalLift == 0.0f) return 0.0;
  // Wind 10 mph and lift 500 ft/min give 10 / 30000 mile per foot, so regaining 3000 ft drifts 1
  // mile. A headwind makes it negative.
  return d.windSpeed / (kLegMinutesPerHour * d.thermalLift);
}

}  // namespace

AirColumn course_column(const FlightData& d) {
  // The range must take in 0 ft, where final glides end, and a start above cloud base.
  const float bottom = std::min({0.0f, d.minimumAltitude, d.startAltitude});
  const float top = std::max({0.0f, d.cloudBase, d.startAltitude});
  return AirColumn(d, d.windSpeed, d.thermalLift, d.sinkBetweenThermals, bottom, top);
}

CycleGeometry cycle_geometry_at_altitude(const FlightData& d, const AirColumn& air, int i) {
  CycleGeometry c;
  if (!air.glides(i) || !air.climbs()) return c;
  const double base = d.cloudBase;
  c.firstClimbTime = static_cast<float>(air.climb_time(d.startAltitude, base));
  c.firstClimbDrift = static_cast<float>(c.firstClimbTime * d.windSpeed / kLegMinutesPerHour);
  const double perFoot = drift_per_foot(d);
  // The glide down plus the drift of the climb back make one thermal spacing: of 5 miles, 1 mile
  // of drift leaves 4 to glide.
  const std::optional<double> arrival =
      air.height_where(i, perFoot, air.ground_sum(i, perFoot, base) - d.thermalSpacing);
  if (!arrival) return c;
  c.arrivalAltitude = static_cast<float>(*arrival);
  c.climbDrift = static_cast<float>((base - *arrival) * perFoot);
  c.glideDistance = d.thermalSpacing - c.climbDrift;
  c.glideTime = static_cast<float>(air.glide_time(i, base, *arrival));
  // Figures set so far stay in c, so callers must test flyable before using them.
  if (!(c.glideDistance > 0.0f) || !(c.glideTime > 0.0f)) return c;
  if (d.windSpeed != 0.0f) c.glideSlope = (c.arrivalAltitude - d.cloudBase) / c.glideDistance;
  c.climbTime = static_cast<float>(air.climb_time(*arrival, base));
  c.flyable = true;
  return c;
}

FinalLegFigures final_leg_at_altitude(const FlightData& d, const AirColumn& air, int p, float altitude,
                                      float distance) {
  FinalLegFigures leg;
  const int n = speed_points(d);
  if (p < 1 || p > n || d.sinkTable[p] == 0.0f || !air.makes_headway(p)) {
    leg.code = -1.0f;
    return leg;
  }
  if (!air.descends(p)) {
    leg.code = -2.0f;
    return leg;
  }
  const double h = altitude, dist = distance;
  const double perFoot = drift_per_foot(d);
  if (perFoot == 0.0) {
    // No drift: climb to the height from which the glide reaches the goal.
    leg.drift = 0.0f;
    leg.altitude = static_cast<float>(*air.height_where(p, 0.0, air.ground_sum(p, 0.0, 0.0) + dist));
  } else {
    // Climb while drifting, then glide the rest down to 0 ft.
    const std::optional<double> top =
        air.height_where(p, perFoot, air.ground_sum(p, perFoot, 0.0) + dist + perFoot * h);
    if (!top) {
      leg.code = -3.0f;
      return leg;
    }
    leg.altitude = static_cast<float>(*top);
    leg.drift = static_cast<float>((*top - h) * perFoot);
  }
  leg.wroteAltitude = true;
  // The altitude is already marked as written, so evaluate_leg copies it and the drift even for a
  // refused leg.
  leg.code = refused_final_leg(d, leg.altitude, leg.drift, distance);
  if (leg.code != 0.0f) return leg;
  if (altitude <= leg.altitude) {
    float climb = 0.0f;
    // Equal heights need no climb, so that leg passes with a first time of 0 even without a net
    // climb.
    if (altitude < leg.altitude) {
      if (!air.climbs()) {
        leg.code = -5.0f;
        return leg;
      }
      climb = static_cast<float>(air.climb_time(h, leg.altitude));
    }
    leg.first = climb;
    leg.second = static_cast<float>(air.glide_time(p, leg.altitude, 0.0));
    leg.wroteFirst = leg.wroteSecond = true;
    leg.code = 1.0f;
    leg.time = leg.first + leg.second;
    return leg;
  }

  // Straight glide; the surplus over the goal is lost at the top speed's sink.
  const double over = *air.height_where(p, 0.0, air.ground_sum(p, 0.0, h) - dist);
  // From here the altitude is the height left over the goal, no longer the height to climb to.
  leg.altitude = static_cast<float>(over);
  leg.drift = distance;
  leg.first = static_cast<float>(air.glide_time(p, h, over));
  leg.wroteFirst = true;
  if (leg.altitude == 0.0f) {
    leg.second = 0.0f;
  } else {
    // On this failure the first time is already marked as written, the second is not.
    if (!air.glides(n)) {
      leg.code = -10.0f;
      return leg;
    }
    leg.second = static_cast<float>(air.glide_time(n, over, 0.0));
  }
  leg.wroteSecond = true;
  leg.code = 2.0f;
  leg.time = leg.first + leg.second;
  return leg;
}

int farthest_glide(const FlightData& d, const AirColumn& air, float altitude) {
  int best = 0;
  double farthest = 0.0;
  const int n = speed_points(d);
  for (int p = 1; p <= n; ++p) {
    if (!air.glides(p)) continue;
    const double x = air.glide_distance(p, altitude, 0.0);
    // Strict, so equal distances keep the lower index; 0 means no point qualified.
    if (x > farthest) {
      farthest = x;
      best = p;
    }
  }
  return best;
}

}  // namespace vx
