#pragma once
// The largest closed circuit the day allows from a takeoff: an FAI
// triangle (every side at least 28 % of the whole) or an out-and-return,
// flown from the takeoff and back to it, completed before the thermals stop.
// Searched over its orientation, its shape and its size; each candidate is
// flown on the task's cycle model at its best common speed, the one found
// then planned leg by leg.

#include <array>

#include "model/flight_data.h"
#include "task/flight.h"
#include "task/route.h"
#include "task/task.h"

namespace vx::task {

enum class CircuitShape { faiTriangle, outAndReturn };

// The smallest share of the whole an FAI triangle's side may have.
constexpr double kFaiSideShare = 0.28;

// How finely the search looks: the first pass over `orientations` bearings
// of the first leg and side shares in steps of `shareStep`, then
// `refinements` passes round the best, each half as coarse; the size to a
// relative `sizeTolerance`.
struct CircuitSearch {
  int orientations = 24;
  double shareStep = 0.04;
  int refinements = 3;
  double sizeTolerance = 0.001;
};

struct Circuit {
  bool found = false;
  Task task;                  // the takeoff, the turnpoints, the takeoff again as goal
  Route route;                // through the points
  std::vector<FlightLeg> legs;
  TaskPlan plan;
  double distance = 0.0;      // m, the circuit through its points
  double orientation = 0.0;   // degrees true of the first leg
  std::array<double, 3> shares{};  // of each side (an out-and-return: 0.5, 0.5, 0)
  int flights = 0;            // candidates flown by the search
};

Circuit largest_circuit(const FlightData& d, LatLon takeoff, EarthModel earth, double windFrom, float windSpeed,
                        const TaskDay& day, CircuitShape shape, const CircuitSearch& search = {});

// The circuit's turnpoints as a task for the pilot's instrument: cylinders of
// `radius` m round its points, the goal a cylinder round the takeoff.
Task circuit_task(const Circuit& c, double radius);

}  // namespace vx::task
