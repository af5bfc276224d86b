#pragma once
// The wind as a vector over a leg: what of it blows along the track and
// what across, and the ground speed of a wing that crabs to hold its track.
// Speeds in mph, directions in degrees true.

namespace vx::task {

struct LegWind {
  float tailwind = 0.0f;   // along the track, positive from behind
  float crosswind = 0.0f;  // across it, positive from the left (pushing right)
};

// The wind blowing from `from` degrees at `speed` over a track of `bearing`
// degrees.
LegWind leg_wind(double bearing, double from, float speed);

// The airspeed left along the track when the wing holds it against a
// crosswind: sqrt(V^2 - Wc^2), exactly V without one; below 0 when the
// crosswind is as fast as the wing or faster (the leg cannot be held).
float along_airspeed(float airspeed, float crosswind);

// The ground speed along the track: along_airspeed + tailwind; 0 or less
// when the leg cannot be flown at that speed.
float track_ground_speed(float airspeed, const LegWind& w);

// The crosswind a glide must hold when it also makes good the drift of the
// climb before it: a climb drifts with the whole wind for (base - A) / lift
// minutes, the same time the along-track drift is counted over, and the
// glide of that cycle lasts (base - A) / -s minutes, s its total sink
// (ft/min, negative). So the glide holds Wc x (1 + -s / lift).
float cycle_crosswind(float crosswind, float glideSink, float thermalLift);

}  // namespace vx::task
