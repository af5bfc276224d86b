// The reader of working files and data files, fed any bytes. A file it
// accepts must hold data the menu can show, and must read back the same
// after it is written again.
// max_len: 1024

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "frame/working_file.h"
#include "model/polar.h"
#include "platform/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> bytes(data, data + size);
  vx::FlightData d;
  vx::set_defaults(d);
  try {
    vx::read_working_bytes(bytes, d);
  } catch (const vx::Failure& failure) {
    if (failure.number() != 55 && failure.number() != 62) std::abort();
    return 0;
  }
  // What the menu computes from the data must not fail.
  vx::find_best_glide(d, 0.0f, 0.0f);
  if (!std::isfinite(d.ldMax) || !std::isfinite(vx::find_min_sink(d))) std::abort();
  vx::FlightData again;
  vx::set_defaults(again);
  vx::read_working_bytes(vx::working_file_bytes(d, vx::Writer::voli42), again);
  if (vx::working_file_bytes(again, vx::Writer::voli42) != vx::working_file_bytes(d, vx::Writer::voli42))
    std::abort();
  return 0;
}
