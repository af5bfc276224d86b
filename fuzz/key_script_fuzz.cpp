// The key script of the headless runs, fed any text. A script it accepts,
// spelt again the way events.log spells its keys, gives the same keys.
// max_len: 4096

#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string script(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto keys = vx::parse_key_script(script, error);
  if (!keys) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::string spelt;
  for (const auto& key : *keys) spelt += key.spelling;
  auto again = vx::parse_key_script(spelt, error);
  if (!again || again->size() != keys->size()) std::abort();
  for (std::size_t i = 0; i < keys->size(); ++i)
    if ((*again)[i].code != (*keys)[i].code || (*again)[i].print_screen != (*keys)[i].print_screen ||
        (*again)[i].spelling != (*keys)[i].spelling)
      std::abort();
  return 0;
}
