// The pilot's choice of units and language on any text (--units, --lang,
// VOLIREX_UNITS, VOLIREX_LANG): a choice is taken or refused, never anything
// else; a choice taken converts every quantity by a finite factor that
// gives the data's own figure back, and the screens' figures can be written
// in it.
// max_len: 256

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/language.h"
#include "console/units.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)vx::resolve_language(text);
  const std::optional<vx::UnitChoice> choice = vx::parse_units(text);
  if (!choice) return 0;
  vx::set_units(*choice);
  for (vx::Quantity q : {vx::Quantity::speed, vx::Quantity::altitude, vx::Quantity::climb, vx::Quantity::distance,
                         vx::Quantity::mass, vx::Quantity::length}) {
    const float factor = vx::unit_factor(choice->of(q));
    if (!(factor > 0.0f) || !std::isfinite(factor)) __builtin_trap();
    for (float value : {0.0f, 1.0f, -205.0f, 4500.0f}) {
      const float back = vx::from_shown(q, vx::to_shown(q, value));
      if (!(std::fabs(back - value) <= 1e-5f * (1.0f + std::fabs(value)))) __builtin_trap();
      if (vx::format_quantity_value(q, 8.0f, 1.0f, value).empty()) __builtin_trap();
    }
  }
  vx::set_units(vx::imperial_units());
  return 0;
}
