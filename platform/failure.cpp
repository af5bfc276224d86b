/*
 * Throws every failure out of line, so the header's inline checks only compare and call.
 */
#include "platform/failure.h"

namespace vx {

// With 11 and "division by zero", what() reads "failure 11: division by zero"; an empty detail
// drops the colon.
Failure::Failure(int number, const std::string& detail)
    : std::runtime_error("failure " + std::to_string(number) + (detail.empty() ? "" : ": " + detail)),
      number_(number) {}

void raise_failure(int number, const std::string& detail) { throw Failure(number, detail); }

void raise_not_finite(int number) { raise_failure(number); }

void raise_division_by_zero() { raise_failure(11, "division by zero"); }

}  // namespace vx
