/*
 * Writes a wing's settings, its best glide and least sink, and its table of points as lines of
 * text. One overload takes a Units value and converts each figure itself; the other takes a
 * UnitChoice, puts it in force for the length of the call and formats through the shared quantity
 * functions. Both run the searches on a copy of the flight data and read the results back from it,
 * so the searches must come before the rows that show them. The points are printed from the
 * caller's data.
 */
#include "wing/show.h"

#include <cmath>

#include "console/language.h"
#include "console/units.h"
#include "console/number_format.h"
#include "model/polar.h"
#include "platform/cp437.h"
#include "wing/input.h"

namespace vx::wing {

std::vector<std::string> show_wing(const FlightData& start, Units units) {
  FlightData d = start;
  // Only km/h with m/s counts as metric here: knots with ft/min still shows its weights in pounds.
  const bool metric = units == Units::kmh_ms;
  const std::string weight = metric ? " kg" : " lb";
  // Pounds as the menu shows them, kilograms to a tenth.
  auto mass = [&](float lb) {
    // trim returns a view, so the std::string copy keeps the text alive after the formatted value
    // is gone, and gives both branches one type.
    return metric ? decimal_text(lb / kLbPerKg, 1) : std::string(trim(format_fixed_value(3.0f, 0.0f, lb)));
  };

  // The words in the language chosen (the programs' catalogue).
  auto word = [](const char* french) { return cp437_to_utf8(tr(french)) + " "; };
  const std::string sinkWords = word(N_("taux de chute minimum ="));
  std::vector<std::string> out;
  out.push_back(word(N_("Aile")) + cp437_to_utf8(trim_right(d.wingName)));
  out.push_back(word(N_("Charge")) + mass(d.load) + weight);
  out.push_back(word(N_("Ballast")) + mass(d.ballast) + weight);
  out.push_back(word(N_("Max. Vne")) + (units == Units::mph_fpm ? std::string(trim(format_fixed_value(2.0f, 0.0f, d.vne)))
                                                       : decimal_text(mph_to_speed(d.vne, units), 1)) +
                " " + speed_unit(units));

  // The menu's two rows: the searches in the table's own units, then shown.
  find_best_glide(d, 0.0f, 0.0f);
  const float minimum = find_min_sink(d);
  if (units == Units::mph_fpm) {
    out.push_back(word(N_("L/D max =")) + format_fixed(5.0f, 2.0f, d.ldMax) + " @ " + number_text(d.ldMaxSpeed) + " " +
                  kUnitMph);
    out.push_back(sinkWords + format_fixed_value(7.0f, 2.0f, minimum) + cp437_to_utf8(tr(kUnitFpm)) + " @ " +
                  number_text(d.minSinkSpeed) + " " + kUnitMph);
  } else {
    // The searches work in mph and ft/min whatever the units asked for, so their results are
    // converted here, at the point of display.
    out.push_back(word(N_("L/D max =")) + format_fixed(5.0f, 2.0f, d.ldMax) + " @ " +
                  decimal_text(mph_to_speed(d.ldMaxSpeed, units), 1) + " " + speed_unit(units));
    out.push_back(sinkWords +
                  format_fixed_value(7.0f, 2.0f, static_cast<float>(fpm_to_sink(minimum, units))) + " " +
                  sink_unit(units) + " @ " + decimal_text(mph_to_speed(d.minSinkSpeed, units), 1) + " " +
                  speed_unit(units));
  }

  out.push_back("points (" + speed_unit(units) + ", " + sink_unit(units) + "):");
  const int n = speed_points(d);
  int shown = 0;
  // The table is read from index 1 to n inclusive. A sink of exactly 0 marks a speed without data
  // and is skipped, so `shown` can end lower than n.
  for (int i = 1; i <= n; ++i) {
    if (start.sinkTable[i] == 0.0f) continue;
    ++shown;
    // Sinks in m/s are small numbers and need three decimals: with one, -0.823 and -0.78 would
    // both read -0.8. In ft/min one decimal is enough.
    out.push_back("  " + decimal_text(mph_to_speed(start.speedTable[i], units), 2) + ", " +
                  decimal_text(fpm_to_sink(start.sinkTable[i], units), metric ? 3 : 1));
  }
  if (shown == 0) out.push_back("  (none with data)");
  return out;
}

namespace {

// The screens' units in force while the rows are written, and the tool's
// own (imperial) again after.
class UnitsFor {
 public:
  // The old choice is saved in the initializer, before the body replaces it. The destructor puts
  // it back on an exception as well as on a normal return; copying is deleted because a second
  // object would restore the units again at its own end.
  explicit UnitsFor(const UnitChoice& u) : before_(units()) { set_units(u); }
  ~UnitsFor() { set_units(before_); }
  UnitsFor(const UnitsFor&) = delete;
  UnitsFor& operator=(const UnitsFor&) = delete;

