#pragma once
// The cruise speed per cycle for every polar speed, its optimum, and the
// five-value variations of one condition. No drawing here: the screen and
// volirex-calc call the same functions.

#include <array>
#include <string>

#include "console/units.h"
#include "model/flight_data.h"

namespace vx {

// cruiseSpeedTable and, where the cycle got that far, entryAltitudeTable for
// the present conditions; then optimumIndex, maximum (ties to the slower
// speed) and maxEntryAltitude.
void compute_cruise_speeds(FlightData& d);

enum class Variation { ballast, cloudBase, thermalLift, thermalSpacing, windSpeed, sinkBetweenThermals };

constexpr std::array<Variation, 6> kVariations{Variation::ballast,        Variation::cloudBase,
                                               Variation::thermalLift,    Variation::thermalSpacing,
                                               Variation::windSpeed,      Variation::sinkBetweenThermals};

struct VariationLayout {
  int row, column;    // where the five values go, over the panel's line
  std::string unit;   // after the values
  Quantity quantity;  // of the values
  std::string name;   // the condition's field name
};

VariationLayout variation_layout(Variation v);

// Value 1 to value 5 (index 0 unused): value 5 is the present value where it
// is not 0 (for lift, where it is above the zero-climb lift).
std::array<float, 6> variation_values(const FlightData& d, Variation v);

// Copies the polar into speedBackup and sinkBackup, as each variation pass
// does first: the curves judge polar points on the copy.
void backup_polar(FlightData& d);

// One curve of a variation: the cruise speed at every polar speed with the
// condition replaced by `value`, and the airspeeds it stands at (the
// ballast variation shifts the polar for the curve and restores it).
// Speeds without polar data give 0.
struct VariationCurve {
  SpeedTable speed{};
  SpeedTable cruise{};
};
VariationCurve variation_curve(FlightData& d, Variation v, float value);

// The optimum of a curve: index (ties to the slower speed) and maximum.
struct CurveOptimum {
  int index = 1;
  float maximum = 0.0f;
};
CurveOptimum curve_optimum(const FlightData& d, const SpeedTable& cruise);

// A whole variation from the present data: the polar copied into the
// backups, the five values, their curves and optima, the smallest non-zero
// average of all curves and the greatest maximum. cruiseSpeedTable,
// optimumIndex and maximum are left holding the fifth curve's.
struct VariationRun {
  std::array<float, 6> values{};
  std::array<VariationCurve, 6> curves{};
  std::array<CurveOptimum, 6> optima{};
  float smallest = 1000000.0f;
  float greatest = 0.0f;
};
VariationRun run_variation(FlightData& d, Variation v);

// The first pass's frame: bottom 0, top from the top polar speed, the wind
// and the ballast.
float variation_first_top(const FlightData& d, Variation v);

}  // namespace vx
