// A run of two programs in the window: the first shows one screen and hands
// over to the second on "h"; the second, which offers a page beside its
// print-screen, quits on "q". Every key read, close
// request and the end of the run go to keys.log in the current directory.

#include <cstdio>
#include <optional>
#include <string>

#include "platform/failure.h"
#include "platform/program.h"
#include "tests/platform/window/screens.h"

namespace {

void log_line(const char* format, int value) {
  if (std::FILE* out = std::fopen("keys.log", "a")) {
    std::fprintf(out, format, value);
    std::fputc('\n', out);
    std::fclose(out);
  }
}

class Screen : public vx::Program {
 public:
  Screen(vx::Platform& platform, bool first) : platform_(platform), first_(first) {}

  vx::ProgramExit run() override {
    // The second screen offers a page beside its picture, as the ring drawing does.
    std::optional<vx::PrintOffer> offer;
    if (!first_)
      offer.emplace(platform_, vx::Platform::PrintExtra{"volirex-ring-", {".pdf"}, [](const std::string& stem, std::string&) {
                      std::FILE* out = std::fopen((stem + ".pdf").c_str(), "w");
                      return out != nullptr && std::fputs("page\n", out) >= 0 && std::fclose(out) == 0;
                    }});
    if (first_)
      vx::window_test::draw_first(platform_.display());
    else
      vx::window_test::draw_second(platform_.display());
    for (;;) {
      int key = 0;
      try {
        key = platform_.read_key();
      } catch (const vx::CloseRequested&) {
        // As a program's quit sequence would: note it and go on taking keys.
        log_line("close", 0);
        continue;
      }
      log_line("key %d", key);
      if (key == vx::kInvalidKey) platform_.beep();
      if (first_ && key == 'h') return {"second", 0};
      if (!first_ && key == 'q') return {"", 0};
    }
  }

 private:
  vx::Platform& platform_;
  bool first_;
};

}  // namespace

int main() {
  std::unique_ptr<vx::Platform> platform = vx::make_window_platform();
  if (!platform) return 2;
  vx::ProgramRegistry registry;
  registry["first"] = [](vx::Platform& p) { return std::make_unique<Screen>(p, true); };
  registry["second"] = [](vx::Platform& p) { return std::make_unique<Screen>(p, false); };
  int status = vx::run_programs(*platform, registry, "first");
  log_line("exit %d", status);
  return status;
}
