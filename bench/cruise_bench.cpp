// The cruise speed screen's computations: the base curve with its optimum,
// and the heaviest variation (ballast: five curves, each on a shifted polar
// that is restored after it), without drawing.

#include <benchmark/benchmark.h>

#include "cruise/cruise_speed.h"
#include "model/polar.h"

namespace {

vx::FlightData panel_data() {
  vx::FlightData d;
  vx::set_defaults(d);
  vx::find_best_glide(d, 0.0f, 0.0f);
  d.minSink = vx::find_min_sink(d);
  return d;
}

void BM_CruiseBase(benchmark::State& state) {
  vx::FlightData d = panel_data();
  for (auto _ : state) {
    vx::compute_cruise_speeds(d);
    benchmark::DoNotOptimize(d.cruiseSpeedTable.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_CruiseBase);

void BM_BallastVariation(benchmark::State& state) {
  vx::FlightData d = panel_data();
  d.windSpeed = 10.0f;  // the wind branch of the cycle, the longer one
  for (auto _ : state) {
    vx::backup_polar(d);
    const auto values = vx::variation_values(d, vx::Variation::ballast);
    for (int k = 1; k <= 5; ++k) {
      vx::VariationCurve curve = vx::variation_curve(d, vx::Variation::ballast, values[k]);
      benchmark::DoNotOptimize(vx::curve_optimum(d, curve.cruise));
    }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BallastVariation);

}  // namespace
