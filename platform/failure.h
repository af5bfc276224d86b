#pragma once
// A failure carries the number the pilot is told about (disk 52 and up,
// division by zero 11, overflow 6, illegal function call 5, ...).

#include <cmath>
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
// Inline: the computations check every step, and the test must cost no more
// than a compare beside the division it guards.
[[noreturn, gnu::cold]] void raise_not_finite(int number);
[[noreturn, gnu::cold]] void raise_division_by_zero();

[[gnu::always_inline]] inline float checked(float value, int number_if_not_finite = 6) {
  if (!std::isfinite(value)) [[unlikely]]
    raise_not_finite(number_if_not_finite);
  return value;
}

[[gnu::always_inline]] inline float checked_div(float numerator, float denominator) {
  if (denominator == 0.0f) [[unlikely]]
    raise_division_by_zero();
  return checked(numerator / denominator, 6);
}

// Not failures: the run ends (keys of a script ran out, second close of the
// window). Caught only by the program runner.
struct ProgramEnd {
  int status = 0;
};

// The pilot closed the window: the program leaves what it does and runs its
// quit sequence.
struct CloseRequested {};

}  // namespace vx
