#pragma once
// The MacCready ring screens of voli41: the ring screen (computation and
// speed-to-fly graph), the ring data table and the printable ring drawing.
// The pilot moves between them by the first letters of their lines.

#include <string>

#include "frame/session.h"

namespace vx {

Step ring_screen(Session& s);      // from the menu and the other two
Step ring_data_table(Session& s);  // from the ring screen and the drawing
Step ring_drawing(Session& s);     // from the ring screen and the data table

// The wind as the ring screens write it: "nul", or the magnitude in mph and
// " de face" (headwind) or " de dos" (tailwind).
std::string ring_wind_words(const FlightData& d);

}  // namespace vx
