#pragma once
// The task flown on paper with the seed's cycle model, leg by leg: the
// thermal field runs on along the route, so what a turnpoint carries over
// is the altitude, the clock and the distance to the next thermal. Each leg
// has its own wind and may have its own speed between thermals; the final
// glide may span turnpoints. Units as the cycle model's: mph, ft, ft/min,
// miles, minutes.

#include <vector>

#include "model/flight_data.h"
#include "task/route.h"
#include "task/wind.h"

namespace vx::task {

struct FlightLeg {
  float distance = 0.0f;  // miles
  float end = 0.0f;       // miles from the takeoff to the leg's end
  LegWind wind;
};

constexpr double kMetresPerMile = 1609.344;

// The legs of a route under a wind blowing from `windFrom` degrees at
// `windSpeed` mph, their ends counted from the takeoff in miles.
std::vector<FlightLeg> flight_legs(const Route& route, double windFrom, float windSpeed);

struct TaskDay {
  float arrival = 0.0f;  // ft over the takeoff to arrive at over the goal (goal height + reserve)
  float landing = 0.0f;  // ft over the takeoff where a glide short of the goal ends (the reserve)
};

// The flight at each leg's end.
struct LegPassage {
  bool reached = false;
  float altitude = 0.0f;  // ft
  float time = 0.0f;      // min from the start
};

struct TaskFlight {
  bool reachable = false;
  float time = -1.0f;          // min to the goal; -1 when not reached
  float stoppedAt = 0.0f;      // miles along the route where the flight ends short of the goal
  bool thermalsEnded = false;  // it ended because the thermal day was over
  float finalSpeed = 0.0f;     // mph of the glide that ends at the goal, 0 when none
  int finalFromLeg = -1;       // the leg the final glide starts on
  int cycles = 0;              // climbs flown (the final leg's own counted)
  std::vector<LegPassage> legs;
};

// The flyer holds what every flight of one task shares: per wind its polars
// as the track sees them, per leg and speed its cycle.
class TaskFlyer {
 public:
  TaskFlyer(const FlightData& d, const std::vector<FlightLeg>& legs, const TaskDay& day);
  ~TaskFlyer();
  TaskFlyer(const TaskFlyer&) = delete;
  TaskFlyer& operator=(const TaskFlyer&) = delete;

  // The polar indexes a leg may be flown at: 1 to this, the fastest at or
  // below the wing's Vne.
  int fastest_index() const;
  // One flight with a polar index per leg.
  TaskFlight fly(const std::vector<int>& speeds) const;

  struct Impl;

 private:
  Impl* impl_;
};

// The quickest task: per leg the speed that no change of one leg's speed
// to another makes quicker (or, when the goal is out of reach, that makes
// the flight go furthest). Starts from the best common speed.
struct TaskPlan {
  std::vector<int> speeds;  // polar index per leg
  TaskFlight flight;
};
TaskPlan plan_task(const TaskFlyer& flyer, std::size_t legCount);

// True when `a` is a better flight than `b`: reaching the goal sooner, or
// short of it going further.
bool better_flight(const TaskFlight& a, const TaskFlight& b);

}  // namespace vx::task
