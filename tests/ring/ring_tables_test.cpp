// The ring tables worked by hand: the settings at which each point becomes
// the speed to fly, the step that grows while nothing changes, the points
// stepped over, and the vario readings.

#include <gtest/gtest.h>

#include <vector>

#include "ring/ring_tables.h"
#include "support_ring.h"

namespace vx::test {
namespace {

struct Line {
  float climb, cruise, speed;
  int j;
};

std::vector<Line> compute(FlightData& d) {
  std::vector<Line> lines;
  compute_ring_tables(d, [&lines](FlightData& f, float climb, float speed, int j) {
    lines.push_back({climb, f.bestCycleValue, speed, j});
  });
  return lines;
}

TEST(RingTables, SevenPointPolar) {
  // Settings 1, 2, 4, 7, 11, 16, 22, 29, 37, 46, then by 10: 56, 66 keep
  // point 3; 76 (> 74) chooses 5; 106 (> 98) chooses 6, the last with data.
  FlightData d = seven_point_data();
  const std::vector<Line> lines = compute(d);
  // 22 and 24 mph are even; 25 mph is chosen without a line.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].climb, 1.0f);
  EXPECT_EQ(lines[0].speed, 22.0f);
  EXPECT_EQ(lines[0].j, 3);
  EXPECT_NEAR(lines[0].cruise, 22.0f / 103.0f, 1e-6f);
  EXPECT_EQ(lines[1].climb, 76.0f);
  EXPECT_EQ(lines[1].speed, 24.0f);
  EXPECT_NEAR(lines[1].cruise, 24.0f * 76.0f / 194.0f, 1e-4f);

  const float climb[8] = {0.0f, -101.0f, -101.0f, 1.0f, 38.5f, 76.0f, 106.0f, 0.0f};
  // 1 and 2 sit just under the least sink (-100); 4 halfway from 3 to 5; 7,
  // the last index without data, stays 0 and so reads 0.
  const float vario[8] = {0.0f, 101.0f, 1.0f, -103.0f, -150.5f, -194.0f, -233.0f, 0.0f};
  for (int i = 1; i <= 7; ++i) {
    EXPECT_EQ(d.ringClimbTable[i], climb[i]) << i;
    EXPECT_EQ(d.ringVarioTable[i], vario[i]) << i;
  }
  EXPECT_EQ(d.staleRing, 0.0f);
}

TEST(RingTables, DefaultPolarInStillAir) {
  FlightData d = default_ring_data();
  d.ringClimbTable.fill(5.0f);  // an earlier computation's values go
  const std::vector<Line> lines = compute(d);
  // Every line is an even speed; the first is best glide at the first setting.
  ASSERT_FALSE(lines.empty());
  for (const Line& l : lines) EXPECT_EQ(static_cast<int>(l.speed) % 2, 0) << l.speed;
  EXPECT_EQ(lines.front().climb, 1.0f);
  EXPECT_EQ(lines.front().speed, 26.0f);
  EXPECT_NEAR(lines.front().cruise, 26.0f / 220.0f, 1e-6f);
  // The search ends with 50 mph, past 49/50 and 48/50 at 1370.
  EXPECT_EQ(lines.back().speed, 50.0f);
  EXPECT_GT(lines.back().climb, 1370.0f);
  EXPECT_LE(lines.back().climb, 1380.0f);
  EXPECT_EQ(d.ringClimbTable[35], lines.back().climb);

  // Points 1 to 5 have no data and 6 (21 mph) is slower than best glide:
  // all at -206; 22 to 25 mph on the line from -206 up to 1 at 26 mph.
  for (int i = 1; i <= 6; ++i) EXPECT_EQ(d.ringClimbTable[i], -206.0f) << i;
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(d.ringVarioTable[i], 206.0f) << i;
  EXPECT_EQ(d.ringVarioTable[6], 0.0f);  // its sink is -206 too
  const float interpolated[4] = {-164.6f, -123.2f, -81.8f, -40.4f};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(d.ringClimbTable[7 + k], interpolated[k], 1e-4f) << 7 + k;
    EXPECT_NEAR(d.ringVarioTable[7 + k], d.sinkTable[7 + k] - interpolated[k], 1e-4f) << 7 + k;
  }
  EXPECT_EQ(d.ringClimbTable[11], 1.0f);
  EXPECT_EQ(d.ringVarioTable[11], -220.0f);
  // 26 to 27 mph at 15: the step has grown to 5 by then (1, 2, 4, 7, 11, 16).
  EXPECT_EQ(d.ringClimbTable[12], 16.0f);
  // 49 mph is never chosen (it only ties at 1370): halfway from 48 to 50.
  EXPECT_EQ(d.ringClimbTable[34], (d.ringClimbTable[33] + d.ringClimbTable[35]) / 2.0f);
  // Every setting grows with the speed.
  for (int i = 7; i <= 35; ++i) EXPECT_LT(d.ringClimbTable[i - 1], d.ringClimbTable[i]) << i;
}

// Within Vne (45 mph) the search stops once 45 mph is the speed to fly. At
// a net climb C the cycle averages V C / (C + |w|): 45 mph (668) beats 43
// (588) from C > 1132 and 44 (630) from C > 1042, so it is chosen at the
// first setting past 1132, 1139 (the step is 10 from 919 on); 44 is never
// chosen and lies halfway between 43 (919) and 45. The whole polar chooses
// 46 at 1089 and steps over 44 and 45 instead; its tables stay the
// screens'.
TEST(RingTables, WithinVneTheSearchStopsAtVne) {
  FlightData d = default_ring_data();
  FlightData whole = d;
  compute_ring_tables(whole);
  const FlightData b = ring_within_vne(d);
  ASSERT_EQ(speed_points(b), 30);
  EXPECT_EQ(b.ringClimbTable[30], 1139.0f);
  EXPECT_EQ(b.ringVarioTable[30], -668.0f - 1139.0f);
  EXPECT_EQ(b.ringClimbTable[28], 919.0f);
  EXPECT_EQ(b.ringClimbTable[29], (919.0f + 1139.0f) / 2.0f);
  EXPECT_EQ(whole.ringClimbTable[31], 1089.0f);
  EXPECT_GT(whole.ringClimbTable[35], 1370.0f);
  // Up to 43 mph, the last point both choose, the same settings.
  for (int i = 1; i <= 28; ++i) EXPECT_EQ(b.ringClimbTable[i], whole.ringClimbTable[i]) << i;
  // A Vne past the polar's top speed rings it whole.
  d.vne = 55.0f;
  const FlightData all = ring_within_vne(d);
  for (int i = 1; i <= 35; ++i) EXPECT_EQ(all.ringClimbTable[i], whole.ringClimbTable[i]) << i;
}

TEST(RingTables, PointWithoutDataAmongOthers) {
  // No data at 23 mph: it is never chosen and gets minSink - 1, so a vario
  // reading of the least sink's magnitude plus 1; the others stay as they were.
  FlightData d = seven_point_data();
  d.sinkTable[4] = 0.0f;
  d.staleRing = 1.0f;
  compute(d);
  EXPECT_EQ(d.ringClimbTable[4], -101.0f);
  EXPECT_EQ(d.ringVarioTable[4], 101.0f);
  EXPECT_EQ(d.ringClimbTable[5], 76.0f);
  EXPECT_EQ(d.staleRing, 0.0f);
}

TEST(RingTables, HeadwindFasterThanEveryPoint) {
  // 60 mph against: no point gives a cycle, so each of the 1500 settings
  // chooses index 0. Only the first one is new; the fastest point is never
  // reached and keeps 0, and the rest lie on the line from it down to the
  // slowest point's -206.
  FlightData d = default_ring_data();
  d.windSpeed = -60.0f;
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<Line> lines = compute(d);
    ASSERT_EQ(lines.size(), 1u) << pass;
    EXPECT_EQ(lines[0].j, 0);
    EXPECT_EQ(lines[0].speed, 0.0f);
    EXPECT_EQ(d.ringClimbTable[35], 0.0f);
    EXPECT_EQ(d.ringVarioTable[35], 0.0f);
    EXPECT_EQ(d.ringClimbTable[6], -206.0f);
    EXPECT_NEAR(d.ringClimbTable[34], -206.0f / 29.0f, 1e-3f);
    EXPECT_NEAR(d.ringClimbTable[20], -206.0f * 15.0f / 29.0f, 1e-3f);
    EXPECT_EQ(d.staleRing, 0.0f);
  }
}

