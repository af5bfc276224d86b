#pragma once
// How a climb in wind drifts: the height gained per mile drifted while
// circling. The screens' own form takes it from the air's lift (60 x lift /
// wind, ft per mile), though the climb itself goes at the lift less the
// minimum sink; the consistent form takes it from that climb, so that the
// drift is the wind times the time the climb takes. The pilot chooses it for
// the whole run (--drift, VOLIREX_DRIFT); every analysis reads it here.

#include <optional>
#include <string>
#include <string_view>

namespace vx {

enum class Drift { lift, climb };

// In force: lift unless chosen.
Drift drift();
void set_drift(Drift form);

// "lift" or "climb", as the pilot writes it; nothing for another word.
std::optional<Drift> drift_named(std::string_view name);
std::string drift_name(Drift form);

// The rate (ft/min) the drift of a climb is reckoned from: the lift (ft/min)
// or the climb it gives, lift plus minSink (negative ft/min), by the form in
// force.
inline float drift_rate(float lift, float minSink) {
  return drift() == Drift::climb ? lift + minSink : lift;
}

}  // namespace vx
