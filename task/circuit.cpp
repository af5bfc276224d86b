#include "task/circuit.h"

#include <algorithm>
#include <cmath>

namespace vx::task {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Candidate {
  double orientation = 0.0;
  double shareA = 0.5, shareB = 0.5;  // the first two sides; the third is the rest
  double size = 0.0;                  // m, the sum of the sides as laid out
};

class CircuitSearcher {
 public:
  CircuitSearcher(const FlightData& d, LatLon takeoff, EarthModel earth, double windFrom, float windSpeed,
                  const TaskDay& day, CircuitShape shape)
      : d_(d), takeoff_(takeoff), earth_(earth), windFrom_(windFrom), windSpeed_(windSpeed), day_(day), shape_(shape) {}

  int flights = 0;

  // The points of a candidate: the takeoff, then the turnpoints, then the
  // takeoff again. A triangle's second turnpoint is placed by the angle at
  // the takeoff between its sides (the law of cosines on the plane).
  std::vector<LatLon> points(const Candidate& c) const {
    if (shape_ == CircuitShape::outAndReturn)
      return {takeoff_, geodesic_point(earth_, takeoff_, c.orientation, c.size / 2.0), takeoff_};
    const double a = c.shareA * c.size, b = c.shareB * c.size, s = (1.0 - c.shareA - c.shareB) * c.size;
    const double cosine = std::clamp((a * a + s * s - b * b) / (2.0 * a * s), -1.0, 1.0);
    const double angle = std::acos(cosine) * 180.0 / kPi;
    return {takeoff_, geodesic_point(earth_, takeoff_, c.orientation, a),
            geodesic_point(earth_, takeoff_, c.orientation + angle, s), takeoff_};
  }

  Task task_of(const Candidate& c) const {
    Task t;
    t.earth = earth_;
    const std::vector<LatLon> p = points(c);
    for (std::size_t k = 0; k < p.size(); ++k) {
      Turnpoint tp;
      tp.lat = p[k].lat;
      tp.lon = p[k].lon;
      tp.name = k == 0 ? "TAKEOFF" : k + 1 == p.size() ? "GOAL" : "TP" + std::to_string(k);
      tp.kind = k == 0 ? TurnpointKind::takeoff : TurnpointKind::turnpoint;
      t.turnpoints.push_back(tp);
    }
    return t;
  }

  // True when the candidate is a circuit of its family (every side of a
  // triangle 28 % of the whole on the earth's own distances) that its best
  // common speed completes before the thermals stop.
  bool completes(const Candidate& c) {
    ++flights;
    const Route r = optimise_route(task_of(c));
    if (shape_ == CircuitShape::faiTriangle) {
      for (const RouteLeg& leg : r.legs)
        if (leg.distance < kFaiSideShare * r.optimised) return false;
    }
    const std::vector<FlightLeg> legs = flight_legs(r, windFrom_, windSpeed_);
    const TaskFlyer flyer(d_, legs, day_);
    for (int i = 1; i <= flyer.fastest_index(); ++i) {
      const TaskFlight f = flyer.fly(std::vector<int>(legs.size(), i));
      if (f.reachable && f.time <= d_.thermalMinutes) return true;
    }
    return false;
  }

  // The largest size at which the candidate completes, 0 when none: the
  // size doubled from 10 km until it fails, then halved between.
  double largest(Candidate c, double tolerance) {
    double lo = 0.0, hi = 10000.0;
    for (;;) {
      c.size = hi;
      if (!completes(c)) break;
      lo = hi;
      hi *= 2.0;
      if (hi > 4.0e6) return lo;
    }
    if (lo == 0.0) {
      // Smaller than 10 km: found the same way down to 1 km.
      lo = 1000.0;
      c.size = lo;
      if (!completes(c)) return 0.0;
    }
    while (hi - lo > tolerance * lo) {
      c.size = (lo + hi) / 2.0;
      (completes(c) ? lo : hi) = c.size;
    }
    return lo;
  }

