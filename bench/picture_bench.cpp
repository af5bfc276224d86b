// The picture of a dumped screen written as PNG, on the screens of a tour of
// every screen of the three programs (menus, tables, plots, trajectories,
// the ring drawing), taken the way the headless dump takes them.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/registry.h"
#include "platform/failure.h"
#include "platform/key_script.h"
#include "platform/platform.h"
#include "platform/program.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kTour =
    "<Enter>d<Esc>t<Esc>f<Esc>v<Esc>ogDA<Esc><Esc>xg<Esc>t<Esc>x<Esc><C-b><Esc><Esc>"
    "pg<Esc>t<Esc>x<Esc><C-b><Esc><Esc>v<Esc>q";

// Keeps the picture of every screen the programs wait on.
class TourPlatform : public vx::Platform {
 public:
  TourPlatform() {
    std::string error;
    const auto keys = vx::parse_key_script(kTour, error);
    for (const vx::ScriptKey& key : *keys) keys_.push_back(key.code);
  }
  int read_key() override {
    screens.push_back(display_.picture());
    if (keys_.empty()) throw vx::ProgramEnd{0};
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void beep() override {}

  std::vector<std::vector<std::uint8_t>> screens;

 private:
  std::deque<int> keys_;
};

// A folder of its own: the programs write their working file where they run.
struct Scratch {
  Scratch() {
    char pattern[] = "/tmp/volirex-bench-XXXXXX";
    dir = ::mkdtemp(pattern);
    previous = fs::current_path();
    fs::current_path(dir);
  }
  ~Scratch() {
    fs::current_path(previous);
    fs::remove_all(dir);
  }
  fs::path dir, previous;
};

const std::vector<std::vector<std::uint8_t>>& tour_screens() {
  static const std::vector<std::vector<std::uint8_t>> screens = [] {
    Scratch scratch;
    TourPlatform platform;
    vx::run_programs(platform, vx::volirex_programs(), "voli40");
    return platform.screens;
  }();
  return screens;
}

// One screen a iteration, the tour's screens in turn. Each goes to a new
// name, as the dump writes them: rewriting one file in place would time the
// file system's flush of a truncated file instead of the picture.
void BM_DumpedScreenPicture(benchmark::State& state) {
  const auto& screens = tour_screens();
  Scratch scratch;
  std::size_t next = 0, bytes = 0, number = 0;
  for (auto _ : state) {
    const std::string name = std::to_string(++number) + ".png";
    const bool ok = vx::write_png(name, screens[next], vx::Display::kWidth, vx::Display::kPictureHeight,
                                  &vx::kPrintScreenResolution);
    benchmark::DoNotOptimize(ok);
    state.PauseTiming();
    bytes += fs::file_size(name);
    fs::remove(name);  // a long run must not fill the disk
    next = (next + 1) % screens.size();
    state.ResumeTiming();
  }
  state.counters["screens"] = static_cast<double>(screens.size());
  state.counters["bytes_per_screen"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_DumpedScreenPicture)->Unit(benchmark::kMicrosecond);

}  // namespace
