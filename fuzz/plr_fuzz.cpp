// The .plr reader on any bytes: it accepts a polar or refuses it with an
// InputError, never anything else; an accepted polar imports to a table of
// finite sinks, negative or 0, and its written form reads back the same
// speeds.
// max_len: 4096

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/flight_data.h"
#include "wing/input.h"
#include "wing/plr.h"
#include "wing/wing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vx::wing::PlrPolar polar;
  try {
    polar = vx::wing::read_plr(text, "fuzz.plr");
  } catch (const vx::wing::InputError&) {
    return 0;
  }
  vx::FlightData d;
  vx::set_defaults(d);
  try {
    vx::wing::import_plr(d, polar, "fuzz.plr");
  } catch (const vx::wing::InputError&) {
    return 0;
  }
  for (int i = 1; i <= vx::kSpeedSlots; ++i)
    if (!std::isfinite(d.sinkTable[i]) || d.sinkTable[i] > 0.0f) __builtin_trap();
  if (!std::isfinite(d.load) || !(d.load > 0.0f)) __builtin_trap();

  // Written again, to the figures' precision: speeds within 0.005 km/h.
  polar.comments.clear();
  try {
    const vx::wing::PlrPolar again = vx::wing::read_plr(vx::wing::plr_text(polar), "again.plr");
    for (int k = 0; k < 3; ++k)
      if (std::fabs(again.speedKmh[k] - polar.speedKmh[k]) > 0.0051) __builtin_trap();
  } catch (const vx::wing::InputError&) {
    // Speeds closer than the written precision run together: refused, not wrong.
  }
  return 0;
}
