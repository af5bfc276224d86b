/*
 * Turns scale steps given in the data's unit into round steps of the unit shown, and builds the
 * marks, captions and titles from them. shown_steps chooses the steps, shown_marks counts marks
 * along the axis with them, and speed_axis_caption places the labels of the long marks through
 * cell_of. When the unit shown is the data's own, the steps pass through unchanged and the speed
 * caption is a fixed text. The remaining functions format units and headings for titles and
 * tables.
 */
#include "console/scales.h"

#include <algorithm>
#include <cmath>

#include "console/language.h"
#include "console/number_format.h"
#include "platform/display.h"

namespace vx {

namespace {

// The value of 1, 2 or 5 times a power of ten nearest to x, on a log scale.
float nice(float x) {
  // The power of ten at or just below x, which must be positive for the logarithm.
  const float p = std::pow(10.0f, std::floor(std::log10(x)));
  float best = p;
  // 10 is among the candidates so that a value high in its decade can reach the next one: 8.05 is
  // nearer to 10 than to 5 by ratio. On a tie the smaller stays.
  for (float m : {1.0f, 2.0f, 5.0f, 10.0f})
    if (std::fabs(std::log(m * p / x)) < std::fabs(std::log(best / x))) best = m * p;
  return best;
}

// The multiple of base by 1, 2, 5 or 10 (and on by tens) nearest to x.
float nice_multiple(float x, float base) {
  // Starts at base itself, so the result is never below base and is a whole multiple of it, up to
  // 5000 times.
  float best = base;
  for (float p = 1.0f; p <= 1000.0f; p *= 10.0f)
    for (float m : {1.0f, 2.0f, 5.0f})
      if (std::fabs(std::log(m * p * base / x)) < std::fabs(std::log(best / x))) best = m * p * base;
  return best;
}

}  // namespace

bool multiple_of(float wholeValue, float step) { return std::fmod(wholeValue, step) == 0.0f; }

ScaleSteps shown_steps(Quantity q, ScaleSteps data) {
  const float f = unit_factor(units().of(q));
  if (f == 1.0f) return data;
  ScaleSteps s;
  // Each step is built on the one before, which keeps the ratios whole for shown_marks. Steps 1, 5
  // and 10 mph are 1.61, 8.05 and 16.09 km/h: 1.61 goes to 2, 8.05 to 10 (5 times 2) and 16.09 to
  // 20 (2 times 10).
  s.step = nice(data.step * f);
  s.middle = nice_multiple(data.middle * f, s.step);
  s.major = nice_multiple(data.major * f, s.middle);
  return s;
}

std::vector<ScaleMark> shown_marks(Quantity q, ScaleSteps data, float from, float to) {
  const ScaleSteps s = shown_steps(q, data);
  const float lo = to_shown(q, std::min(from, to)), hi = to_shown(q, std::max(from, to));
  std::vector<ScaleMark> marks;
  // Counted in whole steps so that the multiple tests are exact.
  const long long first = static_cast<long long>(std::ceil(lo / s.step - 1e-4f));
  // The small tolerance keeps a mark that falls right on an end of the axis when the conversion
  // lands slightly beside it.
  const long long last = static_cast<long long>(std::floor(hi / s.step + 1e-4f));
  // Both must come out at 1 or more, as they divide below; so middle and major may not be smaller
  // than step.
  const long long perMiddle = std::llround(s.middle / s.step), perMajor = std::llround(s.major / s.step);
  // The count is capped at 10000 marks in case the step is tiny for the range.
  for (long long k = first; k <= last && k - first < 10000; ++k) {
    const float shown = static_cast<float>(k) * s.step;
    // The longest size is tested first, since a major mark is also a middle one. With 2, 10 and 20
    // km/h, k = 5 is 10 km/h and middle, k = 10 is 20 km/h and long; 0 is long too.
    const int size = k % perMajor == 0 ? 2 : k % perMiddle == 0 ? 1 : 0;
    marks.push_back({from_shown(q, shown), shown, size});
  }
  return marks;
}

int cell_of(float x, float left, float right) {
  // left and right must differ. An x outside the window is held in the first or last cell by the
  // clamp below.
  const double px = (static_cast<double>(x) - left) / (static_cast<double>(right) - left) * (Display::kWidth - 1);
  return std::clamp(static_cast<int>(std::floor(px / 8.0)) + 1, 1, Display::kColumns);
}

std::string speed_axis_caption(float left, float right, const std::string& caption) {
  if (unit_factor(units().speed) == 1.0f) return "       20                  30" + unit_text(Quantity::speed) + caption;
  std::string row(Display::kColumns, ' ');
  std::string text = caption;
  text.erase(0, text.find_first_not_of(' '));
  const std::string unit = unit_text(Quantity::speed);
  int end = 0;  // the last cell written
  for (const ScaleMark& m : shown_marks(Quantity::speed, {1.0f, 5.0f, 10.0f}, left, right)) {
    if (m.size != 2) continue;
    const std::string label = scale_value_text(m.shown);
    const int last = cell_of(m.at, left, right);
    // A label is skipped if it would not leave a blank cell after the previous one; with end still
    // 0, the first label has to start at cell 2 or later.
    const int first = last - static_cast<int>(label.size()) + 1;
    // The labels leave the right part of the row to the caption.
    if (first <= end + 1 || last + static_cast<int>(unit.size() + 2 + text.size()) > Display::kColumns) continue;
    row.replace(static_cast<std::size_t>(first - 1), label.size(), label);
    end = last;
  }
  row.replace(static_cast<std::size_t>(end), unit.size(), unit);
  end += static_cast<int>(unit.size());
  // The caption starts at column 47, or further right if the unit reaches that far, with one blank
  // cell between them.
  const int at = std::max(end + 2, 47);
  row.resize(static_cast<std::size_t>(at - 1), ' ');
  row += text;
  if (row.size() > 80) row.resize(80);
  // Trailing spaces are left off, as the caption ends its row.
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

std::string unit_short(Quantity q) {
  switch (units().of(q)) {
    case Unit::feet: return tr(" pi.");
    case Unit::miles: return tr(" mi.");
    case Unit::fpm: return tr(" pi./min.");
    default: return unit_text(q);
  }
}

std::string scale_title(Quantity q, float dataStep, int width) {
  // Only the small step is used, so the same value fills all three places. 500 feet shown in
  // metres is 152.4, which gives 200.
  const float step = shown_steps(q, {dataStep, dataStep, dataStep}).step;
  std::string value = scale_value_text(step);
  if (static_cast<int>(value.size()) < width) value.insert(0, static_cast<std::size_t>(width) - value.size(), ' ');
  return value + unit_short(q) + " )";
}

std::string headings_row(std::initializer_list<std::pair<std::string, int>> texts) {
  std::string row;
  for (const auto& [text, end] : texts) {
    // end counts columns from 1 and start is an offset from 0: a 3-letter text ending in column 10
    // starts at offset 7. A text that would touch the previous one moves right, past its column,
    // to leave a blank.
    const int start = std::max(end - static_cast<int>(text.size()), static_cast<int>(row.size()) + 1);
    row.resize(static_cast<std::size_t>(start), ' ');
    row += text;
  }
  return row;
}

// Relies on the unit text beginning with its space; on an empty text substr would throw.
std::string unit_name(Quantity q) { return unit_text(q).substr(1); }

std::string unit_text_in(Quantity q, std::size_t width) {
  std::string t = unit_text(q);
  if (t.size() < width) t.resize(width, ' ');
  return t;
}

std::string scale_value_text(float shown) {
  std::string t = number_text(shown);
  t.erase(0, t.find_first_not_of(' '));
  // number_text writes .5 for a half; a scale reads better with its zero.
  if (t.rfind(".", 0) == 0) t = "0" + t;
  // substr(1) drops the minus already written in front: "-.5" becomes "-0.5".
  if (t.rfind("-.", 0) == 0) t = "-0" + t.substr(1);
  return t;
}

}  // namespace vx
