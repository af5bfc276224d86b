#pragma once
// Keyboard entry: the numeric and text fields drawn in place, the wait for
// one menu key, and the status line on row 25. Enter confirms, Esc abandons,
// Backspace corrects; a refused key beeps and does nothing else.

#include <string>

#include "model/flight_data.h"
#include "platform/platform.h"

namespace vx {

// A number typed into `length` underscores at (row, column). Returns noEntry
// on Esc or when nothing was typed. length is left holding its whole part.
float read_number_field(Platform& platform, float& row, float& column, float& length,
                        float& noEntry);
// The same for constant positions and lengths.
float read_number_field_value(Platform& platform, float row, float column, float length,
                              float noEntry);

// A text typed into `length` underscores, any character accepted. Returns
// the one-character Esc text on Esc. length is left holding its whole part.
std::string read_text_field(Platform& platform, float& row, float& column, float& length);
std::string read_text_field_value(Platform& platform, float row, float column, float length);

// One key, A-Z lower-cased, into menuKey. A key without a character stays
// code 0, which no menu letter matches.
void wait_key(Platform& platform, FlightData& d);

// The text on row 25, columns 1-79; the cursor stays where it was. A text of
// 80 characters or more is cut to 79 in the caller's variable.
void show_status(Display& display, std::string& text);
void show_status_value(Display& display, std::string text);

}  // namespace vx
