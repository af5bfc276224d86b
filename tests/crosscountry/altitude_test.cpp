// The course to goal and the X-C distance through the air of altitude:
// against a course flown by stepping in time, and against the sea-level
// flight where the air is the sea's.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "atmosphere/support_stepping.h"
#include "console/number_format.h"
#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "e2e.h"
#include "scenarios.h"

namespace vx {
namespace {

using test::Stepped;

// The quickest final leg from a thermal at `z` with `left` miles to go, in
// still air, stepped: each point's height needed found by gliding back up
// from the goal, then the climb to it, or the glide straight in and the
// surplus lost at the top speed.
std::optional<double> stepped_final_leg(const FlightData& d, double z, double left) {
  std::optional<double> best;
  const int n = speed_points(d);
  for (int j = 1; j <= n; ++j) {
    if (d.sinkTable[j] == 0.0f) continue;
    const Stepped up = test::step_glide(d, j, {0.0, 0.0, 0.0}, [&](const Stepped& s) { return left + s.x; }, true);
    if (up.z <= d.minimumAltitude || up.z > d.cloudBase) continue;
    double time;
    if (z <= up.z) {
      time = test::step_climb(d, z, up.z) - up.t;
    } else {
      const Stepped in = test::step_glide(d, j, {0.0, z, 0.0}, [&](const Stepped& s) { return left - s.x; });
      const Stepped down = test::step_glide(d, n, {0.0, in.z, 0.0}, [](const Stepped& s) { return s.z; });
      time = in.t + down.t;
    }
    if (!best || time < *best) best = time;
  }
  return best;
}

// The course at point i in still air: the first climb, glides of one
// spacing and climbs back, and the final leg from the first thermal within
// a glide of the goal from cloud base.
std::optional<double> stepped_course(const FlightData& d, int i, double reach) {
  double x = 0.0, t = test::step_climb(d, d.startAltitude, d.cloudBase);
  const Stepped glide = test::step_glide(d, i, {0.0, d.cloudBase, 0.0},
                                         [&](const Stepped& s) { return d.thermalSpacing - s.x; });
  if (glide.z <= d.minimumAltitude) return std::nullopt;
  const double climb = test::step_climb(d, glide.z, d.cloudBase);
  for (int cycle = 1;; ++cycle) {
    if (cycle > 1) t += climb;
    x += d.thermalSpacing;
    t += glide.t;
    const double left = d.goalDistance - x;
    if (left < reach) {
      if (const auto leg = stepped_final_leg(d, glide.z, left)) return t + *leg;
    }
  }
}

struct Site {
  std::string name;
  float elevation, offset, cloudBase, startAltitude, lift, spacing, goal;
};

TEST(CourseAtAltitude, TimesAndOptimumAgreeWithACourseSteppedInTime) {
  const std::vector<Site> sites = {
      {"Alps", 5900.0f, 0.0f, 4500.0f, 1000.0f, 600.0f, 4.0f, 23.0f},
      {"Owens Valley, ISA +10", 4100.0f, 10.0f, 12000.0f, 2000.0f, 900.0f, 10.0f, 47.0f},
  };
  for (const Site& s : sites) {
    SCOPED_TRACE(s.name);
    FlightData d = test::default_data();
    d.air.on = true;
    d.air.elevation = s.elevation;
    d.air.isaOffset = s.offset;
    d.cloudBase = s.cloudBase;
    d.startAltitude = s.startAltitude;
    d.thermalLift = s.lift;
    d.thermalSpacing = s.spacing;
    d.goalDistance = s.goal;
    simulate_course_to_goal(d, nullptr);
    OptimumResults r;
    find_course_optimum(d, r);
    ASSERT_GT(r.optimumIndex, 0.0f);

    // The reach from cloud base: the farthest stepped glide to the ground.
    double reach = 0.0;
    for (int j = 1; j <= speed_points(d); ++j) {
      if (d.sinkTable[j] == 0.0f) continue;
      reach = std::max(reach, test::step_glide(d, j, {0.0, d.cloudBase, 0.0}, [](const Stepped& p) { return p.z; }).x);
    }
    int best = 0;
    double bestTime = 0.0;
    int flown = 0;
    for (int i = 1; i <= speed_points(d); ++i) {
      SCOPED_TRACE(i);
      const std::optional<double> stepped = d.sinkTable[i] == 0.0f ? std::nullopt : stepped_course(d, i, reach);
      EXPECT_EQ(d.flightTimeTable[i] > 0.0f, stepped.has_value());
      if (!stepped || d.flightTimeTable[i] <= 0.0f) continue;
      ++flown;
      EXPECT_NEAR(d.flightTimeTable[i], *stepped, 1e-3 * *stepped);
      if (best == 0 || *stepped < bestTime) {
        best = i;
        bestTime = *stepped;
      }
    }
    EXPECT_GT(flown, 10);
    EXPECT_NEAR(r.optimumTime, bestTime, 1e-3 * bestTime);
    // The optimum's speed: the same point, or one whose time is as short.
    EXPECT_NEAR(d.flightTimeTable[best], r.optimumTime, 1e-3 * bestTime) << r.optimumIndex << " " << best;
  }
}

TEST(CourseAtAltitude, AtTheSeaUnderALowCloudBaseTheSeaLevelTimes) {
  FlightData d = test::default_data();
  d.cloudBase = 500.0f;
  d.startAltitude = 300.0f;
  d.thermalLift = 500.0f;
  d.thermalSpacing = 0.5f;
  d.goalDistance = 5.2f;
  d.thermalMinutes = 20.0f;
  d.air.elevation = 0.0f;
  for (float wind : {0.0f, 8.0f, -5.0f}) {
    SCOPED_TRACE(wind);
    d.windSpeed = wind;
    for (bool course : {true, false}) {
      SCOPED_TRACE(course ? "course" : "X-C");
      FlightData sea = d, air = d;
      air.air.on = true;
      (course ? simulate_course_to_goal : simulate_xc_distance)(sea, nullptr);
      (course ? simulate_course_to_goal : simulate_xc_distance)(air, nullptr);
      int flown = 0;
      for (int i = 1; i <= speed_points(d); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(air.flightTimeTable[i] > 0.0f, sea.flightTimeTable[i] > 0.0f);
        if (sea.flightTimeTable[i] <= 0.0f) continue;
        ++flown;
        EXPECT_NEAR(air.flightTimeTable[i], sea.flightTimeTable[i], 1e-2 * sea.flightTimeTable[i]);
        EXPECT_EQ(air.cycleCountTable[i], sea.cycleCountTable[i]);
        if (!course) {
          EXPECT_NEAR(air.xcDistanceTable[i], sea.xcDistanceTable[i], 1e-2 * sea.xcDistanceTable[i]);
        }
      }
      EXPECT_GT(flown, 10);
    }
  }
}

// The programs' option: the panel's line, kept across the hand-overs from
// voli40 to voli42, and the course results through that air.
TEST(CourseAtAltitude, TheProgramsFlyTheAirChosenOnTheCommandLine) {
  FlightData d = test::default_data();
  d.air.on = true;
  d.air.elevation = 5900.0f;
  d.air.isaOffset = 10.0f;  // +18 °F
  simulate_course_to_goal(d, nullptr);
  OptimumResults r;
  find_course_optimum(d, r);
  const test::Outcome run = test::run_headless("voli40", " pg<Esc><Esc>q", test::fresh_dir("course-air"), {}, true,
                                               {"--air", "isa", "--elevation", "5900", "--isa-offset", "+18"});
  ASSERT_EQ(run.status, 0) << run.err;
  const int results = 4;  // title, menu, course summary, results
  EXPECT_EQ(run.row(results, 10), "Air ISA+18 F, decollage  5900 pieds");
  EXPECT_EQ(run.row(results, 20), " vitesse optimum " + format_fixed_value(4.0f, 1.0f, r.optimumSpeed) + " mph");
  EXPECT_EQ(run.row(results, 21), " temps minimum =" + format_fixed_value(9.0f, 2.0f, r.optimumTime) + " minutes");

  const test::Outcome metric = test::run_headless("voli40", " p<Esc>q", test::fresh_dir("course-air-metric"), {},
                                                  true, {"--units", "metric", "--air", "isa", "--elevation", "1800",
                                                         "--isa-offset", "-5"});
  ASSERT_EQ(metric.status, 0) << metric.err;
  EXPECT_EQ(metric.row(3, 10), "Air ISA-5 C, decollage  1800 m");

  const test::Outcome refused = test::run_headless("voli40", "q", test::fresh_dir("course-air-refused"), {}, false,
                                                   {"--elevation", "5900"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "voli40: --elevation and --isa-offset go with --air isa\n");
}

}  // namespace
}  // namespace vx
