// The ballast variation: its nine rows, the polar left as it was, the flags,
// and the fitted curves.

#include <gtest/gtest.h>

#include "console/parameter_panel.h"
#include "crosscountry/ballast_variation.h"
#include "crosscountry/simulation.h"
#include "model/polar.h"

namespace vx::test {
namespace {

// Only what drawing the panel writes into d outlives this call, as the scratch display is dropped.
// A ballast of 0 skips apply_ballast and leaves the default polar untouched.
FlightData panel_data(const std::string& context, float ballast = 0.0f) {
  FlightData d;
  set_defaults(d);
  if (ballast != 0.0f) apply_ballast(d, ballast);
  d.screenMode = context;
  d.variationContext = context;
  Display scratch;
  draw_parameter_panel(scratch, d, 2.0f);
  return d;
}

TEST(BallastVariation, RowsAroundThePresentBallast) {
  for (const std::string context : {"b", "x"}) {
    FlightData d = panel_data(context);
    const FlightData before = d;
    OptimumResults r;
    compute_ballast_variation(d, r, d.tangentSlope, nullptr, nullptr);
    // Rows step by 10 lb with the present ballast on row 5: row 1 is -50 + 10 = -40 and row 9 is
    // -50 + 90 = 40.
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(d.ballastValues[k], -50.0f + 10.0f * k) << k;
    EXPECT_EQ(d.speedTable, before.speedTable);
    EXPECT_EQ(d.sinkTable, before.sinkTable);
    EXPECT_EQ(d.minSink, -205.0f);
    EXPECT_EQ(d.ballast, 0.0f);
    // The 0 lb row is the present polar: the optimum of the results screen
    // (course 34 mph in 139.408 min; X-C 26 mph, 11.872 miles).
    if (context == "b") {
      EXPECT_EQ(d.ballastOptimumSpeed[5], 34.0f);
      EXPECT_NEAR(d.ballastResult[5], 139.408f, 1e-3f);
      EXPECT_EQ(d.staleBallastGoal, 0.0f);
      EXPECT_EQ(d.staleBallastXc, 1.0f);
      // A lone simulate_course_to_goal leaves staleGoal at 0; after the variation it must be 1, so
      // that the course is simulated again before its tables are used.
      EXPECT_EQ(d.staleGoal, 1.0f);
    } else {
      EXPECT_EQ(d.ballastOptimumSpeed[5], 26.0f);
      EXPECT_NEAR(d.ballastResult[5], 11.872f, 1e-3f);
      EXPECT_EQ(d.staleBallastXc, 0.0f);
      EXPECT_EQ(d.staleBallastGoal, 1.0f);
      EXPECT_EQ(d.staleXc, 1.0f);
    }
    // Each row is the simulation of the polar shifted as a real ballast change shifts it.
    FlightData heavy = panel_data(context, 40.0f);
    OptimumResults rh;
    if (context == "b") {
      simulate_course_to_goal(heavy, nullptr);
      find_course_optimum(heavy, rh);
    } else {
      simulate_xc_distance(heavy, nullptr);
      find_xc_optimum(heavy, rh);
    }
    // Row 9 stands for 40 lb, the ballast given to heavy, so both routes to that polar must find
    // the same optimum speed.
    EXPECT_NEAR(d.ballastOptimumSpeed[9], rh.optimumSpeed, 1e-3f) << context;
  }
}

TEST(BallastVariation, ThirtyPoundsUsesThePresentPolarOnItsRow) {
  FlightData d = panel_data("b", 30.0f);
  // Copied before the variation runs, so the reference simulation starts from untouched data.
  FlightData present = d;
  OptimumResults r, rp;
  compute_ballast_variation(d, r, d.tangentSlope, nullptr, nullptr);
  EXPECT_EQ(d.ballastValues[1], -10.0f);
  EXPECT_EQ(d.ballastValues[9], 70.0f);
  simulate_course_to_goal(present, nullptr);
  find_course_optimum(present, rp);
  // Compared exactly, without a tolerance: row 5 must use the present polar itself, not one
  // shifted away and back.
  EXPECT_EQ(d.ballastOptimumSpeed[5], rp.optimumSpeed);
  EXPECT_EQ(d.ballastResult[5], present.flightTimeTable[idx(rp.optimumIndex)]);
}

TEST(BallastVariation, GoalOutOfReachGivesZeroRowsAndAFlatWidenedPlot) {
  FlightData d = panel_data("b");
  // Lift 100 against a least sink of 205 leaves -105 ft/min, and 200 miles is too far for a
  // straight glide.
  d.thermalLift = 100.0f;  // no climb anywhere
  d.goalDistance = 200.0f;
  OptimumResults r;
  compute_ballast_variation(d, r, d.tangentSlope, nullptr, nullptr);
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(d.ballastOptimumSpeed[k], 0.0f) << k;
    EXPECT_EQ(d.ballastResult[k], 0.0f) << k;
  }
  Display screen;
  plot_series_fitted(screen, d.ballastValues, d.ballastResult, 9, 0x1111);
  const auto& rec = screen.drawing_record();
  // Nine equal results span no height, so the window is widened by 10 each way; the ticks reach
  // 0.2, one hundredth of that 20.
  EXPECT_EQ(rec[1], "window -40 -10 40 10");
  EXPECT_EQ(rec[2], "line -40 -0.2 -40 0.2 FFFF");
  EXPECT_EQ(rec[3], "line -40 0 -30 0 1111");
  // Two opening entries, nine ticks and the eight segments joining them make 19.
  EXPECT_EQ(rec.size(), 2u + 9 + 8);
}

}  // namespace
}  // namespace vx::test
