#include "atmosphere/air_column.h"

#include <algorithm>
#include <cmath>

#include "atmosphere/atmosphere.h"
#include "platform/failure.h"

namespace vx {

namespace {

constexpr int kMostBands = 20000;
constexpr double kColumnMinutesPerHour = 60.0;

}  // namespace

AirColumn::AirColumn(const FlightData& d, float wind, float lift, float airSink, double bottom, double top,
                     double band, Crab crab)
    : bottom_(std::min(bottom, top)), top_(std::max(bottom, top)), elevation_(d.air.elevation),
      isaOffset_(d.air.isaOffset) {
  bands_ = std::clamp(static_cast<int>(std::ceil((top_ - bottom_) / band)), 1, kMostBands);
  band_ = (top_ - bottom_) / bands_;
  // The factor at every node and half-way between.
  std::vector<double> k(2 * bands_ + 1);
  for (int j = 0; j <= 2 * bands_; ++j) k[j] = factor(bottom_ + j * band_ / 2.0);
  // Air too thin for a single (far above any cloud base) fails as every
  // overflow of the model does.
  checked(static_cast<float>(k.back()));

  const double u = wind, s = airSink, l = lift, wmin = d.minSink;
  // Simpson's rule over each band of a function of the factor.
  const auto summed = [&](auto&& f) {
    std::vector<double> sum(bands_ + 1, 0.0);
    for (int b = 0; b < bands_; ++b)
      sum[b + 1] = sum[b] + band_ / 6.0 * (f(k[2 * b]) + 4.0 * f(k[2 * b + 1]) + f(k[2 * b + 2]));
    return sum;
  };

  const int n = speed_points(d);
  glide_.resize(n + 1);
  for (int p = 1; p <= n; ++p) {
    const double v = d.speedTable[p], w = d.sinkTable[p];
    if (w == 0.0) continue;
    const auto descent = [&](double f) { return s - w * f; };  // ft/min down
    const double cross = crab.crosswind;
    const auto ground = [&](double f) {  // mph
      if (cross == 0.0) return v * f + u;
      const double held = crab.cycle && l > 0.0 ? cross * (1.0 + descent(f) / l) : cross;
      const double along = v * f;
      return std::fabs(held) < along ? std::sqrt(along * along - held * held) + u : -1.0;
    };
    Glide& g = glide_[p];
    // Linear in the factor, so the column's ends tell for all of it; held
    // against a crosswind it need not be, so every node tells.
    g.headway = ground(k.front()) > 0 && ground(k.back()) > 0;
    for (std::size_t j = 1; cross != 0.0 && g.headway && j + 1 < k.size(); ++j) g.headway = ground(k[j]) > 0;
    g.descends = descent(k.front()) > 0 && descent(k.back()) > 0;
    if (!g.headway || !g.descends) continue;
    const auto miles = [&](double f) { return ground(f) / (kColumnMinutesPerHour * descent(f)); };
    const auto minutes = [&](double f) { return 1.0 / descent(f); };
    g.distance = summed(miles);
    g.time = summed(minutes);
    g.distanceLow = miles(k.front());
    g.distanceHigh = miles(k.back());
    g.timeLow = minutes(k.front());
    g.timeHigh = minutes(k.back());
    checked(static_cast<float>(g.distance.back()));
    checked(static_cast<float>(g.time.back()));
  }
  const auto rate = [&](double f) { return l + wmin * f; };
  climbs_ = rate(k.front()) > 0 && rate(k.back()) > 0;
  if (climbs_) {
    const auto minutes = [&](double f) { return 1.0 / rate(f); };
    climb_ = summed(minutes);
    climbLow_ = minutes(k.front());
    climbHigh_ = minutes(k.back());
    checked(static_cast<float>(climb_.back()));
  }
}

double AirColumn::factor(double z) const { return density_factor(elevation_ + z, isaOffset_); }

double AirColumn::sum_at(const std::vector<double>& sum, double low, double high, double z) const {
  if (z <= bottom_) return (z - bottom_) * low;
  if (z >= top_) return sum.back() + (z - top_) * high;
  const double x = (z - bottom_) / band_;
  const int b = std::min(static_cast<int>(x), bands_ - 1);
  return sum[b] + (x - b) * (sum[b + 1] - sum[b]);
}

double AirColumn::at(const std::vector<double>& sum, const Glide& g, double z, bool distance) const {
  return distance ? sum_at(sum, g.distanceLow, g.distanceHigh, z) : sum_at(sum, g.timeLow, g.timeHigh, z);
}

double AirColumn::glide_distance(int p, double from, double to) const {
  const Glide& g = glide_[p];
  return at(g.distance, g, from, true) - at(g.distance, g, to, true);
}

double AirColumn::glide_time(int p, double from, double to) const {
  const Glide& g = glide_[p];
  return at(g.time, g, from, false) - at(g.time, g, to, false);
}

double AirColumn::climb_time(double from, double to) const {
  return sum_at(climb_, climbLow_, climbHigh_, to) - sum_at(climb_, climbLow_, climbHigh_, from);
}

std::optional<double> AirColumn::height_where(int p, double perFoot, double target) const {
  const Glide& g = glide_[p];
  // The sum's slope per foot at the ends; the miles per foot are monotone in
  // the factor, so the same sign at both ends holds all the way.
  const double low = g.distanceLow + perFoot, high = g.distanceHigh + perFoot;
  if (!(low > 0 && high > 0) && !(low < 0 && high < 0)) return std::nullopt;
  const double sign = low > 0 ? 1.0 : -1.0;
  const auto value = [&](int node) { return sign * (g.distance[node] + perFoot * (bottom_ + node * band_)); };
  const double t = sign * target;
  if (t <= value(0)) return bottom_ + (t - value(0)) / (sign * low);
  if (t >= value(bands_)) return top_ + (t - value(bands_)) / (sign * high);
  int lo = 0, hi = bands_;
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    (value(mid) <= t ? lo : hi) = mid;
  }
  const double a = value(lo), b = value(hi);
  return bottom_ + (lo + (b > a ? (t - a) / (b - a) : 0.0)) * band_;
}

}  // namespace vx
