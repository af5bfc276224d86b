// The ballast variation screen end to end, from both summary screens of voli42.

#include <gtest/gtest.h>

#include "e2e.h"
#include "frame/support_frame.h"

namespace vx::test {
namespace {

TEST(BallastVariationScreen, CourseTableThenBackToTheSummary) {
  fs::path dir = fresh_dir("ballast-course");
  put_working_file(dir);
  // Twice without a change: the second table is the stored one.
  Outcome run = run_headless("voli42", "p<C-b>k<C-b>k", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 6);
  EXPECT_EQ(run.row(3, 1), " VOLIREX 1.1                 VARIATION DU BALLAST");
  EXPECT_EQ(run.row(3, 6), "");  // the panel's ballast line is blanked
  EXPECT_EQ(run.row(3, 8), "  Nuage base  6000 pieds");
  EXPECT_EQ(run.rows(3)[13].substr(44), "ballast,  V optimum__  temps....    ");
  EXPECT_EQ(run.rows(3)[14].substr(44), "   lb        mph      minutes       ");
  // The 0 lb row is the course of the present polar: 34 mph, 139.41 min.
  EXPECT_EQ(run.rows(3)[19].substr(44), "    0         34.0    139.41        ");
  EXPECT_EQ(run.rows(3)[15].substr(44, 5), "  -40");
  EXPECT_EQ(run.rows(3)[23].substr(44, 5), "   40");
  EXPECT_EQ(run.row(3, 25), "  taper une touche pour continuer");
  auto gfx = run.gfx(3);
  EXPECT_EQ(gfx[1], "window -40 32 40 36");  // the speeds, 32 to 36 mph
  EXPECT_EQ(gfx[2], "line -40 31.96 -40 32.04 FFFF");
  EXPECT_EQ(run.rows(5), run.rows(3));
  EXPECT_EQ(run.drawn_since_clear(5), run.drawn_since_clear(3));
  // The key leads back to the course summary.
  EXPECT_EQ(run.row(4, 21), "Graphique : temps au but , altitude minimum  /  Vitesse entre les thermiques");
}

TEST(BallastVariationScreen, XcTableAndTheOtherTableIsComputedAgain) {
  fs::path dir = fresh_dir("ballast-xc");
  put_working_file(dir);
  Outcome run = run_headless("voli42", "x<C-b>k", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.rows(3)[13].substr(44), "ballast,   V optimum_ distance....  ");
  EXPECT_EQ(run.rows(3)[14].substr(44), "   lb         mph     milles        ");
  // 26 mph flies 11.87 miles with the present polar.
  EXPECT_EQ(run.rows(3)[19].substr(44), "    0        26.0      11.87        ");
  EXPECT_EQ(run.rows(3)[16].substr(0, 42), "  Minutes d'activite thermique   1 minutes");
}

TEST(BallastVariationScreen, AChangeOfConditionComputesAgain) {
  fs::path dir = fresh_dir("ballast-stale");
  put_working_file(dir, [](FlightData& d) { d.goalDistance = 40.0f; });
  Outcome run = run_headless("voli42", "p<C-b>kp60<Enter><C-b>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const int last = run.last();
  EXPECT_EQ(run.rows(last)[16].substr(0, 23), "  Parcours  60.0 milles");
  EXPECT_EQ(run.rows(last)[19].substr(44), "    0         34.0    139.41        ");
  EXPECT_NE(run.rows(3)[19], run.rows(last)[19]);
}

}  // namespace
}  // namespace vx::test
