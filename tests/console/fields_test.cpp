/*
 * Feeds scripted keys to the console's entry fields and key wait, and writes to its status row,
 * then checks what a caller and a user would see. Each entry test queues its keys before the call,
 * since the read takes them from the platform, and afterwards compares the result with the beeps,
 * the unread keys or the screen cells. Calls that can change the caller's arguments get named
 * variables; the forms ending in _value take plain values. The status tests need only a display.
 */
#include "console/fields.h"

#include <gtest/gtest.h>

#include "test_platform.h"

namespace vx {
namespace {

using test::TestPlatform;

// Larger than any number the cases type, so getting it back can only mean that nothing was
// entered.
constexpr float kNoEntry = 100000.0f;
constexpr int kRow = 5;
constexpr int kColumn = 10;

// Screen columns count from 1 and string positions from 0: column 10 starts at position 9. A
// column of 0 would make substr throw.
std::string cells(const Display& display, int row, int column, int count) {
  return display.row_text(row).substr(column - 1, count);
}

struct NumberCase {
  const char* keys;
  float length;
  float result;
  int beeps;
  const char* screen;  // the field's cells afterwards, one beyond
};

// In "1.2.5" the second point beeps and is dropped, and the 5 still lands behind the 2: 1.25 with
// one beep.
TEST(ReadNumberField, Entries) {
  const NumberCase cases[] = {
      {"123", 3, 123.0f, 0, "123 "},           // full: no Enter needed
      {"12\r", 5, 12.0f, 0, "12___ "},         // underscores stay behind
      {"1-2\r", 5, 12.0f, 1, "12___ "},        // "-" only as first character
      {"-7\r", 5, -7.0f, 0, "-7___ "},
      {"1.2.5\r", 6, 1.25f, 1, "1.25__ "},     // a second point beeps
      {"1.\b.5\r", 5, 1.5f, 0, "1.5__ "},      // rubbing out the point frees it
      {"\b\r", 4, kNoEntry, 1, "____ "},       // Backspace on an empty field
      {"123\b4\r", 5, 124.0f, 0, "124__ "},
      {"45\x1b", 5, kNoEntry, 0, "45___ "},   // Esc drops what was typed
      {"\r", 5, kNoEntry, 0, "_____ "},
      {"-\r", 5, 0.0f, 0, "-____ "},           // a sign alone reads as 0
      {".\r", 5, 0.0f, 0, ".____ "},
      {"-.\r", 5, 0.0f, 0, "-.___ "},
      {"12.\r", 5, 12.0f, 0, "12.__ "},
      {"-.5\r", 5, -0.5f, 0, "-.5__ "},
      {"a7+ \r", 5, 7.0f, 3, "7____ "},        // letters and the like beep
      {"0.1", 3, 0.1f, 0, "0.1 "},
  };
  for (const auto& c : cases) {
    TestPlatform p(c.keys);
    // Set anew for each case, because the call takes them by reference and can write to them.
    float row = kRow, column = kColumn, length = c.length, noEntry = kNoEntry;
    EXPECT_EQ(read_number_field(p, row, column, length, noEntry), c.result) << c.keys;
    EXPECT_EQ(p.beeps, c.beeps) << c.keys;
    // Nothing left over shows that the closing Enter or Esc was consumed too.
    EXPECT_EQ(p.keys_left(), 0u) << c.keys;
    EXPECT_EQ(cells(p.display(), kRow, kColumn, static_cast<int>(c.length) + 1), c.screen) << c.keys;
  }
}

TEST(ReadNumberField, KeyWithoutCharacterBeeps) {
  TestPlatform p;
  p.type_key(kInvalidKey);
  p.type("8\r");
  EXPECT_EQ(read_number_field_value(p, kRow, kColumn, 3, kNoEntry), 8.0f);
  EXPECT_EQ(p.beeps, 1);
}

// 2.9 becomes 2, in the caller's variable as well, so the second 9 fills the field and no Enter is
// needed.
TEST(ReadNumberField, LengthKeepsItsWholePart) {
  TestPlatform p("99");
  float row = kRow, column = kColumn, length = 2.9f, noEntry = kNoEntry;
  EXPECT_EQ(read_number_field(p, row, column, length, noEntry), 99.0f);
  EXPECT_EQ(length, 2.0f);
  EXPECT_EQ(cells(p.display(), kRow, kColumn, 3), "99 ");
}

// 0.6 is cut to 0: the no-entry value comes back without waiting for a key or drawing an
// underscore.
TEST(ReadNumberField, LengthZeroReadsNothing) {
  TestPlatform p("5\r");
  float row = kRow, column = kColumn, length = 0.6f, noEntry = -1.0f;
  EXPECT_EQ(read_number_field(p, row, column, length, noEntry), -1.0f);
  EXPECT_EQ(length, 0.0f);
  EXPECT_EQ(p.waits, 0);
  EXPECT_FALSE(p.display().has_text(kRow, kColumn));
}

// Esc returns kEscapeKey in place of the typed text, while Enter on an untouched field returns an
// empty string.
TEST(ReadTextField, Entries) {
  struct Case {
    const char* keys;
    float length;
    std::string result;
    int beeps;
    const char* screen;
  };
  const Case cases[] = {
      {"Sensor 510 X vg ext\r", 20, "Sensor 510 X vg ext", 0, "Sensor 510 X vg ext_ "},
      {"ab\bc\r", 4, "ac", 0, "ac__ "},
      {"\b\r", 3, "", 1, "___ "},
      {"\r", 3, "", 0, "___ "},
      {"ab\x1b", 4, kEscapeKey, 0, "ab__ "},
      {"-.?A", 4, "-.?A", 0, "-.?A "},  // no filtering, full ends it
  };
  for (const auto& c : cases) {
    TestPlatform p(c.keys);
    float row = kRow, column = kColumn, length = c.length;
    EXPECT_EQ(read_text_field(p, row, column, length), c.result) << c.keys;
    EXPECT_EQ(p.beeps, c.beeps) << c.keys;
    EXPECT_EQ(p.keys_left(), 0u) << c.keys;
    EXPECT_EQ(cells(p.display(), kRow, kColumn, static_cast<int>(c.length) + 1), c.screen) << c.keys;
  }
}

TEST(ReadTextField, TwentyCharactersEndTheEntry) {
  TestPlatform p("Twenty characters!!!X");
  float row = kRow, column = kColumn, length = 20.0f;
  EXPECT_EQ(read_text_field(p, row, column, length), "Twenty characters!!!");
  EXPECT_EQ(p.keys_left(), 1u);  // the 21st key is never read
}

TEST(ReadTextField, KeyWithoutCharacterBeepsAndIsDropped) {
  TestPlatform p;
  p.type("a");
  p.type_key(kInvalidKey);
  p.type("b\r");
  EXPECT_EQ(read_text_field_value(p, kRow, kColumn, 5), "ab");
  EXPECT_EQ(p.beeps, 1);
}

TEST(WaitKey, LowerCasesLettersOnly) {
  struct Case {
    int key;
    // A std::string, so that the one-character NUL result for kInvalidKey can be told from an
    // empty one.
    std::string menuKey;
  };
  // '[' directly follows 'Z' in ASCII and so tests the upper end of the letter range.
  const Case cases[] = {
      {'P', "p"}, {'x', "x"}, {'Z', "z"}, {'[', "["}, {'3', "3"},
      {144, "\x90"},  // É stays as it is
      {kKeyEsc, kEscapeKey},
      {kInvalidKey, std::string(1, '\0')},
  };
  for (const auto& c : cases) {
    TestPlatform p;
    p.type_key(c.key);
    FlightData d;
    wait_key(p, d);
    EXPECT_EQ(d.menuKey, c.menuKey) << c.key;
  }
}

TEST(ShowStatus, LongTextIsCutInTheCallersVariable) {
  Display display;
  std::string text(85, 'x');
  // A running alphabet instead of one repeated letter, so that text cut at the wrong end would not
  // match.
  for (int i = 0; i < 85; ++i) text[i] = static_cast<char>('a' + i % 26);
  const std::string first79 = text.substr(0, 79);
  show_status(display, text);
  EXPECT_EQ(text, first79);
  EXPECT_EQ(display.row_text(25).substr(0, 79), first79);
  EXPECT_FALSE(display.has_text(25, 80));

  // One character over the limit, the shortest text that gets cut.
  std::string eighty(80, 'y');
  show_status(display, eighty);
  EXPECT_EQ(eighty.size(), 79u);
}

TEST(ShowStatus, ClearsTheRowAndKeepsTheCursor) {
  Display display;
  // Fills the row first, so that the shorter text after it has something to clear up to column 79.
  show_status_value(display, std::string(79, '#'));
  display.locate(3, 7);
  display.print("ab");
  show_status_value(display, "  taper une touche");
  // Must continue at column 9, right behind "ab", although the status was written in between.
  display.print("cd");
  EXPECT_EQ(cells(display, 3, 7, 4), "abcd");
  EXPECT_EQ(cells(display, 25, 1, 20), "  taper une touche  ");
  EXPECT_EQ(cells(display, 25, 79, 1), " ");

  std::string empty;
  show_status(display, empty);
  EXPECT_EQ(display.row_text(25), std::string(80, ' '));
}

}  // namespace
}  // namespace vx
