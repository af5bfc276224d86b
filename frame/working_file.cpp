#include "frame/working_file.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/polar.h"
#include "platform/failure.h"

namespace vx {

namespace {

const std::string kSignature = "VOLIREX";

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

bool within(float v, float low, float high) { return v >= low && v <= high; }  // false for NaN
bool above_within(float v, float low, float high) { return v > low && v <= high; }

// The longest layout: a file is read this far and no further, so that its
// size costs nothing; what a longer one holds past its layout is ignored,
// as the reader never looked past the stored name.
constexpr std::size_t kLongestFile = 134 + 8 * kSpeedSlots;

// No entry field can type a denormal single, and no computation of the
// programs leaves one in the data.
bool denormal(float v) { return std::fpclassify(v) == FP_SUBNORMAL; }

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
    if (denormal(v)) return name;
  const int n = speed_points(r);
  for (int i = 1; i <= n; ++i) {
    if (denormal(r.speedTable[i])) return "speedTable(" + std::to_string(i) + ")";
    if (denormal(r.sinkTable[i])) return "sinkTable(" + std::to_string(i) + ")";
  }
  return "";
}

}  // namespace

std::string field_out_of_bounds(const FlightData& r) {
  if (const std::string field = denormal_field(r); !field.empty()) return field;
  if (!within(r.load, 0.0f, bound::kLoad)) return "load";
  if (!(std::fabs(r.ballast) < bound::kBallast)) return "ballast";
  if (!within(r.vne, 0.0f, bound::kVne)) return "vne";
  const int n = speed_points(r);
  for (int i = 1; i <= n; ++i) {
    const std::string point = "(" + std::to_string(i) + ")";
    const bool rising = i == 1 ? r.speedTable[i] >= bound::kLeastSpeed : r.speedTable[i] > r.speedTable[i - 1];
    if (!rising || !(r.speedTable[i] <= bound::kSpeed)) return "speedTable" + point;
    const float sink = r.sinkTable[i];
    if (!within(sink, bound::kSink, 0.0f) || (sink != 0.0f && sink > -bound::kLeastSink)) return "sinkTable" + point;
  }
  // The drawing rounds the diameter and the proportion it shows into the
  // data (to tenths and hundredths): a tiny entry comes back as 0.
  if (!within(r.varioDiameter, 0.0f, bound::kVarioDiameter)) return "varioDiameter";
  if (!above_within(r.ringScale, 0.0f, bound::kRingScale)) return "ringScale";
  if (!within(r.ringProportion, 0.0f, bound::kRingProportion)) return "ringProportion";
  // The prompts keep minimum < start < cloud base.
  if (!within(r.minimumAltitude, 0.0f, bound::kAltitude)) return "minimumAltitude";
  if (!(r.startAltitude > r.minimumAltitude)) return "startAltitude";
  if (!(r.cloudBase > r.startAltitude && r.cloudBase <= bound::kAltitude)) return "cloudBase";
  if (!above_within(r.thermalSpacing, 0.0f, bound::kSpacing)) return "thermalSpacing";
  // The course panel rounds the goal into the data to tenths, 0.04 to 0.
  if (!within(r.goalDistance, 0.0f, bound::kGoal)) return "goalDistance";
  if (!within(r.thermalLift, 0.0f, bound::kLift)) return "thermalLift";
  if (!above_within(r.thermalMinutes, 0.0f, bound::kMinutes)) return "thermalMinutes";
  // A tailwind stays below the fastest speed of the polar.
  if (!within(r.windSpeed, bound::kHeadwind, bound::kSpeed)) return "windSpeed";
  if (!within(r.polarWindHorizontal, bound::kHeadwind, bound::kSpeed)) return "polarWindHorizontal";
  if (!within(r.polarWindVertical, bound::kLeastVerticalWind, bound::kMostVerticalWind)) return "polarWindVertical";
  if (!(r.changedFlag == 0.0f || r.changedFlag == 1.0f)) return "changedFlag";
  return "";
}


std::string stored_file_name(const std::string& dataFileName, Writer writer) {
  std::string name;
  switch (writer) {
    case Writer::voli40:
      name = kWorkFileName;
      break;
    case Writer::voli41: {
      // Drive and directory go: up to the later of the first ":" and the
      // first "\", so an inner directory stays (A:\VOL\AILE.VLX -> VOL\AILE.VLX).
      name = dataFileName;
      std::size_t colon = name.find(':');
      std::size_t backslash = name.find('\\');
      std::size_t cut = std::string::npos;
      if (colon != std::string::npos) cut = colon;
      if (backslash != std::string::npos && (cut == std::string::npos || backslash > cut)) cut = backslash;
      if (cut != std::string::npos) name = name.substr(cut + 1);
      break;
    }
    case Writer::voli42:
      name = dataFileName;
      break;
  }
  return pad_text(name, 30);
}

