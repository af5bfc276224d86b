/*
 * Draws on a `Display` in memory and reads the result back as pixels, text cells, drawing record
 * and scaled picture. The expected numbers rest on a grid of 640 x 200 pixels that also holds 25
 * rows of 80 text cells, each 8 x 8 pixels. Helpers turn the pixels into counts, strings and
 * connected pieces, so that a case can state its result in one comparison. One fixture fills the
 * screen before each scroll test; another moves the process into a temporary directory, because
 * print-screen writes its numbered files into the current one. The last cases check the shortest
 * decimal text of a float.
 */
#include "platform/display.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "platform/failure.h"
#include "test_platform.h"

namespace vx {
namespace {

int ink_count(const Display& d) {
  int n = 0;
  for (int y = 0; y < Display::kHeight; ++y)
    for (int x = 0; x < Display::kWidth; ++x) n += d.pixel(x, y);
  return n;
}

// The pixels x0, x0 + 1, ... of one row as '#' and '.'.
std::string row_pixels(const Display& d, int y, int x0, int count, int step = 1) {
  // A step of -1 reads the row from right to left, for lines drawn that way.
  std::string s;
  for (int i = 0; i < count; ++i) s += d.pixel(x0 + i * step, y) ? '#' : '.';
  return s;
}

// The 8 x 8 pixels of a text cell.
std::vector<bool> cell_pixels(const Display& d, int row, int column) {
  // Rows and columns count from 1, pixels from 0: cell (3, 5) begins at x = 32, y = 16.
  std::vector<bool> p;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) p.push_back(d.pixel((column - 1) * 8 + x, (row - 1) * 8 + y));
  return p;
}

// Number of 8-connected pieces the ink falls into.
int ink_pieces(const Display& d) {
  // Flood fill: each ink pixel not yet seen starts a new piece, and the queue then marks
  // everything that touches it, diagonals included. Pixels are marked when queued, not when taken
  // out, so none is queued twice.
  std::vector<char> seen(Display::kWidth * Display::kHeight, 0);
  int pieces = 0;
  for (int y0 = 0; y0 < Display::kHeight; ++y0)
    for (int x0 = 0; x0 < Display::kWidth; ++x0) {
      if (!d.pixel(x0, y0) || seen[y0 * Display::kWidth + x0]) continue;
      ++pieces;
      std::queue<std::pair<int, int>> todo;
      todo.push({x0, y0});
      seen[y0 * Display::kWidth + x0] = 1;
      while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            // Neighbours of an edge pixel lie off the screen, with nx or ny at -1 for instance.
            // The fill relies on pixel() answering false there, and asking it first keeps such a
            // position from indexing seen.
            if (!d.pixel(nx, ny) || seen[ny * Display::kWidth + nx]) continue;
            seen[ny * Display::kWidth + nx] = 1;
            todo.push({nx, ny});
          }
      }
    }
  return pieces;
}

// ---- lines -------------------------------------------------------------------

TEST(DisplayLine, DashPatternsStartWithTheMostSignificantBit) {
  struct Case {
    std::uint16_t pattern;
    const char* first32;
  };
  // Each pattern is read from bit 15 down and repeats after 16 pixels: 0x3030 is 0011 0000 0011
  // 0000, hence "..##......##....".
  const Case cases[] = {
      {0x1111, "...#...#...#...#...#...#...#...#"}, {0x3333, "..##..##..##..##..##..##..##..##"},
      {0xF0F0, "####....####....####....####...."}, {0xF7F7, "####.#######.#######.#######.###"},
      {0xFFFF, "################################"}, {0x3030, "..##......##......##......##...."},
      {0x0F0F, "....####....####....####....####"},
  };
  for (const Case& c : cases) {
    Display d;
    d.line(0, 10, 100, 10, c.pattern);
    EXPECT_EQ(row_pixels(d, 10, 0, 32), c.first32) << std::hex << c.pattern;
    // The 101 pixels of the row above and the 101 of the row below must all be paper.
    EXPECT_EQ(row_pixels(d, 9, 0, 101) + row_pixels(d, 11, 0, 101), std::string(202, '.'));
  }
}

TEST(DisplayLine, PatternRunsFromTheFirstEndAndFromWhereTheScreenCutsIt) {
  Display d;
  d.line(100, 20, 0, 20, 0xF0F0);  // drawn right to left
  EXPECT_EQ(row_pixels(d, 20, 100, 12, -1), "####....####");
  // Counted from x = -50, the pixel at x = 0 would be number 50, which is bit 2 of the pattern (50
  // mod 16), and only two ink pixels would show. Four show because the pattern starts afresh where
  // the line enters the screen.
  d.line(-50, 30, 100, 30, 0xF000);  // starts off screen
  EXPECT_EQ(row_pixels(d, 30, 0, 20), "####............####");
}

