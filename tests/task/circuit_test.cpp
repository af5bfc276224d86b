// The largest circuit from a takeoff: a triangle of the FAI family, closed,
// completed before the thermals stop, and not beaten by more than 1 % by a
// finer search; an out-and-return the same way.

#include <gtest/gtest.h>

#include "support_task.h"
#include "task/circuit.h"

namespace vx {
namespace {

using task::Circuit;
using task::CircuitShape;

FlightData circuit_day() {
  FlightData d = test::all_day_data();
  d.thermalSpacing = 6.0f;
  d.thermalMinutes = 180.0f;
  return d;
}

void expect_circuit(const Circuit& c, const FlightData& d, std::size_t legs) {
  ASSERT_TRUE(c.found);
  ASSERT_EQ(c.route.legs.size(), legs);
  const task::LatLon first = c.route.points.front(), last = c.route.points.back();
  EXPECT_EQ(first.lat, last.lat);
  EXPECT_EQ(first.lon, last.lon);
  EXPECT_NEAR(c.distance, c.route.optimised, 1e-6);
  ASSERT_TRUE(c.plan.flight.reachable);
  EXPECT_LE(c.plan.flight.time, d.thermalMinutes);
}

TEST(TaskCircuit, TheLargestFaiTriangleIsOneAndNotBeatenByAFinerSearch) {
  const FlightData d = circuit_day();
  const task::LatLon takeoff{46.0, 7.0};
  const Circuit c = task::largest_circuit(d, takeoff, task::EarthModel::wgs84, 250.0, 10.0f, {}, CircuitShape::faiTriangle);
  expect_circuit(c, d, 3);
  for (const task::RouteLeg& leg : c.route.legs) EXPECT_GE(leg.distance, task::kFaiSideShare * c.distance);
  EXPECT_GT(c.distance, 50000.0);

  task::CircuitSearch fine;
  fine.orientations = 72;
  fine.shareStep = 0.02;
  fine.refinements = 2;
  const Circuit f = task::largest_circuit(d, takeoff, task::EarthModel::wgs84, 250.0, 10.0f, {}, CircuitShape::faiTriangle, fine);
  ASSERT_TRUE(f.found);
  EXPECT_LE(f.distance, c.distance * 1.01) << "coarse " << c.distance << ", fine " << f.distance;
  // A larger one of its shape would not complete in time.
  const Circuit none = task::largest_circuit(d, takeoff, task::EarthModel::wgs84, 250.0, 120.0f, {},
                                             CircuitShape::faiTriangle);
  EXPECT_FALSE(none.found);
}

TEST(TaskCircuit, OutAndReturnIntoTheWind) {
  // The out-and-return goes upwind first or last, and no further than the
  // triangle's whole: a triangle of the day is at least as long.
  const FlightData d = circuit_day();
  const Circuit o = task::largest_circuit(d, {46.0, 7.0}, task::EarthModel::faiSphere, 270.0, 12.0f, {},
                                          CircuitShape::outAndReturn);
  expect_circuit(o, d, 2);
  EXPECT_NEAR(o.route.legs[0].distance, o.route.legs[1].distance, 1e-6);
  // Written for the instrument, it reads back with its cylinders.
  const task::Task t = task::parse_task(task::write_xctsk(task::circuit_task(o, 400.0)), "out.xctsk");
  ASSERT_EQ(t.turnpoints.size(), 3u);
  EXPECT_EQ(t.turnpoints[1].radius, 400.0);
  EXPECT_EQ(t.earth, task::EarthModel::faiSphere);
}

}  // namespace
}  // namespace vx
