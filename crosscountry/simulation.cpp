#include "crosscountry/simulation.h"

#include <algorithm>
#include <array>
#include <optional>

#include "crosscountry/simulation_at_altitude.h"
#include "model/drift.h"
#include "model/polar.h"
#include "platform/display.h"
#include "platform/failure.h"

namespace vx {

namespace {

constexpr float kMinutesPerHour = 60.0f;

// Quantities of a trajectory point.
constexpr int kDistance = 1;
constexpr int kAltitude = 2;
constexpr int kTime = 3;

void store_point(TrajectoryTable& table, int i, int cycle, float distance, float altitude,
                 float time) {
  table[i][cycle][kDistance] = distance;
  table[i][cycle][kAltitude] = altitude;
  table[i][cycle][kTime] = time;
}

int cycle_limit(const FlightData& d) {
  return std::clamp(idx(d.maxCycles), 1, kCycleSlots);
}

// Arrival altitude of the speed as a dot, joined to the previous speed's
// by a dotted line. The previous value counts even when that speed failed
// after storing it.
void plot_min_altitude(const FlightData& d, Display& plot, int i) {
  const float altitude = d.arrivalAltitudeTable[i];
  const float speed = d.speedTable[i];
  if (d.flightTimeTable[i] > 0.0f && altitude != d.cloudBase) plot.pset(speed, altitude);
  if (i != 1 && altitude != d.cloudBase && d.arrivalAltitudeTable[i - 1] != d.cloudBase &&
      d.sinkTable[i - 1] != 0.0f) {
    plot.line(speed, altitude, d.speedTable[i - 1], d.arrivalAltitudeTable[i - 1], kLineStyles[1]);
  }
}

// The final glide's sink over its ground speed (above 0): (sink less the
// air's sink) / ground speed, unchecked until a leg uses it.
float glide_quotient(const FlightData& d, int p, float groundSpeed) {
  return (d.sinkTable[p] - d.sinkBetweenThermals) / groundSpeed;
}
// Feet per mile over the ground, from that quotient.
float glide_slope(float quotient) { return checked(checked(quotient) * kMinutesPerHour); }
// Height to glide `distance` miles down a slope.
float glide_height(float slope, float distance) { return checked(-slope * distance); }

// Per speed, the final glide's quotient: the same for every final leg of a
// run, so worked out once.
using GlideQuotients = std::array<float, kSpeedSlots + 1>;
GlideQuotients glide_quotients(const FlightData& d);
// best_final_leg with the run's quotients (null: worked out as it goes),
// through the run's air when it has one.
float quickest_final_leg(FlightData& d, const GlideQuotients* quotients, const AirColumn* air, float altitude,
                         float distance);

// evaluate_final_leg through the run's air, when it has one.
float evaluate_leg(FlightData& d, const AirColumn* air, float j, float altitude, float distance);

struct CourseRun {
  float climbRate;        // Rc, ft/min
  float reachFromBase;    // R0, miles glided from cloud base at the best ground glide
  float reachFromStart;   // R0 plus the drift of the first climb, miles
  int maxCycles;
  GlideQuotients quotients;
  std::optional<AirColumn> air;  // the air chosen, none at sea level
};

// One speed of the course to the goal; true when it reaches the live plot.
bool fly_course(FlightData& d, const CourseRun& run, int i) {
  const AirColumn* air = run.air ? &*run.air : nullptr;
  d.currentAltitude = d.startAltitude;
  float distance = 0.0f;
  d.arrivalAltitudeTable[i] = d.cloudBase;
  float& time = d.flightTimeTable[i];
  time = 0.0f;
  d.remainingDistance = d.goalDistance;
  const float speed = d.speedTable[i];
  d.cycleCountTable[i] = 1.0f;
  d.climbToTable[i] = d.cloudBase;
  d.finalSpeedTable[i] = 0.0f;
  d.finalLegCodeTable[i] = 1.0f;

  if (d.sinkTable[i] == 0.0f) {
    time = -1.0f;
    return false;
  }

  bool finalLeg = false;
  if (run.reachFromStart >= d.remainingDistance) {
    d.finalSpeedTable[i] = quickest_final_leg(d, &run.quotients, air, d.currentAltitude, d.remainingDistance);
    if (d.finalSpeedTable[i] != 0.0f) {
      d.arrivalAltitudeTable[i] = d.currentAltitude;
      finalLeg = true;
    }
  }

  if (!finalLeg) {
    const float sink = d.sinkTable[i] - d.sinkBetweenThermals;
    if (air ? !air->climbs() || !air->descends(i) : run.climbRate <= 0.0f || sink >= 0.0f) {
      time = -1.0f;
      return false;
    }
    const CycleGeometry cycle =
        air ? cycle_geometry_at_altitude(d, *air, i) : cycle_geometry(d, i, sink, run.climbRate);
    if (!cycle.flyable) {
      time = -1.0f;
      return false;
    }
    d.arrivalAltitudeTable[i] = cycle.arrivalAltitude;
    if (cycle.arrivalAltitude <= d.minimumAltitude) {
      time = -1.0f;
      return false;
    }
    const float finalLegThreshold = run.reachFromBase + cycle.climbDrift;

    for (;;) {
      const int n = idx(d.cycleCountTable[i]);
      if (n == 1) {
        distance += cycle.firstClimbDrift;
        time += cycle.firstClimbTime;
      } else {
        distance += cycle.climbDrift;
        time += cycle.climbTime;
      }
      store_point(d.trajectoryTop, i, n, distance, d.cloudBase, time);

      distance += cycle.glideDistance;
      time += cycle.glideTime;
      store_point(d.trajectoryBottom, i, n, distance, cycle.arrivalAltitude, time);
      if (distance >= d.goalDistance) {
        // The glide passed over the goal: no final leg.
        d.finalSpeedTable[i] = speed;
        return true;
      }

      if (n == run.maxCycles) {
        time = -1.0f;
        return false;
      }
      d.cycleCountTable[i] += 1.0f;
      d.remainingDistance = d.goalDistance - distance;

      if (d.remainingDistance < finalLegThreshold) {
        d.currentAltitude = cycle.arrivalAltitude;
        d.finalSpeedTable[i] = quickest_final_leg(d, &run.quotients, air, d.currentAltitude, d.remainingDistance);
        if (d.finalSpeedTable[i] != 0.0f) break;
      }
    }
  }

  // Final leg of the last cycle. From the start it is flown at this speed
  // itself; a failure there leaves the time at -1.
  const int n = idx(d.cycleCountTable[i]);
  float legTime = d.bestFinalTime;
  if (n == 1) {
    legTime = evaluate_leg(d, air, static_cast<float>(i), d.currentAltitude, d.remainingDistance);
    d.finalSpeedTable[i] = speed;
  }
  store_point(d.trajectoryTop, i, n, d.goalDistance - d.remainingDistance + d.finalDrift,
              d.finalAltitude, time + d.finalFirstTime);
  time += legTime;
  store_point(d.trajectoryBottom, i, n, d.goalDistance, 0.0f, time);
  d.finalLegCodeTable[i] = d.finalLegCode;
  d.climbToTable[i] = d.finalAltitude;
  return true;
}

// One speed of the X-C flight; true when it reaches the live plot. The
// best-glide tangent of the final glide is the same for every speed: found
// by the first speed that needs it, then read off the data.
bool fly_xc(FlightData& d, const AirColumn* air, float climbRate, int maxCycles, int i, bool& tangentFound) {
  d.currentAltitude = d.startAltitude;
  float& distance = d.xcDistanceTable[i];
  distance = 0.0f;
  d.arrivalAltitudeTable[i] = d.startAltitude;
  float& time = d.flightTimeTable[i];
  time = 0.0f;
  const float speed = d.speedTable[i];
  d.cycleCountTable[i] = 1.0f;
  d.climbToTable[i] = d.cloudBase;
  d.finalSpeedTable[i] = speed;
  d.finalLegCodeTable[i] = 1.0f;

  const float sink = d.sinkTable[i] - d.sinkBetweenThermals;
  if (d.sinkTable[i] == 0.0f || (air ? !air->descends(i) : sink >= 0.0f)) {
    time = -1.0f;
    return false;
  }

  // Without a net climb, or without a cycle at this speed, the flight is one
  // glide from the start.
  CycleGeometry cycle;
  if (air ? air->climbs() : climbRate > 0.0f)
    cycle = air ? cycle_geometry_at_altitude(d, *air, i) : cycle_geometry(d, i, sink, climbRate);
  if (cycle.flyable) {
    d.arrivalAltitudeTable[i] = cycle.arrivalAltitude;
    for (;;) {
      const int n = idx(d.cycleCountTable[i]);
      if (n == 1) {
        distance += cycle.firstClimbDrift;
        time += cycle.firstClimbTime;
      } else {
        distance += cycle.climbDrift;
        time += cycle.climbTime;
      }
      store_point(d.trajectoryTop, i, n, distance, d.cloudBase, time);

      if (cycle.arrivalAltitude > d.minimumAltitude) {
        distance += cycle.glideDistance;
        time += cycle.glideTime;
        store_point(d.trajectoryBottom, i, n, distance, cycle.arrivalAltitude, time);
      } else {
        // The glide from cloud base ends on the ground short of the next thermal.
        d.finalLegCodeTable[i] = 0.0f;
        if (air && !air->glides(i)) {
          time = -1.0f;
          return false;
        }
        const float groundTime = air ? static_cast<float>(air->glide_time(i, d.cloudBase, 0.0))
                                     : checked_div(-d.cloudBase, sink);
        const float groundDistance = air ? static_cast<float>(air->glide_distance(i, d.cloudBase, 0.0))
                                         : checked((speed + d.windSpeed) * groundTime / kMinutesPerHour);
        if (groundDistance < 0.0f) {
          time = -1.0f;
          return false;
        }
        time += groundTime;
        distance += groundDistance;
        store_point(d.trajectoryBottom, i, n, distance, 0.0f, time);
        return false;
      }

      if (n == maxCycles) {
        time = -2.0f;
        return false;
      }
      d.cycleCountTable[i] += 1.0f;
      // Tested on arrival at a thermal: a climb begun in time is finished.
      if (time > d.thermalMinutes) break;
    }
  }

  // Final glide from the arrival altitude, at the best ground glide, or at
  // this speed when the flight never climbed.
  const int n = idx(d.cycleCountTable[i]);
  const float altitude = d.arrivalAltitudeTable[i];
  store_point(d.trajectoryTop, i, n, distance, altitude, time);
  if (!tangentFound) {
    find_best_glide(d, d.windSpeed, -d.sinkBetweenThermals);
    tangentFound = true;
  }
  int j = idx(d.bestGlideIndex);
  float ratio = d.ldMax;
  d.finalSpeedTable[i] = d.ldMaxSpeed;
  if (air) {
    // Through the air, the point that glides farthest from this altitude.
    j = n == 1 ? i : farthest_glide(d, *air, altitude);
    if (!air->glides(j)) {
      time = -1.0f;
      return false;
    }
    d.finalSpeedTable[i] = d.speedTable[j];
    distance += static_cast<float>(air->glide_distance(j, altitude, 0.0));
    time += static_cast<float>(air->glide_time(j, altitude, 0.0));
    store_point(d.trajectoryBottom, i, n, distance, 0.0f, time);
    return true;
  }
  if (n == 1) {
    j = i;
    ratio = checked_div(-(speed + d.windSpeed) * 88.0f, sink);
    d.finalSpeedTable[i] = speed;
  }
  // The best-glide search also rates a point flown backwards in rising air;
  // such a glide never comes down, so it is no glide to the ground.
  const float glideSink = d.sinkTable[j] - d.sinkBetweenThermals;
  if (ratio <= 0.0f || glideSink >= 0.0f) {
    time = -1.0f;
    return false;
  }
  distance += checked(altitude * ratio / kFeetPerMile);
  time += checked_div(altitude, -glideSink);
  store_point(d.trajectoryBottom, i, n, distance, 0.0f, time);
  return true;
}

}  // namespace

float drift_gain(const FlightData& d) {
  if (d.windSpeed == 0.0f) return 0.0f;
  return checked_div(kMinutesPerHour * drift_rate(d.thermalLift, d.minSink), d.windSpeed);
}

CycleGeometry cycle_geometry(const FlightData& d, int i, float s, float rc) {
  CycleGeometry c;
  const float speed = d.speedTable[i];
  const float groundSpeed = speed + d.windSpeed;
  // A speed that makes no headway has no cycle: its glide would divide by a
  // ground speed of 0 or run backwards.
  if (!(groundSpeed > 0.0f)) return c;

  c.firstClimbTime = checked_div(d.cloudBase - d.startAltitude, rc);
  c.firstClimbDrift = checked(c.firstClimbTime * d.windSpeed / kMinutesPerHour);
  if (d.windSpeed == 0.0f) {
    c.climbDrift = 0.0f;
    c.glideDistance = d.thermalSpacing;
    c.glideTime = checked_div(kMinutesPerHour * d.thermalSpacing, speed);
    c.arrivalAltitude = checked(d.cloudBase + s * c.glideTime);
  } else {
    const float h = drift_gain(d);
    const float k = checked(d.cloudBase - h * d.thermalSpacing);
    const float minutesPerMile = checked_div(kMinutesPerHour, groundSpeed);
    c.glideSlope = checked(minutesPerMile * s);
    if (c.glideSlope == h) return c;
    // The glide and the following climb's drift make one thermal spacing.
    c.glideDistance = checked_div(k - d.cloudBase, c.glideSlope - h);
    c.arrivalAltitude = checked(d.cloudBase + c.glideSlope * c.glideDistance);
    c.climbDrift = d.thermalSpacing - c.glideDistance;
    c.glideTime = checked(minutesPerMile * c.glideDistance);
  }
  // With a headwind that takes back more per climb than a glide can cover
  // (glide slope steeper than the drift gain) the glide distance comes out
  // negative: a glide backwards, arriving above cloud base. No cycle then.
  if (!(c.glideDistance > 0.0f) || !(c.glideTime > 0.0f)) return c;
  c.climbTime = checked_div(d.cloudBase - c.arrivalAltitude, rc);
  c.flyable = true;
  return c;
}

namespace {

using FinalLeg = FinalLegFigures;

// The final legs from one altitude and distance, speed after speed: the
// point count, the drift gain and the climb rate worked out once. Every step
// and every failure as the legs have them one by one.
class FinalLegEvaluator {
 public:
  FinalLegEvaluator(const FlightData& d, float altitude, float distance,
                    const GlideQuotients* quotients = nullptr, const AirColumn* air = nullptr)
      : d_(d),
        quotients_(quotients),
        air_(air),
        n_(speed_points(d)),
        altitude_(altitude),
        distance_(distance),
        stillAir_(d.windSpeed == 0.0f),
        driftGain_(stillAir_ ? 0.0f : kMinutesPerHour * drift_rate(d.thermalLift, d.minSink) / d.windSpeed),
        climbRate_(d.thermalLift + d.minSink) {}

