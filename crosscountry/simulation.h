#pragma once
// The thermal-cycle flight along a straight course, flown on paper once for
// every polar speed: the course to a goal and the X-C distance before the
// thermals stop. Speeds in mph, altitudes in ft, vertical speeds in ft/min
// (negative down), distances in miles, times in minutes.

#include "model/flight_data.h"

namespace vx {

class AirColumn;
class Display;

constexpr float kFeetPerMile = 5280.0f;

// One climb-and-glide cycle at one polar speed, the same for every cycle
// after the first.
struct CycleGeometry {
  bool flyable = false;     // false: no cycle at this speed
  float glideSlope = 0.0f;  // f, ft per mile over the ground (negative); 0 in still air
  float firstClimbTime = 0.0f;   // T1, min, start altitude to cloud base
  float firstClimbDrift = 0.0f;  // X1, miles drifted during it
  float climbDrift = 0.0f;       // Xd, miles drifted per later climb
  float glideDistance = 0.0f;    // G, miles over the ground per glide
  float glideTime = 0.0f;        // Tg, min
  float arrivalAltitude = 0.0f;  // A, ft at the next thermal
  float climbTime = 0.0f;        // Tc, min, A back to cloud base
};

// Height gained per mile drifted while climbing (ft/mile): 60 x lift / wind,
// 0 in still air. Uses the lift itself, not the climb rate, unless the climb
// form is chosen (model/drift.h). Reads minSink for that form.
float drift_gain(const FlightData& d);

// Geometry of polar speed i for a total glide sink s (ft/min, sink less the
// air's sink) and a climb rate rc (ft/min, positive). Not flyable when the
// ground speed is 0 or less, when the glide slope equals the drift gain, or
// when the glide distance or time comes out 0 or negative.
CycleGeometry cycle_geometry(const FlightData& d, int i, float s, float rc);

// Final leg from altitude (ft) at distance (miles) from the goal, flown at
// polar index j: time to the ground over the goal (min), or -1. Writes
// finalLegCode, finalAltitude, finalDrift, finalFirstTime, finalSecondTime.
// Codes: 1 climb then glide, 2 straight glide, -1 no data or ground speed
// 0 or less, -2 no height lost, -3 drift gain equals glide slope, -4 climb-to
// altitude at or below minimumAltitude, -5 climb-to altitude out of reach
// (above cloud base, or any climb when the thermal gives no net climb),
// -6 drift reaches the goal, -10 surplus height cannot be descended.
float evaluate_final_leg(FlightData& d, float j, float altitude, float distance);

// The slope of a final glide at polar index j as every final leg has it:
// feet per mile over the ground with the data's wind and air sink, negative;
// 0 when the point has no data, no ground speed or loses no height.
float final_glide_slope(const FlightData& d, int j);
// The height (ft) a final leg needs to glide `distance` miles down `slope`.
float final_glide_height(float slope, float distance);

// The quickest final leg over all speeds: its speed (mph), or 0 when none.
// Sets bestFinalTime (-1 when none) and bestFinalIndex (0 when none) and
// leaves that leg's work values in place (all 0 when none).
float best_final_leg(FlightData& d, float altitude, float distance);

// The same two through a column of air made once for many legs (the air's
// path takes them from d.air.on; these whatever d says).
float evaluate_final_leg(FlightData& d, const AirColumn& air, float j, float altitude, float distance);
float best_final_leg(FlightData& d, const AirColumn& air, float altitude, float distance);

// Fill the per-speed result tables and both trajectory tables for every
// speed. With a display, the minimum-altitude curve is drawn into its current
// window as each speed is finished. The course run leaves staleGoal 0 and
// staleXc 1; the X-C run the other way round.
void simulate_course_to_goal(FlightData& d, Display* plot);
void simulate_xc_distance(FlightData& d, Display* plot);

}  // namespace vx
