/*
 * Keeps one process-wide drift form, which drift_rate reads afresh at each call, and converts it
 * to and from its word.
 */
#include "model/drift.h"

namespace vx {

namespace {
Drift chosenDrift = Drift::lift;
}  // namespace

Drift drift() { return chosenDrift; }
void set_drift(Drift form) { chosenDrift = form; }

// The match is exact, case included: "Lift" gives nothing.
std::optional<Drift> drift_named(std::string_view name) {
  if (name == "lift") return Drift::lift;
  if (name == "climb") return Drift::climb;
  return std::nullopt;
}

std::string drift_name(Drift form) { return form == Drift::climb ? "climb" : "lift"; }

}  // namespace vx