TEST(DisplayLine, HugeCoordinatesDrawExactlyTheScreenRowOrColumn) {
  Display d;
  // 1E+20 fits no 64-bit integer, so the line has to be cut to the screen before its ends become
  // pixel numbers.
  d.line(-1E+20f, 50, 1E+20f, 50);
  EXPECT_EQ(row_pixels(d, 50, 0, 640), std::string(640, '#'));
  EXPECT_EQ(ink_count(d), 640);

  Display v;
  v.line(300, 1E+20f, 300, -1E+20f);
  for (int y = 0; y < 200; ++y) ASSERT_TRUE(v.pixel(300, y)) << y;
  EXPECT_EQ(ink_count(v), 200);
}

TEST(DisplayLine, SteepLineOfSlopeOneMillionStaysInOneColumn) {
  Display d;
  // Over the 200 visible rows x grows by only 0.0002, so no row may round to column 1.
  d.line(0, 0, 1, 1000000);
  for (int y = 0; y < 200; ++y) ASSERT_TRUE(d.pixel(0, y)) << y;
  EXPECT_EQ(ink_count(d), 200);

  // The same slope through the middle of a y-upward window.
  Display w;
  // Here y = 100 falls on row 99. The first line runs up from there to row 0 and the second down
  // to row 199; they share the starting pixel, so the total is 200 and not 201.
  w.set_window(0, 0, 639, 199);
  w.line(320, 100, 321, 1000100);
  w.line(320, 100, 319, -999900);
  for (int y = 0; y < 200; ++y) ASSERT_TRUE(w.pixel(320, y)) << y;
  EXPECT_EQ(ink_count(w), 200);
}

TEST(DisplayLine, ClippedAtEachEdge) {
  struct Case {
    float x1, y1, x2, y2;
    int count;                  // pixels drawn
    int first_x, first_y;       // one pixel that must be ink
  };
  // Both ends are drawn, so counts are inclusive: x from 0 to 50 gives 51 pixels, and x from 600
  // to 639 gives 40.
  const Case cases[] = {
      {-100, 20, 50, 20, 51, 0, 20},      // left
      {600, 20, 1000, 20, 40, 639, 20},   // right
      {30, -100, 30, 40, 41, 30, 0},      // top
      {30, 150, 30, 300, 50, 30, 199},    // bottom
      {-10, -10, 10, 10, 11, 0, 0},       // through the corner
      {630, 190, 660, 220, 10, 639, 199}, // out at the far corner
      {5, 5, 5, 5, 1, 5, 5},              // zero length: one pixel
  };
  for (const Case& c : cases) {
    Display d;
    d.line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(ink_count(d), c.count) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
    EXPECT_TRUE(d.pixel(c.first_x, c.first_y)) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  }
}

TEST(DisplayLine, OffScreenLinesDrawNothing) {
  // The third line has x + y = -5 all along. Its bounding box overlaps the screen although no
  // point of it does, so a test of the box alone would not be enough to reject it.
  const float lines[][4] = {
      {-10, -5, -1, -50}, {700, 0, 800, 100}, {-10, 5, 5, -10},  // misses the top-left corner
      {0, 250, 639, 250}, {-1E+20f, -1, 1E+20f, -1},
  };
  for (const auto& l : lines) {
    Display d;
    d.line(l[0], l[1], l[2], l[3]);
    EXPECT_EQ(ink_count(d), 0) << l[0] << "," << l[1] << " " << l[2] << "," << l[3];
  }
  Display z;
  // A line of zero length uses only the first bit of its pattern, so a clear bit 15 leaves no ink.
  z.line(5, 5, 5, 5, 0x7FFF);  // zero length, bit 15 clear
  EXPECT_EQ(ink_count(z), 0);
}

TEST(DisplayLine, DiagonalIsEightConnected) {
  Display d;
  d.line(10, 10, 110, 40);
  EXPECT_EQ(ink_count(d), 101);  // one pixel per column
  EXPECT_EQ(ink_pieces(d), 1);
  EXPECT_TRUE(d.pixel(10, 10));
  EXPECT_TRUE(d.pixel(110, 40));
}