  int points() const { return n_; }

  [[gnu::always_inline]] FinalLeg at(int p) const {
    if (air_) return final_leg_at_altitude(d_, *air_, p, altitude_, distance_);
    FinalLeg leg;
    const FlightData& d = d_;
    if (p < 1 || p > n_ || d.sinkTable[p] == 0.0f) {
      leg.code = -1.0f;
      return leg;
    }
    const float groundSpeed = d.speedTable[p] + d.windSpeed;
    if (groundSpeed <= 0.0f) {
      leg.code = -1.0f;
      return leg;
    }
    // The ground speed is above 0 here: only the quotient needs its check.
    const float f = glide_slope(quotients_ ? (*quotients_)[p] : glide_quotient(d, p, groundSpeed));
    if (f >= 0.0f) {
      leg.code = -2.0f;
      return leg;
    }
    const float needed = glide_height(f, distance_);  // height to glide the whole distance

    bool glideOnly = false;
    if (stillAir_) {
      // Still air: no drift, so the altitude to climb to is the height needed,
      // whatever the climb rate.
      leg.drift = 0.0f;
      leg.altitude = needed;
      leg.wroteAltitude = true;
    } else {
      const float h = checked(driftGain_);
      if (f == h) {
        if (altitude_ != needed) {
          leg.code = -3.0f;
          return leg;
        }
        glideOnly = true;
      } else {
        // Climb while drifting, then glide the rest down to 0 ft.
        leg.drift = checked_div(needed - altitude_, h - f);
        leg.altitude = checked(altitude_ + h * leg.drift);
        leg.wroteAltitude = true;
      }
    }

    if (!glideOnly) {
      leg.code = refused_final_leg(d, leg.altitude, leg.drift, distance_);
      if (leg.code != 0.0f) return leg;
      if (altitude_ <= leg.altitude) {
        float climb = 0.0f;
        if (altitude_ < leg.altitude) {
          // A thermal that gives no net climb cannot lift the glider to the
          // altitude it needs: out of reach, like one above cloud base.
          if (climbRate_ <= 0.0f) {
            leg.code = -5.0f;
            return leg;
          }
          climb = checked_div(leg.altitude - altitude_, climbRate_);
        }
        leg.first = climb;
        leg.second = checked(checked_div(distance_ - leg.drift, groundSpeed) * kMinutesPerHour);
        leg.wroteFirst = leg.wroteSecond = true;
        leg.code = 1.0f;
        leg.time = leg.first + leg.second;
        return leg;
      }
    }

    // Straight glide; the surplus over the goal is lost at the top speed's sink.
    leg.altitude = altitude_ - needed;
    leg.drift = distance_;
    leg.wroteAltitude = true;
    leg.first = checked(checked_div(distance_, groundSpeed) * kMinutesPerHour);
    leg.wroteFirst = true;
    if (leg.altitude == 0.0f) {
      leg.second = 0.0f;
    } else {
      const float topSpeedSink = d.sinkTable[n_] - d.sinkBetweenThermals;
      if (topSpeedSink >= 0.0f) {
        leg.code = -10.0f;
        return leg;
      }
      leg.second = checked_div(-leg.altitude, topSpeedSink);
    }
    leg.wroteSecond = true;
    leg.code = 2.0f;
    leg.time = leg.first + leg.second;
    return leg;
  }

