#include "task/route.h"

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

namespace vx::task {

namespace {

// The FAI sphere's radius (m).
constexpr double kFaiRadius = 6371000.0;

const GeographicLib::Geodesic& earth_of(EarthModel earth) {
  static const GeographicLib::Geodesic sphere(kFaiRadius, 0.0);
  return earth == EarthModel::faiSphere ? sphere : GeographicLib::Geodesic::WGS84();
}

LatLon centre(const Turnpoint& p) { return {p.lat, p.lon}; }

// One cylinder's boundary: the point at `azimuth` degrees from its centre.
struct Circle {
  LatLon centre;
  double radius;  // m
  LatLon at(const GeographicLib::Geodesic& g, double azimuth) const {
    LatLon p;
    g.Direct(centre.lat, centre.lon, azimuth, radius, p.lat, p.lon);
    return p;
  }
};

double length(const GeographicLib::Geodesic& g, LatLon a, LatLon b) {
  double s = 0.0;
  g.Inverse(a.lat, a.lon, b.lat, b.lon, s);
  return s;
}

// The azimuth on `c` that makes the geodesics from `prev` (and on to
// `next`, when there is one) shortest: a scan of the whole circle when
// `window` is 180, else a search within `window` degrees of `start`; then
// golden sections down to a millionth of a degree (a few microns on the
// largest cylinder).
double best_azimuth(const GeographicLib::Geodesic& g, const Circle& c, LatLon prev, const LatLon* next,
                    double start, double window) {
  const auto cost = [&](double az) {
    const LatLon p = c.at(g, az);
    return length(g, prev, p) + (next ? length(g, p, *next) : 0.0);
  };
  double lo = start - window, hi = start + window;
  if (window >= 180.0) {
    constexpr int kSteps = 72;
    double best = 0.0, bestCost = cost(0.0);
    for (int k = 1; k < kSteps; ++k) {
      const double az = 360.0 * k / kSteps;
      const double v = cost(az);
      if (v < bestCost) {
        bestCost = v;
        best = az;
      }
    }
    lo = best - 360.0 / kSteps;
    hi = best + 360.0 / kSteps;
  }
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  double a = hi - ratio * (hi - lo), b = lo + ratio * (hi - lo);
  double fa = cost(a), fb = cost(b);
  while (hi - lo > 1e-6) {
    if (fa < fb) {
      hi = b;
      b = a;
      fb = fa;
      a = hi - ratio * (hi - lo);
      fa = cost(a);
    } else {
      lo = a;
      a = b;
      fa = fb;
      b = lo + ratio * (hi - lo);
      fb = cost(b);
    }
  }
  const double az = (lo + hi) / 2.0;
  return az - 360.0 * std::floor(az / 360.0);
}

}  // namespace

double geodesic_distance(EarthModel earth, LatLon a, LatLon b) { return length(earth_of(earth), a, b); }

LatLon geodesic_point(EarthModel earth, LatLon from, double bearing, double distance) {
  LatLon p;
  earth_of(earth).Direct(from.lat, from.lon, bearing, distance, p.lat, p.lon);
  return p;
}

Route optimise_route(const Task& task) {
  const GeographicLib::Geodesic& g = earth_of(task.earth);
  const std::vector<Turnpoint>& tps = task.turnpoints;
  const std::size_t n = tps.size();
  Route r;
  for (std::size_t k = 1; k < n; ++k) r.centres += length(g, centre(tps[k - 1]), centre(tps[k]));

  // The takeoff's centre, and for a goal line the goal's, are fixed; every
  // other point moves on its circle (a radius of 0 pins it to the centre).
  std::vector<Circle> circles;
  for (const Turnpoint& p : tps) circles.push_back({centre(p), p.radius});
  circles.front().radius = 0.0;
  if (task.goal == GoalKind::line) circles.back().radius = 0.0;
  std::vector<double> azimuth(n, 0.0);
  r.points.resize(n);
  for (std::size_t k = 0; k < n; ++k) r.points[k] = circles[k].centre;

  double total = 0.0;
  for (std::size_t k = 1; k < n; ++k) total += length(g, r.points[k - 1], r.points[k]);
  for (int pass = 0; pass < 200; ++pass) {
    for (std::size_t k = 1; k < n; ++k) {
      if (circles[k].radius <= 0.0) continue;
      const LatLon* next = k + 1 < n ? &r.points[k + 1] : nullptr;
      azimuth[k] = best_azimuth(g, circles[k], r.points[k - 1], next, azimuth[k], pass == 0 ? 180.0 : 2.0);
      r.points[k] = circles[k].at(g, azimuth[k]);
    }
    double now = 0.0;
    for (std::size_t k = 1; k < n; ++k) now += length(g, r.points[k - 1], r.points[k]);
    const bool settled = total - now < 1e-3;
    total = now;
    if (settled && pass > 0) break;
  }

  double cumulative = 0.0;
  for (std::size_t k = 1; k < n; ++k) {
    RouteLeg leg;
    double azi2 = 0.0;
    g.Inverse(r.points[k - 1].lat, r.points[k - 1].lon, r.points[k].lat, r.points[k].lon, leg.distance, leg.bearing,
              azi2);
    if (leg.bearing < 0.0) leg.bearing += 360.0;
    if (leg.bearing >= 360.0) leg.bearing -= 360.0;
    cumulative += leg.distance;
    leg.cumulative = cumulative;
    r.legs.push_back(leg);
  }
  r.optimised = cumulative;
  return r;
}

}  // namespace vx::task
