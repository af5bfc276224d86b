/*
 * Puts the day's figures into words for a table or a drawing. A label goes through tr() and then
 * debrief_said to become UTF-8, while a number goes through to_shown and shown_decimals to reach
 * the unit chosen before its symbol is added. debrief_day_rows sends its nine figures through one
 * local function, so a figure the logs do not tell still gives a row, with a name and nothing
 * else.
 */
#include "debrief/debrief_words.h"

#include "console/language.h"
#include "flightlog/report.h"
#include "platform/cp437.h"

namespace vx::flightlog {

std::string debrief_said(const std::string& text) { return cp437_to_utf8(text); }

std::string debrief_figure(Quantity q, double value, int decimals) {
  return figure_text(to_shown(q, static_cast<float>(value)), shown_decimals(q, decimals));
}

std::string debrief_unit(Quantity q) { return unit_symbol(units().of(q)); }

std::string debrief_quantity(Quantity q, double value, int decimals) {
  return debrief_figure(q, value, decimals) + " " + debrief_unit(q);
}

std::vector<DayRow> debrief_day_rows(const DebriefDay& day) {
  std::vector<DayRow> rows;
  // kind: 0 a quantity, 1 degrees, 2 minutes.
  auto row = [&](const std::string& name, const DayFigure& f, Quantity q, int decimals, int kind, bool turns,
                 const std::string& after = "") {
    DayRow r;
    r.name = debrief_said(name);
    if (f.known) {
      auto text = [&](double v) {
        // The degree sign is already UTF-8 here, so it must not pass through debrief_said.
        if (kind == 1) return figure_text(v, decimals) + "\xC2\xB0";
        if (kind == 2) return figure_text(v, decimals) + " min";
        return debrief_quantity(q, v, decimals);
      };
      // `after` belongs to the value alone: a spread is a width, not a height above takeoff.
      r.value = text(f.value) + after;
      r.spread = text(f.spread);
      r.behind = std::to_string(f.count) +
                 debrief_said(turns ? (f.count == 1 ? tr(" virage") : tr(" virages"))
                                    : (f.count == 1 ? tr(" phase") : tr(" phases")));
    }
    rows.push_back(r);
  };
  const std::string above = debrief_said(tr(cp437(" au-dessus du décollage")));
  row(tr("ascendance thermique"), day.thermalLift, Quantity::climb, 0, 0, false);
  row(tr(cp437("montée")), day.climb, Quantity::climb, 0, 0, false);
  row(tr("base des nuages"), day.cloudBase, Quantity::altitude, 0, 0, false, above);
  row(tr("espacement des thermiques"), day.thermalSpacing, Quantity::distance, 2, 0, false);
  row(tr("descendance entre thermiques"), day.sinkBetweenThermals, Quantity::climb, 0, 0, false);
  // With kind 1 or 2 the quantity is never read, so Quantity::speed only fills the argument here
  // and for the minutes.
  row(tr("vent venant du"), day.windFrom, Quantity::speed, 0, 1, true);
  row(tr("force du vent"), day.windSpeed, Quantity::speed, 1, 0, true);
  row(tr("minutes de thermique"), day.thermalMinutes, Quantity::speed, 1, 2, false);
  row(tr(cp437("altitude de départ")), day.startAltitude, Quantity::altitude, 0, 0, false, above);
  return rows;
}

}  // namespace vx::flightlog
