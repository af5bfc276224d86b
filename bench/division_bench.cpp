// The machine's bound for the computations: independent single-precision
// divisions one after another, as fast as the divider accepts them. The
// cycle and final-leg benchmarks report nanoseconds per evaluation to be
// read beside this figure times their divisions per evaluation.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

namespace {

constexpr std::size_t kCount = 1024;

// One scalar division an element, none waiting on another; kept scalar like
// the computations it stands for.
__attribute__((noinline, optimize("no-tree-vectorize"))) void divide_all(
    const float* numerators, const float* denominators, float* quotients) {
  for (std::size_t i = 0; i < kCount; ++i) quotients[i] = numerators[i] / denominators[i];
}

void BM_IndependentDivisions(benchmark::State& state) {
  std::array<float, kCount> numerators{}, denominators{}, quotients{};
  for (std::size_t i = 0; i < kCount; ++i) {
    numerators[i] = 6000.0f + static_cast<float>(i);
    denominators[i] = -205.0f - 0.37f * static_cast<float>(i);
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(numerators.data());
    divide_all(numerators.data(), denominators.data(), quotients.data());
    benchmark::DoNotOptimize(quotients.data());
    benchmark::ClobberMemory();
  }
  state.counters["ns_per_division"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kCount,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_IndependentDivisions);

}  // namespace
