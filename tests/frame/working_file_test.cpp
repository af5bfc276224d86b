// Reading and writing the working file, and the stored name of each writer.

#include <gtest/gtest.h>

#include "frame/support_frame.h"
#include <cstring>

#include "platform/failure.h"

namespace vx::test {
namespace {

int failure_of(const std::function<void()>& f) {
  try {
    f();
  } catch (const Failure& e) {
    return e.number();
  }
  return 0;
}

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
    expected.resize(30, ' ');
    EXPECT_EQ(stored_file_name(c.name, c.writer), expected) << c.name;
  }
}

TEST(WorkingFile, RoundTripAndFlags) {
  fs::path dir = fresh_dir("roundtrip-unit");
  fs::current_path(dir);
  FileSystem files;
  FlightData d = default_data();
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
  FlightData r = default_data();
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

TEST(WorkingFile, AFileThatFailsChangesNothing) {
  fs::path dir = fresh_dir("refused-unit");
  fs::current_path(dir);
  FileSystem files;
  FlightData other = default_data();
  other.wingName = "Autre               ";
  other.load = 150.0f;
  auto good = working_file_bytes(other, Writer::voli42);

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
  truncated.resize(413);
  auto tiny = std::vector<std::uint8_t>{'V', 'O', 'L'};
  auto text = std::vector<std::uint8_t>{'a', 'b'};
  const std::vector<Case> cases = {
      {"one byte short", truncated, 62}, {"count 0", with_count(0.0f), 55},
      {"count 36", with_count(36.0f), 55}, {"count 2.5", with_count(2.5f), 55},
      {"count -1", with_count(-1.0f), 55}, {"start of signature only", tiny, 62},
      {"two bytes of text", text, 55},
  };
  for (const auto& c : cases) {
    put_file(dir / "VLX.VLX", c.bytes);
    FlightData d = default_data();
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
  auto ten = with_count(10.0f);
  ten.resize(134 + 80);
  put_file(dir / "VLX.VLX", ten);
  FlightData d = default_data();
  read_working_file(files, d, "VLX.VLX");
  EXPECT_EQ(d.speedCount, 10.0f);
}

}  // namespace
}  // namespace vx::test
