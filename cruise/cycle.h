#pragma once
// One steady climb-and-glide cycle at one polar speed: glide from cloud base
// to the next thermal, climb back to cloud base in it. Speeds in mph,
// altitudes in ft, vertical speeds in ft/min (negative down), miles.

#include <array>

#include "model/drift.h"
#include "model/flight_data.h"
#include "platform/failure.h"

namespace vx {

struct CycleResult {
  float cruiseSpeed = 0.0f;     // mph over the ground per cycle; 0 = no sustainable cycle
  bool entryComputed = false;   // the evaluation got as far as the entry altitude
  float entryAltitude = 0.0f;   // ft at which the thermal is entered (lowest point)
};

// Polar point i with the given wind (mph, negative = headwind), cloud base
// (ft), thermal lift (ft/min), thermal spacing (miles) and air sink between
// thermals (ft/min, positive = sinking air). Reads minSink and
// minimumAltitude; changes nothing.
CycleResult cycle_cruise_speed(const FlightData& d, float i, float wind, float cloudBase,
                               float lift, float spacing, float airSink);

// What the cycle at each point owes to the polar, the wind, the cloud base,
// the spacing and the air's sink alone: for a search that only changes the
// lift. Per point the glide's first quotient (the glide slope in wind, the
// glide's hours per mile of spacing in still air), unchecked until used.
struct CycleSlopes {
  CycleSlopes(const FlightData& d, float wind, float cloudBase, float spacing, float airSink)
      : wind(wind), cloudBase(cloudBase), spacing(spacing), airSink(airSink) {
    const int n = speed_points(d);
    for (int p = 0; p <= n; ++p) {
      const float groundSpeed = d.speedTable[p] + wind;
      const float totalSink = d.sinkTable[p] - airSink;
      if (!(groundSpeed > 0.0f)) continue;
      quotient[p] = wind == 0.0f ? spacing / groundSpeed : totalSink * 60.0f / groundSpeed;
    }
  }
  float wind, cloudBase, spacing, airSink;
  std::array<float, kSpeedSlots + 1> quotient{};
};

// The same cycle for one set of conditions, point after point: what does not
// depend on the point is worked out once. Every step and every failure as
// cycle_cruise_speed has them, so the results are the same to the bit.
class CycleEvaluator {
 public:
  // With the points' slopes of these conditions (points 0 to its polar's count).
  CycleEvaluator(const FlightData& d, const CycleSlopes& slopes, float lift)
      : CycleEvaluator(d, slopes.wind, slopes.cloudBase, lift, slopes.spacing, slopes.airSink) {
    slopes_ = &slopes;
  }

  CycleEvaluator(const FlightData& d, float wind, float cloudBase, float lift, float spacing,
                 float airSink)
      : d_(d),
        wind_(wind),
        cloudBase_(cloudBase),
        spacing_(spacing),
        airSink_(airSink),
        climbRate_(lift + d.minSink),  // the lift less the glider's own sink
        usable_(spacing != 0.0f && climbRate_ > 0.0f),
        // ft per mile drifted, from the lift (or the climb, as chosen); its
        // own check waits until a point needs it.
        driftGain_(wind != 0.0f ? 60.0f * drift_rate(lift, d.minSink) / wind : 0.0f),
        glideHeight_((cloudBase - spacing * driftGain_) - cloudBase),
        spacingMinutes_(spacing * 60.0f) {}

  // Point p, 0 to kSpeedSlots.
  [[gnu::always_inline]] CycleResult at(int p) const {
    CycleResult r;
    const float sink = d_.sinkTable[p];
    // The tests run in this order; the first that fails ends with 0.
    if (sink == 0.0f) return r;  // no polar data at this speed
    if (!usable_) return r;      // no spacing, or a thermal that gives no climb
    const float groundSpeed = d_.speedTable[p] + wind_;
    if (!(groundSpeed > 0.0f)) return r;
    const float totalSink = sink - airSink_;
    if (!(totalSink < 0.0f)) return r;  // the glide must come down

    float entry;
    // The ground speed is above 0 here: only the result needs its check.
    const float quotient =
        checked(slopes_ ? slopes_->quotient[p] : (wind_ == 0.0f ? spacing_ : totalSink * 60.0f) / groundSpeed);
    if (wind_ == 0.0f) {
      entry = checked(cloudBase_ + totalSink * (quotient * 60.0f));
    } else {
      const float glideSlope = quotient;  // ft per ground mile
      checked(driftGain_);
      if (glideSlope == driftGain_) return r;
      // Glide distance for which the height lost equals the height regained
      // while drifting over the rest of the spacing.
      const float glide = checked_div(glideHeight_, glideSlope - driftGain_);
      entry = checked(cloudBase_ + glideSlope * glide);
    }
    r.entryComputed = true;
    r.entryAltitude = entry;

    if (!(entry > d_.minimumAltitude)) return r;
    const float climbTime = checked_div(cloudBase_ - entry, climbRate_);
    if (!(climbTime > 0.0f)) return r;
    const float glideTime = checked_div(entry - cloudBase_, totalSink);
    if (!(glideTime > 0.0f)) return r;
    const float cycleTime = climbTime + glideTime;
    if (!(cycleTime > 0.0f)) return r;
    r.cruiseSpeed = checked_div(spacingMinutes_, cycleTime);
    return r;
  }

 private:
  const FlightData& d_;
  float wind_, cloudBase_, spacing_, airSink_;
  float climbRate_;
  bool usable_;
  float driftGain_, glideHeight_, spacingMinutes_;
  const CycleSlopes* slopes_ = nullptr;
};

}  // namespace vx
