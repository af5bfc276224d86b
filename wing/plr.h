#pragma once
// The three-point polar files of glide computers: lines beginning with "*"
// are comments, and one data line holds
//   mass kg, max ballast litres, V1 km/h, W1 m/s, V2, W2, V3, W3
//   [, wing area m2 [, maximum cruise speed m/s]]
// with the speeds increasing and the sinks negative. A wing area of 0 is not
// known.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wing/fit.h"

namespace vx::wing {

struct PlrPolar {
  double massKg = 0.0;
  double maxBallastLitres = 0.0;
  std::array<double, 3> speedKmh{};
  std::array<double, 3> sinkMs{};  // negative
  std::optional<double> wingAreaM2;
  std::optional<double> maxSpeedMs;  // the tenth field; only with a wing area before it
  std::vector<std::string> comments;  // text after the "*", one per line
  int dataLine = 0;                   // where the data line was read (1 up), 0 when made here

  // The three points in mph and ft/min.
  std::array<Point, 3> points() const;
};

// Reads the text of a file called `file` (the name goes into the messages);
// throws InputError naming the line at fault.
PlrPolar read_plr(std::string_view text, const std::string& file);

// The text of the file: the comments, then the data line.
std::string plr_text(const PlrPolar& polar);

}  // namespace vx::wing
