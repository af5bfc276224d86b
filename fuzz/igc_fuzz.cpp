// The IGC reader and the fit on any bytes: a log is read or refused with an
// InputError, never anything else; a log read holds fixes in strictly rising
// time on the globe with finite altitudes, and its fit either refuses or
// gives a curve that sinks, with finite figures; its debrief on the default
// wing either refuses or gives finite figures, glides judged no faster than Vne;
// a date read from its header is a calendar's. One reader and one splitter
// serve every run, as they serve a season: what they give is what a fresh
// read and split of the same bytes gives.
// max_len: 65536 (a log whose fit succeeds takes some 32 KB)
// runs: 10% (each run that reads a log fits it)

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "debrief/debrief.h"
#include "debrief/log_date.h"
#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "flightlog/report.h"
#include "flightlog/split.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "wing/input.h"

namespace {

// Equal, or both not a number.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool same_fixes(const vx::flightlog::Log& a, const vx::flightlog::Log& b) {
  if (a.fixes.size() != b.fixes.size() || a.altitudeSource != b.altitudeSource || a.skippedLines != b.skippedLines ||
      a.invalidFixes != b.invalidFixes || a.reordered != b.reordered || a.repeated != b.repeated ||
      a.dayChange != b.dayChange)
    return false;
  for (std::size_t k = 0; k < a.fixes.size(); ++k) {
    const vx::flightlog::Fix &x = a.fixes[k], &y = b.fixes[k];
    if (!same(x.time, y.time) || !same(x.lat, y.lat) || !same(x.lon, y.lon) || !same(x.altitude, y.altitude))
      return false;
  }
  return true;
}

bool same_split(const vx::flightlog::Split& a, const vx::flightlog::Split& b) {
  if (a.track.size() != b.track.size() || !same(a.interval, b.interval) || a.circling.size() != b.circling.size() ||
      a.glides.size() != b.glides.size() || a.winds.size() != b.winds.size())
    return false;
  for (std::size_t k = 0; k < a.track.size(); ++k)
    if (!same(a.track[k].vx, b.track[k].vx) || !same(a.track[k].vy, b.track[k].vy) ||
        !same(a.track[k].turnRate, b.track[k].turnRate))
      return false;
  for (std::size_t k = 0; k < a.glides.size(); ++k)
    if (a.glides[k].first != b.glides[k].first || a.glides[k].last != b.glides[k].last) return false;
  for (std::size_t k = 0; k < a.winds.size(); ++k)
    if (!same(a.winds[k].east, b.winds[k].east) || !same(a.winds[k].north, b.winds[k].north)) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  static vx::flightlog::IgcReader reader;
  static vx::flightlog::FlightSplitter splitter;
  if (const auto date = vx::flightlog::igc_date(text))
    if (date->month < 1 || date->month > 12 || date->day < 1 || date->day > 31 || date->year < 1980) __builtin_trap();
  vx::flightlog::Log log;
  try {
    log = vx::flightlog::read_igc(text, "fuzz.igc");
  } catch (const vx::wing::InputError&) {
    try {
      reader.read(text, "fuzz.igc");
    } catch (const vx::wing::InputError&) {
      return 0;
    }
    __builtin_trap();  // refused fresh, read by the reader of a season
  }
  if (!same_fixes(reader.read(text, "fuzz.igc"), log)) __builtin_trap();
  if (!same_split(splitter.split(log), vx::flightlog::split_flight(log))) __builtin_trap();
  if (log.fixes.empty()) __builtin_trap();
  for (std::size_t k = 0; k < log.fixes.size(); ++k) {
    const vx::flightlog::Fix& f = log.fixes[k];
    if (k > 0 && !(f.time > log.fixes[k - 1].time)) __builtin_trap();
    if (!(std::fabs(f.lat) <= 90.0) || !(std::fabs(f.lon) <= 180.0) || !std::isfinite(f.altitude)) __builtin_trap();
  }
  try {
    const vx::flightlog::Analysis a = vx::flightlog::fit_logs({log});
    if (!(a.minSink < 0.0) || !std::isfinite(a.minSinkSpeed) || !(a.ldMax > 0.0) || !std::isfinite(a.ldMaxSpeed))
      __builtin_trap();
    if (a.bins.size() < 3) __builtin_trap();
    if (vx::flightlog::analysis_lines(a).size() < 8) __builtin_trap();
  } catch (const vx::wing::InputError&) {
  }
  static const vx::FlightData wing = [] {
    vx::FlightData d;
    vx::set_defaults(d);
    d.minSink = vx::find_min_sink(d);
    return d;
  }();
  try {
    const vx::flightlog::Debrief d = vx::flightlog::debrief_flight(log, &wing);
    for (const vx::flightlog::DebriefGlide& g : d.glides) {
      if (!std::isfinite(g.airspeed) || !std::isfinite(g.distance)) __builtin_trap();
      if (g.judged && (!std::isfinite(g.minutesLost) || g.advisedSpeed > wing.vne)) __builtin_trap();
    }
    for (const vx::flightlog::DebriefThermal& t : d.thermals)
      if (!std::isfinite(t.climb) || !(t.end >= t.start)) __builtin_trap();
  } catch (const vx::wing::InputError&) {
  }
  return 0;
}
