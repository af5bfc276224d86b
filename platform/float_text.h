#pragma once
// Singles to text and back, the same on every build. Where the standard
// library has the floating-point <charconv> it does the work; otherwise (the
// web build's library lacks it) the C library's exact printf and correctly
// rounded strtof stand in with the same results.

#include <charconv>
#include <string>
#include <string_view>

namespace vx {

// The shortest text that reads back as the same single, fixed or scientific
// ("26", "-205", "0.7", "1e+20"), whichever is shorter, fixed on a tie.
std::string shortest_text(float value);

// The exact decimal value of a double in scientific form with `precision`
// digits after the point ("1.2500...e+01").
std::string scientific_text(double value, int precision);

// Reads a decimal number (an optional "-", digits, at most one "."); false
// when it lies beyond the range of a single. A value too small for a single
// reads as the single nearest to it.
bool read_single(const std::string& text, float& value);

// The whole text as a double, as from_chars reads it (an optional "-",
// digits with at most one ".", an optional exponent); false for anything
// else, for "inf" and "nan" and for a value beyond the range of a double.
bool read_double(std::string_view text, double& value);

// The same on the C library alone, for the builds without them.
namespace c_library {
std::string shortest_text(float value);
std::string scientific_text(double value, int precision);
bool read_single(const std::string& text, float& value);
bool read_double(std::string_view text, double& value);
}  // namespace c_library

}  // namespace vx
