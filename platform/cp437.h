#pragma once
// Code page 437, the character set of every text inside the system; UTF-8
// only at the platform's edge.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vx {

// The glyph of a code as Unicode: 1-31 and 127 as their pictures (☺ … ▼, ⌂);
// 0 and 255 as a space.
char32_t cp437_to_unicode(std::uint8_t code);

// The code of a Unicode character, if code page 437 has it. Space maps to 32;
// the pictures of 1-31 map back to their codes.
std::optional<std::uint8_t> unicode_to_cp437(char32_t ch);

// UTF-8 of one character.
std::string utf8(char32_t ch);

// Code page 437 bytes as UTF-8, every byte through cp437_to_unicode.
std::string cp437_to_utf8(std::string_view text);

// UTF-8 to code page 437; nullopt when the text is not valid UTF-8 or holds
// a character the code page lacks.
std::optional<std::string> utf8_to_cp437(std::string_view text);

// A text of the source (UTF-8) as code page 437; a character the code page
// lacks becomes "?".
std::string cp437(std::string_view utf8_text);

// Decodes one UTF-8 character at text[pos], advancing pos; nullopt on a bad sequence.
std::optional<char32_t> decode_utf8(std::string_view text, std::size_t& pos);

}  // namespace vx
