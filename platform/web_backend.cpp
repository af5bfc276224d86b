// The browser: the picture on the page's canvas, keys from the page's key
// events, the beep through Web Audio, the files in the browser's own storage.
// The page's side of each call is in web/library.js; the key wait sleeps on
// the browser's events (Asyncify), so the programs run as they are.

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/platform.h"

extern "C" {
// The next key, sleeping until there is one (named in ASYNCIFY_IMPORTS).
// `fresh` is 1 for a new wait of the program, 0 when the same wait goes on
// after a print-screen.
int volirex_web_wait_key(int fresh);
// The screen: the 640 x 480 picture as the page's colours (RGBA), of which
// rows first to last changed; the 640 x 200 framebuffer (1 ink) it shows;
// the 25 text rows as UTF-8, one line each, that the page taps and reads
// aloud.
void volirex_web_show(const std::uint32_t* rgba, int first, int last, const std::uint8_t* framebuffer,
                      const char* rows);
void volirex_web_beep(void);
// The files were changed: keep them in the browser's storage.
void volirex_web_files_changed(void);
// Offers the picture as a PNG download named `name`.
void volirex_web_download_picture(const std::uint8_t* picture, const char* name);
// Offers the file at `path` (the page's memory) as a download named `name`.
void volirex_web_download_file(const char* path, const char* name);
// The paper the pilot chose on the page: 1 Letter, 0 A4.
int volirex_web_letter_paper(void);
void volirex_web_program_started(const char* name);
void volirex_web_session_ended(int status);
}

namespace vx {

namespace {

// What the page's key queue holds besides plain codes 0-255.
constexpr int kPrintScreenMark = -2;
constexpr int kCharacterBase = 0x200000;  // kCharacterBase + a Unicode character

// A character of the page's keyboard as the program's key: the code page 437
// code, or an invalid key for one the code page lacks or a control picture.
int character_key(char32_t ch) {
  std::optional<std::uint8_t> code = unicode_to_cp437(ch);
  if (!code || *code < 32 || *code == 127) return kInvalidKey;
  return *code;
}

class WebPlatform : public Platform {
 public:
  WebPlatform() {
    files_.changed = [] { volirex_web_files_changed(); };
  }

  int read_key() override {
    if (!shown_ || display_.revision() != shown_revision_) show();
    for (int fresh = 1;; fresh = 0) {
      int key = volirex_web_wait_key(fresh);
      if (key == kPrintScreenMark) {
        print_screen();
        continue;
      }
      if (key >= kCharacterBase) return character_key(static_cast<char32_t>(key - kCharacterBase));
      if (key < 0 || key > 255) return kInvalidKey;
      return key;
    }
  }

  void beep() override { volirex_web_beep(); }
  void program_started(const std::string& name) override { volirex_web_program_started(name.c_str()); }
  void finish(int status) override {
    show();
    volirex_web_session_ended(status);
  }

 private:
  void show() {
    // Each framebuffer row that changed, drawn once into the picture rows
    // that repeat it (picture row y shows row floor(y * 200 / 480)).
    constexpr int W = Display::kWidth, H = Display::kHeight, PH = Display::kPictureHeight;
    if (rgba_.empty()) {
      rgba_.assign(static_cast<std::size_t>(W) * PH, 0);
      last_.assign(static_cast<std::size_t>(W) * H, 2);  // matches no pixel
    }
    const std::uint8_t* fb = display_.pixels();
    int first = PH, last = -1;
    for (int y = 0; y < H; ++y) {
      const std::uint8_t* src = fb + static_cast<std::size_t>(y) * W;
      std::uint8_t* kept = last_.data() + static_cast<std::size_t>(y) * W;
      if (std::memcmp(src, kept, W) == 0) continue;
      std::memcpy(kept, src, W);
      const int top = (y * PH + H - 1) / H, bottom = ((y + 1) * PH + H - 1) / H;
      std::uint32_t* out = rgba_.data() + static_cast<std::size_t>(top) * W;
      for (int x = 0; x < W; ++x) out[x] = src[x] ? kInk : kPaper;
      for (int r = top + 1; r < bottom; ++r) std::memcpy(out + (r - top) * W, out, W * sizeof(std::uint32_t));
      first = std::min(first, top);
      last = bottom - 1;
    }
    rows_.clear();
    for (int row = 1; row <= Display::kRows; ++row) {
      rows_ += cp437_to_utf8(display_.row_text(row));
      rows_ += '\n';
    }
    volirex_web_show(rgba_.data(), first, last, fb, rows_.c_str());
    shown_ = true;
    shown_revision_ = display_.revision();
  }

  // The window's colours, light on dark, as RGBA bytes in memory order.
  static constexpr std::uint32_t kInk = 0xffb8dce8u, kPaper = 0xff141414u;

  std::vector<std::uint32_t> rgba_;
  std::vector<std::uint8_t> last_;
  bool shown_ = false;
  std::uint64_t shown_revision_ = 0;
  std::string rows_;
};

}  // namespace

// The browser has one place for pictures, the downloads: each picture is
// offered as volirex-NNNN.png, numbered from 1 in the page's session. The
// files a screen offers beside it (the ring at true size) are written into
// a scratch folder of the page's memory, never the browser's storage, then
// offered under the same number and removed.
Platform::Printed Platform::print_screen() {
  static int number = 0;
  char digits[16];
  std::snprintf(digits, sizeof digits, "%04d", ++number);
  Printed printed;
  const std::string name = std::string("volirex-") + digits + ".png";
  volirex_web_download_picture(display_.picture().data(), name.c_str());
  printed.files.push_back(name);
  if (!print_extra_) return printed;

  // The ring's paper follows the page's choice, read where the ring is laid out.
  ::setenv("PAPERSIZE", volirex_web_letter_paper() ? "letter" : "a4", 1);

  namespace fs = std::filesystem;
  const fs::path scratch = "/volirex-print";  // beside the storage, in memory
  std::error_code error;
  fs::create_directories(scratch, error);
  const std::string file = print_extra_->prefix + digits;
  const bool written = !error && print_extra_->write((scratch / file).string(), printed.note);
  for (const std::string& extension : print_extra_->extensions) {
    const fs::path path = scratch / (file + extension);
    if (!fs::exists(path, error)) continue;
    volirex_web_download_file(path.c_str(), (file + extension).c_str());
    fs::remove(path, error);
  }
  if (written) return printed;
  printed.note.clear();
  beep();  // the picture went, the rest did not
  return printed;
}

std::unique_ptr<Platform> make_platform() { return std::make_unique<WebPlatform>(); }

}  // namespace vx
