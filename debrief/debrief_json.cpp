/*
 * Turns a finished debrief into two renderings, a JSON tree and lines of text, without analysing
 * the log again. Both start from the same records, whose phases are mostly in metres and m/s while
 * the day and totals are mostly in feet, ft/min, mph and miles, so phase values are converted to
 * the latter before the chosen display unit is applied. In the JSON the plain key keeps the
 * model's unit and a suffixed twin carries the chosen one; the text shows figures through the
 * shared word helpers. One log gives its flight, day and totals together, while several give each
 * flight its own part and the day once for them all.
 */
#include "debrief/debrief_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "console/language.h"
#include "console/units.h"
#include "debrief/debrief_words.h"
#include "platform/cp437.h"
#include "flightlog/fit.h"
#include "flightlog/report.h"
#include "wing/units.h"

namespace vx::flightlog {

namespace {

using nlohmann::json;


// Scales, rounds to the nearest whole and scales back, halves going away from zero: 12.34 with 1
// decimal becomes 123.4, then 123, then 12.3.
double rounded(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

// A member and, when the units chosen differ, its twin named with the unit
// ("climb_ms").
void put_figure(json& j, const std::string& key, double value, int decimals, std::optional<Quantity> q) {
  // The plain key is written whatever units are chosen, so a reader of the JSON can rely on it
  // being in the model's unit.
  j[key] = rounded(value, decimals);
  // No quantity means a figure with no unit to choose, such as degrees or minutes. A factor of 1
  // means the chosen unit is already the model's, and a twin would only repeat the value.
  if (!q || unit_factor(units().of(*q)) == 1.0f) return;
  std::string suffix = unit_symbol(units().of(*q));
  // The slash is dropped to keep the key a plain word: "m/s" gives the suffix "ms".
  suffix.erase(std::remove(suffix.begin(), suffix.end(), '/'), suffix.end());
  // Converted from the full value, not from the rounded one above, and with two more decimals
  // because the twin's unit can be much coarser: a climb of 400 ft/min at 0 decimals gives 2.03 in
  // m/s, where 0 decimals would leave only 2.
  j[key + "_" + suffix] = rounded(to_shown(*q, static_cast<float>(value)), decimals + 2);
}

// An unknown figure becomes null rather than zeros, so its key stays in the day object and cannot
// be mistaken for a measured 0. The spread goes through the same conversion as the value, hence
// has its own twin.
json day_figure(const DayFigure& f, int decimals, std::optional<Quantity> q) {
  if (!f.known) return nullptr;
  json j;
  put_figure(j, "value", f.value, decimals, q);
  put_figure(j, "spread", f.spread, decimals, q);
  j["count"] = f.count;
  return j;
}

// The figures of the day are already in the model's units and pass straight through; the decimals
// follow the size of each unit, 0 for feet and ft/min, 2 for miles.
json debrief_day_json_of(const DebriefDay& day) {
  json j = {{"thermalLift", day_figure(day.thermalLift, 0, Quantity::climb)},
              {"climb", day_figure(day.climb, 0, Quantity::climb)},
              {"cloudBase", day_figure(day.cloudBase, 0, Quantity::altitude)},
              {"thermalSpacing", day_figure(day.thermalSpacing, 2, Quantity::distance)},
              {"sinkBetweenThermals", day_figure(day.sinkBetweenThermals, 0, Quantity::climb)},
              {"windFrom", day_figure(day.windFrom, 0, std::nullopt)},
              {"windSpeed", day_figure(day.windSpeed, 1, Quantity::speed)},
              {"thermalMinutes", day_figure(day.thermalMinutes, 1, std::nullopt)},
              {"startAltitude", day_figure(day.startAltitude, 0, Quantity::altitude)}};
  put_figure(j, "straightDistance", day.straightDistance, 2, Quantity::distance);
  // Unlike the other altitudes of the day, which are feet above the takeoff, this one is held in
  // metres and needs converting first.
  put_figure(j, "takeoffAltitude", day.takeoffAltitude * kFeetPerMetre, 0, Quantity::altitude);
  return j;
}

// One line per row of the shared day table. An empty value text marks a figure the log does not
// know, and then the spread and the count behind it are left out too.
std::vector<std::string> debrief_day_lines(const DebriefDay& day) {
  std::vector<std::string> out;
  for (const DayRow& r : debrief_day_rows(day))
    out.push_back(r.name + ": " +
                  (r.value.empty() ? debrief_said(tr("inconnu"))
                                   : r.value + " (" + debrief_said(tr("dispersion ")) + r.spread + ", " + r.behind + ")"));
  out.push_back(debrief_said(tr("distance en ligne droite")) + ": " +
                debrief_quantity(Quantity::distance, day.straightDistance, 2));
  return out;
}

// Gives two lines when the totals are known, otherwise a single line telling the user that a wing
// is needed. The effective MacCready can be unknown even when the other totals are not, so it has
// its own test.
std::vector<std::string> debrief_totals_lines(const Debrief& d) {
  std::vector<std::string> out;
  if (d.totals.known) {
    const DebriefTotals& t = d.totals;
    out.push_back(debrief_said(tr(cp437("minutes perdues en planés"))) + " " + figure_text(t.minutesLostGliding, 1) +
                  debrief_said(tr(cp437(", en montées faibles "))) + figure_text(t.minutesLostClimbing, 1));
    // The efficiency is held as a ratio and shown as a percentage: 0.87 prints as 87 %. The JSON
    // keeps the ratio.
    out.push_back(debrief_said(tr(cp437("vitesse réalisée "))) + debrief_quantity(Quantity::speed, t.achievedSpeed, 1) +
                  ", " + debrief_said(tr("MacCready effectif")) + " " +
                  (t.hasMacCready ? debrief_quantity(Quantity::climb, t.effectiveMacCready, 0)
                                  : debrief_said(tr("inconnu"))) +
                  debrief_said(tr(cp437(", efficacité en croisière "))) + figure_text(100.0 * t.cruiseEfficiency, 0) +
                  " %");
  } else {
    out.push_back(debrief_said(tr(cp437("sans aile : le mouvement de l'air, les vitesses conseillées et les minutes perdues en demandent une (--wing ou --file)"))));
  }
  return out;
}

// The width a text takes on a terminal: its UTF-8 characters.
std::size_t debrief_text_width(const std::string& s) {
  std::size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted, so "é", two bytes long, counts
  // as 1. The byte is read as unsigned to make the mask compare correctly.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

// A table: each column as wide as its title or its widest cell, two spaces
// apart; figures to the right, words (`left`) to the left.
struct DebriefColumn {
  // The flag defaults to right alignment, which suits figures; a column of words has to ask for
  // the left.
  DebriefColumn(std::string t, bool l = false) : title(std::move(t)), left(l) {}
  std::string title;
  bool left = false;
  std::vector<std::string> cells;
};

// Appends the title line and then one line per row. Columns must all hold the same number of
// cells: the row count comes from the longest one and the cells are read without a bounds check.
void debrief_table(std::vector<std::string>& out, const std::vector<DebriefColumn>& columns) {
  std::vector<std::size_t> widths;
  std::size_t rows = 0;
  for (const DebriefColumn& c : columns) {
    std::size_t w = debrief_text_width(c.title);
    for (const std::string& cell : c.cells) w = std::max(w, debrief_text_width(cell));
    widths.push_back(w);
    rows = std::max(rows, c.cells.size());
  }
  // Row 0 is the titles and row r shows cell r - 1, hence the `<=`. A table without cells still
  // prints its titles.
  for (std::size_t r = 0; r <= rows; ++r) {
    std::string line;
    for (std::size_t k = 0; k < columns.size(); ++k) {
      const std::string& text = r == 0 ? columns[k].title : columns[k].cells[r - 1];
      // The width is the largest over the title and all cells, so this unsigned subtraction cannot
      // wrap. It must use the same measure as the widths above: byte lengths would misalign
      // accented titles.
      const std::string pad(widths[k] - debrief_text_width(text), ' ');
      if (k > 0) line += "  ";
      // Padding on the right of a left-aligned last column would leave trailing blanks, which are
      // trimmed before the line is stored.
      line += columns[k].left ? text + pad : pad + text;
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    out.push_back(line);
  }
}

void append_debrief_lines(std::vector<std::string>& out, const std::vector<std::string>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

// Whatever could not be worked out is written as null with its key kept, so the shape stays the
// same from log to log. The exception is "air", present only when an atmosphere was chosen.
json debrief_json(const Debrief& d) {
  json j;
  j["file"] = d.file;
  j["interval"] = rounded(d.interval, 1);
  j["notes"] = d.notes;
  if (d.air.on) {
    // The log's airspeeds are true ones: the polar was set beside each
    // glide and thermal at its altitude, in the air chosen.
    j["air"] = {{"atmosphere", "isa"}, {"isaOffset", rounded(d.air.isaOffset, 2)}, {"polarAtAltitude", true}};
  }
  // Set as an array before the loop so that a log without thermals gives [] and not null; turns
  // and glides do the same.
  j["thermals"] = json::array();
  for (const DebriefThermal& th : d.thermals) {
    json t;
    t["start"] = clock_text(th.start);
    t["end"] = clock_text(th.end);
    put_figure(t, "entryAltitude", th.entryAltitude * kFeetPerMetre, 0, Quantity::altitude);
    put_figure(t, "exitAltitude", th.exitAltitude * kFeetPerMetre, 0, Quantity::altitude);
    put_figure(t, "gain", th.gain * kFeetPerMetre, 0, Quantity::altitude);
    put_figure(t, "climb", th.climb * wing::kFpmPerMs, 0, Quantity::climb);
    put_figure(t, "best30", th.best30 * wing::kFpmPerMs, 0, Quantity::climb);
    // Positive is clockwise, hence a right turn; any other value reads as left.
    t["direction"] = th.direction > 0 ? "right" : "left";
    t["turns"] = rounded(th.turns, 1);
    if (th.hasWind) {
      json w;
      w["from"] = rounded(wind_from_degrees(th.windEast, th.windNorth), 0);
      put_figure(w, "speed", wind_mph(th.windEast, th.windNorth), 1, Quantity::speed);
      t["wind"] = w;
    } else {
      t["wind"] = nullptr;
    }
    // Only the length of the drift is written, not its direction: 300 m east and 400 m north give
    // 500 m, about 0.31 miles.
    put_figure(t, "drift", std::hypot(th.driftEast, th.driftNorth) / kMetresPerMile, 2, Quantity::distance);
    j["thermals"].push_back(t);
  }
  j["turns"] = json::array();
  for (const DebriefTurn& tu : d.turns) {
    json t;
    t["start"] = clock_text(tu.start);
    t["end"] = clock_text(tu.end);
    put_figure(t, "gain", tu.gain * kFeetPerMetre, 0, Quantity::altitude);
    t["turns"] = rounded(tu.turns, 1);
    j["turns"].push_back(t);
  }
  j["glides"] = json::array();
  for (const DebriefGlide& g : d.glides) {
    json o;
    o["start"] = clock_text(g.start);
    o["end"] = clock_text(g.end);
    put_figure(o, "distance", g.distance / kMetresPerMile, 2, Quantity::distance);
    put_figure(o, "along", g.along / kMetresPerMile, 2, Quantity::distance);
    put_figure(o, "heightLost", g.heightLost * kFeetPerMetre, 0, Quantity::altitude);
    put_figure(o, "airspeed", g.airspeed * kMphPerMs, 1, Quantity::speed);
    // A glide that lost no height has no meaningful glide ratio, so both ratios are null instead
    // of the stored number. The text table shows "-" under the same test.
    o["ldGround"] = g.heightLost > 0.0 ? json(rounded(g.ldGround, 1)) : json(nullptr);
    o["ldAir"] = g.heightLost > 0.0 ? json(rounded(g.ldAir, 1)) : json(nullptr);
    // The air's motion and the advised speed below are already in ft/min and mph, unlike the
    // glide's own airspeed, so they take no factor.
    if (g.hasAirMotion) put_figure(o, "airMotion", g.airMotion, 0, Quantity::climb);
    else o["airMotion"] = nullptr;
    if (g.judged) {
      put_figure(o, "advisedSpeed", g.advisedSpeed, 1, Quantity::speed);
      o["minutesLost"] = rounded(g.minutesLost, 2);
      o["reachLimited"] = g.reachLimited;
    } else {
      o["advisedSpeed"] = nullptr;
      o["minutesLost"] = nullptr;
      // For a glide that was not judged this stays false, not null, so a reader can always treat
      // it as a boolean.
      o["reachLimited"] = false;
    }
    j["glides"].push_back(o);
  }
  j["day"] = debrief_day_json_of(d.day);
  if (d.totals.known) {
    json t;
    t["minutesLostGliding"] = rounded(d.totals.minutesLostGliding, 2);
    t["minutesLostClimbing"] = rounded(d.totals.minutesLostClimbing, 2);
    put_figure(t, "achievedSpeed", d.totals.achievedSpeed, 1, Quantity::speed);
    if (d.totals.hasMacCready) put_figure(t, "effectiveMacCready", d.totals.effectiveMacCready, 0, Quantity::climb);
    else t["effectiveMacCready"] = nullptr;
    t["cruiseEfficiency"] = rounded(d.totals.cruiseEfficiency, 3);
    j["totals"] = t;
  } else {
    j["totals"] = nullptr;
  }
  return j;
}

namespace {

// The part of the text that belongs to one flight: a heading, its notes, the thermals table, the
// turns that were no thermals, and the glides table. Day and totals are left to the callers, which
// place them differently for one log and for several.
std::vector<std::string> debrief_flight_lines(const Debrief& d) {
  std::vector<std::string> out;
  // The units stand in the column titles, each with its leading space, so the cells can hold bare
  // figures.
  const std::string alt = " " + debrief_unit(Quantity::altitude), climb = " " + debrief_unit(Quantity::climb),
                    speed = " " + debrief_unit(Quantity::speed), dist = " " + debrief_unit(Quantity::distance);
  out.push_back(d.file + ": " + std::to_string(d.thermals.size()) + debrief_said(tr(" thermiques, ")) +
                std::to_string(d.glides.size()) + debrief_said(tr(cp437(" planés, "))) + std::to_string(d.turns.size()) +
                debrief_said(tr(" virages sans gain ; un point toutes les ")) + figure_text(d.interval, 0) + " s");
  for (const std::string& note : d.notes) out.push_back("  " + note);
  std::vector<DebriefColumn> thermals{{debrief_said(tr("thermique"))},
                                      {debrief_said(tr(cp437("début")))},
                                      {debrief_said(tr("fin"))},
                                      {debrief_said(tr(cp437("entrée"))) + alt},
                                      {debrief_said(tr("sortie")) + alt},
                                      {debrief_said(tr(cp437("montée"))) + climb},
                                      {debrief_said(tr("max. 30 s")) + climb},
                                      {debrief_said(tr("virage")), true},
                                      {debrief_said(tr("vent")), true}};
  for (std::size_t k = 0; k < d.thermals.size(); ++k) {
    const DebriefThermal& th = d.thermals[k];
    const std::string wind = th.hasWind ? figure_text(wind_from_degrees(th.windEast, th.windNorth), 0) + "\xC2\xB0 " +
                                              debrief_quantity(Quantity::speed, wind_mph(th.windEast, th.windNorth), 1)
                                        : "-";
    // In the order of the columns declared above. The loop below is bounded by the number of
    // columns, so a new column needs its cell here, at the same place, or it would read past this
    // array.
    const std::string cells[] = {std::to_string(k + 1),
                                 clock_text(th.start),
                                 clock_text(th.end),
                                 debrief_figure(Quantity::altitude, th.entryAltitude * kFeetPerMetre, 0),
                                 debrief_figure(Quantity::altitude, th.exitAltitude * kFeetPerMetre, 0),
                                 debrief_figure(Quantity::climb, th.climb * wing::kFpmPerMs, 0),
                                 debrief_figure(Quantity::climb, th.best30 * wing::kFpmPerMs, 0),
                                 debrief_said(th.direction > 0 ? tr("droite") : tr("gauche")),
                                 wind};
    for (std::size_t c = 0; c < thermals.size(); ++c) thermals[c].cells.push_back(cells[c]);
  }
  debrief_table(out, thermals);
  for (const DebriefTurn& tu : d.turns)
    out.push_back(debrief_said(tr("  virages de ")) + clock_text(tu.start) + debrief_said(tr(cp437(" à "))) +
                  clock_text(tu.end) + ": " + figure_text(tu.turns, 1) + debrief_said(tr(" tours, ")) +
                  debrief_quantity(Quantity::altitude, tu.gain * kFeetPerMetre, 0) +
                  debrief_said(tr(" : pas un thermique")));
  std::vector<DebriefColumn> glides{{debrief_said(tr(cp437("plané")))},
                                    {debrief_said(tr(cp437("début")))},
                                    {debrief_said(tr("fin"))},
                                    {debrief_said(tr("distance")) + dist},
                                    {debrief_said(tr("vitesse")) + speed},
                                    {debrief_said(tr("finesse sol"))},
                                    {debrief_said(tr("finesse air"))},
                                    {debrief_said(tr("air")) + climb},
                                    {debrief_said(tr(cp437("conseillée"))) + speed},
                                    {debrief_said(tr("min perdues"))}};
  // Remembers whether a star was printed, so the footnote explaining it appears only when the
  // table has one.
  bool limited = false;
  for (std::size_t k = 0; k < d.glides.size(); ++k) {
    const DebriefGlide& g = d.glides[k];
    limited = limited || (g.judged && g.reachLimited);
    // One cell per column, in the same order as the titles. The advised speed always ends in a
    // star or a space, so that in a right-aligned column "38.5*" and "41.2 " keep their digits in
    // line.
    const std::string cells[] = {
        std::to_string(k + 1),
        clock_text(g.start),
        clock_text(g.end),
        debrief_figure(Quantity::distance, g.distance / kMetresPerMile, 2),
        debrief_figure(Quantity::speed, g.airspeed * kMphPerMs, 1),
        g.heightLost > 0.0 ? figure_text(g.ldGround, 1) : "-",
        g.heightLost > 0.0 ? figure_text(g.ldAir, 1) : "-",
        g.hasAirMotion ? debrief_figure(Quantity::climb, g.airMotion, 0) : "-",
        g.judged ? debrief_figure(Quantity::speed, g.advisedSpeed, 1) + (g.reachLimited ? "*" : " ") : "- ",
        g.judged ? figure_text(g.minutesLost, 2) : "-"};
    for (std::size_t c = 0; c < glides.size(); ++c) glides[c].cells.push_back(cells[c]);
  }
  // Index 8 is the advised speed column and must follow it if columns are moved. The space has to
  // be added before the table is laid out, since the widths are measured there.
  glides[8].title += " ";  // over the figures, not their mark
  debrief_table(out, glides);
  if (limited)
    out.push_back(debrief_said(tr(cp437("* la vitesse conseillée n'atteindrait pas le thermique suivant : la meilleure qui l'atteint"))));
  return out;
}

}  // namespace

// The form for a single log, whose own day is the day, so it goes between the flight's tables and
// the totals.
std::vector<std::string> debrief_lines(const Debrief& d) {
  std::vector<std::string> out = debrief_flight_lines(d);
  append_debrief_lines(out, debrief_day_lines(d.day));
  append_debrief_lines(out, debrief_totals_lines(d));
  return out;
}

// The shared day is written once at the top, and each flight is the full single-log object with
// its own day taken out.
json day_debrief_json(const DayDebrief& d) {
  json j;
  j["logs"] = json::array();
  for (const Debrief& f : d.flights) j["logs"].push_back(f.file);
  j["date"] = d.date.empty() ? json(nullptr) : json(d.date);
  j["notes"] = d.notes;
  j["day"] = debrief_day_json_of(d.day);
  j["flights"] = json::array();
  for (const Debrief& f : d.flights) {
    json one = debrief_json(f);
    // The day is the one above; what stays is the log's own.
    one["straightDistance"] = one["day"]["straightDistance"];
    // These two values belong to the log itself, so they are lifted out of its day object before
    // that is erased further down.
    one["takeoffAltitude"] = one["day"]["takeoffAltitude"];
    // The twins exist only under certain unit choices, hence the test. The names are the suffixes
    // put_figure can build for these two keys; a further distance or altitude unit would need its
    // key here, or its twin would vanish with the day.
    for (const char* twin : {"straightDistance_km", "straightDistance_nmi", "takeoffAltitude_m"})
      if (one["day"].contains(twin)) one[twin] = one["day"][twin];
    one.erase("day");
    // Each phase carries the name of its log, so phases gathered from several flights can still be
    // told apart.
    for (const char* phases : {"thermals", "turns", "glides"})
      for (json& p : one[phases]) p["log"] = f.file;
    j["flights"].push_back(one);
  }
  return j;
}

std::vector<std::string> day_debrief_lines(const DayDebrief& d) {
  std::vector<std::string> out;
  std::string names;
  // The separator goes in front of every name but the first: "a.igc, b.igc".
  for (const Debrief& f : d.flights) names += (names.empty() ? "" : ", ") + f.file;
  out.push_back(debrief_said(tr(cp437("la journée de "))) + std::to_string(d.flights.size()) + debrief_said(tr(" vols")) +
                (d.date.empty() ? "" : debrief_said(tr(" du ")) + d.date) + ": " + names);
  for (const std::string& note : d.notes) out.push_back("  " + note);
  for (const Debrief& f : d.flights) {
    out.push_back("");
    // Each flight's own day figures are not printed here; the day over all the logs follows once
    // at the end. The totals stay with their flight.
    append_debrief_lines(out, debrief_flight_lines(f));
    append_debrief_lines(out, debrief_totals_lines(f));
  }
  out.push_back("");
  out.push_back(debrief_said(tr(cp437("la journée, sur les "))) + std::to_string(d.flights.size()) +
                debrief_said(tr(" vols :")));
  append_debrief_lines(out, debrief_day_lines(d.day));
  return out;
}

// Exactly one flight gives the single-log form. An empty list takes the day form, with empty
// arrays, so front() is not called on an empty vector.
nlohmann::json logs_debrief_json(const DayDebrief& d) {
  return d.flights.size() == 1 ? debrief_json(d.flights.front()) : day_debrief_json(d);
}

// Chooses by the same test as the JSON, so both outputs of a run describe either one flight or a
// day.
std::vector<std::string> logs_debrief_lines(const DayDebrief& d) {
  return d.flights.size() == 1 ? debrief_lines(d.flights.front()) : day_debrief_lines(d);
}

}  // namespace vx::flightlog
