#pragma once
// The screen: one 640 x 200 one-bit framebuffer with the 80 x 25 text grid of
// 8 x 8 cells over it. Text is drawn into the framebuffer cell by cell and
// kept in the grid; graphics set pixels over whatever is there. Every drawing
// call since the last clear is recorded for the headless dumps.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vx {

class Display {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 200;
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;
  static constexpr int kPictureHeight = 480;  // pictures are shown at 4:3

  Display();

  // Clears text, pixels and the drawing record; the cursor goes to row 1,
  // column 1. The world window stays as it was.
  void clear();
  // The screen as a program finds it when it starts: cleared, with the
  // physical window (x 0..639, y 0..199 from the top).
  void reset();

  // Text. Rows and columns count from 1; a cell outside the grid fails with 5.
  void locate(int row, int column);
  int cursor_row() const;
  int cursor_column() const;
  // Writes code page 437 bytes at the cursor. Reaching column 80 wraps to
  // column 1 of the next row; a wrap or line end on row 24 scrolls rows 1-24
  // (text and pixels) up one row. Row 25 never scrolls: there a wrap or line
  // end goes back to column 1 of row 25. The wrap after column 80 waits for
  // the next character, so 80 characters and a line end take one row; while
  // it waits the cursor reads as column 1 of the row it will go to.
  void print(std::string_view text);
  // Text from a cell on: locate, then print.
  void print_at(int row, int column, std::string_view text) {
    locate(row, column);
    print(text);
  }
  void new_line();
  // The character of a cell (a space where nothing was written) and whether
  // text was written there since the last clear.
  std::uint8_t char_at(int row, int column) const;
  bool has_text(int row, int column) const;
  // The 80 code page 437 bytes of a row.
  std::string row_text(int row) const;

  // Graphics in world coordinates, y upward: left x on pixel column 0, right x
  // on column 639, bottom y on pixel row 199, top y on row 0. Two equal x or
  // two equal y fail with 5.
  void set_window(float left, float bottom, float right, float top);
  // A line with a 16-bit dash pattern, most significant bit first, carried on
  // pixel by pixel from its first end; clipped in floating point first.
  void line(float x1, float y1, float x2, float y2, std::uint16_t pattern = 0xFFFF);
  void pset(float x, float y);
  // Centre and horizontal radius in world units; ratio of the vertical to the
  // horizontal radius in screen pixels.
  void ellipse(float cx, float cy, float radius, float ratio);

  bool pixel(int x, int y) const;  // x 0..639, y 0..199 from the top
  // All pixels, row by row from the top, 1 for ink (a display shows them as they are).
  const std::uint8_t* pixels() const { return pixels_.data(); }
  // The drawing record: the window in force at the last clear, then every
  // call since, one line each ("window ...", "line ... PATTERN", "pset ...",
  // "ellipse ...").
  // Formatted only when asked for: the calls are kept as numbers.
  std::vector<std::string> drawing_record() const;
  // Changes whenever anything on screen changes (backends redraw on it).
  std::uint64_t revision() const { return revision_; }

  // The picture: 640 x 480 grey bytes, row by row, each output row showing
  // framebuffer row floor(y * 200 / 480); 0 = ink, 255 = paper.
  std::vector<std::uint8_t> picture() const;

 private:
  void put_char(int row, int column, std::uint8_t code);
  void advance_line();
  void check_cell(int row, int column) const;
  double to_pixel_x(float x) const;  // world to pixel space, not rounded
  double to_pixel_y(float y) const;
  void scroll();
  void set_pixel(int x, int y);
  // One drawing call as passed: formatting it waits for a dump.
  struct DrawCall {
    enum Kind : std::uint8_t { kWindow, kLine, kPset, kEllipse } kind;
    std::uint16_t pattern;
    float values[4];
  };
  void record(const DrawCall& call) { record_.push_back(call); }
  DrawCall window_call() const;

  std::vector<std::uint8_t> pixels_;  // 640 x 200, 0 or 1
  std::vector<std::uint8_t> chars_;   // 80 x 25
  std::vector<std::uint8_t> text_;    // 80 x 25, 1 where text was written
  int row_ = 1;
  int column_ = 1;
  bool wrap_pending_ = false;  // column 80 written, the wrap waits for the next character
  float left_ = 0.0f, bottom_ = 199.0f, right_ = 639.0f, top_ = 0.0f;
  std::vector<DrawCall> record_;
  std::uint64_t revision_ = 0;
};

// Shortest text that reads back as the same single: 26, -205, 0.7, 1e+20.
std::string shortest_float(float value);

// How large a picture prints: pixels per metre across and down (PNG pHYs).
struct PngResolution {
  unsigned x_per_metre;
  unsigned y_per_metre;
};

// The screen's pictures (print-screen and dump) print at the ring drawing's
// 9 x 4.75 inches, so that a ring drawn on screen prints at its true size.
inline constexpr PngResolution kPrintScreenResolution{2800, 3978};

// Writes a grey picture as a two-colour PNG (grey 128 and up is paper, below
// is ink), with its print size when given; false, and no file left, when it
// cannot be written (through FileSystem::write, as every file). A new
// picture takes its name only where nothing has it, never through a link;
// otherwise (the headless dumps) a file there is replaced, unflushed.
enum class PngTarget { replace, create_new };
// The same picture as a PNG file's bytes, for a writer of its own; false when
// it cannot be encoded.
bool png_bytes(const std::vector<std::uint8_t>& grey, int width, int height, const PngResolution* resolution,
               std::vector<std::uint8_t>& bytes);
bool write_png(const std::string& path, const std::vector<std::uint8_t>& grey, int width, int height,
               const PngResolution* resolution = nullptr, PngTarget target = PngTarget::replace);

}  // namespace vx
