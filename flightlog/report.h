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

// A figure to `decimals` places, zeros kept, so that the columns line up
// ("-0.0" as "0.0"); a text right-aligned in `width` columns.
std::string figure_text(double v, int decimals);
std::string padded_left(const std::string& s, std::size_t width);

}  // namespace vx::flightlog
