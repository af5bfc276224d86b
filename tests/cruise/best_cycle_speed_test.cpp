// The fastest cycle over the polar for a climb rate, worked by hand: in still
// air a point of V mph sinking |w| ft/min averages V C / (C + |w|) mph for a
// net climb C (lift less the least sink).

#include <gtest/gtest.h>

#include "cruise/best_cycle_speed.h"
#include "ring/support_ring.h"

namespace vx::test {
namespace {

TEST(BestCycleSpeed, DefaultPolarInStillAir) {
  struct Case {
    float climb;  // net, ft/min
    int index;
    float value;  // mph
  };
  // Neighbours trade places where C = Va |wb| - Vb |wa|: 26/27 at 15,
  // 28/29 at 70, 29/30 at 128, 49/50 at 1370.
  const Case cases[] = {
      {1.0f, 11, 26.0f * 1.0f / 220.0f},       // best glide at the smallest setting
      {14.0f, 11, 26.0f * 14.0f / 233.0f},
      {16.0f, 12, 27.0f * 16.0f / 244.0f},
      {100.0f, 14, 2900.0f / 349.0f},          // 29 mph: 8.309 against 8.287 at 30 and 8.284 at 28
      {1369.0f, 33, 48.0f * 1369.0f / 2159.0f},
      {1371.0f, 35, 50.0f * 1371.0f / 2251.0f},
  };
  for (const Case& c : cases) {
    FlightData d = default_ring_data();
    const float speed = find_best_cycle_speed(d, 0.0f, c.climb - d.minSink, 0.0f);
    EXPECT_EQ(d.bestCycleIndex, static_cast<float>(c.index)) << c.climb;
    EXPECT_EQ(speed, d.speedTable[c.index]) << c.climb;
    EXPECT_NEAR(d.bestCycleValue, c.value, 1e-4f) << c.climb;
  }
}

TEST(BestCycleSpeed, NoNetClimbGivesNothing) {
  for (float lift : {205.0f, 100.0f, 0.0f}) {
    FlightData d = default_ring_data();
    d.bestCycleIndex = 7.0f;
    d.bestCycleValue = 3.0f;
    EXPECT_EQ(find_best_cycle_speed(d, 0.0f, lift, 0.0f), 0.0f) << lift;
    EXPECT_EQ(d.bestCycleIndex, 0.0f);
    EXPECT_EQ(d.bestCycleValue, 0.0f);
  }
}

TEST(BestCycleSpeed, EqualCyclesGoToTheSlowerPoint) {
  // C = 100: 20 mph at -100 and 40 mph at -300 both average exactly 10 mph
  // (20 / 20 and 40 / 40 of the 20 miles cost 60 + 60 and 30 + 90 minutes).
  FlightData d = seven_point_data();
  d.speedCount = 2.0f;
  d.speedTable[1] = 20.0f;
  d.sinkTable[1] = -100.0f;
  d.speedTable[2] = 40.0f;
  d.sinkTable[2] = -300.0f;
  d.minSink = -100.0f;
  EXPECT_EQ(find_best_cycle_speed(d, 0.0f, 200.0f, 0.0f), 20.0f);
  EXPECT_EQ(d.bestCycleIndex, 1.0f);
  EXPECT_EQ(d.bestCycleValue, 10.0f);
  // Reversed, the slower point is still the one kept.
  std::swap(d.speedTable[1], d.speedTable[2]);
  std::swap(d.sinkTable[1], d.sinkTable[2]);
  EXPECT_EQ(find_best_cycle_speed(d, 0.0f, 200.0f, 0.0f), 40.0f);
  EXPECT_EQ(d.bestCycleIndex, 1.0f);
}

TEST(BestCycleSpeed, TwentyMilesUnderAnUnreachableCloudBase) {
  // 50 mph losing |w| * 24 ft over the 20 miles: 15000 ft/min still enters
  // the thermal above 100 ft under 380000 ft, 16000 does not. A lower cloud
  // base or a shorter spacing would tell them apart elsewhere.
  FlightData d = seven_point_data();
  d.speedCount = 1.0f;
  d.speedTable[1] = 50.0f;
  d.minSink = -100.0f;
  d.sinkTable[1] = -15000.0f;
  EXPECT_EQ(find_best_cycle_speed(d, 0.0f, 1100.0f, 0.0f), 50.0f);
  EXPECT_NEAR(d.bestCycleValue, 50.0f * 1000.0f / 16000.0f, 1e-4f);
  d.sinkTable[1] = -16000.0f;
  EXPECT_EQ(find_best_cycle_speed(d, 0.0f, 1100.0f, 0.0f), 0.0f);
  EXPECT_EQ(d.bestCycleIndex, 0.0f);
}

TEST(BestCycleSpeed, WindAndAirSinkReachTheCycle) {
  // 30 mph at -200 in a 10 mph tailwind, lift 300 (net 200): 300 ft lost per
  // ground mile, 1800 ft gained per mile drifted; a glide of 17.14 of the 20
  // miles loses 5142.9 ft, climbed back in 25.71 min after 25.71 min of glide:
  // 1200 / 51.43 = 23.33 mph.
  FlightData d = seven_point_data();
  d.speedCount = 1.0f;
  d.speedTable[1] = 30.0f;
  d.sinkTable[1] = -200.0f;
  d.minSink = -100.0f;
  EXPECT_EQ(find_best_cycle_speed(d, 10.0f, 300.0f, 0.0f), 30.0f);
  EXPECT_NEAR(d.bestCycleValue, 70.0f / 3.0f, 1e-3f);
  // Sinking air of 50 between thermals: 30 * 200 / 450 = 13.33 mph in still wind.
  find_best_cycle_speed(d, 0.0f, 300.0f, 50.0f);
  EXPECT_NEAR(d.bestCycleValue, 6000.0f / 450.0f, 1e-3f);
}

// A net climb of 1200 ft/min: 46 mph on the whole polar (the ring chooses
// it from 1089 on), 45 within Vne (it beats 43 from 1132 and 44 from 1042).
TEST(BestCycleSpeed, WithinVne) {
  FlightData d = default_ring_data();
  EXPECT_EQ(find_best_cycle_speed(d, 0.0f, 1200.0f - d.minSink, 0.0f), 46.0f);
  EXPECT_EQ(find_best_cycle_speed_within_vne(d, 0.0f, 1200.0f - d.minSink, 0.0f), 45.0f);
  EXPECT_EQ(d.bestCycleIndex, 30.0f);
  EXPECT_NEAR(d.bestCycleValue, 45.0f * 1200.0f / (1200.0f + 668.0f), 1e-4f);
  // Below the speeds past Vne both agree.
  EXPECT_EQ(find_best_cycle_speed_within_vne(d, 0.0f, 500.0f - d.minSink, 0.0f),
            find_best_cycle_speed(d, 0.0f, 500.0f - d.minSink, 0.0f));
}

}  // namespace
}  // namespace vx::test
