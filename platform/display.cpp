#include "platform/display.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <initializer_list>

#include "glyphs.inc"
#include "platform/failure.h"
#include "platform/float_text.h"

namespace vx {

namespace {

constexpr int kCell = 8;
constexpr int kScrollRows = 24;  // rows 1-24 scroll, row 25 is the status line

// One glyph row's eight pixels (1 for ink), for each of its 256 bit patterns,
// most significant bit on the left: a cell is drawn a row at a time.
using GlyphRow = std::array<std::uint8_t, kCell>;
constexpr std::array<GlyphRow, 256> make_glyph_rows() {
  std::array<GlyphRow, 256> rows{};
  for (unsigned bits = 0; bits < 256; ++bits)
    for (int x = 0; x < kCell; ++x) rows[bits][x] = (bits >> (7 - x)) & 1u;
  return rows;
}
constexpr std::array<GlyphRow, 256> kGlyphRows = make_glyph_rows();

// The nearest pixel of a pixel-space coordinate.
double nearest(double v) { return std::floor(v + 0.5); }

// One record line: the name, then the numbers in shortest form.
std::string entry(const char* name, std::initializer_list<float> values, const char* tail = nullptr) {
  char buffer[160];
  char* p = buffer;
  char* const end = buffer + sizeof buffer;
  for (const char* c = name; *c; ++c) *p++ = *c;
  for (float v : values) {
    *p++ = ' ';
    const std::string text = shortest_text(v);
    for (char c : text)
      if (p < end) *p++ = c;
  }
  if (tail) {
    *p++ = ' ';
    for (const char* c = tail; *c; ++c) *p++ = *c;
  }
  return std::string(buffer, p);
}

}  // namespace

std::string shortest_float(float value) { return shortest_text(value); }

Display::Display()
    : pixels_(kWidth * kHeight, 0), chars_(kColumns * kRows, ' '), text_(kColumns * kRows, 0) {
  // A new screen is a cleared one: its record starts with the window too.
  clear();
}

void Display::reset() {
  left_ = 0.0f;
  bottom_ = 199.0f;
  right_ = 639.0f;
  top_ = 0.0f;
  clear();
}

void Display::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  std::fill(chars_.begin(), chars_.end(), ' ');
  std::fill(text_.begin(), text_.end(), 0);
  row_ = 1;
  column_ = 1;
  wrap_pending_ = false;
  record_.clear();
  record(window_call());
  ++revision_;
}

// ---- text ------------------------------------------------------------------

void Display::locate(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) raise_failure(5, "locate");
  row_ = row;
  column_ = column;
  wrap_pending_ = false;
}

int Display::cursor_row() const {
  // With a wrap pending the cursor is already where the next character goes.
  if (wrap_pending_ && row_ < kScrollRows) return row_ + 1;
  return row_;
}

int Display::cursor_column() const { return wrap_pending_ ? 1 : column_; }

void Display::print(std::string_view text) {
  for (unsigned char code : text) {
    if (wrap_pending_) advance_line();
    put_char(row_, column_, code);
    if (column_ == kColumns) {
      wrap_pending_ = true;
    } else {
      ++column_;
    }
  }
}

void Display::new_line() { advance_line(); }

void Display::advance_line() {
  // A pending wrap and a line end are the same move: a line of exactly 80
  // characters and its line end take one row. On row 25, the status line,
  // the cursor goes back to column 1 of the same row: nothing there scrolls.
  wrap_pending_ = false;
  column_ = 1;
  if (row_ < kScrollRows) {
    ++row_;
  } else if (row_ == kScrollRows) {
    scroll();
  }
}

void Display::check_cell(int row, int column) const {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) raise_failure(5, "cell");
}

std::uint8_t Display::char_at(int row, int column) const {
  check_cell(row, column);
  return chars_[(row - 1) * kColumns + (column - 1)];
}

bool Display::has_text(int row, int column) const {
  check_cell(row, column);
  return text_[(row - 1) * kColumns + (column - 1)] != 0;
}

std::string Display::row_text(int row) const {
  check_cell(row, 1);
  const auto* start = chars_.data() + (row - 1) * kColumns;
  return std::string(start, start + kColumns);
}

void Display::put_char(int row, int column, std::uint8_t code) {
  const int cell = (row - 1) * kColumns + (column - 1);
  chars_[cell] = code;
  text_[cell] = 1;
  const unsigned char* glyph = kGlyphs[code];
  std::uint8_t* p = pixels_.data() + (row - 1) * kCell * kWidth + (column - 1) * kCell;
  for (int y = 0; y < kCell; ++y, p += kWidth) std::memcpy(p, kGlyphRows[glyph[y]].data(), kCell);
  ++revision_;
}

