// The task card: its rows from the flight it prints, the final glide's
// heights worked by hand, and the page the tool writes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "e2e.h"
#include "shell.h"
#include "atmosphere/support_stepping.h"
#include "support_task.h"
#include "task/task_card.h"

namespace vx {
namespace {

namespace fs = std::filesystem;

TEST(TaskCard, FinalGlideHeightsWorkedByHand) {
  // 40 mph sinking 400 ft/min: 600 ft a mile in still air, 480 with a
  // 10 mph tailwind; 10 + 5 miles need 6000 + 2400 ft over the arrival
  // height of 300 ft.
  const FlightData d = test::linear_polar_day();
  task::TaskAnswer a;
  a.legs = {test::leg(10.0f, 10.0f, 0.0f, 0.0f), test::leg(5.0f, 15.0f, 10.0f, 0.0f)};
  a.reserve = 300.0f;
  EXPECT_NEAR(task::final_glide_height_from(a, d, 0, 25), 8700.0f, 0.05f);
  EXPECT_NEAR(task::final_glide_height_from(a, d, 1, 25), 2700.0f, 0.01f);
  EXPECT_LT(task::final_glide_height_from(a, d, 0, 1), 0.0f);  // no data at 16 mph

  // Through the air of a 5900 ft takeoff: the still-air leg keeps its 600
  // ft a mile; the 5 miles behind the wind, stepped back up from the goal
  // in time, need more (the wind counts for less beside the true speed).
  FlightData high = d;
  high.air = {true, 5900.0f, 0.0f};
  FlightData behind = high;
  behind.windSpeed = 10.0f;
  behind.sinkBetweenThermals = 0.0f;
  const test::Stepped last =
      test::step_glide(behind, 25, {15.0, 300.0, 0.0}, [](const test::Stepped& at) { return at.x - 10.0; }, true);
  EXPECT_NEAR(task::final_glide_height_from(a, high, 1, 25), last.z, 1e-3 * last.z);
  EXPECT_GT(last.z, 2700.0);
  EXPECT_NEAR(task::final_glide_height_from(a, high, 0, 25), last.z + 6000.0, 1e-3 * (last.z + 6000.0));
}

TEST(TaskCard, RowsAreTheFlightsFigures) {
  FlightData d = test::all_day_data();
  d.thermalSpacing = 6.0f;
  const task::Task t = test::task_of({test::point("Launch", 46.0, 7.0, 0.0), test::point("North", 46.3, 7.1, 1000.0),
                                      test::point("Goal", 46.0, 7.4, 400.0)});
  task::TaskRequest q;
  q.windFrom = 270.0;
  q.windSpeed = 10.0f;
  const task::TaskAnswer a = task::answer_task(d, t, q);
  ASSERT_TRUE(a.plan.flight.reachable);
  const task::TaskCardPrint card = task::layout_task_card(a, d, Paper::a4, metric_units());
  ASSERT_GE(card.rows.size(), 8u);
  // The leg to North: its bearing, distances in km, and its speed in km/h.
  const std::string& north = card.rows[5];
  char expected[64];
  std::snprintf(expected, sizeof expected, "%5.0f%7.1f%7.1f", a.route.legs[0].bearing,
                a.route.legs[0].distance / 1000.0, a.route.legs[0].cumulative / 1000.0);
  EXPECT_EQ(north.substr(0, 12), "North       ");
  EXPECT_EQ(north.substr(12, 19), expected) << north;
  std::snprintf(expected, sizeof expected, "%8.0f", d.speedTable[a.plan.speeds[0]] * 1.609344f);
  EXPECT_EQ(north.substr(45, 8), expected) << north;
  EXPECT_EQ(north.substr(north.size() - 5), task::clock_text(a.start + a.plan.flight.legs[0].time));
  EXPECT_EQ(card.page.lines.size(), 4u);  // the cut line
}

TEST(TaskCard, TheToolWritesIt) {
  const fs::path dir = test::fresh_dir("task-card");
  std::ofstream(dir / "day.txt") << "Launch, 46.0, 7.0, 0\nNorth, 46.3, 7.1, 1000\nGoal, 46.0, 7.4, 400\n";
  const test::ToolRun r = test::run_tool(test::bin_dir() / "volirex-calc",
                                         {"--task", "day.txt", "--set", "thermalMinutes=300", "--set", "thermalSpacing=6",
                                          "--task-card-pdf", "card.pdf", "--task-card-svg", "card.svg", "task"},
                                         dir);
  ASSERT_EQ(r.status, 0) << r.err;
  if (!fs::exists(dir / "card.pdf")) GTEST_SKIP() << "no page writer in this build";
  const test::Shell text = test::shell("pdftotext " + test::quoted((dir / "card.pdf").string()) + " -");
  EXPECT_NE(text.out.find("Carte de manche"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("North"), std::string::npos) << text.out;
  EXPECT_GT(fs::file_size(dir / "card.svg"), 1000u);
  const test::ToolRun alone = test::run_tool(test::bin_dir() / "volirex-calc", {"--task-card-pdf", "x.pdf", "polar"}, dir);
  EXPECT_EQ(alone.status, 2);
}

}  // namespace
}  // namespace vx
