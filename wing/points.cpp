/*
 * Reads and writes lists of "speed, sink" lines, converting between the caller's units and mph and
 * ft/min. read_points checks each line in the units it was written in and converts it once
 * accepted, so its messages quote the file's own figures. The column names that points_text writes
 * are skipped on reading and not used to find the units, so the caller must pass the same Units
 * again.
 */
#include "wing/points.h"

#include <cmath>

#include "wing/input.h"

namespace vx::wing {

std::vector<Point> read_points(std::string_view text, const std::string& file, Units units) {
  std::vector<Point> out;
  std::vector<double> given;  // speeds as written, for the messages
  bool first = true;
  const std::vector<std::string> lines = text_lines(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int line = static_cast<int>(k) + 1;
    std::string_view content = lines[k];
    // Cuts a comment after figures as well: "40, -1.2 # calm" is read as "40, -1.2".
    if (const std::size_t hash = content.find('#'); hash != std::string_view::npos) content = content.substr(0, hash);
    content = trim(content);
    if (content.empty()) continue;
    const std::vector<std::string> fields = comma_fields(content);
    // Both leading fields must fail as numbers to make a header: "speed, sink" is skipped, while
    // "40, abc" goes on to be refused as a bad sink.
    const bool header = first && !number_field(fields.front()) && (fields.size() < 2 || !number_field(fields[1]));
    // Cleared by the first line with content, data or not, so words further down are an error.
    first = false;
    if (header) continue;
    if (fields.size() != 2)
      throw InputError(file, line, std::to_string(fields.size()) + " fields, expected 2: speed, sink");
    const std::optional<double> speed = number_field(fields[0]), sink = number_field(fields[1]);
    if (!speed) throw InputError(file, line, "speed \"" + fields[0] + "\" is not a number");
    if (!sink) throw InputError(file, line, "sink \"" + fields[1] + "\" is not a number");
    for (std::size_t f = 0; f < 2; ++f)
      if (std::fabs(f == 0 ? *speed : *sink) > kLargestFigure)
        throw InputError(file, line, (f == 0 ? "speed " : "sink ") + fields[f] + " is out of range");
    if (!(*speed > 0.0)) throw InputError(file, line, "speed " + fields[0] + " must be more than 0");
    if (!given.empty() && !(*speed > given.back()))
      throw InputError(file, line, "the speeds must increase: " + fields[0] + " after " + decimal_text(given.back(), 6));
    if (!(*sink < 0.0)) throw InputError(file, line, "sink " + fields[1] + " must be negative (downward)");
    given.push_back(*speed);
    out.push_back(Point{speed_to_mph(*speed, units), sink_to_fpm(*sink, units)});
  }
  // points_source interpolates between a point and its next neighbour, so a single point would
  // give it no segment.
  if (out.size() < 2)
    throw InputError(file, 0, std::to_string(out.size()) + (out.size() == 1 ? " point" : " points") +
                                  ", at least 2 are needed");
  return out;
}

std::string points_text(const std::vector<Point>& points, Units units, const std::vector<std::string>& comments) {
  std::string out;
  for (const std::string& c : comments) out += "# " + c + "\n";
  out += units_header(units) + "\n";
  // Rounding to a thousandth of a km/h moves a speed by at most 0.0003 mph, well inside the 0.005
  // mph that points_source allows at its ends.
  const int speedDecimals = units == Units::mph_fpm ? 2 : 3;
  const int sinkDecimals = units == Units::kmh_ms ? 4 : 2;
  for (const Point& p : points)
    out += decimal_text(mph_to_speed(p.speed, units), speedDecimals) + "," +
           decimal_text(fpm_to_sink(p.sink, units), sinkDecimals) + "\n";
  return out;
}

}  // namespace vx::wing
