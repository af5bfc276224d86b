// The system in a terminal: the text grid as characters, every cell without
// text showing its 8 x 8 pixels as one braille character, keys read raw.
// Needs a UTF-8 locale and at least 80 x 25 cells.

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/backend_module.h"
#include "platform/platform.h"

// Last: curses' macros would otherwise rewrite names in the headers above.
#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>

namespace vx {

namespace {

constexpr int kEscapeDelayMs = 25;     // Esc alone against the start of a key's sequence
constexpr int kSizePollMs = 500;       // how often a too-small terminal is looked at again
constexpr char32_t kNoGraphics = U' ';  // a cell with neither text nor pixels

// Signals after which the terminal must not be left raw; their dispositions
// from before we took the terminal.
constexpr int kFatalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGABRT, SIGSEGV, SIGBUS, SIGFPE};
constexpr int kFatalSignalCount = sizeof kFatalSignals / sizeof kFatalSignals[0];

// Everything a signal handler needs to give the terminal back, prepared while
// taking it, so that the handler calls only async-signal-safe functions.
struct TerminalState {
  volatile sig_atomic_t held = 0;  // curses owns the terminal
  int in_fd = 0;
  int out_fd = 1;
  termios shell_mode{};
  char leave[512] = {};  // attributes off, cursor shown, keypad off, alternate screen left
  std::size_t leave_length = 0;
  // While curses draws, stderr goes to a file and reaches the real stderr when
  // the terminal is given back, after the screen of the shell is there again.
  int real_stderr = -1;
  int held_stderr = -1;
  struct sigaction previous[kFatalSignalCount] = {};
};

TerminalState g_state;

void append_leave(const char* capability) {
  char* sequence = tigetstr(const_cast<char*>(capability));
  if (sequence == nullptr || sequence == reinterpret_cast<char*>(-1)) return;
  std::size_t length = std::strlen(sequence);
  if (g_state.leave_length + length >= sizeof g_state.leave) return;
  std::memcpy(g_state.leave + g_state.leave_length, sequence, length);
  g_state.leave_length += length;
}

void write_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t written = ::write(fd, bytes, length);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Async-signal-safe.
void release_stderr() {
  if (g_state.real_stderr < 0) return;
  ::dup2(g_state.real_stderr, 2);
  ::close(g_state.real_stderr);
  g_state.real_stderr = -1;
  if (::lseek(g_state.held_stderr, 0, SEEK_SET) == 0) {
    char buffer[4096];
    for (;;) {
      ssize_t got = ::read(g_state.held_stderr, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) break;
      write_all(2, buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(g_state.held_stderr);
  g_state.held_stderr = -1;
}

void hold_stderr() {
  if (g_state.real_stderr >= 0 || !::isatty(2)) return;
  const char* dir = std::getenv("TMPDIR");
  std::string name = std::string(dir && *dir ? dir : "/tmp") + "/volirex-stderr-XXXXXX";
  std::vector<char> path(name.begin(), name.end());
  path.push_back('\0');
  int fd = ::mkstemp(path.data());
  if (fd < 0) return;  // messages then land on the screen; better than losing them
  ::unlink(path.data());
  std::fflush(stderr);
  int real = ::dup(2);
  if (real < 0 || ::dup2(fd, 2) < 0) {
    if (real >= 0) ::close(real);
    ::close(fd);
    return;
  }
  g_state.real_stderr = real;
  g_state.held_stderr = fd;
}

void restore_signals() {
  for (int i = 0; i < kFatalSignalCount; ++i) ::sigaction(kFatalSignals[i], &g_state.previous[i], nullptr);
}

// Gives the terminal back without curses, which a signal may have interrupted.
void leave_on_signal(int sig) {
  if (g_state.held) {
    g_state.held = 0;
    write_all(g_state.out_fd, g_state.leave, g_state.leave_length);
    ::tcsetattr(g_state.in_fd, TCSADRAIN, &g_state.shell_mode);
  }
  release_stderr();
  ::signal(sig, SIG_DFL);
  ::raise(sig);  // delivered when the handler returns, with the default action
}

void install_signals() {
  struct sigaction action {};
  action.sa_handler = leave_on_signal;
  sigemptyset(&action.sa_mask);
  for (int sig : kFatalSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kFatalSignals) ::sigaction(sig, &action, nullptr);
}

// The braille character of the cell at row, column (from 1): dot (c, r) of
// its 2 x 4 dots is lit where any of the 4 x 2 pixels under it is set.
char32_t braille(const Display& display, int row, int column) {
  // Bit of each dot in the braille block: dots 1-2-3 and 7 down the left
  // column, 4-5-6 and 8 down the right one.
  static constexpr int kDotBit[2][4] = {{0, 1, 2, 6}, {3, 4, 5, 7}};
  const int x0 = (column - 1) * 8;
  const int y0 = (row - 1) * 8;
  unsigned bits = 0;
  for (int c = 0; c < 2; ++c)
    for (int r = 0; r < 4; ++r)
      for (int dx = 0; dx < 4; ++dx)
        for (int dy = 0; dy < 2; ++dy)
          if (display.pixel(x0 + c * 4 + dx, y0 + r * 2 + dy)) bits |= 1u << kDotBit[c][r];
  return bits == 0 ? kNoGraphics : static_cast<char32_t>(0x2800 + bits);
}

int key_from_character(wint_t ch) {
  if (ch == 127 || ch == 8) return kKeyBackspace;
  if (ch == 10 || ch == 13) return kKeyEnter;
  if (ch < 128) return static_cast<int>(ch);  // 0 (Ctrl-Space) is already the invalid key
  std::optional<std::uint8_t> code = unicode_to_cp437(static_cast<char32_t>(ch));
  return code ? *code : kInvalidKey;
}

class TerminalPlatform;
TerminalPlatform* g_platform = nullptr;

class TerminalPlatform final : public Platform {
 public:
  explicit TerminalPlatform(SCREEN* screen) : screen_(screen) { g_platform = this; }

  ~TerminalPlatform() override {
    give_back();
    delscreen(screen_);
    g_platform = nullptr;
  }

  int read_key() override {
    take_again();
    int failures = 0;
    for (;;) {
      if (!large_enough()) wait_until_large_enough();
      if (stale_ || display_.revision() != shown_revision_) draw();
      show_cursor();
      wint_t ch = 0;
      errno = 0;
      int kind = wget_wch(stdscr, &ch);
      if (kind == ERR) {
        if (errno != EINTR && (input_lost() || ++failures > 1000)) {
          std::fprintf(stderr, "volirex: the terminal gives no more keys\n");
          throw ProgramEnd{1};
        }
        continue;
      }
      failures = 0;
      if (!sign_.empty() && !(kind == KEY_CODE_YES && (ch == KEY_F(12) || ch == KEY_PRINT || ch == KEY_RESIZE))) {
        sign_.clear();
        stale_ = true;  // the program's own status row again
      }
      if (kind != KEY_CODE_YES) return key_from_character(ch);
      switch (ch) {
        case KEY_RESIZE:
          stale_ = true;
          continue;
        // The terminal's own Print key, where its terminfo knows one.
        case KEY_F(12):
        case KEY_PRINT:
          // Said on the status row until the next key, as the window says it
          // in its title.
          sign_ = printed_sign(print_screen());
          stale_ = true;
          continue;
        case KEY_ENTER:
          return kKeyEnter;
        case KEY_BACKSPACE:
          return kKeyBackspace;
        default:
          return kInvalidKey;
      }
    }
  }

  void beep() override { ::beep(); }

  void finish(int status) override {
    (void)status;
    give_back();
  }

  // Leaves curses mode; the shell's screen and modes come back. Safe to
  // call more than once.
  void give_back() {
    if (!g_state.held) return;
    g_state.held = 0;
    endwin();
    restore_signals();
    std::fflush(stderr);
    release_stderr();
  }

 private:
  // A key read after the run was given back takes the terminal again.
  void take_again() {
    if (g_state.held) return;
    hold_stderr();
    install_signals();
    g_state.held = 1;
    stale_ = true;
  }

  bool large_enough() const { return LINES >= Display::kRows && COLS >= Display::kColumns; }

  // Says plainly what is wrong and waits for a terminal of 80 x 25 at least;
  // keys typed meanwhile are dropped, as nothing they act on can be seen.
  void wait_until_large_enough() {
    while (!large_enough()) {
      show_size_message();
      wtimeout(stdscr, kSizePollMs);
      wint_t ch = 0;
      errno = 0;
      int kind = wget_wch(stdscr, &ch);
      wtimeout(stdscr, -1);
      if (kind == ERR) {
        if (input_lost()) {
          std::fprintf(stderr, "volirex: the terminal gives no more keys\n");
          throw ProgramEnd{1};
        }
        follow_size();  // in case the change of size was not signalled
      }
    }
    stale_ = true;
  }

  void show_size_message() {
    const std::string lines[] = {
        "VOLIREX needs a terminal of at least 80 x 25 characters.",
        "This one is " + std::to_string(COLS) + " x " + std::to_string(LINES) + ": make it larger to go on."};
    werase(stdscr);
    // Word by word, so that the message stays whole in a narrow terminal.
    int row = 0;
    for (const std::string& text : lines) {
      int column = 0;
      for (std::size_t pos = 0; pos < text.size() && row < LINES;) {
        std::size_t end = std::min(text.find(' ', pos), text.size());
        int length = static_cast<int>(end - pos);
        if (column > 0 && column + 1 + length > COLS) {
          ++row;
          column = 0;
          if (row >= LINES) break;
        }
        if (column > 0) ++column;
        mvwaddnstr(stdscr, row, column, text.c_str() + pos, std::min(length, COLS - column));
        column += length;
        pos = end + 1;
      }
      ++row;
    }
    wmove(stdscr, std::min(row, LINES - 1), 0);
    wrefresh(stdscr);
  }

  void follow_size() {
    winsize size{};
    if (::ioctl(g_state.out_fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return;
    if (size.ws_row != LINES || size.ws_col != COLS) resizeterm(size.ws_row, size.ws_col);
  }

  bool input_lost() const {
    pollfd in{g_state.in_fd, POLLIN, 0};
    return ::poll(&in, 1, 0) > 0 && (in.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  }

  void draw() {
    if (stale_) werase(stdscr);  // after a resize or a message: nothing of the old screen stays
    wchar_t line[Display::kColumns + 1];
    for (int row = 1; row <= Display::kRows; ++row) {
      for (int column = 1; column <= Display::kColumns; ++column) {
        char32_t ch = display_.has_text(row, column) ? cp437_to_unicode(display_.char_at(row, column))
                                                     : braille(display_, row, column);
        line[column - 1] = static_cast<wchar_t>(ch);
      }
      if (row == Display::kRows && !sign_.empty()) {
        for (int column = 1; column <= Display::kColumns; ++column) {
          const std::size_t at = static_cast<std::size_t>(column - 1);
          const std::uint8_t code = at < sign_.size() ? static_cast<std::uint8_t>(sign_[at]) : ' ';
          line[column - 1] = static_cast<wchar_t>(cp437_to_unicode(code));
        }
      }
      line[Display::kColumns] = L'\0';
      // The last cell of the last row leaves the cursor nowhere to go: curses
      // reports it, the character is there all the same.
      mvwaddnwstr(stdscr, row - 1, 0, line, Display::kColumns);
    }
    shown_revision_ = display_.revision();
    stale_ = false;
  }

  void show_cursor() {
    int row = std::clamp(display_.cursor_row(), 1, Display::kRows);
    int column = std::clamp(display_.cursor_column(), 1, Display::kColumns);
    wmove(stdscr, row - 1, column - 1);
    wrefresh(stdscr);
  }

  SCREEN* screen_;
  std::string sign_;  // what the last print-screen wrote (code page 437), shown on the status row
  std::uint64_t shown_revision_ = 0;
  bool stale_ = true;
};

void give_back_at_exit() {
  if (g_platform) g_platform->give_back();
}

}  // namespace

static std::unique_ptr<Platform> open_backend() {
  if (g_platform) {
    std::fprintf(stderr, "volirex: the terminal is already in use by this run\n");
    return nullptr;
  }
  // Only the character type follows the environment: numbers are written
  // and read with a decimal point whatever the pilot's language.
  std::setlocale(LC_CTYPE, "");
  auto utf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  };
  if (!utf8()) {
    // The braille and the accents need UTF-8: taken for this program's own
    // output only, as scripts/run does, when the pilot's locale is another.
    const std::string was = nl_langinfo(CODESET);
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr || !utf8()) {
      std::setlocale(LC_CTYPE, "");
      std::fprintf(stderr,
                   "volirex: the terminal display needs a UTF-8 locale (this one is %s, and C.UTF-8 "
                   "is not installed); set LANG or LC_ALL to one\n",
                   was.c_str());
      return nullptr;
    }
  }
  if (!::isatty(0) || !::isatty(1)) {
    std::fprintf(stderr, "volirex: the terminal display needs a terminal on standard input and output\n");
    return nullptr;
  }
  g_state.in_fd = 0;
  g_state.out_fd = 1;
  if (::tcgetattr(g_state.in_fd, &g_state.shell_mode) != 0) {
    std::fprintf(stderr, "volirex: cannot read the terminal's modes: %s\n", std::strerror(errno));
    return nullptr;
  }
  // Saved before curses puts in its own handlers, which ours then replace.
  for (int i = 0; i < kFatalSignalCount; ++i) ::sigaction(kFatalSignals[i], nullptr, &g_state.previous[i]);

  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    std::fprintf(stderr, "volirex: cannot drive this terminal (TERM=%s)\n", term && *term ? term : "unset");
    return nullptr;
  }
  set_term(screen);
  // Raw: no flow control (Ctrl-S, Ctrl-Q), no literal-next (Ctrl-V), no
  // signals from the keyboard; every key reaches the program.
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  scrollok(stdscr, FALSE);
  g_state.leave_length = 0;
  append_leave("sgr0");
  append_leave("cnorm");
  append_leave("rmkx");
  append_leave("rmcup");

  static bool at_exit_registered = false;
  if (!at_exit_registered) {
    std::atexit(give_back_at_exit);
    at_exit_registered = true;
  }
  auto platform = std::make_unique<TerminalPlatform>(screen);
  hold_stderr();
  install_signals();
  g_state.held = 1;
  return platform;
}

}  // namespace vx

extern "C" vx::Platform* volirex_backend_platform() { return vx::open_backend().release(); }
