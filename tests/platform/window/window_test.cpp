// The window as the pilot meets it: the fixture runs in a real SDL window on
// the virtual X server the test runs under; keys go in through xdotool, the
// window's pixels come back through Xlib.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "tests/platform/window/screens.h"
#include "tests/platform/window/x11_window.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// Polls until the condition holds or the time is up.
bool eventually(const std::function<bool()>& condition, double seconds = 20.0) {
  auto end = Clock::now() + std::chrono::duration<double>(seconds);
  for (;;) {
    if (condition()) return true;
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

struct Shell {
  int status = -1;
  std::string out;
};

Shell shell(const std::string& command) {
  Shell result;
  std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return result;
  char buffer[512];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// xdotool, failing the test with its output when it fails.
std::string xdotool(const std::string& args) {
  Shell r = shell("xdotool " + args);
  EXPECT_EQ(r.status, 0) << "xdotool " << args << ": " << r.out;
  return r.out;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::uint8_t> picture_of(void (*draw)(vx::Display&)) {
  vx::Display display;
  draw(display);
  return display.picture();
}

struct Png {
  bool ok = false;
  png_uint_32 format = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> grey;
};

Png read_png(const fs::path& path) {
  Png png;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return png;
  png.format = image.format;
  png.width = static_cast<int>(image.width);
  png.height = static_cast<int>(image.height);
  image.format = PNG_FORMAT_GRAY;
  png.grey.resize(PNG_IMAGE_SIZE(image));
  png.ok = png_image_finish_read(&image, nullptr, png.grey.data(), 0, nullptr) != 0;
  return png;
}

// The fixture program in a folder of its own, its stderr kept in a file.
class WindowRun {
 public:
  // display: the DISPLAY the fixture gets; empty for none, nullopt for ours.
  explicit WindowRun(std::optional<std::string> display = std::nullopt) {
    static int count = 0;
    dir_ = fs::temp_directory_path() /
           ("volirex-window-" + std::to_string(getpid()) + "-" + std::to_string(++count));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(126);
      int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      dup2(err, 2);
      dup2(out, 1);
      if (display && display->empty()) unsetenv("DISPLAY");
      if (display && !display->empty()) setenv("DISPLAY", display->c_str(), 1);
      execl(VOLIREX_BIN_DIR "/window_fixture", "window_fixture", static_cast<char*>(nullptr));
      _exit(127);
    }
  }

  ~WindowRun() {
    if (pid_ > 0 && !status_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
  }

  const fs::path& dir() const { return dir_; }
  pid_t pid() const { return pid_; }

  // The visible window titled VOLIREX; empty when none shows.
  std::string find_window() {
    std::string id;
    eventually([&] {
      Shell r = shell("xdotool search --onlyvisible --name '^VOLIREX$'");
      std::vector<std::string> found = lines_of(r.out);
      if (r.status == 0 && !found.empty()) id = found.front();
      return !id.empty() || exited();
    });
    return id;
  }

  // The window, given the keyboard.
  std::string window() {
    std::string id = find_window();
    if (!id.empty()) xdotool("windowfocus --sync " + id);
    return id;
  }

  std::vector<std::string> log() const { return lines_of(read_text(dir_ / "keys.log")); }
  bool wait_log(std::size_t lines) {
    return eventually([&] { return log().size() >= lines || exited(); }) && log().size() >= lines;
  }
  std::string stderr_text() const { return read_text(dir_ / "stderr.txt"); }

  bool exited() {
    if (status_) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_.has_value();
  }
  std::optional<int> wait_exit(double seconds = 20.0) {
    eventually([&] { return exited(); }, seconds);
    return status_;
  }

 private:
  fs::path dir_;
  pid_t pid_ = -1;
  std::optional<int> status_;
};

std::vector<std::string> key_lines(const std::vector<int>& codes) {
  std::vector<std::string> lines;
  for (int code : codes) lines.push_back("key " + std::to_string(code));
  return lines;
}

using vx::window_test::WindowImage;
using vx::window_test::XConnection;

int luminance(std::uint32_t rgb) {
  return static_cast<int>(((rgb >> 16) & 0xFF) * 3 + ((rgb >> 8) & 0xFF) * 6 + (rgb & 0xFF));
}

// Empty when the window shows the picture as it should: letterboxed at 4:3
// in the middle of the window, light ink on dark paper, each screen pixel a
// crisp block. Otherwise what is wrong.
std::string check_shown(const WindowImage& image, const std::vector<std::uint8_t>& picture) {
  const int pw = vx::Display::kWidth, ph = vx::Display::kPictureHeight;
  int w = image.width, h = image.width * 3 / 4;
  if (h > image.height) {
    h = image.height;
    w = image.height * 4 / 3;
  }
  const int left = (image.width - w) / 2, top = (image.height - h) / 2;
  auto source = [&](int sx, int sy) { return picture[static_cast<std::size_t>(sy) * pw + sx]; };

  // Ink and paper as the window shows them, from the middle of one block of each.
  std::optional<std::uint32_t> ink, paper;
  for (int sy = 1; sy < ph - 1 && (!ink || !paper); ++sy)
    for (int sx = 1; sx < pw - 1; ++sx) {
      std::uint32_t shown = image.at(left + (2 * sx + 1) * w / (2 * pw), top + (2 * sy + 1) * h / (2 * ph));
      if (source(sx, sy) == 0 && !ink) ink = shown;
      if (source(sx, sy) == 255 && !paper) paper = shown;
    }
  if (!ink || !paper) return "the picture has no ink or no paper";
  if (*ink == *paper) return "ink and paper look the same";
  if (luminance(*ink) <= luminance(*paper) + 300) return "the picture is not light on dark";
  // The bars, where the window is not 4:3.
  const std::uint32_t bars = left > 0 || top > 0 ? image.at(0, 0) : 0;
  if (luminance(bars) > luminance(*paper)) return "the bars are lighter than the paper";

  std::ostringstream problem;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      std::uint32_t shown = image.at(x, y);
      bool inside = x >= left && x < left + w && y >= top && y < top + h;
      if (!inside) {
        if (shown != bars) problem << "bar pixel " << x << "," << y << " differs";
      } else if (shown != *ink && shown != *paper) {
        problem << "pixel " << x << "," << y << " is neither ink nor paper (not crisp)";
      } else {
        // At a whole scale every pixel shows its screen pixel. Otherwise where
        // the 3 x 3 screen pixels around one are the same, its block must
        // show it whatever the rounding of the scale.
        int sx = (x - left) * pw / w, sy = (y - top) * ph / h;
        std::uint8_t v = source(sx, sy);
        bool whole = w % pw == 0 && h % ph == 0;
        if (whole && shown != (v == 0 ? *ink : *paper)) {
          problem << "pixel " << x << "," << y << " does not show screen pixel " << sx << "," << sy;
          return problem.str();
        }
        if (whole || sx == 0 || sy == 0 || sx == pw - 1 || sy == ph - 1) continue;
        bool uniform = true;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) uniform = uniform && source(sx + dx, sy + dy) == v;
        if (uniform && shown != (v == 0 ? *ink : *paper))
          problem << "pixel " << x << "," << y << " does not show screen pixel " << sx << "," << sy;
      }
      if (!problem.str().empty()) return problem.str();
    }
  return "";
}

// Polls the window until it shows the picture; the last complaint otherwise.
std::string wait_shown(XConnection& x, const std::string& id, const std::vector<std::uint8_t>& picture) {
  std::string problem = "no image of the window";
  eventually([&] {
    std::optional<WindowImage> image = x.grab(id);
    problem = image ? check_shown(*image, picture) : "no image of the window";
    return problem.empty();
  }, 10.0);
  return problem;
}

std::string geometry(const std::string& id) {
  for (const std::string& line : lines_of(xdotool("getwindowgeometry " + id)))
    if (auto at = line.find("Geometry: "); at != std::string::npos) return line.substr(at + 10);
  return "";
}

TEST(Window, OpensAt4By3AndShowsThePictureLightOnDarkAtEverySize) {
  XConnection x;
  ASSERT_TRUE(x.connected()) << "no X server: run the window tests under xvfb-run";
  WindowRun run;
  std::string id = run.window();
  ASSERT_FALSE(id.empty()) << "no window; stderr: " << run.stderr_text();
  EXPECT_EQ(geometry(id), "1280x960");
  const std::vector<std::uint8_t> first = picture_of(vx::window_test::draw_first);
  EXPECT_EQ(wait_shown(x, id, first), "") << "at 1280 x 960";
  // Drawn in software: no GL driver and its compiler in the process.
  const std::string maps = read_text("/proc/" + std::to_string(run.pid()) + "/maps");
  ASSERT_FALSE(maps.empty());
  for (const char* library : {"libGL", "_dri.so", "libLLVM", "libEGL"})
    EXPECT_EQ(maps.find(library), std::string::npos) << library << " is loaded";

  // Wider and taller than 4:3: bars at the sides, then above and below.
  for (auto [w, h] : {std::pair{1000, 600}, std::pair{700, 900}, std::pair{1283, 961}}) {
    std::string size = std::to_string(w) + "x" + std::to_string(h);
    xdotool("windowsize " + id + " " + std::to_string(w) + " " + std::to_string(h));
    EXPECT_TRUE(eventually([&] { return geometry(id) == size; }, 10.0)) << size;
    EXPECT_EQ(wait_shown(x, id, first), "") << "at " << size;
  }

  xdotool("key h q");
  EXPECT_EQ(run.wait_exit(), 0);
  EXPECT_EQ(run.stderr_text(), "");
}

TEST(Window, KeysReachTheProgramWithTheirCodes) {
  XConnection x;
  ASSERT_TRUE(x.connected());
  // A French keyboard's letters, and one the code page lacks.
  ASSERT_TRUE(x.bind_keysyms({"eacute", "Eacute", "egrave", "degree", "EuroSign"}));
  WindowRun run;
  std::string id = run.window();
  ASSERT_FALSE(id.empty()) << "no window; stderr: " << run.stderr_text();

  struct Case {
    const char* xdotool;  // the xdotool command that types it
    std::vector<int> codes;
  };
  const std::vector<Case> cases = {
      {"key a", {'a'}},
      {"key shift+z", {'Z'}},
      {"key 5 space", {'5', ' '}},
      {"type 'V1,5'", {'V', '1', ',', '5'}},
      {"key eacute Eacute egrave degree", {130, 144, 138, 248}},
      {"key EuroSign", {0}},  // no code for it: an invalid key
      {"key Return KP_Enter", {13, 13}},
      {"key Escape", {27}},
      {"key BackSpace", {8}},
      {"key Tab", {9}},
      {"key ctrl+a ctrl+b ctrl+e ctrl+n ctrl+s ctrl+v", {1, 2, 5, 14, 19, 22}},
      {"key ctrl+shift+s", {19}},
      {"key F1 F11 Up Left Home Delete", {0, 0, 0, 0, 0, 0}},
      {"key shift Control_L Alt_L", {}},  // modifiers alone are nothing
      {"key x", {'x'}},
  };
  std::vector<int> expected;
  for (const Case& c : cases) {
    xdotool(c.xdotool);
    expected.insert(expected.end(), c.codes.begin(), c.codes.end());
  }
  ASSERT_TRUE(run.wait_log(expected.size()))
      << "got " << testing::PrintToString(run.log()) << "\nstderr: " << run.stderr_text();
  // Nothing more than the keys typed: wait a little for strays.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(run.log(), key_lines(expected));

  xdotool("key h q");
  EXPECT_EQ(run.wait_exit(), 0);
  std::vector<std::string> tail = key_lines({'h', 'q'});
  tail.push_back("exit 0");
  std::vector<std::string> all = key_lines(expected);
  all.insert(all.end(), tail.begin(), tail.end());
  EXPECT_EQ(run.log(), all);
  // The invalid keys beeped, with no sound device here: not a word of it.
  EXPECT_EQ(run.stderr_text(), "");
}

TEST(Window, HeldKeyRepeats) {
  WindowRun run;
  std::string id = run.window();
  ASSERT_FALSE(id.empty()) << "no window; stderr: " << run.stderr_text();
  xdotool("keydown x sleep 1.5 keyup x key y");
  ASSERT_TRUE(run.wait_log(3));
  ASSERT_TRUE(eventually([&] { return !run.log().empty() && run.log().back() == "key 121"; }));
  std::vector<std::string> log = run.log();
  EXPECT_GE(log.size(), 4u) << "fewer than three x for a key held 1.5 s";
  for (std::size_t i = 0; i + 1 < log.size(); ++i) EXPECT_EQ(log[i], "key 120");
}

TEST(Window, PrintScreenGivesTheHeadlessPictureInTheSameWindowAcrossAHandOver) {
  XConnection x;
  ASSERT_TRUE(x.connected());
  WindowRun run;
  std::string id = run.window();
  ASSERT_FALSE(id.empty()) << "no window; stderr: " << run.stderr_text();
  const std::vector<std::uint8_t> first = picture_of(vx::window_test::draw_first);
  const std::vector<std::uint8_t> second = picture_of(vx::window_test::draw_second);
  ASSERT_NE(first, second);

  // The pictures headless writes of the same screens.
  vx::Display display;
  vx::window_test::draw_first(display);
  ASSERT_TRUE(vx::write_png((run.dir() / "first.png").string(), display.picture(), 640, 480));
  vx::window_test::draw_second(display);
  ASSERT_TRUE(vx::write_png((run.dir() / "second.png").string(), display.picture(), 640, 480));
  const Png first_png = read_png(run.dir() / "first.png");
  const Png second_png = read_png(run.dir() / "second.png");
  ASSERT_TRUE(first_png.ok && second_png.ok);

  auto expect_same = [&](const std::string& name, const Png& want) {
    ASSERT_TRUE(eventually([&] { return read_png(run.dir() / name).ok; })) << name << " not written";
    Png got = read_png(run.dir() / name);
    EXPECT_EQ(got.width, 640) << name;
    EXPECT_EQ(got.height, 480) << name;
    EXPECT_EQ(got.format, want.format) << name;
    EXPECT_TRUE(got.grey == want.grey) << name << " differs from the headless picture";
  };

  xdotool("key Print");
  expect_same("volirex-0001.png", first_png);
  xdotool("key shift+Print");
  expect_same("volirex-0002.png", first_png);
  // The print-screen keys are not the program's: the next key is the first it reads.
  xdotool("key k");
  ASSERT_TRUE(run.wait_log(1));
  EXPECT_EQ(run.log(), key_lines({'k'}));

  // The new screen shows as soon as the program waits, before any further
  // event: the key is held, and does not repeat.
  x.set_auto_repeat(false);
  xdotool("keydown h");
  ASSERT_TRUE(run.wait_log(2));
  EXPECT_EQ(wait_shown(x, id, second), "") << "the second program's screen is not in the window";
  xdotool("keyup h");
  x.set_auto_repeat(true);
  // (Its title may still name the last print.)
  Shell windows = shell("xdotool search --name '^VOLIREX'");
  EXPECT_EQ(lines_of(windows.out), std::vector<std::string>{id}) << "not the same, single window";
  // F12 prints as well; this screen's page goes beside the picture, and the
  // title names both for a few seconds, then comes back.
  xdotool("key F12");
  expect_same("volirex-0003.png", second_png);
  EXPECT_EQ(read_text(run.dir() / "volirex-ring-0003.pdf"), "page\n");
  auto title = [&] { return lines_of(xdotool("getwindowname " + id)).at(0); };
  EXPECT_TRUE(eventually([&] { return title() == "VOLIREX - écrit : volirex-0003.png volirex-ring-0003.pdf"; }, 3.0))
      << title();
  EXPECT_TRUE(eventually([&] { return title() == "VOLIREX"; }, 10.0)) << title();

  xdotool("key q");
  EXPECT_EQ(run.wait_exit(), 0);
  EXPECT_FALSE(fs::exists(run.dir() / "volirex-0004.png"));
  EXPECT_EQ(run.stderr_text(), "");
}

TEST(Window, FirstCloseAsksTheProgramToQuitTheSecondEndsTheRun) {
  XConnection x;
  ASSERT_TRUE(x.connected());
  WindowRun run;
  std::string id = run.window();
  ASSERT_FALSE(id.empty()) << "no window; stderr: " << run.stderr_text();

  x.ask_to_close(id);
  ASSERT_TRUE(run.wait_log(1));
  EXPECT_EQ(run.log(), std::vector<std::string>{"close"});
  // The program runs its quit sequence: it still takes keys.
  xdotool("key k");
  ASSERT_TRUE(run.wait_log(2));
  EXPECT_FALSE(run.exited());

  x.ask_to_close(id);
  EXPECT_EQ(run.wait_exit(), 0);
  EXPECT_EQ(run.log(), (std::vector<std::string>{"close", "key 107", "exit 0"}));
  EXPECT_EQ(run.stderr_text(), "");
}

TEST(Window, WithoutADisplayOneLineAndStatus2) {
  for (std::string display : {"", ":9999"}) {
    SCOPED_TRACE("DISPLAY=" + display);
    WindowRun run(display);
    EXPECT_EQ(run.wait_exit(), 2);
    std::vector<std::string> lines = lines_of(run.stderr_text());
    ASSERT_EQ(lines.size(), 1u) << run.stderr_text();
    EXPECT_EQ(lines[0].rfind("volirex: cannot open a window", 0), 0u) << lines[0];
    EXPECT_TRUE(run.log().empty());
  }
}

}  // namespace
