#pragma once
// Scales of the graphs in the unit shown: marks at round values of that unit
// (2, 10 and 20 km/h where mph has 1, 5 and 10), placed on the data's axis.

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "console/units.h"

namespace vx {

// A scale's small marks, and every how far a middle and a long one fall.
struct ScaleSteps {
  float step, middle, major;
};

// The steps in the unit shown for a scale the data's unit marks with
// `data`: the same steps in the data's own unit, else the nearest of 1, 2
// and 5 times a power of ten, each a multiple of the one before.
ScaleSteps shown_steps(Quantity q, ScaleSteps data);

// Whether a whole value falls on a multiple of n (of step, for whole values
// held as floats): the scale loops' exact tests for their longer marks.
inline bool multiple_of(int value, int n) { return value % n == 0; }
bool multiple_of(float wholeValue, float step);

struct ScaleMark {
  float at;     // in the data's unit, where the mark stands on the axis
  float shown;  // its value in the unit shown
  int size;     // 0 small, 1 middle, 2 long
};
// The marks from `from` to `to` (data's unit, either way round), from 0 out.
std::vector<ScaleMark> shown_marks(Quantity q, ScaleSteps data, float from, float to);

// The text cell (1-80) of an x on a window from left to right across the
// screen.
int cell_of(float x, float left, float right);

// The row under a speed axis from left to right (mph): the long marks'
// values, each ending in its mark's cell, the unit after them, then the
// caption. In the data's own unit, 20 and 30 as the screens always had.
std::string speed_axis_caption(float left, float right, const std::string& caption);

// The unit of a scale's title, short: " pi." for feet, " mi." for miles.
std::string unit_short(Quantity q);

// The end of a scale's title after its "(": the step in the unit shown,
// right-justified in `width`, its short unit and " )": "  500 pi. )".
std::string scale_title(Quantity q, float dataStep, int width);

// A row of column headings, each text ending in its column (1-80).
std::string headings_row(std::initializer_list<std::pair<std::string, int>> texts);
// The unit's name alone, without the space before it: "mph", "pieds".
std::string unit_name(Quantity q);
// The unit after a number, padded to `width` where it is shorter, so that
// the columns of a table stay where they are.
std::string unit_text_in(Quantity q, std::size_t width);

// A whole or decimal value of a scale as the titles write it: 500, 0.5.
std::string scale_value_text(float shown);

}  // namespace vx
