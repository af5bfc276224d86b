/*
 * Turns raw input bytes into lines, fields and finite numbers, and limits how much is read. Text
 * goes from the size check through text_lines, comma_fields and number_field; trim returns a view
 * into its argument, which must outlive it. Oversized input throws InputError, while number_field
 * returns nullopt and leaves the message to its caller. InputError escapes control characters
 * through printable, so a newline in a file name cannot split a message.
 */
#include "wing/input.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <system_error>

#include "platform/float_text.h"

namespace vx::wing {

namespace {

std::string where(const std::string& file, int line) {
  return line > 0 ? file + ":" + std::to_string(line) : file;
}

}  // namespace

InputError::InputError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(printable(where(file, line) + ": " + message)), file_(file), line_(line) {}

namespace {

// The length of the control character at `pos`, 0 when there is none.
std::size_t control_at(std::string_view text, std::size_t pos) {
  const unsigned char c = static_cast<unsigned char>(text[pos]);
  if (c < 0x20 || c == 0x7f) return 1;
  // U+0080 to U+009F are encoded as c2 followed by 80 to 9f. The lead byte has to be checked,
  // since the same second bytes occur in ordinary letters: É is c3 89.
  if (c == 0xc2 && pos + 1 < text.size()) {
    const unsigned char next = static_cast<unsigned char>(text[pos + 1]);
    if (next >= 0x80 && next <= 0x9f) return 2;
  }
  return 0;
}

}  // namespace

std::string printable(std::string_view text) {
  std::string out;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t n = control_at(text, pos);
    if (n == 0) {
      out += text[pos++];
      continue;
    }
    for (std::size_t k = 0; k < n; ++k, ++pos) {
      char hex[8];
      // Where char is signed, 0x85 without the cast would widen to a negative int and print as
      // ffffff85.
      std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[pos]));
      out += hex;
    }
  }
  return out;
}

char32_t first_control(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size(); ++pos) {
    const std::size_t n = control_at(text, pos);
    if (n == 1) return static_cast<unsigned char>(text[pos]);
    if (n == 2) return static_cast<unsigned char>(text[pos + 1]);
  }
  return 0;
}

std::string read_text_input(const FileSystem& files, const std::string& path, std::size_t largest,
                            const std::string& what) {
  std::string text;
  read_text_input(files, path, largest, what, text);
  return text;
}

namespace {
InputError input_larger_than(const std::string& path, std::size_t largest, const std::string& what) {
  return InputError(path, 0, "larger than " + std::to_string(largest >> 20) + " MiB, more than " + what);
}
}  // namespace

void read_text_input(const FileSystem& files, const std::string& path, std::size_t largest, const std::string& what,
                     std::string& into) {
  // Asking for one byte past the limit tells a file of exactly `largest` bytes, which passes, from
  // a longer one.
  files.read(path, largest + 1, into);
  if (into.size() > largest) {
    into.clear();
    throw input_larger_than(path, largest, what);
  }
}

std::string bounded_text_input(std::string bytes, const std::string& path, std::size_t largest,
                               const std::string& what) {
  if (bytes.size() > largest) throw input_larger_than(path, largest, what);
  return bytes;
}

// Blank lines are kept, so index + 1 is the line number for messages: "a\n\nb\n" gives three
// lines, the last newline adding none.
std::vector<std::string> text_lines(std::string_view text) {
  // Spreadsheets often begin a file they save as UTF-8 with a byte-order mark.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    out.emplace_back(line);
    start = end + 1;
  }
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Empty fields are kept: "1,2," gives three and an empty line gives one, so callers can check the
// count strictly.
std::vector<std::string> comma_fields(std::string_view line) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
    out.emplace_back(trim(line.substr(start, end - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::optional<double> number_field(std::string_view field) {
  if (!field.empty() && field.front() == '+') {
    field.remove_prefix(1);
    // Without this test "+-5" would be read as -5 once the plus is gone.
    if (!field.empty() && field.front() == '-') return std::nullopt;
  }
  double value = 0.0;
  if (!read_double(field, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string decimal_text(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string s = buffer;
  // Zeros are cut only when there is a point, so 90 with 0 decimals stays "90" and does not become
  // "9".
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A small negative value prints as "-0.00", which the cuts above reduce to "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace vx::wing