TEST(DisplayLine, RandomLinesDrawOnlyNearTheirSegment) {
  // A fixed seed repeats the same lines on each run, so a failure can be reproduced.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> near(-2000.0f, 2000.0f);
  std::uniform_int_distribution<int> far(0, 9);
  for (int i = 0; i < 2000; ++i) {
    float c[4];
    // About one coordinate in ten becomes 1E+20 or -1E+20, with equal chances; the others lie
    // within 2000 of zero, so many lines cross an edge of the screen.
    for (float& v : c) v = far(random) == 0 ? (far(random) < 5 ? 1E+20f : -1E+20f) : near(random);
    Display d;
    d.line(c[0], c[1], c[2], c[3]);
    const double ax = c[0], ay = c[1], bx = c[2], by = c[3];
    const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
    // Distance of a pixel from the segment, relative to the segment's size
    // where the coordinates are too large for absolute figures.
    auto distance = [&](double px, double py) {
      // t is the place of the nearest point along the line, 0 at one end and 1 at the other.
      // Clamping it measures ink beyond an end from that end. A zero length would divide by zero,
      // so t is then 0.
      double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0.0;
      t = std::clamp(t, 0.0, 1.0);
      return std::hypot(ax + t * dx - px, ay + t * dy - py);
    };
    const bool huge = std::fabs(ax) > 1E+10 || std::fabs(ay) > 1E+10 || std::fabs(bx) > 1E+10 ||
                      std::fabs(by) > 1E+10;
    // Rounded ends (up to 0.71 off) and Bresenham's half pixel.
    const double allowed = huge ? 1E+5 : 1.22;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 640; ++x) {
        if (d.pixel(x, y)) {
          ASSERT_LE(distance(x, y), allowed) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
        }
      }
    // The loop above would also pass for an empty screen. A midpoint well inside the screen must
    // therefore have ink in the 4 x 4 pixels around it. Huge lines are left out because their
    // midpoint is too inexact.
    const double mx = (ax + bx) / 2, my = (ay + by) / 2;
    if (!huge && mx > 5 && mx < 634 && my > 5 && my < 194) {
      bool found = false;
      for (int y = int(my) - 1; y <= int(my) + 2; ++y)
        for (int x = int(mx) - 1; x <= int(mx) + 2; ++x) found = found || d.pixel(x, y);
      EXPECT_TRUE(found) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
    }
  }
}

// ---- window --------------------------------------------------------------------

TEST(DisplayWindow, CornersFallOnTheCornerPixels) {
  struct Case {
    float left, bottom, right, top, x, y;
    int px, py;
  };
  // The left side maps to column 0 and the right to 639, the bottom to row 199 and the top to 0.
  // With the window 10 0 0 10 the left side is the larger number, so x = 10 falls on column 0.
  const Case cases[] = {
      {16, 0, 55, 100, 16, 0, 0, 199},     {16, 0, 55, 100, 55, 100, 639, 0},
      {16, 0, 55, 100, 16, 100, 0, 0},     {16, 0, 55, 100, 55, 0, 639, 199},
      {0, 199, 639, 0, 10.4f, 20.6f, 10, 21},  // the initial window, nearest pixel
      {10, 0, 0, 10, 10, 0, 0, 199},       // taken literally, not reordered
      {-6.5f, -2.375f, 2.5f, 2.375f, 2.5f, -2.375f, 639, 199},
  };
  for (const Case& c : cases) {
    Display d;
    d.set_window(c.left, c.bottom, c.right, c.top);
    d.pset(c.x, c.y);
    EXPECT_TRUE(d.pixel(c.px, c.py)) << c.x << "," << c.y;
    EXPECT_EQ(ink_count(d), 1);
  }
  Display initial;
  initial.pset(639, 199);
  initial.pset(640, 0);  // off screen: nothing
  initial.pset(-1, 0);
  EXPECT_TRUE(initial.pixel(639, 199));
  EXPECT_EQ(ink_count(initial), 1);
}

TEST(DisplayWindow, EqualSidesFailWithFiveAndChangeNothing) {
  Display d;
  d.set_window(16, 0, 55, 100);
  // The first window has no width and the second no height, so either would leave a scale with a
  // zero divisor.
  for (auto window : {std::vector<float>{3, 0, 3, 1}, std::vector<float>{0, 2, 1, 2}}) {
    try {
      d.set_window(window[0], window[1], window[2], window[3]);
      FAIL() << "no failure";
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), 5);
    }
  }
  // The last record line is still the good window: the refused calls were neither recorded nor
  // applied. The point below confirms it by landing on the top right corner.
  EXPECT_EQ(d.drawing_record().back(), "window 16 0 55 100");
  d.pset(55, 100);
  EXPECT_TRUE(d.pixel(639, 0));
}

