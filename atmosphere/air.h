#pragma once
// The pilot's choice of air for the model: the sea-level polar as it is
// (off), or the standard atmosphere over a takeoff at some elevation, with a
// temperature offset from it. The data's altitudes stay above the takeoff.

namespace vx {

enum class SpeedReading { indicated, true_ };

struct Air {
  bool on = false;
  float elevation = 0.0f;  // ft above sea level of the takeoff (0 ft of the data)
  float isaOffset = 0.0f;  // K (= °C) warmer than the standard atmosphere
  // What the speeds shown beside the polar's (indicated) ones are read as.
  SpeedReading speeds = SpeedReading::indicated;
};

}  // namespace vx
