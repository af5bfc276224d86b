/*
 * Runs the final-leg search and the course simulation on a copy of the data cut to the speeds
 * within Vne, so the caller's FlightData is left as it was.
 */
#include "crosscountry/within_vne.h"

#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "model/vne.h"

namespace vx {

FinalGlide best_final_leg_within_vne(const FlightData& d, float altitude, float distance) {
  FinalGlide g;
  if (!data_within_vne(d)) return g;
  FlightData b = within_vne(d);
  g.speed = best_final_leg(b, altitude, distance);
  // The search leaves these in the copy, so they are read only after it has run.
  g.index = b.bestFinalIndex;
  g.time = b.bestFinalTime;
  g.code = b.finalLegCode;
  g.altitude = b.finalAltitude;
  return g;
}

CourseWithinVne course_within_vne(const FlightData& d) {
  CourseWithinVne c{within_vne(d), {}};
  if (!data_within_vne(d)) {
    // Nothing to fly: no optimum, as when no speed reaches the goal.
    c.optimum.optimumTime = 1000000.0f;
    return c;
  }
  simulate_course_to_goal(c.data, nullptr);
  find_course_optimum(c.data, c.optimum);
  return c;
}

}  // namespace vx
