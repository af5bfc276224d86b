#pragma once
// The pilot's choice of language, units and drift on a program's command
// line (--lang, --units, --drift) or in the environment (VOLIREX_LANG,
// VOLIREX_UNITS, VOLIREX_DRIFT). The options go into the environment, so
// that the programs the run hands over to keep the choice.

#include <optional>
#include <string>

#include "atmosphere/air.h"

namespace vx {

// Takes --lang/--units/--drift (with their value, "--lang en" or "--lang=en") out of
// argv and puts the choice in force. The status to end with when a value
// is unknown (one line on stderr), nothing when the program runs on.
// A tool with units of its own takes --lang alone (withUnits false).
std::optional<int> take_presentation_options(int& argc, char** argv, const std::string& program,
                                             bool withUnits = true);

// The air chosen with --air isa, --elevation H (in the altitude unit in
// force) and --isa-offset T (°F where altitudes are in feet, °C in
// metres), or VOLIREX_AIR, VOLIREX_ELEVATION and VOLIREX_ISA_OFFSET; off
// unless chosen. In the data's units (ft, K). The screens show indicated
// speeds.
Air air_in_force();

}  // namespace vx
