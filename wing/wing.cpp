/*
 * Builds a wing from a .plr file, a list of points or a library entry, and turns a wing back into
 * a .plr polar. Each import makes a SourcePolar in mph, ft/min and lb and hands it to write_polar,
 * which fills the table and the load. Export runs the other way: points with data, a least-squares
 * parabola, three speeds on it, then figures rounded as the file will hold them. Input that cannot
 * be used throws InputError, while limits that were applied come back as warnings.
 */
#include "wing/wing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "frame/working_file.h"
#include "platform/cp437.h"
#include "wing/input.h"
#include "wing/points.h"
#include "wing/source.h"

namespace vx::wing {

namespace {

// The most the menu's Vne field holds, and the data files with it.
constexpr double kMostVneMph = 55.0;

}  // namespace

// Points keep the table's order and its speeds as they stand, whatever ballast they are for.
std::vector<Point> points_with_data(const FlightData& d) {
  std::vector<Point> out;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i)
    if (d.sinkTable[i] != 0.0f) out.push_back(Point{d.speedTable[i], d.sinkTable[i]});
  return out;
}

std::vector<std::string> import_plr(FlightData& d, const PlrPolar& polar, const std::string& file,
                                    const ImportOptions& how) {
  const std::array<Point, 3> points = polar.points();
  const Parabola p = through(points);
  // write_polar cuts the slow end of the table at the least-sink speed, so a curve without one
  // cannot be sampled.
  if (!p.has_min_sink())
    throw InputError(file, polar.dataLine, "the three points bend upward: no speed of least sink");
  // The first and third points bound the covered range, which relies on the rising order read_plr
  // enforces.
  SourcePolar source = parabola_source(p, points[0].speed, points[2].speed, polar.massKg * kLbPerKg);
  source.file = file;
  source.line = polar.dataLine;
  // write_polar clears the table before its last checks, so after an exception d must not be used
  // as a wing.
  std::vector<std::string> warnings = write_polar(d, source, how.loadLb, how.clip);
  if (polar.maxSpeedMs) {
    // A structural limit: it does not move with the load.
    const double mph = *polar.maxSpeedMs * kKmhPerMs / kKmhPerMph;
    // 30 m/s is 108 km/h or 67.1 mph, so it is stored as 55 with a warning.
    d.vne = static_cast<float>(std::min(mph, kMostVneMph));
    if (mph > kMostVneMph)
      warnings.emplace_back(InputError(file, polar.dataLine,
                                       "the maximum cruise speed, " + decimal_text(mph, 1) +
                                           " mph, is held at the never-exceed speed's 55 mph")
                                .what());
  }
  return warnings;
}

std::vector<std::string> import_points(FlightData& d, const std::vector<Point>& points, const std::string& file,
                                       const ImportOptions& how) {
  // 0 stands for an unknown weight: write_polar then refuses a requested load, and without one
  // leaves d.load as it was.
  SourcePolar source = points_source(points, how.pointsLb.value_or(0.0));
  source.file = file;
  // The moved copy serves the check below; write_polar gets the original and moves it itself.
  const SourcePolar moved = how.loadLb ? at_load(source, *how.loadLb) : source;
  bool within = false;
  // The source answers NaN outside its points, so a finite sink means the speed is covered. Points
  // at 41.2 and 41.8 mph alone would hold no whole mph and fail here.
  for (int v = 16; v <= 50; ++v) within = within || std::isfinite(moved.sink(v));
  if (!within) throw InputError(file, 0, "no whole mph from 16 to 50 lies within the points, the data file's speeds");
  return write_polar(d, source, how.loadLb, how.clip);
}

// Needs a non-empty list in rising order, since the ends become the clamp's bounds. It prefers
// least sink, best glide and the fastest point, so that the three points carry the parts of the
// curve that matter most.
std::array<double, 3> export_speeds(const Parabola& p, const std::vector<Point>& points) {
  const double lo = points.front().speed, hi = points.back().speed;
  auto within = [&](double v) { return std::clamp(v, lo, hi); };
  // Speeds closer than 1 mph would pin the parabola down poorly once the figures are rounded.
  auto spread = [](const std::array<double, 3>& s) { return s[0] + 1.0 <= s[1] && s[1] + 1.0 <= s[2]; };
  if (p.has_min_sink()) {
    const double slow = within(p.min_sink_speed());
    // The best glide may lie beyond the fastest point: then halfway.
    const std::optional<double> glide = p.best_glide_speed();
    std::array<double, 3> s{slow, glide ? within(*glide) : hi, hi};
    if (spread(s)) return s;
    // With least sink at 22, best glide at 58 and the fastest point at 50, the glide is clamped to
    // 50 and collides with the end, so the middle becomes 36.
    s[1] = (slow + hi) / 2.0;
    if (spread(s)) return s;
  }
  // Used when the fit has no least sink or it lies too near the fast end; points from 16 to 50 mph
  // give 16, 33 and 50.
  return {lo, (lo + hi) / 2.0, hi};
}

