#pragma once
// Parts of the system built as modules of their own (the window, the
// terminal, the ring's page writer), opened at run time so that a program
// loads their libraries only when it uses them. A module is found beside the
// program (the build tree) or in ../lib/volirex/ beside its bin/ (an
// installation), and stays loaded to the end of the run.

#include <string>

namespace vx {

// The entry `symbol` of module `file`, or null with the reason in `problem`
// (not installed, or the loader's own words).
void* module_entry(const std::string& file, const char* symbol, std::string& problem);

}  // namespace vx
