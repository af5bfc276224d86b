#include "model/file_bounds.h"

#include <cmath>
#include <utility>

#include "model/polar.h"

namespace vx {

namespace {

// What a field may hold in a file: the values the prompts and screens can
// leave in the data, nothing else. A file with any other value was not
// written by the system and is refused whole.
namespace bound {
constexpr float kLoad = 999.0f;          // three digits of the load field
constexpr float kBallast = 100.0f;       // a magnitude the ballast entry refuses
constexpr float kVne = 55.0f;
// The speeds: the default polar's 16 to 50 mph, moved by the ballast by
// less than 5 mph; twice the fastest leaves room for other wings, and a
// first speed of 5 mph room for slower ones below the 11 the lightest
// ballast makes of 16.
constexpr float kSpeed = 100.0f;
constexpr float kLeastSpeed = 5.0f;
// Four digits of the sink field, plus what a ballast shift adds.
constexpr float kSink = -20000.0f;
// The least sink a point with data can hold: a tenth of the least that can
// be typed (0.001), which a ballast shift lessens only a little, since every
// point stays below the best-glide line.
constexpr float kLeastSink = 0.0001f;
constexpr float kVarioDiameter = 4.0f;
constexpr float kRingScale = 360.0f;
constexpr float kRingProportion = 99.99f;
constexpr float kAltitude = 99999.0f;    // five digits
constexpr float kSpacing = 999.0f;       // three digits
constexpr float kGoal = 99999.0f;        // five digits
constexpr float kLift = 5000.0f;
constexpr float kMinutes = 999.0f;       // three digits
constexpr float kHeadwind = -99.0f;      // three characters with the sign
// The ground glide screen's vertical wind has no 5000 limit: its field takes
// down to its own -100000 and up to just under the least sink, itself at most
// the deepest sink.
constexpr float kLeastVerticalWind = -100000.0f;
constexpr float kMostVerticalWind = -kSink;
}  // namespace bound

bool bounded(float v, float low, float high) { return v >= low && v <= high; }  // false for NaN
bool above_bounded(float v, float low, float high) { return v > low && v <= high; }

// No entry field can type a denormal single, and no computation of the
// programs leaves one in the data.
bool subnormal(float v) { return std::fpclassify(v) == FP_SUBNORMAL; }

// The first field of the file's layout that holds a denormal, or empty.
std::string denormal_field(const FlightData& r) {
  for (const auto& [name, v] : {std::pair<const char*, float>{"load", r.load}, {"ballast", r.ballast}, {"vne", r.vne},
                                {"varioDiameter", r.varioDiameter}, {"ringScale", r.ringScale},
                                {"ringProportion", r.ringProportion}, {"minimumAltitude", r.minimumAltitude},
                                {"startAltitude", r.startAltitude}, {"cloudBase", r.cloudBase},
                                {"thermalSpacing", r.thermalSpacing}, {"goalDistance", r.goalDistance},
                                {"thermalLift", r.thermalLift}, {"thermalMinutes", r.thermalMinutes},
                                {"windSpeed", r.windSpeed}, {"polarWindVertical", r.polarWindVertical},
                                {"polarWindHorizontal", r.polarWindHorizontal}})
    if (subnormal(v)) return name;
  const int n = speed_points(r);
  for (int i = 1; i <= n; ++i) {
    if (subnormal(r.speedTable[i])) return "speedTable(" + std::to_string(i) + ")";
    if (subnormal(r.sinkTable[i])) return "sinkTable(" + std::to_string(i) + ")";
  }
  return "";
}

}  // namespace

std::string field_out_of_bounds(const FlightData& r) {
  if (const std::string field = denormal_field(r); !field.empty()) return field;
  if (!bounded(r.load, 0.0f, bound::kLoad)) return "load";
  if (!(std::fabs(r.ballast) < bound::kBallast)) return "ballast";
  if (!bounded(r.vne, 0.0f, bound::kVne)) return "vne";
  const int n = speed_points(r);
  for (int i = 1; i <= n; ++i) {
    const std::string point = "(" + std::to_string(i) + ")";
    const bool rising = i == 1 ? r.speedTable[i] >= bound::kLeastSpeed : r.speedTable[i] > r.speedTable[i - 1];
    if (!rising || !(r.speedTable[i] <= bound::kSpeed)) return "speedTable" + point;
    const float sink = r.sinkTable[i];
    if (!bounded(sink, bound::kSink, 0.0f) || (sink != 0.0f && sink > -bound::kLeastSink)) return "sinkTable" + point;
  }
  // The drawing rounds the diameter and the proportion it shows into the
  // data (to tenths and hundredths): a tiny entry comes back as 0.
  if (!bounded(r.varioDiameter, 0.0f, bound::kVarioDiameter)) return "varioDiameter";
  if (!above_bounded(r.ringScale, 0.0f, bound::kRingScale)) return "ringScale";
  if (!bounded(r.ringProportion, 0.0f, bound::kRingProportion)) return "ringProportion";
  // The prompts keep minimum < start < cloud base.
  if (!bounded(r.minimumAltitude, 0.0f, bound::kAltitude)) return "minimumAltitude";
  if (!(r.startAltitude > r.minimumAltitude)) return "startAltitude";
  if (!(r.cloudBase > r.startAltitude && r.cloudBase <= bound::kAltitude)) return "cloudBase";
  if (!above_bounded(r.thermalSpacing, 0.0f, bound::kSpacing)) return "thermalSpacing";
  // The course panel rounds the goal into the data to tenths, 0.04 to 0.
  if (!bounded(r.goalDistance, 0.0f, bound::kGoal)) return "goalDistance";
  if (!bounded(r.thermalLift, 0.0f, bound::kLift)) return "thermalLift";
  if (!above_bounded(r.thermalMinutes, 0.0f, bound::kMinutes)) return "thermalMinutes";
  // A tailwind stays below the fastest speed of the polar.
  if (!bounded(r.windSpeed, bound::kHeadwind, bound::kSpeed)) return "windSpeed";
  if (!bounded(r.polarWindHorizontal, bound::kHeadwind, bound::kSpeed)) return "polarWindHorizontal";
  if (!bounded(r.polarWindVertical, bound::kLeastVerticalWind, bound::kMostVerticalWind)) return "polarWindVertical";
  if (!(r.changedFlag == 0.0f || r.changedFlag == 1.0f)) return "changedFlag";
  return "";
}

}  // namespace vx