PlrPolar export_plr(const FlightData& d, const std::string& file) {
  const std::vector<Point> points = points_with_data(d);
  const std::optional<Parabola> p = least_squares(points);
  if (!p)
    throw InputError(file, 0, "the wing has " + std::to_string(points.size()) +
                                  " points with data, at least 3 are needed for a parabola");
  PlrPolar out;
  // The mass is all-up, so ballast aboard is counted here and the maximum ballast field stays 0:
  // 200 lb plus 20 lb gives 99.79 kg.
  out.massKg = (static_cast<double>(d.load) + d.ballast) / kLbPerKg;
  // Read back, a .plr needs a mass: a wing of no weight would be refused.
  if (!(out.massKg > 0.0))
    throw InputError(file, 0, "load plus ballast is " + decimal_text(d.load + d.ballast, 1) +
                                  " lb; a .plr needs a mass of more than 0");
  const std::array<double, 3> speeds = export_speeds(*p, points);
  for (std::size_t k = 0; k < 3; ++k) {
    // The sink where the written speed falls, so the points stay on the curve.
    const double kmh = std::round(speeds[k] * kKmhPerMph * 100.0) / 100.0;
    // Matches the two decimals plr_text writes: 30 mph is 48.28032 km/h, kept as 48.28, and the
    // sink is taken at that speed.
    out.speedKmh[k] = kmh;
    out.sinkMs[k] = p->at(kmh / kKmhPerMph) / kFpmPerMs;
    // read_plr refuses a sink of 0 or more, so stopping here avoids a file that could not be read
    // back.
    if (!(out.sinkMs[k] < 0.0))
      throw InputError(file, 0, "the fitted polar does not sink at " + decimal_text(speeds[k], 1) + " mph");
  }
  std::string fields = "mass kg, max ballast l, V1 km/h, W1 m/s, V2 km/h, W2 m/s, V3 km/h, W3 m/s";
  // A Vne of 0 writes no limit. Otherwise the area stays unset and plr_text fills its place with
  // 0.
  if (d.vne > 0.0f) {
    out.maxSpeedMs = d.vne * kKmhPerMph / kKmhPerMs;
    fields += ", wing area m2 (0: not known), max cruise m/s";
  }
  out.comments = {cp437_to_utf8(trim_right(d.wingName)) + " - VOLIREX wing", fields,
                  "least-squares parabola of " + std::to_string(points.size()) + " points, " +
                      decimal_text(d.load, 1) + " lb load and " + decimal_text(d.ballast, 1) + " lb ballast"};
  return out;
}

Imported wing_from_text(const std::string& text, const std::string& path, std::optional<Units> units,
                        const ImportOptions& how) {
  Imported out;
  set_defaults(out.wing);
  // The presence of units selects the format: with them the text is a list of points, without them
  // a .plr.
  if (units) {
    out.warnings = import_points(out.wing, read_points(text, path, *units), path, how);
    out.referenceLb = how.pointsLb.value_or(0.0);
  } else {
    const PlrPolar polar = read_plr(text, path);
    out.warnings = import_plr(out.wing, polar, path, how);
    out.referenceLb = polar.massKg * kLbPerKg;
  }
  out.wing.wingName = wing_name_from_file(path);
  return out;
}

Imported wing_from_library(const LibraryEntry& entry, const ImportOptions& how) {
  Imported out;
  set_defaults(out.wing);
  out.warnings = write_polar(out.wing, entry.source_polar(), how.loadLb, how.clip);
  // Kept unrounded, unlike the load: figures for 100 kg give 220.46 lb here but a load of 220 lb
  // when none was asked for.
  out.referenceLb = entry.massKg * kLbPerKg;
  out.wing.wingName = entry.wingName;
  return out;
}

std::string beyond_the_programs(const FlightData& d) {
  const std::string field = field_out_of_bounds(d);
  if (field.empty()) return "";
  const std::string beyond = ", more than the programs accept";
  if (field == "load") return "a load of " + decimal_text(d.load, 1) + " lb" + beyond;
  if (field.rfind("sinkTable(", 0) == 0) {
    // "sinkTable(" is ten characters long and stoi stops at the bracket, so "sinkTable(12)" yields
    // 12.
    const int i = std::stoi(field.substr(10));
    return "a sink of " + decimal_text(d.sinkTable[i], 1) + " ft/min at " + decimal_text(d.speedTable[i], 1) +
           " mph" + beyond;
  }
  return "the " + field + " it gives" + beyond;
}

std::string wing_name_from_file(const std::string& path) {
  const std::string stem = std::filesystem::path(path).stem().string();
  // Folder and extension are dropped, and the name is padded to the 20 characters of the data
  // file's field.
  return pad_text(cp437(stem), 20);
}

}  // namespace vx::wing
