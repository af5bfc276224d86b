#include "flightlog/fit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "wing/input.h"
#include "wing/source.h"
#include "wing/units.h"

namespace vx::flightlog {

namespace {


// The fixes of a track within [from, to] s.
void fixes_within(const std::vector<TrackPoint>& t, std::size_t first, std::size_t last, double from, double to,
                  std::size_t& a, std::size_t& b) {
  a = first;
  while (a < last && t[a].time < from) ++a;
  b = a;
  while (b < last && t[b + 1].time <= to) ++b;
}

// The least-squares slope of altitude over time, m/s.
double altitude_rate(const std::vector<TrackPoint>& t, std::size_t a, std::size_t b) {
  double mt = 0.0, mh = 0.0;
  const double n = static_cast<double>(b - a + 1);
  for (std::size_t i = a; i <= b; ++i) {
    mt += t[i].time;
    mh += t[i].altitude;
  }
  mt /= n;
  mh /= n;
  double stt = 0.0, sth = 0.0;
  for (std::size_t i = a; i <= b; ++i) {
    stt += (t[i].time - mt) * (t[i].time - mt);
    sth += (t[i].time - mt) * (t[i].altitude - mh);
  }
  return stt > 0.0 ? sth / stt : 0.0;
}

// The airspeed between two fixes under a wind, m/s.
double airspeed(const TrackPoint& a, const TrackPoint& b, double windEast, double windNorth) {
  double east, north;
  displacement(a, b, east, north);
  const double dt = b.time - a.time;
  return std::hypot(east / dt - windEast, north / dt - windNorth);
}

std::optional<std::array<double, 3>> solve3(std::array<std::array<double, 4>, 3> m) {
  for (int col = 0; col < 3; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 3; ++r)
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    if (!(std::fabs(m[pivot][col]) > 1e-12)) return std::nullopt;
    std::swap(m[col], m[pivot]);
    for (int r = 0; r < 3; ++r) {
      if (r == col) continue;
      const double f = m[r][col] / m[col][col];
      for (int c = col; c < 4; ++c) m[r][c] -= f * m[col][c];
    }
  }
  return std::array<double, 3>{m[0][3] / m[0][0], m[1][3] / m[1][1], m[2][3] / m[2][2]};
}

// The weighted least-squares parabola of the bins, in speeds about their mean
// so that the system stays well conditioned.
std::optional<wing::Parabola> weighted_parabola(const std::vector<SpeedBin>& bins, std::vector<double>& weights) {
  weights.clear();
  double total = 0.0, mean = 0.0;
  // The scatter within a bin is the air's motion more than the logger's,
  // much the same at every speed: each bin counts as its seconds, a glide's
  // share held as for its sink. (Weighing by the inverse of each bin's own
  // spread lets a bin of five windows that happened to agree hold the curve.)
  for (const SpeedBin& b : bins) {
    weights.push_back(b.weight);
    total += weights.back();
    mean += weights.back() * b.speed;
  }
  mean /= total;
  std::array<std::array<double, 4>, 3> m{};
  for (std::size_t k = 0; k < bins.size(); ++k) {
    const double u = bins[k].speed - mean;
    const std::array<double, 3> row{u * u, u, 1.0};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += weights[k] * row[r] * row[c];
      m[r][3] += weights[k] * row[r] * bins[k].sink;
    }
  }
  const std::optional<std::array<double, 3>> s = solve3(m);
  if (!s) return std::nullopt;
  // sink = A u^2 + B u + C with u = v - mean.
  const double A = (*s)[0], B = (*s)[1], C = (*s)[2];
  return wing::Parabola{A, B - 2.0 * A * mean, A * mean * mean - B * mean + C};
}

}  // namespace

double density_ratio(double altitude) {
  // The troposphere's law, exponent g / (L R) - 1.
  const double base = 1.0 - 2.25577e-5 * std::clamp(altitude, -1000.0, 11000.0);
  return std::pow(base, 4.2559);
}

double window_seconds(double interval) { return std::max(kWindow, kWindowFixes * interval); }

