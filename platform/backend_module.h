#pragma once
// A display backend built as a module of its own, opened at run time so that
// a program loads the window's or the terminal's libraries only when it shows
// itself there. The module exports one function under this name; it builds
// the platform, or writes one line on stderr and returns null.

#include "platform/platform.h"

namespace vx {

using BackendFactory = Platform* (*)();
inline constexpr char kBackendFactory[] = "volirex_backend_platform";

}  // namespace vx

// Defined by each module.
extern "C" vx::Platform* volirex_backend_platform();
