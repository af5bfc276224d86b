// The graph frames on their drawing records: windows, mark positions and
// sizes, patterns, captions and the two by-reference write-backs. Expected
// figures worked by hand; ranges chosen so that they are exact singles.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cruise/graph_frames.h"

namespace vx {
namespace {

const std::string kFreshWindow = "window 0 199 639 0";  // a new Display's record
const std::string kSpeedCaption =
    "       20                  30 mph             Vitesse/air entre les thermiques";

FlightData frames_data() {
  FlightData d;
  set_defaults(d);
  d.minSink = -205.0f;  // the default polar's minimum sink, as the screens leave it
  return d;
}

std::vector<std::string> record_of(const Display& display) { return display.drawing_record(); }

bool has_line(const Display& display, const std::string& line) {
  const auto& r = display.drawing_record();
  return std::find(r.begin(), r.end(), line) != r.end();
}

int count_prefix(const Display& display, const std::string& prefix) {
  const auto& r = display.drawing_record();
  return static_cast<int>(std::count_if(r.begin(), r.end(), [&](const std::string& s) {
    return s.rfind(prefix, 0) == 0;
  }));
}

std::string row(const Display& display, int r) { return display.row_text(r); }

// ---- airspeed frames ------------------------------------------------------------

TEST(SpeedFrame, MarksEveryMphWithLongerOnesAtFivesAndTens) {
  Display s;
  FlightData d = frames_data();
  draw_speed_frame(s, d, 0.0f, 25.0f);
  const auto r = record_of(s);
  // window, 26 vertical marks (0..25), 56 horizontal marks (0..55), zero line
  ASSERT_EQ(r.size(), 2u + 26u + 56u + 1u);
  EXPECT_EQ(r[0], kFreshWindow);
  EXPECT_EQ(r[1], "window 16 0 55 25");
  // Vertical marks point left from 54 mph: 0.25, 0.8 at fives, 1.5 at tens.
  EXPECT_EQ(r[2 + 0], "line 54 0 52.5 0 FFFF");
  EXPECT_EQ(r[2 + 1], "line 54 1 53.75 1 FFFF");
  EXPECT_EQ(r[2 + 5], "line 54 5 53.2 5 FFFF");
  EXPECT_EQ(r[2 + 10], "line 54 10 52.5 10 FFFF");
  EXPECT_EQ(r[2 + 15], "line 54 15 53.2 15 FFFF");
  EXPECT_EQ(r[2 + 25], "line 54 25 53.2 25 FFFF");
  // Horizontal marks up from the bottom: u = 25 / 50 = 0.5, 2u at fives, 3u at tens.
  EXPECT_EQ(r[28 + 0], "line 0 0 0 1.5 FFFF");
  EXPECT_EQ(r[28 + 16], "line 16 0 16 0.5 FFFF");
  EXPECT_EQ(r[28 + 25], "line 25 0 25 1 FFFF");
  EXPECT_EQ(r[28 + 30], "line 30 0 30 1.5 FFFF");
  EXPECT_EQ(r[28 + 55], "line 55 0 55 1 FFFF");
  EXPECT_EQ(r.back(), "line 0 0 55 0 FFFF");
  EXPECT_EQ(row(s, 24), kSpeedCaption + "  ");
}

TEST(SpeedFrame, BottomAboveZeroPutsTheMarksOnTheBottomEdge) {
  Display s;
  FlightData d = frames_data();
  draw_speed_frame(s, d, 20.0f, 50.0f);  // the rescaled second pass of a variation
  EXPECT_EQ(record_of(s)[1], "window 16 20 55 50");
  // u = 50 / 50 = 1, standing on 20.
  EXPECT_TRUE(has_line(s, "line 7 20 7 21 FFFF"));
  EXPECT_TRUE(has_line(s, "line 35 20 35 22 FFFF"));
  EXPECT_TRUE(has_line(s, "line 40 20 40 23 FFFF"));
  // Marks below the bottom and the zero line are drawn but fall outside:
  // the zero line would fill the bottom pixel row.
  EXPECT_TRUE(has_line(s, "line 54 10 52.5 10 FFFF"));
  EXPECT_EQ(record_of(s).back(), "line 0 0 55 0 FFFF");
  int lit = 0;
  for (int x = 0; x < Display::kWidth; ++x) lit += s.pixel(x, Display::kHeight - 1);
  EXPECT_LT(lit, Display::kWidth / 4);
  // The 30 mph mark (3 units of 30) stands on the bottom edge: column
  // 14/39 x 639 = 229, about 20 pixel rows up from row 199.
  EXPECT_TRUE(s.pixel(229, 190));
  EXPECT_FALSE(s.pixel(229, 170));
}

TEST(SpeedFrame, EmptyOrReversedRangeDrawsASensibleOne) {
  struct Case {
    float bottom, top;
    std::string window;
  };
  const Case cases[] = {
      {0.0f, 0.0f, "window 16 0 55 1"},        // headwind as strong as the top speed
      {1000000.0f, 2.0f, "window 16 0 55 2"},  // variation without any feasible speed
      {5.0f, 5.0f, "window 16 0 55 5"},
      {3.0f, -5.0f, "window 16 0 55 1"},
  };
  for (const Case& c : cases) {
    Display s;
    FlightData d = frames_data();
    ASSERT_NO_THROW(draw_speed_frame(s, d, c.bottom, c.top)) << c.window;
    EXPECT_EQ(record_of(s)[1], c.window);
  }
}

TEST(SpeedFrame, AbsurdTopEndsWithABoundedScale) {
  Display s;
  FlightData d = frames_data();
  draw_speed_frame(s, d, 0.0f, 1e30f);
  // Less the 54 mph mark of the airspeed scale.
  const int marks = count_prefix(s, "line 54 ") - 1;
  EXPECT_LE(marks, kMaxScaleMarks + 1);
  EXPECT_GT(marks, 1000);
}

TEST(EntryAltitudeFrame, MarksEvery500FtRightwardInDashes) {
  Display s;
  FlightData d = frames_data();
  draw_entry_altitude_frame(s, d, 0.0f, 12000.0f);
  const auto r = record_of(s);
  ASSERT_EQ(r.size(), 2u + 25u + 56u + 1u);  // marks 0, 500, ... 12000
  EXPECT_EQ(r[1], "window 16 0 55 12000");
  EXPECT_EQ(r[2 + 0], "line 54 0 55 0 3333");        // 5000 multiple: 1
  EXPECT_EQ(r[2 + 1], "line 54 500 54.4 500 3333");  // 0.4
  EXPECT_EQ(r[2 + 2], "line 54 1000 54.8 1000 3333");
  EXPECT_EQ(r[2 + 10], "line 54 5000 55 5000 3333");
  EXPECT_EQ(r[2 + 20], "line 54 10000 55 10000 3333");  // 10000 takes the 5000 size
  EXPECT_EQ(r[2 + 24], "line 54 12000 54.8 12000 3333");
  // u = 12000 / 50 = 240
  EXPECT_EQ(r[27 + 3], "line 3 0 3 240 FFFF");
  EXPECT_EQ(r[27 + 45], "line 45 0 45 480 FFFF");
  EXPECT_EQ(r[27 + 50], "line 50 0 50 720 FFFF");
  EXPECT_EQ(r.back(), "line 0 0 55 0 FFFF");
  EXPECT_EQ(row(s, 24), kSpeedCaption + "  ");
}

TEST(EntryAltitudeFrame, EmptyRangeDrawsASensibleOne) {
  Display s;
  FlightData d = frames_data();
  ASSERT_NO_THROW(draw_entry_altitude_frame(s, d, 0.0f, 0.0f));
  EXPECT_EQ(record_of(s)[1], "window 16 0 55 100");
}

TEST(AltitudeFrame, MarksUpToCloudBaseInDots) {
  Display s;
  FlightData d = frames_data();  // cloud base 6000
  float top = 7000.0f;
  draw_altitude_frame(s, d, top);
  const auto r = record_of(s);
  ASSERT_EQ(r.size(), 2u + 13u + 56u + 1u);  // 0 .. 6000, none above cloud base
  EXPECT_EQ(r[1], "window 16 0 55 7000");
  EXPECT_EQ(r[2 + 0], "line 54 0 56 0 1111");  // 0 is a multiple of 10000: 2
  EXPECT_EQ(r[2 + 1], "line 54 500 54.5 500 1111");
  EXPECT_EQ(r[2 + 2], "line 54 1000 55 1000 1111");
  EXPECT_EQ(r[2 + 10], "line 54 5000 55.5 5000 1111");
  EXPECT_EQ(r[2 + 12], "line 54 6000 55 6000 1111");
  EXPECT_FALSE(has_line(s, "line 54 6500 54.5 6500 1111"));
  // u = 7000 / 70 = 100, up from 0
  EXPECT_EQ(r[15 + 1], "line 1 0 1 100 FFFF");
  EXPECT_EQ(r[15 + 25], "line 25 0 25 200 FFFF");
  EXPECT_EQ(r[15 + 20], "line 20 0 20 300 FFFF");
  EXPECT_EQ(r.back(), "line 0 0 55 0 FFFF");
  EXPECT_EQ(top, 7000.0f);
}

TEST(AltitudeFrame, MarksAboveTheWindowStillFollowCloudBase) {
  Display s;
  FlightData d = frames_data();
  d.cloudBase = 12000.0f;
  float top = 3000.0f;
  draw_altitude_frame(s, d, top);
  EXPECT_EQ(count_prefix(s, "line 54 ") - 1, 25);  // less the 54 mph mark of the airspeed scale
  EXPECT_TRUE(has_line(s, "line 54 10000 56 10000 1111"));
  EXPECT_TRUE(has_line(s, "line 54 11500 54.5 11500 1111"));
}

TEST(AltitudeFrame, TopOfZeroOrLessBecomes100InTheCallersVariable) {
  for (float given : {0.0f, -50.0f}) {
    Display s;
    FlightData d = frames_data();
    float top = given;
    draw_altitude_frame(s, d, top);
    EXPECT_EQ(top, 100.0f) << given;
    EXPECT_EQ(record_of(s)[1], "window 16 0 55 100");
  }
  // The caller's variable may be a field of the data itself.
  Display s;
  FlightData d = frames_data();
  d.cloudBase = 0.0f;
  draw_altitude_frame(s, d, d.cloudBase);
  EXPECT_EQ(d.cloudBase, 100.0f);
}

// ---- distance frame -----------------------------------------------------------------

TEST(DistanceFrame, StillAirFromHalfAMileBehindTheStart) {
  Display s;
  FlightData d = frames_data();  // start 1000, cloud base 6000, spacing 10
  draw_distance_frame(s, d, 12.0f);
  const std::vector<std::string> expected = {
      kFreshWindow,
      "window -0.5 0 12 6000",
      // launch site
      "line -0.5 0 0 1000 F0F0",
      "line 0.5 0 0 1000 F0F0",
      "line -0.125 0 0 1000 F0F0",
      "line 0.125 0 0 1000 F0F0",
      "line 0 0 0 666.6667 0F0F",
      "line -0.25 0 0 1000 0F0F",
      "line 0.25 0 0 1000 0F0F",
      // distance marks: 6000/30 at 0 (multiple of 50), /100 at 5, /50 at 10
      "line 0 0 0 200 FFFF",
      "line 5 0 5 60 FFFF",
      "line 10 0 10 120 FFFF",
      // backward marks down to -spacing, 6000/120 high
      "line 0 0 0 50 FFFF",
      "line -5 0 -5 50 FFFF",
      "line -10 0 -10 50 FFFF",
      // ground line
      "line -10 0 12 0 FFFF",
      // altitude marks: R - (R - left) B / 25 = 12 - 0.5 B
      "line 12 0 11 0 FFFF",
      "line 12 500 11.75 500 FFFF",
      "line 12 1000 11.5 1000 FFFF",
      "line 12 1500 11.75 1500 FFFF",
      "line 12 2000 11.5 2000 FFFF",
      "line 12 2500 11.75 2500 FFFF",
      "line 12 3000 11.5 3000 FFFF",
      "line 12 3500 11.75 3500 FFFF",
      "line 12 4000 11.5 4000 FFFF",
      "line 12 4500 11.75 4500 FFFF",
      "line 12 5000 11.25 5000 FFFF",
      "line 12 5500 11.75 5500 FFFF",
      "line 12 6000 11.5 6000 FFFF",
      // right axis
      "line 12 0 12 6000 FFFF",
  };
  EXPECT_EQ(record_of(s), expected);
  EXPECT_EQ(row(s, 24).substr(0, 16), "      (5 milles)");
}

TEST(DistanceFrame, LeftEndByWind) {
  struct Case {
    std::string name;
    float wind, lift, minSink;
    std::string window;
  };
  const Case cases[] = {
      // drift of the first climb: 5000 ft / (200 ft/min x 60) x 36 mph = 15 miles
      {"headwind", -36.0f, 405.0f, -205.0f, "window -15 0 10 6000"},
      // 5000 / (1000 x 60) x 12 = 1 mile
      {"light headwind", -12.0f, 1205.0f, -205.0f, "window -1 0 10 6000"},
      {"no net climb", -10.0f, 205.0f, -205.0f, "window -10 0 10 6000"},
      // a climb rate below 0 drifts back all the same: 5000 / (-100 x 60) x 24 = 20
      {"sinking climb", -24.0f, 105.0f, -205.0f, "window -20 0 10 6000"},
      {"tailwind", 10.0f, 1205.0f, -205.0f, "window -0.5 0 10 6000"},
      {"no wind", 0.0f, 1205.0f, -205.0f, "window -0.5 0 10 6000"},
  };
  for (const Case& c : cases) {
    Display s;
    FlightData d = frames_data();
    d.windSpeed = c.wind;
    d.thermalLift = c.lift;
    d.minSink = c.minSink;
    draw_distance_frame(s, d, 10.0f);
    EXPECT_EQ(record_of(s)[1], c.window) << c.name;
  }
}

TEST(DistanceFrame, HeadwindAltitudeMarksScaleWithTheWholeWidth) {
  Display s;
  FlightData d = frames_data();
  d.windSpeed = -36.0f;
  d.thermalLift = 405.0f;  // left end -15, so R - left = 25 and a mark is B miles long
  draw_distance_frame(s, d, 10.0f);
  EXPECT_TRUE(has_line(s, "line 10 0 8 0 FFFF"));
  EXPECT_TRUE(has_line(s, "line 10 500 9.5 500 FFFF"));
  EXPECT_TRUE(has_line(s, "line 10 1000 9 1000 FFFF"));
  EXPECT_TRUE(has_line(s, "line 10 5000 8.5 5000 FFFF"));
  // The backward marks at -5 and -10 lie inside the window now: their
  // columns are lit at the ground.
  for (float x : {-5.0f, -10.0f}) {
    const int column = static_cast<int>(std::floor((x + 15.0f) / 25.0f * 639.0f + 0.5f));
    EXPECT_TRUE(s.pixel(column, Display::kHeight - 2)) << x;
  }
}

TEST(DistanceFrame, EmptyRangesDrawASensibleOne) {
  {
    Display s;
    FlightData d = frames_data();
    ASSERT_NO_THROW(draw_distance_frame(s, d, -1.0f));
    EXPECT_EQ(record_of(s)[1], "window -0.5 0 10 6000");
  }
  {
    Display s;
    FlightData d = frames_data();
    d.cloudBase = 0.0f;
    ASSERT_NO_THROW(draw_distance_frame(s, d, 12.0f));
    EXPECT_EQ(record_of(s)[1], "window -0.5 0 12 100");
    EXPECT_EQ(d.cloudBase, 0.0f);  // the frame changes no stored value
  }
  {
    Display s;
    FlightData d = frames_data();
    d.thermalSpacing = 1e30f;  // a backward scale that would never end
    ASSERT_NO_THROW(draw_distance_frame(s, d, 12.0f));
    EXPECT_LE(count_prefix(s, "line -"), kMaxScaleMarks + 1 + 10);
  }
}

// ---- time frame ---------------------------------------------------------------------

TEST(TimeFrame, MarksAndTheDurationRoundedInTheCallersVariable) {
  Display s;
  FlightData d = frames_data();
  float duration = 50.004f;  // shown and kept as 50.00
  draw_time_frame(s, d, duration);
  EXPECT_EQ(duration, 50.0f);
  const std::vector<std::string> expected = {
      kFreshWindow,
      "window 0 0 50 6000",
      // time marks: 6000/30 at 0 (multiple of 100), /120 at fives, /60 at tens
      "line 0 0 0 200 FFFF",
      "line 5 0 5 50 FFFF",
      "line 10 0 10 100 FFFF",
      "line 15 0 15 50 FFFF",
      "line 20 0 20 100 FFFF",
      "line 25 0 25 50 FFFF",
      "line 30 0 30 100 FFFF",
      "line 35 0 35 50 FFFF",
      "line 40 0 40 100 FFFF",
      "line 45 0 45 50 FFFF",
      "line 50 0 50 100 FFFF",
      // altitude marks: T - B T / 50 = 50 - B
      "line 50 0 48 0 FFFF",
      "line 50 500 49.5 500 FFFF",
      "line 50 1000 49 1000 FFFF",
      "line 50 1500 49.5 1500 FFFF",
      "line 50 2000 49 2000 FFFF",
      "line 50 2500 49.5 2500 FFFF",
      "line 50 3000 49 3000 FFFF",
      "line 50 3500 49.5 3500 FFFF",
      "line 50 4000 49 4000 FFFF",
      "line 50 4500 49.5 4500 FFFF",
      "line 50 5000 48.5 5000 FFFF",
      "line 50 5500 49.5 5500 FFFF",
      "line 50 6000 49 6000 FFFF",
      // right axis, no ground line
      "line 50 0 50 6000 FFFF",
  };
  EXPECT_EQ(record_of(s), expected);
  EXPECT_EQ(row(s, 24), "         (5 minutes)                              duree  =     50.00 minutes    ");
}

TEST(TimeFrame, TwoDecimalsWrittenBack) {
  Display s;
  FlightData d = frames_data();
  float duration = 123.456f;
  draw_time_frame(s, d, duration);
  EXPECT_EQ(duration, 123.46f);
  EXPECT_EQ(record_of(s)[1], "window 0 0 123.46 6000");
  EXPECT_TRUE(has_line(s, "line 100 0 100 200 FFFF"));  // a multiple of 100
  EXPECT_TRUE(has_line(s, "line 120 0 120 100 FFFF"));
  EXPECT_FALSE(has_line(s, "line 125 0 125 50 FFFF"));  // beyond the duration
  EXPECT_NE(row(s, 24).find("duree  =    123.46 minutes"), std::string::npos);
}

TEST(TimeFrame, NoDurationDrawsTenMinutes) {
  for (float given : {0.0f, -10.0f}) {  // -10: the X-C search found no flight
    Display s;
    FlightData d = frames_data();
    float duration = given;
    ASSERT_NO_THROW(draw_time_frame(s, d, duration));
    EXPECT_EQ(duration, given);
    EXPECT_EQ(record_of(s)[1], "window 0 0 10 6000");
  }
}

// ---- trajectory ---------------------------------------------------------------------

// Speed 3 flew two cycles; a third, left over from an earlier run, must not show.
FlightData two_cycle_flight() {
  FlightData d = frames_data();
  const int p = 3;
  d.flightTimeTable[p] = 40.0f;
  d.cycleCountTable[p] = 2.0f;
  auto point = [](TrajectoryTable& t, int c, float x, float alt, float time) {
    t[3][c][1] = x;
    t[3][c][2] = alt;
    t[3][c][3] = time;
  };
  point(d.trajectoryTop, 1, 2.0f, 6000.0f, 10.0f);
  point(d.trajectoryBottom, 1, 12.0f, 3000.0f, 20.0f);
  point(d.trajectoryTop, 2, 13.0f, 6000.0f, 25.0f);
  point(d.trajectoryBottom, 2, 20.0f, 0.0f, 40.0f);
  point(d.trajectoryTop, 3, 99.0f, 6000.0f, 99.0f);
  point(d.trajectoryBottom, 3, 99.0f, 0.0f, 99.0f);
  return d;
}

TEST(Trajectory, DistanceForKeyTAndTimeOtherwise) {
  struct Case {
    std::string menuKey;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"t",
       {"line 0 1000 2 6000 5555", "line 2 6000 12 3000 FFFF", "line 12 3000 13 6000 5555",
        "line 13 6000 20 0 FFFF"}},
      {"x",
       {"line 0 1000 10 6000 5555", "line 10 6000 20 3000 FFFF", "line 20 3000 25 6000 5555",
        "line 25 6000 40 0 FFFF"}},
      {"g",
       {"line 0 1000 10 6000 5555", "line 10 6000 20 3000 FFFF", "line 20 3000 25 6000 5555",
        "line 25 6000 40 0 FFFF"}},
  };
  for (const Case& c : cases) {
    Display s;
    FlightData d = two_cycle_flight();
    d.menuKey = c.menuKey;
    draw_trajectory(s, d, 3.0f, 21845.0f /* &H5555 */, -1.0f /* solid */);
    std::vector<std::string> expected{kFreshWindow};
    expected.insert(expected.end(), c.lines.begin(), c.lines.end());
    EXPECT_EQ(record_of(s), expected) << c.menuKey;
  }
}

TEST(Trajectory, OneCycleIsTheFirstClimbAndOneGlide) {
  Display s;
  FlightData d = two_cycle_flight();
  d.cycleCountTable[3] = 1.0f;
  d.menuKey = "t";
  draw_trajectory(s, d, 3.0f, 61680.0f /* &HF0F0 */, 13107.0f /* &H3333 */);
  const std::vector<std::string> expected = {kFreshWindow, "line 0 1000 2 6000 F0F0",
                                             "line 2 6000 12 3000 3333"};
  EXPECT_EQ(record_of(s), expected);
}

TEST(Trajectory, NoFlightDrawsNothing) {
  Display s;
  FlightData d = two_cycle_flight();
  d.flightTimeTable[3] = -1.0f;
  d.menuKey = "t";
  draw_trajectory(s, d, 3.0f, -1.0f, -1.0f);
  EXPECT_EQ(record_of(s), std::vector<std::string>{kFreshWindow});
  // Nor for an index outside the tables.
  draw_trajectory(s, d, 36.0f, -1.0f, -1.0f);
  draw_trajectory(s, d, -1.0f, -1.0f, -1.0f);
  EXPECT_EQ(record_of(s), std::vector<std::string>{kFreshWindow});
}

TEST(Frames, DrawOverEachOtherWithoutClearing) {
  Display s;
  FlightData d = frames_data();
  s.locate(3, 1);
  s.print("kept");
  draw_speed_frame(s, d, 0.0f, 25.0f);
  draw_entry_altitude_frame(s, d, 0.0f, 12000.0f);
  const auto r = record_of(s);
  EXPECT_EQ(std::count(r.begin(), r.end(), "window 16 0 55 25"), 1);
  EXPECT_EQ(std::count(r.begin(), r.end(), "window 16 0 55 12000"), 1);
  EXPECT_EQ(row(s, 3).substr(0, 4), "kept");
}

}  // namespace
}  // namespace vx
