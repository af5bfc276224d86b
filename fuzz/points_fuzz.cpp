// The points reader on any bytes, in the unit system the first byte picks:
// it accepts at least two points of increasing speed and negative sink or
// refuses them with an InputError, and placing them at the table's speeds
// gives finite sinks, negative or 0.
// max_len: 4096

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/flight_data.h"
#include "wing/input.h"
#include "wing/points.h"
#include "wing/units.h"
#include "wing/wing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const vx::wing::Units units = data[0] % 3 == 0   ? vx::wing::Units::mph_fpm
                                : data[0] % 3 == 1 ? vx::wing::Units::kmh_ms
                                                   : vx::wing::Units::knots_fpm;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::vector<vx::wing::Point> points;
  try {
    points = vx::wing::read_points(text, "fuzz.csv", units);
  } catch (const vx::wing::InputError&) {
    return 0;
  }
  if (points.size() < 2) __builtin_trap();
  for (std::size_t k = 0; k < points.size(); ++k) {
    if (!(points[k].sink < 0.0)) __builtin_trap();
    if (k > 0 && !(points[k].speed > points[k - 1].speed)) __builtin_trap();
  }
  vx::FlightData d;
  vx::set_defaults(d);
  try {
    vx::wing::import_points(d, points, "fuzz.csv");
  } catch (const vx::wing::InputError&) {
    return 0;  // nothing within the table, or a best glide beyond it
  }
  for (int i = 1; i <= vx::kSpeedSlots; ++i)
    if (!std::isfinite(d.sinkTable[i]) || d.sinkTable[i] > 0.0f) __builtin_trap();
  (void)vx::wing::points_text(points, units, {"fuzz"});
  return 0;
}