void Display::scroll() {
  std::copy(chars_.begin() + kColumns, chars_.begin() + kScrollRows * kColumns, chars_.begin());
  std::copy(text_.begin() + kColumns, text_.begin() + kScrollRows * kColumns, text_.begin());
  std::fill(chars_.begin() + (kScrollRows - 1) * kColumns, chars_.begin() + kScrollRows * kColumns, ' ');
  std::fill(text_.begin() + (kScrollRows - 1) * kColumns, text_.begin() + kScrollRows * kColumns, 0);
  const int band = kCell * kWidth;  // one text row of pixels
  std::copy(pixels_.begin() + band, pixels_.begin() + kScrollRows * band, pixels_.begin());
  std::fill(pixels_.begin() + (kScrollRows - 1) * band, pixels_.begin() + kScrollRows * band, 0);
  ++revision_;
}

// ---- graphics ----------------------------------------------------------------

void Display::set_window(float left, float bottom, float right, float top) {
  if (left == right || bottom == top) raise_failure(5, "window");
  left_ = left;
  bottom_ = bottom;
  right_ = right;
  top_ = top;
  record(window_call());
}

double Display::to_pixel_x(float x) const {
  return (static_cast<double>(x) - left_) * (kWidth - 1) / (static_cast<double>(right_) - left_);
}

double Display::to_pixel_y(float y) const {
  return (static_cast<double>(y) - top_) * (kHeight - 1) / (static_cast<double>(bottom_) - top_);
}

void Display::set_pixel(int x, int y) {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
  pixels_[y * kWidth + x] = 1;
}

bool Display::pixel(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return false;
  return pixels_[y * kWidth + x] != 0;
}

void Display::line(float x1, float y1, float x2, float y2, std::uint16_t pattern) {
  record({DrawCall::kLine, pattern, {x1, y1, x2, y2}});
  ++revision_;

  double ax = to_pixel_x(x1), ay = to_pixel_y(y1);
  double bx = to_pixel_x(x2), by = to_pixel_y(y2);
  if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;

  // Liang-Barsky against the screen's pixel area, so that only what is on
  // screen reaches the integer rasteriser whatever the coordinates.
  const double dx = bx - ax, dy = by - ay;
  double t0 = 0.0, t1 = 1.0;
  // The edge each parameter came from: 0 none, 1 a vertical edge (x fixed),
  // 2 a horizontal one (y fixed), with the edge's coordinate.
  int edge0 = 0, edge1 = 0;
  double at0 = 0.0, at1 = 0.0;
  auto clip = [&](double p, double q, int kind, double edge) {
    if (p == 0.0) return q >= 0.0;
    const double t = q / p;
    if (p < 0.0) {
      if (t > t1) return false;
      if (t > t0) t0 = t, edge0 = kind, at0 = edge;
    } else {
      if (t < t0) return false;
      if (t < t1) t1 = t, edge1 = kind, at1 = edge;
    }
    return true;
  };
  const double lo = -0.5, hi_x = kWidth - 0.5, hi_y = kHeight - 0.5;
  if (!clip(-dx, ax - lo, 1, lo) || !clip(dx, hi_x - ax, 1, hi_x) || !clip(-dy, ay - lo, 2, lo) ||
      !clip(dy, hi_y - ay, 2, hi_y))
    return;
  // A cut end lies on its edge exactly; its other coordinate is taken from
  // the nearer original end, which keeps a level line at 1E+20 level.
  auto cut = [&](int kind, double edge, double& x, double& y) {
    if (kind == 1) {
      const bool from_a = std::fabs(edge - ax) <= std::fabs(edge - bx);
      x = edge;
      y = from_a ? ay + (edge - ax) * dy / dx : by + (edge - bx) * dy / dx;
    } else if (kind == 2) {
      const bool from_a = std::fabs(edge - ay) <= std::fabs(edge - by);
      y = edge;
      x = from_a ? ax + (edge - ay) * dx / dy : bx + (edge - by) * dx / dy;
    }
  };
  double cx0 = ax, cy0 = ay, cx1 = bx, cy1 = by;
  cut(edge0, at0, cx0, cy0);
  cut(edge1, at1, cx1, cy1);
  // A clipped end on the far edge (639.5, 199.5) belongs to the last pixel.
  auto to_int = [](double v, int size) { return static_cast<int>(std::clamp(nearest(v), 0.0, size - 1.0)); };
  int px = to_int(cx0, kWidth), py = to_int(cy0, kHeight);
  const int ex = to_int(cx1, kWidth), ey = to_int(cy1, kHeight);

  // Bresenham, the pattern carried on pixel by pixel from the first end.
  const int sx = px < ex ? 1 : -1, sy = py < ey ? 1 : -1;
  const int adx = std::abs(ex - px), ady = -std::abs(ey - py);
  int err = adx + ady;
  for (int k = 0;; ++k) {
    if (pattern & (0x8000u >> (k & 15))) pixels_[py * kWidth + px] = 1;
    if (px == ex && py == ey) break;
    const int e2 = 2 * err;
    if (e2 >= ady) {
      err += ady;
      px += sx;
    }
    if (e2 <= adx) {
      err += adx;
      py += sy;
    }
  }
}

