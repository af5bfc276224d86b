#pragma once
// Runs a shell command line and reads back its output, for the tests of the
// scripts and of the package.

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace vx::test {

struct Shell {
  int status = -1;
  std::string out;  // stdout and stderr together, without carriage returns
};

// `s` as one word of a shell command line.
inline std::string quoted(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

inline Shell shell(const std::string& command) {
  Shell r;
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (!pipe) return r;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    for (std::size_t k = 0; k < n; ++k)
      if (buffer[k] != '\r') r.out += buffer[k];
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

}  // namespace vx::test
