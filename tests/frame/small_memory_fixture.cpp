// voli41 held to 256 MiB of address space: a reader that takes a large file
// whole into memory fails here instead of taking the machine's. Sanitized
// builds reserve far more address space for themselves and run unlimited.

#include <sys/resource.h>

#include "frame/registry.h"

#if defined(__SANITIZE_ADDRESS__)
#define VOLIREX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VOLIREX_SANITIZED 1
#endif
#endif

int main() {
#ifndef VOLIREX_SANITIZED
  const rlimit limit{256ul << 20, 256ul << 20};
  ::setrlimit(RLIMIT_AS, &limit);
#endif
  return vx::program_main(vx::volirex_programs(), "voli41");
}