 private:
  UnitChoice before_;
};

}  // namespace

std::vector<std::string> show_wing(const FlightData& start, const UnitChoice& choice) {
  // The guard needs a name: an unnamed temporary would be destroyed at the end of this statement,
  // and the rows would be written in the previous units. It must also come before the first call
  // that formats a quantity.
  const UnitsFor in(choice);
  FlightData d = start;
  auto word = [](const char* french) { return cp437_to_utf8(tr(french)) + " "; };
  auto unit = [](Quantity q) { return cp437_to_utf8(unit_text(q)); };
  // A figure as the menu writes it: whole pounds or kilograms, a speed to
  // the tenth of its unit.
  auto whole = [](Quantity q, float width, float value) { return std::string(trim(format_quantity_value(q, width, 0.0f, value))); };
  // Scaling by 10, rounding and dividing back keeps one decimal: 37.26 becomes 372.6, then 373,
  // then 37.3.
  auto speed = [](float mph) {
    return std::string(trim(number_text(std::nearbyint(to_shown(Quantity::speed, mph) * 10.0f) / 10.0f)));
  };
  std::vector<std::string> out;
  out.push_back(word(N_("Aile")) + cp437_to_utf8(trim_right(d.wingName)));
  out.push_back(word(N_("Charge")) + whole(Quantity::mass, 3.0f, d.load) + unit(Quantity::mass));
  out.push_back(word(N_("Ballast")) + whole(Quantity::mass, 3.0f, d.ballast) + unit(Quantity::mass));
  out.push_back(word(N_("Max. Vne")) + whole(Quantity::speed, 2.0f, d.vne) + unit(Quantity::speed));

  find_best_glide(d, 0.0f, 0.0f);
  float minimum = find_min_sink(d);
  out.push_back(word(N_("L/D max =")) + format_fixed(5.0f, 2.0f, d.ldMax) + " @ " + speed(d.ldMaxSpeed) +
                unit(Quantity::speed));
  out.push_back(word(N_("taux de chute minimum =")) + format_quantity(Quantity::climb, 7.0f, 2.0f, minimum) +
                unit(Quantity::climb) + " @ " + speed(d.minSinkSpeed) + unit(Quantity::speed));

  // A climb unit with a factor below 1 gives small figures, so its sinks get three decimals below
  // and the others one.
  const bool smallClimb = unit_factor(choice.climb) < 1.0f;
  out.push_back(std::string("points (") + unit_symbol(choice.speed) + ", " + unit_symbol(choice.climb) + "):");
  int shown = 0;
  for (int i = 1; i <= speed_points(d); ++i) {
    // The same rule as in the other overload: a sink of 0 means no data at that speed.
    if (start.sinkTable[i] == 0.0f) continue;
    ++shown;
    out.push_back("  " + decimal_text(to_shown(Quantity::speed, start.speedTable[i]), 2) + ", " +
                  decimal_text(to_shown(Quantity::climb, start.sinkTable[i]), smallClimb ? 3 : 1));
  }
  if (shown == 0) out.push_back("  (none with data)");
  return out;
}

}  // namespace vx::wing
