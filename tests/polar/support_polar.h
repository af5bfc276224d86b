#pragma once
// Reading the drawing records and events of the polar screens.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e.h"

namespace vx::test {

struct Segment {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::uint16_t pattern = 0;
  bool ok = false;
};

inline Segment parse_line(const std::string& entry) {
  Segment s;
  unsigned pattern = 0;
  s.ok = std::sscanf(entry.c_str(), "line %f %f %f %f %x", &s.x1, &s.y1, &s.x2, &s.y2, &pattern) == 5;
  s.pattern = static_cast<std::uint16_t>(pattern);
  return s;
}

inline std::vector<Segment> segments(const std::vector<std::string>& gfx) {
  std::vector<Segment> out;
  for (const auto& entry : gfx) {
    Segment s = parse_line(entry);
    if (s.ok) out.push_back(s);
  }
  return out;
}

// The segments of a polar curve in one pattern: from one speed to the next,
// 1 mph further, never level (the scale marks are upright or level).
inline std::vector<Segment> polar_curve(const std::vector<std::string>& gfx, std::uint16_t pattern) {
  std::vector<Segment> out;
  for (const auto& s : segments(gfx))
    if (s.pattern == pattern && s.x2 - s.x1 == 1.0f && s.y1 != s.y2) out.push_back(s);
  return out;
}

// A solid upright mark at x, `half` above and below its centre.
inline bool has_mark(const std::vector<std::string>& gfx, float x, float half) {
  for (const auto& s : segments(gfx))
    if (s.pattern == 0xFFFF && s.x1 == x && s.x2 == x && s.y2 - s.y1 == 2.0f * half) return true;
  return false;
}

// A drawing record without its first line, the window in force at the clear
// (which differs between a first drawing and a redrawing).
inline std::vector<std::string> drawn(std::vector<std::string> gfx) {
  if (!gfx.empty()) gfx.erase(gfx.begin());
  return gfx;
}

inline int beeps(const Outcome& run) {
  auto events = run.events();
  return static_cast<int>(std::count(events.begin(), events.end(), std::string("beep")));
}

inline std::vector<std::string> programs_of(const Outcome& run) {
  std::vector<std::string> out;
  for (const auto& e : run.events())
    if (e.rfind("program ", 0) == 0) out.push_back(e);
  return out;
}

}  // namespace vx::test
