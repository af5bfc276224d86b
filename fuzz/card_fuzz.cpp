// The cockpit card's options on any figures (--reserve, --card-wind,
// --card-distance, --card-size, --units, the cloud base of the file, and the
// air of a high takeoff):
// a request is refused with its reason, in the tools' words and the
// screens', or gives a card of finite figures laid out on its page; never
// anything else. The figures come as the bytes of singles, so NaN,
// infinities and denormals come too.
// max_len: 256
// runs: 50% (each card computes every setting in three winds)

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "card/card.h"
#include "card/card_print.h"
#include "console/units.h"
#include "model/flight_data.h"
#include "platform/failure.h"

namespace {

float single_at(const uint8_t* data, size_t size, size_t k) {
  float value = 0.0f;
  if (size >= 4 * (k + 1)) std::memcpy(&value, data + 4 * k, sizeof value);
  return value;
}

bool finite_all(const std::vector<float>& values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t fixed = 4 * 4 + 1;
  const std::string unitsText = size > fixed ? std::string(reinterpret_cast<const char*>(data) + fixed, size - fixed) : "";
  const vx::UnitChoice units = vx::parse_units(unitsText).value_or(vx::imperial_units());
  vx::set_units(units);
  vx::FlightData d;
  vx::set_defaults(d);
  d.cloudBase = single_at(data, size, 3) == 0.0f ? d.cloudBase : single_at(data, size, 3);
  vx::CardRequest r = vx::card_request_in(units);
  if (size >= 4) r.reserve = single_at(data, size, 0);
  if (size >= 8) r.wind = single_at(data, size, 1);
  if (size >= 12) r.distance = single_at(data, size, 2);
  if (size >= fixed) r.size = data[fixed - 1] & 1 ? vx::CardSize::small : vx::CardSize::large;
  // The card through the air of a high takeoff, its speeds read true or not.
  if (size >= fixed && (data[fixed - 1] & 2)) {
    d.air.on = true;
    d.air.elevation = 8000.0f;
    if (data[fixed - 1] & 4) d.air.speeds = vx::SpeedReading::true_;
  }

  const std::string problem = vx::card_problem(d, r);
  if ((problem.empty()) != vx::card_problem_shown(d, r).empty()) __builtin_trap();
  if (!problem.empty()) {
    vx::set_units(vx::imperial_units());
    return 0;
  }
  try {
    const vx::Card card = vx::compute_card(d, r);
    if (card.settings.empty() || card.distances.empty()) __builtin_trap();
    if (!finite_all(card.settings) || !finite_all(card.distances)) __builtin_trap();
    for (const vx::Card::Speed& s : card.cruise)
      if (!std::isfinite(s.speed)) __builtin_trap();
    if (d.air.on == card.heights.empty()) __builtin_trap();
    for (const vx::Card::Height& h : card.heights)
      for (const vx::Card::Speed& s : h.cruise)
        if (!std::isfinite(s.speed) || !std::isfinite(s.trueSpeed)) __builtin_trap();
    for (const vx::Card::Final& f : card.finals)
      for (const vx::Card::Column& c : f.columns)
        if (!std::isfinite(c.speed) || !std::isfinite(c.glideRatio) || !finite_all(c.altitude)) __builtin_trap();
    // A card too full for its figures is refused with its reason, never laid out empty.
    std::string tooFull;
    const std::optional<vx::CardPrint> page = vx::layout_card(d, card, vx::Paper::a4, "2027-01-01", tooFull);
    if (page ? page->rows.empty() : tooFull.empty()) __builtin_trap();
  } catch (const vx::Failure&) {
    // A computation's failure, as the screens meet it: the card says so.
  }
  vx::set_units(vx::imperial_units());
  return 0;
}
