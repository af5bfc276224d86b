// The library entry reader on any bytes: it accepts an entry or refuses it
// with an InputError, never anything else; an accepted entry imports, at its
// own weight and at twice it, to a table of finite sinks, negative or 0, or
// is refused with an InputError.
// max_len: 4096

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/flight_data.h"
#include "wing/input.h"
#include "wing/library.h"
#include "wing/wing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vx::wing::LibraryEntry entry;
  try {
    entry = vx::wing::read_library_entry(text, "fuzz.wing");
  } catch (const vx::wing::InputError&) {
    return 0;
  }
  if (!(entry.massKg > 0.0) || !(entry.fastest > entry.slowest)) __builtin_trap();
  for (double factor : {1.0, 2.0}) {
    vx::wing::ImportOptions how;
    how.loadLb = entry.massKg * vx::wing::kLbPerKg * factor;
    how.clip = true;
    try {
      const vx::FlightData d = vx::wing::wing_from_library(entry, how).wing;
      for (int i = 1; i <= vx::kSpeedSlots; ++i)
        if (!std::isfinite(d.sinkTable[i]) || d.sinkTable[i] > 0.0f) __builtin_trap();
    } catch (const vx::wing::InputError&) {
    }
  }
  return 0;
}
