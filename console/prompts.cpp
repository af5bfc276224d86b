#include "console/prompts.h"

#include <cmath>
#include <functional>
#include <optional>

#include "console/fields.h"
#include "console/language.h"
#include "console/number_format.h"
#include "console/units.h"
#include "model/file_bounds.h"
#include "model/polar.h"

namespace vx {

namespace {

// Returned by the field when nothing was entered. The condition fields are at most 5 long, so five
// plain digits stop at 99999, below it.
constexpr float kNoEntry = 100000.0f;

// Stale flags by number: 1 goal, 2 X-C, 3 ballast goal, 4 ballast X-C, 5 ring.
enum : unsigned { kGoal = 1, kXc = 2, kBallastGoal = 4, kBallastXc = 8, kRing = 16 };
constexpr unsigned kCrossCountry = kGoal | kXc | kBallastGoal | kBallastXc;

// Sets flags and leaves the others as they are; nothing here clears one.
void mark_stale(FlightData& d, unsigned flags) {
  if (flags & kGoal) d.staleGoal = 1.0f;
  if (flags & kXc) d.staleXc = 1.0f;
  if (flags & kBallastGoal) d.staleBallastGoal = 1.0f;
  if (flags & kBallastXc) d.staleBallastXc = 1.0f;
  if (flags & kRing) d.staleRing = 1.0f;
}

// The quantity converts the entry from the unit shown; the status line ends
// with its unit where unitInStatus says so.
struct ConditionPrompt {
  std::string status;
  std::optional<Quantity> quantity;
  bool unitInStatus;
  float row, column, length;
  std::function<bool(const FlightData&, float)> accepted;
  float FlightData::*value;
  unsigned stale;
  int shownDecimals = -1;  // the panel's decimals for a value kept as typed
};

void run_condition(Platform& p, FlightData& d, const ConditionPrompt& prompt) {
  show_status_value(p.display(), prompt.status + (prompt.unitInStatus ? unit_text(*prompt.quantity) : ""));
  float v = read_number_field_value(p, prompt.row, prompt.column, prompt.length, kNoEntry);
  if (v == kNoEntry) return;
  if (prompt.quantity)
    v = prompt.shownDecimals >= 0 ? typed_in_shown_decimals(*prompt.quantity, prompt.shownDecimals, v)
                                  : from_shown(*prompt.quantity, v);
  if (!prompt.accepted(d, v) || !fits_data_file_after(d, [&](FlightData& t) { t.*prompt.value = v; })) {
    p.beep();
    return;
  }
  if (v != d.*prompt.value) mark_stale(d, prompt.stale);
  d.*prompt.value = v;
}

// The table is read from index 1, so speed_points is the index of its last point, not one past it.
float top_speed(const FlightData& d) { return d.speedTable[speed_points(d)]; }

// A field in the unit shown, back in the data's unit; noEntry as it came.
float read_quantity_field(Platform& p, Quantity q, float row, float column, float length, float noEntry) {
  // The marker is compared and returned unconverted, so callers can test for the same noEntry they
  // passed.
  const float v = read_number_field_value(p, row, column, length, noEntry);
  return v == noEntry ? v : from_shown(q, v);
}

}  // namespace

// Out of line: the prompts wait for keys, and in the page every line of a
// function that waits costs more.
[[gnu::noinline]] float column_after(const char* french) { return static_cast<float>(tr(french).size()) + 1.0f; }

void enter_cloud_base(Platform& p, FlightData& d) {
  run_condition(p, d,
                {tr(" inscrire l'altitude de la base des nuages"), Quantity::altitude, false, 8, column_after(N_("Nuage base ")), 5,
                 [](const FlightData& f, float v) { return v > f.minimumAltitude && v > f.startAltitude; },
                 &FlightData::cloudBase, kCrossCountry});
}

void enter_start_altitude(Platform& p, FlightData& d) {
  run_condition(p, d,
                {tr(" inscrire l'altitude du depart"), Quantity::altitude, false, 9, column_after(N_("Depart ")), 5,
                 [](const FlightData& f, float v) { return v > f.minimumAltitude && v < f.cloudBase; },
                 &FlightData::startAltitude, kCrossCountry});
}

// Both bounds are allowed and are in ft/min: 5 typed in m/s is checked as about 984.
void enter_thermal_lift(Platform& p, FlightData& d) {
  run_condition(p, d,
                {tr(" inscrire le taux d'ascendance des thermiques ( LIFT ) en"), Quantity::climb, true, 12, 22, 5,
                 [](const FlightData&, float v) { return v >= 0.0f && v <= 5000.0f; }, &FlightData::thermalLift,
                 kCrossCountry});
}

void enter_thermal_spacing(Platform& p, FlightData& d) {
  run_condition(p, d,
                {tr(" inscrire la distance entre les thermiques"), Quantity::distance, false, 13, column_after(N_("Espace de ")), 3,
                 [](const FlightData&, float v) { return v > 0.0f; }, &FlightData::thermalSpacing, kCrossCountry});
}

void enter_wind(Platform& p, FlightData& d) {
  run_condition(p, d,
                {tr(" inscrire la vitesse du vent horizontal ( - de face )  en"), Quantity::speed, true, 14, column_after(N_("Vent ")), 3,
                 [](const FlightData& f, float v) { return v < top_speed(f); }, &FlightData::windSpeed,
                 kCrossCountry | kRing});
}

// Takes a number of either sign; the panel marks a negative one " UP".
void enter_air_sink(Platform& p, FlightData& d) {
  run_condition(p, d,
                {tr(" inscrire le taux de descendance (SINK) entre les thermiques en"), Quantity::climb, true, 15, 6, 5,
                 [](const FlightData&, float) { return true; }, &FlightData::sinkBetweenThermals,
                 kCrossCountry | kRing});
}

void enter_goal_distance(Platform& p, FlightData& d) {
  run_condition(p, d,
                {tr(" inscrire la distance du BUT a parcourir"), Quantity::distance, false, 17, column_after(N_("Parcours ")), 5,
                 [](const FlightData&, float v) { return v > 0.0f; }, &FlightData::goalDistance,
                 kGoal | kBallastGoal, 1});
}

void enter_thermal_minutes(Platform& p, FlightData& d) {
  run_condition(p, d,
                {tr(" inscrire le temps d'activite thermique apres laquelle l'ascendance est nulle"), std::nullopt, false, 17, 30, 3,
                 [](const FlightData&, float v) { return v > 0.0f; }, &FlightData::thermalMinutes,
                 kXc | kBallastXc});
}

void enter_polar_wind_horizontal(Platform& p, FlightData& d) {
  run_condition(p, d,
                {tr(" inscrire la vitesse du vent horizontal ( - de face )  en"), Quantity::speed, true, 17, 17, 3,
                 [](const FlightData& f, float v) { return v < top_speed(f); }, &FlightData::polarWindHorizontal,
                 kCrossCountry});
}

void enter_ballast(Platform& p, FlightData& d, float row, float column) {
  show_status_value(p.display(),
                    tr("    inscrire le poids du ballast en") + unit_text(Quantity::mass) + tr(" ET CHANGER LA POLAIRE"));
  for (;;) {
    const float v = read_quantity_field(p, Quantity::mass, row, column, 3.0f, 1000000.0f);
    if (v == 1000000.0f) return;
    // The shift moves every point: a polar already near the bounds of a
    // data file (a sink typed in m/s) could be moved past them.
    if (std::fabs(v) >= 100.0f || !fits_data_file_after(d, [&](FlightData& t) { apply_ballast(t, v); })) {
      p.beep();
      continue;  // the same field again; the status line stays
    }
    apply_ballast(d, v);
    return;
  }
}

void enter_wing_name(Platform& p, FlightData& d) {
  show_status_value(p.display(), tr(" inscrire le nom de l'aile"));
  // Over the name on the menu's row 4, just after its word.
  const float column = column_after(N_("Aile "));
  const std::string t = read_text_field_value(p, 4.0f, column, 20.0f);
  if (t == kEscapeKey || t.empty()) return;
  // Compared unpadded: a short name always counts as a change.
  if (t != d.wingName) {
    d.wingName = pad_text(t, 20);
    d.changedFlag = 1.0f;
    d.staleGoal = 1.0f;
    d.staleXc = 1.0f;
  }
}

void enter_vne(Platform& p, FlightData& d) {
  show_status_value(p.display(), tr("  inscrire la vitesse Vne = Vitesse a Ne pas Exceder"));
  const float v = read_quantity_field(p, Quantity::speed, 7.0f, 10.0f, 2.0f, -1.0f);
  if (v < 0.0f) return;
  if (v > 55.0f || !fits_data_file_after(d, [&](FlightData& t) { t.vne = v; })) {
    p.beep();
    return;
  }
  if (v != d.vne) {
    d.vne = v;
    d.changedFlag = 1.0f;
  }
}

void enter_load(Platform& p, FlightData& d) {
  show_status_value(p.display(),
                    tr("    inscrire la charge en") + unit_text(Quantity::mass) + tr(". SANS CHANGER LA POLAIRE"));
  const float v = read_quantity_field(p, Quantity::mass, 8.0f, column_after(N_("Charge ")), 3.0f, -1.0f);
  if (v < 0.0f) return;
  // Three digits of kg hold more than the 999 lb a data file keeps.
  if (!fits_data_file_after(d, [&](FlightData& t) { t.load = v; })) {
    p.beep();
    return;
  }
  if (v != d.load) {
    d.load = v;
    d.changedFlag = 1.0f;
  }
}

void enter_polar_wind_vertical(Platform& p, FlightData& d) {
  for (;;) {
    show_status_value(p.display(), tr(" inscrire la vitesse VERTICALE du vent ( - descendant )  en") + unit_text(Quantity::climb));
    const float v = read_quantity_field(p, Quantity::climb, 18.0f, 15.0f, 5.0f, 10000.0f);
    if (v == 10000.0f) return;
    d.minSink = find_min_sink(d);
    if (!(v < -d.minSink)) {
      p.beep();
      continue;
    }
    if (std::fabs(v) > 5000.0f || !fits_data_file_after(d, [&](FlightData& t) { t.polarWindVertical = v; })) {
      p.beep();
      return;
    }
    d.polarWindVertical = v;
    return;
  }
}

int nearest_speed_point(const FlightData& d, float typed) {
  const int n = speed_points(d);
  auto shown = [&](int i) { return to_shown(Quantity::speed, d.speedTable[i]); };
  int nearest = 1;
  for (int i = 2; i <= n; ++i)
    if (std::fabs(shown(i) - typed) < std::fabs(shown(nearest) - typed)) nearest = i;  // the slower on a tie
  // Between two points the nearer is always within half their step; past
  // either end, within half the step there.
  if (n >= 2 && typed < shown(1) - 0.5f * (shown(2) - shown(1))) return 0;
  if (n >= 2 && typed > shown(n) + 0.5f * (shown(n) - shown(n - 1))) return 0;
  return nearest;
}

namespace {

std::string without_leading_spaces(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first);
}

}  // namespace

