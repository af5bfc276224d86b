#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

#include "console/language.h"
#include "platform/cp437.h"
#include "platform/platform.h"

namespace vx {

namespace {

// A name is taken by anything that has it, a link included, even one that
// leads nowhere, so that nothing is ever written through it.
bool name_taken(const std::string& file, std::error_code& error) {
  struct stat st;
  if (::lstat(file.c_str(), &st) == 0) return true;
  if (errno != ENOENT) error = std::error_code(errno, std::generic_category());
  return false;
}

}  // namespace

Platform::Printed Platform::print_screen() {
  Printed printed;
  for (int number = 1;; ++number) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%04d", number);
    const std::string name = std::string("volirex-") + digits + ".png";
    const std::string stem = print_extra_ ? print_extra_->prefix + digits : "";
    // A number is free only when none of the files that share it exists.
    std::error_code error;
    bool taken = name_taken(name, error);
    if (print_extra_)
      for (const std::string& extension : print_extra_->extensions)
        if (!taken && !error) taken = name_taken(stem + extension, error);
    if (error) break;
    if (taken) continue;
    if (!write_png(name, display_.picture(), Display::kWidth, Display::kPictureHeight, &kPrintScreenResolution,
                   PngTarget::create_new)) {
      // Made meanwhile by another hand: the next number.
      if (name_taken(name, error) && !error) continue;
      break;
    }
    printed.files.push_back(name);
    if (!print_extra_) return printed;
    const bool written = print_extra_->write(stem, printed.note);
    // What the screen wrote of its files, whole (each is written whole or not at all).
    for (const std::string& extension : print_extra_->extensions) {
      struct stat st;
      if (::lstat((stem + extension).c_str(), &st) == 0 && S_ISREG(st.st_mode)) printed.files.push_back(stem + extension);
    }
    if (!written) {
      printed.note.clear();
      beep();
    }
    return printed;
  }
  // The key is never passed to the program: without a picture the pilot
  // would have no sign that nothing was saved.
  beep();
  return printed;
}

std::string Platform::printed_sign(const Printed& printed) {
  if (printed.files.empty()) return "";
  std::string sign = tr(cp437("écrit :"));
  for (const std::string& file : printed.files) sign += " " + file;
  if (!printed.note.empty()) sign += " ; " + printed.note;
  return sign;
}

}  // namespace vx
