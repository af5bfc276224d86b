#include "card/card.h"

#include <algorithm>
#include <cmath>

#include "console/number_format.h"
#include "crosscountry/simulation.h"
#include "cruise/best_cycle_speed.h"
#include "cruise/cycle.h"
#include "model/polar.h"
#include "platform/failure.h"

namespace vx {

namespace {

constexpr float kFeetPerMile = 5280.0f;
constexpr int kSettingSteps = 5;     // above 0: six columns fit the small card
constexpr float kSettingStep = 50.0f;  // ft/min, the finest a vario is read to
constexpr float kDistanceStep = 0.1f;  // miles

int distance_rows(CardSize size) { return size == CardSize::large ? 10 : 5; }

bool has_data(const FlightData& d) {
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i)
    if (d.sinkTable[i] != 0.0f) return true;
  return false;
}

// k x step for k = first, first + 1, ... up to top, allowing for the
// rounding of the product.
std::vector<float> steps_to(float top, float step, int first) {
  std::vector<float> out;
  for (int k = first;; ++k) {
    const float v = static_cast<float>(k) * step;
    if (v > top * (1.0f + 1e-6f)) break;
    out.push_back(v);
  }
  return out;
}

}  // namespace

std::string card_figure(float value) {
  std::string t = format_fixed_value(8.0f, 1.0f, value);
  t.erase(0, t.find_first_not_of(' '));
  if (t.size() > 2 && t.compare(t.size() - 2, 2, ".0") == 0) t.resize(t.size() - 2);
  return t;
}

std::optional<CardSize> card_size_named(std::string_view name) {
  if (name == "100x150") return CardSize::large;
  if (name == "60x90") return CardSize::small;
  return std::nullopt;
}

CardRequest screen_card_request(const FlightData& d) {
  CardRequest r;
  if (d.windSpeed != 0.0f) r.wind = std::fabs(d.windSpeed);
  return r;
}

std::string card_problem(const FlightData& d, const CardRequest& r) {
  if (!has_data(d)) return "the polar has no point with data: no card";
  if (!(r.reserve >= 0.0f && r.reserve < d.cloudBase))
    return "a reserve of " + card_figure(r.reserve) + " ft is beyond the card's bounds: 0 to below the cloud base (" +
           card_figure(d.cloudBase) + " ft)";
  const float top = std::min(kCardMaxWind + 1.0f, d.speedTable[speed_points(d)]);
  if (!(r.wind >= 0.0f && r.wind < top && r.wind <= kCardMaxWind))
    return "a wind of " + card_figure(r.wind) + " mph is beyond the card's bounds: 0 to below the polar's top speed (" +
           card_figure(d.speedTable[speed_points(d)]) + " mph), at most " + card_figure(kCardMaxWind);
  if (!(r.distance > 0.0f && r.distance <= kCardMaxDistance))
    return "a distance of " + card_figure(r.distance) + " miles is beyond the card's bounds: above 0, at most " +
           card_figure(kCardMaxDistance);
  return "";
}

float round_step(float top, int count) {
  // Decades as exact as a single holds them: 1, 10, 100 exactly.
  for (int power = -3; power < 9; ++power) {
    const double decade = std::pow(10.0, power);
    for (double m : {1.0, 2.0, 5.0}) {
      const float step = static_cast<float>(m * decade);
      if (top <= step * static_cast<float>(count) * (1.0f + 1e-6f)) return step;
    }
  }
  return 1e9f;
}

Card compute_card(const FlightData& data, const CardRequest& request) {
  FlightData d = data;
  d.sinkBetweenThermals = 0.0f;  // the settings are climbs; the air between them is still
  d.minSink = find_min_sink(d);
  Card card;
  card.request = request;
  card.bestClimb = checked(d.thermalLift + d.minSink);
  card.settings = {0.0f};
  if (card.bestClimb > 0.0f) {
    const std::vector<float> more =
        steps_to(card.bestClimb, std::max(kSettingStep, round_step(card.bestClimb, kSettingSteps)), 1);
    card.settings.insert(card.settings.end(), more.begin(), more.end());
  }
  card.distances = steps_to(request.distance,
                            std::max(kDistanceStep, round_step(request.distance, distance_rows(request.size))), 1);
  card.winds = {0.0f, -request.wind, request.wind};

  for (int w = 0; w < kCardWinds; ++w) {
    const float wind = card.winds[w];
    d.windSpeed = wind;  // the final glide reads its wind from the data
    const CycleSlopes slopes = best_cycle_slopes(d, wind, 0.0f);
    for (float setting : card.settings) {
      Card::Column c;
      if (setting == 0.0f) {
        // No climb to wait for: the best glide over the ground.
        find_best_glide(d, wind, 0.0f);
        if (d.ldMax > 0.0f) c.index = idx(d.bestGlideIndex);
      } else {
        // The ring's search: the lift that makes this net climb.
        find_best_cycle_speed(d, slopes, setting - d.minSink);
        c.index = idx(d.bestCycleIndex);
      }
      if (c.index != 0) {
        c.speed = d.speedTable[c.index];
        c.slope = final_glide_slope(d, c.index);
      }
      if (c.slope < 0.0f) {
        c.glideRatio = checked_div(kFeetPerMile, -c.slope);
        for (float distance : card.distances)
          c.altitude.push_back(checked(final_glide_height(c.slope, distance) + request.reserve));
      }
      card.columns[w].push_back(std::move(c));
    }
  }
  return card;
}

}  // namespace vx
