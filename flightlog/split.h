#pragma once
// A log's fixes as a track, split into circling and
// straight glides, with the wind found from each circling phase.

#include <cstddef>
#include <vector>

#include "flightlog/igc.h"

namespace vx::flightlog {

// One fix with its motion over the ground.
struct TrackPoint {
  double time = 0.0;        // s
  double lat = 0.0, lon = 0.0;  // degrees
  double altitude = 0.0;    // m
  double vx = 0.0, vy = 0.0;  // ground velocity, m/s, over a few seconds around the fix
  double turnRate = 0.0;  // deg/s, positive clockwise, over the turn window around the fix
  bool moving = false;    // ground velocity known (no gap around the fix)
};

// A run of fixes [first, last] (indices into the track).
struct Phase {
  std::size_t first = 0, last = 0;
  double seconds(const std::vector<TrackPoint>& t) const { return t[last].time - t[first].time; }
};

// The wind of one full turn of a circling phase: where and when it was found.
struct WindEstimate {
  double time = 0.0;      // s, the turn's middle
  double altitude = 0.0;  // m, the turn's mean
  double east = 0.0, north = 0.0;  // the velocity of the air over the ground, m/s
  double airspeed = 0.0;  // m/s, the circle's radius: the speed flown in the turns
  double residual = 0.0;  // m/s, RMS distance of the ground velocities from the circle
};

struct Split {
  std::vector<TrackPoint> track;
  std::vector<Phase> circling;  // each of one full turn at least
  std::vector<Phase> glides;    // straight, launch and landing left out, ends trimmed
  std::vector<WindEstimate> winds;  // one a turn
};

// The velocity window: ground velocity from the displacement over this many
// seconds either side of a fix. A logger's positions come to the thousandth
// of a minute (1.9 m) with metres of noise; over 2 x 4 s that is a few tenths
// of a m/s, short against a turn of 20 s.
constexpr double kVelocityHalfWindow = 4.0;
// Turn rate over 2 x 10 s: half a hang glider's turn, so a circle reads as
// circling from end to end while a glide's small corrections average out.
constexpr double kTurnHalfWindow = 10.0;
// Circling turns at 6 deg/s or more (a full turn within a minute); straight
// flight turns at 2 deg/s or less. Between the two the pilot is entering,
// leaving or correcting: neither, and left out.
constexpr double kCirclingRate = 6.0;
constexpr double kStraightRate = 2.0;
// The launch and the landing: a minute after the pilot first moves and
// before the last movement, so that the run, the flare and the air near the
// ground stay out.
constexpr double kGroundMargin = 60.0;
constexpr double kMovingSpeed = 3.0;  // m/s over the ground
// Each glide loses this much at both ends: the roll-out and the speed
// settling after a turn.
constexpr double kGlideTrim = 5.0;
// A turn's wind is fitted on this many fixes at least: at 4 s a fix, a turn
// of 20 s holds five, too few for a circle, so two turns are taken.
constexpr std::size_t kTurnFixes = 8;
// Fixes further apart than this break the track.
constexpr double kLargestGap = 30.0;

Split split_flight(const Log& log);

// The displacement from one point to another, m east and north, on the sphere
// flattened at their middle latitude (a glide of minutes spans a few km).
void displacement(const TrackPoint& from, const TrackPoint& to, double& east, double& north);

// The wind at a time and height: the air's velocity east and north, m/s,
// from the estimates within about a quarter of an hour and 300 m (a plane in
// time and height, weighted by a Gaussian of the distance). Zero without
// estimates.
constexpr double kWindTimeScale = 900.0;   // s
constexpr double kWindHeightScale = 300.0; // m
constexpr double kWindRidge = 0.02;        // of the weight, on each slope
void wind_at(const std::vector<WindEstimate>& winds, double time, double altitude, double& east, double& north);

// The least-squares circle through ground velocities (Kåsa's algebraic fit:
// |v - w|^2 = r^2 is linear in w and r^2 - |w|^2): the centre is the wind,
// the radius the airspeed. False when the points do not fix a circle.
bool circle_fit(const std::vector<double>& vx, const std::vector<double>& vy, double& east, double& north,
                double& radius, double& residual);

}  // namespace vx::flightlog
