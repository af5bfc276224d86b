#pragma once
// What the ring drawing screen and the true-size print both show: the texts
// of the drawing screen and the ticks of the ring, from the ring tables.

#include <string>
#include <vector>

#include "model/flight_data.h"

namespace vx {

// The texts of the ring drawing screen, code page 437, as it writes them.
// Formatting them leaves in d what the screen leaves: the diameter and the
// proportion rounded to the decimals shown, and each polar speed at a
// multiple of 5 mph to one, whatever unit shows it.
struct RingDrawingTexts {
  std::string title;       // " VOLIREX 1.1     ANNEAU DE MacCREADY"
  std::string diameter;    // "Diametre horizontal  4.0 pouces"
  std::string scale;       // "Echelle  44 degres pour 1000  pi./min."
  std::string proportion;  // "Proportion y:x  0.70"
  std::string tableHeader, tableUnits;
  // In mph the polar speeds rounding to a multiple of 5; in another unit
  // the speeds of the ring's middle and long marks.
  std::vector<std::string> tableRows;
  std::string wing, load, ballast, wind;
};
RingDrawingTexts ring_drawing_texts(FlightData& d);

// A mark of the ring. In mph, one at each polar point with both a vario
// reading and a sink: short, a speed whose floor is a multiple of 5 middle,
// a multiple of 10 long. In another speed unit, one at each round speed of
// that unit (the steps of the graphs' speed scales) between two
// neighbouring such points, interpolated on the straight line between them.
struct RingMark {
  int index;       // the polar point at or below the speed
  float fraction;  // of the way from point index to index + 1; 0 in mph
  float shown;     // the speed in the unit shown
  float angle;     // degrees from the index toward the sink side
  int size;        // 0 short, 1 middle, 2 long (to the outer circle)
};
std::vector<RingMark> ring_marks(const FlightData& d);

// Tick lengths and the ring's width, inches.
constexpr float kShortTick = 0.1f;
constexpr float kMiddleTick = 0.25f;
constexpr float kRingWidth = 0.5f;  // outer radius = inner + this; the long tick

}  // namespace vx
