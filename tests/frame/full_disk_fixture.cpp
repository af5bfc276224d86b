// voli41 on a disk that fills up: every file write fails with 61 once two
// chunks of it are written, so a save breaks off half-way through the file.

#include "frame/registry.h"
#include "platform/failure.h"

int main() {
  vx::ProgramRegistry programs = vx::volirex_programs();
  vx::ProgramFactory voli41 = programs.at("voli41");
  programs["voli41"] = [voli41](vx::Platform& platform) {
    platform.files().write_chunk = 64;
    platform.files().write_fault = [](std::size_t written) {
      if (written >= 128) vx::raise_failure(61, "no space left on device");
    };
    return voli41(platform);
  };
  return vx::program_main(programs, "voli41");
}
