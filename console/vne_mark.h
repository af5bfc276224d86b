#pragma once
// The mark a screen puts after an advised speed above the wing's
// never-exceed speed, where its row has room.

#include "model/flight_data.h"
#include "platform/display.h"

namespace vx {

// After an advised speed (mph) above Vne, at the end of its row where the
// row has room (up to column 79): "  > Vne". Within Vne the row is left
// exactly as the screen wrote it. The cursor stays where it was.
void mark_above_vne(Display& screen, const FlightData& d, int row, float speed);

}  // namespace vx
