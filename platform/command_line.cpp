/*
 * Handles the command line before any screen opens: an empty result lets the program run, a number
 * is its exit status.
 */
#include "platform/command_line.h"

#include <cstdio>

#include "platform/files.h"

namespace vx {

std::string version_line(const std::string& program) { return program + " (VOLIREX) " VOLIREX_VERSION; }

std::optional<int> answer_command_line(int argc, char** argv, const std::string& program,
                                       const std::string& help) {
  if (argc < 2) return std::nullopt;
  // Only the first argument is looked at, so "--help extra" still shows the help.
  const std::string arg = argv[1];
  if (arg == "--help" || arg == "-h") {
    std::fputs(help.c_str(), stdout);
    // The status comes from finish_standard_output, not from a fixed 0.
    return finish_standard_output(program.c_str(), 0);
  }
  if (arg == "--version") {
    std::printf("%s\n", version_line(program).c_str());
    return finish_standard_output(program.c_str(), 0);
  }
  // The programs take no arguments: whatever follows is a mistake, never
  // silently ignored.
  if (arg.size() > 1 && arg[0] == '-')
    std::fprintf(stderr, "%s: unknown option '%s' (try --help)\n", program.c_str(), arg.c_str());
  else
    std::fprintf(stderr, "%s: unexpected argument '%s' (try --help)\n", program.c_str(), arg.c_str());
  // Both refusals end with 2, after their line on stderr.
  return 2;
}

}  // namespace vx
