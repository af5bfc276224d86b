#pragma once
// What the tests need of the X server, kept apart from the test code (Xlib's
// macros clash with GoogleTest's names).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vx::window_test {

struct WindowImage {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0xRRGGBB, row by row
  std::uint32_t at(int x, int y) const { return rgb[static_cast<std::size_t>(y) * width + x]; }
};

class XConnection {
 public:
  XConnection();  // to the server DISPLAY names
  ~XConnection();
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  bool connected() const;

  // What a window manager sends when the close button is clicked.
  void ask_to_close(const std::string& window_id);
  // Puts keysyms (by name, "eacute") on free keycodes of the keyboard map, so
  // that xdotool types them without changing the map under the program.
  bool bind_keysyms(const std::vector<std::string>& names);
  // The server's key repeat for held keys, on or off.
  void set_auto_repeat(bool on);
  // The window's pixels as shown; nothing when they cannot be read.
  std::optional<WindowImage> grab(const std::string& window_id);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace vx::window_test
