// The fit of flight logs: a flight of three hours at one fix a second
// (10 800 fixes), read from its text and fitted; and a season of 100 such
// flights of one wing fitted together. The flights are the tests' synthetic
// ones, made before the timing.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "tests/flightlog/synthetic_flight.h"

namespace {

namespace synth = vx::test::synth;

// The log of a flight cut at `fixes` B records.
std::string flight_text(std::uint32_t seed, std::size_t fixes) {
  synth::Options o;
  o.polar = synth::polar_kmh_ms(37, -0.95, 48.1, -1.15, 73, -3.60);
  o.wind = {10, 270, -30, 15, 2};
  o.seed = seed;
  o.hours = 3.5;
  const std::string igc = make_flight(o).igc;
  std::size_t pos = 0, count = 0;
  while (count < fixes) {
    pos = igc.find("\nB", pos);
    if (pos == std::string::npos) break;
    ++pos;
    ++count;
  }
  const std::size_t end = pos == std::string::npos ? igc.size() : igc.find('\n', pos) + 1;
  return igc.substr(0, end);
}

void BM_FitThreeHourFlight(benchmark::State& state) {
  const std::string text = flight_text(1, 10800);
  for (auto _ : state) {
    const vx::flightlog::Log log = vx::flightlog::read_igc(text, "vol.igc");
    vx::flightlog::Analysis a = vx::flightlog::fit_logs({log});
    benchmark::DoNotOptimize(a.minSink);
  }
  state.counters["fixes"] = static_cast<double>(vx::flightlog::read_igc(text, "vol.igc").fixes.size());
}
BENCHMARK(BM_FitThreeHourFlight)->Unit(benchmark::kMillisecond);

void BM_FitSeasonOf100Flights(benchmark::State& state) {
  std::vector<std::string> texts;
  for (std::uint32_t k = 0; k < 100; ++k) texts.push_back(flight_text(100 + k, 10800));
  for (auto _ : state) {
    std::vector<vx::flightlog::Log> logs;
    for (const std::string& t : texts) logs.push_back(vx::flightlog::read_igc(t, "vol.igc"));
    vx::flightlog::Analysis a = vx::flightlog::fit_logs(logs);
    benchmark::DoNotOptimize(a.minSink);
  }
}
BENCHMARK(BM_FitSeasonOf100Flights)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
