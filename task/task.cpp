/*
 * Reads a competition task from text in one of three forms and writes a task back out as JSON.
 * parse_task looks at how the text begins and hands it to the JSON reader, the "XCTSK:" reader or
 * the comma-separated reader; each builds a Task point by point and passes it through check_task
 * before returning it. The first problem found is thrown as an InputError naming the file and,
 * where it applies, the turnpoint and field, so a caller gets a checked Task or none. The polyline
 * functions are a matching pair that packs integers into printable text, and the "XCTSK:" reader
 * unpacks its coordinates with the decoding half.
 */
#include "task/task.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "wing/input.h"

namespace vx::task {

namespace {

using TaskJson = nlohmann::json;
using wing::InputError;

// "turnpoint 3 (TP02)", counted from 1 as the file lists them.
std::string turnpoint_label(std::size_t index, const std::string& name) {
  std::string s = "turnpoint " + std::to_string(index + 1);
  if (!name.empty()) s += " (" + name + ")";
  return s;
}

// Being noreturn matters: callers test an iterator, call this, and then dereference the iterator
// on the next line with no else branch.
[[noreturn]] void refuse(const std::string& file, std::size_t index, const std::string& name,
                         const std::string& field, const std::string& why) {
  throw InputError(file, 0, turnpoint_label(index, name) + ": " + field + ": " + why);
}

// A task of more turnpoints than an instrument takes, the takeoff counted;
// the JSON forms ask before reading them.
void check_count(std::size_t count, const std::string& file) {
  if (count > kMostTurnpoints)
    throw InputError(file, 0, std::to_string(count) + " turnpoints: at most " + std::to_string(kMostTurnpoints) +
                                  ", takeoff included");
}

// The checks every form shares, once the turnpoints are read: their number,
// their coordinates and cylinders.
void check_task(const Task& t, const std::string& file, bool radiiGiven) {
  check_count(t.turnpoints.size(), file);
  // Two points are the least accepted, so an empty file or a lone takeoff ends here.
  if (t.turnpoints.size() < 2) throw InputError(file, 0, "no turnpoint after the takeoff");
  for (std::size_t k = 0; k < t.turnpoints.size(); ++k) {
    const Turnpoint& p = t.turnpoints[k];
    // The range tests are written as a negated "inside" so that a NaN, for which every comparison
    // is false, is refused too; `fabs(lat) > 90` would let it through.
    if (!(std::fabs(p.lat) <= 90.0)) refuse(file, k, p.name, "lat", "out of range -90 to 90");
    if (!(std::fabs(p.lon) <= 180.0)) refuse(file, k, p.name, "lon", "out of range -180 to 180");
    // The takeoff's cylinder plays no part in the route: any size will do.
    if (k == 0 || !radiiGiven) continue;
    // Radii are tested only when the form gave them: a waypoint list stores 0 for each point,
    // which this line would refuse.
    if (!(p.radius > 0.0)) refuse(file, k, p.name, "radius", "must be more than 0 m");
    if (!(p.radius <= kLargestRadius)) refuse(file, k, p.name, "radius", "more than 200 km");
  }
}

// "HH:MM:SSZ" (or without seconds or Z) as minutes after 00:00 UTC.
std::optional<int> parse_time(const TaskJson& v) {
  // Something that is not a string or not a time gives no value instead of an error, so a
  // malformed gate or deadline reads as if it were absent.
  if (!v.is_string()) return std::nullopt;
  const std::string s = v.get<std::string>();
  int h = 0, m = 0, sec = 0;
  char z = 0;
  const int n = std::sscanf(s.c_str(), "%2d:%2d:%2d%c", &h, &m, &sec, &z);
  // Two matched numbers are enough, which is what makes the seconds and the Z optional. Seconds
  // are matched but dropped: "13:30:45Z" gives 13 * 60 + 30 = 810.
  if (n < 2 || h < 0 || h > 23 || m < 0 || m > 59) return std::nullopt;
  return h * 60 + m;
}

// Turns the JSON library's exceptions into InputError, so callers have one kind of failure to
// handle. The byte in the message counts from the start of the text passed in, which for the
// "XCTSK:" form is after the prefix.
TaskJson parse_json(std::string_view text, const std::string& file) {
  try {
    return TaskJson::parse(text.begin(), text.end());
  } catch (const TaskJson::parse_error& e) {
    throw InputError(file, 0, "not a task (JSON broken at byte " + std::to_string(e.byte) + ")");
  } catch (const TaskJson::out_of_range&) {
    // A number beyond a double's range (1E999): the parser's other refusal.
    throw InputError(file, 0, "not a task (a JSON number out of range)");
  }
}

// A member that must be a number.
double number_member(const TaskJson& object, const char* key, const std::string& file, std::size_t index,
                     const std::string& name) {
  const auto it = object.find(key);
  // A missing member and one of the wrong type are told apart in the message, and both stop the
  // reading; there is no default for a number asked for here.
  if (it == object.end()) refuse(file, index, name, key, "missing");
  if (!it->is_number()) refuse(file, index, name, key, "not a number");
  return it->get<double>();
}

// A missing member and one that is not a string both come back empty, so callers cannot tell them
// apart and treat either as not given.
std::string string_member(const TaskJson& object, const char* key) {
  const auto it = object.find(key);
  return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Task parse_xctsk(std::string_view text, const std::string& file) {
  const TaskJson j = parse_json(text, file);
  if (!j.is_object()) throw InputError(file, 0, "not a task (no JSON object)");
  // A missing taskType reads as empty and is refused here as well.
  if (string_member(j, "taskType") != "CLASSIC") throw InputError(file, 0, "taskType: only CLASSIC tasks are read");
  Task t;
  const std::string earth = string_member(j, "earthModel");
  // An absent earth model keeps the Task's default, while a named but unknown one is refused,
  // since distances would otherwise be measured on the wrong earth.
  if (earth == "FAI_SPHERE") t.earth = EarthModel::faiSphere;
  else if (!earth.empty() && earth != "WGS84") throw InputError(file, 0, "earthModel: " + earth + ": expected WGS84 or FAI_SPHERE");
  const auto tps = j.find("turnpoints");
  if (tps == j.end() || !tps->is_array()) throw InputError(file, 0, "turnpoints: missing");
  // Asked before the loop, so an overlong array is turned away without reading its points.
  check_count(tps->size(), file);
  for (std::size_t k = 0; k < tps->size(); ++k) {
    const TaskJson& tp = (*tps)[k];
    if (!tp.is_object()) refuse(file, k, "", "turnpoint", "not an object");
    const auto wp = tp.find("waypoint");
    if (wp == tp.end() || !wp->is_object()) refuse(file, k, "", "waypoint", "missing");
    Turnpoint p;
    // The name is read first so that refusals about the later fields can quote it.
    p.name = string_member(*wp, "name");
    p.lat = number_member(*wp, "lat", file, k, p.name);
    p.lon = number_member(*wp, "lon", file, k, p.name);
    p.radius = number_member(tp, "radius", file, k, p.name);
    // The altitude is optional: without a number the point is still accepted, and hasElevation is
    // not set.
    if (const auto alt = wp->find("altSmoothed"); alt != wp->end() && alt->is_number()) {
      p.elevation = alt->get<double>();
      p.hasElevation = true;
    }
    const std::string type = string_member(tp, "type");
    // An unknown or missing type falls through to a plain turnpoint and is not an error.
    p.kind = type == "TAKEOFF" ? TurnpointKind::takeoff
             : type == "SSS"   ? TurnpointKind::sss
             : type == "ESS"   ? TurnpointKind::ess
                               : TurnpointKind::turnpoint;
    t.turnpoints.push_back(std::move(p));
  }
  if (const auto sss = j.find("sss"); sss != j.end() && sss->is_object()) {
    t.elapsedTime = string_member(*sss, "type") == "ELAPSED-TIME";
    // Only the first gate is kept. The test for an empty array must come before front(), which is
    // undefined on one.
    if (const auto gates = sss->find("timeGates"); gates != sss->end() && gates->is_array() && !gates->empty())
      t.firstGate = parse_time(gates->front());
  }
  if (const auto goal = j.find("goal"); goal != j.end() && goal->is_object()) {
    if (string_member(*goal, "type") == "LINE") t.goal = GoalKind::line;
    if (const auto d = goal->find("deadline"); d != goal->end()) t.deadline = parse_time(*d);
  }
  check_task(t, file, true);
  return t;
}

// The text must already begin with the prefix, as parse_task makes sure: it is cut off by length
// here without being compared.
Task parse_qr_task(std::string_view text, const std::string& file) {
  constexpr std::string_view kPrefix = "XCTSK:";
  text.remove_prefix(kPrefix.size());
  const TaskJson j = parse_json(text, file);
  if (!j.is_object()) throw InputError(file, 0, "not a task (no JSON object)");
  // The long key wins when present, even if its value is not a string; the short key "T" is looked
  // at only when "taskType" is absent.
  const std::string type = j.contains("taskType") ? string_member(j, "taskType") : string_member(j, "T");
  // A list of waypoints has no cylinders: the route goes through its points.
  const bool waypoints = type == "W" || type == "WAYPOINTS";
  if (!waypoints && type != "CLASSIC") throw InputError(file, 0, "taskType: only CLASSIC tasks and waypoint lists are read");
  Task t;
  if (const auto e = j.find("e"); e != j.end() && e->is_number() && e->get<double>() == 1.0) t.earth = EarthModel::faiSphere;
  const auto tps = j.find("t");
  if (tps == j.end() || !tps->is_array()) throw InputError(file, 0, "t: missing");
  check_count(tps->size(), file);
  for (std::size_t k = 0; k < tps->size(); ++k) {
    const TaskJson& tp = (*tps)[k];
    if (!tp.is_object()) refuse(file, k, "", "turnpoint", "not an object");
    Turnpoint p;
    p.name = string_member(tp, "n");
    const auto z = tp.find("z");
    if (z == tp.end() || !z->is_string()) refuse(file, k, p.name, "z", "missing");
    const std::optional<std::vector<long long>> v = decode_polyline(z->get<std::string>());
    // lon and lat in units of 1e-5 degree, then altitude and radius in m.
    const std::size_t wanted = waypoints ? 3 : 4;
    // A waypoint needs three numbers and may carry a fourth, which is ignored; a cylinder needs
    // exactly four. The size test also guards the indexing below.
    if (!v || v->size() < wanted || v->size() > 4) refuse(file, k, p.name, "z", "broken polyline");
    // Longitude comes first in the packed list, the reverse of the usual order. A stored 4712345
    // stands for 47.12345 degrees.
    p.lon = static_cast<double>((*v)[0]) / 1e5;
    p.lat = static_cast<double>((*v)[1]) / 1e5;
    p.elevation = static_cast<double>((*v)[2]);
    p.hasElevation = true;
    p.radius = waypoints ? 0.0 : static_cast<double>((*v)[3]);
    if (const auto kind = tp.find("t"); kind != tp.end() && kind->is_number()) {
      const double code = kind->get<double>();
      p.kind = code == 2.0 ? TurnpointKind::sss : code == 3.0 ? TurnpointKind::ess : TurnpointKind::turnpoint;
    }
    // The form has no code for the takeoff: an uncoded first point is one, a start keeps its code.
    if (k == 0 && p.kind == TurnpointKind::turnpoint) p.kind = TurnpointKind::takeoff;
    t.turnpoints.push_back(std::move(p));
  }
  if (const auto s = j.find("s"); s != j.end() && s->is_object()) {
    if (const auto st = s->find("t"); st != s->end() && st->is_number()) t.elapsedTime = st->get<double>() == 2.0;
    if (const auto gates = s->find("g"); gates != s->end() && gates->is_array() && !gates->empty())
      t.firstGate = parse_time(gates->front());
  }
  if (const auto g = j.find("g"); g != j.end() && g->is_object()) {
    if (const auto gt = g->find("t"); gt != g->end() && gt->is_number() && gt->get<double>() == 1.0) t.goal = GoalKind::line;
    if (const auto d = g->find("d"); d != g->end()) t.deadline = parse_time(*d);
  }
  // For a waypoint list the radius checks are switched off, while the count and coordinate checks
  // still run.
  check_task(t, file, !waypoints);
  return t;
}

// Two counters run side by side: `n` counts lines of the file, including blank and comment ones,
// for the line number in errors, and `k` counts turnpoints, for the label.
Task parse_plain_task(std::string_view text, const std::string& file) {
  Task t;
  const std::vector<std::string> lines = wing::text_lines(text);
  for (std::size_t n = 0; n < lines.size(); ++n) {
    std::string_view line = lines[n];
    // A '#' starts a comment wherever it stands, so a name cannot contain one.
    if (const std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    if (wing::trim(line).empty()) continue;
    const std::vector<std::string> f = wing::comma_fields(line);
    const std::size_t k = t.turnpoints.size();
    Turnpoint p;
    p.name = f[0];
    // The name goes into JSON and onto the card: UTF-8 only.
    try {
      (void)TaskJson(p.name).dump();
    } catch (const TaskJson::type_error&) {
      // The label is built without the name, which keeps the invalid bytes out of the message. The
      // two JSON forms need no such test because the parser itself rejects text that is not UTF-8.
      throw InputError(file, static_cast<int>(n + 1), turnpoint_label(k, "") + ": name: not UTF-8 text");
    }
    // This bound also keeps `i - 1` within the four-element arrays below.
    if (f.size() < 4 || f.size() > 5)
      throw InputError(file, static_cast<int>(n + 1),
                       turnpoint_label(k, p.name) + ": expected name, latitude, longitude, radius[, elevation]");
    const char* names[] = {"latitude", "longitude", "radius", "elevation"};
    double values[4] = {0.0, 0.0, 0.0, 0.0};
    for (std::size_t i = 1; i < f.size(); ++i) {
      const std::optional<double> v = wing::number_field(f[i]);
      if (!v) throw InputError(file, static_cast<int>(n + 1), turnpoint_label(k, p.name) + ": " + names[i - 1] + ": not a number");
      values[i - 1] = *v;
    }
    p.lat = values[0];
    p.lon = values[1];
    p.radius = values[2];
    p.hasElevation = f.size() == 5;
    p.elevation = values[3];
    p.kind = k == 0 ? TurnpointKind::takeoff : TurnpointKind::turnpoint;
    // Tested before adding the point, so the error can give the line of the first turnpoint too
    // many and reading stops there.
    if (t.turnpoints.size() == kMostTurnpoints)
      throw InputError(file, static_cast<int>(n + 1), "more than " + std::to_string(kMostTurnpoints) + " turnpoints, takeoff included");
    t.turnpoints.push_back(std::move(p));
  }
  check_task(t, file, true);
  return t;
}

// The order of the tests matters: the comma-separated form has no mark of its own and takes
// whatever the other two do not claim, so its errors are what an unrecognised file produces.
Task parse_task(std::string_view text, const std::string& file) {
  if (text.size() > kLargestTaskFile) throw InputError(file, 0, "more than 1 MiB: no task is that large");
  std::string_view body = text;
  // A UTF-8 byte order mark would otherwise hide the prefix or the opening brace from the tests
  // below.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  // Trimming just the first 64 bytes is enough to see the prefix behind a little white space.
  const std::string_view start = wing::trim(body.substr(0, std::min<std::size_t>(body.size(), 64)));
  if (start.substr(0, 6) == "XCTSK:") return parse_qr_task(wing::trim(body), file);
  std::size_t first = body.find_first_not_of(" \t\r\n");
  if (first != std::string_view::npos && body[first] == '{') return parse_xctsk(body, file);
  return parse_plain_task(body, file);
}

Task read_task_file(const FileSystem& files, const std::string& path) {
  const std::string text = wing::read_text_input(files, path, kLargestTaskFile, "any task");
  return parse_task(text, path);
}

// Each character minus 63 gives six bits: the low five are data, lowest group first, and 0x20 says
// another group follows. "_@" gives 32 and 1, so 0 + (1 << 5) = 32, which halves to 16. Empty text
// gives an empty list, not a failure.
std::optional<std::vector<long long>> decode_polyline(std::string_view code) {
  std::vector<long long> out;
  std::size_t k = 0;
  while (k < code.size()) {
    unsigned long long value = 0;
    int shift = 0;
    for (;;) {
      if (k == code.size()) return std::nullopt;  // cut short
      const int c = static_cast<unsigned char>(code[k++]) - 63;
      if (c < 0 || c > 63) return std::nullopt;
      // The last shift let through is 55, so a number has at most twelve groups, or 60 bits, and
      // the shift below stays inside 64.
      if (shift > 55) return std::nullopt;  // more than any coordinate needs
      value |= static_cast<unsigned long long>(c & 0x1f) << shift;
      shift += 5;
      if (c < 0x20) break;
    }
    // The lowest bit holds the sign: an even value is halved, an odd one halved and inverted. So 2
    // becomes 1, and 1 becomes ~0 = -1.
    const long long v = (value & 1) ? ~static_cast<long long>(value >> 1) : static_cast<long long>(value >> 1);
    out.push_back(v);
  }
  return out;
}

// The inverse of decode_polyline: 16 doubles to 32, which is written as "_@".
std::string encode_polyline(const std::vector<long long>& values) {
  std::string out;
  for (long long v : values) {
    // The shift is done on the unsigned value, where it is well defined for negatives too. For -1
    // the doubled bits inverted give 1, the odd number that decodes back to -1.
    unsigned long long u = v < 0 ? ~(static_cast<unsigned long long>(v) << 1) : static_cast<unsigned long long>(v) << 1;
    while (u >= 0x20) {
      out.push_back(static_cast<char>((0x20 | (u & 0x1f)) + 63));
      u >>= 5;
    }
    out.push_back(static_cast<char>(u + 63));
  }
  return out;
}

// Rounds down to the whole minute and wraps into one day, so the date is lost: 1445 gives "00:05".
std::string clock_text(double minutes) {
  long m = std::lround(std::floor(minutes));
  // C++'s remainder keeps the sign, hence the added day: -30 becomes 1410, "23:30", and not a
  // negative hour.
  m = ((m % 1440) + 1440) % 1440;
  char text[8];
  std::snprintf(text, sizeof text, "%02ld:%02ld", m / 60, m % 60);
  return text;
}

// The ordered JSON type keeps members in the order they are set here, so the same task gives the
// same text. Radii and elevations are rounded to whole metres, so reading the result back need not
// give exactly the same numbers.
std::string write_xctsk(const Task& task) {
  nlohmann::ordered_json j;
  j["taskType"] = "CLASSIC";
  j["version"] = 1;
  j["earthModel"] = task.earth == EarthModel::faiSphere ? "FAI_SPHERE" : "WGS84";
  nlohmann::ordered_json tps = nlohmann::ordered_json::array();
  for (const Turnpoint& p : task.turnpoints) {
    nlohmann::ordered_json tp;
    if (p.kind == TurnpointKind::takeoff) tp["type"] = "TAKEOFF";
    if (p.kind == TurnpointKind::sss) tp["type"] = "SSS";
    if (p.kind == TurnpointKind::ess) tp["type"] = "ESS";
    tp["radius"] = std::lround(p.radius);
    tp["waypoint"] = {{"name", p.name}, {"lat", p.lat}, {"lon", p.lon}, {"altSmoothed", std::lround(p.elevation)}};
    tps.push_back(tp);
  }
  j["turnpoints"] = tps;
  // Seconds are always written as 00, as times are held in whole minutes; parse_time reads this
  // text back to the same minute.
  const auto hms = [](int minutes) { return clock_text(minutes) + ":00Z"; };
  nlohmann::ordered_json sss;
  sss["type"] = task.elapsedTime ? "ELAPSED-TIME" : "RACE";
  sss["direction"] = "EXIT";
  sss["timeGates"] = nlohmann::ordered_json::array();
  // With no start time the gate list stays an empty array, which parse_xctsk reads as no gate.
  if (task.firstGate) sss["timeGates"].push_back(hms(*task.firstGate));
  j["sss"] = sss;
  nlohmann::ordered_json goal;
  goal["type"] = task.goal == GoalKind::line ? "LINE" : "CYLINDER";
  if (task.deadline) goal["deadline"] = hms(*task.deadline);
  j["goal"] = goal;
  return j.dump(2) + "\n";
}

}  // namespace vx::task
