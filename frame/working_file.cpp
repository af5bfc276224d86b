#include "frame/working_file.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "model/polar.h"
#include "platform/failure.h"

namespace vx {

namespace {

const std::string kSignature = "VOLIREX";

// The longest layout: a file is read this far and no further, so that its
// size costs nothing; what a longer one holds past its layout is ignored,
// as the reader never looked past the stored name.
constexpr std::size_t kLongestFile = 134 + 8 * kSpeedSlots;

}  // namespace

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
