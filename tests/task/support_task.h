#pragma once
// What the task tests share: the data they fly and tasks they build.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/flight_data.h"
#include "model/polar.h"
#include "task/flight.h"
#include "task/route.h"
#include "task/task.h"

namespace vx::test {

// The defaults with the thermals lasting all day and no speed held back by
// Vne, so that a task flies what the course flies.
inline FlightData all_day_data() {
  FlightData d;
  set_defaults(d);
  d.thermalMinutes = 100000.0f;
  d.vne = 60.0f;
  d.minSink = find_min_sink(d);
  return d;
}

// A polar sinking 10 ft/min per mph from 20 mph up, none below; 600 ft/min
// lift (400 ft/min climb), thermals every 5 miles: every glide between them
// arrives at 3000 ft whatever the speed.
inline FlightData linear_polar_day() {
  FlightData d = all_day_data();
  for (int i = 1; i <= kSpeedSlots; ++i) d.sinkTable[i] = d.speedTable[i] >= 20.0f ? -10.0f * d.speedTable[i] : 0.0f;
  d.thermalLift = 600.0f;
  d.thermalSpacing = 5.0f;
  d.minSink = find_min_sink(d);
  return d;
}

inline task::Turnpoint point(const std::string& name, double lat, double lon, double radius) {
  task::Turnpoint p;
  p.name = name;
  p.lat = lat;
  p.lon = lon;
  p.radius = radius;
  return p;
}

inline task::Task task_of(std::vector<task::Turnpoint> points, task::GoalKind goal = task::GoalKind::cylinder,
                          task::EarthModel earth = task::EarthModel::wgs84) {
  task::Task t;
  t.turnpoints = std::move(points);
  t.turnpoints.front().kind = task::TurnpointKind::takeoff;
  t.goal = goal;
  t.earth = earth;
  return t;
}

// A leg given by hand, its end `end` miles from the takeoff.
inline task::FlightLeg leg(float distance, float end, float tailwind, float crosswind) {
  task::FlightLeg l;
  l.distance = distance;
  l.end = end;
  l.wind = {tailwind, crosswind};
  return l;
}

}  // namespace vx::test
