// For tests, scripts and documentation: keys from VOLIREX_KEYS, every screen
// written to VOLIREX_DUMP at each wait for a key, the run in events.log.

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/key_script.h"
#include "platform/platform.h"

namespace vx {

namespace {

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform(std::vector<ScriptKey> keys, std::filesystem::path dump)
      : keys_(keys.begin(), keys.end()), dump_(std::move(dump)) {}

  int read_key() override {
    ++screen_;
    char number[16];
    std::snprintf(number, sizeof number, "%04d", screen_);
    write_screen(number);
    log(std::string("wait ") + number);
    for (;;) {
      if (keys_.empty()) throw ProgramEnd{0};
      ScriptKey key = keys_.front();
      keys_.pop_front();
      // F12 prints, as in the terminal and the window.
      if (key.print_screen || key.spelling == "<F12>") {
        const Printed printed = print_screen();
        log(printed.files.empty() ? "printscreen" : "printscreen " + printed.picture());
        // What the status row of the terminal and the window's title say.
        if (!printed.note.empty()) log("printnote " + cp437_to_utf8(printed.note));
        continue;
      }
      log("key " + key.spelling);
      return key.code;
    }
  }

  void beep() override { log("beep"); }
  void program_started(const std::string& name) override { log("program " + name); }
  void finish(int status) override { log("exit " + std::to_string(status)); }

 private:
  void log(const std::string& line) {
    if (dump_.empty()) return;
    std::ofstream out(dump_ / "events.log", std::ios::app);
    out << line << '\n';
  }

  void write_screen(const std::string& number) {
    if (dump_.empty()) return;
    {
      std::ofstream txt(dump_ / (number + ".txt"), std::ios::binary);
      for (int row = 1; row <= Display::kRows; ++row) txt << cp437_to_utf8(display_.row_text(row)) << '\n';
    }
    {
      std::ofstream gfx(dump_ / (number + ".gfx"), std::ios::binary);
      for (const std::string& entry : display_.drawing_record()) gfx << entry << '\n';
    }
    // The same picture as a print-screen would write.
    if (pictures_)
      write_png((dump_ / (number + ".png")).string(), display_.picture(), Display::kWidth,
                Display::kPictureHeight, &kPrintScreenResolution);
  }

  std::deque<ScriptKey> keys_;
  std::filesystem::path dump_;
  // VOLIREX_DUMP_PNG=0 leaves the pictures out: long runs that only read the
  // rows and the drawing records spend most of their time compressing them.
  bool pictures_ = [] {
    const char* png = std::getenv("VOLIREX_DUMP_PNG");
    return !(png && std::string(png) == "0");
  }();
  int screen_ = 0;
};

}  // namespace

std::unique_ptr<Platform> make_headless_platform() {
  const char* script = std::getenv("VOLIREX_KEYS");
  std::string error;
  auto keys = parse_key_script(script ? script : "", error);
  if (!keys) {
    std::fprintf(stderr, "volirex: %s\n", error.c_str());
    return nullptr;
  }
  std::filesystem::path dump;
  if (const char* folder = std::getenv("VOLIREX_DUMP"); folder && *folder) {
    dump = folder;
    std::error_code ec;
    std::filesystem::create_directories(dump, ec);
    if (ec) {
      std::fprintf(stderr, "volirex: cannot create the dump folder %s\n", folder);
      return nullptr;
    }
    // A new run starts a new record: the screens and the log of an earlier
    // run in the same folder go.
    std::filesystem::remove(dump / "events.log", ec);
    for (const auto& entry : std::filesystem::directory_iterator(dump, ec)) {
      std::string name = entry.path().filename().string();
      bool screen_file = name.size() == 8 && std::isdigit(static_cast<unsigned char>(name[0])) &&
                         std::isdigit(static_cast<unsigned char>(name[1])) &&
                         std::isdigit(static_cast<unsigned char>(name[2])) &&
                         std::isdigit(static_cast<unsigned char>(name[3])) &&
                         (name.ends_with(".txt") || name.ends_with(".png") || name.ends_with(".gfx"));
      if (screen_file) std::filesystem::remove(entry.path(), ec);
    }
  }
  return std::make_unique<HeadlessPlatform>(std::move(*keys), std::move(dump));
}

}  // namespace vx
