#include <cstdio>

#include "platform/platform.h"

namespace vx {

std::unique_ptr<Platform> make_window_platform() {
  std::fprintf(stderr, "volirex: the window display is not built yet; use VOLIREX_DISPLAY=headless\n");
  return nullptr;
}

}  // namespace vx
