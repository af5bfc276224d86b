#include "console/units.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "console/language.h"
#include "console/number_format.h"

namespace vx {

namespace {

// The symbol alone does not identify a row: "kt" is both a speed and a climb unit, so parse_units
// matches it together with the quantity.
struct UnitInfo {
  Unit unit;
  Quantity quantity;
  // Exactly 1 is what the code tests to recognise the data's own unit, so a converted unit must
  // not have it.
  float factor;        // shown = data x factor
  const char* symbol;  // as the pilot writes it on the command line
  const char* text;    // after a number on the screens, French
};

// 1 mph = 1.609344 km/h = 0.868976 kt; 1 ft = 0.3048 m; 1 ft/min = 0.00508 m/s;
// 1 mi = 1.609344 km = 0.868976 nm; 1 lb = 0.45359237 kg; 1 in = 25.4 mm.
constexpr UnitInfo kUnits[] = {
    {Unit::mph, Quantity::speed, 1.0f, "mph", N_(" mph")},
    {Unit::kmh, Quantity::speed, 1.609344f, "km/h", N_(" km/h")},
    {Unit::knots, Quantity::speed, 0.86897624f, "kt", N_(" kt")},
    {Unit::feet, Quantity::altitude, 1.0f, "ft", N_(" pieds")},
    {Unit::metres, Quantity::altitude, 0.3048f, "m", N_(" m")},
    {Unit::fpm, Quantity::climb, 1.0f, "ft/min", N_(" pi./min.")},
    {Unit::mps, Quantity::climb, 0.00508f, "m/s", N_(" m/s")},
    {Unit::knotsClimb, Quantity::climb, 0.0098747300f, "kt", N_(" kt")},
    {Unit::miles, Quantity::distance, 1.0f, "mi", N_(" milles")},
    {Unit::km, Quantity::distance, 1.609344f, "km", N_(" km")},
    {Unit::nmiles, Quantity::distance, 0.86897624f, "nm", N_(" nm")},
    {Unit::lb, Quantity::mass, 1.0f, "lb", N_(" lb")},
    {Unit::kg, Quantity::mass, 0.45359237f, "kg", N_(" kg")},
    {Unit::inches, Quantity::length, 1.0f, "in", N_(" pouces")},
    {Unit::mm, Quantity::length, 25.4f, "mm", N_(" mm")},
};

// A unit without a row falls back to the first one, mph; a new Unit therefore needs its line in
// kUnits.
const UnitInfo& info(Unit u) {
  for (const UnitInfo& i : kUnits)
    if (i.unit == u) return i;
  return kUnits[0];
}

struct QuantityName {
  Quantity quantity;
  const char* name;
};
constexpr QuantityName kQuantities[] = {
    {Quantity::speed, "speed"},       {Quantity::altitude, "altitude"}, {Quantity::climb, "climb"},
    {Quantity::distance, "distance"}, {Quantity::mass, "mass"},         {Quantity::length, "length"},
};

// Returns the member itself, so parse_units can assign through it and UnitChoice::of can read
// through it.
Unit& slot(UnitChoice& c, Quantity q) {
  switch (q) {
    case Quantity::speed: return c.speed;
    case Quantity::altitude: return c.altitude;
    case Quantity::climb: return c.climb;
    case Quantity::distance: return c.distance;
    case Quantity::mass: return c.mass;
    case Quantity::length: return c.length;
  }
  return c.speed;
}

// Keeps empty parts: an empty text gives one, and a trailing comma adds one, which parse_units
// then refuses. The parts are views into text and last no longer than its characters.
std::vector<std::string_view> split(std::string_view text, char by) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(by, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

bool territory_counts_imperial(const std::string& locale) {
  // "en_US.UTF-8": the two letters after "_".
  const std::size_t at = locale.find('_');
  // Without a territory, an empty name, "C" and "POSIX" count as imperial, and a bare language
  // such as "fr" as metric.
  if (at == std::string::npos) return locale.empty() || locale == "C" || locale == "POSIX";
  const std::string territory = locale.substr(at + 1, 2);
  return territory == "US" || territory == "LR" || territory == "MM";
}

UnitChoice& current() {
  // Runs once, at the first call, even if that call comes from set_units. A text that parse_units
  // refuses is ignored and gives imperial. parse_units must not call units() itself, as it would
  // re-enter this initialisation while it is still running.
  static UnitChoice choice = [] {
    const char* env = std::getenv("VOLIREX_UNITS");
    if (env && *env)
      if (auto parsed = parse_units(env)) return *parsed;
    return imperial_units();
  }();
  return choice;
}

}  // namespace

// slot needs a non-const object, but the result is copied out and nothing is written through the
// cast.
Unit UnitChoice::of(Quantity q) const { return slot(const_cast<UnitChoice&>(*this), q); }

UnitChoice imperial_units() { return {}; }
// The values follow the order of the members in UnitChoice: speed, altitude, climb, distance,
// mass, length.
UnitChoice metric_units() { return {Unit::kmh, Unit::metres, Unit::mps, Unit::km, Unit::kg, Unit::mm}; }

const UnitChoice& units() { return current(); }
void set_units(const UnitChoice& choice) { current() = choice; }
bool imperial_display() { return units() == imperial_units(); }

std::optional<UnitChoice> parse_units(std::string_view text) {
  const auto words = split(text, ',');
  // Starts imperial, so "speed=kt" without a preset changes the speed and leaves the rest in the
  // data's units.
  UnitChoice choice;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view w = words[i];
    // A preset counts only as the first word, since it replaces the whole choice; further on it
    // has no "=" and makes the text invalid.
    if (i == 0 && w == "imperial") {
      choice = imperial_units();
    } else if (i == 0 && w == "metric") {
      choice = metric_units();
    } else if (i == 0 && w == "auto") {
      choice = territory_counts_imperial(locale_name("LC_MEASUREMENT")) ? imperial_units() : metric_units();
    } else {
      const std::size_t eq = w.find('=');
      if (eq == std::string_view::npos) return std::nullopt;
      const std::string_view name = w.substr(0, eq), symbol = w.substr(eq + 1);
      const QuantityName* q = nullptr;
      for (const QuantityName& n : kQuantities)
        if (name == n.name) q = &n;
      if (!q) return std::nullopt;
      const UnitInfo* u = nullptr;
      for (const UnitInfo& i : kUnits)
        if (i.quantity == q->quantity && symbol == i.symbol) u = &i;
      // A symbol of another quantity is refused as well: "speed=m" finds no row, although "m"
      // exists for altitude.
      if (!u) return std::nullopt;
      // In "metric,climb=kt" this replaces m/s by the climb knots and keeps the other metric
      // units. If a quantity comes twice, the last one wins.
      slot(choice, q->quantity) = u->unit;
    }
  }
  return choice;
}

float unit_factor(Unit u) { return info(u).factor; }
const char* unit_symbol(Unit u) { return info(u).symbol; }

float to_shown(Quantity q, float value) {
  const float f = unit_factor(units().of(q));
  return f == 1.0f ? value : value * f;
}

float from_shown(Quantity q, float shown) {
  const float f = unit_factor(units().of(q));
  // Divides by the factor that to_shown multiplies by; float rounding can still make a value
  // differ slightly after going both ways.
  return f == 1.0f ? shown : shown / f;
}

// Translated at each call, as the table holds the French text.
std::string unit_text(Quantity q) { return tr(info(units().of(q)).text); }

int shown_decimals(Quantity q, int decimals) {
  const float f = unit_factor(units().of(q));
  if (f >= 1.0f) return decimals;
  // A step of 1 in the data's unit shown in a smaller number needs the
  // decimals that keep it: 1 ft/min is 0.005 m/s, 2 decimals.
  const int needed = static_cast<int>(std::floor(std::log10(1.0f / f)));
  // The larger of the two, not their sum: a figure with 2 decimals in ft/min keeps 2 in m/s.
  // Metres, at 3.28 to the unit, need no extra decimal.
  return std::max(decimals, needed);
}

std::string format_quantity(Quantity q, float width, float decimals, float& value) {
  // Called even when its text is not used, because it rounds the caller's variable.
  const std::string own = format_fixed(width, decimals, value);
  if (unit_factor(units().of(q)) == 1.0f) return own;
  // The value keeps the rounding of its own unit whatever is shown, so that
  // the computations that follow are the same in every unit.
  return format_quantity_value(q, width, decimals, value);
}

namespace {

// The figure shown for a value in a unit other than the data's: rounded
// here, halves upward, since the fixed form without decimals keeps the whole
// part alone and a converted figure is seldom whole.
float rounded_as_shown(Quantity q, int decimals, float value) {
  const float scale = std::pow(10.0f, static_cast<float>(shown_decimals(q, decimals)));
  return std::floor(to_shown(q, value) * scale + 0.5f) / scale;
}

}  // namespace

std::string format_quantity_value(Quantity q, float width, float decimals, float value) {
  if (unit_factor(units().of(q)) == 1.0f) return format_fixed_value(width, decimals, value);
  const int shown = shown_decimals(q, static_cast<int>(decimals));
  return format_fixed_value(width, static_cast<float>(shown), rounded_as_shown(q, static_cast<int>(decimals), value));
}

std::string format_typed_quantity(Quantity q, float width, float decimals, float& value) {
  if (unit_factor(units().of(q)) == 1.0f) return format_fixed(width, decimals, value);
  // Typed in the unit shown, the value is the single of a figure of that
  // unit: kept. Any other (the default goal of 50 miles) is rounded in the
  // data's unit as ever, so that it computes as it does in imperial.
  if (from_shown(q, rounded_as_shown(q, static_cast<int>(decimals), value)) == value)
    return format_quantity_value(q, width, decimals, value);
  return format_quantity(q, width, decimals, value);
}

float typed_in_shown_decimals(Quantity q, int decimals, float typed) {
  if (unit_factor(units().of(q)) == 1.0f) return from_shown(q, typed);
  const float scale = std::pow(10.0f, static_cast<float>(shown_decimals(q, decimals)));
  return from_shown(q, std::floor(typed * scale + 0.5f) / scale);
}

void display_quantity(Display& display, Quantity q, float value, Separator separator) {
  if (unit_factor(units().of(q)) == 1.0f) return display_number(display, value, separator);
  // Whole feet and pounds, tenths of a mile or mph: the same steps in the unit shown.
  const int decimals = q == Quantity::speed || q == Quantity::distance || q == Quantity::length ? 1 : 0;
  // A climb of 200 ft/min has 0 decimals here but 2 in m/s, so 1.016 is written as 1.02.
  const float scale = std::pow(10.0f, static_cast<float>(shown_decimals(q, decimals)));
  // nearbyint follows the current rounding mode, by default halves to even, unlike the halves
  // upward of format_quantity_value.
  display_number(display, std::nearbyint(to_shown(q, value) * scale) / scale, separator);
}

}  // namespace vx
