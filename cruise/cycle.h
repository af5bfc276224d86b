#pragma once
// One steady climb-and-glide cycle at one polar speed: glide from cloud base
// to the next thermal, climb back to cloud base in it. Speeds in mph,
// altitudes in ft, vertical speeds in ft/min (negative down), miles.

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

// The same cycle for one set of conditions, point after point: what does not
// depend on the point is worked out once. Every step and every failure as
// cycle_cruise_speed has them, so the results are the same to the bit.
class CycleEvaluator {
 public:
  CycleEvaluator(const FlightData& d, float wind, float cloudBase, float lift, float spacing,
                 float airSink)
      : d_(d),
        wind_(wind),
        cloudBase_(cloudBase),
        spacing_(spacing),
        airSink_(airSink),
        climbRate_(lift + d.minSink),  // the lift less the glider's own sink
        usable_(spacing != 0.0f && climbRate_ > 0.0f),
        // ft per mile drifted, lift not climb; its own check waits until a
        // point needs it.
        driftGain_(wind != 0.0f ? 60.0f * lift / wind : 0.0f),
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
    if (wind_ == 0.0f) {
      entry = checked(cloudBase_ + totalSink * (checked_div(spacing_, groundSpeed) * 60.0f));
    } else {
      const float glideSlope = checked_div(totalSink * 60.0f, groundSpeed);  // ft per ground mile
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
};

}  // namespace vx
