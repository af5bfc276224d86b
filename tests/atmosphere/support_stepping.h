#pragma once
// An independent flight through the air: the wing's glides and climbs
// stepped in time (fourth-order Runge-Kutta, a few seconds a step) with the
// density factor of the altitude at each step, for checking the integrals
// over altitude of the model.

#include <cmath>
#include <functional>

#include "atmosphere/atmosphere.h"
#include "model/flight_data.h"

namespace vx::test {

struct Stepped {
  double x = 0.0;  // miles over the ground
  double z = 0.0;  // ft above the takeoff
  double t = 0.0;  // min
};

constexpr double kStep = 0.02;  // min

// Gliding at point p from `from` until `left`(x, z) comes down to 0,
// stepped forward in time (or backward, up from the goal, with back).
inline Stepped step_glide(const FlightData& d, int p, Stepped from, const std::function<double(const Stepped&)>& left,
                          bool back = false) {
  const double v = d.speedTable[p], w = d.sinkTable[p], u = d.windSpeed, s = d.sinkBetweenThermals;
  const auto dz = [&](double z) { return w * density_factor(d.air, z) - s; };
  const auto dx = [&](double z) { return (v * density_factor(d.air, z) + u) / 60.0; };
  const double h = back ? -kStep : kStep;
  Stepped now = from;
  for (int guard = 0; guard < 1000000; ++guard) {
    const double before = left(now);
    if (before <= 0.0) return now;
    const double z1 = dz(now.z), z2 = dz(now.z + h / 2 * z1), z3 = dz(now.z + h / 2 * z2), z4 = dz(now.z + h * z3);
    const double x1 = dx(now.z), x2 = dx(now.z + h / 2 * z1), x3 = dx(now.z + h / 2 * z2), x4 = dx(now.z + h * z3);
    Stepped next{now.x + h / 6 * (x1 + 2 * x2 + 2 * x3 + x4), now.z + h / 6 * (z1 + 2 * z2 + 2 * z3 + z4), now.t + h};
    const double after = left(next);
    if (after <= 0.0) {
      const double f = before / (before - after);  // within the step, linearly
      return {now.x + f * (next.x - now.x), now.z + f * (next.z - now.z), now.t + f * (next.t - now.t)};
    }
    now = next;
  }
  return now;
}

// Minutes to climb from `from` to `to` at the lift less the wing's sink there.
inline double step_climb(const FlightData& d, double from, double to) {
  const auto dz = [&](double z) { return d.thermalLift + d.minSink * density_factor(d.air, z); };
  double z = from, t = 0.0;
  while (z < to) {
    const double k1 = dz(z), k2 = dz(z + kStep / 2 * k1), k3 = dz(z + kStep / 2 * k2), k4 = dz(z + kStep * k3);
    const double next = z + kStep / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
    if (next >= to) return t + kStep * (to - z) / (next - z);
    z = next;
    t += kStep;
  }
  return t;
}

}  // namespace vx::test
