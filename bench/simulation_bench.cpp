// Whole runs of each cross-country simulation over the 35 speeds. The course
// to a goal far away (cycles, then the final legs near the goal), and the
// costliest course: a goal within reach from the start, where every speed
// with data looks for its quickest final leg over every speed. The X-C
// distance for several minutes of thermal activity (what decides its cycle
// count).

#include <benchmark/benchmark.h>

#include "crosscountry/simulation.h"
#include "model/polar.h"

namespace {

vx::FlightData start_data() {
  vx::FlightData d;
  vx::set_defaults(d);
  d.minSink = vx::find_min_sink(d);
  return d;
}

void BM_CourseToGoal(benchmark::State& state) {
  vx::FlightData d = start_data();
  d.goalDistance = static_cast<float>(state.range(0));
  for (auto _ : state) {
    vx::simulate_course_to_goal(d, nullptr);
    benchmark::DoNotOptimize(d.flightTimeTable.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CourseToGoal)->Arg(60)->Arg(300);

// Goal 5 miles away, within the glide from the start: 30 speeds with data,
// each evaluating the final leg at the 30 speeds with data.
void BM_CourseGoalInReach(benchmark::State& state) {
  vx::FlightData d = start_data();
  d.goalDistance = 5.0f;
  d.windSpeed = static_cast<float>(state.range(0));
  for (auto _ : state) {
    vx::simulate_course_to_goal(d, nullptr);
    benchmark::DoNotOptimize(d.flightTimeTable.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_evaluation"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * 30.0 * 30.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CourseGoalInReach)->ArgName("wind")->Arg(0)->Arg(10);

void BM_XcDistance(benchmark::State& state) {
  vx::FlightData d = start_data();
  d.thermalMinutes = static_cast<float>(state.range(0));
  for (auto _ : state) {
    vx::simulate_xc_distance(d, nullptr);
    benchmark::DoNotOptimize(d.xcDistanceTable.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_XcDistance)->ArgName("minutes")->Arg(1)->Arg(60)->Arg(240);

}  // namespace
