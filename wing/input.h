#pragma once
// What the polar readers share: the one-line error that names the file and
// the line, and the strict reading of a number field.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vx::wing {

// Bad input: "FILE:LINE: message", or "FILE: message" when no line is to blame.
// An input that is refused: "FILE:LINE: why", one line that a terminal
// shows as it is (control characters in it written as \xNN, see printable).
class InputError : public std::runtime_error {
 public:
  InputError(const std::string& file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

// The lines of a text, without their "\n" or "\r\n" and without a leading
// UTF-8 byte-order mark.
std::vector<std::string> text_lines(std::string_view text);

// Spaces and tabs off both ends.
std::string_view trim(std::string_view s);

// The fields of a line split at each comma, trimmed.
std::vector<std::string> comma_fields(std::string_view line);

// The whole field as a finite number in the C locale (a leading "+" allowed);
// nullopt otherwise.
std::optional<double> number_field(std::string_view field);

// The most a text input (.plr, points, IGC) may hold: a day of one-second
// fixes with every extension a logger writes is a few MiB, a polar a few
// hundred bytes; a larger file is refused before it is read.
constexpr std::size_t kLargestTextInput = 16u << 20;

// The text of an input file, read up to `largest` bytes: a larger file is
// an InputError naming it, without being read whole. File failures are
// raised as FileSystem::read raises them.
std::string read_text_input(const FileSystem& files, const std::string& path,
                            std::size_t largest = kLargestTextInput,
                            const std::string& what = "any polar or flight log");
// The same into `into`, whose room is kept from one input to the next.
void read_text_input(const FileSystem& files, const std::string& path, std::size_t largest, const std::string& what,
                     std::string& into);
// The same bound on bytes the page has read already (at most `largest` + 1).
std::string bounded_text_input(std::string bytes, const std::string& path, std::size_t largest,
                               const std::string& what);

// No figure of a polar comes near this (km/h, m/s, ft/min, kg, litres): a
// larger one is a mistake, and could not be held as a single either.
constexpr double kLargestFigure = 100000.0;

// The text with every control character (C0, DEL, and C1 written in UTF-8)
// as \xNN, its bytes: what an input holds can then be shown on a terminal
// without a byte of it taken as a command.
std::string printable(std::string_view text);
// The first control character of a text (as printable takes them), or 0.
char32_t first_control(std::string_view text);

// A number for a text file: up to `decimals` decimals, trailing zeros cut
// ("57.41", "-0.8231", "90").
std::string decimal_text(double value, int decimals);

}  // namespace vx::wing
