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
#include "wing/library.h"
#include "wing/plr.h"
#include "wing/units.h"

namespace vx::wing {

// The points of the table that have data, in order.
std::vector<Point> points_with_data(const FlightData& d);

// How a polar comes in: the pilot's all-up weight (the figures' own without
// it), the weight a list of points was flown at (a .plr and the library say
// it themselves), and whether a best glide beyond the table is let in.
struct ImportOptions {
  std::optional<double> loadLb;
  std::optional<double> pointsLb;
  bool clip = false;
};

// A .plr polar: the parabola through its three points at the pilot's weight,
// sampled (write_polar), and its maximum cruise speed as the never-exceed
// speed; the rest of `d` (name, conditions) stays. Throws InputError (at the
// polar's data line) when the points bend the wrong way and have no least
// sink, or write_polar refuses. Returns the warnings to show.
std::vector<std::string> import_plr(FlightData& d, const PlrPolar& polar, const std::string& file,
                                    const ImportOptions& how = {});

// Points measured, joined by straight lines, at the pilot's weight when the
// weight they were flown at is known (their load left alone otherwise).
std::vector<std::string> import_points(FlightData& d, const std::vector<Point>& points, const std::string& file,
                                       const ImportOptions& how = {});

// The three speeds an export writes (mph): the least sink, the best glide and
// the fastest point with data, each kept within the points with data. A
// parabola is fixed by any three of its points; these are the ones a pilot
// knows and checks, and they span the speeds flown without reaching beyond
// the data. When two of them come closer than 1 mph, the slowest, middle and
// fastest speeds with data instead.
std::array<double, 3> export_speeds(const Parabola& p, const std::vector<Point>& points);

// The least-squares parabola of the wing's points as a .plr polar, mass from
// load plus ballast (the table describes the wing at its present ballast),
// and a never-exceed speed above 0 as the maximum cruise speed.
// Throws InputError naming `file` with fewer than three points with data.
PlrPolar export_plr(const FlightData& d, const std::string& file);

// A wing on the defaults, and what its import has to say.
struct Imported {
  FlightData wing;
  std::vector<std::string> warnings;
  double referenceLb = 0.0;  // the weight of the figures; 0 when not known
};

// The wing of a .plr (`units` empty) or of a list of points in `units`, read
// from the text of `path`, named after the file.
Imported wing_from_text(const std::string& text, const std::string& path, std::optional<Units> units,
                        const ImportOptions& how = {});

// The wing of a library entry, under its own wing name.
Imported wing_from_library(const LibraryEntry& entry, const ImportOptions& how = {});

// Why the programs would refuse the wing (a figure beyond what their fields
// hold, as "a load of 1543 lb, more than the programs accept"), or empty.
std::string beyond_the_programs(const FlightData& d);

// The name a wing gets from a file: the file name without its folders and
// extension, as a 20-character wing name (code page 437).
std::string wing_name_from_file(const std::string& path);

}  // namespace vx::wing
