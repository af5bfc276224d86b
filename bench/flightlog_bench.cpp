// The fit of flight logs: a flight of three hours at one fix a second
// (10 800 fixes), read from its text and fitted; a season of 100 such
// flights of one wing fitted together; and the largest log the reader
// accepts (32 MiB at one fix a second, about a million fixes), with the
// fit's peak heap beyond the log it is given; and the debrief of a flight of
// ten hours at one fix a second on the default wing. The flights are the tests'
// synthetic ones, made before the timing.
//
// A season from files: 100 flights of three hours written to a folder, read
// and fitted as the tool's fit does (and with every log held before the fit),
// beside a plain line scan of the same files (a stream read line by line into
// one string); each reports its throughput and its first-touch page faults a
// season, on the heap as the last season left it (/0) and on one trimmed as
// a new process's is (/1).

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>
#include <vector>

#include "debrief/debrief.h"
#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "tests/flightlog/synthetic_flight.h"
#include "wing/input.h"

// The heap in use and its peak, counted by every allocation of the program.
namespace {
std::atomic<std::size_t> heapNow{0}, heapPeak{0};
}

void* operator new(std::size_t n) {
  void* p = std::malloc(n + 16);
  if (!p) throw std::bad_alloc();
  *static_cast<std::size_t*>(p) = n;
  const std::size_t now = heapNow += n;
  std::size_t peak = heapPeak.load();
  while (now > peak && !heapPeak.compare_exchange_weak(peak, now)) {
  }
  return static_cast<char*>(p) + 16;
}
// The allocator below is malloc's, which the compiler cannot see through.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept {
  if (!p) return;
  char* base = static_cast<char*>(p) - 16;
  heapNow -= *reinterpret_cast<std::size_t*>(base);
  std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

namespace synth = vx::test::synth;

// The log of a flight cut at `fixes` B records, or at `bytes` of text.
std::string flight_text(std::uint32_t seed, std::size_t fixes, double hours = 3.5, bool gnss = true,
                        std::size_t bytes = std::string::npos) {
  synth::Options o;
  o.polar = synth::polar_kmh_ms(37, -0.95, 48.1, -1.15, 73, -3.60);
  o.wind = {10, 270, -30, 15, 2};
  o.seed = seed;
  o.hours = hours;
  o.gnss = gnss;
  const std::string igc = make_flight(o).igc;
  std::size_t pos = 0, count = 0;
  while (count < fixes) {
    pos = igc.find("\nB", pos);
    if (pos == std::string::npos || pos >= bytes) break;
    ++pos;
    ++count;
  }
  std::size_t end = pos == std::string::npos ? igc.size() : igc.find('\n', pos) + 1;
  if (end > bytes) end = igc.rfind('\n', bytes - 1) + 1;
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

// The season's files, written once into a folder of their own and removed
// at the end of the run.
class SeasonFolder {
 public:
  SeasonFolder() {
    folder_ = std::filesystem::temp_directory_path() / ("volirex-season-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    for (std::uint32_t k = 0; k < 100; ++k) {
      const std::string text = flight_text(100 + k, 10800);
      const std::filesystem::path path = folder_ / ("vol-" + std::to_string(k) + ".igc");
      std::ofstream(path, std::ios::binary) << text;
      paths_.push_back(path.string());
      bytes_ += text.size();
    }
  }
  ~SeasonFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  const std::vector<std::string>& paths() const { return paths_; }
  std::size_t bytes() const { return bytes_; }

 private:
  std::filesystem::path folder_;
  std::vector<std::string> paths_;
  std::size_t bytes_ = 0;
};

const SeasonFolder& season() {
  static const SeasonFolder folder;
  return folder;
}

long minor_faults() {
  rusage u{};
  ::getrusage(RUSAGE_SELF, &u);
  return u.ru_minflt;
}

// A season's first-touch faults, counted apart from its time. With the
// argument 1 each season starts on a heap given back to the system, as in a
// new process (the trimming not timed); with 0 on the heap the last season
// left, as malloc keeps or trims it.
class SeasonFaults {
 public:
  explicit SeasonFaults(benchmark::State& state) : state_(state) {
    state_.PauseTiming();
    if (state_.range(0) == 1) ::malloc_trim(0);
    before_ = minor_faults();
    state_.ResumeTiming();
  }
  ~SeasonFaults() {
    state_.PauseTiming();
    faults += minor_faults() - before_;
    state_.ResumeTiming();
  }
  static inline long faults = 0;

 private:
  benchmark::State& state_;
  long before_ = 0;
};

// Throughput and page faults a season.
void season_counters(benchmark::State& state, long faults) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * season().bytes()));
  state.counters["MiB"] = static_cast<double>(season().bytes()) / 1048576.0;
  state.counters["faults"] = static_cast<double>(faults) / static_cast<double>(state.iterations());
}

