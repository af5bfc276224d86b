/*
 * Works out the answer to a task request and renders it as JSON or as a table. The wind and start
 * a pilot types are first checked and put into a TaskRequest; answer_task then finds the route,
 * the wind on each leg, the goal's height and a flight, either searched for or flown at the speeds
 * asked. task_json and task_text only read that answer. Route distances are in metres, while the
 * flight's are in miles, its speeds in mph and its heights in feet over the takeoff, so conversion
 * to other units is left to the two renderers.
 */
#include "task/task_json.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "atmosphere/atmosphere.h"
#include "platform/float_text.h"

namespace vx::task {

namespace {

using OrderedJson = nlohmann::ordered_json;

constexpr double kMetresPerFoot = 0.3048;

// A single as its shortest decimal, held as the double nearest to it: read
// back and rounded to a single, the same single.
OrderedJson single(float v) {
  double shortest = 0.0;
  // Widening 0.1f directly would print as 0.10000000149011612; going through its shortest text
  // gives 0.1. Should the text not read back to the same single, the plain widened value is used
  // instead.
  if (!read_double(shortest_text(v), shortest) || static_cast<float>(shortest) != v) shortest = v;
  return OrderedJson(shortest);
}

// "km/h" as a member name's end: "kmh".
std::string suffix(Unit u) {
  std::string s = unit_symbol(u);
  s.erase(std::remove(s.begin(), s.end(), '/'), s.end());
  return s;
}

// The passage at the end of leg k and at its start (the takeoff for the first).
struct LegTimes {
  bool reached;
  float time;  // min on the leg
};
LegTimes leg_times(const TaskFlight& f, std::size_t k) {
  // The -1 is no duration: task_json writes it as it stands, task_text prints "-" in its place.
  if (!f.legs[k].reached) return {false, -1.0f};
  const float before = k == 0 ? 0.0f : f.legs[k - 1].time;
  return {true, f.legs[k].time - before};
}

}  // namespace

std::optional<WindText> parse_wind(const std::string& text) {
  const std::size_t slash = text.find('/');
  if (slash == std::string::npos) return std::nullopt;
  char* end = nullptr;
  const std::string a = text.substr(0, slash), b = text.substr(slash + 1);
  // strtod on an empty text gives 0 and leaves `end` at the terminator, so "/15" would otherwise
  // pass as a wind from 0 degrees.
  if (a.empty() || b.empty()) return std::nullopt;
  const double from = std::strtod(a.c_str(), &end);
  // `end` must reach the terminator, which refuses trailing characters. The range is tested in the
  // negated form so that "nan" fails too. Both 0 and 360 are accepted.
  if (*end != '\0' || !(from >= 0.0 && from <= 360.0)) return std::nullopt;
  const double speed = std::strtod(b.c_str(), &end);
  // A second slash stays in this half and stops strtod early, so "270/15/3" is refused. The upper
  // bound also keeps out "inf".
  if (*end != '\0' || !(speed >= 0.0 && speed < 1000.0)) return std::nullopt;
  return WindText{from, static_cast<float>(speed)};
}

std::optional<int> parse_clock(const std::string& text) {
  int h = 0, m = 0;
  char rest = 0;
  // The %c is there to catch a leftover character: "12:3x" fills three fields and is refused, as
  // only exactly two will do. The length test turns away "9:30", which needs its leading zero.
  if (text.size() != 5 || std::sscanf(text.c_str(), "%2d:%2d%c", &h, &m, &rest) != 2) return std::nullopt;
  if (h < 0 || h > 23 || m < 0 || m > 59) return std::nullopt;
  // "09:30" gives 570.
  return h * 60 + m;
}

// An empty result means success. On a refusal the request may be half changed, with the new wind
// already in it or its start emptied, so it should not be used afterwards.
std::optional<std::string> take_wind_and_start(TaskRequest& r, const std::optional<std::string>& wind,
                                               const std::optional<std::string>& start, float speedFactor) {
  if (wind) {
    const std::optional<WindText> w = parse_wind(*wind);
    if (!w) return "--wind " + *wind + ": expected FROM/SPEED, FROM in degrees 0 to 360";
    r.windFrom = w->from;
    // Back to mph: 24 km/h at a factor of 1.6 is stored as 15.
    r.windSpeed = w->speed / speedFactor;
  }
  if (start) {
    r.start = parse_clock(*start);
    if (!r.start) return "--start " + *start + ": expected HH:MM (UTC)";
  }
  return std::nullopt;
}

// The steps depend on one another: the legs need the route, and the flyer needs both the legs and
// the day's arrival height. The task must have at least one turnpoint, since its first and last
// are read directly.
TaskAnswer answer_task(const FlightData& d, const Task& task, const TaskRequest& request) {
  TaskAnswer a;
  a.task = task;
  a.reserve = request.reserve;
  a.windFrom = request.windFrom;
  a.windSpeed = request.windSpeed;
  a.route = optimise_route(task);
  a.legs = flight_legs(a.route, request.windFrom, request.windSpeed);
  a.start = request.start ? *request.start : task.firstGate.value_or(kNoonMinutes);
  const Turnpoint& takeoff = task.turnpoints.front();
  const Turnpoint& goal = task.turnpoints.back();
  // Without both elevations the goal counts as level with the takeoff. A takeoff at 1000 m and a
  // goal at 390.4 m give -2000 ft.
  if (takeoff.hasElevation && goal.hasElevation)
    a.goalHeight = static_cast<float>((goal.elevation - takeoff.elevation) / kMetresPerFoot);
  TaskDay day;
  // Heights count from the takeoff, so a reserve of 500 ft over a goal at -2000 ft means arriving
  // at -1500.
  day.arrival = a.goalHeight + request.reserve;
  day.landing = request.reserve;
  const TaskFlyer flyer(d, a.legs, day);
  if (request.legSpeeds.empty()) {
    a.plan = plan_task(flyer, a.legs.size());
    return a;
  }
  // The renderers look up the plan's speeds by leg number, so there must be exactly one for each
  // leg.
  if (request.legSpeeds.size() != a.legs.size())
    throw TaskRequestError("--leg-speeds: " + std::to_string(request.legSpeeds.size()) + " speeds for " +
                           std::to_string(a.legs.size()) + " legs");
  for (float v : request.legSpeeds) {
    // The polar's nearest speed, within half its step of 1 mph: a speed
    // given in km/h or knots is rounded to it.
    int found = 0;
    // Polar points are numbered from 1, which leaves 0 free to mean none found. A speed of 65 km/h
    // arrives as 40.39 mph and takes the 40 mph point; of two equally near, the first met stays.
    for (int i = 1; i <= speed_points(d); ++i)
      if (std::fabs(d.speedTable[i] - v) <= 0.5f && (found == 0 || std::fabs(d.speedTable[i] - v) < std::fabs(d.speedTable[found] - v)))
        found = i;
    if (found == 0) {
      char text[32];
      std::snprintf(text, sizeof text, "%.1f", v);
      throw TaskRequestError(std::string("--leg-speeds: ") + text + " mph is not a speed of the polar");
    }
    // Compares table indices, not speeds.
    if (found > flyer.fastest_index()) throw TaskRequestError("--leg-speeds: a speed above the wing's Vne");
    a.plan.speeds.push_back(found);
  }
  a.plan.flight = flyer.fly(a.plan.speeds);
  return a;
}

// With `shown` null only the data's own units are written. The JSON type keeps members in the
// order they are added, so the order of the statements here is the order in the output.
OrderedJson task_json(const TaskAnswer& a, const FlightData& d, const UnitChoice* shown) {
  const TaskFlight& f = a.plan.flight;
  // After `key`, its twin in the shown unit when that is not the data's.
  const auto put = [&](OrderedJson& out, const std::string& key, float value, Quantity q) {
    out[key] = single(value);
    if (!shown) return;
    const Unit u = shown->of(q);
    // 40 mph under "speed" gains a "speed_kmh" beside it when km/h is shown; a factor of exactly 1
    // would only repeat the figure and is left out.
    if (unit_factor(u) != 1.0f) out[key + "_" + suffix(u)] = single(value * unit_factor(u));
  };
  OrderedJson out;
  out["earthModel"] = a.task.earth == EarthModel::faiSphere ? "FAI_SPHERE" : "WGS84";
  // Distances go out in metres and do not pass through `put`, so they get no twin in the shown
  // unit.
  out["distanceCentres"] = a.route.centres;
  out["distanceOptimised"] = a.route.optimised;
  OrderedJson route = OrderedJson::array();
  for (const LatLon& p : a.route.points) route.push_back(OrderedJson::array({p.lat, p.lon}));
  out["route"] = route;
  out["startClock"] = clock_text(a.start);
  // Taken at one height, the middle of the band, so the true speeds below are figures for that
  // height and not for each leg's own.
  const double tasFactor = density_factor(d.air, band_middle(d));
  if (d.air.on) {
    put(out, "tasAltitude", band_middle(d), Quantity::altitude);
    out["densityFactor"] = single(static_cast<float>(tasFactor));
  }
  OrderedJson legs = OrderedJson::array();
  for (std::size_t k = 0; k < a.legs.size(); ++k) {
    OrderedJson leg;
    leg["from"] = a.task.turnpoints[k].name;
    leg["to"] = a.task.turnpoints[k + 1].name;
    leg["bearing"] = a.route.legs[k].bearing;
    leg["distance"] = a.route.legs[k].distance;
    leg["cumulative"] = a.route.legs[k].cumulative;
    put(leg, "tailwind", a.legs[k].wind.tailwind, Quantity::speed);
    put(leg, "crosswind", a.legs[k].wind.crosswind, Quantity::speed);
    put(leg, "speed", d.speedTable[a.plan.speeds[k]], Quantity::speed);
    if (d.air.on) {
      // The speed flown is the polar's, indicated; true it is that times
      // the density factor, at the middle of the day's band.
      put(leg, "speedIas", d.speedTable[a.plan.speeds[k]], Quantity::speed);
      put(leg, "speedTas", static_cast<float>(d.speedTable[a.plan.speeds[k]] * tasFactor), Quantity::speed);
    }
    const LegTimes t = leg_times(f, k);
    leg["time"] = single(t.time);
    if (t.reached) {
      put(leg, "arrivalAltitude", f.legs[k].altitude, Quantity::altitude);
      leg["arrivalClock"] = clock_text(a.start + f.legs[k].time);
    } else {
      // A leg not reached has null here and no twin in the shown unit, so a reader must not count
      // on finding the suffixed member.
      leg["arrivalAltitude"] = nullptr;
      leg["arrivalClock"] = nullptr;
    }
    legs.push_back(leg);
  }
  out["legs"] = legs;
  // -1 when the goal is out of reach.
  out["taskTime"] = single(f.reachable ? f.time : -1.0f);
  out["reachable"] = f.reachable;
  // The members differ with the outcome: `stoppedAt` and `thermalsEnded` appear only for a flight
  // that falls short, `finalSpeed` and `finalGlideFrom` only for one that arrives. A reader should
  // look at `reachable` first.
  if (!f.reachable) {
    // From miles to metres, to compare with the route's distances above.
    out["stoppedAt"] = f.stoppedAt * kMetresPerMile;
    out["thermalsEnded"] = f.thermalsEnded;
  } else {
    put(out, "finalSpeed", f.finalSpeed, Quantity::speed);
    // A leg's index is also that of the turnpoint it starts from. A negative index means there is
    // no such leg and gives null.
    out["finalGlideFrom"] = f.finalFromLeg >= 0 ? OrderedJson(a.task.turnpoints[f.finalFromLeg].name) : OrderedJson(nullptr);
  }
  // A deadline of 17:00 (1020), a start at 12:00 (720) and a flight of 250 min leave 50; a late
  // arrival gives a negative margin.
  if (a.task.deadline && f.reachable)
    out["deadlineMargin"] = single(static_cast<float>(*a.task.deadline - a.start) - f.time);
  else
    out["deadlineMargin"] = nullptr;
  put(out, "goalHeight", a.goalHeight, Quantity::altitude);
  return out;
}

// Takes its units from the display setting in force through units(), where task_json is handed its
// choice.
std::string task_text(const TaskAnswer& a, const FlightData& d) {
  const TaskFlight& f = a.plan.flight;
  const Unit du = units().of(Quantity::distance);
  const float dist = unit_factor(du);
  std::ostringstream out;
  char line[256];
  std::snprintf(line, sizeof line, "Task: %.1f %s optimised, %.1f %s through the centres (%s), start %s UTC\n",
                a.route.optimised / kMetresPerMile * dist, unit_symbol(du), a.route.centres / kMetresPerMile * dist,
                unit_symbol(du), a.task.earth == EarthModel::faiSphere ? "FAI sphere" : "WGS84",
                clock_text(a.start).c_str());
  out << line;
  const std::string su = unit_symbol(units().of(Quantity::speed));
  const std::string au = unit_symbol(units().of(Quantity::altitude));
  // This heading, the row of units under it and the leg rows share the same column widths; a
  // change to one must be made in all three.
  std::snprintf(line, sizeof line, "%-3s %-20s %4s %8s %8s %6s %6s %6s %6s %7s %5s\n", "Leg", "To", "Brg", "Dist",
                "Total", "Tail", "Cross", "Speed", "Min", "Alt", "Clock");
  out << line;
  std::snprintf(line, sizeof line, "%-3s %-20s %4s %8s %8s %6s %6s %6s %6s %7s %5s\n", "", "", "deg",
                unit_symbol(du), unit_symbol(du), su.c_str(), su.c_str(), su.c_str(), "", au.c_str(), "UTC");
  out << line;
  for (std::size_t k = 0; k < a.legs.size(); ++k) {
    const LegTimes t = leg_times(f, k);
    const std::string name = a.task.turnpoints[k + 1].name.substr(0, 20);
    // The dashes stay for a leg the flight does not complete; its route, wind and speed are still
    // printed.
    char time[16] = "-", alt[16] = "-", clock[16] = "-";
    if (t.reached) {
      std::snprintf(time, sizeof time, "%.1f", t.time);
      std::snprintf(alt, sizeof alt, "%.0f", to_shown(Quantity::altitude, f.legs[k].altitude));
      std::snprintf(clock, sizeof clock, "%s", clock_text(a.start + f.legs[k].time).c_str());
    }
    // Legs are numbered from 1 for the reader. The route's metres become miles before the distance
    // factor is applied.
    std::snprintf(line, sizeof line, "%-3zu %-20s %4.0f %8.1f %8.1f %6.1f %6.1f %6.1f %6s %7s %5s\n", k + 1,
                  name.c_str(), a.route.legs[k].bearing, a.route.legs[k].distance / kMetresPerMile * dist,
                  a.route.legs[k].cumulative / kMetresPerMile * dist, to_shown(Quantity::speed, a.legs[k].wind.tailwind),
                  to_shown(Quantity::speed, a.legs[k].wind.crosswind),
                  to_shown(Quantity::speed, d.speedTable[a.plan.speeds[k]]), time, alt, clock);
    out << line;
  }
  if (f.reachable) {
    std::snprintf(line, sizeof line, "Goal in %.1f min at %s UTC; final glide at %.1f %s from %s\n", f.time,
                  clock_text(a.start + f.time).c_str(), to_shown(Quantity::speed, f.finalSpeed), su.c_str(),
                  f.finalFromLeg >= 0 ? a.task.turnpoints[f.finalFromLeg].name.c_str() : "-");
  } else {
    // f.stoppedAt is in miles, so it takes the factor without the division used for the route.
    std::snprintf(line, sizeof line, "Goal not reached: the flight ends %.1f %s along the route%s\n",
                  f.stoppedAt * dist, unit_symbol(du), f.thermalsEnded ? " after the thermals stop" : "");
  }
  out << line;
  // The margin needs an arrival time, so the line is left out when the goal is not reached, even
  // if the task has a deadline.
  if (a.task.deadline && f.reachable) {
    std::snprintf(line, sizeof line, "Deadline %s UTC: %.1f min to spare\n", clock_text(*a.task.deadline).c_str(),
                  static_cast<float>(*a.task.deadline - a.start) - f.time);
    out << line;
  }
  return out.str();
}

}  // namespace vx::task
