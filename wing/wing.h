#pragma once
// A wing between the polar table of the data files and the polars of other
// tools: sampled from a parabola or placed from measured points at the
// table's 35 speeds, and fitted back to a parabola for export.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/flight_data.h"
#include "wing/fit.h"
#include "wing/plr.h"
#include "wing/units.h"

namespace vx::wing {

// Below the speed of least sink a parabola is symmetric: it shows the sink
// getting better again toward the stall, where a real wing sinks ever faster.
// The stall of a hang glider lies a few mph below its minimum-sink speed, so
// the fit is trusted only down to this much below it; those slow points hold
// more sink than the minimum, so they never change a search.
constexpr double kSlowMarginMph = 3.0;

// The table's speeds without ballast (16 to 50 mph), the sinks from the
// parabola where it is meaningful: from its minimum-sink speed less the
// margin up, and only where it sinks; 0 (no data) elsewhere. Ballast 0.
void sample_parabola(FlightData& d, const Parabola& p);

// The table's speeds without ballast, each sink interpolated between the two
// points around its speed; 0 outside the first and last point. Ballast 0.
void place_points(FlightData& d, const std::vector<Point>& points);

// The points of the table that have data, in order.
std::vector<Point> points_with_data(const FlightData& d);

// A .plr polar: its load (the mass in whole pounds) and its three points
// sampled; the rest of `d` (name, conditions) stays. Throws InputError (at the polar's data line)
// when the three points bend the wrong way and have no least sink, or when
// none of the table's speeds is left with data.
void import_plr(FlightData& d, const PlrPolar& polar, const std::string& file);

// Points measured: placed, their load left alone. Throws InputError naming
// `file` when none of the table's speeds falls within them.
void import_points(FlightData& d, const std::vector<Point>& points, const std::string& file);

// The three speeds an export writes (mph): the least sink, the best glide and
// the fastest point with data, each kept within the points with data. A
// parabola is fixed by any three of its points; these are the ones a pilot
// knows and checks, and they span the speeds flown without reaching beyond
// the data. When two of them come closer than 1 mph, the slowest, middle and
// fastest speeds with data instead.
std::array<double, 3> export_speeds(const Parabola& p, const std::vector<Point>& points);

// The least-squares parabola of the wing's points as a .plr polar, mass from
// load plus ballast (the table describes the wing at its present ballast).
// Throws InputError naming `file` with fewer than three points with data.
PlrPolar export_plr(const FlightData& d, const std::string& file);

// The wing of a .plr (`units` empty) or of a list of points in `units`, read
// from the text of `path`, on the defaults and named after the file.
FlightData wing_from_text(const std::string& text, const std::string& path, std::optional<Units> units);

// Why the programs would refuse the wing (a figure beyond what their fields
// hold, as "a load of 1543 lb, more than the programs accept"), or empty.
std::string beyond_the_programs(const FlightData& d);

// The name a wing gets from a file: the file name without its folders and
// extension, as a 20-character wing name (code page 437).
std::string wing_name_from_file(const std::string& path);

}  // namespace vx::wing
