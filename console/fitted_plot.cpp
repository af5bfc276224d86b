#include "console/fitted_plot.h"

#include <cmath>

#include "console/scales.h"

namespace vx {

namespace {

// A single holding a 16-bit pattern: -1 is 0xFFFF.
std::uint16_t pattern_bits(float pattern) {
  return static_cast<std::uint16_t>(static_cast<std::int32_t>(pattern));
}

}  // namespace

FittedWindow fit_graph_window(Display& display, std::span<const float> xs, std::span<const float> ys,
                              int count) {
  FittedWindow w;
  w.graphRight = -1e20f;
  w.graphLeft = 1e20f;
  w.graphTop = -1e20f;
  w.graphBottom = 1e20f;
  for (int i = 1; i <= count; ++i) {
    if (xs[i] > w.graphRight) w.graphRight = xs[i];
    if (xs[i] < w.graphLeft) w.graphLeft = xs[i];
    if (ys[i] > w.graphTop) w.graphTop = ys[i];
    if (ys[i] < w.graphBottom) w.graphBottom = ys[i];
  }
  // A flat set of points still needs a window with some width and height.
  if (w.graphLeft == w.graphRight) {
    w.graphLeft -= 10.0f;
    w.graphRight += 10.0f;
  }
  if (w.graphBottom == w.graphTop) {
    w.graphTop += 10.0f;
    w.graphBottom -= 10.0f;
  }
  display.set_window(w.graphLeft, w.graphBottom, w.graphRight, w.graphTop);
  return w;
}

FittedWindow plot_fitted_curve(Display& display, const FlightData& d, std::span<const float> xs,
                               std::span<const float> ys, int count, float pattern) {
  const FittedWindow w = fit_graph_window(display, xs, ys, count);
  const float mark = (w.graphTop - w.graphBottom) / 100.0f;
  const std::uint16_t bits = pattern_bits(pattern);
  for (int i = 1; i <= count - 1; ++i) {
    if (d.sinkTable[i] == 0.0f || d.sinkTable[i + 1] == 0.0f) continue;
    display.line(xs[i], ys[i] - mark, xs[i], ys[i] + mark);
    display.line(xs[i], ys[i], xs[i + 1], ys[i + 1], bits);
  }
  return w;
}

void draw_ring_graph_marks(Display& display, const FlightData& d, const FittedWindow& w) {
  const float height = w.graphTop - w.graphBottom;
  if (unit_factor(units().climb) != 1.0f || unit_factor(units().speed) != 1.0f) {
    // Round steps of the units shown, on the same axes.
    for (const ScaleMark& m : shown_marks(Quantity::climb, {100.0f, 500.0f, 1000.0f}, -400.0f, 4000.0f))
      display.line(m.at, w.graphBottom, m.at, w.graphBottom + height / (m.size == 2 ? 25.0f : m.size ? 50.0f : 90.0f));
    const float width = w.graphRight - w.graphLeft;
    const int n = speed_points(d);
    for (const ScaleMark& m : shown_marks(Quantity::speed, {1.0f, 5.0f, 10.0f}, d.speedTable[1], d.speedTable[n])) {
      const float len = width / (m.size == 2 ? 30.0f : m.size ? 60.0f : 100.0f);
      display.line(w.graphRight - len, m.at, w.graphRight, m.at);
    }
    return;
  }
  for (int k = -4; k <= 40; ++k) {
    const float x = static_cast<float>(k * 100);  // ft/min
    float h = height / 90.0f;
    if (multiple_of(x, 500.0f)) h = height / 50.0f;
    if (multiple_of(x, 1000.0f)) h = height / 25.0f;
    display.line(x, w.graphBottom, x, w.graphBottom + h);
  }
  const float width = w.graphRight - w.graphLeft;
  const int n = speed_points(d);
  const float top = d.speedTable[n];
  for (float y = d.speedTable[1]; y <= top; y = y + 1.0f) {
    // A shifted polar keeps its marks at its own speeds; only the length
    // goes by the nearest whole mph.
    const float whole = std::nearbyint(y);
    float len = width / 100.0f;
    if (multiple_of(whole, 5.0f)) len = width / 60.0f;
    if (multiple_of(whole, 10.0f)) len = width / 30.0f;
    display.line(w.graphRight - len, y, w.graphRight, y);
    if (y + 1.0f == y) break;  // speeds too large to count in steps of 1
  }
}

}  // namespace vx
