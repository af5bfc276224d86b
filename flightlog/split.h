#pragma once
// A log's fixes as a track, split into circling and
// straight glides, with the wind found from each circling phase.

#include <cstddef>
#include <memory>
#include <vector>

#include "flightlog/igc.h"

namespace vx::flightlog {

// One fix with its motion over the ground. Figures a logger gives to the metre
// are held as float: a log of a million fixes is 40 MB of track.
struct TrackPoint {
  double time = 0.0;        // s
  double lat = 0.0, lon = 0.0;  // degrees
  float altitude = 0.0f;    // m
  float vx = 0.0f, vy = 0.0f;  // ground velocity, m/s, between the fixes either side
  float turnRate = 0.0f;    // deg/s, positive clockwise, of the track over the ground, over kTurnHalfWindow
  // Ground velocity known (a fix beside it without a gap).
  bool moving() const { return vx != 0.0f || vy != 0.0f; }
};

// A run of fixes [first, last] (indices into the track).
struct Phase {
  std::size_t first = 0, last = 0;
  int direction = 0;   // circling: +1 clockwise, -1 counter-clockwise, as seen between the fixes
  double turns = 0.0;  // circling: the full turns flown
  double seconds(const std::vector<TrackPoint>& t) const { return t[last].time - t[first].time; }
};

// The wind of one full turn of a circling phase: where and when it was found.
struct WindEstimate {
  double time = 0.0;      // s, the turn's middle
  double altitude = 0.0;  // m, the turn's mean
  double east = 0.0, north = 0.0;  // the velocity of the air over the ground, m/s
  double airspeed = 0.0;  // m/s, the speed flown in the turn (the circle's radius, less the chords' shortening)
  double residual = 0.0;  // m/s, RMS distance of the ground velocities from the circle
};

struct Split {
  std::vector<TrackPoint> track;
  double interval = 1.0;        // s, the typical time between fixes
  std::vector<Phase> circling;  // each of one full turn at least
  std::vector<Phase> glides;    // straight, launch and landing left out, ends trimmed
  std::vector<WindEstimate> winds;  // one a turn (two where one holds too few fixes), in time order
};

// Turns are found in the air, not over the ground: in a wind near the speed
// flown the track over the ground hardly turns at all, but the ground
// velocities of a turn still lie on a circle about the wind. The velocities
// are taken over chords of about kChordSeconds (a logger's thousandth of a
// minute, 1.9 m, weighs 0.5 m/s on a chord of 4 s; one fix apart when the fixes
// are further apart): every chord of one length through a steady turn lies
// on that circle, shortened by the turn between its ends, so a turn of 10 s
// logged every 8 s is still a circle, smaller.
constexpr double kChordSeconds = 4.0;
// A stretch of the track is tried for circling over this long (or 12 chords,
// when the fixes are far apart): a full turn of 45 s (8 deg/s, a wide
// thermalling turn) fits, a course change of a glide does not make a turn.
constexpr double kCirclingWindow = 45.0;
constexpr double kCirclingChords = 12.0;
// A stretch circles when its chords go round the circle's centre by a full
// turn at least, four steps in five of those that turn at all one way, on a
// circle of at least kLeastTurnCircle (a logger's noise is a few tenths of a
// m/s) that they follow within kTurnFollowed of its radius.
constexpr double kLeastTurnCircle = 0.6;  // m/s
// No wing turns slower than this through the air: a circle of chords much
// smaller than the one such a turn draws is a glide's ground speed wandering
// (a GPS's drift, a pilot's small corrections), not a turn. A turn's chords
// draw the airspeed times sin(x)/x of half the turn between a chord's ends,
// at most half of the shortest turn a chord can follow.
constexpr double kLeastTurnAirspeed = 6.0;  // m/s, 13 mph
constexpr double kShortestTurn = 8.0;       // s

// The least radius of the circle of chords `chordSeconds` long that may be a
// turn: kLeastTurnAirspeed shortened for a turn of kShortestTurn, never less
// than a logger's noise.
double least_turn_circle(double chordSeconds);
constexpr double kTurnFollowed = 0.35;
constexpr double kOneWay = 0.8;
constexpr double kTurningStep = 3.0;  // degrees: a smaller step between chords is noise
// Chords this far apart in heading are a turn of about twice their time, to
// and fro about the wind.
constexpr double kOppositeStep = 150.0;
// A circling phase goes on at each end while the air's heading keeps turning
// its way at this rate at least (the standard detectors take 4 to 6 deg/s).
constexpr double kCirclingRate = 6.0;
constexpr double kAliasedStep = 30.0;  // degrees
// Straight flight turns over the ground at 2 deg/s or less over 2 x 10 s.
constexpr double kTurnHalfWindow = 10.0;
constexpr double kStraightRate = 2.0;
// The launch and the landing: a minute after the pilot first moves and
// before the last movement, so that the run, the flare and the air near the
// ground stay out; not at an end where the log is in the air.
constexpr double kGroundMargin = 60.0;
constexpr double kMovingSpeed = 3.0;  // m/s over the ground
// Each glide loses this much at both ends: the roll-out and the speed
// settling after a turn.
constexpr double kGlideTrim = 5.0;
// A turn's wind is fitted on this many chords at least: a turn of 10 s at
// 4 s a fix holds two or three, too few for a circle, so turns are taken together.
constexpr std::size_t kTurnChords = 6;
// Fixes further apart than this break the track.
constexpr double kLargestGap = 30.0;

// The track, its circling and its glides, and the wind of every turn: the
// one turn detection of every analysis of a log.
Split split_flight(const Log& log);

// Logs split one after another, as a season is: the split given and the
// working buffers keep their room for the next.
struct SplitWork;
class FlightSplitter {
 public:
  FlightSplitter();
  ~FlightSplitter();
  FlightSplitter(const FlightSplitter&) = delete;
  FlightSplitter& operator=(const FlightSplitter&) = delete;
  // As split_flight; the split is the splitter's, good until its next split.
  const Split& split(const Log& log);

 private:
  Split split_;
  std::unique_ptr<SplitWork> work_;
};

// The displacement from one point to another, m east and north, on the sphere
// flattened at their middle latitude (a glide of minutes spans a few km).
void displacement(const TrackPoint& from, const TrackPoint& to, double& east, double& north);

// The wind at a time and height: the air's velocity east and north, m/s,
// from the estimates within about a quarter of an hour and 300 m (a plane in
// time and height, weighted by a Gaussian of the distance). Zero without
// estimates. The estimates are in time order, as a split gives them.
constexpr double kWindTimeScale = 900.0;   // s
constexpr double kWindHeightScale = 300.0; // m
constexpr double kWindRidge = 0.02;        // of the weight, on each slope
constexpr double kWindReach = 8.0;         // time scales: beyond, a weight below 1e-13
void wind_at(const std::vector<WindEstimate>& winds, double time, double altitude, double& east, double& north);

// The least-squares circle through ground velocities (Kåsa's algebraic fit:
// |v - w|^2 = r^2 is linear in w and r^2 - |w|^2): the centre is the wind,
// the radius the airspeed. False when the points do not fix a circle.
bool circle_fit(const std::vector<double>& vx, const std::vector<double>& vy, double& east, double& north,
                double& radius, double& residual);

}  // namespace vx::flightlog
