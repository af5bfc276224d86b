#pragma once
// A polar as its source gives it (a curve over the speeds the source covers,
// at the all-up weight its figures were flown at), moved to the pilot's
// weight and written into the data file's table. Every import goes through
// write_polar, whatever the curve came from.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/flight_data.h"
#include "wing/fit.h"

namespace vx::wing {

// The top of the data file's table without ballast.
constexpr double kFastestTableMph = 50.0;

// The slow end. The MacCready ring advises the slowest point with data for
// the lightest settings, and in rising air the points between it and the best
// glide, so no point more than this below the source's least-sink speed may
// have data. The least sink itself and its slow neighbour within this margin
// stay, so the polar plot still shows the bottom of the curve.
constexpr double kSlowMarginMph = 1.0;
// Past the fastest speed the source covers, the curve is trusted this far.
constexpr double kBeyondSourceMph = 3.0;

// What a wing that flies can do, with room to spare: the best sailplanes
// sink about 0.4 m/s at the least and glide about 1 in 70 at the best, near
// 60 mph (hang gliders 0.7-1 m/s and 1 in 10-20). A polar that sinks less or
// glides better at any point of the table (16-50 mph) is a mistake in its
// figures (a sign, a unit, a digit).
constexpr double kLeastPlausibleSinkMs = 0.25;  // 49.2 ft/min
constexpr double kBestPlausibleGlide = 80.0;

struct SourcePolar {
  // Sink (ft/min, negative) at a speed in mph; NaN where the source says nothing.
  std::function<double(double)> sink;
  double slowest = 0.0, fastest = 0.0;  // mph: the speeds the source covers
  double minSinkSpeed = 0.0;            // mph
  std::optional<double> bestGlideSpeed;  // mph: where the line from the origin touches
  double referenceLb = 0.0;             // the weight of the figures; 0 when not known
  std::string file;                     // where it was read, for the messages
  int line = 0;
};

// The parabola between two speeds the source covers.
SourcePolar parabola_source(const Parabola& p, double slowest, double fastest, double referenceLb);
// Points interpolated between neighbours, never beyond the first and last.
SourcePolar points_source(const std::vector<Point>& points, double referenceLb);

// The wing-loading law: from the reference weight to `loadLb`, every speed and
// every sink times sqrt(W / W0). Nothing moves when W = W0 (as a data file's
// load holds them, in single precision), nor when W0 is not known.
SourcePolar at_load(const SourcePolar& s, double loadLb);

// The polar at the pilot's weight (`loadLb`, or the reference weight without
// it) sampled at the table's 35 speeds without ballast: data from the least
// sink less kSlowMarginMph up to kBeyondSourceMph past the fastest, sink 0
// elsewhere. The load becomes W (the reference weight in whole pounds when
// no load is given; left alone when neither is known). A best glide beyond
// the table's 50 mph is refused, or with `clip` returned as a warning. So is,
// always, a polar no wing flies: its sink getting better with speed up to the
// fastest speed it gives, or a point sinking less than kLeastPlausibleSinkMs
// or gliding better than kBestPlausibleGlide. Throws InputError naming the
// source's file and line, with the reason.
std::vector<std::string> write_polar(FlightData& d, const SourcePolar& source, std::optional<double> loadLb,
                                     bool clip);

}  // namespace vx::wing
