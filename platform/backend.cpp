#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/backend_module.h"
#include "platform/platform.h"

namespace vx {

namespace {

// The folder of the running program, with its trailing "/"; empty when the
// host does not say.
std::string program_folder() {
  std::string path(4096, '\0');
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return "";
  path.resize(static_cast<std::size_t>(n));
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

// The backend's module, next to the program (the build tree) or in
// ../lib/volirex/ beside its bin/ (an installation). Its libraries (SDL,
// curses) are loaded with it and only then. Null after one line on stderr.
std::unique_ptr<Platform> load_backend(const char* what, const char* file) {
  const std::string folder = program_folder();
  const std::string places[] = {folder + file, folder + "../lib/volirex/" + file};
  std::string problem;
  for (const std::string& place : places) {
    if (::access(place.c_str(), F_OK) != 0) continue;
    void* module = ::dlopen(place.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
      const char* why = ::dlerror();
      problem = why ? why : place;
      break;
    }
    auto make = reinterpret_cast<BackendFactory>(::dlsym(module, kBackendFactory));
    if (!make) {
      problem = place + " is not a display module of this version";
      break;
    }
    // The module stays loaded to the end of the run: the platform's code is in it.
    return std::unique_ptr<Platform>(make());
  }
  if (problem.empty())
    problem = std::string(file) + " is not installed (neither beside the program nor in ../lib/volirex/)";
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
