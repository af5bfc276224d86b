/*
 * Converts between the text of a .plr file and a PlrPolar, keeping the file's own kg, km/h and
 * m/s. read_plr makes one pass over the lines, gathers comments until it meets the data line, then
 * checks that line's figures, so a polar it returns has rising speeds and negative sinks. plr_text
 * writes the same layout back without checking anything. points() is the step towards the curve
 * fitting, which is fed mph and ft/min.
 */
#include "wing/plr.h"

#include <cmath>

#include "wing/input.h"
#include "wing/units.h"

namespace vx::wing {

std::array<Point, 3> PlrPolar::points() const {
  std::array<Point, 3> out;
  for (std::size_t k = 0; k < 3; ++k)
    out[k] = Point{speedKmh[k] / kKmhPerMph, sinkMs[k] * kFpmPerMs};
  return out;
}

PlrPolar read_plr(std::string_view text, const std::string& file) {
  PlrPolar out;
  const std::vector<std::string> lines = text_lines(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    // Counted from 1, which leaves 0 free to mean "no data line yet" in dataLine.
    const int line = static_cast<int>(k) + 1;
    const std::string_view content = trim(lines[k]);
    if (content.empty()) continue;
    if (content.front() == '*') {
      // A comment below the data line is accepted but dropped, so it does not come back when the
      // polar is written again.
      if (out.dataLine == 0) out.comments.emplace_back(trim(content.substr(1)));
      continue;
    }
    if (out.dataLine != 0)
      throw InputError(file, line, "a second data line (the first is line " + std::to_string(out.dataLine) + ")");
    // Set before the fields are checked, and from here on it is also the flag that turns another
    // data line into an error.
    out.dataLine = line;

    const std::vector<std::string> fields = comma_fields(content);
    if (fields.size() < 8)
      throw InputError(file, line,
                       std::to_string(fields.size()) +
                           " fields, expected 8: mass, max ballast and three speed/sink pairs");
    if (fields.size() > 10)
      throw InputError(file, line,
                       std::to_string(fields.size()) +
                           " fields, expected 8, 9 with the wing area, 10 with the maximum cruise speed");
    std::vector<double> v;
    for (std::size_t f = 0; f < fields.size(); ++f) {
      const std::optional<double> n = number_field(fields[f]);
      if (!n) throw InputError(file, line, "field " + std::to_string(f + 1) + " \"" + fields[f] + "\" is not a number");
      if (std::fabs(*n) > kLargestFigure)
        throw InputError(file, line, "field " + std::to_string(f + 1) + " (" + fields[f] + ") is out of range");
      v.push_back(*n);
    }
    out.massKg = v[0];
    out.maxBallastLitres = v[1];
    for (std::size_t p = 0; p < 3; ++p) {
      // The pairs alternate from index 2 on: the second point (p = 1) takes v[4] as its speed and
      // v[5] as its sink.
      out.speedKmh[p] = v[2 + 2 * p];
      out.sinkMs[p] = v[3 + 2 * p];
    }
    // A written 0 is stored as 0, not as an empty optional, so code that needs a real area must
    // test the value too.
    if (fields.size() >= 9) out.wingAreaM2 = v[8];
    if (fields.size() == 10) out.maxSpeedMs = v[9];

    // The negated comparison also refuses a NaN, which "<= 0" would let through.
    if (!(out.massKg > 0.0)) throw InputError(file, line, "the mass must be more than 0 kg");
    if (out.maxBallastLitres < 0.0) throw InputError(file, line, "the ballast must not be negative");
    if (!(out.speedKmh[0] > 0.0)) throw InputError(file, line, "speed 1 must be more than 0 km/h");
    // Strictly rising speeds keep the three points distinct, as a parabola through them requires,
    // and let importers take the first and last as the range covered.
    for (std::size_t p = 1; p < 3; ++p)
      if (!(out.speedKmh[p] > out.speedKmh[p - 1]))
        throw InputError(file, line, "the speeds must increase: speed " + std::to_string(p + 1) + " (" +
                                         fields[2 + 2 * p] + ") after " + fields[2 * p]);
    for (std::size_t p = 0; p < 3; ++p)
      if (!(out.sinkMs[p] < 0.0))
        throw InputError(file, line, "sink " + std::to_string(p + 1) + " (" + fields[3 + 2 * p] +
                                         ") must be negative, in m/s downward");
    if (out.wingAreaM2 && *out.wingAreaM2 < 0.0) throw InputError(file, line, "the wing area must not be negative");
    if (out.maxSpeedMs && !(*out.maxSpeedMs > 0.0))
      throw InputError(file, line, "the maximum cruise speed must be more than 0 m/s");
  }
  if (out.dataLine == 0)
    throw InputError(file, 0, "no data line: mass, max ballast and three speed/sink pairs are needed");
  return out;
}

std::string plr_text(const PlrPolar& polar) {
  std::string out;
  for (const std::string& c : polar.comments) out += "* " + c + "\n";
  out += decimal_text(polar.massKg, 2) + ", " + decimal_text(polar.maxBallastLitres, 1);
  // Sinks to 0.0001 m/s (0.02 ft/min) and speeds to 0.01 km/h, so that the
  // three points give back the parabola to well within a foot per minute.
  for (std::size_t p = 0; p < 3; ++p)
    out += ", " + decimal_text(polar.speedKmh[p], 2) + ", " + decimal_text(polar.sinkMs[p], 4);
  // Fields are known by position alone, so a maximum speed without an area still writes 0.00 as
  // the ninth field to stay the tenth itself.
  if (polar.wingAreaM2 || polar.maxSpeedMs) out += ", " + decimal_text(polar.wingAreaM2.value_or(0.0), 2);
  if (polar.maxSpeedMs) out += ", " + decimal_text(*polar.maxSpeedMs, 3);
  out += "\n";
  return out;
}

}  // namespace vx::wing
