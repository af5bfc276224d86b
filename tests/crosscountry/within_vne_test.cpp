// The course and its final glides flown no faster than Vne, against the
// whole polar's, worked by hand on the default wing (Vne 45 mph).

#include <gtest/gtest.h>

#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "crosscountry/within_vne.h"
#include "model/vne.h"
#include "scenarios.h"

namespace vx {
namespace {

using test::default_data;

TEST(WithinVne, PointsUpToVne) {
  struct Row {
    float vne, ballast;
    int points;
  };
  // Point i is i + 15 mph, 1.5 mph more with 30 lb of ballast (44.5 mph is
  // then point 28).
  for (const Row r : {Row{45, 0, 30}, Row{44.9f, 0, 29}, Row{55, 0, 35}, Row{45, 30, 28}, Row{0, 0, 0}}) {
    FlightData d = default_data();
    d.vne = r.vne;
    if (r.ballast != 0.0f) {
      d.speedTable[0] = 0.0f;
      for (int i = 1; i <= 35; ++i) d.speedTable[i] += 1.5f;
    }
    SCOPED_TRACE(r.vne);
    EXPECT_EQ(vne_points(d), r.points);
    EXPECT_EQ(speed_points(within_vne(d)), r.points);
    EXPECT_EQ(polar_beyond_vne(d), r.points < 35);
  }
  FlightData slow = default_data();
  slow.vne = 20.0f;  // the default polar has no data up to 20 mph
  EXPECT_FALSE(data_within_vne(slow));
  EXPECT_EQ(best_final_leg_within_vne(slow, 5000.0f, 5.0f).speed, 0.0f);
  EXPECT_EQ(course_within_vne(slow).optimum.optimumSpeed, 0.0f);
}

// A goal 5 miles away from 5000 ft in still air. The whole polar climbs
// first and glides at 49 mph: 835 / 49 x 60 x 5 = 5112.2 ft, 0.112 min of
// climb and 6.122 min of glide, 6.235 min. Within Vne the quickest is a
// straight glide at 45 mph: it needs 668 / 45 x 300 = 4453.3 ft, leaving
// 546.67 ft over the goal, lost at 45 mph's own 668 ft/min: 6.667 + 0.818 =
// 7.485 min (44 mph would take 6.818 + 704.5 / 668 = 7.873 min).
TEST(WithinVne, FinalGlideAndCourseStopAtVne) {
  FlightData d = default_data();
  d.goalDistance = 5.0f;
  d.startAltitude = 5000.0f;

  FlightData whole = d;
  EXPECT_EQ(best_final_leg(whole, 5000.0f, 5.0f), 49.0f);
  EXPECT_EQ(whole.finalLegCode, 1.0f);
  EXPECT_NEAR(whole.finalAltitude, 5112.245f, 1e-3f);

  const FinalGlide g = best_final_leg_within_vne(d, 5000.0f, 5.0f);
  EXPECT_EQ(g.speed, 45.0f);
  EXPECT_EQ(g.index, 30.0f);
  EXPECT_EQ(g.code, 2.0f);
  EXPECT_NEAR(g.altitude, 5000.0f - 668.0f / 45.0f * 300.0f, 1e-3f);
  EXPECT_NEAR(g.time, 300.0f / 45.0f + g.altitude / 668.0f, 1e-4f);

  const CourseWithinVne c = course_within_vne(d);
  EXPECT_EQ(c.optimum.optimumSpeed, 45.0f);
  EXPECT_NEAR(c.optimum.optimumTime, g.time, 1e-4f);
  EXPECT_EQ(c.optimum.optimumCycles, 0.0f);  // a straight glide from the start
  for (int i = 1; i <= speed_points(c.data); ++i) EXPECT_LE(c.data.finalSpeedTable[i], 45.0f) << i;

  // The data it was given is left as it was; the whole polar's course is
  // still the screens'.
  FlightData screens = d;
  simulate_course_to_goal(screens, nullptr);
  OptimumResults r;
  find_course_optimum(screens, r);
  EXPECT_EQ(r.optimumSpeed, 49.0f);
  EXPECT_EQ(speed_points(d), 35);
}

// The default course (goal 60 miles) flies 34 mph with a final glide at 35:
// within Vne already, so the bounded search finds the very same singles.
TEST(WithinVne, ACourseWithinVneIsTheSame) {
  FlightData d = default_data();
  FlightData screens = d;
  simulate_course_to_goal(screens, nullptr);
  OptimumResults r;
  find_course_optimum(screens, r);
  const CourseWithinVne c = course_within_vne(d);
  EXPECT_EQ(c.optimum.optimumSpeed, r.optimumSpeed);
  EXPECT_EQ(c.optimum.optimumTime, r.optimumTime);
  EXPECT_EQ(c.optimum.optimumCycles, r.optimumCycles);
  for (int i = 1; i <= 30; ++i) EXPECT_EQ(c.data.flightTimeTable[i], screens.flightTimeTable[i]) << i;
}

}  // namespace
}  // namespace vx
