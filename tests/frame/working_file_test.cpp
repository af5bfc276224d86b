// Reading and writing the working file, and the stored name of each writer.

#include <gtest/gtest.h>

#include "frame/support_frame.h"
#include <cstring>
#include <limits>

#include "platform/failure.h"

namespace vx::test {
namespace {

// Gives the number of the Failure that f throws, or 0 when f returns normally, so one comparison
// serves refused and accepted files alike. Exceptions of other types are not caught here.
int failure_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.number();
  }
  return 0;
}

// voli41 drops the drive and a leading backslash but keeps the folder, voli42 keeps the drive too,
// and voli40 stores vlx.vlx even though AILE.VLX was given.
TEST(WorkingFile, StoredNameOfEachWriter) {
  struct Case {
    std::string name;
    Writer writer;
    std::string stored;
  };
  const std::vector<Case> cases = {
      {"A:\\VOL\\AILE.VLX", Writer::voli41, "VOL\\AILE.VLX"},
      {"A:\\AILE.VLX", Writer::voli41, "AILE.VLX"},
      {"A:AILE.VLX", Writer::voli41, "AILE.VLX"},
      {"\\VOL\\AILE.VLX", Writer::voli41, "VOL\\AILE.VLX"},
      {"AILE.VLX", Writer::voli41, "AILE.VLX"},
      {"A:\\VOL\\AILE.VLX", Writer::voli42, "A:\\VOL\\AILE.VLX"},
      {"AILE.VLX", Writer::voli40, "vlx.vlx"},
      {std::string(40, 'N'), Writer::voli42, std::string(30, 'N')},
  };
  for (const auto& c : cases) {
    std::string expected = c.stored;
    // The stored name is 30 characters wide: short names are padded with blanks to match, and the
    // 40 letters N must come back cut to 30.
    expected.resize(30, ' ');
    EXPECT_EQ(stored_file_name(c.name, c.writer), expected) << c.name;
  }
}

TEST(WorkingFile, RoundTripAndFlags) {
  fs::path dir = fresh_dir("roundtrip-unit");
  // The working file is opened by its bare name, so the current directory of the process decides
  // where it lands.
  fs::current_path(dir);
  FileSystem files;
  FlightData d = default_flight_data();
  d.wingName = "Essai               ";
  d.load = 187.5f;
  d.sinkTable[3] = -250.25f;
  d.windSpeed = -12.0f;
  d.changedFlag = 1.0f;
  d.menuKey = "s";
  d.dataFileName = "A:\\AILE.VLX";
  std::string name;
  write_working_file(files, d, name, Writer::voli41);
  EXPECT_EQ(name, "VLX.VLX");
  FlightData r = default_flight_data();
  // Cleared first, so that the 1s checked at the end can only come from the read.
  r.staleGoal = r.staleRing = 0.0f;
  read_working_file(files, r, "vlx.vlx  ");
  EXPECT_EQ(r.wingName, d.wingName);
  EXPECT_EQ(r.load, 187.5f);
  EXPECT_EQ(r.sinkTable[3], -250.25f);
  EXPECT_EQ(r.windSpeed, -12.0f);
  EXPECT_EQ(r.changedFlag, 1.0f);
  EXPECT_EQ(r.menuKey, "s");
  EXPECT_EQ(r.dataFileName, "AILE.VLX" + std::string(22, ' '));
  EXPECT_EQ(r.staleGoal, 1.0f);
  EXPECT_EQ(r.staleRing, 1.0f);
}

// Offsets in a file of 35 points.
std::size_t speed_offset(int i) { return 47 + 8 * (i - 1); }
// Speed and sink alternate as 4-byte singles, so a point takes 8 bytes. Points count from 1: the
// sink of point 10 is at 51 + 72 = 123, and point 35 ends at 327, where after_polar begins.
std::size_t sink_offset(int i) { return 51 + 8 * (i - 1); }
std::size_t after_polar(int k) { return 327 + 4 * k; }  // 0 varioDiameter ... 13 changedFlag

