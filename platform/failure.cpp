#include "platform/failure.h"

#include <cmath>

namespace vx {

Failure::Failure(int number, const std::string& detail)
    : std::runtime_error("failure " + std::to_string(number) + (detail.empty() ? "" : ": " + detail)),
      number_(number) {}

void raise_failure(int number, const std::string& detail) { throw Failure(number, detail); }

float checked(float value, int number_if_not_finite) {
  if (!std::isfinite(value)) raise_failure(number_if_not_finite);
  return value;
}

float checked_div(float numerator, float denominator) {
  if (denominator == 0.0f) raise_failure(11, "division by zero");
  return checked(numerator / denominator, 6);
}

}  // namespace vx
