// The MacCready ring tables: the still-air search of the default wing (stops
// after about 150 settings), a tailwind, a headwind no point can fly against
// (all 1500 settings, every cycle ends at its first test), and the costliest
// case found: a very steep last point (-2000 ft/min at 50 mph) that no
// setting chooses, with a tailwind of 10 mph, so that all 1500 settings run
// the whole cycle on each of the 30 points with data.

#include <benchmark/benchmark.h>

#include "model/polar.h"
#include "ring/ring_tables.h"

namespace {

vx::FlightData panel_data(float wind) {
  vx::FlightData d;
  vx::set_defaults(d);
  d.minSink = vx::find_min_sink(d);
  d.windSpeed = wind;
  return d;
}

void run(benchmark::State& state, vx::FlightData d, double evaluations) {
  for (auto _ : state) {
    vx::compute_ring_tables(d);
    benchmark::DoNotOptimize(d.ringVarioTable.data());
    benchmark::ClobberMemory();
  }
  if (evaluations > 0)
    state.counters["ns_per_evaluation"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * evaluations,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RingTablesStillAir(benchmark::State& state) { run(state, panel_data(0.0f), 0); }
BENCHMARK(BM_RingTablesStillAir)->Unit(benchmark::kMicrosecond);

void BM_RingTablesTailwind10(benchmark::State& state) { run(state, panel_data(10.0f), 0); }
BENCHMARK(BM_RingTablesTailwind10)->Unit(benchmark::kMicrosecond);

void BM_RingTablesHeadwind60(benchmark::State& state) { run(state, panel_data(-60.0f), 0); }
BENCHMARK(BM_RingTablesHeadwind60)->Unit(benchmark::kMicrosecond);

// 1500 settings x 30 cycles evaluated to the end (the five points without
// data stop at their first test).
void BM_RingTablesCostliest(benchmark::State& state) {
  vx::FlightData d = panel_data(10.0f);
  d.sinkTable[35] = -2000.0f;
  d.minSink = vx::find_min_sink(d);
  run(state, d, 1500.0 * 30.0);
}
BENCHMARK(BM_RingTablesCostliest)->Unit(benchmark::kMicrosecond);

}  // namespace
