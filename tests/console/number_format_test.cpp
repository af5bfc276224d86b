#include "console/number_format.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vx {
namespace {

struct TextCase {
  float value;
  const char* text;
};

TEST(NumberText, DisplayForm) {
  const TextCase cases[] = {
      {35.0f, " 35"},
      {-206.0f, "-206"},
      {0.25f, " .25"},
      {1.25e8f, " 1.25E+08"},
      {1000000.0f, " 1000000"},
      {0.01234567f, " 1.234567E-02"},  // the single is 0.0123456697...
      {1e-8f, " 1E-08"},
      {1e7f, " 1E+07"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {-0.5f, "-.5"},
      {0.05f, " .05"},
      {12.5f, " 12.5"},
      {206.25f, " 206.25"},
      {1e-7f, " .0000001"},    // 9.99999997e-08 rounds up to 1E-07, still fixed
      {5.5e-7f, " 5.5E-07"},   // e = -8 is outside the fixed range
      {0.1f, " .1"},           // 0.100000001490116...
      {12.3f, " 12.3"},
      {-180.456f, "-180.456"},
      {16777215.0f, " 1.677722E+07"},
      {9999999.0f, " 9999999"},
      // Halves upward on the exact value: 1234568.5 is exact in a single.
      {1234568.5f, " 1234569"},
      {-1234568.5f, "-1234569"},
      // 0.00999999977648... : seven nines and a carry into a new digit.
      {0.01f, " .01"},
      // 1.000000476837...: the eighth digit is 4. Rounding to 8 digits first
      // would make it 5 and round up a second time.
      {1.00000048f, " 1"},
      {1.0000006f, " 1.000001"},  // 1.000000596...: the eighth digit is 5
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.text;
}

struct FixedCase {
  float width, decimals, value;
  const char* text;
};

TEST(FormatFixed, FixedForm) {
  const FixedCase cases[] = {
      {5, 2, 12.345f, "12.35"},
      {7, 2, -180.456f, "-180.46"},
      {5, 2, 0.5f, " 0.50"},
      {5, 1, 0.04f, "  0.0"},
      {3, 0, 45.0f, " 45"},
      {2, 0, 120.0f, "**"},
      {4, 0, 2.7f, "   2"},
      {4, 0, -2.7f, "  -2"},
      {1, 0, 0.7f, "0"},
      {3, 0, -0.4f, " -0"},
      {5, 2, 123.456f, "*****"},
      {0, 2, 12.5f, ""},
      {0, 0, 0.0f, ""},
      {5, 2, 0.004f, " 0.00"},
      {5, 2, -0.004f, " 0.00"},  // rounds to a zero without sign
      {3, 0, 9.99f, "  9"},      // no decimals, no rounding
      {6, 3, 1.5f, " 1.500"},
      {5, 2, -1.5f, "-1.50"},
      {5, 2, -0.5f, "-0.50"},
      {4, 1, 4.0f, " 4.0"},
      {6, 2, -2.345f, " -2.35"},  // the single lies just below -2.345
      {5, 2, 0.125f, " 0.13"},
      {5, 2, -0.125f, "-0.12"},
      // Seven significant digits: the second decimal of 123456.78 is gone.
      {10, 2, 123456.78f, " 123456.80"},
      // Display form with an exponent: the field shows the value or stars.
      {12, 0, 1.25e8f, "   125000000"},
      {5, 0, 1.25e8f, "*****"},
      {5, 0, 1e-8f, "    0"},
      {5, 2, 1e-8f, " 0.00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(format_fixed_value(c.width, c.decimals, c.value), c.text)
        << c.width << " " << c.decimals << " " << c.value;
  }
}

TEST(FormatFixed, WritesTheRoundedValueBack) {
  struct Case {
    float decimals, value, stored;
  };
  const Case cases[] = {
      {1, 12.34f, 12.3f},
      {2, -2.345f, -2.35f},
      {2, 0.125f, 0.13f},
      {2, -0.125f, -0.12f},
      {2, 88.0f * 26.0f / 219.0f, 10.45f},
      {0, 9.99f, 9.99f},  // no decimals: left alone
  };
  for (const auto& c : cases) {
    float v = c.value;
    format_fixed(5, c.decimals, v);
    EXPECT_EQ(v, c.stored) << c.value;
  }
  float zero = -0.004f;
  format_fixed(5, 2, zero);
  EXPECT_EQ(zero, 0.0f);
  EXPECT_FALSE(std::signbit(zero));

  float kept = 12.34f;
  format_fixed_value(5, 1, kept);
  EXPECT_EQ(kept, 12.34f);
}

class DisplayNumber : public ::testing::Test {
 protected:
  // Text of a row from a column on, trailing spaces kept.
  std::string cells(int row, int column, int count) const {
    return display.row_text(row).substr(column - 1, count);
  }
  Display display;
};

TEST_F(DisplayNumber, StaysAfterTheTrailingSpace) {
  display.locate(3, 1);
  display.print(" @ ");
  display_number(display, 35.0f);
  display.print(" mph");
  EXPECT_EQ(cells(3, 1, 12), " @  35  mph ");
  EXPECT_EQ(display.cursor_row(), 3);
  EXPECT_EQ(display.cursor_column(), 12);
}

TEST_F(DisplayNumber, LineEndGoesToTheNextRow) {
  display.locate(3, 10);
  display_number(display, -206.0f, Separator::LineEnd);
  EXPECT_EQ(cells(3, 10, 5), "-206 ");
  EXPECT_EQ(display.cursor_row(), 4);
  EXPECT_EQ(display.cursor_column(), 1);
}

TEST_F(DisplayNumber, NextZone) {
  struct Case {
    int start;    // column where " 5 " begins
    int row, column;  // where the cursor ends
  };
  const Case cases[] = {
      {1, 5, 15},   // ends in column 4
      {12, 5, 29},  // ends exactly at the start of zone 15
      {38, 5, 43},
      {40, 5, 57},  // ends exactly at the start of zone 43
      {53, 5, 57},  // ends in column 56: the last zone still fits
      {54, 6, 1},   // ends in column 57: no zone of 14 left on the row
      {70, 6, 1},
  };
  for (const auto& c : cases) {
    display.clear();
    display.locate(5, c.start);
    display_number(display, 5.0f, Separator::NextZone);
    EXPECT_EQ(display.cursor_row(), c.row) << c.start;
    EXPECT_EQ(display.cursor_column(), c.column) << c.start;
  }
}

TEST_F(DisplayNumber, ZonesLineUpAColumnOfNumbers) {
  display.locate(1, 1);
  for (float v : {1.5f, -20.0f, 300.0f, 4e-3f, 5.0f, 6.0f}) display_number(display, v, Separator::NextZone);
  EXPECT_EQ(display.row_text(1).substr(0, 60),
            " 1.5          -20            300           .004          5  ");
  EXPECT_EQ(cells(2, 1, 3), " 6 ");
}

TEST_F(DisplayNumber, TextThatDoesNotFitStartsOnTheNextRow) {
  display.locate(7, 77);  // "-206 " needs 5 columns, 4 are left
  display_number(display, -206.0f);
  EXPECT_FALSE(display.has_text(7, 77));
  EXPECT_EQ(cells(8, 1, 5), "-206 ");
  EXPECT_EQ(display.cursor_row(), 8);
  EXPECT_EQ(display.cursor_column(), 6);

  display.locate(10, 76);  // exactly 5 left: written on the row
  display_number(display, -206.0f);
  EXPECT_EQ(cells(10, 76, 5), "-206 ");
  EXPECT_FALSE(display.has_text(11, 1));
}

TEST_F(DisplayNumber, EndingInColumn80ThenNextZone) {
  display.locate(24, 76);
  display_number(display, -206.0f, Separator::NextZone);
  // The wrap from row 24 scrolls, then the cursor goes to the second zone.
  EXPECT_EQ(cells(23, 76, 5), "-206 ");
  EXPECT_EQ(display.cursor_row(), 24);
  EXPECT_EQ(display.cursor_column(), 15);
}

}  // namespace
}  // namespace vx
