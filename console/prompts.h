#pragma once
// The prompts that change one value: the request on the status line, a field
// over the value shown, the check (a beep when refused), the value stored and
// the results that depend on it marked stale. A prompt never redraws.

#include "model/flight_data.h"
#include "platform/platform.h"

namespace vx {

// The column just after a word of a panel or a menu (its French text, shown
// through tr()), where the value a field opens over starts: the word's
// length follows the language.
float column_after(const char* french);

// Conditions, with their fields on the parameter panel.
void enter_cloud_base(Platform& p, FlightData& d);
void enter_start_altitude(Platform& p, FlightData& d);
void enter_thermal_lift(Platform& p, FlightData& d);
void enter_thermal_spacing(Platform& p, FlightData& d);
void enter_wind(Platform& p, FlightData& d);
void enter_air_sink(Platform& p, FlightData& d);
void enter_goal_distance(Platform& p, FlightData& d);
void enter_thermal_minutes(Platform& p, FlightData& d);
void enter_polar_wind_horizontal(Platform& p, FlightData& d);

// Ballast through the shift of the polar; the field where the caller shows it.
void enter_ballast(Platform& p, FlightData& d, float row, float column);

// The wing, on the menu of voli41.
void enter_wing_name(Platform& p, FlightData& d);
void enter_vne(Platform& p, FlightData& d);
void enter_load(Platform& p, FlightData& d);

void enter_polar_wind_vertical(Platform& p, FlightData& d);

// One polar point by its speed: chosenSpeedIndex and chosenSpeed.
void choose_speed(Platform& p, FlightData& d, float row, float column);

}  // namespace vx