 private:
  const FlightData& d_;
  const GlideQuotients* quotients_;
  const AirColumn* air_;
  int n_;
  float altitude_, distance_;
  bool stillAir_;
  float driftGain_;  // its own check waits until a leg needs it
  float climbRate_;
};

}  // namespace

namespace {

float evaluate_leg(FlightData& d, const AirColumn* air, float j, float altitude, float distance) {
  d.finalLegCode = 0.0f;
  const FinalLeg leg = FinalLegEvaluator(d, altitude, distance, nullptr, air).at(idx(j));
  d.finalLegCode = leg.code;
  if (leg.wroteAltitude) {
    d.finalAltitude = leg.altitude;
    d.finalDrift = leg.drift;
  }
  if (leg.wroteFirst) d.finalFirstTime = leg.first;
  if (leg.wroteSecond) d.finalSecondTime = leg.second;
  return leg.time;
}

}  // namespace

float evaluate_final_leg(FlightData& d, float j, float altitude, float distance) {
  if (!d.air.on) return evaluate_leg(d, nullptr, j, altitude, distance);
  const AirColumn air = course_column(d);
  return evaluate_leg(d, &air, j, altitude, distance);
}

namespace {

GlideQuotients glide_quotients(const FlightData& d) {
  GlideQuotients q{};
  const int n = speed_points(d);
  for (int p = 0; p <= n; ++p) {
    const float groundSpeed = d.speedTable[p] + d.windSpeed;
    if (groundSpeed > 0.0f) q[p] = glide_quotient(d, p, groundSpeed);
  }
  return q;
}

float quickest_final_leg(FlightData& d, const GlideQuotients* quotients, const AirColumn* air, float altitude,
                         float distance) {
  d.bestFinalTime = 1000000.0f;
  d.bestFinalIndex = 0.0f;
  const FinalLegEvaluator legs(d, altitude, distance, quotients, air);
  float bestTime = d.bestFinalTime;
  int bestIndex = 0;
  const int n = legs.points();
  for (int j = 1; j <= n; ++j) {
    const float time = legs.at(j).time;
    // Strict: ties keep the slower speed; a time of 0 never wins.
    if (time > 0.0f && time < bestTime) {
      bestTime = time;
      bestIndex = j;
    }
  }
  // The quickest leg once more for its work values (a leg that can be flown
  // sets them all): cheaper than keeping every candidate's on the way.
  FinalLeg best;
  best.code = 0.0f;
  if (bestIndex != 0) best = legs.at(bestIndex);
  d.finalLegCode = best.code;
  d.finalAltitude = best.altitude;
  d.finalDrift = best.drift;
  d.finalFirstTime = best.first;
  d.finalSecondTime = best.second;
  d.bestFinalIndex = static_cast<float>(bestIndex);
  if (bestIndex == 0) {
    d.bestFinalTime = -1.0f;
    return 0.0f;
  }
  d.bestFinalTime = bestTime;
  return d.speedTable[bestIndex];
}

}  // namespace

float final_glide_slope(const FlightData& d, int j) {
  if (j < 1 || j > speed_points(d) || d.sinkTable[j] == 0.0f) return 0.0f;
  const float groundSpeed = d.speedTable[j] + d.windSpeed;
  if (groundSpeed <= 0.0f) return 0.0f;
  const float f = glide_slope(glide_quotient(d, j, groundSpeed));
  return f < 0.0f ? f : 0.0f;
}

float final_glide_height(float slope, float distance) { return glide_height(slope, distance); }

float best_final_leg(FlightData& d, float altitude, float distance) {
  if (!d.air.on) return quickest_final_leg(d, nullptr, nullptr, altitude, distance);
  const AirColumn air = course_column(d);
  return quickest_final_leg(d, nullptr, &air, altitude, distance);
}

float evaluate_final_leg(FlightData& d, const AirColumn& air, float j, float altitude, float distance) {
  return evaluate_leg(d, &air, j, altitude, distance);
}

float best_final_leg(FlightData& d, const AirColumn& air, float altitude, float distance) {
  return quickest_final_leg(d, nullptr, &air, altitude, distance);
}

void simulate_course_to_goal(FlightData& d, Display* plot) {
  const int n = speed_points(d);
  d.minSink = find_min_sink(d);
  CourseRun run{};
  run.climbRate = d.thermalLift + d.minSink;
  find_best_glide(d, d.windSpeed, -d.sinkBetweenThermals);
  run.reachFromBase = checked(d.ldMax * d.cloudBase / kFeetPerMile);
  run.reachFromStart = run.reachFromBase;
  // The first climb's drift only counts when there is a climb at all.
  if (run.climbRate > 0.0f) {
    run.reachFromStart = checked(
        run.reachFromBase +
        checked_div(d.cloudBase - d.startAltitude, run.climbRate * kMinutesPerHour) * d.windSpeed);
  }
  run.maxCycles = cycle_limit(d);
  run.quotients = glide_quotients(d);
  if (d.air.on) {
    // Through the air: the farthest glide from cloud base to the ground, and
    // the first climb's drift at the climb's own rates.
    run.air.emplace(course_column(d));
    const AirColumn& air = *run.air;
    const int far = farthest_glide(d, air, d.cloudBase);
    run.reachFromBase = far != 0 ? static_cast<float>(air.glide_distance(far, d.cloudBase, 0.0)) : 0.0f;
    run.reachFromStart = run.reachFromBase;
    if (air.climbs())
      run.reachFromStart +=
          static_cast<float>(air.climb_time(d.startAltitude, d.cloudBase) * d.windSpeed / kMinutesPerHour);
  }
  for (int i = 1; i <= n; ++i) {
    if (fly_course(d, run, i) && plot != nullptr) plot_min_altitude(d, *plot, i);
  }
  d.staleGoal = 0.0f;
  d.staleXc = 1.0f;
}

void simulate_xc_distance(FlightData& d, Display* plot) {
  const int n = speed_points(d);
  d.minSink = find_min_sink(d);
  const float climbRate = d.thermalLift + d.minSink;
  const int maxCycles = cycle_limit(d);
  bool tangentFound = false;
  std::optional<AirColumn> air;
  if (d.air.on) air.emplace(course_column(d));
  for (int i = 1; i <= n; ++i) {
    if (fly_xc(d, air ? &*air : nullptr, climbRate, maxCycles, i, tangentFound) && plot != nullptr)
      plot_min_altitude(d, *plot, i);
  }
  d.staleGoal = 1.0f;
  d.staleXc = 0.0f;
}

}  // namespace vx
