#pragma once
// The air the wing flies through, from one altitude to another: the glide of
// every polar point and the climb in a thermal, integrated over the height
// with the density of each altitude band. Heights in ft above the takeoff,
// distances in miles, times in minutes.
//
// At an indicated airspeed the wing's true speed and sink grow by the density
// factor k(z) (atmosphere.h), so a glide at point p loses height at
// W k - S and covers (V k + U) / 60 miles a minute (W the sea-level sink,
// S the air's sink, U the wind); a climb gains L + Wmin k (L the lift, Wmin
// the minimum sink). The column holds, for each point, the ground covered
// and the time taken per foot of height, summed from its bottom (Simpson's
// rule on bands of at most 50 ft); beyond its ends the end band's air
// carries on.

#include <optional>
#include <vector>

#include "model/flight_data.h"

namespace vx {

constexpr double kAirBand = 50.0;  // ft, the thickest band of the sums

// A crosswind (mph) the wing holds its track against by crabbing: along the
// track it makes sqrt((V k)^2 - C^2) + U. A cycle's glide also makes good
// the drift of its climb across the track, so it holds C (1 + D / lift), D
// the glide's total sink (ft/min, positive down) at that altitude.
struct Crab {
  float crosswind = 0.0f;
  bool cycle = false;
};

class AirColumn {
 public:
  // The column of d's air and polar (and its minSink) from `bottom` to `top`
  // (ft above the takeoff) in this wind (mph, along the track), lift (ft/min)
  // and air sink (ft/min, positive = sinking air).
  AirColumn(const FlightData& d, float wind, float lift, float airSink, double bottom, double top,
            double band = kAirBand, Crab crab = {});

  // Point p has data, makes headway and comes down at every altitude of the
  // column (the factor grows with height, so its two ends tell).
  bool glides(int p) const { return known(p) && glide_[p].headway && glide_[p].descends; }
  // The two halves of it: a ground speed above 0, a glide that comes down.
  bool makes_headway(int p) const { return known(p) && glide_[p].headway; }
  bool descends(int p) const { return known(p) && glide_[p].descends; }
  // The thermal climbs (lift above the wing's minimum sink) up to the top.
  bool climbs() const { return climbs_; }

  // Gliding at p from `from` down to `to`: miles over the ground, minutes.
  double glide_distance(int p, double from, double to) const;
  double glide_time(int p, double from, double to) const;
  // Climbing from `from` up to `to`, minutes.
  double climb_time(double from, double to) const;

  // The height z where the ground of the glide at p, plus `perFoot` miles
  // for every foot of height, reaches `target`: X(z) + perFoot z = target,
  // X the ground covered from the bottom. Nothing when that sum does not grow
  // (or shrink) all the way up the column: no single answer then.
  std::optional<double> height_where(int p, double perFoot, double target) const;
  // X(z) + perFoot z, the sum height_where solves.
  double ground_sum(int p, double perFoot, double z) const {
    return at(glide_[p].distance, glide_[p], z, true) + perFoot * z;
  }

  // The density factor at a height above the takeoff.
  double factor(double z) const;

 private:
  bool known(int p) const { return p >= 1 && p < static_cast<int>(glide_.size()); }
  struct Glide {
    bool headway = false, descends = false;
    std::vector<double> distance, time;  // summed from the bottom, at each node
    double distanceLow = 0, distanceHigh = 0, timeLow = 0, timeHigh = 0;  // per foot at the ends
  };
  double at(const std::vector<double>& sum, const Glide& g, double z, bool distance) const;
  double sum_at(const std::vector<double>& sum, double low, double high, double z) const;

  double bottom_, top_, band_;
  int bands_;
  double elevation_, isaOffset_;
  std::vector<Glide> glide_;
  bool climbs_ = false;
  std::vector<double> climb_;
  double climbLow_ = 0, climbHigh_ = 0;
};

}  // namespace vx
