#pragma once
// A failure carries the number the pilot is told about (disk 52 and up,
// division by zero 11, overflow 6, illegal function call 5, ...).

#include <stdexcept>
#include <string>

namespace vx {

class Failure : public std::runtime_error {
 public:
  explicit Failure(int number, const std::string& detail = "");
  int number() const { return number_; }

 private:
  int number_;
};

[[noreturn]] void raise_failure(int number, const std::string& detail = "");

// A computed single that is not finite fails as the old run-time did:
// division by zero 11, overflow 6. Returns the value when it is finite.
float checked(float value, int number_if_not_finite = 6);
float checked_div(float numerator, float denominator);

// Not failures: the run ends (keys of a script ran out, second close of the
// window). Caught only by the program runner.
struct ProgramEnd {
  int status = 0;
};

// The pilot closed the window: the program leaves what it does and runs its
// quit sequence.
struct CloseRequested {};

}  // namespace vx
