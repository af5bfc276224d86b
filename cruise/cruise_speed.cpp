/*
 * Works out cruise speeds over the polar points, for the present conditions or for five values of
 * one condition. Both ways go through each_cycle, which hands each point's result to a callback
 * that stores it. run_variation backs up the polar, then gets the values, a curve for each and its
 * optimum. FlightData doubles as working storage: a ballast curve shifts the polar in it and
 * restores it from the backup, so backup_polar has to run before variation_curve.
 */
#include "cruise/cruise_speed.h"

#include <cmath>

#include "console/units.h"
#include "cruise/cycle.h"
#include "cruise/cycle_at_altitude.h"
#include "model/polar.h"

namespace vx {

namespace {

// Every point's cycle in one set of conditions: the sea-level cycle, or with
// the air chosen the one flown through it.
template <typename Each>
void each_cycle(const FlightData& d, float wind, float base, float lift, float spacing, float airSink, Each&& each) {
  const int n = speed_points(d);
  if (d.air.on) {
    // The column, like the evaluator below, holds what depends on the conditions alone, so one
    // serves every point.
    const AirColumn air = cruise_column(d, wind, base, lift, airSink);
    for (int i = 1; i <= n; ++i) each(i, cycle_cruise_speed_at_altitude(d, air, i, wind, base, lift, spacing));
    return;
  }
  const CycleEvaluator cycle(d, wind, base, lift, spacing, airSink);
  for (int i = 1; i <= n; ++i) each(i, cycle.at(i));
}

}  // namespace

void compute_cruise_speeds(FlightData& d) {
  d.maximum = 0.0f;
  d.optimumIndex = 1.0f;
  d.maxEntryAltitude = 1.0f;  // the top of the entry-altitude graph
  each_cycle(d, d.windSpeed, d.cloudBase, d.thermalLift, d.thermalSpacing, d.sinkBetweenThermals,
             [&d](int i, const CycleResult& r) {
    d.cruiseSpeedTable[i] = r.cruiseSpeed;
    // A point whose cycle stopped earlier keeps its old altitude; its cruise speed of 0 tells
    // readers to pass over it.
    if (r.entryComputed) {
      d.entryAltitudeTable[i] = r.entryAltitude;
      if (r.entryAltitude > d.maxEntryAltitude) d.maxEntryAltitude = r.entryAltitude;
    }
    // With no cycle possible this is never true, so maximum stays 0 and optimumIndex stays at 1, a
    // valid slot.
    if (d.cruiseSpeedTable[i] > d.maximum) {
      d.maximum = d.cruiseSpeedTable[i];
      d.optimumIndex = static_cast<float>(i);
    }
  });
}

void backup_polar(FlightData& d) {
  d.speedBackup = d.speedTable;
  d.sinkBackup = d.sinkTable;
}

VariationLayout variation_layout(Variation v) {
  switch (v) {
    case Variation::ballast: return {6, 9, unit_text(Quantity::mass), Quantity::mass, "ballast"};
    case Variation::cloudBase: return {8, 12, unit_text(Quantity::altitude), Quantity::altitude, "cloudBase"};
    case Variation::thermalLift: return {12, 22, unit_text(Quantity::climb), Quantity::climb, "thermalLift"};
    case Variation::thermalSpacing: return {13, 11, unit_text(Quantity::distance), Quantity::distance, "thermalSpacing"};
    case Variation::windSpeed: return {14, 6, unit_text(Quantity::speed), Quantity::speed, "windSpeed"};
    case Variation::sinkBetweenThermals: return {15, 6, unit_text(Quantity::climb), Quantity::climb, "sinkBetweenThermals"};
  }
  return {6, 9, "", Quantity::mass, ""};
}

std::array<float, 6> variation_values(const FlightData& d, Variation v) {
  float first = 0.0f;
  float last = 0.0f;
  switch (v) {
    case Variation::ballast:
      first = -d.ballast;
      last = d.ballast != 0.0f ? d.ballast : 80.0f;
      break;
    case Variation::cloudBase:
      last = d.cloudBase != 0.0f ? d.cloudBase : 10000.0f;
      break;
    case Variation::thermalLift:
      first = -d.minSink;  // the lift at which the net climb is zero
      last = d.thermalLift > -d.minSink ? d.thermalLift : 1000.0f;
      break;
    case Variation::thermalSpacing:
      last = d.thermalSpacing != 0.0f ? d.thermalSpacing : 20.0f;
      break;
    case Variation::windSpeed:
      last = d.windSpeed != 0.0f ? d.windSpeed : 30.0f;
      break;
    case Variation::sinkBetweenThermals:
      last = d.sinkBetweenThermals != 0.0f ? d.sinkBetweenThermals : 500.0f;
      break;
  }
  // Five values make four equal steps: ballast 40 gives -40, -20, 0, 20, 40; lift 750 with minSink
  // -150 gives 150, 300, 450, 600, 750.
  const float step = (last - first) / 4.0f;
  std::array<float, 6> values{};
  for (int k = 1; k <= 5; ++k) values[k] = first + static_cast<float>(k - 1) * step;
  return values;
}

VariationCurve variation_curve(FlightData& d, Variation v, float value) {
  const int n = speed_points(d);
  VariationCurve curve;
  float wind = d.windSpeed, base = d.cloudBase, lift = d.thermalLift, spacing = d.thermalSpacing,
        airSink = d.sinkBetweenThermals;
  switch (v) {
    case Variation::ballast: {
      // The shift of a ballast change, for this curve only.
      const float dv = 0.5f * (value - d.ballast) / 10.0f;
      // The polar slides along a line of slope tangentSlope: with ballast 40 and value 0, dv is
      // 0.5 * -40 / 10 = -2 and each sink moves by -2 * tangentSlope.
      const float dw = dv * d.tangentSlope;
      for (int i = 1; i <= n; ++i) {
        d.speedTable[i] = d.speedBackup[i] + dv;
        // A sink of 0 marks a point without data and has to stay 0, or the cycle would take the
        // shift alone for a real sink.
        d.sinkTable[i] = d.sinkBackup[i] != 0.0f ? d.sinkBackup[i] + dw : 0.0f;
      }
      // The climb rate is the lift plus minSink, so minSink must match the shifted polar before
      // each_cycle starts.
      d.minSink = find_min_sink(d);
      break;
    }
    case Variation::cloudBase: base = value; break;
    case Variation::thermalLift: lift = value; break;
    case Variation::thermalSpacing: spacing = value; break;
    case Variation::windSpeed: wind = value; break;
    case Variation::sinkBetweenThermals: airSink = value; break;
  }
  each_cycle(d, wind, base, lift, spacing, airSink, [&](int i, const CycleResult& r) {
    // Copied now because a ballast shift is undone below.
    curve.speed[i] = d.speedTable[i];
    curve.cruise[i] = d.sinkBackup[i] != 0.0f ? r.cruiseSpeed : 0.0f;
  });
  if (v == Variation::ballast) {
    // Copying back gives the exact former values, where subtracting dv and dw could leave rounding
    // errors for the next curve.
    for (int i = 1; i <= n; ++i) {
      d.speedTable[i] = d.speedBackup[i];
      d.sinkTable[i] = d.sinkBackup[i];
    }
    d.minSink = find_min_sink(d);
  }
  return curve;
}

CurveOptimum curve_optimum(const FlightData& d, const SpeedTable& cruise) {
  CurveOptimum best;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    if (cruise[i] > best.maximum) {
      best.maximum = cruise[i];
      best.index = i;
    }
  }
  return best;
}

