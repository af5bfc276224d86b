// The cross-country screens called one at a time on a scripted platform:
// what they leave on the display and in the data when they hand over to the
// next screen, and flights the simulations cannot produce from the keyboard.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "crosscountry/course_screen.h"
#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "crosscountry/trajectory_screen.h"
#include "crosscountry/xc_screen.h"
#include "model/polar.h"
#include "console/parameter_panel.h"
#include "platform/failure.h"
#include "test_platform.h"

namespace vx::test {
namespace {

std::string row_of(const Display& d, int row) {
  std::string s = d.row_text(row);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool recorded(const Display& d, const std::string& entry) {
  const auto& r = d.drawing_record();
  return std::find(r.begin(), r.end(), entry) != r.end();
}

struct Fixture {
  explicit Fixture(const std::string& keys, const std::string& mode) : platform(keys), s(platform, ProgramId::voli42) {
    set_defaults(s.data);
    s.data.screenMode = mode;
  }
  TestPlatform platform;
  Session s;
};

float one_decimal(float v) { return static_cast<float>(std::floor(static_cast<double>(v) * 10.0 + 0.5) / 10.0); }

// "t" on a summary with stale results: the summary stays on screen while
// the results are computed over it with the live minimum-altitude curve, and
// the trajectory follows without the results screen being drawn.
TEST(LivePlot, ResultsComputedOverTheSummary) {
  for (const std::string mode : {"b", "x"}) {
    Fixture f("", mode);
    Display& screen = f.s.display();
    FlightData& d = f.s.data;
    if (mode == "b") {
      EXPECT_THROW(course_summary_screen(f.s), ProgramEnd);
    } else {
      EXPECT_THROW(xc_summary_screen(f.s), ProgramEnd);
    }
    d.menuKey = "t";
    const Step next = mode == "b" ? course_results_screen(f.s) : xc_results_screen(f.s);
    EXPECT_EQ(next.next, mode == "b" ? &course_trajectory_screen : &xc_trajectory_screen) << mode;
    EXPECT_EQ(f.platform.waits, 1) << mode;  // only the summary's
    // The summary's title and panel are still there; the rows of the choices
    // are blanked, the status line is empty, the speed caption on row 24.
    EXPECT_EQ(row_of(screen, 8), "Nuage base  6000 pieds") << mode;
    const int firstBlank = mode == "b" ? 21 : 20;
    for (int r = firstBlank; r <= 23; ++r) EXPECT_EQ(row_of(screen, r), "") << mode << " row " << r;
    EXPECT_EQ(row_of(screen, 24), "       20                  30 mph             Vitesse/air entre les thermiques");
    EXPECT_EQ(row_of(screen, 25), "") << mode;
    // The altitude frame at cloud base, then the curve as each speed ends:
    // 22 mph arrives at 6000 - 205 x 600 / 22 = 409.09 ft.
    EXPECT_TRUE(recorded(screen, "window 16 0 55 6000")) << mode;
    EXPECT_TRUE(recorded(screen, "pset 22 409.09082")) << mode;
    EXPECT_TRUE(recorded(screen, "line 22 409.09082 21 114.285645 1111")) << mode;
    EXPECT_EQ(mode == "b" ? d.staleGoal : d.staleXc, 0.0f);
    EXPECT_EQ(d.chosenSpeed, f.s.optimum.optimumSpeed);
  }
}

TEST(WriteBacks, CourseResultsAndTrajectory) {
  // Ballast 5 shifts every speed by 0.25 mph: the optimum's final glide
  // speed has two decimals until the results screen shows it.
  Fixture f("", "b");
  FlightData& d = f.s.data;
  apply_ballast(d, 5.0f);
  EXPECT_THROW(course_results_screen(f.s), ProgramEnd);
  const OptimumResults& r = f.s.optimum;
  const int o = idx(r.optimumIndex);
  ASSERT_NE(o, 0);

  FlightData lib;
  set_defaults(lib);
  apply_ballast(lib, 5.0f);
  lib.screenMode = "b";
  Display scratch;
  draw_parameter_panel(scratch, lib, 0.0f);
  simulate_course_to_goal(lib, nullptr);
  OptimumResults lr;
  find_course_optimum(lib, lr);
  ASSERT_EQ(lr.optimumIndex, r.optimumIndex);
  ASSERT_NE(lib.finalSpeedTable[o], one_decimal(lib.finalSpeedTable[o]));
  EXPECT_EQ(d.finalSpeedTable[o], one_decimal(lib.finalSpeedTable[o]));
  EXPECT_EQ(r.optimumTime, static_cast<float>(std::floor(static_cast<double>(lr.optimumTime) * 100.0 + 0.5) / 100.0));
  EXPECT_EQ(d.flightTimeTable[o], lib.flightTimeTable[o]);  // not yet

  // The trajectory keeps the optimum's time with one decimal; the
  // barograph its time scale with two.
  d.menuKey = "x";
  EXPECT_THROW(course_trajectory_screen(f.s), ProgramEnd);
  EXPECT_EQ(d.flightTimeTable[o], one_decimal(lib.flightTimeTable[o]));
  EXPECT_EQ(f.s.optimum.maxFlightTime,
            static_cast<float>(std::floor(static_cast<double>(lr.maxFlightTime) * 100.0 + 0.5) / 100.0));
}

TEST(WriteBacks, XcTrajectoryOfAChosenSpeed) {
  Fixture f("", "x");
  FlightData& d = f.s.data;
  apply_ballast(d, 5.0f);
  EXPECT_THROW(xc_results_screen(f.s), ProgramEnd);
  FlightData before = d;
  // 30.25 mph: its distance, its time and its final glide speed (the best
  // glide, 26.25 mph) are kept as shown.
  d.chosenSpeedIndex = 15.0f;
  d.chosenSpeed = d.speedTable[15];
  d.menuKey = "t";
  EXPECT_THROW(xc_trajectory_screen(f.s), ProgramEnd);
  EXPECT_EQ(d.xcDistanceTable[15],
            static_cast<float>(std::floor(static_cast<double>(before.xcDistanceTable[15]) * 100.0 + 0.5) / 100.0));
  EXPECT_EQ(d.flightTimeTable[15], one_decimal(before.flightTimeTable[15]));
  EXPECT_EQ(before.finalSpeedTable[15], 26.25f);
  EXPECT_EQ(d.finalSpeedTable[15], 26.3f);
  EXPECT_EQ(d.chosenSpeed, 30.3f);  // shown with one decimal too
  EXPECT_EQ(row_of(f.s.display(), 22), "     finale @ 26.3 mph");
}

// Tables as a course run could leave them for three speeds (index 10, 11,
// 12: 25, 26 and 27 mph), with the optimum searched over them.
void fill_course(FlightData& d) {
  for (int i = 1; i <= kSpeedSlots; ++i) {
    d.flightTimeTable[i] = -1.0f;
    d.arrivalAltitudeTable[i] = d.cloudBase;
  }
  // 26 mph: four cycles, the last a straight glide from the fourth thermal.
  d.flightTimeTable[11] = 100.0f;
  d.cycleCountTable[11] = 4.0f;
  d.finalLegCodeTable[11] = 2.0f;
  d.climbToTable[11] = 300.0f;
  d.finalSpeedTable[11] = 30.0f;
  // 27 mph: the same, reached a little later.
  d.flightTimeTable[12] = 110.0f;
  d.cycleCountTable[12] = 4.0f;
  d.finalLegCodeTable[12] = 1.0f;
  d.climbToTable[12] = 5000.0f;
  d.finalSpeedTable[12] = 0.0f;
  d.staleGoal = 0.0f;
}

TEST(CourseTrajectoryTables, StraightFinalGlideAfterSeveralCycles) {
  Fixture f("", "b");
  FlightData& d = f.s.data;
  fill_course(d);
  find_course_optimum(d, f.s.optimum);
  d.menuKey = "t";
  EXPECT_THROW(course_trajectory_screen(f.s), ProgramEnd);
  const Display& screen = f.s.display();
  // The optimum and the chosen line both count three climbs for 26 mph;
  // the time is its total to the goal.
  EXPECT_EQ(row_of(screen, 19), "   Optimum  @ 26.0 mph en   100.0 minutes  ( 3  cycles)");
  EXPECT_EQ(row_of(screen, 21), " Vitesse .... 26.0 mph  en   100.0 minutes  ( 3  cycles)");
  EXPECT_EQ(row_of(screen, 22), "               derniere glissade de  300  pieds @ 30.0 mph");

}

TEST(CourseTrajectoryTables, ChosenSpeedWithoutFinalSpeed) {
  // 27 mph chosen with "v": its own cycles, and no speed after the feet.
  Fixture f("v27\r", "b");
  FlightData& d = f.s.data;
  fill_course(d);
  find_course_optimum(d, f.s.optimum);
  d.menuKey = "t";
  const Step again = course_trajectory_screen(f.s);
  EXPECT_EQ(again.next, &course_trajectory_screen);
  EXPECT_EQ(d.chosenSpeedIndex, 12.0f);
  EXPECT_THROW(course_trajectory_screen(f.s), ProgramEnd);
  const Display& screen = f.s.display();
  EXPECT_EQ(row_of(screen, 21), " Vitesse .... 27.0 mph  en   110.0 minutes  ( 4  cycles)");
  EXPECT_EQ(row_of(screen, 22), "               derniere glissade de  5000  pieds");
  EXPECT_EQ(row_of(screen, 23), " D");
}

}  // namespace
}  // namespace vx::test
