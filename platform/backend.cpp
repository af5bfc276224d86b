/*
 * Chooses the display when the program runs: VOLIREX_DISPLAY decides, and if it is unset or empty,
 * the session's own variables do. Window and terminal are loaded from modules, while headless is
 * called directly. A null result means there is no display, so callers must test for it.
 */
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend_module.h"
#include "platform/modules.h"
#include "platform/platform.h"

namespace vx {

namespace {

// The backend's module: its libraries (SDL, curses) are loaded with it and
// only then. Null after one line on stderr.
std::unique_ptr<Platform> load_backend(const char* what, const char* file) {
  std::string problem;
  // The cast checks nothing: the module's function must match BackendFactory exactly. The returned
  // pointer is owned from here on, and a null one passes through without a second message.
  if (void* entry = module_entry(file, kBackendFactory, problem))
    return std::unique_ptr<Platform>(reinterpret_cast<BackendFactory>(entry)());
  std::fprintf(stderr, "volirex: cannot open the %s: %s\n", what, problem.c_str());
  return nullptr;
}

}  // namespace

std::unique_ptr<Platform> make_window_platform() { return load_backend("window", "volirex-window.so"); }

std::unique_ptr<Platform> make_terminal_platform() {
  return load_backend("terminal", "volirex-terminal.so");
}

std::unique_ptr<Platform> make_platform() {
  const char* chosen = std::getenv("VOLIREX_DISPLAY");
  std::string name = chosen ? chosen : "";
  if (name.empty()) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as absent.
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
