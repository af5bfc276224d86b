#pragma once
// Measured points of a polar, one "speed, sink" a line in the units named by
// the caller; "#" starts a comment, blank lines are skipped, and the first
// line may name the columns. Speeds increase; sinks are negative.

#include <string>
#include <string_view>
#include <vector>

#include "wing/fit.h"
#include "wing/units.h"

namespace vx::wing {

// The points in mph and ft/min; at least two. Throws InputError naming the
// line at fault.
std::vector<Point> read_points(std::string_view text, const std::string& file, Units units);

// The text of a points file: the comments as "# " lines, the column names,
// then the points (given in mph and ft/min) in `units`.
std::string points_text(const std::vector<Point>& points, Units units, const std::vector<std::string>& comments);

}  // namespace vx::wing
