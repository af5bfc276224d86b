// A task of 10 turnpoints planned whole: read from its plain list, its
// optimised route searched, and the speed of each leg chosen under a
// quartering wind; the route alone; and one flight at the planned speeds.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "model/flight_data.h"
#include "task/circuit.h"
#include "task/task_json.h"

namespace {

// Ten turnpoints after the takeoff, zig-zagging some 250 km across the
// Alps' foothills, cylinders of 400 m to 5 km.
const char* const kTask =
    "Launch, 46.000, 7.000, 0, 1000\n"
    "SSS, 46.000, 7.000, 5000, 1000\n"
    "TP1, 46.250, 7.150, 1000, 900\n"
    "TP2, 46.150, 7.450, 2000, 800\n"
    "TP3, 46.400, 7.650, 400, 700\n"
    "TP4, 46.300, 7.950, 3000, 900\n"
    "TP5, 46.550, 8.150, 1000, 1000\n"
    "TP6, 46.450, 8.450, 400, 700\n"
    "TP7, 46.200, 8.300, 2000, 600\n"
    "TP8, 46.050, 8.600, 1500, 500\n"
    "Goal, 46.000, 8.650, 400, 500\n";

vx::FlightData day() {
  vx::FlightData d;
  vx::set_defaults(d);
  d.thermalSpacing = 6.0f;
  d.thermalMinutes = 400.0f;
  return d;
}

void BM_PlanTenTurnpointTask(benchmark::State& state) {
  const vx::FlightData d = day();
  vx::task::TaskRequest q;
  q.windFrom = 250.0;
  q.windSpeed = 12.0f;
  for (auto _ : state) {
    const vx::task::TaskAnswer a = vx::task::answer_task(d, vx::task::parse_task(kTask, "bench.txt"), q);
    benchmark::DoNotOptimize(a.plan.flight.time);
  }
}
BENCHMARK(BM_PlanTenTurnpointTask)->Unit(benchmark::kMillisecond);

void BM_RouteTenTurnpoints(benchmark::State& state) {
  const vx::task::Task t = vx::task::parse_task(kTask, "bench.txt");
  for (auto _ : state) benchmark::DoNotOptimize(vx::task::optimise_route(t).optimised);
}
BENCHMARK(BM_RouteTenTurnpoints)->Unit(benchmark::kMillisecond);

void BM_FlyTenTurnpoints(benchmark::State& state) {
  const vx::FlightData d = day();
  const vx::task::Route r = vx::task::optimise_route(vx::task::parse_task(kTask, "bench.txt"));
  const std::vector<vx::task::FlightLeg> legs = vx::task::flight_legs(r, 250.0, 12.0f);
  const vx::task::TaskFlyer flyer(d, legs, {});
  const std::vector<int> speeds = vx::task::plan_task(flyer, legs.size()).speeds;
  if (!flyer.fly(speeds).reachable) state.SkipWithError("the goal is out of reach");
  for (auto _ : state) benchmark::DoNotOptimize(flyer.fly(speeds).time);
}
BENCHMARK(BM_FlyTenTurnpoints)->Unit(benchmark::kMicrosecond);

// The same task planned through the air over a takeoff at 3000 ft.
void BM_PlanTenTurnpointTaskThroughTheAir(benchmark::State& state) {
  vx::FlightData d = day();
  d.air = {true, 3000.0f, 0.0f};
  vx::task::TaskRequest q;
  q.windFrom = 250.0;
  q.windSpeed = 12.0f;
  for (auto _ : state) {
    const vx::task::TaskAnswer a = vx::task::answer_task(d, vx::task::parse_task(kTask, "bench.txt"), q);
    benchmark::DoNotOptimize(a.plan.flight.time);
  }
}
BENCHMARK(BM_PlanTenTurnpointTaskThroughTheAir)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The largest FAI triangle from a takeoff in a 10 mph wind, thermals every
// 6 miles for three hours: the whole search; with the argument 1 through
// the air over a takeoff at 3000 ft.
void BM_LargestFaiTriangle(benchmark::State& state) {
  vx::FlightData d = day();
  d.thermalMinutes = 180.0f;
  if (state.range(0) == 1) d.air = {true, 3000.0f, 0.0f};
  for (auto _ : state) {
    const vx::task::Circuit c = vx::task::largest_circuit(d, {46.0, 7.0}, vx::task::EarthModel::wgs84, 250.0, 10.0f,
                                                          {}, vx::task::CircuitShape::faiTriangle);
    benchmark::DoNotOptimize(c.distance);
  }
}
BENCHMARK(BM_LargestFaiTriangle)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