TEST(RingTables, HeadwindComputedAgainGivesTheSameTables) {
  // 40 mph against: only 50 mph (10 over the ground) gives a cycle, and only
  // from a high setting. The first settings choose index 0, whose first time
  // keeps the step at 1: 1, 2, 4, ... 46, then by 10 to 4676 = 46 + 10 x 463.
  // What an earlier computation left in slot 0 must not shift that sequence.
  FlightData d = default_ring_data();
  d.windSpeed = -40.0f;
  const std::vector<Line> first = compute(d);
  const SpeedTable climb = d.ringClimbTable, vario = d.ringVarioTable;
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].j, 0);
  EXPECT_EQ(first[1].j, 35);
  EXPECT_EQ(d.ringClimbTable[35], 4676.0f);
  d.staleRing = 1.0f;
  const std::vector<Line> again = compute(d);
  ASSERT_EQ(again.size(), 2u);
  EXPECT_EQ(again[1].climb, 4676.0f);
  for (int i = 1; i <= 35; ++i) {
    EXPECT_EQ(d.ringClimbTable[i], climb[i]) << i;
    EXPECT_EQ(d.ringVarioTable[i], vario[i]) << i;
  }
}

TEST(RingTables, WindChangesTheSettingsAirSinkDoesNot) {
  FlightData still = default_ring_data();
  compute(still);
  FlightData sinking = default_ring_data();
  sinking.sinkBetweenThermals = 300.0f;  // never part of the ring
  compute(sinking);
  FlightData tail = default_ring_data();
  tail.windSpeed = 10.0f;
  compute(tail);
  int differ = 0;
  for (int i = 1; i <= 35; ++i) {
    EXPECT_EQ(sinking.ringClimbTable[i], still.ringClimbTable[i]) << i;
    EXPECT_EQ(sinking.ringVarioTable[i], still.ringVarioTable[i]) << i;
    differ += tail.ringClimbTable[i] != still.ringClimbTable[i];
  }
  // The drift with the wind moves the settings of the faster points.
  EXPECT_GT(differ, 10);
  EXPECT_NE(tail.ringClimbTable[35], still.ringClimbTable[35]);
}

TEST(RingTables, RingAngle) {
  FlightData d = default_ring_data();
  d.ringVarioTable[3] = -2259.0f;
  EXPECT_NEAR(ring_angle(d, 3), 99.396f, 1e-3f);  // 44 degrees per 1000 ft/min
  d.ringScale = 60.0f;
  EXPECT_NEAR(ring_angle(d, 3), 135.54f, 1e-3f);
  d.ringVarioTable[3] = 206.0f;
  EXPECT_NEAR(ring_angle(d, 3), -12.36f, 1e-4f);
}

}  // namespace
}  // namespace vx::test
