#include "card/card.h"

#include <algorithm>
#include <cmath>

#include "console/number_format.h"
#include "crosscountry/simulation.h"
#include "cruise/best_cycle_speed.h"
#include "cruise/cycle.h"
#include "frame/working_file.h"
#include "model/polar.h"
#include "model/vne.h"
#include "platform/failure.h"

namespace vx {

namespace {

constexpr int kSettingSteps = 5;     // above 0: six columns fit the small card
constexpr float kSettingStep = 50.0f;  // ft/min, the finest a vario is read to
constexpr float kDistanceStep = 0.1f;  // of the card's distance unit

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

CardRequest card_request_in(const UnitChoice& units) {
  CardRequest r;
  r.units = units;
  if (units.altitude == Unit::metres) r.reserve = 100.0f;
  if (units.speed == Unit::kmh) r.wind = 15.0f;
  if (units.distance == Unit::km) r.distance = 20.0f;
  return r;
}

CardRequest screen_card_request(const FlightData& d) {
  CardRequest r = card_request_in(units());
  if (d.windSpeed != 0.0f) r.wind = std::fabs(d.windSpeed) * unit_factor(r.units.speed);
  return r;
}

namespace {

// The request's figure in the data's unit; exact in the data's own unit.
float in_data(float shown, Unit u) { return shown / unit_factor(u); }

// A figure of the data as the refusals say it, in the request's unit.
std::string said(float data, Unit u) { return card_figure(data * unit_factor(u)); }

std::string distance_name(Unit u) { return u == Unit::miles ? "miles" : unit_symbol(u); }

}  // namespace

std::string card_problem(const FlightData& d, const CardRequest& r) {
  const UnitChoice& u = r.units;
  if (!has_data(d)) return "the polar has no point with data: no card";
  if (!data_within_vne(d))
    return "the polar has no point with data up to Vne (" + said(d.vne, u.speed) + " " + unit_symbol(u.speed) +
           "): no card";
  // Figures only a command line can set (a lift of 1e38): the card's rounded
  // steps would never end.
  if (const std::string field = field_out_of_bounds(d); !field.empty())
    return "the " + field + " is beyond what the programs take: no card";
  const float reserve = in_data(r.reserve, u.altitude);
  if (!(reserve >= 0.0f && reserve < d.cloudBase))
    return "a reserve of " + card_figure(r.reserve) + " " + unit_symbol(u.altitude) +
           " is beyond the card's bounds: 0 to below the cloud base (" + said(d.cloudBase, u.altitude) + " " +
           unit_symbol(u.altitude) + ")";
  const float wind = in_data(r.wind, u.speed);
  const float topSpeed = d.speedTable[speed_points(d)];
  const float top = std::min(kCardMaxWind + 1.0f, topSpeed);
  if (!(wind >= 0.0f && wind < top && wind <= kCardMaxWind))
    return "a wind of " + card_figure(r.wind) + " " + unit_symbol(u.speed) +
           " is beyond the card's bounds: 0 to below the polar's top speed (" + said(topSpeed, u.speed) + " " +
           unit_symbol(u.speed) + "), at most " + said(kCardMaxWind, u.speed);
  const float distance = in_data(r.distance, u.distance);
  if (!(distance > 0.0f && distance <= kCardMaxDistance))
    return "a distance of " + card_figure(r.distance) + " " + distance_name(u.distance) +
           " is beyond the card's bounds: above 0, at most " + said(kCardMaxDistance, u.distance);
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

float setting_step(float top, int count, float finest) {
  float step = round_step(finest, 1);
  // The next of 1, 2, 5 times a power of ten each time.
  while (step < 1e9f && steps_to(top, step, 1).size() > static_cast<std::size_t>(count))
    step = round_step(step * 1.5f, 1);
  return step;
}

Card compute_card(const FlightData& data, const CardRequest& request) {
  // No speed to fly above Vne: every search stops there.
  FlightData d = within_vne(data);
  d.sinkBetweenThermals = 0.0f;  // the settings are climbs; the air between them is still
  d.minSink = find_min_sink(d);
  Card card;
  card.request = request;
  const UnitChoice& u = request.units;
  card.reserve = in_data(request.reserve, u.altitude);
  card.bestClimb = checked(d.thermalLift + d.minSink);
  // Round in the pilot's units, converted back for the computation.
  const float climbFactor = unit_factor(u.climb);
  card.shownSettings = {0.0f};
  if (card.bestClimb > 0.0f) {
    const float shownBest = card.bestClimb * climbFactor;
    const std::vector<float> more =
        steps_to(shownBest, setting_step(shownBest, kSettingSteps, kSettingStep * climbFactor), 1);
    card.shownSettings.insert(card.shownSettings.end(), more.begin(), more.end());
  }
  for (float s : card.shownSettings) card.settings.push_back(in_data(s, u.climb));
  card.shownDistances = steps_to(
      request.distance, std::max(kDistanceStep, round_step(request.distance, distance_rows(request.size))), 1);
  for (float x : card.shownDistances) card.distances.push_back(in_data(x, u.distance));
  const float wind = in_data(request.wind, u.speed);
  card.winds = {0.0f, -wind, wind};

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
          c.altitude.push_back(checked(final_glide_height(c.slope, distance) + card.reserve));
      }
      card.columns[w].push_back(std::move(c));
    }
  }
  return card;
}

}  // namespace vx
