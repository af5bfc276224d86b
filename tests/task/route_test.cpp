// The optimised route against an independent search: a dynamic programme
// over points spread on every cylinder's boundary, narrowed round its best
// choice until the points are a ten-thousandth of a degree apart.

#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>
#include <cmath>

#include "support_task.h"

namespace vx {
namespace {

using task::GoalKind;
using task::LatLon;

const GeographicLib::Geodesic& geodesic(task::EarthModel e) {
  static const GeographicLib::Geodesic sphere(6371000.0, 0.0);
  return e == task::EarthModel::faiSphere ? sphere : GeographicLib::Geodesic::WGS84();
}

double dense_search(const task::Task& t) {
  const GeographicLib::Geodesic& g = geodesic(t.earth);
  const std::size_t n = t.turnpoints.size();
  std::vector<bool> moves(n, false);
  for (std::size_t k = 1; k < n; ++k) moves[k] = t.turnpoints[k].radius > 0.0;
  if (t.goal == GoalKind::line) moves[n - 1] = false;
  std::vector<double> chosen(n, 0.0);
  double best = 0.0;
  // Each round: M azimuths within `window` of the last choice.
  const struct {
    int count;
    double window;
  } rounds[] = {{180, 180.0}, {61, 3.0}, {61, 0.1}, {61, 0.004}, {41, 0.0002}};
  for (const auto& r : rounds) {
    std::vector<std::vector<LatLon>> pts(n);
    std::vector<std::vector<double>> az(n);
    for (std::size_t k = 0; k < n; ++k) {
      const task::Turnpoint& p = t.turnpoints[k];
      if (!moves[k]) {
        pts[k] = {{p.lat, p.lon}};
        az[k] = {0.0};
        continue;
      }
      for (int m = 0; m < r.count; ++m) {
        const double a = r.window >= 180.0 ? 360.0 * m / r.count
                                           : chosen[k] - r.window + 2.0 * r.window * m / (r.count - 1);
        LatLon q;
        g.Direct(p.lat, p.lon, a, p.radius, q.lat, q.lon);
        pts[k].push_back(q);
        az[k].push_back(a);
      }
    }
    std::vector<std::vector<double>> cost(n);
    std::vector<std::vector<std::size_t>> from(n);
    cost[0] = {0.0};
    for (std::size_t k = 1; k < n; ++k) {
      cost[k].assign(pts[k].size(), 1e300);
      from[k].assign(pts[k].size(), 0);
      for (std::size_t b = 0; b < pts[k].size(); ++b)
        for (std::size_t a = 0; a < pts[k - 1].size(); ++a) {
          double s = 0.0;
          g.Inverse(pts[k - 1][a].lat, pts[k - 1][a].lon, pts[k][b].lat, pts[k][b].lon, s);
          if (cost[k - 1][a] + s < cost[k][b]) {
            cost[k][b] = cost[k - 1][a] + s;
            from[k][b] = a;
          }
        }
    }
    std::size_t at = 0;
    for (std::size_t b = 1; b < cost[n - 1].size(); ++b)
      if (cost[n - 1][b] < cost[n - 1][at]) at = b;
    best = cost[n - 1][at];
    for (std::size_t k = n; k-- > 1;) {
      chosen[k] = az[k][at];
      at = from[k][at];
    }
  }
  return best;
}

void expect_optimum(const task::Task& t) {
  const task::Route r = task::optimise_route(t);
  const double dense = dense_search(t);
  EXPECT_NEAR(r.optimised, dense, 1.0);
  // Never longer than the dense search's route by more than its own step.
  EXPECT_LT(r.optimised, dense + 0.05);
  // Every touch point on its cylinder's boundary, the ends where they belong.
  const GeographicLib::Geodesic& g = geodesic(t.earth);
  for (std::size_t k = 1; k < t.turnpoints.size(); ++k) {
    const task::Turnpoint& p = t.turnpoints[k];
    double s = 0.0;
    g.Inverse(p.lat, p.lon, r.points[k].lat, r.points[k].lon, s);
    const bool fixed = k + 1 == t.turnpoints.size() && t.goal == GoalKind::line;
    EXPECT_NEAR(s, fixed ? 0.0 : p.radius, 1e-3) << p.name;
  }
  EXPECT_NEAR(r.legs.back().cumulative, r.optimised, 1e-6);
}

TEST(TaskRoute, OptimisedDistanceMatchesADenseSearch) {
  using test::point;
  for (task::EarthModel earth : {task::EarthModel::wgs84, task::EarthModel::faiSphere}) {
    SCOPED_TRACE(earth == task::EarthModel::wgs84 ? "WGS84" : "FAI sphere");
    // A start cylinder round the takeoff, then a smaller one on the same
    // centre: out to the larger and back in to the smaller.
    expect_optimum(test::task_of({point("TO", 46.00, 7.00, 400.0), point("SSS", 46.00, 7.00, 15000.0),
                                  point("IN", 46.00, 7.00, 3000.0), point("TP1", 46.35, 7.40, 1000.0),
                                  point("ESS", 46.10, 7.90, 2000.0), point("GOAL", 46.12, 7.95, 400.0)},
                                 GoalKind::cylinder, earth));
    // Large cylinders and a goal line.
    expect_optimum(test::task_of({point("TO", -31.10, 150.90, 400.0), point("SSS", -31.00, 151.10, 20000.0),
                                  point("TP1", -30.50, 151.40, 5000.0), point("TP2", -30.20, 150.60, 25000.0),
                                  point("GOAL", -30.00, 151.20, 1000.0)},
                                 GoalKind::line, earth));
    // A goal cylinder of 60 km.
    expect_optimum(test::task_of({point("TO", 40.00, -105.00, 400.0), point("TP1", 40.50, -104.60, 10000.0),
                                  point("GOAL", 41.50, -103.00, 60000.0)},
                                 GoalKind::cylinder, earth));
  }
}

TEST(TaskRoute, DistancesWorkedByHand) {
  // One degree along the equator: a x pi / 180 on WGS84 (111319.49 m),
  // 6371 km x pi / 180 on the FAI sphere (111194.93 m); a goal cylinder
  // of 1 km takes 1 km off, a goal line nothing.
  const auto equator = [](task::EarthModel e, GoalKind goal) {
    return task::optimise_route(test::task_of({test::point("A", 0.0, 0.0, 400.0), test::point("B", 0.0, 1.0, 1000.0)},
                                              goal, e));
  };
  const task::Route wgs = equator(task::EarthModel::wgs84, GoalKind::cylinder);
  EXPECT_NEAR(wgs.centres, 111319.491, 1e-3);
  EXPECT_NEAR(wgs.optimised, 110319.491, 1e-3);
  EXPECT_NEAR(wgs.legs[0].bearing, 90.0, 1e-6);
  const task::Route fai = equator(task::EarthModel::faiSphere, GoalKind::line);
  EXPECT_NEAR(fai.optimised, 111194.927, 1e-3);
  EXPECT_EQ(fai.optimised, fai.centres);
}

}  // namespace
}  // namespace vx
