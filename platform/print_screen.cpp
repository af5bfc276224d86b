#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/platform.h"

namespace vx {

std::string Platform::print_screen() {
  for (int number = 1;; ++number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    const std::string name = std::string("volirex-") + digits + ".png";
    const std::string stem = print_extra_ ? print_extra_->prefix + digits : "";
    std::error_code error;
    bool taken = std::filesystem::exists(name, error);
    // A number is free only when none of the files that share it exists.
    if (print_extra_)
      for (const std::string& extension : print_extra_->extensions)
        if (!taken && !error) taken = std::filesystem::exists(stem + extension, error);
    if (error) break;
    if (taken) continue;
    if (!write_png(name, display_.picture(), Display::kWidth, Display::kPictureHeight,
                   &kPrintScreenResolution))
      break;
    if (print_extra_ && !print_extra_->write(stem)) break;
    return name;
  }
  // The key is never passed to the program: without a picture the pilot
  // would have no sign that nothing was saved.
  beep();
  return "";
}

}  // namespace vx