// The baseline: every line of every file read into one string, the B
// records counted.
void BM_SeasonLineScan(benchmark::State& state) {
  const SeasonFolder& s = season();
  SeasonFaults::faults = 0;
  for (auto _ : state) {
    const SeasonFaults faults(state);
    std::size_t records = 0;
    std::string line;
    for (const std::string& path : s.paths()) {
      std::ifstream in(path, std::ios::binary);
      while (std::getline(in, line)) records += !line.empty() && line[0] == 'B';
    }
    benchmark::DoNotOptimize(records);
  }
  season_counters(state, SeasonFaults::faults);
}
BENCHMARK(BM_SeasonLineScan)->Unit(benchmark::kMillisecond)->MinTime(1.0)->Arg(0)->Arg(1);

vx::FileSystem host_files() {
  vx::FileSystem files;
  files.hostPaths = true;
  return files;
}

// As the tool fits a season: each log read into one text buffer and one
// reader's fixes, and added to the fit as it comes.
void BM_SeasonFit(benchmark::State& state) {
  const SeasonFolder& s = season();
  const vx::FileSystem files = host_files();
  SeasonFaults::faults = 0;
  for (auto _ : state) {
    const SeasonFaults faults(state);
    vx::flightlog::SeasonFit fit;
    vx::flightlog::IgcReader reader;
    std::string text;
    for (const std::string& path : s.paths()) {
      vx::wing::read_text_input(files, path, vx::flightlog::kLargestLog, "a flight log holds", text);
      fit.add(reader.read(text, path));
    }
    vx::flightlog::Analysis a = fit.fit();
    benchmark::DoNotOptimize(a.minSink);
  }
  season_counters(state, SeasonFaults::faults);
}
BENCHMARK(BM_SeasonFit)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(0)->Arg(1);

// Every log read whole into memory, then all fitted together.
void BM_SeasonFitAllHeld(benchmark::State& state) {
  const SeasonFolder& s = season();
  const vx::FileSystem files = host_files();
  SeasonFaults::faults = 0;
  for (auto _ : state) {
    const SeasonFaults faults(state);
    std::vector<vx::flightlog::Log> logs;
    for (const std::string& path : s.paths())
      logs.push_back(vx::flightlog::read_igc(
          vx::wing::read_text_input(files, path, vx::flightlog::kLargestLog, "a flight log holds"), path));
    vx::flightlog::Analysis a = vx::flightlog::fit_logs(logs);
    benchmark::DoNotOptimize(a.minSink);
  }
  season_counters(state, SeasonFaults::faults);
}
BENCHMARK(BM_SeasonFitAllHeld)->Unit(benchmark::kMillisecond)->MinTime(2.0)->Arg(0)->Arg(1);

// The largest log accepted: the fit alone is timed; its peak heap (MiB)
// beyond the log, and the reader's beyond the text, are counted.
void BM_FitLargestLog(benchmark::State& state) {
  const std::string text = flight_text(7, std::string::npos, 320.0, false, vx::flightlog::kLargestLog);
  std::size_t before = heapNow;
  heapPeak = before;
  std::vector<vx::flightlog::Log> logs;
  logs.push_back(vx::flightlog::read_igc(text, "big.igc"));
  const vx::flightlog::Log& log = logs.front();
  const double readPeak = static_cast<double>(heapPeak - before);
  double fitPeak = 0.0;
  for (auto _ : state) {
    before = heapNow;
    heapPeak = before;
    vx::flightlog::Analysis a = vx::flightlog::fit_logs(logs);
    fitPeak = static_cast<double>(heapPeak - before);
    benchmark::DoNotOptimize(a.minSink);
  }
  state.counters["fixes"] = static_cast<double>(log.fixes.size());
  state.counters["textMiB"] = static_cast<double>(text.size()) / 1048576.0;
  state.counters["readMiB"] = readPeak / 1048576.0;
  state.counters["fitMiB"] = fitPeak / 1048576.0;
}
BENCHMARK(BM_FitLargestLog)->Unit(benchmark::kMillisecond)->Iterations(1);

// The debrief of ten hours at one fix a second (36 000 fixes), from the
// fixes read.
void BM_DebriefTenHourFlight(benchmark::State& state) {
  const vx::flightlog::Log log = vx::flightlog::read_igc(flight_text(3, 36000, 10.5), "dix.igc");
  vx::FlightData wing;
  vx::set_defaults(wing);
  wing.minSink = vx::find_min_sink(wing);
  for (auto _ : state) {
    const vx::flightlog::Debrief d = vx::flightlog::debrief_flight(log, &wing);
    benchmark::DoNotOptimize(d.totals.minutesLostGliding);
  }
  state.counters["fixes"] = static_cast<double>(log.fixes.size());
}
BENCHMARK(BM_DebriefTenHourFlight)->Unit(benchmark::kMillisecond);

}  // namespace
