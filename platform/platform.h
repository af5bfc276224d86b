#pragma once
// The seam between the system and the machine: screen, keyboard, speaker,
// files, print-screen. Backends (window, terminal, headless) differ only in
// how they show the screen and where keys come from.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/files.h"

namespace vx {

// A key that gives no character (cursor and function keys).
constexpr int kInvalidKey = 0;
constexpr int kKeyEnter = 13;
constexpr int kKeyEsc = 27;
constexpr int kKeyBackspace = 8;

class Platform {
 public:
  virtual ~Platform() = default;

  Display& display() { return display_; }
  FileSystem& files() { return files_; }

  // One key, blocking, without echo: a code page 437 code 1-255, or
  // kInvalidKey. May throw CloseRequested or ProgramEnd.
  virtual int read_key() = 0;
  virtual void beep() = 0;

  // A program of the run starts (hand-overs included).
  virtual void program_started(const std::string& name) { (void)name; }
  // The run ends with this status.
  virtual void finish(int status) { (void)status; }

  // What one print-screen wrote: the picture first, then the files the
  // screen shown offers beside it under the same number. Empty when the
  // picture could not be written.
  struct Printed {
    std::vector<std::string> files;
    // Why the screen's own files were not made when it had none to make (code
    // page 437, in the screens' language), for the status row; empty otherwise.
    std::string note;
    const std::string& picture() const {
      static const std::string none;
      return files.empty() ? none : files.front();
    }
  };

  // The print-screen service: the picture as volirex-NNNN.png in the current
  // directory, the first free number, and the files the screen shown offers
  // beside it with the same number. When the picture or one of those files
  // cannot be written (read-only or full folder) it beeps; a file that was
  // written stays whole.
  Printed print_screen();
  // The status row's words for what a print-screen wrote ("écrit :
  // volirex-0001.png ..."), and its note; empty when nothing was written.
  static std::string printed_sign(const Printed& printed);

  // What a screen offers to print beside the picture while it is shown: the
  // start of its files' names ("volirex-ring-"), their extensions (".pdf")
  // and how to write them, given that start with the picture's number
  // ("volirex-ring-0001"). It returns false when one cannot be written; true
  // when all are, or when it has none to write, then with the reason in
  // `note`. Set by the screen with a PrintOffer, gone when it is left.
  struct PrintExtra {
    std::string prefix;
    std::vector<std::string> extensions;
    std::function<bool(const std::string& stem, std::string& note)> write;
  };

 protected:
  Display display_;
  FileSystem files_;

 private:
  friend class PrintOffer;
  const PrintExtra* print_extra_ = nullptr;
};

// Offers extra print output for as long as it lives (a screen's lifetime);
// the offer it replaced comes back when it goes.
class PrintOffer {
 public:
  PrintOffer(Platform& platform, Platform::PrintExtra extra)
      : platform_(platform), extra_(std::move(extra)), previous_(platform.print_extra_) {
    platform_.print_extra_ = &extra_;
  }
  ~PrintOffer() { platform_.print_extra_ = previous_; }
  PrintOffer(const PrintOffer&) = delete;
  PrintOffer& operator=(const PrintOffer&) = delete;

 private:
  Platform& platform_;
  Platform::PrintExtra extra_;
  const Platform::PrintExtra* previous_;
};

// The backend VOLIREX_DISPLAY names (window, terminal, headless); without it a
// window when a graphical display is there, otherwise the terminal. Writes one
// line on stderr and returns null when it cannot be made (status 2).
std::unique_ptr<Platform> make_platform();

// Backends, each in its own file.
std::unique_ptr<Platform> make_headless_platform();  // null after its stderr line
std::unique_ptr<Platform> make_window_platform();
std::unique_ptr<Platform> make_terminal_platform();

}  // namespace vx
