#include "wing/source.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "wing/input.h"
#include "wing/units.h"

namespace vx::wing {

namespace {

constexpr double kNoData = std::numeric_limits<double>::quiet_NaN();
constexpr double kSameSpeedMph = 0.005;

// The speeds of a table without ballast: point i flies at i + 15 mph.
void reset_speeds(FlightData& d) {
  d.speedCount = static_cast<float>(kSpeedSlots);
  d.ballast = 0.0f;
  d.speedTable[0] = d.sinkTable[0] = 0.0f;
  for (int i = 1; i <= kSpeedSlots; ++i) {
    d.speedTable[i] = static_cast<float>(i + 15);
    d.sinkTable[i] = 0.0f;
  }
}

// Every point written must be one a wing can fly (see kLeastPlausibleSinkMs):
// the least sink and the best glide of the table are named when they are not.
void refuse_implausible(const FlightData& d, const SourcePolar& s) {
  int least = 0, best = 0;
  for (int i = 1; i <= kSpeedSlots; ++i) {
    if (d.sinkTable[i] == 0.0f) continue;
    if (least == 0 || d.sinkTable[i] > d.sinkTable[least]) least = i;
    if (best == 0 || d.speedTable[i] / -d.sinkTable[i] > d.speedTable[best] / -d.sinkTable[best]) best = i;
  }
  const double leastFpm = kLeastPlausibleSinkMs * kFpmPerMs;
  const double glide = kFpmPerMph * d.speedTable[best] / -d.sinkTable[best];
  char why[160];
  if (-d.sinkTable[least] < leastFpm)
    std::snprintf(why, sizeof why, "a sink of %s ft/min at %.0f mph: no wing sinks less than %.0f ft/min (%.2f m/s)",
                  decimal_text(d.sinkTable[least], 1).c_str(), d.speedTable[least], leastFpm, kLeastPlausibleSinkMs);
  else if (glide > kBestPlausibleGlide)
    std::snprintf(why, sizeof why,
                  "a glide ratio of %.0f (a sink of %s ft/min at %.0f mph): no wing glides better than %.0f", glide,
                  decimal_text(d.sinkTable[best], 1).c_str(), d.speedTable[best], kBestPlausibleGlide);
  else
    return;
  throw InputError(s.file, s.line, why);
}

}  // namespace

SourcePolar parabola_source(const Parabola& p, double slowest, double fastest, double referenceLb) {
  SourcePolar s;
  s.sink = [p](double v) { return p.at(v); };
  s.slowest = slowest;
  s.fastest = fastest;
  s.minSinkSpeed = p.min_sink_speed();
  s.bestGlideSpeed = p.best_glide_speed();
  s.referenceLb = referenceLb;
  return s;
}

SourcePolar points_source(const std::vector<Point>& points, double referenceLb) {
  SourcePolar s;
  s.sink = [points](double v) {
    // An end point written to a thousandth still stands at its table speed.
    if (v < points.front().speed - kSameSpeedMph || v > points.back().speed + kSameSpeedMph) return kNoData;
    std::size_t k = 0;
    while (k + 2 < points.size() && v > points[k + 1].speed) ++k;
    const Point& lo = points[k];
    const Point& hi = points[k + 1];
    const double t = std::clamp((v - lo.speed) / (hi.speed - lo.speed), 0.0, 1.0);
    return lo.sink + t * (hi.sink - lo.sink);
  };
  s.slowest = points.front().speed;
  s.fastest = points.back().speed;
  // Between points the sink is a straight line, so both extremes lie on a point.
  const Point* least = &points.front();
  const Point* glide = nullptr;
  for (const Point& p : points) {
    if (p.sink > least->sink) least = &p;
    if (p.sink < 0.0 && (!glide || p.speed / -p.sink > glide->speed / -glide->sink)) glide = &p;
  }
  s.minSinkSpeed = least->speed;
  if (glide) s.bestGlideSpeed = glide->speed;
  s.referenceLb = referenceLb;
  return s;
}

SourcePolar at_load(const SourcePolar& s, double loadLb) {
  // Weights the data file cannot tell apart are the same weight.
  if (!(s.referenceLb > 0.0) || static_cast<float>(loadLb) == static_cast<float>(s.referenceLb)) return s;
  const double k = std::sqrt(loadLb / s.referenceLb);
  SourcePolar out = s;
  out.sink = [f = s.sink, k](double v) { return k * f(v / k); };
  out.slowest = k * s.slowest;
  out.fastest = k * s.fastest;
  out.minSinkSpeed = k * s.minSinkSpeed;
  if (s.bestGlideSpeed) out.bestGlideSpeed = k * *s.bestGlideSpeed;
  out.referenceLb = loadLb;
  return out;
}

std::vector<std::string> write_polar(FlightData& d, const SourcePolar& source, std::optional<double> loadLb,
                                     bool clip) {
  if (loadLb && !(source.referenceLb > 0.0))
    throw InputError(source.file, source.line,
                     "the weight the polar was flown at is not known: it cannot be moved to another load");
  const SourcePolar s = loadLb ? at_load(source, *loadLb) : source;

  // Past its least sink a wing sinks more the faster it flies.
  if (s.minSinkSpeed >= s.fastest - kSameSpeedMph)
    throw InputError(s.file, s.line,
                     "the sink gets better with speed up to the fastest speed given, " + decimal_text(s.fastest, 1) +
                         " mph: no wing flies so (past its least sink a wing sinks more the faster it flies)");

  std::vector<std::string> warnings;
  if (s.bestGlideSpeed && *s.bestGlideSpeed > kFastestTableMph) {
    const InputError beyond(s.file, s.line,
                            "the best glide lies at " + decimal_text(*s.bestGlideSpeed, 1) +
                                " mph, beyond the table's 50 mph: the screens would show a lower L/D at 50 mph");
    if (!clip) throw beyond;
    warnings.emplace_back(beyond.what());
  }

  reset_speeds(d);
  // Figures written to a thousandth of a km/h or a knot miss a table speed by
  // a few millionths of a mph: the cuts let such a speed in.
  const double slowest = s.minSinkSpeed - kSlowMarginMph - kSameSpeedMph;
  const double fastest = s.fastest + kBeyondSourceMph + kSameSpeedMph;
  bool any = false;
  for (int i = 1; i <= kSpeedSlots; ++i) {
    const double v = d.speedTable[i];
    if (v < slowest || v > fastest) continue;
    const float sink = static_cast<float>(s.sink(v));
    if (sink < 0.0f && std::isfinite(sink)) {
      d.sinkTable[i] = sink;
      any = true;
    }
  }
  if (!any) throw InputError(s.file, s.line, "the polar has no data from 16 to 50 mph, the data file's speeds");
  refuse_implausible(d, s);

  // Without a load, the figures' own: a polar flown at 100 kg stays 100 kg
  // on the metric screens (220.46 lb, which the imperial ones show as 220).
  // A mass within the hundredth of a kilogram a .plr writes of whole pounds
  // came from pounds (an exported data file's load) and goes back to them.
  if (loadLb) {
    d.load = static_cast<float>(*loadLb);
  } else if (source.referenceLb > 0.0) {
    const double pounds = std::round(source.referenceLb);
    d.load = static_cast<float>(std::fabs(source.referenceLb - pounds) < 0.011 ? pounds : source.referenceLb);
  }
  // Under half a pound no load field shows anything but 0.
  if (source.referenceLb > 0.0 && !(std::round(d.load) > 0.0f)) throw InputError(s.file, s.line, "the mass comes to 0 lb");
  return warnings;
}

}  // namespace vx::wing