// ---- ellipse -------------------------------------------------------------------

TEST(DisplayEllipse, RadiusOfTheHalfWidthReachesBothEdgesAndNoFurther) {
  Display d;
  // Five units span 639 pixel steps, 127.8 to the unit, with the centre at 319.5. A radius of 2.5
  // is 319.5 pixels and so ends exactly on columns 0 and 639. The centre lies between rows 99 and
  // 100, so either may hold the end.
  d.set_window(-2.5f, -1, 2.5f, 1);
  d.ellipse(0, 0, 2.5f, 0.25f);
  EXPECT_TRUE(d.pixel(0, 99) || d.pixel(0, 100));
  EXPECT_TRUE(d.pixel(639, 99) || d.pixel(639, 100));
  EXPECT_FALSE(d.pixel(319, 100));  // outline only
  EXPECT_EQ(ink_pieces(d), 1);

  Display smaller;
  smaller.set_window(-2.5f, -1, 2.5f, 1);
  smaller.ellipse(0, 0, 2.4f, 0.25f);  // 306.72 pixels: columns 13 to 626
  // The ends are 319.5 - 306.72 = 12.78 and 319.5 + 306.72 = 626.22, which round to the two
  // columns expected below.
  int first = 640, last = -1;
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 200; ++y)
      if (smaller.pixel(x, y)) first = std::min(first, x), last = std::max(last, x);
  EXPECT_EQ(first, 13);
  EXPECT_EQ(last, 626);
}

TEST(DisplayEllipse, OuterRingOfFourInchesTouchesTheRightEdge) {
  Display d;
  // Nine units over 639 steps make 71 pixels to the unit, which puts the centre at 6.5 x 71 =
  // 461.5 and makes the radius 177.5. The ratio 0.59 applies to that radius in pixels, not to the
  // vertical scale of the window.
  d.set_window(-6.5f, -2.375f, 2.5f, 2.375f);
  d.ellipse(0, 0, 2.5f, 0.59f);
  int rightmost = -1, leftmost = 640;
  for (int x = 0; x < 640; ++x)
    for (int y = 0; y < 200; ++y)
      if (d.pixel(x, y)) rightmost = std::max(rightmost, x), leftmost = std::min(leftmost, x);
  EXPECT_EQ(rightmost, 639);
  EXPECT_EQ(leftmost, 284);  // 461.5 - 177.5
  // 104.7 pixels high about row 99.5: cut at the top and bottom edges into
  // its left and right arcs.
  EXPECT_EQ(ink_pieces(d), 2);
}

TEST(DisplayEllipse, CircleIsSymmetricClosedAndHollow) {
  Display d;
  // With a ratio of 1 the height in pixels equals the width: the outline reaches columns 270 and
  // 370 and rows 50 and 150.
  d.ellipse(320, 100, 50, 1);
  EXPECT_TRUE(d.pixel(370, 100));
  EXPECT_TRUE(d.pixel(270, 100));
  EXPECT_TRUE(d.pixel(320, 50));
  EXPECT_TRUE(d.pixel(320, 150));
  EXPECT_FALSE(d.pixel(320, 100));
  EXPECT_FALSE(d.pixel(371, 100));
  EXPECT_FALSE(d.pixel(320, 49));
  // The range goes one pixel past the radius, so that a stray pixel just outside on one side also
  // breaks the symmetry.
  for (int dy = -51; dy <= 51; ++dy)
    for (int dx = -51; dx <= 51; ++dx) {
      ASSERT_EQ(d.pixel(320 + dx, 100 + dy), d.pixel(320 - dx, 100 + dy)) << dx << "," << dy;
      ASSERT_EQ(d.pixel(320 + dx, 100 + dy), d.pixel(320 + dx, 100 - dy)) << dx << "," << dy;
    }
  EXPECT_EQ(ink_pieces(d), 1);
  // Each row has its two pixels, and the inside stays paper.
  for (int y = 51; y < 150; ++y) {
    EXPECT_EQ(row_pixels(d, y, 320, 1), ".") << y;
  }
  // Outline only: a filled disc would hold about 7850 pixels.
  EXPECT_LT(ink_count(d), 450);
}

