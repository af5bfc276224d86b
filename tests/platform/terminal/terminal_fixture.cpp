// Runs the terminal backend on a known screen for the tmux tests.
//
//   terminal_fixture DIR
//
// Draws text rows and a few lines, then writes into DIR: screen.txt (the 25
// text rows, UTF-8), text.txt (25 rows of 80 '#' where a cell holds text, '.'
// elsewhere), pixels.txt (200 rows of 640 '0' / '1'), pid. Then reads keys and
// appends each code to keys.log, acting on some:
//   q quit   f a failure (53)   x exit(3)   u an uncaught exception
//   b beep   r new text on row 5
// "ready N" goes to events.log each time the files show the screen the next
// read draws, N counting from 1.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "platform/program.h"

namespace {

std::string dir;

void append(const std::string& file, const std::string& line) {
  std::ofstream out(dir + "/" + file, std::ios::app);
  out << line << '\n';
}

void write_screen(const vx::Display& display) {
  static int count = 0;
  {
    std::ofstream out(dir + "/screen.txt", std::ios::binary | std::ios::trunc);
    for (int row = 1; row <= vx::Display::kRows; ++row) out << vx::cp437_to_utf8(display.row_text(row)) << '\n';
  }
  {
    std::ofstream out(dir + "/text.txt", std::ios::binary | std::ios::trunc);
    for (int row = 1; row <= vx::Display::kRows; ++row) {
      for (int column = 1; column <= vx::Display::kColumns; ++column)
        out << (display.has_text(row, column) ? '#' : '.');
      out << '\n';
    }
  }
  {
    std::ofstream out(dir + "/pixels.txt", std::ios::binary | std::ios::trunc);
    for (int y = 0; y < vx::Display::kHeight; ++y) {
      for (int x = 0; x < vx::Display::kWidth; ++x) out << (display.pixel(x, y) ? '1' : '0');
      out << '\n';
    }
  }
  append("events.log", "ready " + std::to_string(++count));
}

std::string cp437(const char* utf8) { return vx::utf8_to_cp437(utf8).value(); }

class FixtureProgram : public vx::Program {
 public:
  explicit FixtureProgram(vx::Platform& platform) : platform_(platform) {}

  vx::ProgramExit run() override {
    vx::Display& d = platform_.display();
    d.clear();
    d.print(cp437("VOLIREX terminal : é É à ç ü ° ± ² ░▒▓█ ☺ ► ◄ ⌂ ═║╔╗"));
    d.locate(2, 1);
    std::string low;
    for (int code = 0; code < 32; ++code) low += static_cast<char>(code);
    low += static_cast<char>(127);
    low += static_cast<char>(255);
    d.print(low);
    // Graphics: a horizontal line across pixel row 100 (text row 13), a
    // vertical one down pixel column 4 from row 24 to 175, a diagonal, an
    // ellipse and one point near the right edge.
    d.line(0.0f, 100.0f, 639.0f, 100.0f);
    d.line(4.0f, 24.0f, 4.0f, 175.0f);
    d.line(100.0f, 40.0f, 300.0f, 180.0f, 0xF0F0);
    d.ellipse(480.0f, 60.0f, 60.0f, 0.4f);
    d.pset(636.0f, 180.0f);
    d.locate(13, 30);
    d.print("texte");  // text over the line: the text shows
    std::string status = " Tapez une touche";
    status += std::string(80 - status.size() - 1, ' ');
    status += '*';  // the last cell of the screen
    d.locate(25, 1);
    d.print(status);
    d.locate(12, 40);
    write_screen(d);

    for (;;) {
      int key = platform_.read_key();
      append("keys.log", std::to_string(key));
      switch (key) {
        case 'q':
          return {};
        case 'f':
          vx::raise_failure(53, "fixture");
        case 'x':
          std::exit(3);
        case 'u':
          throw std::logic_error("fixture");
        case 'b':
          platform_.beep();
          break;
        case 'r':
          d.locate(5, 10);
          d.print("redessin");
          d.locate(6, 20);
          write_screen(d);
          break;
        default:
          break;
      }
    }
  }

 private:
  vx::Platform& platform_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: terminal_fixture DIR\n");
    return 2;
  }
  dir = argv[1];
  append("pid", std::to_string(getpid()));
  std::unique_ptr<vx::Platform> platform = vx::make_terminal_platform();
  if (!platform) return 2;
  vx::ProgramRegistry registry{
      {"fixture", [](vx::Platform& p) { return std::make_unique<FixtureProgram>(p); }}};
  return vx::run_programs(*platform, registry, "fixture");
}
