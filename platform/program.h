#pragma once
// Programs of a run. A hand-over destroys the running program, files closed,
// before the next one starts in the same process; nothing passes between
// them but what was written to files.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace vx {

struct ProgramExit {
  std::string hand_over_to;  // empty: back to the operating system
  int status = 0;
};

class Program {
 public:
  virtual ~Program() = default;
  virtual ProgramExit run() = 0;
};

using ProgramFactory = std::function<std::unique_ptr<Program>(Platform&)>;
using ProgramRegistry = std::map<std::string, ProgramFactory>;

// Runs `first`, then whatever each program hands over to, until one quits or
// the run ends. Returns the process status.
int run_programs(Platform& platform, const ProgramRegistry& registry, const std::string& first);

// A whole process: the platform from the environment, then the run.
int program_main(const ProgramRegistry& registry, const std::string& first);

}  // namespace vx
