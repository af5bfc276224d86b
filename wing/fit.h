#pragma once
// A polar as a parabola, sink = a v^2 + b v + c (v in mph, sink in ft/min,
// negative down): through three points or fitted to many. Computed in double;
// only what goes into the polar table becomes a single.

#include <array>
#include <optional>
#include <vector>

namespace vx::wing {

struct Point {
  double speed = 0.0;  // mph
  double sink = 0.0;   // ft/min, negative
};

struct Parabola {
  double a = 0.0, b = 0.0, c = 0.0;
  double at(double v) const { return (a * v + b) * v + c; }
  // A polar has a least sink only when it bends down on both sides of it.
  bool has_min_sink() const { return a < 0.0; }
  // Speed of least sink, -b / 2a; only when has_min_sink().
  double min_sink_speed() const { return -b / (2.0 * a); }
  // Speed where the line from the origin touches the curve (c = a v^2),
  // nullopt when it does not.
  std::optional<double> best_glide_speed() const;
};

// The parabola through three points of distinct speeds.
Parabola through(const std::array<Point, 3>& p);

// The least-squares parabola of the points; nullopt with fewer than three
// distinct speeds.
std::optional<Parabola> least_squares(const std::vector<Point>& points);

}  // namespace vx::wing
