#include "platform/float_text.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace vx {

namespace c_library {

namespace {

// The digits and decimal exponent (of the first digit) of the shortest form:
// the fewest significant digits that read back as the same single, the
// nearest of them. At a power of two the gap below is half the gap above,
// so the correctly rounded digits may miss where a neighbour reads back.
void shortest_digits(float value, std::string& digits, int& exponent) {
  char buffer[64];
  for (int precision = 0; precision <= 8; ++precision) {
    std::snprintf(buffer, sizeof buffer, "%.*e", precision, static_cast<double>(value));
    std::string text = buffer;
    const std::size_t e = text.find('e');
    const int first = std::atoi(text.c_str() + e + 1);
    std::string mantissa;
    for (std::size_t i = 0; i < e; ++i)
      if (text[i] >= '0' && text[i] <= '9') mantissa += text[i];
    const long long rounded = std::atoll(mantissa.c_str());
    const int scale = first - precision;  // candidate x 10^scale
    bool found = false;
    double best = 0.0;
    for (long long candidate : {rounded, rounded - 1, rounded + 1}) {
      if (candidate <= 0) continue;
      const std::string c = std::to_string(candidate);
      const std::string form = c + "e" + std::to_string(scale);
      if (std::strtof(form.c_str(), nullptr) != value) continue;
      const double distance = std::fabs(std::strtod(form.c_str(), nullptr) - static_cast<double>(value));
      // Read back as doubles the distances of a tie differ in their last
      // bits: a tie goes to the even digit, as the shortest form has it.
      const bool tie = found && std::fabs(distance - best) <= best * 1e-6;
      if (!found || (tie ? candidate % 2 == 0 : distance < best)) {
        found = true;
        best = distance;
        digits = c;
        exponent = scale + static_cast<int>(c.size()) - 1;
      }
    }
    if (found) break;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

}  // namespace

std::string shortest_text(float value) {
  if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
  std::string sign = std::signbit(value) ? "-" : "";
  if (std::isinf(value)) return sign + "inf";
  if (value == 0.0f) return sign + "0";
  std::string digits;
  int exponent = 0;  // of the first digit
  shortest_digits(std::fabs(value), digits, exponent);
  const int count = static_cast<int>(digits.size());

  std::string scientific = digits.substr(0, 1);
  if (count > 1) scientific += "." + digits.substr(1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  scientific += tail;

  std::string fixed;
  if (exponent < 0) {
    fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (exponent + 1 >= count) {
    // A whole number in fixed form shows its exact digits, as many as the
    // shortest digits padded with zeros.
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", static_cast<double>(std::fabs(value)));
    fixed = whole;
  } else {
    fixed = digits.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
            digits.substr(static_cast<std::size_t>(exponent + 1));
  }
  return sign + (scientific.size() < fixed.size() ? scientific : fixed);
}

std::string scientific_text(double value, int precision) {
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.*e", precision, value);
  return buffer;
}

bool read_single(const std::string& text, float& value) {
  errno = 0;
  value = std::strtof(text.c_str(), nullptr);
  return !(errno == ERANGE && std::isinf(value));
}

// strtod takes more than from_chars does (spaces, "+", hexadecimal, "inf"):
// only the decimal form goes to it.
bool read_double(std::string_view text, double& value) {
  std::size_t i = 0, digits = 0;
  if (i < text.size() && text[i] == '-') ++i;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1, exponent_digits = 0;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9') ++j, ++exponent_digits;
    if (exponent_digits > 0) i = j;
  }
  if (i != text.size()) return false;
  const std::string copy(text);
  errno = 0;
  const double read = std::strtod(copy.c_str(), nullptr);
  // Beyond the range either way; a value that is merely subnormal reads.
  if (errno == ERANGE && (std::isinf(read) || read == 0.0)) return false;
  value = read;
  return true;
}

}  // namespace c_library

#if defined(__cpp_lib_to_chars)

std::string shortest_text(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string scientific_text(double value, int precision) {
  char buffer[400];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision);
  return std::string(buffer, result.ptr);
}

bool read_single(const std::string& text, float& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  const auto res = std::from_chars(first, last, value);
  if (res.ec != std::errc::result_out_of_range) return true;
  double wide = 0.0;
  std::from_chars(first, last, wide);
  value = static_cast<float>(wide);
  return std::isfinite(value);
}

bool read_double(std::string_view text, double& value) {
  double read = 0.0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), read);
  if (r.ec != std::errc{} || r.ptr != text.data() + text.size() || !std::isfinite(read)) return false;
  value = read;
  return true;
}

#else

bool read_double(std::string_view text, double& value) { return c_library::read_double(text, value); }
std::string shortest_text(float value) { return c_library::shortest_text(value); }
std::string scientific_text(double value, int precision) { return c_library::scientific_text(value, precision); }
bool read_single(const std::string& text, float& value) { return c_library::read_single(text, value); }

#endif

}  // namespace vx
