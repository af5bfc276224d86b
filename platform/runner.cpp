/*
 * Runs programs one after another on a single platform, each named by the one before, until one
 * names no successor or an exception ends the run; the endings handled here call finish before the
 * status is returned.
 */
#include <cstdio>

#include "platform/failure.h"
#include "platform/program.h"

namespace vx {

int run_programs(Platform& platform, const ProgramRegistry& registry, const std::string& first) {
  std::string next = first;
  try {
    for (;;) {
      auto found = registry.find(next);
      if (found == registry.end()) {
        std::fprintf(stderr, "volirex: no program named %s\n", next.c_str());
        platform.finish(1);
        return 1;
      }
      // Outlives the block below, so the successor's name survives the program that gave it.
      ProgramExit exit;
      {
        // The program is gone, and its files with it, before the next starts.
        platform.program_started(next);
        platform.display().reset();
        std::unique_ptr<Program> program = found->second(platform);
        exit = program->run();
      }
      if (exit.hand_over_to.empty()) {
        platform.finish(exit.status);
        return exit.status;
      }
      next = exit.hand_over_to;
    }
  } catch (const ProgramEnd& end) {
    // Unwinding has already destroyed the program by now, so finish comes after its destructor
    // here too.
    platform.finish(end.status);
    return end.status;
  } catch (const CloseRequested&) {
    // A close request that the program let through counts as a normal quit.
    platform.finish(0);
    return 0;
  } catch (const Failure& failure) {
    std::fprintf(stderr, "volirex: %s\n", failure.what());
    platform.finish(1);
    return 1;
  }
}

int program_main(const ProgramRegistry& registry, const std::string& first) {
  std::unique_ptr<Platform> platform = make_platform();
  // No platform means nothing to finish; 2 keeps this apart from the 1 of a failed run.
  if (!platform) return 2;
  return run_programs(*platform, registry, first);
}

}  // namespace vx
