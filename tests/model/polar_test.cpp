/*
 * Checks the searches for best glide and minimum sink and the shift that ballast gives the polar.
 * The functions work on one FlightData: they read its tables and leave their results in its
 * fields, so a test must look at both the returned value and the record. apply_ballast runs the
 * glide search itself and then moves the tables, which leaves the stored best glide describing the
 * table before the move. A sink of 0 marks a point without data throughout.
 */
#include "model/polar.h"

#include <gtest/gtest.h>

#include "console/number_format.h"

namespace vx {
namespace {

FlightData default_record() {
  FlightData d;
  set_defaults(d);
  return d;
}

// Speeds as in the default polar (i + 15 mph), no sink data anywhere.
FlightData empty_polar() {
  FlightData d = default_record();
  for (int i = 1; i <= 35; ++i) d.sinkTable[i] = 0.0f;
  return d;
}

TEST(FindBestGlide, DefaultPolarInStillAir) {
  FlightData d = default_record();
  EXPECT_EQ(find_best_glide(d, 0.0f, 0.0f), 11.0f);
  EXPECT_EQ(d.bestGlideIndex, 11.0f);
  EXPECT_EQ(d.ldMaxSpeed, 26.0f);
  // One mph is 88 ft/min, so 88 times speed over sink is the glide ratio: 88 * 26 / 219 = 10.447.
  // Sinks are negative, hence the -88.
  EXPECT_EQ(d.ldMax, -88.0f * (26.0f / -219.0f));
  EXPECT_EQ(format_fixed_value(5, 2, d.ldMax), "10.45");
  EXPECT_EQ(d.tangentSlope, 1.0f / (26.0f / -219.0f));
  EXPECT_EQ(d.tangentIntercept, 0.0f);
}

TEST(FindBestGlide, HeadwindMovesTheBestPointFaster) {
  // 10 mph of headwind: 21/275 (31 mph) beats 20/262 (30 mph) over the ground.
  FlightData d = default_record();
  EXPECT_EQ(find_best_glide(d, -10.0f, 0.0f), 16.0f);
  EXPECT_EQ(d.ldMaxSpeed, 31.0f);
  EXPECT_NEAR(d.ldMax, 88.0f * 21.0f / 275.0f, 1e-4f);
  // The tangent goes through the best point and through (10 mph, 0).
  EXPECT_NEAR(31.0f * d.tangentSlope + d.tangentIntercept, -275.0f, 1e-3f);
  EXPECT_NEAR(10.0f * d.tangentSlope + d.tangentIntercept, 0.0f, 1e-3f);
}

TEST(FindBestGlide, EqualQuotientsGoToTheSlowerPoint) {
  FlightData d = empty_polar();
  d.sinkTable[3] = -180.0f;   // 18 mph
  d.sinkTable[21] = -360.0f;  // 36 mph, the same ratio
  EXPECT_EQ(find_best_glide(d, 0.0f, 0.0f), 3.0f);
  EXPECT_EQ(d.ldMaxSpeed, 18.0f);
}

TEST(FindBestGlide, SinkOffsetCancellingAPointSkipsIt) {
  // +205 ft/min of lift makes 22 mph level flight: skipped, not an endless
  // glide. 21 mph then sinks 1 ft/min net: 21/-1.
  FlightData d = default_record();
  EXPECT_EQ(find_best_glide(d, 0.0f, 205.0f), 6.0f);
  EXPECT_EQ(d.ldMax, 1848.0f);
  EXPECT_EQ(d.tangentSlope, 1.0f / -21.0f);
  // The lift is taken out of the line again, so that it fits the table as stored: 21 * (-1 / 21) -
  // 205 = -206, the sink at 21 mph.
  EXPECT_EQ(d.tangentIntercept, -205.0f);
}

TEST(FindBestGlide, NoQualifyingPointGivesTheFallback) {
  FlightData rising = default_record();  // lift stronger than every sink
  // With 1000 ft/min of lift even the deepest sink, -880, becomes a climb, so no point qualifies.
  // The result is then the last point, at 50 mph, with a ratio of 0.
  EXPECT_EQ(find_best_glide(rising, 5.0f, 1000.0f), 35.0f);
  EXPECT_EQ(rising.ldMax, 0.0f);
  EXPECT_EQ(rising.ldMaxSpeed, 50.0f);
  EXPECT_EQ(rising.tangentSlope, 1000000.0f);
  EXPECT_EQ(rising.tangentIntercept, 5.0f * 1000000.0f - 1000.0f);

  FlightData none = empty_polar();
  EXPECT_EQ(find_best_glide(none, 0.0f, 0.0f), 35.0f);
  EXPECT_EQ(none.ldMax, 0.0f);
  EXPECT_EQ(none.tangentSlope, 1000000.0f);
}

TEST(FindMinSink, DefaultPolar) {
  FlightData d = default_record();
  EXPECT_EQ(find_min_sink(d), -205.0f);
  EXPECT_EQ(d.minSinkSpeed, 22.0f);
  EXPECT_EQ(d.minSink, 0.0f);  // callers store it themselves
}

TEST(FindMinSink, PointOneIsNeverExamined) {
  FlightData d = default_record();
  d.sinkTable[1] = -100.0f;  // better than any, but never looked at
  EXPECT_EQ(find_min_sink(d), -205.0f);
  EXPECT_EQ(d.minSinkSpeed, 22.0f);

  FlightData only_first = empty_polar();
  only_first.sinkTable[1] = -300.0f;  // the fallback is point 1 all the same
  EXPECT_EQ(find_min_sink(only_first), -300.0f);
  EXPECT_EQ(only_first.minSinkSpeed, 16.0f);

  FlightData none = empty_polar();
  // No point has data, so the search falls back on point 1 and returns its 0.
  EXPECT_EQ(find_min_sink(none), 0.0f);
  EXPECT_EQ(none.minSinkSpeed, 16.0f);
}

TEST(FindMinSink, EqualSinksGoToTheSlowerPoint) {
  FlightData d = empty_polar();
  d.sinkTable[4] = -150.0f;
  d.sinkTable[9] = -150.0f;
  d.sinkTable[12] = -151.0f;
  EXPECT_EQ(find_min_sink(d), -150.0f);
  EXPECT_EQ(d.minSinkSpeed, 19.0f);
}

TEST(ApplyBallast, FortyPoundsShiftsAlongTheBestGlideLine) {
  FlightData d = default_record();
  d.staleGoal = d.staleXc = d.staleBallastGoal = d.staleBallastXc = d.staleRing = 0.0f;
  const FlightData before = d;
  apply_ballast(d, 40.0f);

  const float slope = 1.0f / (26.0f / -219.0f);
  // 40 pounds add 2 mph to each speed, and the sinks follow the best glide line: 2 * -8.42 =
  // -16.85 ft/min.
  const float sinkShift = 2.0f * slope;
  EXPECT_EQ(d.ballast, 40.0f);
  for (int i = 1; i <= 35; ++i) {
    EXPECT_EQ(d.speedTable[i], before.speedTable[i] + 2.0f) << i;
    if (i <= 5) {
      // Points without data must keep their 0 while their speeds move. Adding the shift would turn
      // them into sinks of 16.85 ft/min, the smallest in the table, and the searches would pick
      // them.
      EXPECT_EQ(d.sinkTable[i], 0.0f) << i;
    } else {
      EXPECT_EQ(d.sinkTable[i], before.sinkTable[i] + sinkShift) << i;
    }
  }
  EXPECT_EQ(d.speedTable[0], 0.0f);
  EXPECT_EQ(d.sinkTable[0], 0.0f);
  EXPECT_EQ(d.minSink, -205.0f + sinkShift);
  EXPECT_EQ(d.minSinkSpeed, 24.0f);
  // The search of the unshifted table stays until the next one.
  EXPECT_EQ(d.ldMaxSpeed, 26.0f);
  EXPECT_EQ(d.bestGlideIndex, 11.0f);
  for (float flag : {d.staleGoal, d.staleXc, d.staleBallastGoal, d.staleBallastXc, d.staleRing})
    EXPECT_EQ(flag, 1.0f);

  // Same glide ratio, 2 mph faster.
  find_best_glide(d, 0.0f, 0.0f);
  EXPECT_EQ(d.ldMaxSpeed, 28.0f);
  EXPECT_NEAR(d.ldMax, 88.0f * 26.0f / 219.0f, 1e-3f);
}

TEST(ApplyBallast, SameBallastChangesNothing) {
  FlightData d = default_record();
  apply_ballast(d, 20.0f);
  d.staleGoal = d.staleXc = d.staleBallastGoal = d.staleBallastXc = d.staleRing = 0.0f;
  // Neither value could come from a search of this polar, so a needless recalculation would show.
  d.ldMax = 7.0f;
  d.minSink = -1.0f;
  const FlightData before = d;
  apply_ballast(d, 20.0f);
  EXPECT_EQ(d.speedTable, before.speedTable);
  EXPECT_EQ(d.sinkTable, before.sinkTable);
  EXPECT_EQ(d.ldMax, 7.0f);
  EXPECT_EQ(d.minSink, -1.0f);
  for (float flag : {d.staleGoal, d.staleXc, d.staleBallastGoal, d.staleBallastXc, d.staleRing})
    EXPECT_EQ(flag, 0.0f);
}

TEST(ApplyBallast, AddingAndDroppingRestoresThePolar) {
  FlightData d = default_record();
  apply_ballast(d, 20.0f);
  EXPECT_EQ(d.speedTable[1], 17.0f);
  // The shift follows the change in ballast, here -20 pounds or -1 mph. The speeds return exactly,
  // but the sinks move by a slope worked out again from the shifted table, so they are compared
  // with a tolerance.
  apply_ballast(d, 0.0f);
  const FlightData fresh = default_record();
  for (int i = 1; i <= 35; ++i) {
    EXPECT_EQ(d.speedTable[i], fresh.speedTable[i]) << i;
    EXPECT_NEAR(d.sinkTable[i], fresh.sinkTable[i], 1e-3f) << i;
  }
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(d.sinkTable[i], 0.0f);
}

}  // namespace
}  // namespace vx
