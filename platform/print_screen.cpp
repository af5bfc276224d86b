#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace vx {

std::string Platform::print_screen() {
  for (int number = 1;; ++number) {
    char name[32];
    std::snprintf(name, sizeof name, "volirex-%04d.png", number);
    std::error_code error;
    const bool taken = std::filesystem::exists(name, error);
    if (error) return "";
    if (taken) continue;
    if (!write_png(name, display_.picture(), Display::kWidth, Display::kPictureHeight,
                   &kPrintScreenResolution))
      return "";
    return name;
  }
}

}  // namespace vx
