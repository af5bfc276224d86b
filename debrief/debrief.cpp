#include "debrief/debrief.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "atmosphere/atmosphere.h"
#include "cruise/best_cycle_speed.h"
#include "flightlog/fit.h"
#include "model/polar.h"
#include "wing/input.h"
#include "wing/units.h"

namespace vx::flightlog {

namespace {

constexpr double kGravity = 9.80665;  // m/s2

double spacing_median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const std::size_t m = v.size();
  return m % 2 ? v[m / 2] : 0.5 * (v[m / 2 - 1] + v[m / 2]);
}

double quantile_of(std::vector<double> v, double q) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  const double at = q * static_cast<double>(v.size() - 1);
  const std::size_t lo = static_cast<std::size_t>(std::floor(at));
  const std::size_t hi = std::min(lo + 1, v.size() - 1);
  return v[lo] + (v[hi] - v[lo]) * (at - static_cast<double>(lo));
}

// The weighted mean and standard deviation.
DayFigure weighted(const std::vector<double>& values, const std::vector<double>& weights) {
  DayFigure f;
  double w = 0.0, sum = 0.0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    w += weights[k];
    sum += weights[k] * values[k];
  }
  if (!(w > 0.0)) return f;
  f.known = true;
  f.value = sum / w;
  double ss = 0.0;
  for (std::size_t k = 0; k < values.size(); ++k) ss += weights[k] * (values[k] - f.value) * (values[k] - f.value);
  f.spread = std::sqrt(ss / w);
  f.count = static_cast<int>(values.size());
  return f;
}

// Square root of the density over the sea's where the log flew (m above sea
// level): the standard troposphere, or with the air chosen for the wing its
// atmosphere, warmer by its offset. A log's airspeeds are true ones there.
double density_root(const FlightData* wing, double metres) {
  if (wing && wing->air.on) return std::sqrt(vx::density_ratio(metres * kFeetPerMetre, wing->air.isaOffset));
  return std::sqrt(density_ratio(metres));
}

// The polar with nothing above Vne: a search on it advises no faster.
FlightData capped(const FlightData& wing) {
  FlightData d = wing;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i)
    if (d.speedTable[i] > d.vne) d.sinkTable[i] = 0.0f;
  d.minSink = find_min_sink(d);
  return d;
}

struct Cycle {
  bool possible = false;
  double minutes = 0.0;     // the glide and the climb that makes up its height
  double heightLost = 0.0;  // ft
};

// A glide of `miles` at a true airspeed (mph) in the air of the glide: the
// table at sea level, at the glide's density root.
Cycle cycle_at(const FlightData& d, double mph, double miles, double windAlong, double windAcross, double airMotion,
               double climb, double root) {
  Cycle c;
  const std::optional<double> sink = table_sink(d, mph * root);
  // The heading that holds the line: the crosswind is flown against.
  if (!(mph > std::fabs(windAcross))) return c;
  const double ground = std::sqrt(mph * mph - windAcross * windAcross) + windAlong;
  if (!sink || !(ground > 0.0) || !(climb > 0.0)) return c;
  const double glideMinutes = miles / ground * 60.0;
  const double down = -(*sink / root + airMotion);  // ft/min, positive down
  c.heightLost = down * glideMinutes;
  c.minutes = glideMinutes + std::max(0.0, c.heightLost) / climb;
  c.possible = true;
  return c;
}

}  // namespace

std::optional<double> table_sink(const FlightData& d, double mph) {
  const int n = speed_points(d);
  int below = 0, above = 0;
  for (int i = 1; i <= n; ++i) {
    if (d.sinkTable[i] == 0.0f) continue;
    if (d.speedTable[i] <= mph) below = i;
    if (d.speedTable[i] >= mph && above == 0) above = i;
  }
  if (below == 0 || above == 0) return std::nullopt;
  if (below == above) return d.sinkTable[below];
  const double f = (mph - d.speedTable[below]) / (d.speedTable[above] - d.speedTable[below]);
  return d.sinkTable[below] + f * (d.sinkTable[above] - d.sinkTable[below]);
}

double advised_speed(const FlightData& wing, double climb, double wind, double airMotion) {
  FlightData d = capped(wing);
  // The cycle's lift is the air's: the glider climbs at it less its least sink.
  const float s = find_best_cycle_speed(d, static_cast<float>(wind), static_cast<float>(climb - d.minSink),
                                        static_cast<float>(-airMotion));
  return d.bestCycleIndex > 0.0f ? s : 0.0;
}

