// The terminal backend as a pilot sees it: terminal_fixture runs inside a
// detached tmux session of its own, and the tests read the pane back, type
// into it and look at the terminal's modes after it ends.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/cp437.h"

namespace {

namespace fs = std::filesystem;

constexpr int kColumns = 80;
constexpr int kRows = 25;

std::string quote(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

struct Result {
  int status = -1;
  std::string output;
};

Result run(const std::string& command) {
  Result result;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.output.append(buffer.data(), got);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream s(text);
  for (std::string line; std::getline(s, line);) lines.push_back(line);
  return lines;
}

std::u32string decode(const std::string& text) {
  std::u32string out;
  for (std::size_t pos = 0; pos < text.size();) {
    auto ch = vx::decode_utf8(text, pos);
    if (!ch) {
      out += U'\uFFFD';
      ++pos;
      continue;
    }
    out += *ch;
  }
  return out;
}

// The braille character for the 8 x 8 pixels of a cell, from the Unicode
// numbering of the dots: 1 2 3 7 down the left, 4 5 6 8 down the right; dot
// n is bit n - 1. No pixel: a space.
char32_t braille_of(const std::vector<std::string>& pixels, int row, int column) {
  static constexpr int kDotNumber[4][2] = {{1, 4}, {2, 5}, {3, 6}, {7, 8}};
  unsigned bits = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      if (pixels[(row - 1) * 8 + y][(column - 1) * 8 + x] == '1')
        bits |= 1u << (kDotNumber[y / 2][x / 4] - 1);
  return bits ? static_cast<char32_t>(0x2800 + bits) : U' ';
}

bool wait_for(const std::function<bool()>& done, int seconds = 20) {
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return done();
}

std::string fixture_program() { return std::string(VOLIREX_BIN_DIR) + "/terminal_fixture"; }

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Result version = run("tmux -V");
    ASSERT_EQ(version.status, 0) << "tmux is missing: the terminal tests run the system inside tmux "
                                    "(install the tmux package)\n"
                                 << version.output;
    ::unsetenv("TMUX");
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    base_ = fs::temp_directory_path() / ("volirex-terminal-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(base_);
    fs::create_directories(base_);
  }

  void TearDown() override {
    stop();
    fs::remove_all(base_);
  }

  // Each session has a server of its own, its socket in the test's folder: a
  // server just told to stop may still hold its socket when the next starts.
  Result tmux(const std::string& args) {
    return run("tmux -u -S " + quote((base_ / ("tmux-" + std::to_string(run_))).string()) + " -f /dev/null " +
               args);
  }

  // The fixture in a new session of the given size. The shell around it
  // records the terminal's modes before and after, then stays, so that the
  // pane can still be read.
  void start(int width, int height, const std::string& locale = "LC_ALL=C.UTF-8") {
    stop();
    ++run_;
    dir_ = base_ / ("run" + std::to_string(run_));
    fs::create_directories(dir_);
    std::string d = quote(dir_.string());
    std::string script = "ulimit -c 0; cd " + d + " && stty -g > before; env -u LC_ALL -u LC_CTYPE " + locale + " " +
                         quote(fixture_program()) + " " + d +
                         "; echo $? > status; stty -g > after; stty -a > stty_a; touch done; exec sleep 600";
    Result started = tmux("new-session -d -s vx -x " + std::to_string(width) + " -y " + std::to_string(height) +
                          " " + quote(script));
    ASSERT_EQ(started.status, 0) << started.output;
    server_ = true;
  }

  void stop() {
    if (server_) tmux("kill-server");
    server_ = false;
  }

  void keys(const std::string& names) {
    Result sent = tmux("send-keys -t vx " + names);
    ASSERT_EQ(sent.status, 0) << sent.output;
  }

  void resize(int width, int height) {
    Result done = tmux("resize-window -t vx -x " + std::to_string(width) + " -y " + std::to_string(height));
    ASSERT_EQ(done.status, 0) << done.output;
  }

  std::string pane_format(const std::string& format) {
    std::string out = tmux("display-message -p -t vx " + quote(format)).output;
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }

  // The pane's rows, padded with spaces to the width (tmux trims them).
  std::vector<std::u32string> capture(int width = kColumns) {
    std::vector<std::u32string> rows;
    for (const std::string& line : lines_of(tmux("capture-pane -p -t vx").output)) {
      rows.push_back(decode(line));
      if (static_cast<int>(rows.back().size()) < width) rows.back().resize(width, U' ');
    }
    return rows;
  }

  std::string capture_text() { return tmux("capture-pane -p -t vx").output; }

  std::string file(const std::string& name) { return read_text(dir_ / name); }

  bool ready(int count) {
    return file("events.log").find("ready " + std::to_string(count) + "\n") != std::string::npos;
  }

  std::vector<std::string> key_codes() { return lines_of(file("keys.log")); }

  // The screen the fixture drew: its text where a cell holds text, braille
  // from its pixels elsewhere.
  std::vector<std::u32string> expected_screen() {
    std::vector<std::string> text = lines_of(file("screen.txt"));
    std::vector<std::string> mask = lines_of(file("text.txt"));
    std::vector<std::string> pixels = lines_of(file("pixels.txt"));
    EXPECT_EQ(text.size(), 25u);
    EXPECT_EQ(mask.size(), 25u);
    EXPECT_EQ(pixels.size(), 200u);
    std::vector<std::u32string> screen;
    for (int row = 1; row <= kRows; ++row) {
      std::u32string chars = decode(text[row - 1]);
      EXPECT_EQ(chars.size(), 80u) << "row " << row;
      std::u32string cells;
      for (int column = 1; column <= kColumns; ++column)
        cells += mask[row - 1][column - 1] == '#' ? chars[column - 1] : braille_of(pixels, row, column);
      screen.push_back(cells);
    }
    return screen;
  }

  // The cells of the pane's top-left 80 x 25 that differ from the screen, a
  // few of them; empty when all are equal.
  static std::string differences(const std::vector<std::u32string>& pane,
                                 const std::vector<std::u32string>& screen) {
    std::string out;
    int count = 0;
    for (int row = 0; row < kRows; ++row) {
      for (int column = 0; column < kColumns; ++column) {
        char32_t want = screen[row][column];
        char32_t got = U' ';
        if (row < static_cast<int>(pane.size()) && column < static_cast<int>(pane[row].size()))
          got = pane[row][column];
        if (got == want) continue;
        if (++count <= 8)
          out += "row " + std::to_string(row + 1) + " column " + std::to_string(column + 1) + ": " +
                 vx::utf8(got) + " instead of " + vx::utf8(want) + "\n";
      }
    }
    if (count > 8) out += std::to_string(count) + " cells differ\n";
    return out;
  }

  // Waits for the pane to show the fixture's screen N.
  void expect_screen(int count) {
    ASSERT_TRUE(wait_for([&] { return ready(count); })) << "the fixture did not draw screen " << count;
    std::vector<std::u32string> screen = expected_screen();
    std::string diff;
    wait_for([&] { return (diff = differences(capture(), screen)).empty(); });
    EXPECT_EQ(diff, "");
  }

  // After the fixture ended: its status, and the terminal as it was before.
  void expect_ended(int status) {
    ASSERT_TRUE(wait_for([&] { return fs::exists(dir_ / "done"); })) << "the fixture did not end";
    EXPECT_EQ(file("status"), std::to_string(status) + "\n");
    EXPECT_EQ(file("after"), file("before")) << "the terminal's modes were not restored";
    std::stringstream modes(file("stty_a"));
    std::vector<std::string> words;
    for (std::string word; modes >> word;) words.push_back(word);
    for (const char* mode : {"icanon", "echo", "ixon", "isig", "icrnl", "iexten"})
      EXPECT_NE(std::find(words.begin(), words.end(), mode), words.end()) << mode << " is off:\n" << file("stty_a");
    EXPECT_EQ(pane_format("#{alternate_on}"), "0") << "still on the alternate screen";
  }

  fs::path base_;
  fs::path dir_;
  int run_ = 0;
  bool server_ = false;
};

TEST_F(TerminalTest, ShowsTextAsCharactersAndGraphicsAsBraille) {
  start(80, 25);
  ASSERT_EQ(pane_format("#{pane_width}x#{pane_height}"), "80x25");
  expect_screen(1);

  // Cells worked by hand: the line across pixel row 100 lights dots 3 and 6
  // of each cell of row 13; the one down pixel column 4 dots 4 5 6 8 of
  // column 1; where they cross, both; the point (636, 180) dot 6 of row 23,
  // column 80. Text over graphics shows the text.
  std::vector<std::u32string> pane = capture();
  ASSERT_GE(pane.size(), 25u);
  EXPECT_EQ(pane[12][1], U'\u2824');
  EXPECT_EQ(pane[12][79], U'\u2824');
  EXPECT_EQ(pane[4][0], U'\u28B8');
  EXPECT_EQ(pane[12][0], U'\u28BC');
  EXPECT_EQ(pane[22][79], U'\u2820');
  EXPECT_EQ(pane[12].substr(29, 5), U"texte");
  EXPECT_EQ(pane[23], std::u32string(80, U' '));  // neither text nor pixels
  EXPECT_EQ(pane[0].substr(0, 22), U"VOLIREX terminal : é É");
  EXPECT_EQ(pane[1].substr(0, 4), U" ☺☻♥");  // code 0 as a space
  EXPECT_EQ(pane[1].substr(31, 3), U"▼⌂ ");  // 31, 127, 255
  EXPECT_EQ(pane[24][79], U'*');            // the last cell of the screen
  EXPECT_EQ(pane_format("#{cursor_y},#{cursor_x}"), "11,39");

  // A change on screen shows at the next key read, with the cursor.
  keys("r");
  expect_screen(2);
  EXPECT_EQ(capture()[4].substr(9, 8), U"redessin");
  EXPECT_EQ(pane_format("#{cursor_y},#{cursor_x}"), "5,19");

  keys("q");
  expect_ended(0);
}

// A locale that is not UTF-8 gives the same screen: the program takes
// C.UTF-8 for its own output.
TEST_F(TerminalTest, WithoutAUtf8LocaleTheScreenIsTheSame) {
  for (const char* locale : {"LANG=C", "LC_ALL=POSIX LANG=C.UTF-8"}) {
    start(80, 25, locale);
    expect_screen(1);
    EXPECT_EQ(capture()[0].substr(0, 22), U"VOLIREX terminal : é É") << locale;
    keys("q");
    expect_ended(0);
  }
}

TEST_F(TerminalTest, KeysReachTheProgramRaw) {
  start(80, 25);
  expect_screen(1);
  keys("C-s C-v C-b C-n C-a C-e Escape BSpace Enter F1");
  std::vector<std::string> expected = {"19", "22", "2", "14", "1", "5", "27", "8", "13", "0"};
  wait_for([&] { return key_codes().size() >= expected.size(); });
  EXPECT_EQ(key_codes(), expected);

  // Cursor and function keys give no character; Ctrl-H and Ctrl-J are
  // Backspace and Enter; typed UTF-8 comes as code page 437 (é is 130), a
  // character the code page lacks as the invalid key. F12 is the
  // print-screen service: a picture, and no key for the program.
  keys("Up Down Left Right Home End PageUp F5 F10 C-h C-j C-m a Z 7 Space");
  keys("-l 'é€'");
  keys("F12 Tab");
  for (const char* code : {"0", "0", "0", "0", "0", "0", "0", "0", "0", "8", "13", "13", "97", "90", "55", "32",
                           "130", "0", "9"})
    expected.push_back(code);
  wait_for([&] { return key_codes().size() >= expected.size(); });
  EXPECT_EQ(key_codes(), expected);
  EXPECT_TRUE(fs::exists(dir_ / "volirex-0001.png"));

  // The beep is the terminal bell: tmux flags the window.
  EXPECT_EQ(pane_format("#{window_bell_flag}"), "0");
  keys("b");
  EXPECT_TRUE(wait_for([&] { return pane_format("#{window_bell_flag}") == "1"; })) << "no bell";

  keys("q");
  expect_ended(0);
}

// F12 says on the status row what it wrote, as the window's title does,
// until the next key gives the program's own row back.
TEST_F(TerminalTest, PrintScreenSaysOnTheStatusRowWhatItWrote) {
  start(80, 25);
  expect_screen(1);
  const std::u32string own = capture()[24];
  keys("F12");
  std::u32string sign = U"écrit : volirex-0001.png";
  sign.resize(80, U' ');
  EXPECT_TRUE(wait_for([&] { return capture()[24] == sign; }));
  keys("a");
  EXPECT_TRUE(wait_for([&] { return capture()[24] == own; }));
  keys("q");
  expect_ended(0);
}

TEST_F(TerminalTest, WaitsForTheTerminalToBeLargeEnough) {
  start(70, 20);
  ASSERT_TRUE(wait_for([&] { return ready(1); }));
  const std::string message =
      "VOLIREX needs a terminal of at least 80 x 25 characters.\nThis one is 70 x 20: make it larger to go on.\n";
  std::string pane;
  EXPECT_TRUE(wait_for([&] { return (pane = capture_text()).find(message) != std::string::npos; })) << pane;

  resize(80, 25);
  expect_screen(1);
  keys("z");
  EXPECT_TRUE(wait_for([&] { return key_codes() == std::vector<std::string>{"122"}; }));

  // Made smaller while the program waits for a key: the message again, and
  // the screen back when it grows, in the top-left corner of a larger one.
  resize(70, 20);
  EXPECT_TRUE(wait_for([&] { return (pane = capture_text()).find(message) != std::string::npos; })) << pane;
  resize(100, 30);
  expect_screen(1);
  std::vector<std::u32string> rows = capture(100);
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows[25].find_first_not_of(U' '), std::u32string::npos);
  EXPECT_EQ(rows[0].substr(80).find_first_not_of(U' '), std::u32string::npos);
  keys("y q");
  EXPECT_TRUE(wait_for([&] { return key_codes() == std::vector<std::string>{"122", "121", "113"}; }));
  expect_ended(0);
}