VariationRun run_variation(FlightData& d, Variation v) {
  VariationRun run;
  backup_polar(d);
  run.values = variation_values(d, v);
  const int n = speed_points(d);
  for (int k = 1; k <= 5; ++k) {
    run.curves[k] = variation_curve(d, v, run.values[k]);
    const SpeedTable& cruise = run.curves[k].cruise;
    for (int i = 1; i <= n; ++i) {
      d.cruiseSpeedTable[i] = cruise[i];
      // Zeros are points without a cycle; counting them would pull the rescaled frame's bottom
      // down to 0.
      if (cruise[i] != 0.0f && cruise[i] < run.smallest) run.smallest = cruise[i];
    }
    run.optima[k] = curve_optimum(d, cruise);
    d.optimumIndex = static_cast<float>(run.optima[k].index);
    d.maximum = run.optima[k].maximum;
    if (run.optima[k].maximum > run.greatest) run.greatest = run.optima[k].maximum;
  }
  return run;
}

float variation_first_top(const FlightData& d, Variation v) {
  // The 30 matches the last wind variation_values uses when none is set. With a top polar speed of
  // 60, that wind and ballast 50, the result is 60 + 30 + 2 = 92.
  const float wind = v == Variation::windSpeed && d.windSpeed == 0.0f ? 30.0f : d.windSpeed;
  return d.speedTable[speed_points(d)] + wind + std::floor(d.ballast / 20.0f);
}

}  // namespace vx
