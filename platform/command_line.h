#pragma once
// The options every program of the system answers before its screen opens:
// --help and --version on stdout, anything else refused on one line.

#include <optional>
#include <string>

namespace vx {

// `NAME (VOLIREX) 1.1`
std::string version_line(const std::string& program);

// The status to end with when the command line is not a plain start (help
// or version shown, or a refused argument); nothing when the program runs.
std::optional<int> answer_command_line(int argc, char** argv, const std::string& program,
                                       const std::string& help);

}  // namespace vx
