#include "wing/wing.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "frame/working_file.h"
#include "platform/cp437.h"
#include "wing/input.h"
#include "wing/points.h"

namespace vx::wing {

namespace {

// The speeds of a table without ballast: point i flies at i + 15 mph.
void reset_speeds(FlightData& d) {
  d.speedCount = static_cast<float>(kSpeedSlots);
  d.ballast = 0.0f;
  d.speedTable[0] = d.sinkTable[0] = 0.0f;
  for (int i = 1; i <= kSpeedSlots; ++i) {
    d.speedTable[i] = static_cast<float>(i + 15);
    d.sinkTable[i] = 0.0f;
  }
}

}  // namespace

void sample_parabola(FlightData& d, const Parabola& p) {
  reset_speeds(d);
  const double slowest = p.min_sink_speed() - kSlowMarginMph;
  for (int i = 1; i <= kSpeedSlots; ++i) {
    const double v = d.speedTable[i];
    const float sink = static_cast<float>(p.at(v));
    if (v >= slowest && sink < 0.0f && std::isfinite(sink)) d.sinkTable[i] = sink;
  }
}

void place_points(FlightData& d, const std::vector<Point>& points) {
  reset_speeds(d);
  // Figures written to a thousandth of a km/h or a knot miss a table speed by
  // a few millionths of a mph; such an end point still stands at that speed.
  constexpr double kSameSpeed = 0.005;
  for (int i = 1; i <= kSpeedSlots; ++i) {
    const double v = d.speedTable[i];
    if (v < points.front().speed - kSameSpeed || v > points.back().speed + kSameSpeed) continue;
    std::size_t k = 0;
    while (k + 2 < points.size() && v > points[k + 1].speed) ++k;
    const Point& lo = points[k];
    const Point& hi = points[k + 1];
    const double t = std::clamp((v - lo.speed) / (hi.speed - lo.speed), 0.0, 1.0);
    d.sinkTable[i] = static_cast<float>(lo.sink + t * (hi.sink - lo.sink));
  }
}

std::vector<Point> points_with_data(const FlightData& d) {
  std::vector<Point> out;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i)
    if (d.sinkTable[i] != 0.0f) out.push_back(Point{d.speedTable[i], d.sinkTable[i]});
  return out;
}

void import_plr(FlightData& d, const PlrPolar& polar, const std::string& file) {
  const Parabola p = through(polar.points());
  if (!p.has_min_sink())
    throw InputError(file, polar.dataLine, "the three points bend upward: no speed of least sink");
  sample_parabola(d, p);
  if (points_with_data(d).empty())
    throw InputError(file, polar.dataLine, "the polar has no data from 16 to 50 mph, the data file's speeds");
  // In whole pounds, as a pilot types a load and every screen shows it.
  d.load = static_cast<float>(std::round(polar.massKg * kLbPerKg));
  if (!(d.load > 0.0f)) throw InputError(file, polar.dataLine, "the mass comes to 0 lb");
}

void import_points(FlightData& d, const std::vector<Point>& points, const std::string& file) {
  place_points(d, points);
  if (points_with_data(d).empty())
    throw InputError(file, 0, "no whole mph from 16 to 50 lies within the points, the data file's speeds");
}

std::array<double, 3> export_speeds(const Parabola& p, const std::vector<Point>& points) {
  const double lo = points.front().speed, hi = points.back().speed;
  auto within = [&](double v) { return std::clamp(v, lo, hi); };
  auto spread = [](const std::array<double, 3>& s) { return s[0] + 1.0 <= s[1] && s[1] + 1.0 <= s[2]; };
  if (p.has_min_sink()) {
    const double slow = within(p.min_sink_speed());
    // The best glide may lie beyond the fastest point: then halfway.
    const std::optional<double> glide = p.best_glide_speed();
    std::array<double, 3> s{slow, glide ? within(*glide) : hi, hi};
    if (spread(s)) return s;
    s[1] = (slow + hi) / 2.0;
    if (spread(s)) return s;
  }
  return {lo, (lo + hi) / 2.0, hi};
}

PlrPolar export_plr(const FlightData& d, const std::string& file) {
  const std::vector<Point> points = points_with_data(d);
  const std::optional<Parabola> p = least_squares(points);
  if (!p)
    throw InputError(file, 0, "the wing has " + std::to_string(points.size()) +
                                  " points with data, at least 3 are needed for a parabola");
  PlrPolar out;
  out.massKg = (static_cast<double>(d.load) + d.ballast) / kLbPerKg;
  // Read back, a .plr needs a mass: a wing of no weight would be refused.
  if (!(out.massKg > 0.0))
    throw InputError(file, 0, "load plus ballast is " + decimal_text(d.load + d.ballast, 1) +
                                  " lb; a .plr needs a mass of more than 0");
  const std::array<double, 3> speeds = export_speeds(*p, points);
  for (std::size_t k = 0; k < 3; ++k) {
    // The sink where the written speed falls, so the points stay on the curve.
    const double kmh = std::round(speeds[k] * kKmhPerMph * 100.0) / 100.0;
    out.speedKmh[k] = kmh;
    out.sinkMs[k] = p->at(kmh / kKmhPerMph) / kFpmPerMs;
    if (!(out.sinkMs[k] < 0.0))
      throw InputError(file, 0, "the fitted polar does not sink at " + decimal_text(speeds[k], 1) + " mph");
  }
  out.comments = {cp437_to_utf8(trim_right(d.wingName)) + " - VOLIREX wing",
                  "mass kg, max ballast l, V1 km/h, W1 m/s, V2 km/h, W2 m/s, V3 km/h, W3 m/s",
                  "least-squares parabola of " + std::to_string(points.size()) + " points, " +
                      decimal_text(d.load, 1) + " lb load and " + decimal_text(d.ballast, 1) + " lb ballast"};
  return out;
}

FlightData wing_from_text(const std::string& text, const std::string& path, std::optional<Units> units) {
  FlightData d;
  set_defaults(d);
  if (units)
    import_points(d, read_points(text, path, *units), path);
  else
    import_plr(d, read_plr(text, path), path);
  d.wingName = wing_name_from_file(path);
  return d;
}

std::string beyond_the_programs(const FlightData& d) {
  const std::string field = field_out_of_bounds(d);
  if (field.empty()) return "";
  const std::string beyond = ", more than the programs accept";
  if (field == "load") return "a load of " + decimal_text(d.load, 1) + " lb" + beyond;
  if (field.rfind("sinkTable(", 0) == 0) {
    const int i = std::stoi(field.substr(10));
    return "a sink of " + decimal_text(d.sinkTable[i], 1) + " ft/min at " + decimal_text(d.speedTable[i], 1) +
           " mph" + beyond;
  }
  return "the " + field + " it gives" + beyond;
}

std::string wing_name_from_file(const std::string& path) {
  const std::string stem = std::filesystem::path(path).stem().string();
  return pad_text(cp437(stem), 20);
}

}  // namespace vx::wing