std::vector<GlideSample> glide_samples(const Split& split, std::size_t log) {
  std::vector<GlideSample> out;
  const std::vector<TrackPoint>& t = split.track;
  const double window = window_seconds(split.interval);
  for (const Phase& g : split.glides) {
    const double length = g.seconds(t);
    const int count = static_cast<int>(length / window);
    double from = t[g.first].time + (length - count * window) / 2.0;
    // The windows follow one another: each search starts where the last
    // window began, so a long glide costs its fixes once, not its square.
    std::size_t start = g.first;
    for (int k = 0; k < count; ++k, from += window) {
      std::size_t a, b;
      fixes_within(t, start, g.last, from, from + window, a, b);
      start = a;
      if (b < a + 3) continue;  // a window holds four fixes at least
      std::size_t mid = a;
      while (mid < b && t[mid].time < from + window / 2.0) ++mid;
      if (mid == a || mid == b) continue;
      double alt = 0.0;
      for (std::size_t i = a; i <= b; ++i) alt += t[i].altitude;
      alt /= static_cast<double>(b - a + 1);
      double we, wn;
      wind_at(split.winds, 0.5 * (t[a].time + t[b].time), alt, we, wn);
      const double tas = airspeed(t[a], t[b], we, wn);
      const double first = airspeed(t[a], t[mid], we, wn), second = airspeed(t[mid], t[b], we, wn);
      if (std::fabs(first - second) * kMphPerMs > kSteadyMph) continue;
      const double rate = altitude_rate(t, a, b);
      if (tas < kSlowestAir || tas > kFastestAir || std::fabs(rate) > kLargestRate) continue;
      const double root = std::sqrt(density_ratio(alt));
      out.push_back(GlideSample{tas * root * kMphPerMs, rate * root * wing::kFpmPerMs, t[b].time - t[a].time, log,
                                static_cast<std::size_t>(&g - split.glides.data()), window});
    }
  }
  return out;
}

std::vector<SpeedBin> speed_bins(const std::vector<GlideSample>& samples, const wing::Parabola* slope) {
  std::map<long, std::vector<const GlideSample*>> byBin;
  for (const GlideSample& s : samples) byBin[static_cast<long>(std::floor(s.speed / kBinWidth))].push_back(&s);
  std::vector<SpeedBin> out;
  for (auto& [key, list] : byBin) {
    SpeedBin b;
    double speed = 0.0;
    for (const GlideSample* s : list) {
      b.seconds += s->seconds;
      speed += s->speed;
    }
    if (b.seconds < kBinSeconds || list.size() < 5) continue;
    b.windows = static_cast<int>(list.size());
    b.speed = speed / b.windows;
    // On a steep polar a bin of 2 mph spans 100 ft/min: each window is first
    // moved along the curve to the bin's mean speed, so that the outliers cut
    // are the air's and not the bin's fastest and slowest windows.
    auto moved = [&](const GlideSample& s) {
      return slope ? s.sink + slope->at(b.speed) - slope->at(s.speed) : s.sink;
    };
    std::vector<double> sinks;
    for (const GlideSample* s : list) sinks.push_back(moved(*s));
    std::sort(sinks.begin(), sinks.end());
    // The scatter from the median absolute deviation, which a few crossed
    // thermals do not inflate (times 1.4826, the standard deviation of
    // normal scatter); windows beyond kOutlier of it from the median are
    // left out, and the rest averaged. Rising and sinking air between
    // thermals is kept whole, so that it cancels; a thermal crossed (lift
    // only) goes, where trimming a share off both ends would leave the bin
    // biased toward lift.
    auto median_of = [](const std::vector<double>& v) {
      const std::size_t m = v.size();
      return m % 2 ? v[m / 2] : 0.5 * (v[m / 2 - 1] + v[m / 2]);
    };
    const double median = median_of(sinks);
    std::vector<double> dev;
    for (double v : sinks) dev.push_back(std::fabs(v - median));
    std::sort(dev.begin(), dev.end());
    b.spread = std::max(1.4826 * median_of(dev), kLeastSpread);
    // The windows of one glide share the air it flew through: a glide
    // counts for kGlideShare windows of a bin at most, so that one long
    // glide through a sinking valley does not make the bin.
    std::map<std::pair<std::size_t, std::size_t>, int> perGlide;
    for (const GlideSample* s : list) ++perGlide[{s->log, s->glide}];
    double kept = 0.0, weight = 0.0, seconds = 0.0;
    for (const GlideSample* s : list) {
      const double v = moved(*s);
      if (std::fabs(v - median) > kOutlier * b.spread) continue;
      const double w = std::min(1.0, kGlideShare / perGlide[{s->log, s->glide}]);
      kept += w * v;
      weight += w;
      seconds += w * s->window;
    }
    b.sink = kept / weight;
    b.weight = seconds;
    out.push_back(b);
  }
  return out;
}

