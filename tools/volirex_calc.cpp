// volirex-calc: the computations of the analysis screens without a screen,
// for scripts and for checking results. It starts from the defaults or a data
// file, applies the --set changes in order, runs each analysis named on its
// own copy of that data, and writes one JSON object with a member for each;
// on request the ring at true size and the cockpit card as PDF and SVG.
//
// The wing may also come straight from another tool's polar: a three-point
// .plr or a list of measured points, placed at the data file's speeds as
// volirex-wing imports them. Paths are the host's, as a shell gives them.
//
// Exit status: 0 done, 2 a bad command line, 3 a file that cannot be read or
// is not a wing, a card that cannot be made, a ring or card file that cannot
// be written, or a failure of the computation (its number and message on
// stderr).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <utility>
#include <vector>

#include "atmosphere/atmosphere.h"
#include "card/card.h"
#include "card/card_print.h"
#include "console/parameter_panel.h"
#include "console/units.h"
#include "crosscountry/ballast_variation.h"
#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "crosscountry/within_vne.h"
#include "cruise/cruise_speed.h"
#include "cruise/graph_frames.h"
#include "debrief/debrief.h"
#include "flightlog/igc.h"
#include "frame/error_handler.h"
#include "frame/working_file.h"
#include "model/drift.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "model/vne.h"
#include "platform/command_line.h"
#include "platform/cp437.h"
#include "platform/display.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "ring/ring_print.h"
#include "ring/ring_tables.h"
#include "task/circuit.h"
#include "task/task_card.h"
#include "task/task_json.h"
#include "wing/input.h"
#include "wing/plr.h"
#include "wing/points.h"
#include "wing/units.h"
#include "wing/wing.h"

