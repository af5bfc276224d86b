// A full screen drawn from clear: 25 rows of 80 characters and 1000 lines of
// 100 pixels each, nothing written out.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/display.h"

namespace {

void BM_FullScreen(benchmark::State& state) {
  vx::Display display;
  const std::string row(80, 'M');
  for (auto _ : state) {
    display.clear();
    for (int r = 1; r <= vx::Display::kRows; ++r) {
      display.locate(r, 1);
      display.print(row);
    }
    for (int i = 0; i < 1000; ++i) {
      // 100 pixels each, across the screen in every direction.
      const float x = static_cast<float>((i * 37) % 540);
      const float y = static_cast<float>((i * 53) % 100);
      switch (i % 4) {
        case 0: display.line(x, y, x + 99.0f, y); break;
        case 1: display.line(x, y, x + 99.0f, y + 60.0f, 0x1111); break;
        case 2: display.line(x, y, x + 40.0f, y + 99.0f, 0xF0F0); break;
        default: display.line(x + 99.0f, y + 99.0f, x, y); break;
      }
    }
    benchmark::DoNotOptimize(display.revision());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FullScreen);

}  // namespace