double wind_mph(double east, double north) { return std::hypot(east, north) * kMphPerMs; }

double wind_from_degrees(double east, double north) {
  // The air moves toward (east, north); it comes from the opposite side.
  double d = std::atan2(-east, -north) * 180.0 / 3.14159265358979323846;
  if (d < 0.0) d += 360.0;
  return d;
}

namespace {

std::string logs_named(const std::string& first, std::size_t count) {
  if (count == 0) return "no log";
  if (count == 1) return first;
  const std::size_t more = count - 1;
  return first + " and " + std::to_string(more) + " more " + (more == 1 ? "log" : "logs");
}

}  // namespace

std::string logs_name(const std::vector<Log>& logs) {
  return logs_named(logs.empty() ? std::string() : logs.front().file, logs.size());
}

namespace {

// Why a curve that bends upward or does not sink came out, from the speeds
// the glides covered, and what would help.
std::string curve_cause(const Analysis& a) {
  const std::string range = wing::decimal_text(a.bins.front().speed, 0) + " to " +
                            wing::decimal_text(a.bins.back().speed, 0) + " mph";
  if (a.bins.front().speed >= kSailplaneSpeeds)
    return "the glides (" + range + ") are a sailplane's speeds, with its least sink below them; a hang glider's "
           "polar needs glides near its trim speed";
  if (a.bins.front().speed > kSlowestUsefulGlide)
    return "no glide slower than " + wing::decimal_text(a.bins.front().speed, 0) +
           " mph: the least sink lies below the speeds flown; glides of some minutes near trim speed are needed";
  if (a.bins.back().speed - a.bins.front().speed < kNarrowestSpread)
    return "the glides span only " + range + "; glides from trim to fast are needed";
  return "the air between thermals moved more than the speeds flown tell apart (" + range +
         "); more logs of the same wing are needed";
}

}  // namespace

void SeasonFit::add(const Log& log) {
  Analysis& a = analysis_;
  const std::size_t k = a.logs.size();
  const Split& s = splitter_.split(log);
  LogSummary sum;
  sum.file = log.file;
  sum.fixes = static_cast<int>(log.fixes.size());
  sum.interval = s.interval;
  interval_ = std::max(interval_, s.interval);
  a.window = std::max(a.window, window_seconds(s.interval));
  sum.notes = reading_notes(log);
  sum.circling = static_cast<int>(s.circling.size());
  for (const Phase& p : s.circling) sum.circlingSeconds += p.seconds(s.track);
  sum.winds = static_cast<int>(s.winds.size());
  circling_ += sum.circling;
  a.fixes += sum.fixes;
  a.winds.insert(a.winds.end(), s.winds.begin(), s.winds.end());
  sum.glides = static_cast<int>(s.glides.size());
  if (s.winds.empty()) {
    a.logs.push_back(std::move(sum));
    return;  // no wind: its glides cannot give an airspeed
  }
  const std::vector<GlideSample> mine = glide_samples(s, k);
  for (const GlideSample& g : mine) sum.glideSeconds += g.seconds;
  a.glides += sum.glides;
  a.glideSeconds += sum.glideSeconds;
  samples_.insert(samples_.end(), mine.begin(), mine.end());
  a.logs.push_back(std::move(sum));
}

std::string SeasonFit::name() const {
  const std::vector<LogSummary>& logs = analysis_.logs;
  return logs_named(logs.empty() ? std::string() : logs.front().file, logs.size());
}

Analysis SeasonFit::fit() {
  const std::string logs = name();
  Analysis a = analysis();
  if (!a.fitted) throw wing::InputError(logs, 0, a.refusal);
  return a;
}

