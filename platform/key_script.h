#pragma once
// The keys a headless run types, from VOLIREX_KEYS: every character stands
// for itself (UTF-8, mapped to code page 437) except "<", which starts a named
// key, and a newline, which is ignored.

#include <optional>
#include <string>
#include <vector>

namespace vx {

struct ScriptKey {
  int code = 0;              // code page 437 code, or kInvalidKey
  bool print_screen = false;  // <PrtSc>: the platform's service, not a key
  std::string spelling;       // as events.log writes it
};

// The keys of a script, or nullopt with the reason in `error`.
std::optional<std::vector<ScriptKey>> parse_key_script(const std::string& script, std::string& error);

// How events.log spells a key code: a printable character other than space
// and "<" as itself (UTF-8), every other key as its <Name>.
std::string key_spelling(int code);

}  // namespace vx
