#pragma once
// The frames of the thermal-flight graphs: each sets a world window over the
// whole screen, draws the scale marks of both axes and writes the axis
// caption on row 24. The calling screen draws its curves afterwards in the
// same coordinates. No frame clears the screen, so a screen can lay two
// scales and two curves over each other.

#include <cstdint>

#include "model/flight_data.h"
#include "platform/display.h"

namespace vx {

// The most marks one scale draws. Every range the prompts allow stays below
// it (weak lift and a doubled time scale reach some 40 000 marks); only an
// absurd range stops here, and the loop still ends.
constexpr long long kMaxScaleMarks = 1000000;

// The column (mph) of the airspeed frames where their vertical scale stands,
// and the dotted line the screens over them draw.
constexpr float kSpeedAxisColumn = 54.0f;
constexpr std::uint16_t kDotted = 0x1111;

// Airspeed (16..55 mph) across, average speed (mph) from bottom to top up;
// marks leftward from the 54 mph column.
void draw_speed_frame(Display& display, FlightData& d, float bottom, float top);

// Airspeed across, thermal entry altitude (ft) from bottom to top up; marks
// every 500 ft rightward from the 54 mph column.
void draw_entry_altitude_frame(Display& display, FlightData& d, float bottom, float top);

// Airspeed across, altitude (ft) from 0 to top up; marks every 500 ft up to
// cloudBase. A top of 0 or less becomes 100 in the caller's variable.
void draw_altitude_frame(Display& display, FlightData& d, float& top);

// Distance along the course (miles) across, to the right end `right`;
// altitude 0..cloudBase up. Starts left of the launch site by the drift of
// the first climb when there is a headwind.
void draw_distance_frame(Display& display, FlightData& d, float right);

// Time since the start (minutes) from 0 to duration across; altitude
// 0..cloudBase up. The duration is written with 2 decimals and keeps that
// rounding in the caller's variable.
void draw_time_frame(Display& display, FlightData& d, float& duration);

// The stored path of polar index p over the distance frame (menuKey "t") or
// the time frame (any other key): climbs and glides in their own dash
// patterns, given as singles holding 16-bit values (-1 is solid). Nothing
// for a speed without a flight (negative flight time).
void draw_trajectory(Display& display, FlightData& d, float p, float climbPattern, float glidePattern);

}  // namespace vx