namespace {

using vx::FlightData;
using Json = nlohmann::ordered_json;  // members in the order they are written

constexpr const char* kProgram = "volirex-calc";

// A command line that cannot be carried out: one line on stderr, status 2.
struct UsageError {
  std::string message;
};

// ---- numbers ----------------------------------------------------------------------

// A single as a JSON number: its shortest decimal, held as the double nearest
// to it, so that reading the text as a double and rounding to a single gives
// the same single back. Non-finite values never reach a screen or a file;
// here they fail the same way.
Json number(float value) {
  vx::checked(value);
  char text[32];
  const auto printed = std::to_chars(text, text + sizeof text, value);
  double shortest = 0.0;
  const auto parsed = std::from_chars(text, printed.ptr, shortest);
  // Guard against a double rounding that would land on the other single.
  if (parsed.ec != std::errc{} || static_cast<float>(shortest) != value) shortest = value;
  return Json(shortest);
}

// The entries 1..speedCount of a per-speed table.
Json speed_table(const FlightData& d, const vx::SpeedTable& table) {
  Json out = Json::array();
  const int n = vx::speed_points(d);
  for (int i = 1; i <= n; ++i) out.push_back(number(table[i]));
  return out;
}

// For each speed, its cycles 1..cycleCountTable(i), each [distance, altitude, time].
Json trajectory(const FlightData& d, const vx::TrajectoryTable& table) {
  Json out = Json::array();
  const int n = vx::speed_points(d);
  for (int i = 1; i <= n; ++i) {
    Json cycles = Json::array();
    const int count = std::clamp(vx::idx(d.cycleCountTable[i]), 0, vx::kCycleSlots);
    for (int c = 1; c <= count; ++c)
      cycles.push_back(Json::array({number(table[i][c][1]), number(table[i][c][2]), number(table[i][c][3])}));
    out.push_back(std::move(cycles));
  }
  return out;
}

// The whole text must be a finite number; one leading "+" is allowed.
std::optional<float> parse_number(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  float value = 0.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::optional<int> parse_index(std::string_view text) {
  int value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || r.ec != std::errc{} || r.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// ---- --set -------------------------------------------------------------------------

struct ScalarField {
  const char* name;
  float FlightData::*member;
  const char* unit;
};

// The wing, ring and condition fields a data file carries, and the sink
// between thermals, which only the running program holds.
const ScalarField kScalarFields[] = {
    {"load", &FlightData::load, "lb"},
    {"vne", &FlightData::vne, "mph"},
    {"minimumAltitude", &FlightData::minimumAltitude, "ft"},
    {"varioDiameter", &FlightData::varioDiameter, "inches"},
    {"ringScale", &FlightData::ringScale, "degrees per 1000 ft/min"},
    {"ringProportion", &FlightData::ringProportion, ""},
    {"startAltitude", &FlightData::startAltitude, "ft"},
    {"cloudBase", &FlightData::cloudBase, "ft"},
    {"thermalSpacing", &FlightData::thermalSpacing, "miles"},
    {"goalDistance", &FlightData::goalDistance, "miles"},
    {"thermalLift", &FlightData::thermalLift, "ft/min, the air's rise, not the climb"},
    {"thermalMinutes", &FlightData::thermalMinutes, "minutes"},
    {"windSpeed", &FlightData::windSpeed, "mph, negative = headwind"},
    {"polarWindVertical", &FlightData::polarWindVertical, "ft/min, negative = descending"},
    {"polarWindHorizontal", &FlightData::polarWindHorizontal, "mph, negative = headwind"},
    {"sinkBetweenThermals", &FlightData::sinkBetweenThermals, "ft/min, positive = sinking air"},
    {"changedFlag", &FlightData::changedFlag, "0 or 1"},
};

// One polar point: "sinkTable.I" or "speedTable.I", I from 1 to speedCount.
float* polar_point(FlightData& d, std::string_view name, const std::string& arg) {
  for (auto [prefix, table] : {std::pair{std::string_view("sinkTable."), &d.sinkTable},
                               std::pair{std::string_view("speedTable."), &d.speedTable}}) {
    if (name.substr(0, prefix.size()) != prefix) continue;
    const std::optional<int> i = parse_index(name.substr(prefix.size()));
    const int n = vx::speed_points(d);
    if (!i || *i < 1 || *i > n)
      throw UsageError{"--set " + arg + ": the index must be a whole number from 1 to " + std::to_string(n)};
    return &(*table)[*i];
  }
  return nullptr;
}

void apply_set(FlightData& d, const std::string& arg) {
  const std::size_t eq = arg.find('=');
  if (eq == std::string::npos) throw UsageError{"--set " + arg + ": expected FIELD=VALUE"};
  const std::string_view name = std::string_view(arg).substr(0, eq);
  float* target = nullptr;
  const bool ballast = name == "ballast";
  for (const ScalarField& f : kScalarFields)
    if (name == f.name) target = &(d.*f.member);
  if (!ballast && target == nullptr) target = polar_point(d, name, arg);
  if (!ballast && target == nullptr) throw UsageError{"--set " + arg + ": unknown field (see --help)"};

  const std::optional<float> value = parse_number(std::string_view(arg).substr(eq + 1));
  if (!value) throw UsageError{"--set " + arg + ": the value is not a number"};
  if (ballast)
    vx::apply_ballast(d, *value);  // the whole polar moves with it
  else
    *target = *value;
}

// ---- analyses -----------------------------------------------------------------------

// polar: the best glide in still air and the minimum sink, as the menu
// computes them before showing them.
Json polar(const FlightData& start) {
  FlightData d = start;
  vx::find_best_glide(d, 0.0f, 0.0f);
  d.minSink = vx::find_min_sink(d);
  Json out;
  out["bestGlideIndex"] = number(d.bestGlideIndex);
  out["ldMax"] = number(d.ldMax);
  out["ldMaxSpeed"] = number(d.ldMaxSpeed);
  out["tangentSlope"] = number(d.tangentSlope);
  out["tangentIntercept"] = number(d.tangentIntercept);
  out["minSink"] = number(d.minSink);
  out["minSinkSpeed"] = number(d.minSinkSpeed);
  return out;
}

const char* reading_name(vx::SpeedReading r) { return r == vx::SpeedReading::true_ ? "tas" : "ias"; }

// With the air chosen, the polar's speeds (indicated) and the true ones at a
// height above the takeoff, and where that is.
void air_speeds(Json& out, const FlightData& d, float height) {
  if (!d.air.on) return;
  const double k = vx::density_factor(d.air, height);
  Json tas = Json::array();
  const int n = vx::speed_points(d);
  for (int i = 1; i <= n; ++i) tas.push_back(number(static_cast<float>(d.speedTable[i] * k)));
  out["speedIas"] = speed_table(d, d.speedTable);
  out["speedTas"] = tas;
  out["tasAltitude"] = number(height);
  out["densityFactor"] = number(static_cast<float>(k));
  out["speeds"] = reading_name(d.air.speeds);
}

// A per-speed table of a search within Vne: its entries up to the last
// point within Vne, then `none` for each point past it, so that it lines up
// with the whole polar's table of `whole`.
Json speed_table_within_vne(const FlightData& whole, const FlightData& bounded, const vx::SpeedTable& table,
                            float none) {
  Json out = Json::array();
  const int n = vx::speed_points(whole), within = vx::speed_points(bounded);
  for (int i = 1; i <= n; ++i) out.push_back(number(i <= within ? table[i] : none));
  return out;
}

// The members of `in` with each of `extra` right after the member it goes
// with (its first element), in their order.
using Beside = std::vector<std::tuple<std::string, std::string, Json>>;
Json with_beside(const Json& in, const Beside& extra) {
  Json out = Json::object();
  for (const auto& [key, value] : in.items()) {
    out[key] = value;
    for (const auto& [after, name, more] : extra)
      if (after == key) out[name] = more;
  }
  return out;
}

void simulation_tables(Json& out, const FlightData& d) {
  out["arrivalAltitudeTable"] = speed_table(d, d.arrivalAltitudeTable);
  out["flightTimeTable"] = speed_table(d, d.flightTimeTable);
  out["cycleCountTable"] = speed_table(d, d.cycleCountTable);
  out["climbToTable"] = speed_table(d, d.climbToTable);
  out["finalLegCodeTable"] = speed_table(d, d.finalLegCodeTable);
  out["finalSpeedTable"] = speed_table(d, d.finalSpeedTable);
}

// course: the course summary screen, then its results screen with stale
// results. The panel leaves ldMax and minSink rounded and the goal rounded to
// one decimal; the results screen draws the altitude frame at cloud base
// (which turns a cloud base of 0 or less into 100) before simulating.
Json course(const FlightData& start) {
  FlightData d = start;
  vx::Display scratch;
  d.screenMode = "b";
  vx::draw_parameter_panel(scratch, d, 0.0f);
  // Beside the advised speeds, the best within Vne, from the same data.
  const vx::CourseWithinVne within = vx::course_within_vne(d);
  const vx::FinalGlide direct = vx::best_final_leg_within_vne(d, d.startAltitude, d.goalDistance);
  vx::best_final_leg(d, d.startAltitude, d.goalDistance);

  scratch.clear();
  vx::draw_altitude_frame(scratch, d, d.cloudBase);
  vx::simulate_course_to_goal(d, &scratch);
  vx::OptimumResults r;
  vx::find_course_optimum(d, r);

  // The results drawn: the panel again, then, only beside an optimum, the
  // direct final leg from the start that both course screens show. Without
  // one the final-leg values stay as the simulation left them.
  scratch.clear();
  vx::draw_parameter_panel(scratch, d, 0.0f);
  if (r.optimumSpeed != 0.0f) vx::best_final_leg(d, d.startAltitude, d.goalDistance);

  Json out;
  simulation_tables(out, d);
  out["trajectoryTop"] = trajectory(d, d.trajectoryTop);
  out["trajectoryBottom"] = trajectory(d, d.trajectoryBottom);
  out["optimumTime"] = number(r.optimumTime);
  out["maxFlightTime"] = number(r.maxFlightTime);
  out["optimumIndex"] = number(r.optimumIndex);
  out["optimumSpeed"] = number(r.optimumSpeed);
  out["optimumCycles"] = number(r.optimumCycles);
  out["optimumClimbTo"] = number(r.optimumClimbTo);
  out["maxArrivalAltitude"] = number(r.maxArrivalAltitude);
  out["chosenSpeed"] = number(d.chosenSpeed);
  out["chosenSpeedIndex"] = number(d.chosenSpeedIndex);
  out["bestFinalIndex"] = number(d.bestFinalIndex);
  out["bestFinalTime"] = number(d.bestFinalTime);
  out["finalLegCode"] = number(d.finalLegCode);
  out["finalAltitude"] = number(d.finalAltitude);
  air_speeds(out, d, vx::band_middle(d));
  out["vne"] = number(d.vne);

  const FlightData& b = within.data;
  const vx::OptimumResults& w = within.optimum;
  return with_beside(
      out, {{"flightTimeTable", "flightTimeTableWithinVne", speed_table_within_vne(d, b, b.flightTimeTable, -1.0f)},
            {"finalSpeedTable", "finalSpeedTableWithinVne", speed_table_within_vne(d, b, b.finalSpeedTable, 0.0f)},
            {"optimumTime", "optimumTimeWithinVne", number(w.optimumTime)},
            {"optimumIndex", "optimumIndexWithinVne", number(w.optimumIndex)},
            {"optimumSpeed", "optimumSpeedWithinVne", number(w.optimumSpeed)},
            {"optimumCycles", "optimumCyclesWithinVne", number(w.optimumSpeed != 0.0f ? w.optimumCycles : 0.0f)},
            {"optimumClimbTo", "optimumClimbToWithinVne", number(w.optimumSpeed != 0.0f ? w.optimumClimbTo : 0.0f)},
            {"bestFinalIndex", "bestFinalIndexWithinVne", number(direct.index)},
            {"bestFinalIndex", "bestFinalSpeedWithinVne", number(direct.speed)},
            {"bestFinalTime", "bestFinalTimeWithinVne", number(direct.time)},
            {"finalLegCode", "finalLegCodeWithinVne", number(direct.code)},
            {"finalAltitude", "finalAltitudeWithinVne", number(direct.altitude)}});
}

// xc: the X-C summary screen, then the computing part of its results screen.
Json xc(const FlightData& start) {
  FlightData d = start;
  vx::Display scratch;
  d.screenMode = "x";
  vx::draw_parameter_panel(scratch, d, 0.0f);

  scratch.clear();
  vx::draw_altitude_frame(scratch, d, d.cloudBase);
  vx::simulate_xc_distance(d, &scratch);
  vx::OptimumResults r;
  vx::find_xc_optimum(d, r);

  Json out;
  simulation_tables(out, d);
  out["xcDistanceTable"] = speed_table(d, d.xcDistanceTable);
  out["trajectoryTop"] = trajectory(d, d.trajectoryTop);
  out["trajectoryBottom"] = trajectory(d, d.trajectoryBottom);
  out["optimumDistance"] = number(r.optimumDistance);
  out["minDistance"] = number(r.minDistance);
  out["maxArrivalAltitudeXc"] = number(r.maxArrivalAltitudeXc);
  out["cycleLimitHit"] = number(r.cycleLimitHit);
  out["maxFlightTime"] = number(r.maxFlightTime);
  out["optimumIndex"] = number(r.optimumIndex);
  out["optimumSpeed"] = number(r.optimumSpeed);
  out["chosenSpeedIndex"] = number(d.chosenSpeedIndex);
  out["chosenSpeed"] = number(d.chosenSpeed);
  air_speeds(out, d, vx::band_middle(d));
  return out;
}

// cruise: the cruise speed screen's curve and optimum, and each of its six
// variations from the same data, with the values before the screen rounds
// them for showing.
Json cruise(const FlightData& start) {
  FlightData d = start;
  vx::Display scratch;
  d.screenMode = "m";
  vx::draw_parameter_panel(scratch, d, 0.0f);
  const FlightData base = d;
  vx::compute_cruise_speeds(d);
  Json out;
  out["cruiseSpeedTable"] = speed_table(d, d.cruiseSpeedTable);
  out["entryAltitudeTable"] = speed_table(d, d.entryAltitudeTable);
  out["optimumIndex"] = number(d.optimumIndex);
  out["maximum"] = number(d.maximum);
  out["maxEntryAltitude"] = number(d.maxEntryAltitude);
  Json variations = Json::object();
  for (vx::Variation v : vx::kVariations) {
    FlightData w = base;
    const vx::VariationRun run = vx::run_variation(w, v);
    Json values = Json::array(), curves = Json::array(), optima = Json::array(), maxima = Json::array();
    for (int k = 1; k <= 5; ++k) {
      values.push_back(number(run.values[k]));
      curves.push_back(speed_table(w, run.curves[k].cruise));
      optima.push_back(number(static_cast<float>(run.optima[k].index)));
      maxima.push_back(number(run.optima[k].maximum));
    }
    Json one;
    one["values"] = values;
    one["curves"] = curves;
    one["optimumIndex"] = optima;
    one["maximum"] = maxima;
    one["smallest"] = number(run.smallest);
    one["greatest"] = number(run.greatest);
    variations[vx::variation_layout(v).name] = one;
  }
  out["variations"] = variations;
  air_speeds(out, base, vx::band_middle(base));
  return out;
}

// ring: the ring screen computing its tables after its panel (mode "o"),
// which leaves minSink rounded: the lift of each setting and the setting of
// the points never chosen come from that value. The search's last
// bestCycleIndex tells whether it reached the fastest point.
FlightData ring_data(const FlightData& start) {
  FlightData d = start;
  vx::Display scratch;
  d.screenMode = "o";
  vx::draw_parameter_panel(scratch, d, 0.0f);
  if (!d.air.on) {
    vx::compute_ring_tables(d);
    return d;
  }
  // Through the air: the tables at the ring's altitude, with the speeds in
  // the reading chosen.
  return vx::ring_at_altitude(d);
}

Json ring(const FlightData& start) {
  const FlightData d = ring_data(start);
  // The speeds of the rows as indicated: the ring's own may be true ones.
  FlightData indicated = d;
  indicated.speedTable = start.speedTable;
  Json angles = Json::array();
  const int n = vx::speed_points(d);
  for (int i = 1; i <= n; ++i) angles.push_back(number(vx::ring_angle(d, i)));
  Json out;
  out["ringClimbTable"] = speed_table(d, d.ringClimbTable);
  out["ringVarioTable"] = speed_table(d, d.ringVarioTable);
  out["ringAngleTable"] = angles;
  out["minSink"] = number(d.minSink);
  out["bestCycleIndex"] = number(d.bestCycleIndex);
  out["bestCycleValue"] = number(d.bestCycleValue);
  if (d.air.on) {
    air_speeds(out, indicated, vx::band_middle(d));
    out["speedToFly"] = speed_table(d, d.speedTable);  // in the reading chosen
  }
  out["vne"] = number(d.vne);

  // The ring within Vne: its settings stop at the last point within Vne.
  const FlightData b = vx::ring_within_vne(d);
  Json anglesWithin = Json::array();
  const int within = vx::speed_points(b);
  for (int i = 1; i <= n; ++i) anglesWithin.push_back(number(i <= within ? vx::ring_angle(b, i) : 0.0f));
  return with_beside(out, {{"ringClimbTable", "ringClimbTableWithinVne", speed_table_within_vne(d, b, b.ringClimbTable, 0.0f)},
                           {"ringVarioTable", "ringVarioTableWithinVne", speed_table_within_vne(d, b, b.ringVarioTable, 0.0f)},
                           {"ringAngleTable", "ringAngleTableWithinVne", anglesWithin}});
}

// The ballast variation as Ctrl+B from a summary screen computes it: its own
// panel (indented, in the summary's mode), the still-air slope that panel
// leaves, then the nine rows, ballast - 40 to ballast + 40 lb.
Json ballast_variation(const FlightData& start, const char* mode) {
  FlightData d = start;
  vx::Display scratch;
  d.screenMode = mode;
  d.variationContext = mode;
  vx::draw_parameter_panel(scratch, d, 2.0f);
  const float slope = d.tangentSlope;
  vx::OptimumResults r;
  vx::compute_ballast_variation(d, r, slope, nullptr, nullptr);
  Json values = Json::array(), speeds = Json::array(), results = Json::array();
  for (int k = 1; k <= 9; ++k) {
    values.push_back(number(d.ballastValues[k]));
    speeds.push_back(number(d.ballastOptimumSpeed[k]));
    results.push_back(number(d.ballastResult[k]));
  }
  Json out;
  out["ballastValues"] = values;
  out["ballastOptimumSpeed"] = speeds;
  out["ballastResult"] = results;
  return out;
}

Json ballast_course(const FlightData& start) { return ballast_variation(start, "b"); }
Json ballast_xc(const FlightData& start) { return ballast_variation(start, "x"); }

// ---- figures in other units ---------------------------------------------------------

// The members that hold a quantity; trajectories hold [distance, altitude,
// time] and the variations of the cruise their own values.
struct ShownMember {
  const char* name;
  vx::Quantity quantity;
};
constexpr ShownMember kShownMembers[] = {
    {"ldMaxSpeed", vx::Quantity::speed},           {"minSinkSpeed", vx::Quantity::speed},
    {"optimumSpeed", vx::Quantity::speed},         {"chosenSpeed", vx::Quantity::speed},
    {"optimumSpeedWithinVne", vx::Quantity::speed}, {"finalSpeedTableWithinVne", vx::Quantity::speed},
    {"bestFinalSpeedWithinVne", vx::Quantity::speed}, {"vne", vx::Quantity::speed},
    {"optimumClimbToWithinVne", vx::Quantity::altitude}, {"finalAltitudeWithinVne", vx::Quantity::altitude},
    {"ringClimbTableWithinVne", vx::Quantity::climb}, {"ringVarioTableWithinVne", vx::Quantity::climb},
    {"finalSpeedTable", vx::Quantity::speed},      {"cruiseSpeedTable", vx::Quantity::speed},
    {"maximum", vx::Quantity::speed},              {"bestCycleValue", vx::Quantity::speed},
    {"ballastOptimumSpeed", vx::Quantity::speed},  {"curves", vx::Quantity::speed},
    {"smallest", vx::Quantity::speed},             {"greatest", vx::Quantity::speed},
    {"tangentIntercept", vx::Quantity::climb},     {"minSink", vx::Quantity::climb},
    {"ringClimbTable", vx::Quantity::climb},       {"ringVarioTable", vx::Quantity::climb},
    {"arrivalAltitudeTable", vx::Quantity::altitude}, {"climbToTable", vx::Quantity::altitude},
    {"optimumClimbTo", vx::Quantity::altitude},    {"maxArrivalAltitude", vx::Quantity::altitude},
    {"maxArrivalAltitudeXc", vx::Quantity::altitude}, {"finalAltitude", vx::Quantity::altitude},
    {"entryAltitudeTable", vx::Quantity::altitude}, {"maxEntryAltitude", vx::Quantity::altitude},
    {"xcDistanceTable", vx::Quantity::distance},   {"optimumDistance", vx::Quantity::distance},
    {"minDistance", vx::Quantity::distance},       {"ballastValues", vx::Quantity::mass},
    {"speedIas", vx::Quantity::speed},             {"speedTas", vx::Quantity::speed},
    {"speedToFly", vx::Quantity::speed},           {"tasAltitude", vx::Quantity::altitude},
};

// "km/h" as a member name's end: "kmh".
std::string suffix_of(vx::Unit u) {
  std::string s = vx::unit_symbol(u);
  s.erase(std::remove(s.begin(), s.end(), '/'), s.end());
  return s;
}
std::string unit_suffix(vx::Quantity q) { return suffix_of(vx::units().of(q)); }

bool shown_differently(vx::Quantity q) { return vx::unit_factor(vx::units().of(q)) != 1.0f; }

Json converted(const Json& value, vx::Quantity q) {
  if (value.is_number()) return number(vx::to_shown(q, value.get<float>()));
  Json out = Json::array();
  for (const Json& v : value) out.push_back(converted(v, q));
  return out;
}

// The same in a unit named.
Json converted_to(const Json& value, vx::Unit u) {
  if (value.is_number()) return number(value.get<float>() * vx::unit_factor(u));
  Json out = Json::array();
  for (const Json& v : value) out.push_back(converted_to(v, u));
  return out;
}

// The cycles of a trajectory with the distance and altitude converted.
Json converted_trajectory(const Json& speeds) {
  Json out = Json::array();
  for (const Json& cycles : speeds) {
    Json c = Json::array();
    for (const Json& p : cycles)
      c.push_back(Json::array({converted(p[0], vx::Quantity::distance), converted(p[1], vx::Quantity::altitude), p[2]}));
    out.push_back(std::move(c));
  }
  return out;
}

// After each member that holds a quantity, the same figures in the units
// shown, named with their unit ("ldMaxSpeed_kmh"), where those differ from
// the file's. `resultQuantity` is what ballastResult holds, if a quantity.
Json with_shown_units(const Json& in, std::optional<vx::Quantity> resultQuantity = std::nullopt,
                      std::optional<vx::Quantity> valuesQuantity = std::nullopt) {
  Json out = Json::object();
  for (const auto& [key, value] : in.items()) {
    out[key] = value;
    std::optional<vx::Quantity> q;
    for (const ShownMember& m : kShownMembers)
      if (key == m.name) q = m.quantity;
    if (key == "ballastResult") q = resultQuantity;
    if (key == "values") q = valuesQuantity;
    if (key == "trajectoryTop" || key == "trajectoryBottom") {
      if (shown_differently(vx::Quantity::distance) || shown_differently(vx::Quantity::altitude))
        out[key + "_" + unit_suffix(vx::Quantity::distance) + "_" + unit_suffix(vx::Quantity::altitude) + "_min"] =
            converted_trajectory(value);
    } else if (key == "variations") {
      Json variations = Json::object();
      for (const auto& [name, one] : value.items()) {
        std::optional<vx::Quantity> vq;
        for (vx::Variation v : vx::kVariations)
          if (vx::variation_layout(v).name == name) vq = vx::variation_layout(v).quantity;
        variations[name] = with_shown_units(one, std::nullopt, vq);
      }
      out[key] = variations;
    } else if (q && shown_differently(*q)) {
      out[key + "_" + unit_suffix(*q)] = converted(value, *q);
    }
  }
  return out;
}

struct Analysis {
  const char* name;
  Json (*run)(const FlightData& start);
  const char* what;
};

const Analysis kAnalyses[] = {
    {"polar", polar, "best glide and minimum sink of the polar in still air"},
    {"cruise", cruise, "cruise speed per cycle: curve, optimum and the six variations"},
    {"course", course, "course to goal: tables, trajectories, optimum; within Vne too"},
    {"xc", xc, "X-C distance: per-speed tables, trajectories, optimum"},
    {"ring", ring, "MacCready ring: settings, vario, angles; within Vne too"},
    {"card", nullptr, "cockpit card: speeds to fly within Vne and their final glides"},
    {"atmosphere", nullptr, "the air at --altitudes A,B,... above sea level: sigma, 1/sqrt"},
    {"ballast-course", ballast_course, "course to goal for nine ballasts: optimum speed and time"},
    {"ballast-xc", ballast_xc, "X-C distance for nine ballasts: optimum speed and distance"},
    {"task", nullptr, "--task FILE [--wind FROM/SPEED] [--start HH:MM] [--text]: legs"},
    {"triangle", nullptr, "--takeoff LAT,LON [--shape fai|out-and-return] [--task-out F]"},
};

const Analysis* find_analysis(std::string_view name) {
  for (const Analysis& a : kAnalyses)
    if (name == a.name) return &a;
  return nullptr;
}

// ---- command line ---------------------------------------------------------------

void print_help() {
  std::cout << "usage: " << kProgram << " [WING] [--from-log LOG.igc] [--set FIELD=V]... ANALYSIS...\n"
            << "       " << kProgram << " ... [--{ring,card}-{pdf,svg} FILE]... [--paper a4|letter]\n"
            << "       " << kProgram << " --help | --version\n\n"
            << "Starts from the defaults or the wing given, applies each --set in order, writes\n"
            << "one JSON object with a member per analysis, and on A4 or Letter the ring at true\n"
            << "size (--vario-full-scale CLIMB) and the card (--reserve ALT --card-wind SPEED\n"
            << "--card-distance DIST --card-size S --card-winds W), in the units of --units\n\n"
            << "WING, at most one of:\n"
            << "  --file NAME.VLX       a data file\n"
            << "  --plr POLAR.plr       a three-point polar (km/h, m/s), on the defaults\n"
            << "  --points POINTS.csv --units mph,fpm|kmh,ms|knots,fpm  measured \"speed, sink\"\n"
            << "  --wing NAME           a library wing; --load LB (kg in metric), --clip\n"
            << "  --units metric|imperial|auto[,speed=kt,...]  each figure in those units too\n"
            << "  --air isa [--elevation H] [--isa-offset T] [--speeds ias|tas]  standard air\n"
            << "    over a takeoff at H (ft or m), T warmer (°F or °C); ring, card in ias|tas\n"
            << "\nanalyses (--drift lift|climb: a climb drifts by the air's lift, or its climb):\n";
  std::size_t width = 0;
  for (const Analysis& a : kAnalyses) width = std::max(width, std::string_view(a.name).size());
  for (const Analysis& a : kAnalyses)
    std::cout << "  " << a.name << std::string(width + 2 - std::string_view(a.name).size(), ' ') << a.what << "\n";
  // The fields run on, wrapped, so that the help stays one screen.
  std::cout << "\nfields for --set:\n";
  std::string line = " ";
  for (const ScalarField& f : kScalarFields) {
    std::string entry = std::string(f.name) + (*f.unit ? std::string(" (") + f.unit + ")" : "") + ",";
    if (line.size() + 1 + entry.size() > 79) {
      std::cout << line << "\n";
      line = " ";
    }
    line += " " + entry;
  }
  std::cout << line << "\n";
  std::cout << "  ballast (lb; shifts the whole polar along its best-glide line)\n"
            << "  sinkTable.I (ft/min, < 0; 0 = no data), speedTable.I (mph), I = 1..speedCount\n"
            << "exit status: 0 done, 2 bad command line, 3 bad input or file, failed computation\n";
}

// The message of a failure, as the error handler words it, on one line.
std::string failure_text(int number, float versionNumber) {
  std::string text = number >= 52 ? vx::disk_message(number, versionNumber)
                                  : vx::cp437(" LACUNE ou DONNÉES BASCULÉES!");
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  return vx::cp437_to_utf8(text);
}

struct Request {
  std::optional<std::string> file, plr, points, units, wing;
  std::optional<std::string> fromLog;  // the day's conditions from a flight log
  std::optional<double> load;  // lb
  std::optional<std::string> loadText;  // as given, in the mass unit of --units
  bool clip = false;
  std::optional<vx::UnitChoice> shownUnits;  // figures added in these units
  std::vector<std::string> sets;
  std::vector<const Analysis*> analyses;
  std::optional<std::string> ringPdf, ringSvg;
  std::optional<float> fullScale;  // the vario's, in the climb unit of --units
  std::optional<std::string> cardPdf, cardSvg;
  std::optional<vx::Paper> paper;
  vx::CardRequest card;  // in the units of --units, imperial without
  std::optional<float> reserve, cardWind, cardDistance;
  std::optional<vx::CardSize> cardSize;
  std::optional<std::vector<vx::CardWind>> cardWinds;
  std::optional<std::string> taskFile, taskWind, taskStart, legSpeeds;
  std::optional<std::string> takeoff, shape, taskOut;
  std::optional<std::string> taskCardPdf, taskCardSvg;
  bool text = false;
  // The air: --air isa with the takeoff's elevation (in the altitude unit of
  // --units) and the offset from the standard temperature (°F where
  // altitudes are in feet, °C where in metres), the speeds read; the
  // altitudes of the atmosphere analysis, above sea level.
  std::optional<std::string> air, speeds;
  std::optional<float> elevation, isaOffset;
  std::optional<std::vector<float>> altitudes;
  std::optional<vx::Drift> drift;  // the climb's drift, stated in the JSON when given
  bool help = false;
  bool version = false;
};

// A file that cannot be written: one line on stderr, status 3.
struct OutputError {
  std::string message;
};

// The cylinder round each point of a circuit written for the instrument (m).
constexpr double kCircuitCylinder = 400.0;

// A card that cannot be made: one line on stderr, status 3, no file.
struct CardError {
  std::string message;
};

vx::Card card_of(const Request& q, const FlightData& d) {
  const std::string problem = vx::card_problem(d, q.card);
  if (!problem.empty()) throw CardError{problem};
  return vx::compute_card(d, q.card);
}

// card: the settings, distances, the speed to fly between thermals per
// setting, and for each final-glide block its wind and per setting the speed
// to fly, its glide ratio over the ground and the altitudes needed (ft over
// the goal, reserve included) at each distance. With --units, the
// card's steps are round in those units, and each member that holds a
// quantity is followed by its twin in them, as the other analyses have.
Json card(const Request& q, const FlightData& d) {
  const vx::Card c = card_of(q, d);
  const vx::UnitChoice& u = c.request.units;
  // After `key`, its twin in the card's unit when that is not the file's.
  const auto put = [&](Json& out, const std::string& key, const Json& value, vx::Unit unit, const Json& twin) {
    out[key] = value;
    if (q.shownUnits && vx::unit_factor(unit) != 1.0f) out[key + "_" + suffix_of(unit)] = twin;
  };
  const auto numbers = [](const std::vector<float>& values) {
    Json out = Json::array();
    for (float v : values) out.push_back(number(v));
    return out;
  };
  // Through the air the speeds indicated and true (at the height each is
  // for), and those the card shows as it reads them.
  const bool air = !c.heights.empty();
  const bool trueSpeeds = air && d.air.speeds == vx::SpeedReading::true_;
  const auto speeds_of = [&](Json& out, const std::vector<vx::Card::Speed>& of, const std::string& shownKey) {
    Json ias = Json::array(), tas = Json::array();
    for (const vx::Card::Speed& s : of) {
      ias.push_back(number(s.speed));
      tas.push_back(number(s.trueSpeed));
    }
    put(out, shownKey, trueSpeeds ? tas : ias, u.speed, converted_to(trueSpeeds ? tas : ias, u.speed));
    if (!air) return;
    put(out, "speedIas", ias, u.speed, converted_to(ias, u.speed));
    put(out, "speedTas", tas, u.speed, converted_to(tas, u.speed));
  };
  Json winds = Json::array();
  for (const vx::Card::Final& f : c.finals) {
    Json ratios = Json::array(), altitudes = Json::array();
    for (const vx::Card::Column& col : f.columns) {
      ratios.push_back(number(col.glideRatio));
      altitudes.push_back(numbers(col.altitude));
    }
    Json one;
    one["wind"] = f.kind == vx::CardWind::still ? "still" : f.kind == vx::CardWind::head ? "head" : "tail";
    put(one, "windSpeed", number(f.wind), u.speed, converted_to(number(f.wind), u.speed));
    speeds_of(one, std::vector<vx::Card::Speed>(f.columns.begin(), f.columns.end()), "speedToFly");
    one["glideRatio"] = ratios;
    put(one, "altitudeNeeded", altitudes, u.altitude, converted_to(altitudes, u.altitude));
    winds.push_back(one);
  }
  Json out;
  put(out, "reserve", number(c.reserve), u.altitude, number(c.request.reserve));
  put(out, "bestClimb", number(c.bestClimb), u.climb, converted_to(number(c.bestClimb), u.climb));
  // The steps as the card shows them, not converted there and back.
  put(out, "settings", numbers(c.settings), u.climb, numbers(c.shownSettings));
  put(out, "distances", numbers(c.distances), u.distance, numbers(c.shownDistances));
  if (!air) {
    speeds_of(out, c.cruise, "cruiseSpeed");
  } else {
    // Per height of the band: where it is (ft above the takeoff, and above
    // sea level), its density factor and the speeds between thermals.
    Json heights = Json::array();
    for (const vx::Card::Height& h : c.heights) {
      Json one;
      put(one, "height", number(h.height), u.altitude, converted_to(number(h.height), u.altitude));
      const float above = d.air.elevation + h.height;
      put(one, "altitude", number(above), u.altitude, converted_to(number(above), u.altitude));
      one["densityFactor"] = number(h.factor);
      speeds_of(one, h.cruise, "cruiseSpeed");
      heights.push_back(one);
    }
    out["cruiseAtHeights"] = heights;
    out["speeds"] = reading_name(d.air.speeds);
    put(out, "tasHeight", number(c.finalHeight), u.altitude, converted_to(number(c.finalHeight), u.altitude));
  }
  // Every speed to fly of the card is within it.
  put(out, "vne", number(d.vne), u.speed, converted_to(number(d.vne), u.speed));
  out["winds"] = winds;
  return out;
}

// task: the task file read, its route under the wind, and the quickest
// flight (or the one with the leg speeds asked). The figures the pilot
// gives are in the units of --units.
vx::task::TaskRequest task_request(const Request& q) {
  const vx::UnitChoice u = q.shownUnits.value_or(vx::imperial_units());
  const float speedFactor = vx::unit_factor(u.speed);
  vx::task::TaskRequest r;
  if (const auto refusal = vx::task::take_wind_and_start(r, q.taskWind, q.taskStart, speedFactor))
    throw UsageError{*refusal};
  if (q.reserve) r.reserve = *q.reserve / vx::unit_factor(u.altitude);
  if (q.legSpeeds) {
    std::string_view rest = *q.legSpeeds;
    while (true) {
      const std::size_t comma = rest.find(',');
      const std::optional<float> v = parse_number(rest.substr(0, comma));
      if (!v) throw UsageError{"--leg-speeds " + *q.legSpeeds + ": expected speeds separated by commas"};
      r.legSpeeds.push_back(*v / speedFactor);
      if (comma == std::string_view::npos) break;
      rest.remove_prefix(comma + 1);
    }
  }
  return r;
}

vx::task::TaskAnswer task_answer(const Request& q, const FlightData& d, const vx::FileSystem& files) {
  const vx::task::TaskRequest r = task_request(q);
  vx::task::Task t;
  try {
    t = vx::task::read_task_file(files, *q.taskFile);
  } catch (const vx::Failure& f) {
    throw vx::wing::InputError(*q.taskFile, 0, std::to_string(f.number()) + " " + failure_text(f.number(), d.versionNumber));
  }
  try {
    return vx::task::answer_task(d, t, r);
  } catch (const vx::task::TaskRequestError& e) {
    throw UsageError{e.what()};
  }
}

// triangle: the largest FAI triangle (or out-and-return) from the takeoff
// that the day completes before the thermals stop, as the task member has
// its flight, with how it was searched; written as an .xctsk on request.
Json triangle(const Request& q, const FlightData& d) {
  double lat = 0.0, lon = 0.0;
  char rest = 0;
  if (std::sscanf(q.takeoff->c_str(), "%lf,%lf%c", &lat, &lon, &rest) != 2 || !(std::fabs(lat) <= 90.0) ||
      !(std::fabs(lon) <= 180.0))
    throw UsageError{"--takeoff " + *q.takeoff + ": expected LAT,LON in degrees"};
  const vx::task::TaskRequest r = task_request(q);
  vx::task::TaskDay day;
  day.arrival = day.landing = r.reserve;
  const vx::task::CircuitShape shape =
      q.shape && *q.shape == "out-and-return" ? vx::task::CircuitShape::outAndReturn : vx::task::CircuitShape::faiTriangle;
  const vx::task::Circuit c =
      vx::task::largest_circuit(d, {lat, lon}, vx::task::EarthModel::wgs84, r.windFrom, r.windSpeed, day, shape);
  Json out;
  out["shape"] = shape == vx::task::CircuitShape::faiTriangle ? "fai" : "out-and-return";
  out["found"] = c.found;
  out["candidatesFlown"] = c.flights;
  if (!c.found) return out;
  out["distance"] = c.distance;
  out["orientation"] = c.orientation;
  out["shares"] = Json::array({c.shares[0], c.shares[1], c.shares[2]});
  vx::task::TaskAnswer a;
  a.task = c.task;
  a.route = c.route;
  a.legs = c.legs;
  a.plan = c.plan;
  a.start = r.start.value_or(vx::task::kNoonMinutes);
  out["flight"] = vx::task::task_json(a, d, q.shownUnits ? &*q.shownUnits : nullptr);
  if (q.taskOut) {
    vx::task::Task t = vx::task::circuit_task(c, kCircuitCylinder);
    t.firstGate = a.start;
    const std::string text = vx::task::write_xctsk(t);
    vx::FileSystem files;
    files.hostPaths = true;
    try {
      files.write(*q.taskOut, std::vector<std::uint8_t>(text.begin(), text.end()));
    } catch (const vx::Failure& f) {
      throw OutputError{*q.taskOut + ": cannot write: " + failure_text(f.number(), d.versionNumber)};
    }
  }
  return out;
}

// The task card on its page, in the units of --units, from the same flight
// as the task member.
void write_task_card(const Request& q, const vx::task::TaskAnswer& a, const FlightData& d) {
  if (!q.taskCardPdf && !q.taskCardSvg) return;
  const vx::task::TaskCardPrint card =
      vx::task::layout_task_card(a, d, q.paper.value_or(vx::Paper::a4), q.shownUnits.value_or(vx::imperial_units()));
  std::string error;
  if (q.taskCardPdf && !vx::write_page_pdf(card.page, *q.taskCardPdf, error)) throw OutputError{error};
  if (q.taskCardSvg && !vx::write_page_svg(card.page, *q.taskCardSvg, error)) throw OutputError{error};
}

// The card on its page, from the same figures as the card analysis.
void write_card_files(const Request& q, const FlightData& d) {
  if (!q.cardPdf && !q.cardSvg) return;
  std::string error;
  const std::optional<vx::CardPrint> page =
      vx::layout_card(d, card_of(q, d), q.paper.value_or(vx::Paper::a4), vx::card_date(), error);
  if (!page) throw CardError{error};
  if (q.cardPdf && !vx::write_page_pdf(page->page, *q.cardPdf, error)) throw OutputError{error};
  if (q.cardSvg && !vx::write_page_svg(page->page, *q.cardSvg, error)) throw OutputError{error};
}

// The units the pilot gives the air in: those of --units, imperial without.
const vx::UnitChoice& pilot_units(const Request& q) {
  static const vx::UnitChoice imperial = vx::imperial_units();
  return q.shownUnits ? *q.shownUnits : imperial;
}
bool fahrenheit(const Request& q) { return pilot_units(q).altitude == vx::Unit::feet; }

// The air chosen on the command line, in the data's units (ft, K).
vx::Air air_of(const Request& q) {
  vx::Air air;
  if (!q.air) return air;
  air.on = true;
  const float feetPer = vx::unit_factor(pilot_units(q).altitude);  // shown per ft
  if (q.elevation) air.elevation = *q.elevation / feetPer;
  if (q.isaOffset) air.isaOffset = fahrenheit(q) ? *q.isaOffset * 5.0f / 9.0f : *q.isaOffset;
  if (q.speeds && *q.speeds == "tas") air.speeds = vx::SpeedReading::true_;
  return air;
}

// atmosphere: at each altitude asked (above sea level, in the pilot's unit;
// without --altitudes the takeoff and cloud base), the temperature in the
// pilot's unit, sigma and the density factor 1/sqrt(sigma).
Json atmosphere(const Request& q, const FlightData& d) {
  const vx::Unit unit = pilot_units(q).altitude;
  const float feetPer = vx::unit_factor(unit);
  std::vector<float> shown;
  if (q.altitudes) {
    shown = *q.altitudes;
  } else {
    shown = {d.air.elevation * feetPer, (d.air.elevation + d.cloudBase) * feetPer};
  }
  Json altitude = Json::array(), temperature = Json::array(), sigma = Json::array(), factor = Json::array();
  for (float a : shown) {
    const double feet = a / feetPer;
    const double kelvin = vx::air_temperature(feet, d.air.isaOffset);
    const double t = fahrenheit(q) ? (kelvin - 273.15) * 9.0 / 5.0 + 32.0 : kelvin - 273.15;
    altitude.push_back(number(a));
    temperature.push_back(number(static_cast<float>(t)));
    sigma.push_back(number(static_cast<float>(vx::density_ratio(feet, d.air.isaOffset))));
    factor.push_back(number(static_cast<float>(vx::density_factor(feet, d.air.isaOffset))));
  }
  Json out;
  out["altitudeUnit"] = vx::unit_symbol(unit);
  out["temperatureUnit"] = fahrenheit(q) ? "°F" : "°C";
  out["altitude"] = altitude;
  out["temperature"] = temperature;
  out["sigma"] = sigma;
  out["densityFactor"] = factor;
  return out;
}

// The ring drawing at true size, from the same tables as the ring analysis.
void write_ring_files(const Request& q, const FlightData& start) {
  if (!q.ringPdf && !q.ringSvg) return;
  // The page in the units asked: its speeds, scale and diameter.
  if (q.shownUnits) vx::set_units(*q.shownUnits);
  const float fullScale = q.fullScale ? vx::from_shown(vx::Quantity::climb, *q.fullScale) : 0.0f;
  const vx::RingPrint page = vx::layout_ring_print(ring_data(start), q.paper.value_or(vx::Paper::a4), fullScale);
  vx::set_units(vx::imperial_units());
  std::string error;
  if (q.ringPdf && !vx::write_ring_pdf(page, *q.ringPdf, error)) throw OutputError{error};
  if (q.ringSvg && !vx::write_ring_svg(page, *q.ringSvg, error)) throw OutputError{error};
}

Request parse_arguments(int argc, char** argv) {
  Request q;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    auto operand = [&]() -> std::string {
      if (k + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++k];
    };
    if (arg == "--help" || arg == "-h") {
      q.help = true;
    } else if (arg == "--version") {
      q.version = true;
    } else if (arg == "--file" || arg == "--plr" || arg == "--points" || arg == "--wing") {
      if (q.file || q.plr || q.points || q.wing) throw UsageError{"one wing only: --file, --plr, --points or --wing"};
      (arg == "--file" ? q.file : arg == "--plr" ? q.plr : arg == "--points" ? q.points : q.wing) = operand();
    } else if (arg == "--load") {
      if (q.loadText) throw UsageError{"--load given twice"};
      q.loadText = operand();
    } else if (arg == "--clip") {
      q.clip = true;
    } else if (arg == "--units") {
      // The units of a --points file (mph,fpm ...) or those to add the
      // figures in (metric ...): the value tells which.
      const std::string value = operand();
      if (vx::wing::parse_units(value) || !vx::parse_units(value)) {
        if (q.units) throw UsageError{"--units given twice"};
        q.units = value;
      } else {
        if (q.shownUnits) throw UsageError{"--units given twice"};
        q.shownUnits = vx::parse_units(value);
      }
    } else if (arg == "--set") {
      q.sets.push_back(operand());
    } else if (arg == "--from-log") {
      if (q.fromLog) throw UsageError{"--from-log given twice"};
      q.fromLog = operand();
    } else if (arg == "--ring-pdf" || arg == "--ring-svg") {
      std::optional<std::string>& target = arg == "--ring-pdf" ? q.ringPdf : q.ringSvg;
      if (target) throw UsageError{arg + " given twice"};
      target = operand();
      if (target->empty()) throw UsageError{arg + " needs a file name"};
    } else if (arg == "--vario-full-scale") {
      if (q.fullScale) throw UsageError{"--vario-full-scale given twice"};
      const std::string text = operand();
      const std::optional<float> v = parse_number(text);
      if (!v || !(*v > 0.0f)) throw UsageError{"--vario-full-scale " + text + ": expected a reading above 0"};
      q.fullScale = *v;
    } else if (arg == "--card-pdf" || arg == "--card-svg") {
      std::optional<std::string>& target = arg == "--card-pdf" ? q.cardPdf : q.cardSvg;
      if (target) throw UsageError{arg + " given twice"};
      target = operand();
      if (target->empty()) throw UsageError{arg + " needs a file name"};
    } else if (arg == "--reserve" || arg == "--card-wind" || arg == "--card-distance") {
      std::optional<float>& value = arg == "--reserve" ? q.reserve : arg == "--card-wind" ? q.cardWind : q.cardDistance;
      if (value) throw UsageError{arg + " given twice"};
      const std::string text = operand();
      value = parse_number(text);
      if (!value) throw UsageError{arg + " " + text + ": not a number"};
    } else if (arg == "--card-winds") {
      if (q.cardWinds) throw UsageError{"--card-winds given twice"};
      const std::string list = operand();
      q.cardWinds = vx::card_winds_named(list);
      if (!q.cardWinds) throw UsageError{"--card-winds " + list + ": expected any of still,head,tail, each once"};
    } else if (arg == "--task" || arg == "--wind" || arg == "--start" || arg == "--leg-speeds") {
      std::optional<std::string>& value = arg == "--task"    ? q.taskFile
                                          : arg == "--wind"  ? q.taskWind
                                          : arg == "--start" ? q.taskStart
                                                             : q.legSpeeds;
      if (value) throw UsageError{arg + " given twice"};
      value = operand();
    } else if (arg == "--takeoff" || arg == "--shape" || arg == "--task-out") {
      std::optional<std::string>& value = arg == "--takeoff" ? q.takeoff : arg == "--shape" ? q.shape : q.taskOut;
      if (value) throw UsageError{arg + " given twice"};
      value = operand();
    } else if (arg == "--task-card-pdf" || arg == "--task-card-svg") {
      std::optional<std::string>& target = arg == "--task-card-pdf" ? q.taskCardPdf : q.taskCardSvg;
      if (target) throw UsageError{arg + " given twice"};
      target = operand();
      if (target->empty()) throw UsageError{arg + " needs a file name"};
    } else if (arg == "--text") {
      q.text = true;
    } else if (arg == "--card-size") {
      if (q.cardSize) throw UsageError{"--card-size given twice"};
      const std::string name = operand();
      q.cardSize = vx::card_size_named(name);
      if (!q.cardSize) throw UsageError{"--card-size " + name + ": expected 100x150 or 60x90"};
    } else if (arg == "--drift") {
      if (q.drift) throw UsageError{"--drift given twice"};
      const std::string name = operand();
      q.drift = vx::drift_named(name);
      if (!q.drift) throw UsageError{"--drift " + name + ": expected lift or climb"};
    } else if (arg == "--paper") {
      if (q.paper) throw UsageError{"--paper given twice"};
      const std::string name = operand();
      q.paper = vx::paper_named(name);
      if (!q.paper) throw UsageError{"--paper " + name + ": expected a4 or letter"};
    } else if (arg == "--air") {
      if (q.air) throw UsageError{"--air given twice"};
      q.air = operand();
      if (*q.air != "isa") throw UsageError{"--air " + *q.air + ": expected isa"};
    } else if (arg == "--speeds") {
      if (q.speeds) throw UsageError{"--speeds given twice"};
      q.speeds = operand();
      if (*q.speeds != "ias" && *q.speeds != "tas") throw UsageError{"--speeds " + *q.speeds + ": expected ias or tas"};
    } else if (arg == "--elevation" || arg == "--isa-offset") {
      std::optional<float>& value = arg == "--elevation" ? q.elevation : q.isaOffset;
      if (value) throw UsageError{arg + " given twice"};
      const std::string text = operand();
      value = parse_number(text);
      if (!value) throw UsageError{arg + " " + text + ": not a number"};
    } else if (arg == "--altitudes") {
      if (q.altitudes) throw UsageError{"--altitudes given twice"};
      const std::string text = operand();
      q.altitudes.emplace();
      std::size_t from = 0;
      for (;;) {
        const std::size_t comma = text.find(',', from);
        const std::optional<float> a = parse_number(std::string_view(text).substr(from, comma - from));
        if (!a) throw UsageError{"--altitudes " + text + ": expected altitudes A,B,... separated by commas"};
        q.altitudes->push_back(*a);
        if (comma == std::string::npos) break;
        from = comma + 1;
      }
    } else if (arg.rfind("-", 0) == 0) {
      throw UsageError{"unknown option '" + arg + "' (try --help)"};
    } else if (const Analysis* a = find_analysis(arg)) {
      q.analyses.push_back(a);
    } else {
      throw UsageError{"unknown analysis " + arg + " (see --help)"};
    }
  }
  if (q.loadText) {
    // In the pilot's mass unit, as the screens take it: kg under --units metric.
    const bool kg = q.shownUnits && q.shownUnits->mass == vx::Unit::kg;
    q.load = vx::wing::load_in_lb(*q.loadText, kg);
    if (!q.load)
      throw UsageError{"--load " + *q.loadText + ": expected a load in " + (kg ? "kg" : "lb") + ", more than 0"};
  }
  if (q.units && !vx::wing::parse_units(*q.units))
    throw UsageError{"--units " + *q.units +
                     ": expected imperial, metric, auto or QUANTITY=UNIT,... (or mph,fpm, kmh,ms or knots,fpm for --points)"};
  if (q.units && !q.points) throw UsageError{"--units " + *q.units + " goes with --points"};
  if (q.points && !q.units) throw UsageError{"--points needs --units mph,fpm|kmh,ms|knots,fpm"};
  if (q.load && !q.plr && !q.wing) throw UsageError{"--load goes with --plr or --wing"};
  if (q.load) {
    // A load the programs' field could not hold is refused before anything is read.
    FlightData probe;
    vx::set_defaults(probe);
    probe.load = static_cast<float>(*q.load);
    if (vx::field_out_of_bounds(probe) == "load") throw UsageError{"--load: " + vx::wing::beyond_the_programs(probe)};
  }
  if (q.clip && !q.plr && !q.points && !q.wing) throw UsageError{"--clip goes with --plr, --points or --wing"};
  const bool ringFiles = q.ringPdf || q.ringSvg;
  const bool cardFiles = q.cardPdf || q.cardSvg;
  if (q.fullScale && !ringFiles) throw UsageError{"--vario-full-scale goes with --ring-pdf or --ring-svg"};
  const bool taskCard = q.taskCardPdf || q.taskCardSvg;
  if (q.paper && !ringFiles && !cardFiles && !taskCard)
    throw UsageError{"--paper goes with --ring-pdf, --ring-svg, --card-pdf or --card-svg"};
  const bool cardAnalysis = std::find(q.analyses.begin(), q.analyses.end(), find_analysis("card")) != q.analyses.end();
  // The card's figures are in the units of --units, wherever it stands.
  q.card = vx::card_request_in(q.shownUnits.value_or(vx::imperial_units()));
  if (q.reserve) q.card.reserve = *q.reserve;
  if (q.cardWind) q.card.wind = *q.cardWind;
  if (q.cardDistance) q.card.distance = *q.cardDistance;
  if (q.cardSize) q.card.size = *q.cardSize;
  if (q.cardWinds) q.card.winds = *q.cardWinds;
  const bool taskAnalysis = std::find(q.analyses.begin(), q.analyses.end(), find_analysis("task")) != q.analyses.end();
  const bool triangleAnalysis =
      std::find(q.analyses.begin(), q.analyses.end(), find_analysis("triangle")) != q.analyses.end();
  if (triangleAnalysis != q.takeoff.has_value()) throw UsageError{"--takeoff LAT,LON and the analysis triangle go together"};
  if ((q.shape || q.taskOut) && !triangleAnalysis) throw UsageError{"--shape and --task-out go with triangle"};
  if (q.shape && *q.shape != "fai" && *q.shape != "out-and-return")
    throw UsageError{"--shape " + *q.shape + ": expected fai or out-and-return"};
  const bool cardAsked =
      (q.reserve && !taskAnalysis && !triangleAnalysis) || q.cardWind || q.cardDistance || q.cardSize || q.cardWinds;
  if (cardAsked && !cardFiles && !cardAnalysis)
    throw UsageError{
        "--reserve, --card-wind, --card-distance, --card-size and --card-winds go with card, --card-pdf or "
        "--card-svg"};
  if (taskAnalysis != q.taskFile.has_value()) throw UsageError{"--task FILE and the analysis task go together"};
  if ((q.taskWind || q.taskStart) && !taskAnalysis && !triangleAnalysis)
    throw UsageError{"--wind and --start go with task or triangle"};
  if (q.legSpeeds && !taskAnalysis) throw UsageError{"--leg-speeds goes with --task FILE ... task"};
  if (taskCard && !taskAnalysis) throw UsageError{"--task-card-pdf and --task-card-svg go with --task FILE ... task"};
  if (q.text && (!taskAnalysis || q.analyses.size() != 1)) throw UsageError{"--text goes with task, alone"};
  if ((q.elevation || q.isaOffset || q.speeds) && !q.air)
    throw UsageError{"--elevation, --isa-offset and --speeds go with --air isa"};
  const bool atmosphereAnalysis =
      std::find(q.analyses.begin(), q.analyses.end(), find_analysis("atmosphere")) != q.analyses.end();
  if (q.altitudes && !atmosphereAnalysis) throw UsageError{"--altitudes goes with the atmosphere analysis"};
  if (q.elevation) {
    // The takeoff of a wing that flies: from the Dead Sea to the highest peaks.
    const float feet = *q.elevation / vx::unit_factor(pilot_units(q).altitude);
    if (feet < -1500.0f || feet > 30000.0f) throw UsageError{"--elevation: expected -1500 to 30000 ft above sea level"};
  }
  if (q.isaOffset) {
    const float kelvin = fahrenheit(q) ? *q.isaOffset * 5.0f / 9.0f : *q.isaOffset;
    if (kelvin < -60.0f || kelvin > 60.0f) throw UsageError{"--isa-offset: expected -60 to +60 °C (-108 to +108 °F)"};
  }
  if (q.altitudes) {
    for (float a : *q.altitudes) {
      const float feet = a / vx::unit_factor(pilot_units(q).altitude);
      if (feet < -1500.0f || feet > 65000.0f)
        throw UsageError{"--altitudes: expected altitudes from -1500 to 65000 ft above sea level"};
    }
  }
  if (!q.help && !q.version && q.analyses.empty() && !ringFiles && !cardFiles)
    throw UsageError{"no analysis named (see --help)"};
  return q;
}

int run(int argc, char** argv) {
  Request q;
  try {
    q = parse_arguments(argc, argv);
  } catch (const UsageError& e) {
    std::cerr << kProgram << ": " << e.message << "\n";
    return 2;
  }
  if (q.help) {
    print_help();
    return 0;
  }
  if (q.version) {
    std::cout << vx::version_line(kProgram) << "\n";
    return 0;
  }

  // The figures are the file's own; VOLIREX_UNITS does not change them (and
  // --units only the rounding of a goal typed in its unit, below), nor does
  // VOLIREX_DRIFT: the drift is the screens' own unless --drift says.
  vx::set_units(vx::imperial_units());
  vx::set_drift(q.drift.value_or(vx::Drift::lift));
  FlightData d;
  vx::set_defaults(d);
  vx::FileSystem files;
  files.hostPaths = true;
  const std::string* wingFile = q.file     ? &*q.file
                                : q.plr    ? &*q.plr
                                : q.points ? &*q.points
                                : q.wing   ? &*q.wing
                                           : nullptr;
  try {
    if (q.file) {
      vx::read_working_file(files, d, *q.file);
    } else if (wingFile) {
      vx::wing::ImportOptions how;
      how.loadLb = q.load;
      how.clip = q.clip;
      vx::wing::Imported in;
      if (q.wing) {
        std::vector<std::string> leftOut;
        const std::vector<vx::wing::LibraryEntry> library =
            vx::wing::read_library(vx::library_folder().string(), &leftOut);
        for (const std::string& w : leftOut) std::cerr << kProgram << ": " << w << "\n";
        const auto e = std::find_if(library.begin(), library.end(), [&](const auto& w) { return w.name == *q.wing; });
        if (e == library.end()) {
          std::cerr << kProgram << ": --wing " << *q.wing << ": no such wing in the library (volirex-wing list)\n";
          return 2;
        }
        in = vx::wing::wing_from_library(*e, how);
      } else {
        const std::string text = vx::wing::read_text_input(files, *wingFile);
        std::optional<vx::wing::Units> units;
        if (q.points) units = vx::wing::parse_units(*q.units);
        in = vx::wing::wing_from_text(text, *wingFile, units, how);
      }
      for (const std::string& w : in.warnings) std::cerr << kProgram << ": " << w << "\n";
      d = in.wing;
      // The same wing the programs would accept, as volirex-wing imports it.
      const std::string why = vx::wing::beyond_the_programs(d);
      if (!why.empty()) throw vx::wing::InputError(*wingFile, 0, why);
    }
  } catch (const vx::Failure& f) {
    std::cerr << kProgram << ": " << *wingFile << ": " << f.number() << " "
              << failure_text(f.number(), d.versionNumber) << "\n";
    return 3;
  } catch (const vx::wing::InputError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 3;
  }

  // The day a log gives, before --set, so that what the pilot sets holds.
  if (q.fromLog) {
    try {
      const vx::flightlog::Log log = vx::flightlog::read_igc(
          vx::wing::read_text_input(files, *q.fromLog, vx::flightlog::kLargestLog, "a flight log holds"), *q.fromLog);
      FlightData wing = d;
      wing.minSink = vx::find_min_sink(wing);
      wing.air = air_of(q);  // the log's speeds are true ones, in this air
      vx::flightlog::set_conditions(d, vx::flightlog::debrief_flight(log, &wing));
    } catch (const vx::Failure& f) {
      std::cerr << kProgram << ": " << *q.fromLog << ": " << vx::file_problem(f) << "\n";
      return 3;
    } catch (const vx::wing::InputError& e) {
      std::cerr << kProgram << ": " << e.what() << "\n";
      return 3;
    }
  }

  try {
    for (const std::string& s : q.sets) apply_set(d, s);
    d.air = air_of(q);
    if (q.fromLog) {
      const std::string beyond = vx::field_out_of_bounds(d);
      if (!beyond.empty()) {
        std::cerr << kProgram << ": " << *q.fromLog << ": the day it gives puts " << beyond
                  << " beyond what the programs accept; --set it\n";
        return 3;
      }
    }
    Json out = Json::object();
    for (const Analysis* a : q.analyses) {
      if (std::string_view(a->name) == "task") {
        const vx::task::TaskAnswer answer = task_answer(q, d, files);
        write_task_card(q, answer, d);
        if (q.text) {
          if (q.shownUnits) vx::set_units(*q.shownUnits);
          std::cout << vx::task::task_text(answer, d);
          vx::set_units(vx::imperial_units());
          return 0;
        }
        out[a->name] = vx::task::task_json(answer, d, q.shownUnits ? &*q.shownUnits : nullptr);
        continue;
      }
      if (std::string_view(a->name) == "triangle") {
        out[a->name] = triangle(q, d);
        continue;
      }
      // The panels round a goal typed in km or nm as the screens in those
      // units do; nothing else the computations do depends on the units.
      const std::string name = a->name;
      if (q.shownUnits && a->run) vx::set_units(*q.shownUnits);
      Json result = a->run ? a->run(d) : name == "card" ? card(q, d) : atmosphere(q, d);
      vx::set_units(vx::imperial_units());
      if (q.shownUnits && a->run) {
        vx::set_units(*q.shownUnits);
        result = with_shown_units(result, name == "ballast-xc" ? std::optional(vx::Quantity::distance) : std::nullopt);
        vx::set_units(vx::imperial_units());
      }
      // Every analysis but the polar flies climbs in the wind: the drift
      // chosen is said in each.
      if (q.drift && std::string_view(a->name) != "polar") result["drift"] = vx::drift_name(*q.drift);
      out[a->name] = result;
    }
    // After the analyses: a failure among them leaves no page behind either.
    write_ring_files(q, d);
    write_card_files(q, d);
    std::cout << out.dump() << "\n";
  } catch (const UsageError& e) {
    std::cerr << kProgram << ": " << e.message << "\n";
    return 2;
  } catch (const OutputError& e) {
    std::cerr << kProgram << ": " << e.message << "\n";
    return 3;
  } catch (const CardError& e) {
    std::cerr << kProgram << ": " << e.message << "\n";
    return 3;
  } catch (const vx::wing::InputError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 3;
  } catch (const vx::Failure& f) {
    std::cerr << kProgram << ": erreur " << f.number() << " : " << failure_text(f.number(), d.versionNumber)
              << "\n";
    return 3;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return vx::finish_standard_output(kProgram, run(argc, argv)); }
