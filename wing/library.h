#pragma once
// The polars shipped with the system: one text file per wing in the library
// folder, "key: value" lines naming the wing, the weight of its figures and
// who published them, then the figures themselves:
//   # comment
//   name: class3                 what --library takes
//   wing: Delta classe 3         the wing name of the data file (20 characters)
//   title: hang glider, class 3
//   mass kg: 100                 the all-up weight of the figures
//   wing area m2: 12.6           (optional)
//   source: who published the figures, and in what form
//   units: kmh,ms                mph,fpm | kmh,ms | knots,fpm
//   points:                      then "speed, sink" lines to the end; three
//   37, -0.95                    points are the parabola through them, more
//   ...                          are joined by straight lines
// or, for a published equation sink = a v^2 + b v + c in those units,
//   equation: -1.0797, 52.466, -820.183
//   covers: 20, 50               the speeds it is valid for

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wing/fit.h"
#include "wing/source.h"
#include "wing/units.h"

namespace vx::wing {

// The extension of a library entry's file.
constexpr const char* kLibraryExtension = ".wing";

struct LibraryEntry {
  std::string name, wingName, title, source;
  double massKg = 0.0;
  std::optional<double> wingAreaM2;
  Units units = Units::mph_fpm;
  std::vector<Point> points;         // mph and ft/min, as the file gives them
  std::optional<Parabola> equation;  // in mph and ft/min
  double slowest = 0.0, fastest = 0.0;  // mph: what the figures cover
  std::string file;
  int figuresLine = 0;  // the "points:" or "equation:" line

  // The curve at the figures' weight: the parabola through three points or of
  // the equation, or the points joined.
  SourcePolar source_polar() const;
  // "class3  Delta classe 3: hang glider, class 3; 100 kg; 23.0 to 45.4 mph; SOURCE"
  std::string list_line() const;
};

// Reads the text of an entry; throws InputError naming the line at fault.
LibraryEntry read_library_entry(std::string_view text, const std::string& file);

// What a library name may be: lower-case letters, digits and "-", a letter
// or digit first, so that it is a file name and an operand everywhere.
constexpr std::size_t kLongestLibraryName = 32;
bool library_name(std::string_view name);

// Every good entry of the folder, by name. An entry that cannot be read,
// or whose name another file's entry already has, is left out with one line
// in `warnings` naming its file ("FILE:LINE: why; left out"); the others
// stay. Throws InputError for a folder that cannot be read.
std::vector<LibraryEntry> read_library(const std::string& folder, std::vector<std::string>* warnings = nullptr);

}  // namespace vx::wing
