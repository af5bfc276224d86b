#include "cruise/graph_frames.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "console/language.h"
#include "console/number_format.h"
#include "console/scales.h"

namespace vx {

namespace {

constexpr float kSpeedLeft = 16.0f;   // mph, left edge of the airspeed frames
constexpr float kSpeedRight = 55.0f;  // mph, right edge
constexpr std::uint16_t kSolid = 0xFFFF;



// Calls mark(whole, at) for the coordinates 0, step, 2 step, ... while they
// are not beyond limit (above it for a positive step, below it for a
// negative one). The coordinate is a whole number, so the multiple tests on
// it are exact.
template <class Mark>
void scale_marks(long long step, float limit, Mark mark) {
  for (long long k = 0; k <= kMaxScaleMarks; ++k) {
    const long long whole = k * step;
    const float at = static_cast<float>(whole);
    if (step > 0 ? at > limit : at < limit) break;
    mark(whole, at);
  }
}

// An empty or reversed range (only a variation without any feasible speed
// asks for one) shows 0..top when top is above 0, otherwise 0..one unit.
void sensible_range(float& bottom, float& top, float unit) {
  if (top > bottom) return;
  bottom = 0.0f;
  if (!(top > 0.0f)) top = unit;
}

// The top of the altitude scale of the distance and time frames: cloud base,
// or 100 ft when there is none above the ground (the altitude frame's rule).
float altitude_top(const FlightData& d) { return d.cloudBase > 0.0f ? d.cloudBase : 100.0f; }

// Altitude mark size on the right axis of the distance and time frames.
float right_mark_size(long long y) {
  if (y % 10000 == 0) return 2.0f;
  if (y % 5000 == 0) return 1.5f;
  if (y % 1000 == 0) return 1.0f;
  return 0.5f;
}

bool imperial(Quantity q) { return unit_factor(units().of(q)) == 1.0f; }

void speed_caption(Display& display) {
  display.locate(24, 1);
  display.print(speed_axis_caption(kSpeedLeft, kSpeedRight, tr("             Vitesse/air entre les thermiques")));
}

// Marks at every mph, standing on `base`: u, 2u at multiples of 5, 3u at
// multiples of 10.
void airspeed_marks(Display& display, float base, float u) {
  if (!imperial(Quantity::speed)) {
    for (const ScaleMark& m : shown_marks(Quantity::speed, {1.0f, 5.0f, 10.0f}, 0.0f, 55.0f))
      display.line(m.at, base, m.at, base + (m.size + 1.0f) * u, kSolid);
    return;
  }
  for (int x = 0; x <= 55; ++x) {
    const float height = x % 10 == 0 ? 3.0f * u : x % 5 == 0 ? 2.0f * u : u;
    const float at = static_cast<float>(x);
    display.line(at, base, at, base + height, kSolid);
  }
}

void zero_line(Display& display) { display.line(0.0f, 0.0f, kSpeedRight, 0.0f, kSolid); }

// Altitude marks on a vertical axis at x, in the unit shown, for the frames
// the data's unit marks every 500 ft; `length` gives a mark's size.
template <class Length>
void shown_altitude_marks(Display& display, float x, float top, std::uint16_t pattern, Length length) {
  for (const ScaleMark& m : shown_marks(Quantity::altitude, {500.0f, 1000.0f, 5000.0f}, 0.0f, top))
    display.line(x, m.at, x + length(m.size), m.at, pattern);
}

std::uint16_t pattern_of(float value) {
  return static_cast<std::uint16_t>(static_cast<int>(value));
}

}  // namespace

void draw_speed_frame(Display& display, FlightData&, float bottom, float top) {
  sensible_range(bottom, top, 1.0f);
  display.set_window(kSpeedLeft, bottom, kSpeedRight, top);
  speed_caption(display);
  if (imperial(Quantity::speed)) {
    scale_marks(1, top, [&](long long y, float at) {
      const float length = y % 10 == 0 ? 1.5f : y % 5 == 0 ? 0.8f : 0.25f;
      display.line(kSpeedAxisColumn, at, kSpeedAxisColumn - length, at, kSolid);
    });
  } else {
    for (const ScaleMark& m : shown_marks(Quantity::speed, {1.0f, 5.0f, 10.0f}, 0.0f, top)) {
      const float length = m.size == 2 ? 1.5f : m.size == 1 ? 0.8f : 0.25f;
      display.line(kSpeedAxisColumn, m.at, kSpeedAxisColumn - length, m.at, kSolid);
    }
  }
  airspeed_marks(display, bottom, top / 50.0f);
  zero_line(display);
}

void draw_entry_altitude_frame(Display& display, FlightData&, float bottom, float top) {
  sensible_range(bottom, top, 100.0f);
  display.set_window(kSpeedLeft, bottom, kSpeedRight, top);
  speed_caption(display);
  if (imperial(Quantity::altitude)) {
    scale_marks(500, top, [&](long long y, float at) {
      const float length = y % 5000 == 0 ? 1.0f : y % 1000 == 0 ? 0.8f : 0.4f;
      display.line(kSpeedAxisColumn, at, kSpeedAxisColumn + length, at, 0x3333);
    });
  } else {
    shown_altitude_marks(display, kSpeedAxisColumn, top, 0x3333, [](int size) { return 0.4f + 0.3f * size; });
  }
  airspeed_marks(display, bottom, top / 50.0f);
  zero_line(display);
}

void draw_altitude_frame(Display& display, FlightData& d, float& top) {
  // No altitude at all above the ground still gets a scale of 100 ft.
  if (top <= 0.0f) top = 100.0f;
  display.set_window(kSpeedLeft, 0.0f, kSpeedRight, top);
  speed_caption(display);
  if (imperial(Quantity::altitude)) {
    scale_marks(500, d.cloudBase, [&](long long y, float at) {
      const float length = y % 10000 == 0 ? 2.0f : y % 5000 == 0 ? 1.5f : y % 1000 == 0 ? 1.0f : 0.5f;
      display.line(kSpeedAxisColumn, at, kSpeedAxisColumn + length, at, kDotted);
    });
  } else {
    shown_altitude_marks(display, kSpeedAxisColumn, d.cloudBase, kDotted, [](int size) { return 0.5f * (size + 1); });
  }
  airspeed_marks(display, 0.0f, top / 70.0f);
  zero_line(display);
}

void draw_distance_frame(Display& display, FlightData& d, float right) {
  display.locate(24, 7);
  const ScaleSteps distanceSteps{5.0f, 10.0f, 50.0f};
  display.print("(" + scale_value_text(shown_steps(Quantity::distance, distanceSteps).step) +
                unit_text(Quantity::distance) + ")");

  // With a headwind the first climb drifts back behind the launch site.
  float left = -0.5f;
  if (d.windSpeed < 0.0f) {
    const float netClimb = d.thermalLift + d.minSink;  // ft/min
    if (netClimb == 0.0f) {
      left = -d.thermalSpacing;
    } else {
      left = -std::fabs((d.cloudBase - d.startAltitude) / (netClimb * 60.0f) * d.windSpeed);
    }
  }
  // A right end at or left of the left end (no distance to show) gets 10 miles.
  if (!(right > left)) right = std::max(left, 0.0f) + 10.0f;
  const float top = altitude_top(d);
  display.set_window(left, 0.0f, right, top);

  // The launch site: a mast with its guy lines.
  const float start = d.startAltitude;
  for (float foot : {-0.5f, 0.5f, -0.125f, 0.125f}) display.line(foot, 0.0f, 0.0f, start, 0xF0F0);
  display.line(0.0f, 0.0f, 0.0f, start * 2.0f / 3.0f, 0x0F0F);
  for (float foot : {-0.25f, 0.25f}) display.line(foot, 0.0f, 0.0f, start, 0x0F0F);

  if (imperial(Quantity::distance)) {
    scale_marks(5, right, [&](long long x, float at) {
      const float height = x % 50 == 0 ? top / 30.0f : x % 10 == 0 ? top / 50.0f : top / 100.0f;
      display.line(at, 0.0f, at, height, kSolid);
    });
    scale_marks(-5, -d.thermalSpacing, [&](long long, float at) {
      display.line(at, 0.0f, at, top / 120.0f, kSolid);
    });
  } else {
    for (const ScaleMark& m : shown_marks(Quantity::distance, distanceSteps, 0.0f, right)) {
      const float height = m.size == 2 ? top / 30.0f : m.size == 1 ? top / 50.0f : top / 100.0f;
      display.line(m.at, 0.0f, m.at, height, kSolid);
    }
    for (const ScaleMark& m : shown_marks(Quantity::distance, distanceSteps, -d.thermalSpacing, 0.0f))
      if (m.at < 0.0f) display.line(m.at, 0.0f, m.at, top / 120.0f, kSolid);
  }
  display.line(-d.thermalSpacing, 0.0f, right, 0.0f, kSolid);
  if (imperial(Quantity::altitude)) {
    scale_marks(500, top, [&](long long y, float at) {
      display.line(right, at, right - (right - left) * right_mark_size(y) / 25.0f, at, kSolid);
    });
  } else {
    shown_altitude_marks(display, right, top, kSolid, [&](int size) { return -(right - left) * 0.5f * (size + 1) / 25.0f; });
  }
  display.line(right, 0.0f, right, top, kSolid);
}

void draw_time_frame(Display& display, FlightData& d, float& duration) {
  display.locate(24, 10);
  display.print(tr("(5 minutes)                   ") + std::string(tr("           duree  = ")) +
                format_fixed(9.0f, 2.0f, duration) + tr(" minutes"));
  // No flight time to show: a scale of 10 minutes, the caller's value untouched.
  const float span = duration > 0.0f ? duration : 10.0f;
  const float top = altitude_top(d);
  display.set_window(0.0f, 0.0f, span, top);
  scale_marks(5, span, [&](long long x, float at) {
    const float height = x % 100 == 0 ? top / 30.0f : x % 10 == 0 ? top / 60.0f : top / 120.0f;
    display.line(at, 0.0f, at, height, kSolid);
  });
  if (imperial(Quantity::altitude)) {
    scale_marks(500, top, [&](long long y, float at) {
      display.line(span, at, span - right_mark_size(y) * span / 50.0f, at, kSolid);
    });
  } else {
    shown_altitude_marks(display, span, top, kSolid, [&](int size) { return -0.5f * (size + 1) * span / 50.0f; });
  }
  display.line(span, 0.0f, span, top, kSolid);
}

void draw_trajectory(Display& display, FlightData& d, float p, float climbPattern, float glidePattern) {
  const int i = idx(p);
  if (i < 0 || i > kSpeedSlots) return;  // not a polar index: no stored path
  if (d.flightTimeTable[i] < 0.0f) return;
  const int k = d.menuKey == "t" ? 1 : 3;  // distance across, or time
  const std::uint16_t climb = pattern_of(climbPattern);
  const std::uint16_t glide = pattern_of(glidePattern);
  const auto& top = d.trajectoryTop[i];
  const auto& bottom = d.trajectoryBottom[i];
  display.line(0.0f, d.startAltitude, top[1][k], top[1][2], climb);
  const int n = std::min(idx(d.cycleCountTable[i]), kCycleSlots);
  for (int c = 1; c <= n; ++c) {
    display.line(top[c][k], top[c][2], bottom[c][k], bottom[c][2], glide);
    if (c < n) display.line(bottom[c][k], bottom[c][2], top[c + 1][k], top[c + 1][2], climb);
  }
}

}  // namespace vx
