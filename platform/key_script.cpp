/*
 * Turns a script of typed characters and <Name> keys into a list of keys, and spells key codes
 * back as text. The parser walks the script by byte position: a newline is skipped, a name goes
 * through the lookup, and other text is decoded as UTF-8 and mapped to code page 437. The first
 * bad key rejects the whole script, with the reason in the error string.
 */
#include "platform/key_script.h"

#include <map>

#include "platform/cp437.h"
#include "platform/platform.h"

namespace vx {

namespace {

std::optional<ScriptKey> named_key(const std::string& name) {
  static const std::map<std::string, int> codes = {
      {"Esc", kKeyEsc}, {"Enter", kKeyEnter}, {"BS", kKeyBackspace}, {"Space", 32}, {"lt", '<'}};
  if (auto found = codes.find(name); found != codes.end())
    return ScriptKey{found->second, false, key_spelling(found->second)};
  // The letter's place in the alphabet is the code, so <C-m> gives 13, the same key as <Enter>,
  // and is spelled that way.
  if (name.size() == 3 && name[0] == 'C' && name[1] == '-' && name[2] >= 'a' && name[2] <= 'z') {
    int code = name[2] - 'a' + 1;
    return ScriptKey{code, false, key_spelling(code)};
  }
  // These share kInvalidKey, so the spelling is taken from the name; key_spelling would give
  // <Invalid> for each.
  if (name == "Up" || name == "Down" || name == "Left" || name == "Right")
    return ScriptKey{kInvalidKey, false, "<" + name + ">"};
  for (int f = 1; f <= 12; ++f)
    if (name == "F" + std::to_string(f)) return ScriptKey{kInvalidKey, false, "<" + name + ">"};
  if (name == "PrtSc") return ScriptKey{kInvalidKey, true, "<PrtSc>"};
  return std::nullopt;
}

}  // namespace

std::string key_spelling(int code) {
  // Backspace and Enter, 8 and 13, also lie in the control range 1 to 26, so they must be matched
  // before it.
  switch (code) {
    case kKeyBackspace: return "<BS>";
    case kKeyEnter: return "<Enter>";
    case kKeyEsc: return "<Esc>";
    case ' ': return "<Space>";
    case '<': return "<lt>";
    default: break;
  }
  if (code >= 1 && code <= 26) return std::string("<C-") + static_cast<char>('a' + code - 1) + ">";
  if (code <= 0 || code > 255) return "<Invalid>";
  // Shown as a space, typed as the non-breaking space it is.
  if (code == 255) return utf8(U'\u00A0');
  return utf8(cp437_to_unicode(static_cast<std::uint8_t>(code)));
}

std::optional<std::vector<ScriptKey>> parse_key_script(const std::string& script, std::string& error) {
  std::vector<ScriptKey> keys;
  std::size_t pos = 0;
  while (pos < script.size()) {
    if (script[pos] == '\n') {
      ++pos;
      continue;
    }
    if (script[pos] == '<') {
      std::size_t close = script.find('>', pos + 1);
      if (close == std::string::npos) {
        error = "unclosed '<' at byte " + std::to_string(pos + 1) + " of the key script";
        return std::nullopt;
      }
      std::string name = script.substr(pos + 1, close - pos - 1);
      auto key = named_key(name);
      if (!key) {
        error = "unknown key name <" + name + "> in the key script";
        return std::nullopt;
      }
      keys.push_back(*key);
      pos = close + 1;
      continue;
    }
    std::size_t start = pos;
    auto ch = decode_utf8(script, pos);
    if (!ch) {
      error = "the key script is not valid UTF-8 at byte " + std::to_string(start + 1);
      return std::nullopt;
    }
    auto code = unicode_to_cp437(*ch);
    // 0 is kInvalidKey, so a NUL character is refused rather than passed on as a key.
    if (!code || *code == 0) {
      error = "character '" + script.substr(start, pos - start) + "' of the key script is not in code page 437";
      return std::nullopt;
    }
    keys.push_back(ScriptKey{*code, false, key_spelling(*code)});
  }
  return keys;
}

}  // namespace vx