TEST(DisplayEllipse, ClippedToTheScreenAndDegenerateCases) {
  Display d;
  // The centre is on column 0, so the outline meets that column at rows 50 and 150 and leaves row
  // 100 empty.
  d.ellipse(0, 100, 50, 1);  // left half off screen
  EXPECT_TRUE(d.pixel(50, 100));
  EXPECT_TRUE(d.pixel(0, 50));
  EXPECT_TRUE(d.pixel(0, 150));
  EXPECT_FALSE(d.pixel(0, 100));

  Display huge;
  huge.ellipse(320, 100, 1E+20f, 1);  // nothing of it on screen
  EXPECT_EQ(ink_count(huge), 0);

  Display flat;
  // A ratio of 0 leaves no height, and the outline falls together into columns 90 to 110, 21
  // pixels with both ends.
  flat.ellipse(100, 100, 10, 0);  // a segment
  EXPECT_EQ(row_pixels(flat, 100, 90, 21), std::string(21, '#'));
  EXPECT_EQ(ink_count(flat), 21);

  Display dot;
  dot.ellipse(100, 100, 0, 1);
  EXPECT_TRUE(dot.pixel(100, 100));
  EXPECT_EQ(ink_count(dot), 1);
}

// ---- text --------------------------------------------------------------------

TEST(DisplayText, TextClearsItsCellOverGraphics) {
  // The same letter on an empty screen serves as the reference, so the test needs no copy of the
  // font.
  Display glyph_only;
  glyph_only.locate(3, 5);
  glyph_only.print("A");

  Display d;
  // Cell (3, 5) covers x 32 to 39 and y 16 to 23. The ink reaches two pixels beyond it on each
  // side, so clearing too much shows as well as clearing too little.
  for (int y = 14; y < 26; ++y) d.line(30, y, 41, y);  // ink over the cell and around it
  d.locate(3, 5);
  d.print("A");
  EXPECT_EQ(cell_pixels(d, 3, 5), cell_pixels(glyph_only, 3, 5));
  EXPECT_TRUE(d.pixel(31, 16));  // left of the cell
  EXPECT_TRUE(d.pixel(40, 16));  // right of it
  EXPECT_TRUE(d.pixel(35, 15));  // above
  EXPECT_TRUE(d.pixel(35, 24));  // below
  EXPECT_EQ(d.char_at(3, 5), 'A');
  EXPECT_TRUE(d.has_text(3, 5));

  d.locate(3, 6);
  d.print(" ");  // a written space is text and clears its cell
  EXPECT_TRUE(d.has_text(3, 6));
  EXPECT_EQ(cell_pixels(d, 3, 6), std::vector<bool>(64, false));
  // A cell never written also reads as a space; only has_text tells it from a printed one.
  EXPECT_FALSE(d.has_text(3, 7));
  EXPECT_EQ(d.char_at(3, 7), ' ');
}

TEST(DisplayText, GraphicsOverTextKeepTheGrid) {
  Display d;
  d.locate(1, 1);
  d.print("A");
  // Drawing adds ink to the cell but leaves its stored character alone, the reverse of printing,
  // which replaces the ink.
  d.line(0, 0, 7, 7);
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(d.pixel(i, i));
  EXPECT_EQ(d.char_at(1, 1), 'A');
  EXPECT_TRUE(d.has_text(1, 1));
}

TEST(DisplayText, WrapAtColumnEightyWaitsForTheNextCharacter) {
  Display d;
  d.locate(1, 79);
  // The b fills column 80. The cursor already reports row 2, column 1, though nothing has been
  // written there yet.
  d.print("ab");
  EXPECT_EQ(d.char_at(1, 79), 'a');
  EXPECT_EQ(d.char_at(1, 80), 'b');
  EXPECT_EQ(d.cursor_row(), 2);  // where the next character goes
  EXPECT_EQ(d.cursor_column(), 1);
  EXPECT_FALSE(d.has_text(2, 1));
  d.print("c");
  EXPECT_EQ(d.char_at(2, 1), 'c');
  EXPECT_EQ(d.cursor_row(), 2);
  EXPECT_EQ(d.cursor_column(), 2);

  // locate cancels the pending wrap.
  d.locate(5, 80);
  d.print("x");
  // If the wrap after column 80 were still pending, the y would go to the start of a row instead
  // of to (7, 7).
  d.locate(7, 7);
  d.print("y");
  EXPECT_EQ(d.char_at(7, 7), 'y');
  EXPECT_FALSE(d.has_text(6, 1));
}

TEST(DisplayText, EightyCharactersAndALineEndTakeOneRow) {
  Display d;
  d.print(std::string(80, 'x'));
  // The full row has left a wrap pending. The line end takes its place instead of adding to it, so
  // the cursor stands on row 2 and not on row 3.
  d.new_line();
  EXPECT_EQ(d.cursor_row(), 2);
  EXPECT_EQ(d.cursor_column(), 1);
  d.print("z");
  EXPECT_EQ(d.char_at(2, 1), 'z');
  EXPECT_EQ(d.row_text(1), std::string(80, 'x'));
  EXPECT_EQ(d.row_text(3), std::string(80, ' '));

  // With no wrap pending, each line end moves down one row, from 1 to 3.
  Display shorter;
  shorter.print("abc");
  shorter.new_line();
  shorter.new_line();
  EXPECT_EQ(shorter.cursor_row(), 3);
}

