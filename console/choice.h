#pragma once
// The pilot's choice of language, units and drift on a program's command
// line (--lang, --units, --drift) or in the environment (VOLIREX_LANG,
// VOLIREX_UNITS, VOLIREX_DRIFT). The options go into the environment, so
// that the programs the run hands over to keep the choice.

#include <optional>
#include <string>

namespace vx {

// Takes --lang/--units/--drift (with their value, "--lang en" or "--lang=en") out of
// argv and puts the choice in force. The status to end with when a value
// is unknown (one line on stderr), nothing when the program runs on.
// A tool with units of its own takes --lang alone (withUnits false).
std::optional<int> take_presentation_options(int& argc, char** argv, const std::string& program,
                                             bool withUnits = true);

}  // namespace vx