// Works on a copy, so the caller's good bytes serve again for the next case. The offset must leave
// room for four bytes, since the writes are not bounds-checked.
std::vector<std::uint8_t> with_single(std::vector<std::uint8_t> b, std::size_t offset, float v) {
  std::uint32_t bits;
  std::memcpy(&bits, &v, 4);
  // Shifting puts the low byte first whatever the byte order of the machine: 1.0f, with bits
  // 3F800000, is stored as 00 00 80 3F.
  for (int k = 0; k < 4; ++k) b[offset + k] = static_cast<std::uint8_t>(bits >> (8 * k));
  return b;
}

// Only values the system itself can leave in its data are read; any other
// field makes the file incompatible, and memory stays as it was.
TEST(WorkingFile, FieldsOutsideWhatTheSystemWritesAreRefused) {
  fs::path dir = fresh_dir("bounds-unit");
  fs::current_path(dir);
  FileSystem files;
  const auto good = working_file_bytes(default_flight_data(), Writer::voli42);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    std::string what;
    std::size_t offset;
    float value;
  };
  // Points are picked so that one rule fails at a time. 1E16 goes into the last point, where the
  // speeds still rise and only the size is wrong. 34 goes into point 20, right after point 19,
  // which already holds 19 + 15 = 34, so an equal speed is refused as well.
  const std::vector<Case> refused = {
      {"NaN sink", sink_offset(10), nan},
      {"infinite sink", sink_offset(10), -inf},
      {"positive sink", sink_offset(10), 5.0f},
      {"sink nearer 0 than any typed", sink_offset(10), -1e-30f},
      {"speed of 1E16", speed_offset(35), 1e16f},
      {"speed not above the one before", speed_offset(20), 34.0f},
      {"speed 0", speed_offset(1), 0.0f},
      {"changedFlag 2", after_polar(13), 2.0f},
      {"changedFlag 0.5", after_polar(13), 0.5f},
      {"NaN load", 31, nan},
      {"load of four digits", 31, 1000.0f},
      {"negative load", 31, -1.0f},
      {"ballast 100", 35, 100.0f},
      {"Vne 56", 39, 56.0f},
      {"NaN version", 7, nan},
      {"negative vario diameter", after_polar(0), -0.1f},
      {"vario diameter 4.1", after_polar(0), 4.1f},
      {"ring scale 361", after_polar(1), 361.0f},
      {"ring proportion 100", after_polar(2), 100.0f},
      {"start altitude at the minimum", after_polar(4), 100.0f},
      {"cloud base under the start", after_polar(5), 900.0f},
      {"cloud base of six digits", after_polar(5), 100000.0f},
      {"thermal spacing 0", after_polar(6), 0.0f},
      {"goal distance -1", after_polar(7), -1.0f},
      {"lift 5001", after_polar(8), 5001.0f},
      {"thermal minutes 0", after_polar(9), 0.0f},
      {"infinite wind", after_polar(10), inf},
      {"headwind -100", after_polar(10), -100.0f},
      {"vertical wind beyond the deepest sink", after_polar(11), 20001.0f},
      {"vertical wind of six digits", after_polar(11), -100001.0f},
      {"NaN horizontal wind", after_polar(12), nan},
  };
  for (const auto& c : refused) {
    put_file(dir / "VLX.VLX", with_single(good, c.offset, c.value));
    FlightData d = default_flight_data();
    // The load and the flag get values of their own before the read, to be found unchanged after
    // failure 55; a read that succeeds would raise the flag to 1.
    d.load = 150.0f;
    d.staleGoal = 0.0f;
    const FlightData before = d;
    EXPECT_EQ(failure_of([&] { read_working_file(files, d, "VLX.VLX"); }), 55) << c.what;
    EXPECT_EQ(d.load, before.load) << c.what;
    EXPECT_EQ(d.sinkTable, before.sinkTable) << c.what;
    EXPECT_EQ(d.speedTable, before.speedTable) << c.what;
    EXPECT_EQ(d.staleGoal, 0.0f) << c.what;
  }
  // The edges the prompts accept are read.
  const std::vector<Case> accepted = {
      {"sink 0", sink_offset(10), 0.0f},     {"sink typed -.001", sink_offset(10), -0.001f},
      {"load 999", 31, 999.0f},
      {"ballast -99", 35, -99.0f},           {"Vne 55", 39, 55.0f},
      {"vario diameter 4", after_polar(0), 4.0f}, {"ring proportion 99.99", after_polar(2), 99.99f},
      {"lift 0", after_polar(8), 0.0f},      {"headwind -99", after_polar(10), -99.0f},
      {"version 1.2", 7, 1.2f},
      // What the screens round into the data: a diameter of .04, a proportion
      // of .004 and a goal of .04 come back as 0 once shown.
      {"vario diameter 0", after_polar(0), 0.0f},  {"ring proportion 0", after_polar(2), 0.0f},
      {"goal distance 0", after_polar(7), 0.0f},
      // The ground glide screen's vertical wind has no 5000 limit.
      {"vertical wind -9999", after_polar(11), -9999.0f}, {"vertical wind 9000", after_polar(11), 9000.0f},
  };
  // Several of these sit right beside a refused value: Vne 55 passes where 56 fails, a diameter of
  // 4 where 4.1 fails, and a load of 999 where 1000 fails.
  for (const auto& c : accepted) {
    put_file(dir / "VLX.VLX", with_single(good, c.offset, c.value));
    FlightData d = default_flight_data();
    EXPECT_EQ(failure_of([&] { read_working_file(files, d, "VLX.VLX"); }), 0) << c.what;
  }
}

