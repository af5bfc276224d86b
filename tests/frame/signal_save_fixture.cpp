// voli41 sent SIGTERM half-way through its first file write: 64 bytes a write
// call, the signal once 128 are written.

#include <signal.h>
#include <unistd.h>

#include "frame/registry.h"

int main() {
  vx::ProgramRegistry programs = vx::volirex_programs();
  vx::ProgramFactory voli41 = programs.at("voli41");
  programs["voli41"] = [voli41](vx::Platform& platform) {
    platform.files().write_chunk = 64;
    platform.files().write_fault = [](std::size_t written) {
      if (written == 128) ::kill(::getpid(), SIGTERM);
    };
    return voli41(platform);
  };
  return vx::program_main(programs, "voli41");
}
