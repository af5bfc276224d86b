// One whole run of each cross-country simulation: 35 speeds, up to 50
// cycles, the final legs evaluated over all speeds near the goal.

#include <benchmark/benchmark.h>

#include "crosscountry/simulation.h"
#include "model/polar.h"

namespace {

vx::FlightData start_data(float goalDistance) {
  vx::FlightData d;
  vx::set_defaults(d);
  d.minSink = vx::find_min_sink(d);
  d.goalDistance = goalDistance;
  return d;
}

void BM_CourseToGoal(benchmark::State& state) {
  vx::FlightData d = start_data(static_cast<float>(state.range(0)));
  for (auto _ : state) {
    vx::simulate_course_to_goal(d, nullptr);
    benchmark::DoNotOptimize(d.flightTimeTable.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CourseToGoal)->Arg(60)->Arg(300);

void BM_XcDistance(benchmark::State& state) {
  vx::FlightData d = start_data(static_cast<float>(state.range(0)));
  for (auto _ : state) {
    vx::simulate_xc_distance(d, nullptr);
    benchmark::DoNotOptimize(d.xcDistanceTable.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_XcDistance)->Arg(60)->Arg(300);

}  // namespace
