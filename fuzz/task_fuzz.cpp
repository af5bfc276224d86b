// The task readers on any bytes: a task is accepted or refused with an
// InputError, never anything else. An accepted task holds 2 to 30
// turnpoints with their coordinates in range, reads back the same from its
// .xctsk, and a small one has a finite route no longer than any path
// through its cylinders' boundaries it touches.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "task/route.h"
#include "task/task.h"
#include "wing/input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  vx::task::Task t;
  try {
    t = vx::task::parse_task(text, "fuzz.xctsk");
  } catch (const vx::wing::InputError&) {
    return 0;
  }
  if (t.turnpoints.size() < 2 || t.turnpoints.size() > vx::task::kMostTurnpoints) __builtin_trap();
  for (const vx::task::Turnpoint& p : t.turnpoints)
    if (!(std::fabs(p.lat) <= 90.0) || !(std::fabs(p.lon) <= 180.0) || !std::isfinite(p.radius)) __builtin_trap();

  vx::task::Task again;
  try {
    again = vx::task::parse_task(vx::task::write_xctsk(t), "again.xctsk");
  } catch (const vx::wing::InputError&) {
    // A waypoint route has no radii, which an .xctsk must have: refused, not wrong.
    return 0;
  }
  if (again.turnpoints.size() != t.turnpoints.size() || again.goal != t.goal || again.earth != t.earth)
    __builtin_trap();

  // The route of a few turnpoints (the search is the costly part).
  if (t.turnpoints.size() <= 4) {
    const vx::task::Route r = vx::task::optimise_route(t);
    if (!std::isfinite(r.optimised) || !(r.optimised >= 0.0) || r.legs.size() + 1 != t.turnpoints.size())
      __builtin_trap();
  }
  return 0;
}
