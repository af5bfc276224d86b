#pragma once
// A platform for unit tests: keys from a list, beeps counted, nothing shown.

#include <deque>
#include <string>

#include "platform/failure.h"
#include "platform/platform.h"

namespace vx::test {

class TestPlatform : public Platform {
 public:
  TestPlatform() = default;
  explicit TestPlatform(const std::string& keys) { type(keys); }

  // Each byte of the text is one key (code page 437).
  void type(const std::string& keys) {
    for (unsigned char c : keys) keys_.push_back(c);
  }
  void type_key(int code) { keys_.push_back(code); }

  int read_key() override {
    ++waits;
    if (keys_.empty()) throw ProgramEnd{0};
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void beep() override { ++beeps; }
  std::size_t keys_left() const { return keys_.size(); }

  int beeps = 0;
  int waits = 0;

 private:
  std::deque<int> keys_;
};

}  // namespace vx::test