// Every way out gives the terminal back: the program's quit, a failure, an
// exit() from deep inside, an uncaught exception, and signals. Messages
// written while the screen was taken appear on the shell's screen after.
TEST_F(TerminalTest, EveryWayOutRestoresTheTerminal) {
  struct Case {
    const char* key;  // or null for a signal
    int signal;
    int status;
    const char* shown;
  };
  const Case cases[] = {
      {"q", 0, 0, nullptr},
      {"f", 0, 1, "volirex: failure 53: fixture"},
      {"x", 0, 3, nullptr},
      {"u", 0, 128 + SIGABRT, "std::logic_error"},
      {nullptr, SIGTERM, 128 + SIGTERM, nullptr},
      {nullptr, SIGHUP, 128 + SIGHUP, nullptr},
      {nullptr, SIGINT, 128 + SIGINT, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key ? std::string("key ") + c.key : "signal " + std::to_string(c.signal));
    start(80, 25);
    expect_screen(1);
    if (c.key) {
      keys(c.key);
    } else {
      int pid = std::stoi(file("pid"));
      ASSERT_EQ(::kill(pid, c.signal), 0);
    }
    expect_ended(c.status);
    if (c.shown) {
      std::string pane;
      EXPECT_TRUE(wait_for([&] { return (pane = capture_text()).find(c.shown) != std::string::npos; })) << pane;
    }
  }
}

// Where it cannot start: one plain line on stderr, status 2, the terminal
// untouched.
TEST(TerminalStart, RefusesWithoutATerminal) {
  const fs::path dir = fs::temp_directory_path() / ("volirex-terminal-start-" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string fixture = quote(fixture_program()) + " " + quote(dir.string());
  // A locale that is not UTF-8 is no reason to refuse (C.UTF-8 is taken).
  Result no_terminal = run("LC_ALL=C LANG=C " + fixture + " < /dev/null");
  EXPECT_EQ(no_terminal.status, 2);
  EXPECT_NE(no_terminal.output.find("needs a terminal"), std::string::npos) << no_terminal.output;
  EXPECT_EQ(std::count(no_terminal.output.begin(), no_terminal.output.end(), '\n'), 1) << no_terminal.output;
  fs::remove_all(dir);
}

}  // namespace
