#include "task/flight.h"

#include <algorithm>
#include <array>
#include <memory>
#include <optional>

#include "atmosphere/air_column.h"
#include "crosscountry/simulation.h"
#include "crosscountry/simulation_at_altitude.h"
#include "model/polar.h"
#include "platform/failure.h"

namespace vx::task {

namespace {

constexpr float kMinutesPerHour = 60.0f;

// One wind as the track sees it: the polar with, at each speed, the airspeed
// left along the track once the wing crabs, and that wind along the track
// as the data's windSpeed, so that the cycle and final-leg computations fly
// it as they fly the course. The cycle's glide also makes good its climb's
// drift across the track, so it holds more crosswind than a plain glide.
struct WindPolars {
  LegWind wind;
  FlightData cycle;  // speeds along the track for a cycle's glide
  // For a plain glide; altitudes counted from the arrival height. The
  // final-leg search leaves its work values in it as it goes.
  mutable FlightData final;
  float reachFromBase = 0.0f;   // R0, miles glided from cloud base at the best ground glide
  float reachFromStart = 0.0f;  // R0 plus the first climb's drift
  int bestGlideIndex = 0;       // the best ground glide's polar index, 0 when none
  float bestGlideRatio = 0.0f;
  // Through the air (the data's air on): the cycle's glides and climbs, and
  // the plain glides with their heights from the arrival height, as above,
  // each holding the track against the crosswind at its true speed.
  std::optional<AirColumn> cycleAir, finalAir;
};

struct LegCycle {
  bool ok = false;
  CycleGeometry geometry;
  float threshold = 0.0f;  // miles from the goal within which final legs are tried
  float groundSpeed = 0.0f;
  float sink = 0.0f;  // total glide sink, ft/min
};

struct Point {
  float distance, altitude, time;
};

struct FinalLeg {
  float time = -1.0f;
  float code = 0.0f;
  float climbTo = 0.0f;  // ft over the arrival height (code 1), or the surplus (code 2)
  float drift = 0.0f;
  float first = 0.0f;
  int index = 0;  // the polar index of its glide
};

}  // namespace

struct TaskFlyer::Impl {
  FlightData d;
  std::vector<FlightLeg> legs;
  TaskDay day;
  std::vector<std::unique_ptr<WindPolars>> winds;  // the first windCount in use
  std::size_t windCount = 0;
  std::vector<int> windOf;        // per leg
  std::vector<int> windRunEnd;    // per leg, the last leg of its run of the same wind
  std::vector<std::array<LegCycle, kSpeedSlots + 1>> cycles;  // per wind
  int fastest = 0;
  float climbRate = 0.0f;
  int maxCycles = 50;

  WindPolars& polars(int leg) const { return *winds[windOf[leg]]; }

