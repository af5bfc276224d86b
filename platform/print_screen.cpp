#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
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
    // A number is free only when none of the files that share it exists; a
    // link counts as taken, even one that leads nowhere, so that nothing is
    // ever written through it.
    auto taken_name = [&error](const std::string& file) {
      struct stat st;
      if (::lstat(file.c_str(), &st) == 0) return true;
      if (errno != ENOENT) error = std::error_code(errno, std::generic_category());
      return false;
    };
    bool taken = taken_name(name);
    if (print_extra_)
      for (const std::string& extension : print_extra_->extensions)
        if (!taken && !error) taken = taken_name(stem + extension);
    if (error) break;
    if (taken) continue;
    if (!write_png(name, display_.picture(), Display::kWidth, Display::kPictureHeight, &kPrintScreenResolution,
                   PngTarget::create_new)) {
      // Made meanwhile by another hand: the next number.
      if (taken_name(name)) continue;
      break;
    }
    if (print_extra_ && !print_extra_->write(stem)) break;
    return name;
  }
  // The key is never passed to the program: without a picture the pilot
  // would have no sign that nothing was saved.
  beep();
  return "";
}

}  // namespace vx
