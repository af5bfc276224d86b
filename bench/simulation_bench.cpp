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

// The same course through the standard air over a 5900 ft takeoff: the
// column of the run built once, each glide and final leg read off it.
void BM_CourseToGoalThroughTheAir(benchmark::State& state) {
  vx::FlightData d = start_data();
  d.goalDistance = static_cast<float>(state.range(0));
  d.air.on = true;
  d.air.elevation = 5900.0f;
  for (auto _ : state) {
    vx::simulate_course_to_goal(d, nullptr);
    benchmark::DoNotOptimize(d.flightTimeTable.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CourseToGoalThroughTheAir)->Arg(60)->Arg(300);

// Goal 5 miles away, within the glide from the start: every speed with data
// searches the quickest final leg over each of the polar's points, evaluates
// that quickest once more for its work values, then flies the leg at its own
// speed.
void BM_CourseGoalInReach(benchmark::State& state) {
  vx::FlightData d = start_data();
  d.goalDistance = 5.0f;
  d.windSpeed = static_cast<float>(state.range(0));
  for (auto _ : state) {
    vx::simulate_course_to_goal(d, nullptr);
    benchmark::DoNotOptimize(d.flightTimeTable.data());
    benchmark::ClobberMemory();
  }
  // Counted from the run itself, so that the figure follows the polar.
  const int n = vx::speed_points(d);
  double perRun = 0.0;
  for (int i = 1; i <= n; ++i) {
    if (d.sinkTable[i] == 0.0f) continue;
    if (d.cycleCountTable[i] != 1.0f || d.flightTimeTable[i] <= 0.0f) {
      state.SkipWithError("a speed did not reach the goal from the start");
      return;
    }
    perRun += n + 2;
  }
  state.counters["evaluations"] = perRun;
  state.counters["ns_per_evaluation"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * perRun,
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
