#pragma once
// Flight data the simulation tests start from.

#include <gtest/gtest.h>

#include <string>

#include "model/flight_data.h"
#include "model/polar.h"

namespace vx::test {

// The defaults, with minSink brought up to date as the screens leave it.
inline FlightData default_data() {
  FlightData d;
  set_defaults(d);
  d.minSink = find_min_sink(d);
  return d;
}

// A polar sinking 10 ft/min per mph from 20 mph up (-200 at 20, the least,
// -400 at 40, -500 at 50) and without data below 20 mph.
inline FlightData linear_polar_data() {
  FlightData d = default_data();
  for (int i = 1; i <= kSpeedSlots; ++i) {
    const float speed = d.speedTable[i];
    d.sinkTable[i] = speed >= 20.0f ? -10.0f * speed : 0.0f;
  }
  d.minSink = find_min_sink(d);
  return d;
}

// The conditions of the worked wind example: 600 ft/min lift, 10 mph
// tailwind, thermals every 10 miles, 1000 ft start, 6000 ft cloud base.
inline FlightData wind_example_data() {
  FlightData d = linear_polar_data();
  d.thermalLift = 600.0f;
  d.windSpeed = 10.0f;
  return d;
}

constexpr int k40Mph = 25;  // polar index of 40 mph
constexpr int k26Mph = 11;

inline float top(const FlightData& d, int i, int cycle, int k) { return d.trajectoryTop[i][cycle][k]; }
inline float bottom(const FlightData& d, int i, int cycle, int k) {
  return d.trajectoryBottom[i][cycle][k];
}

// Quantities of a trajectory point: distance (miles), altitude (ft), time (min).
constexpr int kD = 1, kA = 2, kT = 3;

// A stored point of the trajectory: the top of the climb or the end of the glide of a cycle.
inline void expect_point(const FlightData& d, bool isTop, int i, int cycle, float distance, float altitude,
                         float time) {
  SCOPED_TRACE(std::string(isTop ? "top" : "bottom") + " of cycle " + std::to_string(cycle));
  const auto& p = isTop ? d.trajectoryTop[i][cycle] : d.trajectoryBottom[i][cycle];
  EXPECT_NEAR(p[kD], distance, 1e-3f);
  EXPECT_NEAR(p[kA], altitude, 2e-2f);
  EXPECT_NEAR(p[kT], time, 2e-3f);
}

}  // namespace vx::test
