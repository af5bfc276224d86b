#pragma once
// What the ring drawing screen and the true-size print both show: the texts
// of the drawing screen and the ticks of the ring, from the ring tables.

#include <string>
#include <vector>

#include "model/flight_data.h"

namespace vx {

// The texts of the ring drawing screen, code page 437, as it writes them.
// Formatting them leaves in d what the screen leaves: the diameter and the
// proportion rounded to the decimals shown, and each listed speed to one.
struct RingDrawingTexts {
  std::string title;       // " VOLIREX 1.1     ANNEAU DE MacCREADY"
  std::string diameter;    // "Diametre horizontal  4.0 pouces"
  std::string scale;       // "Echelle  44 degres pour 1000  pi./min."
  std::string proportion;  // "Proportion y:x  0.70"
  std::string tableHeader, tableUnits;
  std::vector<std::string> tableRows;  // speeds rounding to a multiple of 5
  std::string wing, load, ballast, wind;
};
RingDrawingTexts ring_drawing_texts(FlightData& d);

// The tick of polar point i: only where both its vario reading and its sink
// are non-zero. Every tick has the short length, a speed whose floor is a
// multiple of 5 the middle one as well, a multiple of 10 also the long one
// across to the outer circle.
struct RingTick {
  int index;
  float angle;  // ring_angle, degrees from the index toward the sink side
  bool fives, tens;
};
std::vector<RingTick> ring_ticks(const FlightData& d);

// Tick lengths and the ring's width, inches.
constexpr float kShortTick = 0.1f;
constexpr float kMiddleTick = 0.25f;
constexpr float kRingWidth = 0.5f;  // outer radius = inner + this; the long tick

}  // namespace vx