// Gives each scroll test a screen whose rows name themselves, so a shift by one row shows in the
// text. The two lines lie on either side of pixel row 192, where the status line begins, and tell
// whether the scroll moves exactly the pixels above it.
class DisplayScroll : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int r = 1; r <= 24; ++r) {
      // Each row is placed with locate and never with a line end, so the preparation itself does
      // not scroll.
      d.locate(r, 1);
      d.print("row " + std::to_string(r));
    }
    d.line(100, 191, 200, 191);  // last pixel row of text row 24
    d.line(100, 195, 200, 195);  // inside the status line
    d.locate(25, 1);
    // The word covers only x 0 to 47, so clearing its cells leaves the line at x 100 to 200
    // intact.
    d.print("status");
  }
  Display d;
};

TEST_F(DisplayScroll, LineEndOnRow24ScrollsRowsOneTo24) {
  d.locate(24, 7);
  d.new_line();
  EXPECT_EQ(d.cursor_row(), 24);
  EXPECT_EQ(d.cursor_column(), 1);
  EXPECT_EQ(d.row_text(1).substr(0, 6), "row 2 ");
  EXPECT_EQ(d.row_text(23).substr(0, 6), "row 24");
  EXPECT_EQ(d.row_text(24), std::string(80, ' '));
  // The row that comes in counts as never written, not as a row of printed spaces.
  EXPECT_FALSE(d.has_text(24, 1));
  EXPECT_TRUE(d.has_text(23, 1));
  EXPECT_EQ(d.row_text(25).substr(0, 7), "status ");
  // The line from pixel row 191 is now 8 rows higher, at 183.
  EXPECT_TRUE(d.pixel(150, 183));   // moved up one row of cells
  EXPECT_FALSE(d.pixel(150, 191));  // row 24 is blank
  EXPECT_TRUE(d.pixel(150, 195));   // status line pixels stay
  for (int y = 184; y < 192; ++y) EXPECT_EQ(row_pixels(d, y, 0, 640), std::string(640, '.')) << y;
  // The text moved with its pixels: the new row 1 looks like "row 2" did.
  Display fresh;
  fresh.print("row 2");
  for (int c = 1; c <= 5; ++c) EXPECT_EQ(cell_pixels(d, 1, c), cell_pixels(fresh, 1, c));
}

TEST_F(DisplayScroll, WrapOnRow24ScrollsAndRow25NeverDoes) {
  // Filling the last cell of row 24 does not scroll yet. Only the next character does, and it
  // takes the a up to row 23 with the rest. The cursor reports the place after that scroll
  // beforehand.
  d.locate(24, 80);
  d.print("a");
  EXPECT_EQ(d.cursor_row(), 24);  // after the scroll to come
  EXPECT_EQ(d.cursor_column(), 1);
  EXPECT_EQ(d.row_text(1).substr(0, 6), "row 1 ");  // not yet
  d.print("b");
  EXPECT_EQ(d.char_at(23, 80), 'a');
  EXPECT_EQ(d.char_at(24, 1), 'b');
  EXPECT_EQ(d.row_text(1).substr(0, 6), "row 2 ");

  // Kept to show that output on row 25 leaves row 24 as it is.
  const std::string row24 = d.row_text(24);
  d.locate(25, 80);
  // On row 25 the wrap returns to column 1 of the same row, so the z lands on the status line
  // itself and nothing moves.
  d.print("yz");
  EXPECT_EQ(d.char_at(25, 80), 'y');
  EXPECT_EQ(d.char_at(25, 1), 'z');
  EXPECT_EQ(d.cursor_row(), 25);
  d.new_line();
  EXPECT_EQ(d.cursor_row(), 25);
  EXPECT_EQ(d.cursor_column(), 1);
  EXPECT_EQ(d.row_text(24), row24);
  EXPECT_EQ(d.row_text(1).substr(0, 6), "row 2 ");
}

