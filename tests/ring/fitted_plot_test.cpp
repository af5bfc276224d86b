// The fitted curve of the ring screen and the marks of its window, read back
// from the display's drawing record.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "console/fitted_plot.h"
#include "support_ring.h"

namespace vx::test {
namespace {

TEST(FittedPlot, WindowOverEveryPointCurveOnlyBetweenPointsWithData) {
  // Seven points, no data at 1, 4 and 7: only 2-3 and 5-6 are joined.
  FlightData d = seven_point_data();
  d.sinkTable[4] = 0.0f;
  SpeedTable xs{};
  const float x[8] = {0.0f, 300.0f, -100.0f, -200.0f, 50.0f, -600.0f, -900.0f, 150.0f};
  for (int i = 1; i <= 7; ++i) xs[i] = x[i];
  Display display;
  const FittedWindow w = plot_fitted_curve(display, d, xs, d.speedTable, 7, -1.0f);
  EXPECT_EQ(w.graphLeft, -900.0f);
  EXPECT_EQ(w.graphRight, 300.0f);  // point 1 has no data but counts
  EXPECT_EQ(w.graphBottom, 20.0f);
  EXPECT_EQ(w.graphTop, 26.0f);      // so does point 7
  EXPECT_EQ(display.drawing_record()[1], "window -900 20 300 26");
  const std::vector<Seg> segs = lines_of(display.drawing_record());
  ASSERT_EQ(segs.size(), 4u);
  // A mark of 6/100 either side of point 2, then the line to point 3.
  EXPECT_EQ(segs[0].x1, -100.0f);
  EXPECT_EQ(segs[0].x2, -100.0f);
  EXPECT_FLOAT_EQ(segs[0].y1, 21.0f - 0.06f);
  EXPECT_FLOAT_EQ(segs[0].y2, 21.0f + 0.06f);
  EXPECT_EQ(display.drawing_record()[3], "line -100 21 -200 22 FFFF");
  EXPECT_EQ(segs[2].x1, -600.0f);
  EXPECT_EQ(display.drawing_record()[5], "line -600 24 -900 25 FFFF");
  // Point 6 is the last with data: joined, but no mark of its own.
}

TEST(FittedPlot, PatternAndFlatRanges) {
  FlightData d = seven_point_data();
  SpeedTable xs{}, ys{};
  for (int i = 1; i <= 7; ++i) ys[i] = 30.0f;  // all x 0, all y 30
  Display display;
  const FittedWindow w = plot_fitted_curve(display, d, xs, ys, 7, 4369.0f);
  EXPECT_EQ(display.drawing_record()[1], "window -10 20 10 40");
  EXPECT_EQ(w.graphTop, 40.0f);
  const std::vector<Seg> segs = lines_of(display.drawing_record());
  ASSERT_EQ(segs.size(), 8u);  // 2-3, 3-4, 4-5, 5-6
  EXPECT_EQ(segs[0].pattern, "FFFF");  // marks are solid
  EXPECT_EQ(segs[1].pattern, "1111");
  EXPECT_NEAR(segs[0].y2 - segs[0].y1, 0.4f, 1e-5f);
}

TEST(FittedPlot, RingGraphMarks) {
  // The default polar's speeds (16-50 mph) in a window 2000 wide, 34 high.
  FlightData d = default_ring_data();
  Display display;
  const FittedWindow w{-1800.0f, 200.0f, 16.0f, 50.0f};
  draw_ring_graph_marks(display, d, w);
  const std::vector<Seg> segs = lines_of(display.drawing_record());
  ASSERT_EQ(segs.size(), 45u + 35u);
  for (int k = 0; k < 45; ++k) {
    const Seg& s = segs[k];
    const int x = -400 + 100 * k;
    EXPECT_EQ(s.x1, static_cast<float>(x));
    EXPECT_EQ(s.y1, 16.0f);
    const float h = x % 1000 == 0 ? 34.0f / 25.0f : x % 500 == 0 ? 34.0f / 50.0f : 34.0f / 90.0f;
    EXPECT_NEAR(s.y2 - 16.0f, h, 1e-5f) << x;
  }
  for (int k = 0; k < 35; ++k) {
    const Seg& s = segs[45 + k];
    const int y = 16 + k;
    EXPECT_EQ(s.y1, static_cast<float>(y));
    EXPECT_EQ(s.x2, 200.0f);
    const float len = y % 10 == 0 ? 2000.0f / 30.0f : y % 5 == 0 ? 2000.0f / 60.0f : 2000.0f / 100.0f;
    EXPECT_NEAR(200.0f - s.x1, len, 1e-4f) << y;
  }
}

TEST(FittedPlot, SpeedMarksOfAShiftedPolarGoByTheNearestWholeSpeed) {
  // Half a mph up: marks at 16.5 ... 50.5; halves go to the even neighbour,
  // so 29.5 and 30.5 are both 30 (long), 24.5 is 24 and 25.5 is 26 (short).
  FlightData d = default_ring_data();
  for (int i = 1; i <= 35; ++i) d.speedTable[i] += 0.5f;
  Display display;
  draw_ring_graph_marks(display, d, FittedWindow{0.0f, 300.0f, 0.0f, 60.0f});
  const std::vector<Seg> segs = lines_of(display.drawing_record());
  ASSERT_EQ(segs.size(), 45u + 35u);
  auto length_at = [&](float y) {
    for (const Seg& s : segs)
      if (s.y1 == y && s.y2 == y) return 300.0f - s.x1;
    return -1.0f;
  };
  EXPECT_FLOAT_EQ(length_at(29.5f), 10.0f);
  EXPECT_FLOAT_EQ(length_at(30.5f), 10.0f);
  EXPECT_FLOAT_EQ(length_at(24.5f), 3.0f);
  EXPECT_FLOAT_EQ(length_at(25.5f), 3.0f);
  EXPECT_FLOAT_EQ(length_at(34.5f), 3.0f);
  EXPECT_FLOAT_EQ(length_at(50.5f), 10.0f);
  EXPECT_FLOAT_EQ(length_at(45.5f), 3.0f);
  EXPECT_FLOAT_EQ(length_at(44.5f), 3.0f);
  EXPECT_FLOAT_EQ(length_at(20.5f), 10.0f);
  EXPECT_FLOAT_EQ(length_at(19.5f), 10.0f);
  for (const Seg& s : segs) {
    if (s.y1 == s.y2) {
      EXPECT_NE(300.0f - s.x1, 5.0f) << s.y1;  // no middle mark at all
    }
  }
}

}  // namespace
}  // namespace vx::test