std::vector<std::uint8_t> working_file_bytes(const FlightData& d, Writer writer) {
  std::vector<std::uint8_t> out;
  const int n = speed_points(d);
  out.reserve(134 + 8 * n);
  append_text(out, kSignature);
  append_single(out, d.versionNumber);
  append_text(out, pad_text(d.wingName, 20));
  append_single(out, d.load);
  append_single(out, d.ballast);
  append_single(out, d.vne);
  append_single(out, static_cast<float>(n));
  for (int i = 1; i <= n; ++i) {
    append_single(out, d.speedTable[i]);
    append_single(out, d.sinkTable[i]);
  }
  for (float v : {d.varioDiameter, d.ringScale, d.ringProportion, d.minimumAltitude, d.startAltitude,
                  d.cloudBase, d.thermalSpacing, d.goalDistance, d.thermalLift, d.thermalMinutes, d.windSpeed,
                  d.polarWindVertical, d.polarWindHorizontal, d.changedFlag})
    append_single(out, v);
  // A one-character field: an empty key is stored as a space.
  append_text(out, pad_text(d.menuKey, 1));
  append_text(out, stored_file_name(d.dataFileName, writer));
  return out;
}

void write_working_file(FileSystem& files, const FlightData& d, std::string& name, Writer writer,
                        Durability durability) {
  if (name.empty()) name = "VLX.VLX";
  files.write(name, working_file_bytes(d, writer), durability);
}

bool names_working_file(const FileSystem& files, const std::string& name) {
  return files.same_file(name.empty() ? std::string("VLX.VLX") : name, kWorkFileName);
}

void read_working_file(FileSystem& files, FlightData& d, const std::string& name) {
  read_working_bytes(files.read(name, kLongestFile), d);
}

void read_working_bytes(const std::vector<std::uint8_t>& bytes, FlightData& d) {
  // A file that does not begin with the signature is not ours, however short.
  std::size_t head = std::min(bytes.size(), kSignature.size());
  if (!std::equal(bytes.begin(), bytes.begin() + head, kSignature.begin()))
    raise_failure(55, "not a data file of the system");
  ByteReader in(bytes);
  in.text(7);
  float version = in.single();
  if (!(version >= d.versionNumber) || !std::isfinite(version)) raise_failure(55, "data file of an older version");

  // Everything goes into a copy first: a file that fails half-way changes
  // nothing in memory.
  FlightData r = d;
  r.wingName = in.text(20);
  r.load = in.single();
  r.ballast = in.single();
  r.vne = in.single();
  float count = in.single();
  if (!(count >= 1.0f && count <= static_cast<float>(kSpeedSlots)) || count != std::floor(count))
    raise_failure(55, "polar count out of range");
  r.speedCount = count;
  const int n = static_cast<int>(count);
  for (int i = 1; i <= n; ++i) {
    r.speedTable[i] = in.single();
    r.sinkTable[i] = in.single();
  }
  for (float* v : {&r.varioDiameter, &r.ringScale, &r.ringProportion, &r.minimumAltitude, &r.startAltitude,
                   &r.cloudBase, &r.thermalSpacing, &r.goalDistance, &r.thermalLift, &r.thermalMinutes,
                   &r.windSpeed, &r.polarWindVertical, &r.polarWindHorizontal, &r.changedFlag})
    *v = in.single();
  r.menuKey = in.text(1);
  r.dataFileName = in.text(30);
  if (const std::string field = field_out_of_bounds(r); !field.empty())
    raise_failure(55, field + " holds a value the system never writes");
  // The menu draws these two searches at once: a file they fail on would
  // leave the pilot nothing but the quit.
  try {
    FlightData trial = r;
    find_best_glide(trial, 0.0f, 0.0f);
    find_min_sink(trial);
  } catch (const Failure& failure) {
    raise_failure(55, std::string("the menu cannot be computed: ") + failure.what());
  }
  r.staleGoal = r.staleXc = r.staleBallastGoal = r.staleBallastXc = r.staleRing = 1.0f;
  d = r;
}

}  // namespace vx
