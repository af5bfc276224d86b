// The minimum-altitude curve drawn while the simulations run.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "crosscountry/simulation.h"
#include "platform/display.h"
#include "scenarios.h"

namespace vx {
namespace {

struct Call {
  std::string kind;
  std::vector<float> values;
  std::string pattern;
};

std::vector<Call> curve_calls(const Display& display) {
  std::vector<Call> calls;
  for (const std::string& entry : display.drawing_record()) {
    std::istringstream in(entry);
    Call c;
    in >> c.kind;
    if (c.kind != "pset" && c.kind != "line") continue;
    const int count = c.kind == "pset" ? 2 : 4;
    for (int k = 0; k < count; ++k) {
      std::string number;
      in >> number;
      c.values.push_back(std::stof(number));
    }
    in >> c.pattern;
    calls.push_back(c);
  }
  return calls;
}

// Points only at 17, 18, 19 and 20 mph, still air, thermals every 10 miles:
// arrival altitudes 2470.6, 2000, -315.8 (below the minimum: that speed
// fails after storing it) and 2100 ft.
FlightData four_point_polar() {
  FlightData d = test::default_data();
  d.sinkTable.fill(0.0f);
  d.sinkTable[2] = -100.0f;
  d.sinkTable[3] = -120.0f;
  d.sinkTable[4] = -200.0f;
  d.sinkTable[5] = -130.0f;
  return d;
}

void expect_curve(const Display& display) {
  const std::vector<Call> calls = curve_calls(display);
  ASSERT_EQ(calls.size(), 5u);
  // 17 mph: a point, no line (16 mph has no data).
  EXPECT_EQ(calls[0].kind, "pset");
  EXPECT_EQ(calls[0].values[0], 17.0f);
  EXPECT_NEAR(calls[0].values[1], 2470.59f, 1e-2f);
  // 18 mph: a point and a dotted line back to 17 mph.
  EXPECT_EQ(calls[1].kind, "pset");
  EXPECT_EQ(calls[1].values[0], 18.0f);
  EXPECT_NEAR(calls[1].values[1], 2000.0f, 1e-2f);
  EXPECT_EQ(calls[2].kind, "line");
  EXPECT_EQ(calls[2].values[0], 18.0f);
  EXPECT_NEAR(calls[2].values[1], 2000.0f, 1e-2f);
  EXPECT_EQ(calls[2].values[2], 17.0f);
  EXPECT_NEAR(calls[2].values[3], 2470.59f, 1e-2f);
  EXPECT_EQ(calls[2].pattern, "1111");
  // 19 mph drew nothing; 20 mph joins its altitude all the same.
  EXPECT_EQ(calls[3].kind, "pset");
  EXPECT_EQ(calls[3].values[0], 20.0f);
  EXPECT_NEAR(calls[3].values[1], 2100.0f, 1e-2f);
  EXPECT_EQ(calls[4].kind, "line");
  EXPECT_EQ(calls[4].values[0], 20.0f);
  EXPECT_EQ(calls[4].values[2], 19.0f);
  EXPECT_NEAR(calls[4].values[3], -315.789f, 1e-2f);
  EXPECT_EQ(calls[4].pattern, "1111");
}

TEST(LivePlot, CourseToGoal) {
  FlightData d = four_point_polar();
  Display display;
  display.set_window(15.0f, 0.0f, 55.0f, 6000.0f);
  simulate_course_to_goal(d, &display);
  for (int i : {2, 3, 5}) EXPECT_GT(d.flightTimeTable[i], 0.0f) << i;
  EXPECT_EQ(d.flightTimeTable[4], -1.0f);
  expect_curve(display);
}

TEST(LivePlot, XcDistance) {
  // 19 mph ends on the ground (code 0) and is not drawn.
  FlightData d = four_point_polar();
  Display display;
  display.set_window(15.0f, 0.0f, 55.0f, 6000.0f);
  simulate_xc_distance(d, &display);
  EXPECT_EQ(d.finalLegCodeTable[4], 0.0f);
  EXPECT_GT(d.flightTimeTable[4], 0.0f);
  expect_curve(display);
}

TEST(LivePlot, NoDisplayDrawsNothingAndFillsTheSameTables) {
  FlightData drawn = four_point_polar();
  FlightData quiet = four_point_polar();
  Display display;
  simulate_course_to_goal(drawn, &display);
  simulate_course_to_goal(quiet, nullptr);
  EXPECT_EQ(drawn.flightTimeTable, quiet.flightTimeTable);
  EXPECT_EQ(drawn.arrivalAltitudeTable, quiet.arrivalAltitudeTable);
  EXPECT_EQ(drawn.trajectoryBottom, quiet.trajectoryBottom);
}

}  // namespace
}  // namespace vx
