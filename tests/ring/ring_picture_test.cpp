// The ring drawing as pixels: the outer ellipse reaches the right edge at
// the largest diameter, and the ticks fall on the ellipses drawn by the
// display's own ellipse primitive.

#include <gtest/gtest.h>

#include "frame/session.h"
#include "ring/ring_screen.h"
#include "ring/ring_tables.h"
#include "support_ring.h"
#include "test_platform.h"

namespace vx::test {
namespace {

// The drawing for the default wing, stopped at its wait for a key.
void draw(TestPlatform& platform, float diameter, float proportion) {
  Session s(platform, ProgramId::voli41);
  s.data = default_ring_data();
  compute_ring_tables(s.data);
  s.data.varioDiameter = diameter;
  s.data.ringProportion = proportion;
  EXPECT_THROW(ring_drawing(s), ProgramEnd);
}

bool lit_near(const Display& d, int x, int y) {
  for (int dy = -1; dy <= 1; ++dy)
    if (y + dy >= 0 && y + dy < Display::kHeight && d.pixel(x, y + dy)) return true;
  return false;
}

TEST(RingPicture, LargestDiameterTouchesTheRightEdge) {
  TestPlatform full;
  draw(full, 4.0f, 0.7f);
  // Centre row: y 0 of -2.375..2.375 is pixel row 99.5.
  EXPECT_TRUE(lit_near(full.display(), 639, 99));
  TestPlatform smaller;
  draw(smaller, 3.9f, 0.7f);  // outer radius 2.45: column 636
  EXPECT_FALSE(lit_near(smaller.display(), 639, 99));
  EXPECT_TRUE(lit_near(smaller.display(), 635, 99) || lit_near(smaller.display(), 636, 99));
}

TEST(RingPicture, EllipsesInWindowUnits) {
  // The display takes the ratio in pixels, 0.59 * 0.7: the outer ellipse's
  // top is then at y 2.5 * 0.7 = 1.75 inches, pixel row (2.375 - 1.75) /
  // 4.75 * 199 = 26.2, where the ticks put it too; at 1 the inner ellipse's
  // top (y 2 inches) is row 15.7.
  TestPlatform p;
  draw(p, 4.0f, 0.7f);
  const Display& d = p.display();
  EXPECT_TRUE(lit_near(d, 461, 26) || lit_near(d, 462, 26));
  EXPECT_FALSE(lit_near(d, 461, 20));
  EXPECT_FALSE(lit_near(d, 461, 32));
  TestPlatform round;
  draw(round, 4.0f, 1.0f);
  EXPECT_TRUE(lit_near(round.display(), 461, 16) || lit_near(round.display(), 462, 16));
  EXPECT_FALSE(lit_near(round.display(), 461, 40));
}

TEST(RingPicture, ZeroVarioIsListedWithoutATick) {
  // A point the tables left at 0 (here 25 mph): its row reads an angle of 0,
  // and it has no tick, not even the short one.
  TestPlatform p;
  Session s(p, ProgramId::voli41);
  s.data = default_ring_data();
  compute_ring_tables(s.data);
  s.data.ringClimbTable[10] = 0.0f;
  s.data.ringVarioTable[10] = 0.0f;
  EXPECT_THROW(ring_drawing(s), ProgramEnd);
  EXPECT_EQ(p.display().row_text(10).substr(0, 30), "    0      25.0      0     0.0");
  int lines = 0;
  for (const auto& l : p.display().drawing_record()) lines += l.rfind("line ", 0) == 0;
  EXPECT_EQ(lines, 3 + 28 + 5 + 3);  // one short and one middle tick fewer
}

}  // namespace
}  // namespace vx::test