TEST(DisplayText, ClearEmptiesEverythingButTheWindow) {
  Display d;
  d.set_window(16, 0, 55, 100);
  d.locate(10, 10);
  d.print("text");
  d.line(16, 0, 55, 100);
  d.clear();
  EXPECT_EQ(ink_count(d), 0);
  EXPECT_FALSE(d.has_text(10, 10));
  EXPECT_EQ(d.char_at(10, 10), ' ');
  EXPECT_EQ(d.cursor_row(), 1);
  EXPECT_EQ(d.cursor_column(), 1);
  // Clearing drops the earlier drawing calls but keeps the current window as the first line, since
  // the coordinates recorded after it are measured in that window.
  EXPECT_EQ(d.drawing_record(), std::vector<std::string>{"window 16 0 55 100"});
  d.pset(55, 100);
  EXPECT_TRUE(d.pixel(639, 0));
}

TEST(DisplayText, CellsOutsideTheGridFailWithFive) {
  Display d;
  // Each pair is one step past an edge; valid rows are 1 to 25 and valid columns 1 to 80.
  const std::pair<int, int> outside[] = {{0, 1}, {26, 1}, {1, 0}, {1, 81}};
  for (auto [row, column] : outside) {
    try {
      d.locate(row, column);
      FAIL() << row << "," << column;
    } catch (const Failure& f) {
      EXPECT_EQ(f.number(), 5);
    }
  }
  // Reading a cell is checked against the same grid as moving the cursor.
  EXPECT_THROW(d.char_at(26, 1), Failure);
}

// ---- record, revision, picture ----------------------------------------------------

TEST(DisplayRecord, EveryCallOneLineInShortestForm) {
  Display d;
  // A new display already records its initial window, so the list is never empty here.
  EXPECT_EQ(d.drawing_record(), std::vector<std::string>{"window 0 199 639 0"});
  d.set_window(16, -205, 55, 0.7f);
  d.line(16, 0, 1E+20f, -0.5f);
  d.line(26, 1E-07f, 55, 100, 0x1111);
  d.line(0, 0, 1, 1, 0x0F0F);
  d.pset(0.7f, -205);
  d.ellipse(0, 0, 2.5f, 0.59f);
  d.locate(1, 1);
  d.print("no record for text");
  // The pattern is written as four capital hex digits with leading zeros kept, and as FFFF when
  // the call gave none. Numbers take the form checked in the ShortestFloat cases.
  const std::vector<std::string> expected = {
      "window 0 199 639 0",         "window 16 -205 55 0.7",  "line 16 0 1e+20 -0.5 FFFF",
      "line 26 1e-07 55 100 1111",  "line 0 0 1 1 0F0F",      "pset 0.7 -205",
      "ellipse 0 0 2.5 0.59",
  };
  EXPECT_EQ(d.drawing_record(), expected);
}

TEST(DisplayRecord, RevisionMovesOnEveryChangeOfTheScreen) {
  Display d;
  // Only a difference is asked for; how far the number moves is left open.
  auto moved = [&](auto&& change) {
    const auto before = d.revision();
    change();
    return d.revision() != before;
  };
  EXPECT_TRUE(moved([&] { d.print("a"); }));
  EXPECT_TRUE(moved([&] { d.line(0, 0, 10, 10); }));
  EXPECT_TRUE(moved([&] { d.pset(3, 3); }));
  EXPECT_TRUE(moved([&] { d.ellipse(100, 100, 10, 1); }));
  EXPECT_TRUE(moved([&] { d.clear(); }));
  // The cursor goes to row 24 first, because the line end there scrolls the screen and so changes
  // its pixels.
  d.locate(24, 1);
  EXPECT_TRUE(moved([&] { d.new_line(); }));  // the scroll
  // Moving the cursor alone changes nothing that can be seen.
  EXPECT_FALSE(moved([&] { d.locate(3, 3); }));
}

TEST(DisplayPicture, RowsMapOntoFramebufferRowsAtFourToThree) {
  Display d;
  d.line(0, 1, 0, 1);      // framebuffer row 1: output rows 3 and 4
  d.line(5, 199, 5, 199);  // row 199: output rows 478 and 479
  d.line(9, 100, 9, 100);  // row 100: output rows 240, 241, 242
  // 200 rows stretch to 480, so each takes 2.4 output rows and appears as two or three: row 1
  // spans 2.4 to 4.8 and takes the whole numbers 3 and 4.
  const std::vector<std::uint8_t> p = d.picture();
  ASSERT_EQ(p.size(), 640u * 480u);
  auto column = [&](int x) {
    std::string s;
    // A value other than 0 or 255 becomes '?', so grey from smoothing would fail the comparisons.
    for (int y = 0; y < 480; ++y) s += p[y * 640 + x] == 0 ? '#' : (p[y * 640 + x] == 255 ? '.' : '?');
    return s;
  };
  EXPECT_EQ(column(0).substr(0, 8), "...##...");
  EXPECT_EQ(column(0).find('#', 5), std::string::npos);
  EXPECT_EQ(column(5).substr(474), "....##");
  EXPECT_EQ(column(9).substr(238, 7), "..###..");
  EXPECT_EQ(column(9).find('#', 243), std::string::npos);
  EXPECT_EQ(column(1), std::string(480, '.'));
}

