#include "debrief/debrief_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/units.h"
#include "flightlog/fit.h"
#include "flightlog/report.h"
#include "wing/units.h"

namespace vx::flightlog {

namespace {

using nlohmann::json;


double rounded(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

// A member and, when the units chosen differ, its twin named with the unit
// ("climb_ms").
void put_figure(json& j, const std::string& key, double value, int decimals, std::optional<Quantity> q) {
  j[key] = rounded(value, decimals);
  if (!q || unit_factor(units().of(*q)) == 1.0f) return;
  std::string suffix = unit_symbol(units().of(*q));
  suffix.erase(std::remove(suffix.begin(), suffix.end(), '/'), suffix.end());
  j[key + "_" + suffix] = rounded(to_shown(*q, static_cast<float>(value)), decimals + 2);
}

json day_figure(const DayFigure& f, int decimals, std::optional<Quantity> q) {
  if (!f.known) return nullptr;
  json j;
  put_figure(j, "value", f.value, decimals, q);
  put_figure(j, "spread", f.spread, decimals, q);
  j["count"] = f.count;
  return j;
}

std::string day_line(const char* name, const DayFigure& f, int decimals, const char* unit,
                     const char* of = "phase", const char* ofMany = "phases") {
  std::string s = std::string(name) + ": ";
  if (!f.known) return s + "unknown";
  return s + figure_text(f.value, decimals) + " " + unit + " (spread " + figure_text(f.spread, decimals) + ", " +
         std::to_string(f.count) + " " + (f.count == 1 ? of : ofMany) + ")";
}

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
  put_figure(j, "takeoffAltitude", day.takeoffAltitude * kFeetPerMetre, 0, Quantity::altitude);
  return j;
}

std::vector<std::string> debrief_day_lines(const DebriefDay& day) {
  std::vector<std::string> out;
  out.push_back(day_line("thermal lift", day.thermalLift, 0, "ft/min"));
  out.push_back(day_line("climb", day.climb, 0, "ft/min"));
  out.push_back(day_line("cloud base", day.cloudBase, 0, "ft above takeoff"));
  out.push_back(day_line("thermal spacing", day.thermalSpacing, 2, "miles"));
  out.push_back(day_line("sink between thermals", day.sinkBetweenThermals, 0, "ft/min"));
  out.push_back(day_line("wind from", day.windFrom, 0, "deg", "turn", "turns"));
  out.push_back(day_line("wind speed", day.windSpeed, 1, "mph", "turn", "turns"));
  out.push_back(day_line("thermal minutes", day.thermalMinutes, 1, "min"));
  out.push_back(day_line("start altitude", day.startAltitude, 0, "ft above takeoff"));
  out.push_back("straight distance: " + figure_text(day.straightDistance, 2) + " miles");
  return out;
}

std::vector<std::string> debrief_totals_lines(const Debrief& d) {
  std::vector<std::string> out;
  if (d.totals.known) {
    const DebriefTotals& t = d.totals;
    out.push_back("minutes lost gliding " + figure_text(t.minutesLostGliding, 1) + ", in weak climbs " +
                  figure_text(t.minutesLostClimbing, 1));
    out.push_back("speed achieved " + figure_text(t.achievedSpeed, 1) + " mph, effective MacCready " +
                  (t.hasMacCready ? figure_text(t.effectiveMacCready, 0) + " ft/min" : std::string("unknown")) +
                  ", cruise efficiency " + figure_text(100.0 * t.cruiseEfficiency, 0) + " %");
  } else {
    out.push_back("no wing: the air's motion, the advised speeds and the minutes lost need one (--wing or --file)");
  }
  return out;
}

void append_debrief_lines(std::vector<std::string>& out, const std::vector<std::string>& more) {
  out.insert(out.end(), more.begin(), more.end());
}

}  // namespace

json debrief_json(const Debrief& d) {
  json j;
  j["file"] = d.file;
  j["interval"] = rounded(d.interval, 1);
  j["notes"] = d.notes;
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
    o["ldGround"] = g.heightLost > 0.0 ? json(rounded(g.ldGround, 1)) : json(nullptr);
    o["ldAir"] = g.heightLost > 0.0 ? json(rounded(g.ldAir, 1)) : json(nullptr);
    if (g.hasAirMotion) put_figure(o, "airMotion", g.airMotion, 0, Quantity::climb);
    else o["airMotion"] = nullptr;
    if (g.judged) {
      put_figure(o, "advisedSpeed", g.advisedSpeed, 1, Quantity::speed);
      o["minutesLost"] = rounded(g.minutesLost, 2);
      o["reachLimited"] = g.reachLimited;
    } else {
      o["advisedSpeed"] = nullptr;
      o["minutesLost"] = nullptr;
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

std::vector<std::string> debrief_flight_lines(const Debrief& d) {
  std::vector<std::string> out;
  out.push_back(d.file + ": " + std::to_string(d.thermals.size()) + " thermals, " + std::to_string(d.glides.size()) +
                " glides, " + std::to_string(d.turns.size()) + " turns that gained nothing; fixes " +
                figure_text(d.interval, 0) + " s apart");
  for (const std::string& note : d.notes) out.push_back("  " + note);
  out.push_back("thermal   start     end      entry ft  exit ft  ft/min  best 30 s  turn   wind");
  for (std::size_t k = 0; k < d.thermals.size(); ++k) {
    const DebriefThermal& th = d.thermals[k];
    std::string wind = th.hasWind ? figure_text(wind_from_degrees(th.windEast, th.windNorth), 0) + " deg " +
                                        figure_text(wind_mph(th.windEast, th.windNorth), 1) + " mph"
                                  : "-";
    out.push_back(padded_left(std::to_string(k + 1), 7) + "  " + clock_text(th.start) + "  " + clock_text(th.end) +
                  padded_left(figure_text(th.entryAltitude * kFeetPerMetre, 0), 10) +
                  padded_left(figure_text(th.exitAltitude * kFeetPerMetre, 0), 9) +
                  padded_left(figure_text(th.climb * wing::kFpmPerMs, 0), 8) + padded_left(figure_text(th.best30 * wing::kFpmPerMs, 0), 11) +
                  (th.direction > 0 ? "  right  " : "  left   ") + wind);
  }
  for (const DebriefTurn& tu : d.turns)
    out.push_back("  turns " + clock_text(tu.start) + " to " + clock_text(tu.end) + ": " + figure_text(tu.turns, 1) +
                  " turns, " + figure_text(tu.gain * kFeetPerMetre, 0) + " ft: not a thermal");
  out.push_back("glide     start     end       miles    mph  L/D gnd  L/D air  air ft/min  advised  min lost");
  for (std::size_t k = 0; k < d.glides.size(); ++k) {
    const DebriefGlide& g = d.glides[k];
    out.push_back(padded_left(std::to_string(k + 1), 5) + "  " + clock_text(g.start) + "  " + clock_text(g.end) +
                  padded_left(figure_text(g.distance / kMetresPerMile, 2), 10) + padded_left(figure_text(g.airspeed * kMphPerMs, 1), 7) +
                  padded_left(g.heightLost > 0.0 ? figure_text(g.ldGround, 1) : "-", 9) +
                  padded_left(g.heightLost > 0.0 ? figure_text(g.ldAir, 1) : "-", 9) +
                  padded_left(g.hasAirMotion ? figure_text(g.airMotion, 0) : "-", 12) +
                  padded_left(g.judged ? figure_text(g.advisedSpeed, 1) + (g.reachLimited ? "*" : " ") : "- ", 10) +
                  padded_left(g.judged ? figure_text(g.minutesLost, 2) : "-", 9));
  }
  bool limited = false;
  for (const DebriefGlide& g : d.glides) limited = limited || (g.judged && g.reachLimited);
  if (limited) out.push_back("* the advised speed would not reach the next thermal: the best speed that does");
  return out;
}

}  // namespace

std::vector<std::string> debrief_lines(const Debrief& d) {
  std::vector<std::string> out = debrief_flight_lines(d);
  append_debrief_lines(out, debrief_day_lines(d.day));
  append_debrief_lines(out, debrief_totals_lines(d));
  return out;
}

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
    one["takeoffAltitude"] = one["day"]["takeoffAltitude"];
    for (const char* twin : {"straightDistance_km", "straightDistance_nmi", "takeoffAltitude_m"})
      if (one["day"].contains(twin)) one[twin] = one["day"][twin];
    one.erase("day");
    for (const char* phases : {"thermals", "turns", "glides"})
      for (json& p : one[phases]) p["log"] = f.file;
    j["flights"].push_back(one);
  }
  return j;
}

std::vector<std::string> day_debrief_lines(const DayDebrief& d) {
  std::vector<std::string> out;
  std::string names;
  for (const Debrief& f : d.flights) names += (names.empty() ? "" : ", ") + f.file;
  out.push_back("the day of " + std::to_string(d.flights.size()) + " logs" + (d.date.empty() ? "" : " of " + d.date) +
                ": " + names);
  for (const std::string& note : d.notes) out.push_back("  " + note);
  for (const Debrief& f : d.flights) {
    out.push_back("");
    append_debrief_lines(out, debrief_flight_lines(f));
    append_debrief_lines(out, debrief_totals_lines(f));
  }
  out.push_back("");
  out.push_back("the day, over the " + std::to_string(d.flights.size()) + " logs:");
  append_debrief_lines(out, debrief_day_lines(d.day));
  return out;
}

}  // namespace vx::flightlog