std::string typed_figure(float typed) { return without_leading_spaces(number_text(typed)); }

std::string speed_moved_note(float typed, float taken) {
  return tr(" vitesse la plus proche de la polaire : ") +
         without_leading_spaces(format_quantity_value(Quantity::speed, 4.0f, 1.0f, taken)) + unit_text(Quantity::speed) +
         tr(" (inscrit ") + typed_figure(typed) + ")";
}

std::string choose_speed(Platform& p, FlightData& d, float row, float column) {
  const float typed = read_number_field_value(p, row, column, 4.0f, 10000.0f);
  if (typed == 10000.0f) return "";
  const int n = speed_points(d);
  int found = 0;
  std::string note;
  if (unit_factor(units().speed) == 1.0f) {
    // Matched on the whole mph, the last such point counting.
    const float v = std::floor(typed);
    if (!(v > d.speedTable[n] || v < d.speedTable[1]))
      for (int i = 1; i <= n; ++i)
        if (std::floor(d.speedTable[i]) == v) found = i;
  } else {
    // The table's points are not round in km/h or kt: the nearest one is
    // taken, and the pilot told when it is not the figure typed.
    found = nearest_speed_point(d, typed);
    if (found != 0 && format_quantity_value(Quantity::speed, 4.0f, 1.0f, d.speedTable[found]) !=
                          format_fixed_value(4.0f, 1.0f, typed))
      note = speed_moved_note(typed, d.speedTable[found]);
  }
  if (found == 0) {
    p.beep();
    return "";
  }
  d.chosenSpeedIndex = static_cast<float>(found);
  d.chosenSpeed = d.speedTable[found];
  return note;
}

}  // namespace vx
