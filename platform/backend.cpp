#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/platform.h"

namespace vx {

std::unique_ptr<Platform> make_platform() {
  const char* chosen = std::getenv("VOLIREX_DISPLAY");
  std::string name = chosen ? chosen : "";
  if (name.empty()) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    bool graphical = (x11 && *x11) || (wayland && *wayland);
    name = graphical ? "window" : "terminal";
  }
  if (name == "headless") return make_headless_platform();
  if (name == "window") return make_window_platform();
  if (name == "terminal") return make_terminal_platform();
  std::fprintf(stderr, "volirex: VOLIREX_DISPLAY must be window, terminal or headless, not %s\n",
               name.c_str());
  return nullptr;
}

}  // namespace vx
