#include "model/flight_data.h"

#include <algorithm>
#include <utility>

namespace vx {

namespace {

// Sink rates of the "Sensor 510 X vg" from 21 to 50 mph, ft/min, positive.
constexpr std::array<float, 30> kDefaultSinks{
    206.0f, 205.0f, 207.0f, 209.0f, 213.0f, 219.0f, 228.0f, 238.0f, 249.0f, 262.0f,
    275.0f, 292.0f, 310.0f, 329.0f, 350.0f, 375.0f, 400.0f, 425.0f, 456.0f, 487.0f,
    518.0f, 553.0f, 588.0f, 630.0f, 668.0f, 705.0f, 749.0f, 790.0f, 835.0f, 880.0f};

constexpr int kFirstPointWithData = 6;  // 16 to 20 mph have no data

}  // namespace

std::string pad_text(const std::string& text, std::size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

std::string trim_right(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

std::string trim_spaces(std::string text) {
  text = trim_right(std::move(text));
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

int speed_points(const FlightData& d) {
  if (!(d.speedCount > 0.0f)) return 0;
  return std::min(idx(d.speedCount), kSpeedSlots);
}

void set_defaults(FlightData& d) {
  // A fresh record carries every default, the texts and work tables included.
  d = FlightData{};
  d.wingName = pad_text("Sensor 510 X vg", 20);
  build_default_polar(d);
}

void build_default_polar(FlightData& d) {
  d.speedTable[0] = 0.0f;
  d.sinkTable[0] = 0.0f;
  std::size_t next = 0;
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    d.speedTable[i] = static_cast<float>(i) + 15.0f;
    if (i < kFirstPointWithData || next >= kDefaultSinks.size()) {
      d.sinkTable[i] = 0.0f;
    } else {
      d.sinkTable[i] = -kDefaultSinks[next++];
    }
  }
}

}  // namespace vx
