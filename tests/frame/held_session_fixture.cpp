// voli40 whose first file write waits: it says so with a file "held" and goes
// on once a file "release" appears (or after 20 s), so that a test can start
// a second session in the same folder while this one runs.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frame/registry.h"

int main() {
  vx::ProgramRegistry programs = vx::volirex_programs();
  vx::ProgramFactory voli40 = programs.at("voli40");
  programs["voli40"] = [voli40](vx::Platform& platform) {
    platform.files().write_fault = [held = false](std::size_t) mutable {
      if (held) return;
      held = true;
      std::ofstream("held") << "";
      for (int k = 0; k < 4000 && !std::filesystem::exists("release"); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    return voli40(platform);
  };
  return vx::program_main(programs, "voli40");
}