 private:
  const FlightData& d_;
  LatLon takeoff_;
  EarthModel earth_;
  double windFrom_;
  float windSpeed_;
  TaskDay day_;
  CircuitShape shape_;
};

}  // namespace

Circuit largest_circuit(const FlightData& d, LatLon takeoff, EarthModel earth, double windFrom, float windSpeed,
                        const TaskDay& day, CircuitShape shape, const CircuitSearch& search) {
  CircuitSearcher s(d, takeoff, earth, windFrom, windSpeed, day, shape);
  const bool triangle = shape == CircuitShape::faiTriangle;
  Candidate best;
  double bestSize = 0.0;
  const auto consider = [&](Candidate c) {
    if (triangle && (c.shareA < kFaiSideShare - 1e-12 || c.shareB < kFaiSideShare - 1e-12 ||
                     1.0 - c.shareA - c.shareB < kFaiSideShare - 1e-12))
      return;
    c.orientation -= 360.0 * std::floor(c.orientation / 360.0);
    // Only a candidate that completes a little larger than the best so far
    // is sized: one flight for every other.
    if (bestSize > 0.0) {
      c.size = bestSize * (1.0 + search.sizeTolerance);
      if (!s.completes(c)) return;
    }
    const double size = s.largest(c, search.sizeTolerance);
    if (size > bestSize) {
      bestSize = size;
      best = c;
      best.size = size;
    }
  };
  // The first pass: every orientation, every shape on the grid. The shares
  // of the first two sides run from 28 % to 44 %, the third taking the rest.
  const double turn = 360.0 / std::max(search.orientations, 1);
  const int shareSteps = triangle ? static_cast<int>(std::floor((1.0 - 3.0 * kFaiSideShare) / search.shareStep + 1e-9)) : 0;
  for (int o = 0; o < search.orientations; ++o)
    for (int a = 0; a <= shareSteps; ++a)
      for (int b = 0; a + b <= shareSteps; ++b) {
        Candidate c;
        c.orientation = o * turn;
        if (triangle) {
          c.shareA = kFaiSideShare + a * search.shareStep;
          c.shareB = kFaiSideShare + b * search.shareStep;
        }
        consider(c);
      }
  // Then round the best, each pass half as coarse.
  double step = search.shareStep;
  for (int r = 0; r < search.refinements && bestSize > 0.0; ++r) {
    const Candidate centre = best;
    const double dTurn = turn / std::pow(2.0, r + 1), dShare = step / 2.0;
    for (int o = -2; o <= 2; ++o)
      for (int a = triangle ? -1 : 0; a <= (triangle ? 1 : 0); ++a)
        for (int b = triangle ? -1 : 0; b <= (triangle ? 1 : 0); ++b) {
          if (o == 0 && a == 0 && b == 0) continue;
          Candidate c = centre;
          c.orientation += o * dTurn;
          c.shareA += a * dShare;
          c.shareB += b * dShare;
          consider(c);
        }
    step = dShare;
  }

  Circuit out;
  out.flights = s.flights;
  if (bestSize <= 0.0) return out;
  out.found = true;
  out.task = s.task_of(best);
  out.route = optimise_route(out.task);
  out.legs = flight_legs(out.route, windFrom, windSpeed);
  out.plan = plan_task(TaskFlyer(d, out.legs, day), out.legs.size());
  out.distance = out.route.optimised;
  out.orientation = best.orientation;
  if (triangle)
    out.shares = {best.shareA, best.shareB, 1.0 - best.shareA - best.shareB};
  else
    out.shares = {0.5, 0.5, 0.0};
  return out;
}

Task circuit_task(const Circuit& c, double radius) {
  Task t = c.task;
  for (std::size_t k = 1; k < t.turnpoints.size(); ++k) t.turnpoints[k].radius = radius;
  t.turnpoints.front().radius = radius;
  return t;
}

}  // namespace vx::task