// ---- files -------------------------------------------------------------------

class InTemporaryDirectory : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    // mkdtemp writes the chosen name over the X characters, so this has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/volirex-display-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    // The process leaves the directory before deleting it, so that its current directory still
    // exists for the next test.
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path previous_, dir_;
};

// Reads a PNG back as 8-bit grey.
std::vector<std::uint8_t> read_grey_png(const std::string& path, int& width, int& height) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
  // The format is set between the two calls: it tells libpng what to convert to, and
  // PNG_IMAGE_SIZE depends on it.
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) return {};
  width = static_cast<int>(image.width);
  height = static_cast<int>(image.height);
  return grey;
}

TEST_F(InTemporaryDirectory, PrintScreenTakesTheFirstFreeNumber) {
  test::TestPlatform platform;
  platform.display().line(0, 0, 639, 199);
  EXPECT_EQ(platform.print_screen().picture(), "volirex-0001.png");
  EXPECT_EQ(platform.print_screen().picture(), "volirex-0002.png");
  // A file made by other means also occupies its number. With 0002 and 0004 present and 0001
  // removed, the next three pictures fill 1, 3 and 5.
  std::ofstream("volirex-0004.png") << "taken";
  std::filesystem::remove("volirex-0001.png");
  EXPECT_EQ(platform.print_screen().picture(), "volirex-0001.png");
  EXPECT_EQ(platform.print_screen().picture(), "volirex-0003.png");
  EXPECT_EQ(platform.print_screen().picture(), "volirex-0005.png");

  int width = 0, height = 0;
  const auto grey = read_grey_png("volirex-0003.png", width, height);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  // Nothing was drawn since 0003 was written, so the file must still equal the current picture.
  EXPECT_EQ(grey, platform.display().picture());
}

TEST_F(InTemporaryDirectory, WritePngRefusesWhatItCannotWrite) {
  const std::vector<std::uint8_t> grey(4 * 3, 255);
  EXPECT_FALSE(write_png("missing/dir/x.png", grey, 4, 3));
  // 4 x 4 needs 16 bytes and only 12 are given. The refusal must come before the file is created,
  // as the next check shows.
  EXPECT_FALSE(write_png("short.png", grey, 4, 4));  // too few bytes for the size
  EXPECT_FALSE(std::filesystem::exists("short.png"));
  EXPECT_TRUE(write_png("ok.png", grey, 4, 3));
  int width = 0, height = 0;
  EXPECT_EQ(read_grey_png("ok.png", width, height), grey);
}

// ---- shortest_float ---------------------------------------------------------------

TEST(ShortestFloat, Table) {
  // The float nearest to 0.7 is not exactly 0.7, but "0.7" is enough to read it back and no more
  // digits may appear. 16777216 is 2 to the 24th and still comes without an exponent.
  const std::pair<float, const char*> cases[] = {
      {26.0f, "26"},       {-205.0f, "-205"}, {0.7f, "0.7"},     {1E+20f, "1e+20"},
      {-0.5f, "-0.5"},     {1E-07f, "1e-07"}, {0.59f, "0.59"},   {639.0f, "639"},
      {0.0f, "0"},         {16777216.0f, "16777216"}, {-2.375f, "-2.375"}, {0.1f, "0.1"},
  };
  for (auto [value, text] : cases) EXPECT_EQ(shortest_float(value), text);
}

TEST(ShortestFloat, ReadsBackAsTheSameSingle) {
  std::mt19937 random(7);
  // Drawing raw bits rather than values reaches all magnitudes, the very small ones and both signs
  // included.
  std::uniform_int_distribution<std::uint32_t> bits;
  for (int i = 0; i < 20000; ++i) {
    std::uint32_t b = bits(random);
    float f;
    std::memcpy(&f, &b, sizeof f);
    // Infinities and NaN are skipped; a NaN would fail the comparison below even against itself.
    if (!std::isfinite(f)) continue;
    const std::string s = shortest_float(f);
    ASSERT_EQ(std::strtof(s.c_str(), nullptr), f) << s;
  }
}

}  // namespace
}  // namespace vx
