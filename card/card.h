#pragma once
// The cockpit card's figures: the speed to fly for round MacCready settings
// in still air and in a head- and tailwind, and for each of them the final
// glide to a goal: the glide ratio over the ground and the altitude needed
// over the goal to arrive with a reserve, at round distances. The settings
// and distances are round in the pilot's units; everything is computed in
// the data's own units (mph, ft/min, ft, miles) by the searches the ring
// and the course to goal use; between thermals the air is taken as still,
// as the ring takes it. The searches stop at the never-exceed speed: no
// speed on the card is above it.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/units.h"
#include "model/flight_data.h"

namespace vx {

enum class CardSize { large, small };  // 100 x 150 mm, 60 x 90 mm
std::optional<CardSize> card_size_named(std::string_view name);  // "100x150", "60x90"

// As the pilot gives it, in the card's units: the reserve in their altitude
// unit, the wind in their speed unit, the distance in their distance unit.
struct CardRequest {
  float reserve = 300.0f;   // over the goal on arrival
  float wind = 10.0f;       // the head- and tailwind's strength
  float distance = 10.0f;   // the longest final glide
  CardSize size = CardSize::large;
  UnitChoice units;         // of the request and of the card's figures
};

// The request in these units with round defaults of theirs: a reserve of
// 300 ft or 100 m, a wind of 10 mph, 15 km/h or 10 kt, up to 10 mi, 20 km
// or 10 nm.
CardRequest card_request_in(const UnitChoice& units);

// The request a screen makes, in the units shown: the wind of the screen
// when there is one.
CardRequest screen_card_request(const FlightData& d);

// Bounds of the request, in the data's units: a reserve from 0 to below the
// cloud base, a wind from 0 to below the polar's top speed (and at most 99
// mph, as the wind field), a distance above 0 and at most 100 miles. The
// line that refuses one says them in the request's units.
constexpr float kCardMaxWind = 99.0f;
constexpr float kCardMaxDistance = 100.0f;

// Why no card can be made for this wing and request, or empty: one line.
std::string card_problem(const FlightData& d, const CardRequest& request);

constexpr int kCardWinds = 3;  // still air, headwind, tailwind

struct Card {
  CardRequest request;
  float reserve = 0.0f;          // ft
  float bestClimb = 0.0f;        // ft/min: lift plus the minimum sink
  // 0 first, then round steps of the card's climb unit up to the best climb:
  // as shown, and in ft/min for the computation.
  std::vector<float> shownSettings, settings;
  // Round steps of the card's distance unit up to the request's distance:
  // as shown, and in miles.
  std::vector<float> shownDistances, distances;
  std::array<float, kCardWinds> winds{};  // mph: 0, -wind, +wind
  struct Column {                // one setting in one wind
    float speed = 0.0f;          // mph to fly; 0 = no speed gives a cycle
    int index = 0;               // its polar point, 0 when none
    float slope = 0.0f;          // ft per ground mile of its final glide, negative; 0 = none
    float glideRatio = 0.0f;     // over the ground: 5280 / -slope; 0 = none
    std::vector<float> altitude; // ft over the goal per distance, reserve included
  };
  std::array<std::vector<Column>, kCardWinds> columns;  // [wind][setting]
};

// The card for the wing in d. Throws Failure as the computations do; check
// card_problem first.
Card compute_card(const FlightData& d, const CardRequest& request);

// A figure as the card writes it: whole when it is, else to a tenth ("26",
// "27.5", "-5").
std::string card_figure(float value);

// Round steps: the smallest of 1, 2, 5 times a power of ten that reaches
// `top` in at most `count` steps.
float round_step(float top, int count);
// The smallest such step that makes at most `count` steps from 0 up to
// `top` without passing it (five settings below a best climb of 5.08 m/s
// are 1 m/s apart, not 2), and no finer than `finest`.
float setting_step(float top, int count, float finest);

}  // namespace vx