void Display::pset(float x, float y) {
  record({DrawCall::kPset, 0, {x, y, 0.0f, 0.0f}});
  ++revision_;
  const double px = nearest(to_pixel_x(x)), py = nearest(to_pixel_y(y));
  if (px >= 0.0 && px < kWidth && py >= 0.0 && py < kHeight) set_pixel(static_cast<int>(px), static_cast<int>(py));
}

void Display::ellipse(float cx, float cy, float radius, float ratio) {
  record({DrawCall::kEllipse, 0, {cx, cy, radius, ratio}});
  ++revision_;

  // The curve's points each go to their nearest pixel. Row j holds the points
  // with y in [j - 0.5, j + 0.5]; over that band each half of the curve spans
  // a run of x, so the runs of neighbouring rows meet and the outline is
  // closed and without gaps. The sign of the radius or ratio does not change
  // the curve.
  const double ox = to_pixel_x(cx), oy = to_pixel_y(cy);
  const double rx = std::fabs(static_cast<double>(radius)) * (kWidth - 1) /
                    std::fabs(static_cast<double>(right_) - left_);
  const double ry = std::fabs(static_cast<double>(ratio)) * rx;
  if (!std::isfinite(ox) || !std::isfinite(oy) || !std::isfinite(rx) || !std::isfinite(ry)) return;

  const double top = oy - ry, bottom = oy + ry;
  const double first = std::max(nearest(top), 0.0), last = std::min(nearest(bottom), kHeight - 1.0);
  if (first > last) return;
  // Half width of the curve at height y.
  auto half_width = [&](double y) {
    if (ry == 0.0) return rx;
    const double d = (y - oy) / ry;
    return rx * std::sqrt(std::max(0.0, 1.0 - d * d));
  };
  auto run = [&](double from, double to, int row) {
    const double a = std::clamp(nearest(from), -1.0, 1.0 * kWidth);
    const double b = std::clamp(nearest(to), -1.0, 1.0 * kWidth);
    for (int x = static_cast<int>(a); x <= static_cast<int>(b); ++x) set_pixel(x, row);
  };
  for (int j = static_cast<int>(first); j <= static_cast<int>(last); ++j) {
    const double y0 = std::max(j - 0.5, top), y1 = std::min(j + 0.5, bottom);
    double w0 = half_width(y0), w1 = half_width(y1);
    double wmin = std::min(w0, w1), wmax = std::max(w0, w1);
    if (y0 <= oy && oy <= y1) wmax = rx;  // the band holds the widest point
    if (ry == 0.0) wmin = 0.0;            // flat: one row from end to end
    run(ox + wmin, ox + wmax, j);
    run(ox - wmax, ox - wmin, j);
  }
}

// ---- record and picture --------------------------------------------------------

Display::DrawCall Display::window_call() const {
  return {DrawCall::kWindow, 0, {left_, bottom_, right_, top_}};
}

std::vector<std::string> Display::drawing_record() const {
  static const char digits[] = "0123456789ABCDEF";
  std::vector<std::string> lines;
  lines.reserve(record_.size());
  for (const DrawCall& c : record_) {
    const float* v = c.values;
    switch (c.kind) {
      case DrawCall::kWindow:
        lines.push_back(entry("window", {v[0], v[1], v[2], v[3]}));
        break;
      case DrawCall::kLine: {
        const std::uint16_t p = c.pattern;
        const char hex[5] = {digits[p >> 12], digits[(p >> 8) & 15], digits[(p >> 4) & 15], digits[p & 15], '\0'};
        lines.push_back(entry("line", {v[0], v[1], v[2], v[3]}, hex));
        break;
      }
      case DrawCall::kPset:
        lines.push_back(entry("pset", {v[0], v[1]}));
        break;
      case DrawCall::kEllipse:
        lines.push_back(entry("ellipse", {v[0], v[1], v[2], v[3]}));
        break;
    }
  }
  return lines;
}

std::vector<std::uint8_t> Display::picture() const {
  std::vector<std::uint8_t> grey(static_cast<std::size_t>(kWidth) * kPictureHeight);
  for (int y = 0; y < kPictureHeight; ++y) {
    const std::uint8_t* src = pixels_.data() + (y * kHeight / kPictureHeight) * kWidth;
    std::uint8_t* dst = grey.data() + static_cast<std::size_t>(y) * kWidth;
    for (int x = 0; x < kWidth; ++x) dst[x] = src[x] ? 0 : 255;
  }
  return grey;
}

}  // namespace vx
