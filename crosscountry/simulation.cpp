#include "crosscountry/simulation.h"

#include <algorithm>

#include "model/polar.h"
#include "platform/display.h"
#include "platform/failure.h"

namespace vx {

namespace {

constexpr float kFeetPerMile = 5280.0f;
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

struct CourseRun {
  float climbRate;        // Rc, ft/min
  float reachFromBase;    // R0, miles glided from cloud base at the best ground glide
  float reachFromStart;   // R0 plus the drift of the first climb, miles
  int maxCycles;
};

// One speed of the course to the goal; true when it reaches the live plot.
bool fly_course(FlightData& d, const CourseRun& run, int i) {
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
    d.finalSpeedTable[i] = best_final_leg(d, d.currentAltitude, d.remainingDistance);
    if (d.finalSpeedTable[i] != 0.0f) {
      d.arrivalAltitudeTable[i] = d.currentAltitude;
      finalLeg = true;
    }
  }

  if (!finalLeg) {
    const float sink = d.sinkTable[i] - d.sinkBetweenThermals;
    if (run.climbRate <= 0.0f || sink >= 0.0f) {
      time = -1.0f;
      return false;
    }
    const CycleGeometry cycle = cycle_geometry(d, i, sink, run.climbRate);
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
        d.finalSpeedTable[i] = best_final_leg(d, d.currentAltitude, d.remainingDistance);
        if (d.finalSpeedTable[i] != 0.0f) break;
      }
    }
  }

  // Final leg of the last cycle. From the start it is flown at this speed
  // itself; a failure there leaves the time at -1.
  const int n = idx(d.cycleCountTable[i]);
  float legTime = d.bestFinalTime;
  if (n == 1) {
    legTime = evaluate_final_leg(d, static_cast<float>(i), d.currentAltitude, d.remainingDistance);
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

// One speed of the X-C flight; true when it reaches the live plot.
bool fly_xc(FlightData& d, float climbRate, int maxCycles, int i) {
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
  if (d.sinkTable[i] == 0.0f || sink >= 0.0f) {
    time = -1.0f;
    return false;
  }

  // Without a net climb, or without a cycle at this speed, the flight is one
  // glide from the start.
  CycleGeometry cycle;
  if (climbRate > 0.0f) cycle = cycle_geometry(d, i, sink, climbRate);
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
        const float groundTime = checked_div(-d.cloudBase, sink);
        const float groundDistance = checked((speed + d.windSpeed) * groundTime / kMinutesPerHour);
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
  find_best_glide(d, d.windSpeed, -d.sinkBetweenThermals);
  int j = idx(d.bestGlideIndex);
  float ratio = d.ldMax;
  d.finalSpeedTable[i] = d.ldMaxSpeed;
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
  return checked_div(kMinutesPerHour * d.thermalLift, d.windSpeed);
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

float evaluate_final_leg(FlightData& d, float j, float altitude, float distance) {
  d.finalLegCode = 0.0f;
  const int p = idx(j);
  const int n = speed_points(d);
  if (p < 1 || p > n || d.sinkTable[p] == 0.0f) {
    d.finalLegCode = -1.0f;
    return -1.0f;
  }
  const float groundSpeed = d.speedTable[p] + d.windSpeed;
  if (groundSpeed <= 0.0f) {
    d.finalLegCode = -1.0f;
    return -1.0f;
  }
  const float f = checked(checked_div(d.sinkTable[p] - d.sinkBetweenThermals, groundSpeed) *
                          kMinutesPerHour);
  if (f >= 0.0f) {
    d.finalLegCode = -2.0f;
    return -1.0f;
  }
  const float needed = checked(-f * distance);  // height to glide the whole distance

  bool glideOnly = false;
  if (d.windSpeed == 0.0f) {
    // Still air: no drift, so the altitude to climb to is the height needed,
    // whatever the climb rate.
    d.finalDrift = 0.0f;
    d.finalAltitude = needed;
  } else {
    const float h = drift_gain(d);
    if (f == h) {
      if (altitude != needed) {
        d.finalLegCode = -3.0f;
        return -1.0f;
      }
      glideOnly = true;
    } else {
      // Climb while drifting finalDrift, then glide the rest down to 0 ft.
      d.finalDrift = checked_div(needed - altitude, h - f);
      d.finalAltitude = checked(altitude + h * d.finalDrift);
    }
  }

  if (!glideOnly) {
    if (d.finalAltitude <= d.minimumAltitude) {
      d.finalLegCode = -4.0f;
      return -1.0f;
    }
    if (d.finalAltitude > d.cloudBase) {
      d.finalLegCode = -5.0f;
      return -1.0f;
    }
    if (distance <= d.finalDrift) {
      d.finalLegCode = -6.0f;
      return -1.0f;
    }
    if (altitude <= d.finalAltitude) {
      float climb = 0.0f;
      if (altitude < d.finalAltitude) {
        // A thermal that gives no net climb cannot lift the glider to the
        // altitude it needs: out of reach, like one above cloud base.
        const float climbRate = d.thermalLift + d.minSink;
        if (climbRate <= 0.0f) {
          d.finalLegCode = -5.0f;
          return -1.0f;
        }
        climb = checked_div(d.finalAltitude - altitude, climbRate);
      }
      d.finalFirstTime = climb;
      d.finalSecondTime =
          checked(checked_div(distance - d.finalDrift, groundSpeed) * kMinutesPerHour);
      d.finalLegCode = 1.0f;
      return d.finalFirstTime + d.finalSecondTime;
    }
  }

  // Straight glide; the surplus over the goal is lost at the top speed's sink.
  d.finalAltitude = altitude - needed;
  d.finalDrift = distance;
  d.finalFirstTime = checked(checked_div(distance, groundSpeed) * kMinutesPerHour);
  if (d.finalAltitude == 0.0f) {
    d.finalSecondTime = 0.0f;
  } else {
    const float topSpeedSink = d.sinkTable[n] - d.sinkBetweenThermals;
    if (topSpeedSink >= 0.0f) {
      d.finalLegCode = -10.0f;
      return -1.0f;
    }
    d.finalSecondTime = checked_div(-d.finalAltitude, topSpeedSink);
  }
  d.finalLegCode = 2.0f;
  return d.finalFirstTime + d.finalSecondTime;
}

float best_final_leg(FlightData& d, float altitude, float distance) {
  d.bestFinalTime = 1000000.0f;
  d.bestFinalIndex = 0.0f;
  float code = 0.0f, climbTo = 0.0f, drift = 0.0f, first = 0.0f, second = 0.0f;
  const int n = speed_points(d);
  for (int j = 1; j <= n; ++j) {
    const float r = evaluate_final_leg(d, static_cast<float>(j), altitude, distance);
    // Strict: ties keep the slower speed; a time of 0 never wins.
    if (r > 0.0f && r < d.bestFinalTime) {
      d.bestFinalTime = r;
      d.bestFinalIndex = static_cast<float>(j);
      code = d.finalLegCode;
      climbTo = d.finalAltitude;
      drift = d.finalDrift;
      first = d.finalFirstTime;
      second = d.finalSecondTime;
    }
  }
  d.finalLegCode = code;
  d.finalAltitude = climbTo;
  d.finalDrift = drift;
  d.finalFirstTime = first;
  d.finalSecondTime = second;
  if (d.bestFinalIndex == 0.0f) {
    d.bestFinalTime = -1.0f;
    return 0.0f;
  }
  return d.speedTable[idx(d.bestFinalIndex)];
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
  for (int i = 1; i <= n; ++i) {
    if (fly_xc(d, climbRate, maxCycles, i) && plot != nullptr) plot_min_altitude(d, *plot, i);
  }
  d.staleGoal = 1.0f;
  d.staleXc = 0.0f;
}

}  // namespace vx
