#include "console/fields.h"

#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/failure.h"
#include "platform/float_text.h"

namespace vx {

namespace {

constexpr int kStatusRow = 25;
constexpr std::size_t kStatusWidth = 79;  // column 80 of row 25 is never written

bool is_digit(int key) { return key >= '0' && key <= '9'; }

// A key as a code page 437 byte; keys without a character come as 0.
bool has_character(int key) { return key > 0 && key <= 255; }

void put_at(Display& display, int row, int column, std::string_view text) {
  display.locate(row, column);
  display.print(text);
}

// The buffer holds an optional "-", digits and at most one ".". Without any
// digit it reads as 0.
float read_buffer(const std::string& buffer) {
  if (buffer.find_first_of("0123456789") == std::string::npos) return 0.0f;
  float value = 0.0f;
  // Beyond the range of a single overflow fails; a tiny value is what the
  // single nearest to it holds.
  if (!read_single(buffer, value)) raise_failure(6);
  return value + 0.0f;  // "-0" reads as 0
}

// Backspace in either field: one position back (a beep at the first), the
// buffer cut to what stands before it and an underscore put back there.
void rub_out(Platform& platform, int row, int column, int& pos, std::string& buffer) {
  if (pos > 1) {
    --pos;
  } else {
    platform.beep();
  }
  buffer.resize(static_cast<std::size_t>(pos - 1));
  put_at(platform.display(), row, column + pos - 1, "_");
}

}  // namespace

float read_number_field(Platform& platform, float& row, float& column, float& length,
                        float& noEntry) {
  std::string buffer;
  length = std::floor(length);
  if (!(length > 0.0f)) return noEntry;  // nothing to draw, nothing to read
  const int r = idx(row);
  const int c = idx(column);
  Display& display = platform.display();
  put_at(display, r, c, std::string(static_cast<std::size_t>(length), '_'));

  int pos = 1;
  bool point = false;
  for (;;) {
    const int key = platform.read_key();
    if (key == kKeyEsc) return noEntry;
    if (key == kKeyEnter) break;
    if (key == kKeyBackspace) {
      if (!buffer.empty() && buffer.back() == '.') point = false;
      rub_out(platform, r, c, pos, buffer);
      continue;
    }
    const bool accepted = is_digit(key) || (key == '.' && !point) || (key == '-' && pos == 1);
    if (!accepted) {
      platform.beep();
      continue;
    }
    const char ch = static_cast<char>(key);
    put_at(display, r, c + pos - 1, std::string_view(&ch, 1));
    if (ch == '.') point = true;
    buffer += ch;
    ++pos;
    if (static_cast<float>(pos) > length) break;  // full: no Enter needed
  }
  if (buffer.empty()) return noEntry;
  return read_buffer(buffer);
}

float read_number_field_value(Platform& platform, float row, float column, float length,
                              float noEntry) {
  return read_number_field(platform, row, column, length, noEntry);
}

std::string read_text_field(Platform& platform, float& row, float& column, float& length) {
  std::string buffer;
  length = std::floor(length);
  if (!(length > 0.0f)) return buffer;
  const int r = idx(row);
  const int c = idx(column);
  Display& display = platform.display();
  put_at(display, r, c, std::string(static_cast<std::size_t>(length), '_'));

  int pos = 1;
  for (;;) {
    const int key = platform.read_key();
    if (key == kKeyEsc) return kEscapeKey;
    if (key == kKeyEnter) return buffer;
    if (key == kKeyBackspace) {
      rub_out(platform, r, c, pos, buffer);
      continue;
    }
    if (!has_character(key)) {  // cursor and function keys
      platform.beep();
      continue;
    }
    const char ch = static_cast<char>(key);
    put_at(display, r, c + pos - 1, std::string_view(&ch, 1));
    buffer += ch;
    ++pos;
    if (static_cast<float>(pos) > length) return buffer;
  }
}

std::string read_text_field_value(Platform& platform, float row, float column, float length) {
  return read_text_field(platform, row, column, length);
}

void wait_key(Platform& platform, FlightData& d) {
  const int key = platform.read_key();
  char ch = has_character(key) ? static_cast<char>(key) : '\0';
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  d.menuKey = std::string(1, ch);
}

void show_status(Display& display, std::string& text) {
  if (text.size() > kStatusWidth) text.resize(kStatusWidth);
  const int row = display.cursor_row();
  const int column = display.cursor_column();
  put_at(display, kStatusRow, 1, std::string(kStatusWidth, ' '));
  put_at(display, kStatusRow, 1, text);
  display.locate(row, column);
}

void show_status_value(Display& display, std::string text) { show_status(display, text); }

}  // namespace vx
