#include "card/card.h"

#include <algorithm>
#include <cmath>

#include "atmosphere/air_column.h"
#include "atmosphere/atmosphere.h"
#include "console/language.h"
#include "console/number_format.h"
#include "crosscountry/simulation.h"
#include "cruise/best_cycle_speed.h"
#include "cruise/cycle.h"
#include "frame/working_file.h"
#include "model/polar.h"
#include "platform/cp437.h"
#include "model/vne.h"
#include "platform/failure.h"
#include "print/page.h"

namespace vx {

namespace {

constexpr int kDistanceRows = 5;
constexpr float kDistanceStep = 0.1f;  // of the card's distance unit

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

std::optional<std::vector<CardWind>> card_winds_named(std::string_view list) {
  std::vector<CardWind> out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string_view word = list.substr(start, comma == std::string_view::npos ? comma : comma - start);
    CardWind w;
    if (word == "still") w = CardWind::still;
    else if (word == "head") w = CardWind::head;
    else if (word == "tail") w = CardWind::tail;
    else return std::nullopt;
    if (std::find(out.begin(), out.end(), w) != out.end()) return std::nullopt;
    out.push_back(w);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::vector<CardWind> card_default_winds(CardSize size) {
  if (size == CardSize::small) return {CardWind::still};
  return {CardWind::still, CardWind::head, CardWind::tail};
}

std::vector<CardWind> card_winds_of(const CardRequest& request) {
  return request.winds.empty() ? card_default_winds(request.size) : request.winds;
}

const std::vector<float>& card_settings(Unit climb) {
  static const std::vector<float> mps{0, 0.5f, 1, 1.5f, 2, 3}, knots{0, 1, 2, 3, 4, 6},
      fpm{0, 100, 200, 300, 400, 600};
  return climb == Unit::mps ? mps : climb == Unit::knotsClimb ? knots : fpm;
}

CardRequest card_request_in(const UnitChoice& units) {
  CardRequest r;
  r.units = units;
  if (units.altitude == Unit::metres) r.reserve = 100.0f;
  if (units.speed == Unit::kmh) r.wind = 15.0f;
  if (units.distance == Unit::km) r.distance = 25.0f;
  return r;
}

CardRequest screen_card_request(const FlightData& d) {
  CardRequest r = card_request_in(units());
  // The screen's wind: still air and that wind alone, which leaves the
  // figures room for the altitudes a strong wind asks.
  if (d.windSpeed != 0.0f) {
    r.wind = std::fabs(d.windSpeed) * unit_factor(r.units.speed);
    r.winds = {CardWind::still, d.windSpeed < 0.0f ? CardWind::head : CardWind::tail};
  }
  return r;
}

namespace {

// The request's figure in the data's unit; exact in the data's own unit.
float in_data(float shown, Unit u) { return shown / unit_factor(u); }

// A figure of the data as the refusals say it, in the request's unit.
std::string said(float data, Unit u) { return card_figure(data * unit_factor(u)); }

std::string distance_name(Unit u) { return u == Unit::miles ? "miles" : unit_symbol(u); }

}  // namespace

namespace {

enum class CardRefusal { none, noData, noDataWithinVne, outOfBounds, reserve, wind, distance };

CardRefusal card_refusal(const FlightData& d, const CardRequest& r, std::string& field) {
  const UnitChoice& u = r.units;
  if (!has_data(d)) return CardRefusal::noData;
  if (!data_within_vne(d)) return CardRefusal::noDataWithinVne;
  // Figures only a command line can set (a lift of 1e38): the card's rounded
  // steps would never end.
  field = field_out_of_bounds(d);
  if (!field.empty()) return CardRefusal::outOfBounds;
  const float reserve = in_data(r.reserve, u.altitude);
  if (!(reserve >= 0.0f && reserve < d.cloudBase)) return CardRefusal::reserve;
  const float wind = in_data(r.wind, u.speed);
  const float top = std::min(kCardMaxWind + 1.0f, d.speedTable[speed_points(d)]);
  if (!(wind >= 0.0f && wind < top && wind <= kCardMaxWind)) return CardRefusal::wind;
  // A card's rows go by steps of a tenth of its unit at the finest: a
  // shorter distance would leave it without a final glide.
  const float distance = in_data(r.distance, u.distance);
  if (!(r.distance >= kDistanceStep && distance <= kCardMaxDistance)) return CardRefusal::distance;
  return CardRefusal::none;
}

// The least wind that leaves no card: the polar's top speed, or past the
// wind field's 99 mph.
float card_wind_limit(const FlightData& d) {
  const float topSpeed = d.speedTable[speed_points(d)];
  return std::min(kCardMaxWind + 1.0f, topSpeed);
}

}  // namespace

std::string card_problem(const FlightData& d, const CardRequest& r) {
  const UnitChoice& u = r.units;
  std::string field;
  switch (card_refusal(d, r, field)) {
    case CardRefusal::none:
      return "";
    case CardRefusal::noData:
      return "the polar has no point with data: no card";
    case CardRefusal::noDataWithinVne:
      return "the polar has no point with data up to Vne (" + said(d.vne, u.speed) + " " + unit_symbol(u.speed) +
             "): no card";
    case CardRefusal::outOfBounds:
      return "the " + field + " is beyond what the programs take: no card";
    case CardRefusal::reserve:
      return "a reserve of " + card_figure(r.reserve) + " " + unit_symbol(u.altitude) +
             " is beyond the card's bounds: 0 to below the cloud base (" + said(d.cloudBase, u.altitude) + " " +
             unit_symbol(u.altitude) + ")";
    case CardRefusal::wind: {
      const float topSpeed = d.speedTable[speed_points(d)];
      return "a wind of " + card_figure(r.wind) + " " + unit_symbol(u.speed) +
             " is beyond the card's bounds: 0 to below the polar's top speed (" + said(topSpeed, u.speed) + " " +
             unit_symbol(u.speed) + "), at most " + said(kCardMaxWind, u.speed);
    }
    case CardRefusal::distance:
      return "a distance of " + card_figure(r.distance) + " " + distance_name(u.distance) +
             " is beyond the card's bounds: at least " + card_figure(kDistanceStep) + ", at most " +
             said(kCardMaxDistance, u.distance);
  }
  return "";
}

std::string card_problem_shown(const FlightData& d, const CardRequest& r) {
  std::string field;
  switch (card_refusal(d, r, field)) {
    case CardRefusal::none:
      return "";
    case CardRefusal::noData:
    case CardRefusal::noDataWithinVne:
      return tr("pas de carte : aucun point de polaire");
    case CardRefusal::reserve:
      return tr(cp437("pas de carte : réserve au-dessus du nuage base"));
    case CardRefusal::wind:
      return filled_in(tr("pas de carte : vent de %s ou plus"),
                       trim_spaces(format_quantity_value(Quantity::speed, 5.0f, 0.0f, card_wind_limit(d))) +
                           unit_text(Quantity::speed));
    case CardRefusal::outOfBounds:
    case CardRefusal::distance:
      break;
  }
  return tr("pas de carte : valeurs hors des bornes");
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

int final_glide_index(const FlightData& data, float wind, float setting) {
  FlightData d = data;
  // The sink offset lowers the polar by the setting: the tangent from the
  // origin to it is the tangent from (-wind, setting) to the polar.
  find_best_glide(d, wind, -setting);
  return d.ldMax > 0.0f ? idx(d.bestGlideIndex) : 0;
}

namespace {

// The speeds between thermals for each setting: the ring's search in still
// air; at 0 no climb to wait for, the best glide.
std::vector<Card::Speed> speeds_between_thermals(const FlightData& d, const std::vector<float>& settings) {
  const CycleSlopes slopes = best_cycle_slopes(d, 0.0f, 0.0f);
  std::vector<Card::Speed> out;
  for (float setting : settings) {
    FlightData work = d;
    Card::Speed c;
    if (setting == 0.0f) {
      c.index = final_glide_index(work, 0.0f, 0.0f);
    } else {
      find_best_cycle_speed(work, slopes, setting - work.minSink);
      c.index = idx(work.bestCycleIndex);
    }
    if (c.index != 0) c.speed = c.trueSpeed = d.speedTable[c.index];
    out.push_back(c);
  }
  return out;
}

// A final glide through the air at one indicated speed: the height over the
// goal (ft) from which it reaches the goal `distance` miles away at the
// reserve.
double height_to_glide(const AirColumn& air, int p, double reserve, double distance) {
  return *air.height_where(p, 0.0, air.ground_sum(p, 0.0, reserve) + distance);
}

// One wind's final glides through the air, the goal at the takeoff's
// elevation (0 ft of the data). Each setting's speed is the point that
// makes the longest glide quickest, the climb to its height at the setting
// counted (at sea level that is the tangent from (-wind, setting)); at 0 the
// one that needs the least height. The column reaches the highest glide.
std::vector<Card::Column> final_glides_through_air(const FlightData& d, float wind, const Card& card) {
  constexpr int kRounds = 6;
  constexpr double kHeadroom = 1.05;  // above the highest glide
  const double reserve = card.reserve, longest = card.distances.back();
  const int n = speed_points(d);
  double top = std::max(d.cloudBase, card.reserve);
  std::vector<Card::Column> out;
  for (int round = 0; round < kRounds; ++round) {
    const AirColumn air(d, wind, d.thermalLift, 0.0f, 0.0, top);
    out.clear();
    double highest = 0.0;
    for (float setting : card.settings) {
      Card::Column c;
      double best = 0.0;
      for (int p = 1; p <= n; ++p) {
        if (!air.glides(p)) continue;
        const double h = height_to_glide(air, p, reserve, longest);
        const double cost = (h - reserve) + setting * air.glide_time(p, h, reserve);
        if (c.index == 0 || cost < best) {
          best = cost;
          c.index = p;
        }
      }
      if (c.index != 0) {
        const double h = height_to_glide(air, c.index, reserve, longest);
        highest = std::max(highest, h);
        c.speed = d.speedTable[c.index];
        c.trueSpeed = checked(static_cast<float>(c.speed * density_factor(d.air, card.finalHeight)));
        c.slope = checked(static_cast<float>(-(h - reserve) / longest));
        if (c.slope < 0.0f) {
          c.glideRatio = checked_div(kFeetPerMile, -c.slope);
          for (float distance : card.distances)
            c.altitude.push_back(checked(static_cast<float>(height_to_glide(air, c.index, reserve, distance))));
        }
      }
      out.push_back(std::move(c));
    }
    // Above the column the top band's air would carry on: build it higher.
    if (highest <= top) break;
    top = highest * kHeadroom;
  }
  return out;
}

}  // namespace

std::vector<float> card_heights(const FlightData& d, CardSize size) {
  if (size == CardSize::small) return {band_middle(d)};
  return {0.0f, d.cloudBase};
}

Card compute_card(const FlightData& data, const CardRequest& request) {
  // No speed to fly above Vne: every search stops there.
  FlightData d = within_vne(data);
  d.sinkBetweenThermals = 0.0f;  // the settings are climbs; the air between them is still
  d.windSpeed = 0.0f;            // the thermals drift with the air: its speed changes nothing there
  d.minSink = find_min_sink(d);
  Card card;
  card.request = request;
  const UnitChoice& u = request.units;
  card.reserve = in_data(request.reserve, u.altitude);
  card.bestClimb = checked(d.thermalLift + d.minSink);
  // The pilot's round settings, up to the day's climb, converted for the
  // computation.
  for (float s : card_settings(u.climb)) {
    if (s != 0.0f && !(in_data(s, u.climb) <= card.bestClimb * (1.0f + 1e-6f))) break;
    card.shownSettings.push_back(s);
    card.settings.push_back(in_data(s, u.climb));
  }
  card.shownDistances = steps_to(
      request.distance, std::max(kDistanceStep, round_step(request.distance, kDistanceRows)), 1);
  for (float x : card.shownDistances) card.distances.push_back(in_data(x, u.distance));

  if (d.air.on) {
    // The polar at each height: the speeds found on it are true there; the
    // point they fall on gives the indicated one.
    for (float h : card_heights(d, request.size)) {
      Card::Height row;
      row.height = h;
      const double factor = density_factor(d.air, h);
      row.factor = static_cast<float>(factor);
      const FlightData at = with_polar_at_altitude(d, factor);
      row.cruise = speeds_between_thermals(at, card.settings);
      for (Card::Speed& c : row.cruise)
        if (c.index != 0) c.speed = d.speedTable[c.index];
      card.heights.push_back(std::move(row));
    }
    card.finalHeight = band_middle(d);
  } else {
    card.cruise = speeds_between_thermals(d, card.settings);
  }

  const float wind = in_data(request.wind, u.speed);
  for (CardWind kind : card_winds_of(request)) {
    Card::Final f;
    f.kind = kind;
    f.wind = kind == CardWind::still ? 0.0f : kind == CardWind::head ? -wind : wind;
    d.windSpeed = f.wind;  // the final glide reads its wind from the data
    if (d.air.on) {
      f.columns = final_glides_through_air(d, f.wind, card);
      card.finals.push_back(std::move(f));
      continue;
    }
    for (float setting : card.settings) {
      Card::Column c;
      c.index = final_glide_index(d, f.wind, setting);
      if (c.index != 0) {
        c.speed = c.trueSpeed = d.speedTable[c.index];
        c.slope = final_glide_slope(d, c.index);
      }
      if (c.slope < 0.0f) {
        c.glideRatio = checked_div(kFeetPerMile, -c.slope);
        for (float distance : card.distances)
          c.altitude.push_back(checked(final_glide_height(c.slope, distance) + card.reserve));
      }
      f.columns.push_back(std::move(c));
    }
    card.finals.push_back(std::move(f));
  }
  return card;
}

}  // namespace vx
