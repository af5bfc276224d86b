/*
 * Converts text between code page 437 bytes and UTF-8, with single Unicode characters as the
 * middle step. Going out, each byte is looked up by cp437_to_unicode and encoded by utf8. Coming
 * in, decode_utf8 takes one character and moves the position, then unicode_to_cp437 searches the
 * same two tables backwards. The two inward conversions differ only on failure: utf8_to_cp437
 * gives up on the whole text, while cp437 puts a question mark and goes on.
 */
#include "platform/cp437.h"

#include <array>

namespace vx {

namespace {

// Indexed by the code itself, 0 to 31.
constexpr std::array<char32_t, 32> kLow = {
    U' ',     U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
    U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
    U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
    U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};

// Indexed by code less 128, so the order of the entries is the mapping in both directions.
constexpr std::array<char32_t, 128> kHigh = {
    U'\u00C7', U'\u00FC', U'\u00E9', U'\u00E2', U'\u00E4', U'\u00E0', U'\u00E5', U'\u00E7',
    U'\u00EA', U'\u00EB', U'\u00E8', U'\u00EF', U'\u00EE', U'\u00EC', U'\u00C4', U'\u00C5',
    U'\u00C9', U'\u00E6', U'\u00C6', U'\u00F4', U'\u00F6', U'\u00F2', U'\u00FB', U'\u00F9',
    U'\u00FF', U'\u00D6', U'\u00DC', U'\u00A2', U'\u00A3', U'\u00A5', U'\u20A7', U'\u0192',
    U'\u00E1', U'\u00ED', U'\u00F3', U'\u00FA', U'\u00F1', U'\u00D1', U'\u00AA', U'\u00BA',
    U'\u00BF', U'\u2310', U'\u00AC', U'\u00BD', U'\u00BC', U'\u00A1', U'\u00AB', U'\u00BB',
    U'\u2591', U'\u2592', U'\u2593', U'\u2502', U'\u2524', U'\u2561', U'\u2562', U'\u2556',
    U'\u2555', U'\u2563', U'\u2551', U'\u2557', U'\u255D', U'\u255C', U'\u255B', U'\u2510',
    U'\u2514', U'\u2534', U'\u252C', U'\u251C', U'\u2500', U'\u253C', U'\u255E', U'\u255F',
    U'\u255A', U'\u2554', U'\u2569', U'\u2566', U'\u2560', U'\u2550', U'\u256C', U'\u2567',
    U'\u2568', U'\u2564', U'\u2565', U'\u2559', U'\u2558', U'\u2552', U'\u2553', U'\u256B',
    U'\u256A', U'\u2518', U'\u250C', U'\u2588', U'\u2584', U'\u258C', U'\u2590', U'\u2580',
    U'\u03B1', U'\u00DF', U'\u0393', U'\u03C0', U'\u03A3', U'\u03C3', U'\u00B5', U'\u03C4',
    U'\u03A6', U'\u0398', U'\u03A9', U'\u03B4', U'\u221E', U'\u03C6', U'\u03B5', U'\u2229',
    U'\u2261', U'\u00B1', U'\u2265', U'\u2264', U'\u2320', U'\u2321', U'\u00F7', U'\u2248',
    U'\u00B0', U'\u2219', U'\u00B7', U'\u221A', U'\u207F', U'\u00B2', U'\u25A0', U' '};

}  // namespace

char32_t cp437_to_unicode(std::uint8_t code) {
  if (code < 32) return kLow[code];
  if (code == 127) return U'\u2302';
  if (code < 127) return code;
  return kHigh[code - 128];
}

// Control characters such as a line feed are in neither table and give nullopt; only the pictures
// map to codes 1 to 31.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch) {
  // Tested first, so a space gives 32 and never the blank entries for 0 and 255.
  if (ch >= 32 && ch < 127) return static_cast<std::uint8_t>(ch);
  if (ch == U'\u2302') return 127;
  for (int c = 1; c < 32; ++c)
    if (kLow[c] == ch) return static_cast<std::uint8_t>(c);
  for (int c = 0; c < 127; ++c)  // 255 (non-breaking space) is shown as a space and not typed
    if (kHigh[c] == ch) return static_cast<std::uint8_t>(128 + c);
  if (ch == U'\u00A0') return 255;
  return std::nullopt;
}

// The lead byte carries the length and the top bits, each later byte six more bits: U+00E9 gives
// 0xC3 (0xC0 | 3), then 0xA9 (0x80 | 0x29).
std::string utf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
  return out;
}

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  for (char c : text) out += utf8(cp437_to_unicode(static_cast<std::uint8_t>(c)));
  return out;
}

// On failure pos stays where it was, so a caller that wants to continue must step forward itself.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos) {
  if (pos >= text.size()) return std::nullopt;
  auto b0 = static_cast<unsigned char>(text[pos]);
  int extra = 0;
  char32_t ch = 0;
  if (b0 < 0x80) {
    ch = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    ch = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    ch = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    ch = b0 & 0x07;
  } else {
    // A continuation byte (0x80 to 0xBF) cannot start a character.
    return std::nullopt;
  }
  // The last byte needed is at pos + extra: a two-byte character starting at 4 in a text of 5
  // bytes is cut short.
  if (pos + extra >= text.size() && extra > 0) return std::nullopt;
  for (int k = 1; k <= extra; ++k) {
    auto b = static_cast<unsigned char>(text[pos + k]);
    if ((b & 0xC0) != 0x80) return std::nullopt;
    ch = (ch << 6) | (b & 0x3F);
  }
  pos += extra + 1;
  return ch;
}

std::optional<std::string> utf8_to_cp437(std::string_view text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < text.size()) {
    auto ch = decode_utf8(text, pos);
    if (!ch) return std::nullopt;
    auto code = unicode_to_cp437(*ch);
    if (!code) return std::nullopt;
    out += static_cast<char>(*code);
  }
  return out;
}

std::string cp437(std::string_view utf8_text) {
  std::string out;
  std::size_t pos = 0;
  while (pos < utf8_text.size()) {
    auto ch = decode_utf8(utf8_text, pos);
    // Without this step the loop would never end. Each undecodable byte gets its own question
    // mark, whereas a valid character the code page lacks gets one for all its bytes.
    if (!ch) {
      ++pos;
      out += '?';
      continue;
    }
    auto code = unicode_to_cp437(*ch);
    out += code ? static_cast<char>(*code) : '?';
  }
  return out;
}

}  // namespace vx
