// The MacCready ring tables: the still-air search of the default wing (stops
// after about 150 settings), and the worst case, a headwind no point can fly
// against, which runs all 1500 settings over the 35 points.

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

void BM_RingTables(benchmark::State& state) {
  vx::FlightData d = panel_data(static_cast<float>(state.range(0)));
  for (auto _ : state) {
    vx::compute_ring_tables(d);
    benchmark::DoNotOptimize(d.ringVarioTable.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RingTables)->Arg(0)->Arg(10)->Arg(-60);

}  // namespace
