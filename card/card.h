#pragma once
// The cockpit card's figures: the speed to fly between thermals for the
// MacCready settings pilots use, and the final glide to a goal in still air
// and in a head- or tailwind: its speed, its glide ratio over the ground and
// the altitude needed over the goal to arrive with a reserve, at round
// distances. The settings and distances are round in the pilot's units;
// everything is computed in the data's own units (mph, ft/min, ft, miles).
// Between thermals the air neither sinks nor rises, and the thermals drift
// with it, so the speed to fly there is the same in any wind: the ring's
// search in still air. A final glide is flown over the ground: its speed is
// the tangent to the polar from the wind's and the setting's point.
// The searches stop at the never-exceed speed: no speed on the card is above
// it.
// With the air chosen, the wing flies the polar at altitude: the speed
// between thermals for a few heights of the day's band, each the ring's
// search on the polar at that height, and each final glide flown at one
// indicated speed through the air from its height down to a goal at the
// takeoff's elevation.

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
enum class CardWind { still, head, tail };  // a final-glide block
// "still,head,tail" or any of them, each once, in the order the card prints
// them; nothing when a word is unknown or repeated.
std::optional<std::vector<CardWind>> card_winds_named(std::string_view list);

struct CardRequest {
  float reserve = 300.0f;   // over the goal on arrival
  float wind = 10.0f;       // the head- and tailwind's strength
  float distance = 10.0f;   // the longest final glide
  CardSize size = CardSize::large;
  UnitChoice units;         // of the request and of the card's figures
  // The final-glide blocks; empty: those of the size (card_default_winds).
  std::vector<CardWind> winds;
};

// Still air, head- and tailwind on the 100 x 150 card, still air alone on
// the 60 x 90.
std::vector<CardWind> card_default_winds(CardSize size);
// The request's blocks, its size's when it chose none.
std::vector<CardWind> card_winds_of(const CardRequest& request);

// The request in these units with round defaults of theirs: a reserve of
// 300 ft or 100 m, a wind of 10 mph, 15 km/h or 10 kt, up to 10 mi, 25 km
// or 10 nm.
CardRequest card_request_in(const UnitChoice& units);

// The request a screen makes, in the units shown: when the screen has a
// wind, still air and that wind at its strength.
CardRequest screen_card_request(const FlightData& d);

// Bounds of the request, in the data's units: a reserve from 0 to below the
// cloud base, a wind from 0 to below the polar's top speed (and at most 99
// mph, as the wind field), a distance of at least 0.1 of the request's unit
// (the card's finest step) and at most 100 miles. The line that refuses one
// says them in the request's units.
constexpr float kCardMaxWind = 99.0f;
constexpr float kCardMaxDistance = 100.0f;

// Why no card can be made for this wing and request, or empty: one line.
std::string card_problem(const FlightData& d, const CardRequest& request);
// The same for the screens' status row, in their language (code page 437),
// or empty: the reasons a screen can meet said in its words.
std::string card_problem_shown(const FlightData& d, const CardRequest& request);

struct Card {
  CardRequest request;
  float reserve = 0.0f;          // ft
  float bestClimb = 0.0f;        // ft/min: lift plus the minimum sink
  // The settings pilots use in the card's climb unit (card_settings) up to
  // the best climb: as shown, and in ft/min for the computation.
  std::vector<float> shownSettings, settings;
  // Five round steps of the card's distance unit up to the request's
  // distance: as shown, and in miles.
  std::vector<float> shownDistances, distances;
  struct Speed {                 // a speed to fly for one setting
    float speed = 0.0f;          // mph, the polar's (indicated); 0 = none
    float trueSpeed = 0.0f;      // mph, true at the height it is for; = speed without the air
    int index = 0;               // its polar point, 0 when none
  };
  std::vector<Speed> cruise;     // [setting]: between thermals, in any wind; empty with the air
  struct Height {                // with the air: the speeds between thermals at a height
    float height = 0.0f;         // ft above the takeoff
    float factor = 1.0f;         // true over indicated airspeed there
    std::vector<Speed> cruise;   // [setting]
  };
  std::vector<Height> heights;   // card_heights; empty without the air
  float finalHeight = 0.0f;      // ft above the takeoff: where the final glides' trueSpeed is
  struct Column : Speed {        // one setting's final glide in one wind
    float slope = 0.0f;          // ft per ground mile, negative; 0 = none
    float glideRatio = 0.0f;     // over the ground: 5280 / -slope; 0 = none
    std::vector<float> altitude; // ft over the goal per distance, reserve included
  };
  struct Final {                 // one final-glide block
    CardWind kind = CardWind::still;
    float wind = 0.0f;           // mph: 0, -wind, +wind
    std::vector<Column> columns; // [setting]
  };
  std::vector<Final> finals;     // the request's blocks, in its order
};

// The settings printed in a climb unit, from 0: 0, 0.5, 1, 1.5, 2, 3 m/s;
// 0, 1, 2, 3, 4, 6 kt; 0, 100, 200, 300, 400, 600 ft/min.
const std::vector<float>& card_settings(Unit climb);

// The final glide at a MacCready setting (ft/min) in a wind (mph, negative
// a headwind): the polar point of the tangent from (-wind, setting), the
// best of (V + wind) / (setting - sink); 0 when none goes forward.
int final_glide_index(const FlightData& d, float wind, float setting);

// The heights (ft above the takeoff) of the card's speeds between thermals
// with the air chosen: the takeoff and cloud base, the ends of the band, on
// the 100 x 150 card; its middle, the ring's height, on the 60 x 90. A row
// more would leave either card's figures under 3 mm.
std::vector<float> card_heights(const FlightData& d, CardSize size);

// The card for the wing in d. Throws Failure as the computations do; check
// card_problem first.
Card compute_card(const FlightData& d, const CardRequest& request);

// A figure as the card writes it: whole when it is, else to a tenth ("26",
// "27.5", "-5").
std::string card_figure(float value);

// Round steps: the smallest of 1, 2, 5 times a power of ten that reaches
// `top` in at most `count` steps.
float round_step(float top, int count);

}  // namespace vx
