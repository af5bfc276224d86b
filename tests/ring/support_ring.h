#pragma once
// Polars worked by hand for the ring tests.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "model/flight_data.h"
#include "model/polar.h"

namespace vx::test {

// A line of a drawing record, its pattern as written.
struct Seg {
  float x1, y1, x2, y2;
  std::string pattern;
};

inline std::vector<Seg> lines_of(const std::vector<std::string>& gfx) {
  std::vector<Seg> out;
  for (const auto& l : gfx) {
    Seg s;
    char p[8];
    if (std::sscanf(l.c_str(), "line %f %f %f %f %7s", &s.x1, &s.y1, &s.x2, &s.y2, p) == 5) {
      s.pattern = p;
      out.push_back(s);
    }
  }
  return out;
}

inline int count_of(const std::vector<std::string>& events, const std::string& line) {
  return static_cast<int>(std::count(events.begin(), events.end(), line));
}

// The default wing, with the least sink its screens would have found (-205).
inline FlightData default_ring_data() {
  FlightData d;
  set_defaults(d);
  d.minSink = find_min_sink(d);
  return d;
}

// Seven points, 20 to 26 mph; the cycle average in still air is
// V C / (C + |w|) for a net climb C, so point b beats the slower point a
// from C > (Va |wb| - Vb |wa|) / (Vb - Va):
//   1  20 mph  no data
//   2  21 mph  -100  least sink, slower than best glide: never chosen
//   3  22 mph  -102  best glide: chosen from the first setting
//   4  23 mph  -112  beats 3 only above 118, but 5 beats 3 above 74 and 4
//                    above 26: never chosen, stepped over
//   5  24 mph  -118  chosen from 74 on
//   6  25 mph  -127  beats 5 above 98: the last point with data
//   7  26 mph  no data, the last index
inline FlightData seven_point_data() {
  FlightData d;
  set_defaults(d);
  d.speedCount = 7.0f;
  const float sinks[8] = {0.0f, 0.0f, -100.0f, -102.0f, -112.0f, -118.0f, -127.0f, 0.0f};
  for (int i = 1; i <= 7; ++i) {
    d.speedTable[i] = static_cast<float>(i + 19);
    d.sinkTable[i] = sinks[i];
  }
  for (int i = 8; i <= kSpeedSlots; ++i) d.speedTable[i] = d.sinkTable[i] = 0.0f;
  d.minSink = find_min_sink(d);
  return d;
}

}  // namespace vx::test
