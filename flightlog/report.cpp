/*
 * Turns an Analysis into lines of plain text: each log with its notes, the totals, the mean wind,
 * the table of bins, then the polar's figures. Measured values pass through figure_text, which
 * fixes their decimals, and the table's cells also through padded_left. `fitted` and `refusal` are
 * not read here, so a refusal is left to the caller to show.
 */
#include "flightlog/report.h"

#include <cmath>
#include <cstdio>

#include "wing/input.h"

namespace vx::flightlog {

namespace {

using wing::decimal_text;

// Air moving east at 5 m/s gives "from 270 deg at 11.2 mph".
std::string wind_text(double east, double north) {
  return "from " + figure_text(wind_from_degrees(east, north), 0) + " deg at " + figure_text(wind_mph(east, north), 1) + " mph";
}

}  // namespace

std::string figure_text(double v, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  std::string s = buffer;
  // A small negative value rounds to minus zero: -0.04 at one decimal prints "-0.0" and loses its
  // sign here, while "-0.1" has a digit other than 0 and keeps it.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

std::string padded_left(const std::string& s, std::size_t width) {
  // Testing the size first keeps the unsigned subtraction from wrapping; a longer text comes back
  // whole and pushes its row wider.
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

std::vector<std::string> analysis_lines(const Analysis& a) {
  std::vector<std::string> out;
  for (const LogSummary& s : a.logs) {
    out.push_back(s.file + ": " + std::to_string(s.fixes) + " fixes, " + std::to_string(s.circling) +
                  " circling phases (" + figure_text(s.circlingSeconds, 0) + " s), " + std::to_string(s.glides) +
                  " glides (" + figure_text(s.glideSeconds, 0) + " s used)");
    for (const std::string& note : s.notes) out.push_back("  " + note);
    if (s.winds == 0) out.push_back("  no wind found: its glides are not used");
  }
  // The window named is the longest of the logs', so with mixed fix intervals the count times it
  // can exceed the seconds.
  out.push_back("used: " + std::to_string(a.fixes) + " fixes, " + std::to_string(a.glides) + " glides, " +
                figure_text(a.glideSeconds, 0) + " s of straight flight in " + std::to_string(a.windows) + " windows of " +
                figure_text(a.window, 0) + " s");
  out.push_back("wind: " + wind_text(a.windEast, a.windNorth) + " (mean of " + std::to_string(a.winds.size()) +
                " turns)");
  out.push_back("airspeed   seconds   sink ft/min   spread");
  // The rows' cells end at characters 9, 19, 33 and 42, one past their headings: change widths and
  // headings together.
  for (const SpeedBin& b : a.bins)
    out.push_back(padded_left(figure_text(b.speed, 1), 5) + " mph" + padded_left(figure_text(b.seconds, 0), 10) +
                  padded_left(figure_text(b.sink, 1), 14) + padded_left(figure_text(b.spread, 1), 9));
  out.push_back("best glide " + figure_text(a.ldMax, 2) + " at " + figure_text(a.ldMaxSpeed, 1) + " mph");
  out.push_back("minimum sink " + figure_text(a.minSink, 1) + " ft/min at " + figure_text(a.minSinkSpeed, 1) + " mph");
  out.push_back("residual " + figure_text(a.residual, 1) + " ft/min (the bins about the curve)");
  out.push_back("speeds and sinks at sea level, from " + figure_text(a.slowest, 1) + " to " + figure_text(a.fastest, 1) + " mph");
  // The 16 and 50 in the text are written out and do not follow kTableFastest.
  if (a.ldMaxSpeed > kTableFastest || a.fastest > kTableFastest)
    out.push_back("beyond the data file's table: it holds 16 to 50 mph, the fit reaches " +
                  figure_text(std::max(a.ldMaxSpeed, a.fastest), 1) + " mph");
  return out;
}

}  // namespace vx::flightlog
