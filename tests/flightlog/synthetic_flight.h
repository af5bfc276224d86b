#pragma once
// Synthetic flight logs with every figure known: a wing of a given polar
// flown in a wind that veers with time and height, circling in thermals that
// drift with it, gliding between them at a spread of speeds through air that
// rises and sinks, logged with a barometer's and a GPS's noise. The same seed
// gives the same log, byte for byte.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "wing/fit.h"

namespace vx::test::synth {

constexpr double kPi = 3.14159265358979323846;
constexpr double kEarth = 6371000.0;         // m, as the reader flattens the sphere
constexpr double kMsPerMph = 1609.344 / 3600.0;
constexpr double kMsPerFpm = 0.3048 / 60.0;

// The density of the standard atmosphere as a share of sea level's.
inline double density_ratio(double h) { return std::pow(1.0 - 2.25577e-5 * h, 4.2559); }
// The same in air `warmer` K above the standard temperature, at the
// standard pressure of the altitude.
inline double density_ratio(double h, double warmer) {
  const double t = 288.15 - 0.0065 * h;
  return density_ratio(h) * t / (t + warmer);
}

// The wind: its speed and the direction it blows from at the start and at
// 1500 m, turning and strengthening with time and height.
struct Wind {
  double speedMph = 10.0;
  double fromDeg = 270.0;
  double veerPerHour = 20.0;   // degrees clockwise an hour
  double veerPerKm = 10.0;     // degrees clockwise per 1000 m up
  double gainPerKm = 3.0;      // mph per 1000 m up
  double speed_at(double h) const { return speedMph + gainPerKm * (h - 1500.0) / 1000.0; }
  double from_at(double t, double h) const { return fromDeg + veerPerHour * t / 3600.0 + veerPerKm * (h - 1500.0) / 1000.0; }
  // The air's velocity over the ground, m/s east and north, t s after the start.
  void at(double t, double h, double& east, double& north) const {
    const double s = speed_at(h) * kMsPerMph, from = from_at(t, h) * kPi / 180.0;
    east = -s * std::sin(from);
    north = -s * std::cos(from);
  }
};

struct Options {
  wing::Parabola polar;   // mph, ft/min at sea level
  Wind wind;
  int interval = 1;       // s between fixes
  std::uint32_t seed = 1;
  double hours = 3.0;     // about this long in the air
  double airMotion = 0.2;  // m/s, the largest vertical air motion between thermals
  double gpsNoise = 2.0;  // m, slowly wandering, as a GPS's position does
  double baroNoise = 0.3; // m, before the logger's whole metres
  double startUtc = 11 * 3600.0;
  bool pressure = true;   // false: pressure altitude 0 on every fix
  bool gnss = true;       // false: no GNSS altitude field at all
  bool glides = true;     // false: one long climb, nothing but circling
  double slowestGlide = 0.0, fastestGlide = 0.0;  // mph; 0: from the polar
  // Tight turns: each thermal's turn lasts between these (s), banked as the
  // speed and the turn ask, the sink steeper by the load factor to the 1.5;
  // 0: wide turns at 18 to 24 deg/s.
  double tightestTurn = 0.0, widestTurn = 0.0;
  // A day as the cycle model flies it: every climb to `cloudBase` (m) in
  // lift `lift` (m/s), every glide straight along the course over `spacing`
  // (m of ground) at the next of `glideSpeeds` (mph at sea level) through
  // air sinking at `airSink` (m/s), no thermal crossed. 0: the day above.
  double cloudBase = 0.0, lift = 0.0, spacing = 0.0, airSink = 0.0;
  double isaOffset = 0.0;  // K warmer than the standard atmosphere
  std::vector<double> glideSpeeds;
};

// What a glide of a cycle day really was.
struct Glide {
  double start = 0.0, end = 0.0;  // s after midnight UTC
  double tas = 0.0;               // mph, the mean true airspeed
  double seconds = 0.0, heightLost = 0.0;  // s, m
};

// What a circling phase really had: for checking the wind found.
struct Thermal {
  double start = 0.0, end = 0.0;  // s after midnight UTC
};

struct Flight {
  std::string igc;
  std::vector<Thermal> thermals;
  std::vector<Glide> glides;  // of a cycle day
  double turnSpeed = 0.0, turnSinkFactor = 0.0;  // mph at sea level, of the last thermal
  double startUtc = 0.0;
  int fixes = 0;
};

class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  // Uniform in [lo, hi), from the engine's own numbers (the same on every library).
  double uniform(double lo, double hi) { return lo + (hi - lo) * (engine_() / 4294967296.0); }
  double normal() {
    const double u = uniform(1e-12, 1.0), v = uniform(0.0, 1.0);
    return std::sqrt(-2.0 * std::log(u)) * std::cos(2.0 * kPi * v);
  }

