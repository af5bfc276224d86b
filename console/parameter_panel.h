#pragma once
// The panel of the analysis screens, rows 2 to 17 at the left: the wing and
// the conditions the analysis of screenMode uses. Each condition line starts
// with the letter of its prompt, whose field opens over the value (indent 0).

#include <string>

#include "model/flight_data.h"
#include "platform/display.h"

namespace vx {

// Recomputes the best glide and the minimum sink (ldMax and minSink keep the
// 2-decimal rounding of their display; goalDistance its 1 decimal in mode "b").
// indent: spaces before the labels of rows 6 to 17.
// With the air chosen, row 10 says which; on the ring's panel, the
// altitude above sea level of its tables.
void draw_parameter_panel(Display& display, FlightData& d, float indent);

// That line: the standard air, its offset in the pilot's degrees and the
// takeoff's elevation ("Air ISA+18 F, decollage  5900 pieds").
std::string air_line(const Air& air);
// "Anneau IAS  8900 pieds": 22 characters at most, clear of the ring's
// progress table from column 23.
std::string ring_air_line(const FlightData& d);

}  // namespace vx
