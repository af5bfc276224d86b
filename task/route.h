#pragma once
// The task's distance as competition pilots read it: through the centres,
// and optimised, the shortest route from the takeoff's centre that touches
// each later cylinder's boundary in order, ending at the goal's centre for a
// goal line and on its cylinder otherwise. Geodesics on the task's earth
// model (metres, degrees true).

#include <vector>

#include "task/task.h"

namespace vx::task {

struct LatLon {
  double lat = 0.0, lon = 0.0;  // degrees
};

struct RouteLeg {
  double distance = 0.0;    // m along the geodesic
  double cumulative = 0.0;  // m from the takeoff to the leg's end
  double bearing = 0.0;     // degrees true at the leg's start, 0 to 360
};

struct Route {
  std::vector<LatLon> points;  // the touch points, the takeoff's centre first
  std::vector<RouteLeg> legs;  // points.size() - 1 legs
  double centres = 0.0;        // m through the centres
  double optimised = 0.0;      // m along the touch points
};

// The geodesic length (m) and initial bearing (degrees) between two points
// on the task's earth model.
double geodesic_distance(EarthModel earth, LatLon a, LatLon b);
// The point `distance` m from `from` on bearing `bearing` degrees.
LatLon geodesic_point(EarthModel earth, LatLon from, double bearing, double distance);

// The route of the task, within a few centimetres of the optimum: each
// touch point in turn is moved along its circle to the shortest pair of
// geodesics to its neighbours until no pass shortens the route by 1 mm.
Route optimise_route(const Task& task);

}  // namespace vx::task