 private:
  std::mt19937 engine_;
};

// DD(D)MMmmm and the hemisphere.
inline std::string angle(double deg, int degreeDigits, char pos, char neg) {
  const char h = deg >= 0.0 ? pos : neg;
  const long thousandths = std::lround(std::fabs(deg) * 60000.0);
  char b[48];
  std::snprintf(b, sizeof b, "%0*ld%05ld%c", degreeDigits, thousandths / 60000, thousandths % 60000, h);
  return b;
}

inline std::string altitude_field(double m) {
  const long v = std::lround(m);
  char b[32];
  if (v < 0) std::snprintf(b, sizeof b, "-%04ld", -v);
  else std::snprintf(b, sizeof b, "%05ld", v);
  return b;
}

inline Flight make_flight(const Options& o) {
  Random rnd(o.seed);
  // The logger's noise from a stream of its own, so that the same seed flies
  // the same flight whatever the interval between fixes.
  Random sensor(o.seed ^ 0x9e3779b9u);
  Flight f;
  f.startUtc = o.startUtc;
  const wing::Parabola& p = o.polar;
  const double minSinkSpeed = p.min_sink_speed();
  const double glideSpeed = *p.best_glide_speed();
  const double slow = o.slowestGlide > 0.0 ? o.slowestGlide : minSinkSpeed - 1.0;
  const double fast = o.fastestGlide > 0.0 ? o.fastestGlide : glideSpeed + 14.0;

  // Vertical air between thermals: three waves over the ground, zero on the mean.
  double kx[3], ky[3], phase[3];
  for (int k = 0; k < 3; ++k) {
    const double wavelength = rnd.uniform(300.0, 1200.0), dir = rnd.uniform(0.0, 2.0 * kPi);
    kx[k] = 2.0 * kPi / wavelength * std::sin(dir);
    ky[k] = 2.0 * kPi / wavelength * std::cos(dir);
    phase[k] = rnd.uniform(0.0, 2.0 * kPi);
  }

  double t = 0.0, x = 0.0, y = 0.0, h = 1500.0, lat = 45.9, lon = 6.4;
  double heading = rnd.uniform(0.0, 2.0 * kPi), speed = 0.0, noiseE = 0.0, noiseN = 0.0, noiseG = 0.0;
  const double course = rnd.uniform(0.0, 2.0 * kPi);

  f.igc = "AXVR001 synthetic flight\r\nHFDTE010726\r\nHFPLTPILOT:Test\r\nI013638FXA\r\n";
  auto log_fix = [&]() {
    // The GPS wanders a second at a time, whether the fix is logged or not.
    noiseE = 0.95 * noiseE + 0.312 * o.gpsNoise * sensor.normal();
    noiseN = 0.95 * noiseN + 0.312 * o.gpsNoise * sensor.normal();
    noiseG = 0.95 * noiseG + 0.312 * 3.0 * sensor.normal();
    const double baro = o.baroNoise * sensor.normal();
    const long whole = std::lround(t);
    if (whole % o.interval != 0) return;
    const double fixLat = lat + noiseN / kEarth * 180.0 / kPi;
    const double fixLon = lon + noiseE / (kEarth * std::cos(lat * kPi / 180.0)) * 180.0 / kPi;
    const long utc = (static_cast<long>(o.startUtc) + whole) % 86400;
    char b[96];
    std::snprintf(b, sizeof b, "B%02ld%02ld%02ld%s%sA%s%s\r\n", utc / 3600, utc / 60 % 60, utc % 60,
                  angle(fixLat, 2, 'N', 'S').c_str(), angle(fixLon, 3, 'E', 'W').c_str(),
                  altitude_field(o.pressure ? h + baro : 0.0).c_str(),
                  o.gnss ? (altitude_field(h + 25.0 + noiseG) + "004").c_str() : "");
    f.igc += b;
    ++f.fixes;
  };
  // One second of flight at an airspeed (mph at sea level), turning at
  // `turn` deg/s, in air rising at `lift` m/s.
  auto step = [&](double target, double turn, double lift, double sinkFactor) {
    speed += (target - speed) * 0.3;  // the speed settles in a few seconds
    heading += turn * kPi / 180.0;
    const double root = std::sqrt(density_ratio(h, o.isaOffset));
    const double tas = speed / root * kMsPerMph;
    const double sink = p.at(speed) * sinkFactor / root * kMsPerFpm;
    double we, wn;
    o.wind.at(t, h, we, wn);
    const double dx = tas * std::sin(heading) + we, dy = tas * std::cos(heading) + wn;
    x += dx;
    y += dy;
    lat += dy / kEarth * 180.0 / kPi;
    lon += dx / (kEarth * std::cos(lat * kPi / 180.0)) * 180.0 / kPi;
    h += sink + lift;
    t += 1.0;
    log_fix();
  };
  // Now and then a glide crosses a thermal without turning: 15 s of strong
  // lift, which the fit must not take for the wing.
  int bump = 0;
  auto between = [&]() {
    double w = 0.0;
    for (int k = 0; k < 3; ++k) w += std::sin(kx[k] * x + ky[k] * y + phase[k]);
    if (bump == 0 && rnd.uniform(0.0, 1.0) < 1.0 / 400.0) bump = 15;
    const double crossing = bump > 0 ? 2.0 : 0.0;
    if (bump > 0) --bump;
    return o.airMotion * w / 3.0 + crossing;
  };

  log_fix();
  for (int k = 0; k < 60; ++k) {  // on launch
    t += 1.0;
    log_fix();
  }
  // From launch to the first thermal, and from the last to the field, at a
  // speed of the glides' range when one is given.
  const double launch = o.slowestGlide > 0.0 ? slow : minSinkSpeed + 3.0;
  const double landing = o.slowestGlide > 0.0 ? slow : minSinkSpeed + 4.0;
  speed = launch;
  if (o.glides)
    for (int k = 0; k < 120; ++k) step(launch, 0.0, between(), 1.0);

  const double end = o.hours * 3600.0;
  while (t < end) {
    // A thermal: circles at 18 to 24 deg/s, or tight ones, one way or the other.
    const bool tight = o.tightestTurn > 0.0;
    const double rate = (tight ? 360.0 / rnd.uniform(o.tightestTurn, o.widestTurn) : rnd.uniform(18.0, 24.0)) *
                        (rnd.uniform(0.0, 1.0) < 0.5 ? -1.0 : 1.0);
    double sinkFactor = 1.15;
    if (tight) {
      const double v = (minSinkSpeed + 2.0) * kMsPerMph / std::sqrt(density_ratio(h, o.isaOffset));
      const double bank = std::atan(v * std::fabs(rate) * kPi / 180.0 / 9.81);
      sinkFactor = std::pow(1.0 / std::cos(bank), 1.5);
    }
    f.turnSpeed = minSinkSpeed + 2.0;
    f.turnSinkFactor = sinkFactor;
    const bool cycle = o.spacing > 0.0;
    const double top = cycle ? o.cloudBase : o.glides ? rnd.uniform(1900.0, 2600.0) : 1e9;
    // Without glides the thermal is a weak one, so that hours of circling
    // stay within the lower air.
    // Tight turns are flown in the strong cores: the climb is the wide turns'.
    const double core = -p.at(minSinkSpeed + 2.0) * (sinkFactor - 1.15) * kMsPerFpm;
    const double lift = cycle      ? o.lift
                        : o.glides ? rnd.uniform(1.8, 3.0) + core
                                   : -p.at(minSinkSpeed + 2.0) * sinkFactor * kMsPerFpm + 0.05;
    Thermal th;
    th.start = o.startUtc + t;
    for (int k = 0; k < 2000 && h < top && t < (o.glides ? 1e9 : end); ++k)
      step(minSinkSpeed + 2.0, rate, lift, sinkFactor);
    th.end = o.startUtc + t;
    f.thermals.push_back(th);
    if (!o.glides) break;
    if (cycle) {
      // Straight along the course, the heading holding the line against
      // the wind, until the spacing is covered.
      Glide g;
      g.start = o.startUtc + t;
      const double v = o.glideSpeeds[f.glides.size() % o.glideSpeeds.size()];
      const double x0 = x, y0 = y, h0 = h, ce = std::sin(course), cn = std::cos(course);
      double tasSum = 0.0;
      while ((x - x0) * ce + (y - y0) * cn < o.spacing && t < end + 3600.0) {
        double we, wn;
        o.wind.at(t, h, we, wn);
        const double across = -we * cn + wn * ce;  // to the left of the course
        const double tas = speed / std::sqrt(density_ratio(h, o.isaOffset)) * kMsPerMph;
        // The air's velocity to the left of the course, tas sin(course - heading), cancels the wind's.
        heading = course + std::asin(std::clamp(across / std::max(tas, 1.0), -0.9, 0.9));
        step(v, 0.0, -o.airSink, 1.0);
        tasSum += tas;
      }
      g.end = o.startUtc + t;
      g.seconds = g.end - g.start;
      g.tas = tasSum / std::max(g.seconds, 1.0) / kMsPerMph;
      g.heightLost = h0 - h;
      f.glides.push_back(g);
      if (t >= end) break;
      continue;
    }
    // Glides, each at its own speed on a heading near the course, down to the next thermal.
    const double bottom = rnd.uniform(900.0, 1300.0);
    while (h > bottom && t < end) {
      const double v = rnd.uniform(slow, fast);
      const double target = course + rnd.uniform(-1.2, 1.2);
      const double turn = std::remainder(target - heading, 2.0 * kPi) * 180.0 / kPi;
      for (int k = 0; k < 6; ++k) step(v, turn / 6.0, between(), 1.0);
      const int seconds = static_cast<int>(rnd.uniform(40.0, 120.0));
      for (int k = 0; k < seconds && h > bottom; ++k) step(v, 0.0, between(), 1.0);
    }
  }
  // The landing: down to the field, then standing.
  while (o.glides && h > 800.0) step(landing, 0.0, o.spacing > 0.0 ? -o.airSink : between(), 1.0);
  for (int k = 0; k < 60; ++k) {
    t += 1.0;
    log_fix();
  }
  f.igc += "LXVRend of flight\r\nGSIGNATURE0123\r\n";
  return f;
}

// A polar of three points in km/h and m/s, as glide computers publish them,
// in mph and ft/min.
inline wing::Parabola polar_kmh_ms(double v1, double w1, double v2, double w2, double v3, double w3) {
  const double mph = 1.609344, fpm = 196.850394;
  return wing::through({wing::Point{v1 / mph, w1 * fpm}, wing::Point{v2 / mph, w2 * fpm},
                        wing::Point{v3 / mph, w3 * fpm}});
}

}  // namespace vx::test::synth