TEST(WorkingFile, AFileThatFailsChangesNothing) {
  fs::path dir = fresh_dir("refused-unit");
  fs::current_path(dir);
  FileSystem files;
  FlightData other = default_flight_data();
  other.wingName = "Autre               ";
  other.load = 150.0f;
  auto good = working_file_bytes(other, Writer::voli42);

  // Overwrites the point count, the single at offset 43 just before the first speed, and leaves
  // the length alone: with 36 the file claims one point more than it holds.
  auto with_count = [&](float n) {
    auto b = good;
    std::uint32_t bits;
    std::memcpy(&bits, &n, 4);
    for (int k = 0; k < 4; ++k) b[43 + k] = static_cast<std::uint8_t>(bits >> (8 * k));
    return b;
  };
  struct Case {
    std::string what;
    std::vector<std::uint8_t> bytes;
    int failure;
  };
  auto truncated = good;
  // 35 points make 134 + 8 * 35 = 414 bytes, so only the last byte is cut off.
  truncated.resize(413);
  auto tiny = std::vector<std::uint8_t>{'V', 'O', 'L'};
  auto text = std::vector<std::uint8_t>{'a', 'b'};
  // Failure 62 means that the data ran out, 55 that the bytes read are wrong. The three bytes of
  // tiny match the signature as far as they go and give 62; text is shorter still, but its first
  // byte already differs, which gives 55.
  const std::vector<Case> cases = {
      {"one byte short", truncated, 62}, {"count 0", with_count(0.0f), 55},
      {"count 36", with_count(36.0f), 55}, {"count 2.5", with_count(2.5f), 55},
      {"count -1", with_count(-1.0f), 55}, {"start of signature only", tiny, 62},
      {"two bytes of text", text, 55},
  };
  for (const auto& c : cases) {
    put_file(dir / "VLX.VLX", c.bytes);
    FlightData d = default_flight_data();
    d.staleGoal = 0.0f;
    const FlightData before = d;
    EXPECT_EQ(failure_of([&] { read_working_file(files, d, "VLX.VLX"); }), c.failure) << c.what;
    EXPECT_EQ(d.wingName, before.wingName) << c.what;
    EXPECT_EQ(d.load, before.load) << c.what;
    EXPECT_EQ(d.speedCount, before.speedCount) << c.what;
    EXPECT_EQ(d.sinkTable, before.sinkTable) << c.what;
    EXPECT_EQ(d.staleGoal, 0.0f) << c.what;
  }
  // A smaller whole count is read as it stands: a shorter file.
  FlightData ten_points = other;
  // The count decides the length of the file: 134 + 8 * 10 = 214 bytes.
  ten_points.speedCount = 10.0f;
  auto ten = working_file_bytes(ten_points, Writer::voli42);
  ASSERT_EQ(ten.size(), 134u + 80u);
  put_file(dir / "VLX.VLX", ten);
  FlightData d = default_flight_data();
  read_working_file(files, d, "VLX.VLX");
  EXPECT_EQ(d.speedCount, 10.0f);
  EXPECT_EQ(d.load, 150.0f);
}

}  // namespace
}  // namespace vx::test
