#pragma once
// What the calculator's tests read from its JSON.

#include <nlohmann/json.hpp>

namespace vx {

// A number of the output as the single the tool computed it in.
inline float single(const nlohmann::json& v) { return static_cast<float>(v.get<double>()); }

}  // namespace vx
