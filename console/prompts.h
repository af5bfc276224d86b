#pragma once
// The prompts that change one value: the request on the status line, a field
// over the value shown, the check (a beep when refused), the value stored and
// the results that depend on it marked stale. A prompt never redraws.

#include <string>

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

// One polar point by its speed: chosenSpeedIndex and chosenSpeed. In mph
// the whole mph typed; in another unit the nearest point, and then a note
// for the status line when it is not the figure typed (empty otherwise).
std::string choose_speed(Platform& p, FlightData& d, float row, float column);

// The polar point nearest a speed typed in the unit shown, 0 when the speed
// lies more than half a step beyond either end of the table.
int nearest_speed_point(const FlightData& d, float typed);
// The status line's note when the nearest point was taken: " vitesse la plus
// proche de la polaire : 49.9 km/h (inscrit 50)".
std::string speed_moved_note(float typed, float taken);
// A figure the pilot typed, written back without the sign's space ("42").
std::string typed_figure(float typed);

}  // namespace vx
