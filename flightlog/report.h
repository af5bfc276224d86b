#pragma once
// The fit of flight logs told to a pilot, as lines of text.

#include <string>
#include <vector>

#include "flightlog/fit.h"

namespace vx::flightlog {

// The data file's table holds 16 to 50 mph: a curve whose best glide or
// fastest bin lies beyond it is told so.
constexpr double kTableFastest = 50.0;

std::vector<std::string> analysis_lines(const Analysis& a);

}  // namespace vx::flightlog
