/*
 * Writes a debrief out in two forms, a JSON object and lines of text. Phases are held in metres,
 * seconds and m/s and are converted as they are written; the DayFigure values, the totals, the
 * air's motion and the advised speeds are already in the units written and take no factor. In the
 * JSON put() adds a twin in the unit chosen, while the table keeps to the data's units. What is
 * not known stays visible in both, as null or as a dash or a word.
 */
#include "flightlog/debrief_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/units.h"
#include "flightlog/fit.h"
#include "wing/units.h"

namespace vx::flightlog {

namespace {

using nlohmann::json;

constexpr double kMphPerMs = 3600.0 / 1609.344;
constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kMetresPerMile = 1609.344;

// Halves go away from zero: rounded(2.5, 0) is 3.
double rounded(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

// A member and, when the units chosen differ, its twin named with the unit
// ("climb_ms").
void put(json& j, const std::string& key, double value, int decimals, std::optional<Quantity> q) {
  // The member in the data's unit is written whatever the display shows, so a script can rely on
  // its key.
  j[key] = rounded(value, decimals);
  // A factor of 1 means the unit shown is the data's own, and no quantity means degrees or
  // minutes; neither gets a twin.
  if (!q || unit_factor(units().of(*q)) == 1.0f) return;
  std::string suffix = unit_symbol(units().of(*q));
  // The slash is dropped to make a plain key: "m/s" ends as "climb_ms".
  suffix.erase(std::remove(suffix.begin(), suffix.end(), '/'), suffix.end());
  // Converted from the value before rounding, with two more decimals since a unit may be coarser:
  // 509 ft/min becomes 2.59 m/s, where none would leave 3.
  j[key + "_" + suffix] = rounded(to_shown(*q, static_cast<float>(value)), decimals + 2);
}

json figure(const DayFigure& f, int decimals, std::optional<Quantity> q) {
  // Null rather than 0, so a figure not known cannot pass for a measured zero.
  if (!f.known) return nullptr;
  json j;
  put(j, "value", f.value, decimals, q);
  put(j, "spread", f.spread, decimals, q);
  j["count"] = f.count;
  return j;
}

std::string fixed(double v, int decimals) {
  char b[64];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  std::string s = b;
  // A small negative that rounds to nothing prints as "-0" or "-0.0"; the sign goes only when no
  // digit but 0 is left, so -0.3 at no decimals gives "0" and -10 keeps its sign.
  if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

// Aligns to the right; a text wider than its column is kept whole and pushes the rest of the row
// along.
std::string padded(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}

// Gives, say, "climb: 509 ft/min (spread 80, 8 phases)"; `of` serves a count of exactly 1, so 0
// takes the plural.
std::string day_line(const char* name, const DayFigure& f, int decimals, const char* unit,
                     const char* of = "phase", const char* ofMany = "phases") {
  std::string s = std::string(name) + ": ";
  if (!f.known) return s + "unknown";
  return s + fixed(f.value, decimals) + " " + unit + " (spread " + fixed(f.spread, decimals) + ", " +
         std::to_string(f.count) + " " + (f.count == 1 ? of : ofMany) + ")";
}

}  // namespace

json debrief_json(const Debrief& d) {
  json j;
  j["file"] = d.file;
  j["interval"] = rounded(d.interval, 1);
  j["notes"] = d.notes;
  // Set before the loop so that a log without thermals gives an empty array and not a missing key;
  // turns and glides do the same.
  j["thermals"] = json::array();
  for (const DebriefThermal& th : d.thermals) {
    json t;
    t["start"] = clock_text(th.start);
    t["end"] = clock_text(th.end);
    put(t, "entryAltitude", th.entryAltitude * kFeetPerMetre, 0, Quantity::altitude);
    put(t, "exitAltitude", th.exitAltitude * kFeetPerMetre, 0, Quantity::altitude);
    put(t, "gain", th.gain * kFeetPerMetre, 0, Quantity::altitude);
    put(t, "climb", th.climb * wing::kFpmPerMs, 0, Quantity::climb);
    put(t, "best30", th.best30 * wing::kFpmPerMs, 0, Quantity::climb);
    t["direction"] = th.direction > 0 ? "right" : "left";
    t["turns"] = rounded(th.turns, 1);
    // The components say where the air goes, while `from` is where it comes from: 5 m/s toward the
    // east is written as 270.
    if (th.hasWind) {
      json w;
      w["from"] = rounded(wind_from_degrees(th.windEast, th.windNorth), 0);
      put(w, "speed", wind_mph(th.windEast, th.windNorth), 1, Quantity::speed);
      t["wind"] = w;
    } else {
      t["wind"] = nullptr;
    }
    // The straight length of the drift: 300 m east and 400 m north are 500 m, written as 0.31
    // miles.
    put(t, "drift", std::hypot(th.driftEast, th.driftNorth) / kMetresPerMile, 2, Quantity::distance);
    j["thermals"].push_back(t);
  }
  j["turns"] = json::array();
  for (const DebriefTurn& tu : d.turns) {
    json t;
    t["start"] = clock_text(tu.start);
    t["end"] = clock_text(tu.end);
    put(t, "gain", tu.gain * kFeetPerMetre, 0, Quantity::altitude);
    t["turns"] = rounded(tu.turns, 1);
    j["turns"].push_back(t);
  }
  j["glides"] = json::array();
  for (const DebriefGlide& g : d.glides) {
    json o;
    o["start"] = clock_text(g.start);
    o["end"] = clock_text(g.end);
    put(o, "distance", g.distance / kMetresPerMile, 2, Quantity::distance);
    put(o, "along", g.along / kMetresPerMile, 2, Quantity::distance);
    put(o, "heightLost", g.heightLost * kFeetPerMetre, 0, Quantity::altitude);
    put(o, "airspeed", g.airspeed * kMphPerMs, 1, Quantity::speed);
    // A glide that lost no height has no meaningful ratio, so both are null whatever the fields
    // hold.
    o["ldGround"] = g.heightLost > 0.0 ? json(rounded(g.ldGround, 1)) : json(nullptr);
    o["ldAir"] = g.heightLost > 0.0 ? json(rounded(g.ldAir, 1)) : json(nullptr);
    if (g.hasAirMotion) put(o, "airMotion", g.airMotion, 0, Quantity::climb);
    else o["airMotion"] = nullptr;
    // A glide not judged keeps the same keys; reachLimited stays a boolean, so only the two
    // figures can be null.
    if (g.judged) {
      put(o, "advisedSpeed", g.advisedSpeed, 1, Quantity::speed);
      o["minutesLost"] = rounded(g.minutesLost, 2);
      o["reachLimited"] = g.reachLimited;
    } else {
      o["advisedSpeed"] = nullptr;
      o["minutesLost"] = nullptr;
      o["reachLimited"] = false;
    }
    j["glides"].push_back(o);
  }
  const DebriefDay& day = d.day;
  j["day"] = {{"thermalLift", figure(day.thermalLift, 0, Quantity::climb)},
              {"climb", figure(day.climb, 0, Quantity::climb)},
              {"cloudBase", figure(day.cloudBase, 0, Quantity::altitude)},
              {"thermalSpacing", figure(day.thermalSpacing, 2, Quantity::distance)},
              {"sinkBetweenThermals", figure(day.sinkBetweenThermals, 0, Quantity::climb)},
              {"windFrom", figure(day.windFrom, 0, std::nullopt)},
              {"windSpeed", figure(day.windSpeed, 1, Quantity::speed)},
              {"thermalMinutes", figure(day.thermalMinutes, 1, std::nullopt)},
              {"startAltitude", figure(day.startAltitude, 0, Quantity::altitude)}};
  // These two must come after the assignment above, which replaces the whole object. The distance
  // is in miles already, the takeoff altitude in metres.
  put(j["day"], "straightDistance", day.straightDistance, 2, Quantity::distance);
  put(j["day"], "takeoffAltitude", day.takeoffAltitude * kFeetPerMetre, 0, Quantity::altitude);
  if (d.totals.known) {
    json t;
    t["minutesLostGliding"] = rounded(d.totals.minutesLostGliding, 2);
    t["minutesLostClimbing"] = rounded(d.totals.minutesLostClimbing, 2);
    put(t, "achievedSpeed", d.totals.achievedSpeed, 1, Quantity::speed);
    if (d.totals.hasMacCready) put(t, "effectiveMacCready", d.totals.effectiveMacCready, 0, Quantity::climb);
    else t["effectiveMacCready"] = nullptr;
    // A fraction here, 0.874; the table gives the same as 87 %.
    t["cruiseEfficiency"] = rounded(d.totals.cruiseEfficiency, 3);
    j["totals"] = t;
  } else {
    j["totals"] = nullptr;
  }
  return j;
}

std::vector<std::string> debrief_lines(const Debrief& d) {
  std::vector<std::string> out;
  out.push_back(d.file + ": " + std::to_string(d.thermals.size()) + " thermals, " + std::to_string(d.glides.size()) +
                " glides, " + std::to_string(d.turns.size()) + " turns that gained nothing; fixes " +
                fixed(d.interval, 0) + " s apart");
  for (const std::string& note : d.notes) out.push_back("  " + note);
  out.push_back("thermal   start     end      entry ft  exit ft  ft/min  best 30 s  turn   wind");
  // Rows count from 1. The widths given to padded() follow the spacing of the heading, so the two
  // change together.
  for (std::size_t k = 0; k < d.thermals.size(); ++k) {
    const DebriefThermal& th = d.thermals[k];
    std::string wind = th.hasWind ? fixed(wind_from_degrees(th.windEast, th.windNorth), 0) + " deg " +
                                        fixed(wind_mph(th.windEast, th.windNorth), 1) + " mph"
                                  : "-";
    out.push_back(padded(std::to_string(k + 1), 7) + "  " + clock_text(th.start) + "  " + clock_text(th.end) +
                  padded(fixed(th.entryAltitude * kFeetPerMetre, 0), 10) +
                  padded(fixed(th.exitAltitude * kFeetPerMetre, 0), 9) +
                  padded(fixed(th.climb * wing::kFpmPerMs, 0), 8) + padded(fixed(th.best30 * wing::kFpmPerMs, 0), 11) +
                  (th.direction > 0 ? "  right  " : "  left   ") + wind);
  }
  for (const DebriefTurn& tu : d.turns)
    out.push_back("  turns " + clock_text(tu.start) + " to " + clock_text(tu.end) + ": " + fixed(tu.turns, 1) +
                  " turns, " + fixed(tu.gain * kFeetPerMetre, 0) + " ft: not a thermal");
  out.push_back("glide     start     end       miles    mph  L/D gnd  L/D air  air ft/min  advised  min lost");
  for (std::size_t k = 0; k < d.glides.size(); ++k) {
    const DebriefGlide& g = d.glides[k];
    // The star or a blank after the advised speed, and the blank after the dash, keep the figures
    // in line.
    out.push_back(padded(std::to_string(k + 1), 5) + "  " + clock_text(g.start) + "  " + clock_text(g.end) +
                  padded(fixed(g.distance / kMetresPerMile, 2), 10) + padded(fixed(g.airspeed * kMphPerMs, 1), 7) +
                  padded(g.heightLost > 0.0 ? fixed(g.ldGround, 1) : "-", 9) +
                  padded(g.heightLost > 0.0 ? fixed(g.ldAir, 1) : "-", 9) +
                  padded(g.hasAirMotion ? fixed(g.airMotion, 0) : "-", 12) +
                  padded(g.judged ? fixed(g.advisedSpeed, 1) + (g.reachLimited ? "*" : " ") : "- ", 10) +
                  padded(g.judged ? fixed(g.minutesLost, 2) : "-", 9));
  }
  bool limited = false;
  // The same test as the star in the rows, so the footnote appears just when a star does.
  for (const DebriefGlide& g : d.glides) limited = limited || (g.judged && g.reachLimited);
  if (limited) out.push_back("* the advised speed would not reach the next thermal: the best speed that does");
  const DebriefDay& day = d.day;
  out.push_back(day_line("thermal lift", day.thermalLift, 0, "ft/min"));
  out.push_back(day_line("climb", day.climb, 0, "ft/min"));
  out.push_back(day_line("cloud base", day.cloudBase, 0, "ft above takeoff"));
  out.push_back(day_line("thermal spacing", day.thermalSpacing, 2, "miles"));
  out.push_back(day_line("sink between thermals", day.sinkBetweenThermals, 0, "ft/min"));
  // Wind is counted in turns, the other figures in phases, hence the words passed.
  out.push_back(day_line("wind from", day.windFrom, 0, "deg", "turn", "turns"));
  out.push_back(day_line("wind speed", day.windSpeed, 1, "mph", "turn", "turns"));
  out.push_back(day_line("thermal minutes", day.thermalMinutes, 1, "min"));
  out.push_back(day_line("start altitude", day.startAltitude, 0, "ft above takeoff"));
  out.push_back("straight distance: " + fixed(day.straightDistance, 2) + " miles");
  if (d.totals.known) {
    const DebriefTotals& t = d.totals;
    out.push_back("minutes lost gliding " + fixed(t.minutesLostGliding, 1) + ", in weak climbs " +
                  fixed(t.minutesLostClimbing, 1));
    out.push_back("speed achieved " + fixed(t.achievedSpeed, 1) + " mph, effective MacCready " +
                  (t.hasMacCready ? fixed(t.effectiveMacCready, 0) + " ft/min" : std::string("unknown")) +
                  ", cruise efficiency " + fixed(100.0 * t.cruiseEfficiency, 0) + " %");
  } else {
    out.push_back("no wing: the air's motion, the advised speeds and the minutes lost need one (--wing or --file)");
  }
  return out;
}

}  // namespace vx::flightlog