std::vector<std::string> set_conditions(FlightData& d, const Debrief& b) {
  std::vector<std::string> set;
  const DebriefDay& day = b.day;
  auto put = [&](const char* name, float& field, const DayFigure& f) {
    if (!f.known) return;
    field = static_cast<float>(f.value);
    set.push_back(name);
  };
  put("thermalLift", d.thermalLift, day.thermalLift);
  put("cloudBase", d.cloudBase, day.cloudBase);
  put("thermalSpacing", d.thermalSpacing, day.thermalSpacing);
  if (day.sinkBetweenThermals.known) {
    d.sinkBetweenThermals = static_cast<float>(day.sinkBetweenThermals.value);
    set.push_back("sinkBetweenThermals");
  }
  if (day.windSpeed.known) {
    d.windSpeed = static_cast<float>(day.windAlongCourse);
    set.push_back("windSpeed");
  }
  put("thermalMinutes", d.thermalMinutes, day.thermalMinutes);
  put("startAltitude", d.startAltitude, day.startAltitude);
  if (day.straightDistance > 0.0) {
    d.goalDistance = static_cast<float>(day.straightDistance);
    set.push_back("goalDistance");
  }
  return set;
}

std::string clock_text(double seconds) {
  long s = std::lround(seconds);
  s = ((s % 86400) + 86400) % 86400;
  char b[16];
  std::snprintf(b, sizeof b, "%02ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
  return b;
}

namespace {

// The phases of one log: its thermals, its turns that gained nothing and its
// glides, each glide under the winds of all the day's logs and, with a wing,
// against the speed advised for the climb found next.
Debrief debrief_phases(const Log& log, const Split& split, const std::vector<WindEstimate>& winds, const FlightData* wing,
                       std::optional<double> ground) {
  Debrief out;
  out.file = log.file;
  out.notes = reading_notes(log);
  const std::vector<TrackPoint>& t = split.track;
  out.interval = split.interval;

  // The flight: first to last fix moving over the ground.
  std::size_t launch = 0, landing = t.size() - 1;
  while (launch < landing && std::hypot(t[launch].vx, t[launch].vy) <= kMovingSpeed) ++launch;
  while (landing > launch && std::hypot(t[landing].vx, t[landing].vy) <= kMovingSpeed) --landing;
  const double takeoff = t.front().altitude;
  for (std::size_t i = 0; i < t.size(); ++i)
    if (out.profile.empty() || t[i].time - out.profile.back().first >= kProfileSeconds || i + 1 == t.size())
      out.profile.push_back({t[i].time, t[i].altitude});
  out.day.takeoffAltitude = takeoff;
  double courseE, courseN;
  displacement(t[launch], t[landing], courseE, courseN);
  const double courseLength = std::hypot(courseE, courseN);
  out.day.straightDistance = courseLength / kMetresPerMile;
  const double ue = courseLength > 0.0 ? courseE / courseLength : 0.0, un = courseLength > 0.0 ? courseN / courseLength : 0.0;
  out.courseEast = ue;
  out.courseNorth = un;

  // Thermals and the turns that gained nothing.
  auto is_climb = [&](std::size_t a, std::size_t b) {
    const double gain = t[b].altitude - t[a].altitude, seconds = t[b].time - t[a].time;
    return gain >= kThermalGain && seconds > 0.0 && gain / seconds >= kThermalClimb;
  };
  for (Phase p : split.circling) {
    std::optional<DebriefTurn> after;
    if (!is_climb(p.first, p.last)) {
      // Circling entered in sink, or left in it, can hide a climb that a
      // thermal's thresholds would hold: the climb within, from the lowest
      // fix to the highest after it, the turns around it told apart.
      std::size_t low = p.first, from = p.first, to = p.first;
      for (std::size_t i = p.first; i <= p.last; ++i) {
        if (t[i].altitude < t[low].altitude) low = i;
        if (t[i].altitude - t[low].altitude > t[to].altitude - t[from].altitude) {
          from = low;
          to = i;
        }
      }
      const double whole = p.seconds(t);
      auto turns_of = [&](std::size_t a, std::size_t b) { return whole > 0.0 ? p.turns * (t[b].time - t[a].time) / whole : 0.0; };
      if (!is_climb(from, to)) {
        out.turns.push_back(DebriefTurn{t[p.first].time, t[p.last].time, t[p.last].altitude - t[p.first].altitude, p.turns});
        continue;
      }
      if (turns_of(p.first, from) >= 1.0)
        out.turns.push_back(DebriefTurn{t[p.first].time, t[from].time, t[from].altitude - t[p.first].altitude,
                                        turns_of(p.first, from)});
      if (turns_of(to, p.last) >= 1.0)
        after = DebriefTurn{t[to].time, t[p.last].time, t[p.last].altitude - t[to].altitude, turns_of(to, p.last)};
      p.turns = turns_of(from, to);
      p.first = from;
      p.last = to;
    }
    const double seconds = p.seconds(t);
    const double gain = t[p.last].altitude - t[p.first].altitude;
    DebriefThermal th;
    th.first = p.first;
    th.last = p.last;
    th.start = t[p.first].time;
    th.end = t[p.last].time;
    th.entryAltitude = t[p.first].altitude;
    th.exitAltitude = t[p.last].altitude;
    th.gain = gain;
    th.climb = gain / seconds;
    th.direction = p.direction;
    th.turns = p.turns;
    th.best30 = th.climb;
    for (std::size_t a = p.first, b = p.first; a <= p.last; ++a) {
      while (b < p.last && t[b].time - t[a].time < kBestClimbSeconds) ++b;
      if (t[b].time - t[a].time < kBestClimbSeconds) break;
      th.best30 = std::max(th.best30, (t[b].altitude - t[a].altitude) / (t[b].time - t[a].time));
    }
    int count = 0;
    for (const WindEstimate& w : split.winds)  // its own turns
      if (w.time >= th.start && w.time <= th.end) {
        th.windEast += w.east;
        th.windNorth += w.north;
        th.turnAirspeed += w.airspeed;
        ++count;
      }
    th.hasWind = count > 0;
    if (count > 0) {
      th.windEast /= count;
      th.windNorth /= count;
      th.turnAirspeed /= count;
    }
    // The wing's sink in the turn: the polar's at the speed flown in the
    // turns, at the thermal's density, steeper by the load factor of the bank
    // to the power 1.5 (the bank from the speed and the rate of turn).
    if (wing && count > 0 && seconds > 0.0) {
      const double root = density_root(wing, 0.5 * (th.entryAltitude + th.exitAltitude));
      const double rate = th.turns * 2.0 * 3.14159265358979323846 / seconds;  // rad/s
      const double bank = std::atan(th.turnAirspeed * rate / kGravity);
      // A turn slower than the table's slowest point is taken at it: the
      // table starts about the least sink, which is flat.
      std::optional<double> sink = table_sink(*wing, th.turnAirspeed * kMphPerMs * root);
      for (int i = 1; !sink && i <= speed_points(*wing); ++i)
        if (wing->sinkTable[i] != 0.0f && wing->speedTable[i] >= th.turnAirspeed * kMphPerMs * root)
          sink = wing->sinkTable[i];
      if (sink) {
        th.hasTurnSink = true;
        th.turnSink = *sink / root * std::pow(1.0 / std::cos(bank), 1.5);
      }
    }
    displacement(t[p.first], t[p.last], th.driftEast, th.driftNorth);
    out.thermals.push_back(th);
    if (after) out.turns.push_back(*after);
  }

  // The glides: launch to the first thermal, thermal to thermal, the last to the landing.
  std::vector<std::pair<std::size_t, std::size_t>> spans;
  std::size_t from = launch;
  for (const DebriefThermal& th : out.thermals) {
    if (th.first > from) spans.push_back({from, th.first});
    from = th.last;
  }
  if (landing > from) spans.push_back({from, landing});
  const FlightData* model = wing;
  FlightData cappedWing;
  if (wing) cappedWing = capped(*wing);
  for (const auto& [a, b] : spans) {
    if (t[b].time - t[a].time < 2.0 * std::max(kAirPiece, split.interval)) continue;
    DebriefGlide g;
    g.first = a;
    g.last = b;
    g.start = t[a].time;
    g.end = t[b].time;
    double de, dn;
    displacement(t[a], t[b], de, dn);
    g.distance = std::hypot(de, dn);
    g.along = de * ue + dn * un;
    g.heightLost = t[a].altitude - t[b].altitude;
    // The air's path over pieces of about kAirPiece, each under the wind
    // where and when it was flown.
    double path = 0.0, seconds = 0.0, windE = 0.0, windN = 0.0, altitude = 0.0;
    for (std::size_t i = a; i < b;) {
      std::size_t j = i + 1;
      while (j < b && t[j].time - t[i].time < kAirPiece) ++j;
      const double dt = t[j].time - t[i].time;
      double pe, pn, we, wn;
      displacement(t[i], t[j], pe, pn);
      wind_at(winds, 0.5 * (t[i].time + t[j].time), 0.5 * (t[i].altitude + t[j].altitude), we, wn);
      if (dt <= kLargestGap) {
        path += std::hypot(pe - we * dt, pn - wn * dt);
        seconds += dt;
        windE += we * dt;
        windN += wn * dt;
        altitude += 0.5 * (t[i].altitude + t[j].altitude) * dt;
      }
      i = j;
    }
    if (!(seconds > 0.0)) continue;
    windE /= seconds;
    windN /= seconds;
    altitude /= seconds;
    g.airspeed = path / seconds;
    g.windAlong = g.distance > 0.0 ? (windE * de + windN * dn) / g.distance : 0.0;
    g.windAcross = g.distance > 0.0 ? (windE * dn - windN * de) / g.distance : 0.0;
    if (g.heightLost > 0.0) {
      g.ldGround = g.distance / g.heightLost;
      g.ldAir = path / g.heightLost;
    }
    const double root = density_root(wing, altitude);
    const double glideMinutes = (g.end - g.start) / 60.0;
    if (model) {
      const std::optional<double> sink = table_sink(cappedWing, g.airspeed * kMphPerMs * root);
      const std::optional<double> anySink = sink ? sink : table_sink(*model, g.airspeed * kMphPerMs * root);
      if (anySink) {
        g.hasAirMotion = true;
        g.airMotion = -g.heightLost * kFeetPerMetre / glideMinutes - *anySink / root;
      }
    }
    for (std::size_t k = 0; k < out.thermals.size(); ++k)
      if (out.thermals[k].first == b) g.nextThermal = static_cast<int>(k);
    if (model && g.nextThermal >= 0 && g.distance > 0.0) {
      const double climb = out.thermals[g.nextThermal].climb * wing::kFpmPerMs;
      const double wind = g.windAlong * kMphPerMs, across = g.windAcross * kMphPerMs;
      const double air = g.hasAirMotion ? g.airMotion : 0.0;
      const double miles = g.distance / kMetresPerMile;
      // In the glide's air: the table's speeds are at sea level. Vne is held
      // as a true airspeed, the safer reading at altitude.
      FlightData atAltitude = *model;
      atAltitude.vne = static_cast<float>(model->vne * root);
      const double advisedTable = advised_speed(atAltitude, climb * root, wind * root, air * root);
      double advised = advisedTable / root;
      Cycle best = cycle_at(cappedWing, advised, miles, wind, across, air, climb, root);
      // Without a ground known no glide is held back by it.
      const double floor = ground ? *ground * kFeetPerMetre + model->minimumAltitude : -1e30;
      const double startFt = t[a].altitude * kFeetPerMetre;
      if (best.possible && startFt - best.heightLost < floor) {
        // Too fast to arrive: the best cycle among the speeds that arrive.
        Cycle reach;
        double speed = 0.0;
        const int n = speed_points(cappedWing);
        for (int i = 1; i <= n; ++i) {
          if (cappedWing.sinkTable[i] == 0.0f) continue;
          const double v = cappedWing.speedTable[i] / root;
          if (v > model->vne) continue;
          const Cycle c = cycle_at(cappedWing, v, miles, wind, across, air, climb, root);
          if (c.possible && startFt - c.heightLost >= floor && (!reach.possible || c.minutes < reach.minutes)) {
            reach = c;
            speed = v;
          }
        }
        g.reachLimited = true;
        best = reach;
        advised = speed;
      }
      if (best.possible && climb > 0.0) {
        const double flown = glideMinutes + std::max(0.0, g.heightLost * kFeetPerMetre) / climb;
        g.judged = true;
        g.advisedSpeed = advised;
        g.minutesLost = flown - best.minutes;
      }
    }
    out.glides.push_back(g);
  }
  out.hasWing = wing != nullptr;
  if (wing) out.air = wing->air;
  return out;
}

// The day over the flights of its logs: their thermals and glides, and the
// winds of all their turns. The takeoff, the course line and the straight
// distance are those of the flight that started first.
DebriefDay debrief_day_of(const std::vector<const Debrief*>& flights, const std::vector<WindEstimate>& winds) {
  const Debrief& first = **std::min_element(flights.begin(), flights.end(), [](const Debrief* a, const Debrief* b) {
    return a->profile.front().first < b->profile.front().first;
  });
  DebriefDay day;
  day.takeoffAltitude = first.day.takeoffAltitude;
  day.straightDistance = first.day.straightDistance;
  const double takeoff = day.takeoffAltitude, ue = first.courseEast, un = first.courseNorth;
  {
    // The thermals in time order, whichever log they are in.
    std::vector<const DebriefThermal*> thermals;
    for (const Debrief* f : flights)
      for (const DebriefThermal& th : f->thermals) thermals.push_back(&th);
    std::stable_sort(thermals.begin(), thermals.end(),
                     [](const DebriefThermal* a, const DebriefThermal* b) { return a->start < b->start; });
    std::vector<double> climbs, gains, exits, spacing;
    for (const DebriefThermal* th : thermals) {
      climbs.push_back(th->climb * wing::kFpmPerMs);
      gains.push_back(th->gain);
      exits.push_back((th->exitAltitude - takeoff) * kFeetPerMetre);
    }
    day.climb = weighted(climbs, gains);
    std::vector<double> lifts, liftGains;
    for (const DebriefThermal* th : thermals)
      if (th->hasTurnSink) {
        lifts.push_back(th->climb * wing::kFpmPerMs - th->turnSink);
        liftGains.push_back(th->gain);
      }
    day.thermalLift = weighted(lifts, liftGains);
    if (!exits.empty()) {
      double last = thermals.front()->end;
      for (const DebriefThermal* th : thermals) last = std::max(last, th->end);
      day.cloudBase = {true, quantile_of(exits, kCloudBaseQuantile),
                       0.5 * (quantile_of(exits, 0.75) - quantile_of(exits, 0.25)), static_cast<int>(exits.size())};
      day.startAltitude = {true, exits.front(), 0.0, 1};
      day.thermalMinutes = {true, (last - thermals.front()->start) / 60.0, 0.0, static_cast<int>(thermals.size())};
    }
    std::vector<double> motion, motionSeconds;
    for (const Debrief* f : flights)
      for (const DebriefGlide& g : f->glides) {
        if (g.nextThermal > 0) spacing.push_back(g.distance / kMetresPerMile);  // between two thermals
        if (g.hasAirMotion) {
          motion.push_back(-g.airMotion);
          motionSeconds.push_back(g.end - g.start);
        }
      }
    if (!spacing.empty())
      day.thermalSpacing = {true, spacing_median(spacing), 0.5 * (quantile_of(spacing, 0.75) - quantile_of(spacing, 0.25)),
                            static_cast<int>(spacing.size())};
    day.sinkBetweenThermals = weighted(motion, motionSeconds);
    if (!winds.empty()) {
      double e = 0.0, n = 0.0;
      for (const WindEstimate& w : winds) {
        e += w.east / winds.size();
        n += w.north / winds.size();
      }
      double ss = 0.0, sd = 0.0;
      const double mph = wind_mph(e, n), from = wind_from_degrees(e, n);
      for (const WindEstimate& w : winds) {
        const double ds = wind_mph(w.east, w.north) - mph;
        const double dd = std::remainder(wind_from_degrees(w.east, w.north) - from, 360.0);
        ss += ds * ds;
        sd += dd * dd;
      }
      const int count = static_cast<int>(winds.size());
      day.windSpeed = {true, mph, std::sqrt(ss / count), count};
      day.windFrom = {true, from, std::sqrt(sd / count), count};
      day.windAlongCourse = (e * ue + n * un) * kMphPerMs;
      day.windEast = e;
      day.windNorth = n;
    }
  }
  return day;
}


// A flight's totals against the day of all its day's logs: its climbs
// weaker than the day's, its achieved speed against the day's cycle.
DebriefTotals debrief_totals(const Debrief& out, const std::vector<TrackPoint>& t, const DebriefDay& day,
                        const FlightData* wing) {
  DebriefTotals tot;
  if (wing && !out.thermals.empty()) {
    const FlightData cappedWing = capped(*wing);
    const double ue = out.courseEast, un = out.courseNorth;
    tot.known = true;
    for (const DebriefGlide& g : out.glides)
      if (g.judged) tot.minutesLostGliding += g.minutesLost;
    const double mean = day.climb.value;  // ft/min
    for (const DebriefThermal& th : out.thermals) {
      const double climb = th.climb * wing::kFpmPerMs;
      if (climb < mean && mean > 0.0) tot.minutesLostClimbing += (th.end - th.start) / 60.0 - th.gain * kFeetPerMetre / mean;
    }
    // Along the course, from the first climb to the end of the last glide.
    const std::size_t a = out.thermals.front().first;
    const std::size_t b = out.glides.empty() ? out.thermals.back().last : out.glides.back().last;
    double de, dn;
    displacement(t[a], t[b], de, dn);
    const double hours = (t[b].time - t[a].time) / 3600.0;
    if (hours > 0.0) tot.achievedSpeed = (de * ue + dn * un) / kMetresPerMile / hours;
    const double windAlong = (day.windEast * ue + day.windNorth * un) * kMphPerMs;
    const double airSink = day.sinkBetweenThermals.known ? day.sinkBetweenThermals.value : 0.0;
    FlightData d = cappedWing;
    auto cycle_speed = [&](double climb) {
      find_best_cycle_speed(d, static_cast<float>(windAlong), static_cast<float>(climb - d.minSink),
                            static_cast<float>(airSink));
      return static_cast<double>(d.bestCycleValue);
    };
    if (mean > 0.0) {
      const double atMean = cycle_speed(mean);
      if (atMean > 0.0) tot.cruiseEfficiency = tot.achievedSpeed / atMean;
    }
    // The setting whose cycle speed is the speed achieved: the cycle speed
    // grows with the setting, so halving finds it.
    double lo = 1.0, hi = 3000.0;
    if (tot.achievedSpeed > 0.0 && cycle_speed(lo) <= tot.achievedSpeed && cycle_speed(hi) >= tot.achievedSpeed) {
      for (int k = 0; k < 50; ++k) {
        const double mid = 0.5 * (lo + hi);
        (cycle_speed(mid) < tot.achievedSpeed ? lo : hi) = mid;
      }
      tot.hasMacCready = true;
      tot.effectiveMacCready = 0.5 * (lo + hi);
    }
  }
  return tot;
}

}  // namespace

Debrief debrief_flight(const Log& log, const FlightData* wing) {
  DayDebrief d = debrief_day({log}, wing);
  return std::move(d.flights.front());
}

DayDebrief debrief_day(const std::vector<Log>& logs, const FlightData* wing, const DebriefProgress& progress) {
  DayDebrief out;
  std::vector<Split> splits;
  std::vector<WindEstimate> winds;
  for (std::size_t k = 0; k < logs.size(); ++k) {
    if (progress) progress(k, DebriefStep::phases);
    splits.push_back(split_flight(logs[k]));
    const Split& split = splits.back();
    if (split.circling.empty() && split.glides.empty())
      throw wing::InputError(logs[k].file, 0,
                             "no flight: neither a full turn nor a straight glide; the log of a flight is needed");
    winds.insert(winds.end(), split.winds.begin(), split.winds.end());
  }
  // The ground is not in the logs: the lowest of the takeoffs and landings,
  // a log's first fix where it starts at rest and its last where it ends so
  // (a log cut in the air knows neither).
  std::optional<double> ground;
  for (const Split& split : splits) {
    const std::vector<TrackPoint>& t = split.track;
    for (const TrackPoint* p : {&t.front(), &t.back()})
      if (std::hypot(p->vx, p->vy) <= kMovingSpeed) ground = std::min(ground.value_or(1e30), static_cast<double>(p->altitude));
  }
  // The estimates in time order, as the wind at a time and height reads them.
  std::stable_sort(winds.begin(), winds.end(), [](const WindEstimate& a, const WindEstimate& b) { return a.time < b.time; });
  for (std::size_t k = 0; k < logs.size(); ++k) {
    if (progress) progress(k, DebriefStep::glides);
    out.flights.push_back(debrief_phases(logs[k], splits[k], winds, wing, ground));
    // Each log's own day, as its debrief alone gives it.
    out.flights.back().day = debrief_day_of({&out.flights.back()}, splits[k].winds);
  }
  std::vector<const Debrief*> all;
  for (const Debrief& f : out.flights) all.push_back(&f);
  out.day = debrief_day_of(all, winds);
  for (std::size_t k = 0; k < logs.size(); ++k)
    out.flights[k].totals = debrief_totals(out.flights[k], splits[k].track, out.day, wing);
  return out;
}

}  // namespace vx::flightlog