  // The quickest final leg from `altitude` at `from` miles, on leg `leg`
  // (with `speeds` per leg when `own`, else every speed in turn). `climb`
  // false: glides only, the thermals being over.
  FinalLeg final_leg(float altitude, float from, int leg, const std::vector<int>& speeds, bool own, bool climb) const;
  FinalLeg spanning_final(float altitude, float from, int leg, const std::vector<int>* speeds, int j, bool climb) const;
  FinalLeg spanning_final_through_air(float altitude, float from, int leg, const std::vector<int>* speeds, int j,
                                      bool climb) const;
  // The course's final legs on a wind's plain glides, through its air when
  // the data's is on.
  float best_final(FlightData& f, const WindPolars& w, float altitude, float distance) const {
    return w.finalAir ? best_final_leg(f, *w.finalAir, altitude, distance) : best_final_leg(f, altitude, distance);
  }
  float evaluate_final(FlightData& f, const WindPolars& w, int j, float altitude, float distance) const {
    const float i = static_cast<float>(j);
    return w.finalAir ? evaluate_final_leg(f, *w.finalAir, i, altitude, distance)
                      : evaluate_final_leg(f, i, altitude, distance);
  }
};

namespace {

void set_track_speeds(FlightData& p, const FlightData& d, const LegWind& w, bool cycle, int fastest) {
  const int n = speed_points(d);
  p.windSpeed = w.tailwind;
  p.speedCount = static_cast<float>(fastest);
  for (int i = 1; i <= n; ++i) {
    const float cross = cycle ? cycle_crosswind(w.crosswind, d.sinkTable[i] - d.sinkBetweenThermals, d.thermalLift)
                              : w.crosswind;
    const float along = along_airspeed(d.speedTable[i], cross);
    // A speed that cannot hold the track makes no headway: every search
    // skips it, as one with no ground speed.
    p.speedTable[i] = along >= 0.0f ? along : -w.tailwind - 1.0f;
  }
}

}  // namespace

namespace {

// A glide through the air of `part` miles over the ground at point s from
// height z: the height it ends at and its minutes; not ok when the point
// does not glide there.
struct AirGlide {
  bool ok = false;
  double z = 0.0, minutes = 0.0;
};
AirGlide glide_through(const AirColumn& air, int s, double z, double part) {
  AirGlide g;
  if (!air.glides(s)) return g;
  const std::optional<double> end = air.height_where(s, 0.0, air.ground_sum(s, 0.0, z) - part);
  if (!end) return g;
  return {true, *end, air.glide_time(s, z, *end)};
}

// The columns of one wind, its reach from cloud base down to the takeoff's
// level at the point that glides farthest, and a climb's drift from the
// start at the climb's own rates.
void fly_wind_through_air(WindPolars& p, const FlightData& d, const TaskDay& day, int fastest) {
  const float bottom = std::min({0.0f, d.minimumAltitude, d.startAltitude});
  const float top = std::max({0.0f, d.cloudBase, d.startAltitude});
  const LegWind& w = p.wind;
  p.cycleAir.emplace(d, w.tailwind, d.thermalLift, d.sinkBetweenThermals, bottom, top, kAirBand,
                     Crab{w.crosswind, true});
  FlightData above = d;  // heights from the arrival height, the air where they are
  above.air.elevation += day.arrival;
  p.finalAir.emplace(above, w.tailwind, d.thermalLift, d.sinkBetweenThermals, bottom - day.arrival, top - day.arrival,
                     kAirBand, Crab{w.crosswind, false});
  p.bestGlideIndex = 0;
  p.bestGlideRatio = 0.0f;
  double reach = 0.0;
  for (int i = 1; i <= fastest; ++i) {
    if (d.sinkTable[i] == 0.0f || !p.finalAir->glides(i)) continue;
    const double x = p.finalAir->glide_distance(i, d.cloudBase - day.arrival, -day.arrival);
    if (x > reach) {
      reach = x;
      p.bestGlideIndex = i;
    }
  }
  p.reachFromBase = checked(static_cast<float>(reach));
  p.reachFromStart = p.reachFromBase;
  if (p.cycleAir->climbs())
    p.reachFromStart = checked(static_cast<float>(
        reach + p.cycleAir->climb_time(d.startAltitude, d.cloudBase) * w.tailwind / kMinutesPerHour));
}

// Flyers made one after another (a search flies thousands of tasks) take
// their tables from those of the last ones rather than from fresh memory.
thread_local std::vector<std::unique_ptr<TaskFlyer::Impl>> spareFlyers;
constexpr std::size_t kSpareFlyers = 4;

}  // namespace

TaskFlyer::TaskFlyer(const FlightData& d, const std::vector<FlightLeg>& legs, const TaskDay& day) {
  if (spareFlyers.empty()) {
    impl_ = new Impl;
  } else {
    impl_ = spareFlyers.back().release();
    spareFlyers.pop_back();
  }
  Impl& m = *impl_;
  m.windCount = 0;
  m.windOf.clear();
  m.cycles.clear();
  m.d = d;
  m.legs = legs;
  m.day = day;
  const int n = speed_points(d);
  m.fastest = 0;
  for (int i = 1; i <= n; ++i)
    if (!(d.vne > 0.0f) || d.speedTable[i] <= d.vne) m.fastest = i;
  m.d.minSink = find_min_sink(m.d);
  m.climbRate = m.d.thermalLift + m.d.minSink;
  m.maxCycles = std::clamp(idx(d.maxCycles), 1, kCycleSlots);

  for (std::size_t k = 0; k < legs.size(); ++k) {
    int found = -1;
    for (std::size_t w = 0; w < m.windCount; ++w)
      if (m.winds[w]->wind.tailwind == legs[k].wind.tailwind && m.winds[w]->wind.crosswind == legs[k].wind.crosswind)
        found = static_cast<int>(w);
    if (found < 0) {
      if (m.windCount == m.winds.size()) m.winds.push_back(std::make_unique<WindPolars>());
      WindPolars* p = m.winds[m.windCount].get();
      p->wind = legs[k].wind;
      p->cycle = m.d;
      set_track_speeds(p->cycle, m.d, p->wind, true, m.fastest);
      p->final = m.d;
      set_track_speeds(p->final, m.d, p->wind, false, m.fastest);
      p->final.cloudBase = m.d.cloudBase - day.arrival;
      p->final.minimumAltitude = m.d.minimumAltitude - day.arrival;
      p->cycleAir.reset();
      p->finalAir.reset();
      if (m.d.air.on) {
        fly_wind_through_air(*p, m.d, day, m.fastest);
      } else {
        // The reach from cloud base at the best glide over the ground, as
        // the course finds it, and the drift of a climb from the start.
        FlightData probe = p->final;
        find_best_glide(probe, probe.windSpeed, -probe.sinkBetweenThermals);
        p->bestGlideIndex = m.fastest > 0 ? idx(probe.bestGlideIndex) : 0;
        p->bestGlideRatio = probe.ldMax;
        p->reachFromBase = checked(probe.ldMax * m.d.cloudBase / kFeetPerMile);
        p->reachFromStart = p->reachFromBase;
        if (m.climbRate > 0.0f)
          p->reachFromStart = checked(p->reachFromBase + checked_div(m.d.cloudBase - m.d.startAltitude,
                                                                     m.climbRate * kMinutesPerHour) *
                                                             p->wind.tailwind);
      }
      std::array<LegCycle, kSpeedSlots + 1> c{};
      for (int i = 1; i <= m.fastest; ++i) {
        LegCycle& lc = c[i];
        lc.sink = m.d.sinkTable[i] - m.d.sinkBetweenThermals;
        lc.groundSpeed = p->cycle.speedTable[i] + p->wind.tailwind;
        if (m.d.air.on && m.d.sinkTable[i] != 0.0f) {
          lc.geometry = cycle_geometry_at_altitude(p->cycle, *p->cycleAir, i);
          lc.ok = lc.geometry.flyable && lc.geometry.arrivalAltitude > m.d.minimumAltitude;
          lc.threshold = p->reachFromBase + lc.geometry.climbDrift;
          continue;
        }
        if (m.d.sinkTable[i] == 0.0f || m.climbRate <= 0.0f || lc.sink >= 0.0f) continue;
        lc.geometry = cycle_geometry(p->cycle, i, lc.sink, m.climbRate);
        lc.ok = lc.geometry.flyable && lc.geometry.arrivalAltitude > m.d.minimumAltitude;
        lc.threshold = p->reachFromBase + lc.geometry.climbDrift;
      }
      m.cycles.push_back(c);
      found = static_cast<int>(m.windCount++);
    }
    m.windOf.push_back(found);
  }
  m.windRunEnd.assign(legs.size(), 0);
  for (std::size_t k = legs.size(); k-- > 0;)
    m.windRunEnd[k] = k + 1 < legs.size() && m.windOf[k + 1] == m.windOf[k] ? m.windRunEnd[k + 1] : static_cast<int>(k);
}

TaskFlyer::~TaskFlyer() {
  if (spareFlyers.size() < kSpareFlyers)
    spareFlyers.emplace_back(impl_);
  else
    delete impl_;
}

int TaskFlyer::fastest_index() const { return impl_->fastest; }

// A final leg over legs of different winds: the height it needs is the sum
// over its legs at each one's ground speed; a climb first drifts with the
// wind of the leg it starts on.
FinalLeg TaskFlyer::Impl::spanning_final(float altitude, float from, int leg, const std::vector<int>* speeds, int j,
                                         bool climb) const {
  if (d.air.on) return spanning_final_through_air(altitude, from, leg, speeds, j, climb);
  FinalLeg out;
  const int last = static_cast<int>(legs.size()) - 1;
  float needed = 0.0f, glideTime = 0.0f, firstSlope = 0.0f, firstGround = 0.0f;
  for (int p = leg; p <= last; ++p) {
    const WindPolars& w = polars(p);
    const int s = speeds ? (*speeds)[p] : j;
    const float part = legs[p].end - std::max(from, p == 0 ? 0.0f : legs[p - 1].end);
    if (s < 1 || s > fastest || d.sinkTable[s] == 0.0f) return out;
    const float ground = w.final.speedTable[s] + w.wind.tailwind;
    const float sink = d.sinkTable[s] - d.sinkBetweenThermals;
    if (!(ground > 0.0f) || sink >= 0.0f) return out;
    const float slope = kMinutesPerHour * sink / ground;  // ft per mile, negative
    if (p == leg) {
      firstSlope = slope;
      firstGround = ground;
    }
    if (part <= 0.0f) continue;
    needed += -slope * part;
    glideTime += kMinutesPerHour * part / ground;
  }
  const FlightData& f = polars(leg).final;
  const float h0 = altitude - day.arrival;
  const float distance = legs[last].end - from;
  if (h0 < needed) {
    if (!climb || climbRate <= 0.0f) return out;
    const float tail = polars(leg).wind.tailwind;
    float drift = 0.0f, to = needed;
    if (tail != 0.0f) {
      const float gain = kMinutesPerHour * d.thermalLift / tail;
      if (gain == firstSlope) return out;
      drift = (needed - h0) / (gain - firstSlope);
      to = h0 + gain * drift;
    }
    if (to <= f.minimumAltitude || to > f.cloudBase || distance <= drift) return out;
    out.first = (to - h0) / climbRate;
    out.time = out.first + glideTime - kMinutesPerHour * drift / firstGround;
    out.code = 1.0f;
    out.index = j;
    out.climbTo = to;
    out.drift = drift;
    return out;
  }
  const float surplus = h0 - needed;
  float descent = 0.0f;
  if (surplus > 0.0f) {
    const float topSink = d.sinkTable[fastest] - d.sinkBetweenThermals;
    if (topSink >= 0.0f) return out;
    descent = -surplus / topSink;
  }
  out.first = glideTime;
  out.time = glideTime + descent;
  out.code = 2.0f;
  out.index = j;
  out.climbTo = surplus;
  out.drift = distance;
  return out;
}

// The same through the air of each leg: the height needed summed back from
// the goal, leg by leg; a climb first drifts along the first leg, and a
// surplus is glided forward and lost over the goal at the top speed.
FinalLeg TaskFlyer::Impl::spanning_final_through_air(float altitude, float from, int leg,
                                                     const std::vector<int>* speeds, int j, bool climb) const {
  FinalLeg out;
  const int last = static_cast<int>(legs.size()) - 1;
  const auto speed_of = [&](int p) { return speeds ? (*speeds)[p] : j; };
  const auto part_of = [&](int p) {
    return std::max(0.0, static_cast<double>(legs[p].end) - std::max(from, p == 0 ? 0.0f : legs[p - 1].end));
  };
  for (int p = leg; p <= last; ++p) {
    const int s = speed_of(p);
    if (s < 1 || s > fastest || d.sinkTable[s] == 0.0f || !polars(p).finalAir->glides(s)) return out;
  }
  double z = 0.0, glideTime = 0.0, firstBottom = 0.0;
  for (int p = last; p >= leg; --p) {
    const AirColumn& air = *polars(p).finalAir;
    const int s = speed_of(p);
    if (p == leg) firstBottom = z;
    if (!(part_of(p) > 0.0)) continue;
    const std::optional<double> top = air.height_where(s, 0.0, air.ground_sum(s, 0.0, z) + part_of(p));
    if (!top) return out;
    glideTime += air.glide_time(s, *top, z);
    z = *top;
  }
  const FlightData& f = polars(leg).final;
  const AirColumn& first = *polars(leg).finalAir;
  const int s0 = speed_of(leg);
  const double h0 = altitude - day.arrival, needed = z;
  const float distance = legs[last].end - from;
  if (h0 < needed) {
    if (!climb || !first.climbs()) return out;
    const float tail = polars(leg).wind.tailwind;
    double to = needed, drift = 0.0;
    if (tail != 0.0f && d.thermalLift != 0.0f) {
      // Climbing from h0 to `to` drifts (to - h0) x perFoot miles along the
      // first leg, which the glide from `to` then needs no more.
      const double perFoot = tail / (kMinutesPerHour * d.thermalLift);
      const double target =
          first.ground_sum(s0, perFoot, firstBottom) - perFoot * firstBottom + part_of(leg) + perFoot * h0;
      const std::optional<double> top = first.height_where(s0, perFoot, target);
      if (!top) return out;
      to = *top;
      drift = (to - h0) * perFoot;
      glideTime += first.glide_time(s0, to, firstBottom) - first.glide_time(s0, needed, firstBottom);
    }
    if (to <= f.minimumAltitude || to > f.cloudBase || distance <= drift) return out;
    out.first = static_cast<float>(first.climb_time(h0, to));
    out.time = checked(static_cast<float>(out.first + glideTime));
    out.code = 1.0f;
    out.index = j;
    out.climbTo = static_cast<float>(to);
    out.drift = static_cast<float>(drift);
    return out;
  }
  double over = h0, forward = 0.0;
  for (int p = leg; p <= last; ++p) {
    if (!(part_of(p) > 0.0)) continue;
    const AirGlide g = glide_through(*polars(p).finalAir, speed_of(p), over, part_of(p));
    if (!g.ok) return out;
    forward += g.minutes;
    over = g.z;
  }
  double descent = 0.0;
  if (over > 0.0) {
    const AirColumn& goal = *polars(last).finalAir;
    if (!goal.glides(fastest)) return out;
    descent = goal.glide_time(fastest, over, 0.0);
  }
  out.first = static_cast<float>(forward);
  out.time = checked(static_cast<float>(forward + descent));
  out.code = 2.0f;
  out.index = j;
  out.climbTo = static_cast<float>(std::max(0.0, over));
  out.drift = distance;
  return out;
}

FinalLeg TaskFlyer::Impl::final_leg(float altitude, float from, int leg, const std::vector<int>& speeds, bool own,
                                    bool climb) const {
  const int last = static_cast<int>(legs.size()) - 1;
  if (windRunEnd[leg] == last) {
    // One wind to the goal: the course's own final legs.
    const WindPolars& w = polars(leg);
    FlightData& f = w.final;
    const float h0 = altitude - day.arrival;
    const float distance = legs[last].end - from;
    FinalLeg out;
    if (own || climb) {
      const float speed = best_final(f, w, h0, distance);
      if (speed == 0.0f) return out;
      if (own) {
        out.time = evaluate_final(f, w, speeds[leg], h0, distance);
        out.index = speeds[leg];
      } else {
        out.time = f.bestFinalTime;
        out.index = idx(f.bestFinalIndex);
      }
      if (!climb && f.finalLegCode != 2.0f) out.time = -1.0f;
    } else {
      // The thermals are over: straight glides only.
      float best = 1000000.0f;
      int bestIndex = 0;
      for (int j = 1; j <= fastest; ++j) {
        const float t = evaluate_final(f, w, j, h0, distance);
        if (t > 0.0f && t < best && f.finalLegCode == 2.0f) {
          best = t;
          bestIndex = j;
        }
      }
      if (bestIndex == 0) return out;
      out.time = evaluate_final(f, w, bestIndex, h0, distance);
      out.index = bestIndex;
    }
    if (!(out.time > 0.0f) && !(own && out.time == 0.0f)) {
      out.time = -1.0f;
      return out;
    }
    out.code = f.finalLegCode;
    out.climbTo = f.finalAltitude;
    out.drift = f.finalDrift;
    out.first = f.finalFirstTime;
    return out;
  }
  if (own) {
    // Each leg at its own speed, as the course flies a final leg from the
    // start at the speed itself, once some speed can make it.
    bool any = false;
    for (int j = 1; j <= fastest && !any; ++j) any = spanning_final(altitude, from, leg, nullptr, j, climb).time > 0.0f;
    if (!any) return FinalLeg{};
    FinalLeg mine = spanning_final(altitude, from, leg, &speeds, 0, climb);
    mine.index = speeds[leg];
    return mine;
  }
  FinalLeg best;
  float bestTime = 1000000.0f;
  for (int j = 1; j <= fastest; ++j) {
    const FinalLeg one = spanning_final(altitude, from, leg, nullptr, j, climb);
    if (one.time > 0.0f && one.time < bestTime) {
      bestTime = one.time;
      best = one;
    }
  }
  return best;
}

TaskFlight TaskFlyer::fly(const std::vector<int>& speeds) const {
  const Impl& m = *impl_;
  const FlightData& d = m.d;
  const int last = static_cast<int>(m.legs.size()) - 1;
  TaskFlight out;
  out.legs.resize(m.legs.size());
  if (last < 0) return out;
  const float goal = m.legs[last].end;

  std::vector<Point> path{{0.0f, d.startAltitude, 0.0f}};
  // The last leg of the run from each leg with the same wind and speed:
  // the cycle holds over it.
  std::vector<int> runEnd(m.legs.size());
  for (int k = last; k >= 0; --k)
    runEnd[k] = k < last && m.windOf[k + 1] == m.windOf[k] && speeds[k + 1] == speeds[k] ? runEnd[k + 1] : k;
  const auto cycle_of = [&](int k) -> const LegCycle& { return m.cycles[m.windOf[k]][speeds[k]]; };
  const auto leg_at = [&](float x, int k) {
    while (k < last && x >= m.legs[k].end) ++k;
    return k;
  };

  float x = 0.0f, t = 0.0f, h = d.startAltitude;
  const bool air = d.air.on;
  int n = 1, k = leg_at(0.0f, 0);
  bool done = false, steady = false;
  FinalLeg fin;
  int finalLeg = -1;
  bool finOwn = false;  // the final leg from the start, each leg at its own speed

  const auto fail = [&]() {
    out.reachable = false;
    out.time = -1.0f;
    out.stoppedAt = std::clamp(x, 0.0f, goal);
  };

  for (int s : speeds)
    if (s < 1 || s > m.fastest || d.sinkTable[s] == 0.0f) {
      fail();
      return out;
    }

  if (m.polars(k).reachFromStart >= goal - x) {
    fin = m.final_leg(h, x, k, speeds, false, true);
    if (fin.time > 0.0f) {
      fin = m.final_leg(h, x, k, speeds, true, true);
      finalLeg = k;
      finOwn = true;
      done = true;
      if (!(fin.time >= 0.0f)) {
        fail();
        return out;
      }
    }
  }

  while (!done) {
    // The climb of this cycle: from the start, from a cycle's own arrival,
    // or from wherever a glide across a turnpoint arrived.
    const LegCycle& here = cycle_of(k);
    if (!here.ok) {
      fail();
      return out;
    }
    if (n == 1) {
      x += here.geometry.firstClimbDrift;
      t += here.geometry.firstClimbTime;
    } else if (steady) {
      x += here.geometry.climbDrift;
      t += here.geometry.climbTime;
    } else {
      const float tail = m.polars(k).wind.tailwind;
      const AirColumn* column = air ? &*m.polars(k).cycleAir : nullptr;
      if (column && !column->climbs()) {
        fail();
        return out;
      }
      t += column ? static_cast<float>(column->climb_time(h, d.cloudBase)) : checked_div(d.cloudBase - h, m.climbRate);
      if (tail != 0.0f) x += checked_div(d.cloudBase - h, kMinutesPerHour * d.thermalLift / tail);
    }
    h = d.cloudBase;
    path.push_back({x, h, t});
    k = leg_at(x, k);

    const LegCycle& c = cycle_of(k);
    if (!c.ok) {
      fail();
      return out;
    }
    if (runEnd[k] == last || x + c.geometry.glideDistance <= m.legs[runEnd[k]].end) {
      x += c.geometry.glideDistance;
      t += c.geometry.glideTime;
      h = c.geometry.arrivalAltitude;
      steady = true;
    } else {
      // The glide crosses into another wind or speed: the distance to the
      // next thermal is carried over, flown at each leg's own slope.
      float rest = c.geometry.glideDistance;
      for (;;) {
        const LegCycle& p = cycle_of(k);
        if (!p.ok || (!air && !(p.groundSpeed > 0.0f))) {
          fail();
          return out;
        }
        const float part = runEnd[k] == last ? rest : std::min(rest, m.legs[runEnd[k]].end - x);
        if (air) {
          const AirGlide g = glide_through(*m.polars(k).cycleAir, speeds[k], h, part);
          if (!g.ok) {
            fail();
            return out;
          }
          h = static_cast<float>(g.z);
          t += static_cast<float>(g.minutes);
        } else {
          const float minutes = kMinutesPerHour * part / p.groundSpeed;
          h += p.sink * minutes;
          t += minutes;
        }
        x += part;
        rest -= part;
        path.push_back({x, h, t});
        if (!(rest > 0.0f) || runEnd[k] == last) break;
        k = runEnd[k] + 1;
      }
      steady = false;
      if (h <= d.minimumAltitude) {
        fail();
        return out;
      }
    }
    path.push_back({x, h, t});
    k = leg_at(x, k);
    if (x >= goal) {
      // The glide passed over the goal: no final leg.
      out.reachable = true;
      out.time = t;
      out.finalSpeed = d.speedTable[speeds[k]];
      out.finalFromLeg = k;
      break;
    }
    if (n == m.maxCycles) {
      fail();
      return out;
    }
    ++n;
    if (t > d.thermalMinutes) {
      // The thermal day is over: a straight glide to the goal if one makes
      // it, else the best glide along the route.
      out.thermalsEnded = true;
      fin = m.final_leg(h, x, k, speeds, false, false);
      if (fin.time > 0.0f) {
        finalLeg = k;
        done = true;
        break;
      }
      float left = h - m.day.landing;
      for (int p = k; air && p <= last && left > 0.0f; ++p) {
        // Through the air: heights from the arrival height in its column.
        const WindPolars& w = m.polars(p);
        const int j = w.bestGlideIndex;
        if (j == 0 || !w.finalAir->glides(j)) break;
        const double z = h - m.day.arrival, floor = m.day.landing - m.day.arrival;
        const double reach = w.finalAir->glide_distance(j, z, floor);
        const double part = std::min(reach, static_cast<double>(m.legs[p].end - x));
        const AirGlide g = part < reach ? glide_through(*w.finalAir, j, z, part)
                                        : AirGlide{true, floor, w.finalAir->glide_time(j, z, floor)};
        if (!g.ok) break;
        x += static_cast<float>(part);
        t += static_cast<float>(g.minutes);
        h = static_cast<float>(g.z + m.day.arrival);
        left = h - m.day.landing;
        path.push_back({x, std::max(h, m.day.landing), t});
        if (reach <= part) break;
      }
      for (int p = k; !air && p <= last && left > 0.0f; ++p) {
        const WindPolars& w = m.polars(p);
        const int j = w.bestGlideIndex;
        const float ground = j > 0 ? w.final.speedTable[j] + w.wind.tailwind : 0.0f;
        const float sink = j > 0 ? d.sinkTable[j] - d.sinkBetweenThermals : 0.0f;
        if (!(w.bestGlideRatio > 0.0f) || !(ground > 0.0f) || sink >= 0.0f) break;
        const float reach = left * w.bestGlideRatio / kFeetPerMile;
        const float part = std::min(reach, m.legs[p].end - x);
        const float minutes = kMinutesPerHour * part / ground;
        x += part;
        t += minutes;
        left += sink * minutes;
        path.push_back({x, m.day.landing + std::max(left, 0.0f), t});
        if (reach <= part) break;
      }
      fail();
      out.thermalsEnded = true;
      break;
    }
    if (goal - x < c.threshold) {
      fin = m.final_leg(h, x, k, speeds, false, true);
      if (fin.time > 0.0f) {
        finalLeg = k;
        done = true;
      }
    }
  }

  if (done) {
    // The final leg: a climb first (code 1), or a glide with height to
    // spare, lost over the goal.
    const float base = m.day.arrival;
    if (fin.code == 1.0f) {
      path.push_back({x + fin.drift, base + fin.climbTo, t + fin.first});
    } else {
      path.push_back({x, h, t});
    }
    // The glide to the goal: under one wind one straight line; across
    // winds a turn of slope at each turnpoint on the way. Then, for a glide
    // with height to spare, its loss over the goal.
    if (m.windRunEnd[finalLeg] != last) {
      Point at = path.back();
      for (int p = leg_at(at.distance, finalLeg); p < last; ++p) {
        const int j = finOwn ? speeds[p] : fin.index;
        const WindPolars& w = m.polars(p);
        const float ground = w.final.speedTable[j] + w.wind.tailwind;
        const float part = m.legs[p].end - at.distance;
        if (air) {
          if (!(part > 0.0f)) continue;
          const AirGlide g = glide_through(*w.finalAir, j, at.altitude - m.day.arrival, part);
          if (!g.ok) continue;
          at = {m.legs[p].end, static_cast<float>(g.z + m.day.arrival), at.time + static_cast<float>(g.minutes)};
          path.push_back(at);
          continue;
        }
        if (!(part > 0.0f) || !(ground > 0.0f)) continue;
        const float minutes = kMinutesPerHour * part / ground;
        at = {m.legs[p].end, at.altitude + (d.sinkTable[j] - d.sinkBetweenThermals) * minutes, at.time + minutes};
        path.push_back(at);
      }
    }
    const float arrival = fin.code == 1.0f ? base : base + fin.climbTo;
    const float glideEnd = fin.code == 1.0f ? t + fin.time : t + fin.first;
    path.push_back({goal, arrival, glideEnd});
    if (fin.code == 2.0f) path.push_back({goal, base, t + fin.time});
    t += fin.time;
    out.reachable = true;
    out.time = t;
    out.finalFromLeg = finalLeg;
    out.finalSpeed = fin.index > 0 ? d.speedTable[fin.index] : 0.0f;
  }
  out.cycles = n;

  // Each leg's end: the first point of the path at or past it.
  for (int p = 0; p <= last; ++p) {
    const float end = m.legs[p].end;
    for (std::size_t q = 1; q < path.size(); ++q) {
      if (path[q].distance < end) continue;
      const Point& a = path[q - 1];
      const Point& b = path[q];
      const float span = b.distance - a.distance;
      const float u = span > 0.0f ? std::clamp((end - a.distance) / span, 0.0f, 1.0f) : 1.0f;
      out.legs[p] = {true, a.altitude + u * (b.altitude - a.altitude), a.time + u * (b.time - a.time)};
      break;
    }
  }
  return out;
}

std::vector<FlightLeg> flight_legs(const Route& route, double windFrom, float windSpeed) {
  std::vector<FlightLeg> legs;
  for (const RouteLeg& r : route.legs) {
    FlightLeg leg;
    leg.distance = static_cast<float>(r.distance / kMetresPerMile);
    leg.end = static_cast<float>(r.cumulative / kMetresPerMile);
    leg.wind = leg_wind(r.bearing, windFrom, windSpeed);
    legs.push_back(leg);
  }
  return legs;
}

bool better_flight(const TaskFlight& a, const TaskFlight& b) {
  if (a.reachable != b.reachable) return a.reachable;
  if (a.reachable) return a.time < b.time;
  return a.stoppedAt > b.stoppedAt;
}

TaskPlan plan_task(const TaskFlyer& flyer, std::size_t legCount) {
  TaskPlan plan;
  const int n = flyer.fastest_index();
  plan.speeds.assign(legCount, 1);
  plan.flight = flyer.fly(plan.speeds);
  for (int i = 2; i <= n; ++i) {
    std::vector<int> all(legCount, i);
    TaskFlight f = flyer.fly(all);
    if (better_flight(f, plan.flight)) {
      plan.speeds = all;
      plan.flight = std::move(f);
    }
  }
  // One leg's speed at a time, until no change of one makes the task quicker.
  for (bool improved = legCount > 1; improved;) {
    improved = false;
    for (std::size_t k = 0; k < legCount; ++k) {
      for (int i = 1; i <= n; ++i) {
        if (i == plan.speeds[k]) continue;
        std::vector<int> trial = plan.speeds;
        trial[k] = i;
        TaskFlight f = flyer.fly(trial);
        if (better_flight(f, plan.flight)) {
          plan.speeds = std::move(trial);
          plan.flight = std::move(f);
          improved = true;
        }
      }
    }
  }
  return plan;
}

}  // namespace vx::task
