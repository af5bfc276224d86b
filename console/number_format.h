#pragma once
// The two written forms of a number: the display form (7 significant digits,
// sign place, no leading zero before the point) and the fixed form of the
// aligned panels and tables.

#include <string>

#include "platform/display.h"

namespace vx {

// Display form: "-" or a space, then the value to 7 significant digits,
// halves upward: " 35", "-206", " .25", " 1.25E+08". No trailing space.
std::string number_text(float value);

// Right-justified in exactly `width` characters with `decimals` decimals;
// "*" across the field when it does not fit. With decimals the caller's
// variable keeps the rounded value.
std::string format_fixed(float width, float decimals, float& value);
// The same on a copy, for constants and expressions: nothing is written back.
std::string format_fixed_value(float width, float decimals, float value);

// The print zones of the text rows: 14 columns each, from column 1; past
// the last one's start a zone move goes to the next row.
constexpr int kPrintZoneWidth = 14;
constexpr int kLastPrintZone = 57;

// What follows a number written at the cursor.
enum class Separator {
  Stay,      // the next text follows on the same row
  LineEnd,   // column 1 of the next row
  NextZone,  // start of the next 14-column print zone (1, 15, 29, 43, 57)
};

// Writes number_text and one space at the cursor, on the next row first when
// they do not fit on this one, then applies the separator.
void display_number(Display& display, float value, Separator separator = Separator::Stay);

}  // namespace vx
