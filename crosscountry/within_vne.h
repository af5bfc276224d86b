#pragma once
// The course to goal and its final glides flown no faster than the
// never-exceed speed: the same simulation and searches on the polar within
// Vne (model/vne.h). Units as the simulation's: mph, ft, miles, minutes.

#include "model/flight_data.h"
#include "model/optimum_results.h"

namespace vx {

// A final leg as best_final_leg leaves it.
struct FinalGlide {
  float speed = 0.0f;     // mph; 0 when no speed within Vne reaches the goal
  float index = 0.0f;     // its polar point, 0 when none
  float time = -1.0f;     // min to the ground over the goal, -1 when none
  float code = 0.0f;      // finalLegCode: 1 climb first, 2 straight glide
  float altitude = 0.0f;  // finalAltitude: climb-to altitude (1) or height left over the goal (2), ft
};

// The quickest final leg from `altitude` (ft) at `distance` (miles) from the
// goal at a speed within Vne; a surplus over the goal is lost at the fastest
// of those speeds. Reads minSink, as best_final_leg does.
FinalGlide best_final_leg_within_vne(const FlightData& d, float altitude, float distance);

// The course to goal within Vne: the simulation's tables over the points
// within Vne (the others untouched: no entry past Vne is ever read) and the
// optimum among them.
struct CourseWithinVne {
  FlightData data;
  OptimumResults optimum;
};
CourseWithinVne course_within_vne(const FlightData& d);

}  // namespace vx