Analysis SeasonFit::analysis() {
  Analysis a = std::move(analysis_);
  const std::vector<GlideSample> samples = std::move(samples_);
  const int circling = circling_;
  const double interval = interval_;
  analysis_ = Analysis{};
  samples_.clear();
  circling_ = 0;
  interval_ = 0.0;
  for (const WindEstimate& w : a.winds) {
    a.windEast += w.east / a.winds.size();
    a.windNorth += w.north / a.winds.size();
  }
  a.windows = static_cast<int>(samples.size());
  auto refuse = [&](const std::string& why) {
    a.refusal = why;
    return a;
  };
  // Turns a few times the interval long are lost between the fixes, and
  // taken for glides: such a log is not fitted whatever it seems to give.
  if (interval > kLongestInterval)
    return refuse("fixes " + wing::decimal_text(interval, 0) + " s apart: too far apart to follow a turn; a log at " +
                  "1 to 4 s a fix is needed");
  if (a.winds.empty()) {
    int glides = 0;
    for (const LogSummary& s : a.logs) glides += s.glides;
    if (circling == 0 && glides == 0)
      return refuse("neither a full turn nor a straight glide: no flight to fit; the log of a flight is needed");
    return refuse(circling == 0 ? "no full turn: the wind cannot be found without circling; a log with thermals "
                                  "circled is needed"
                                : "no circling phase gives a wind: the turns do not fit a circle; steady turns of a "
                                  "full circle or more are needed");
  }
  if (a.glides == 0) return refuse("only circling: no straight glide to fit; glides of a minute or more are needed");
  if (a.glideSeconds < kLeastGlideSeconds)
    return refuse("too few straight seconds: " + wing::decimal_text(a.glideSeconds, 0) + " s of glide, at least " +
                  wing::decimal_text(kLeastGlideSeconds, 0) + " are needed; longer glides or more logs of the wing");
  // Twice: the first curve gives the slope within each bin for the second.
  a.bins = speed_bins(samples, nullptr);
  if (a.bins.size() < 3) {
    std::string flown;
    if (!samples.empty()) {
      auto [slow, fast] = std::minmax_element(samples.begin(), samples.end(),
                                              [](const GlideSample& x, const GlideSample& y) { return x.speed < y.speed; });
      flown = " (glides from " + wing::decimal_text(slow->speed, 0) + " to " + wing::decimal_text(fast->speed, 0) +
              " mph)";
    }
    return refuse("fewer than three speed bins with enough data: " + std::to_string(a.bins.size()) + " of " +
                  wing::decimal_text(kBinWidth, 0) + " mph with " + wing::decimal_text(kBinSeconds, 0) +
                  " s or more" + flown + "; glides at more speeds, from trim to fast, are needed");
  }
  std::vector<double> weights;
  std::optional<wing::Parabola> p = weighted_parabola(a.bins, weights);
  if (p && p->has_min_sink()) {
    a.bins = speed_bins(samples, &*p);
    p = weighted_parabola(a.bins, weights);
  }
  a.slowest = a.bins.front().speed;
  a.fastest = a.bins.back().speed;
  if (!p || !p->has_min_sink()) return refuse("the fitted curve bends upward, no speed of least sink: " + curve_cause(a));
  const std::optional<double> glide = p->best_glide_speed();
  if (!glide || !(p->at(*glide) < 0.0) || !(p->at(p->min_sink_speed()) < 0.0))
    return refuse("the fitted curve does not sink, no best glide: " + curve_cause(a));
  a.polar = *p;
  a.fitted = true;
  a.minSinkSpeed = p->min_sink_speed();
  a.minSink = p->at(a.minSinkSpeed);
  a.ldMaxSpeed = *glide;
  a.ldMax = *glide * wing::kFpmPerMph / -p->at(*glide);
  double ss = 0.0, seconds = 0.0;
  for (const SpeedBin& b : a.bins) {
    const double d = b.sink - p->at(b.speed);
    ss += b.seconds * d * d;
    seconds += b.seconds;
  }
  a.residual = std::sqrt(ss / seconds);
  return a;
}

Analysis analyse_logs(const std::vector<Log>& logs) {
  SeasonFit season;
  for (const Log& log : logs) season.add(log);
  return season.analysis();
}

Analysis fit_logs(const std::vector<Log>& logs) {
  Analysis a = analyse_logs(logs);
  if (!a.fitted) throw wing::InputError(logs_name(logs), 0, a.refusal);
  return a;
}

std::vector<std::string> import_fitted(FlightData& d, const Analysis& a, double loadLb, bool clip,
                                       const std::string& source) {
  wing::SourcePolar s = wing::parabola_source(a.polar, a.slowest, a.fastest, loadLb);
  s.file = source;
  return wing::write_polar(d, s, loadLb, clip);
}

}  // namespace vx::flightlog
