// The cockpit card's figures: against the default polar worked by hand,
// against the final legs of the course to goal, and its refusals.

#include <gtest/gtest.h>

#include <cmath>

#include "card/card.h"
#include "crosscountry/simulation.h"
#include "e2e.h"
#include "frame/support_frame.h"
#include "model/flight_data.h"
#include "model/polar.h"

namespace vx::test {
namespace {

FlightData defaults() { return default_flight_data(); }

constexpr int kStill = 0, kHead = 1, kTail = 2;

// The default polar: sink (ft/min, positive) at the speeds the hand
// figures use.
float sink_at(int mph) {
  const FlightData d = defaults();
  for (int i = 1; i <= speed_points(d); ++i)
    if (d.speedTable[i] == static_cast<float>(mph)) return -d.sinkTable[i];
  return 0.0f;
}

TEST(Card, DefaultWingAgainstTheHandFigures) {
  const Card card = compute_card(defaults(), CardRequest{});  // reserve 300 ft, wind 10 mph, 10 miles
  EXPECT_EQ(card.bestClimb, 1000.0f);  // 1205 of lift less 205 of minimum sink
  EXPECT_EQ(card.settings, (std::vector<float>{0, 200, 400, 600, 800, 1000}));
  EXPECT_EQ(card.distances, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(card.winds, (std::array<float, 3>{0, -10, 10}));

  // Speeds to fly. Still air: the best of V / sink at 0 (26 mph: 26/219),
  // of V x m / (m + sink) at m = 200 (31 mph: 13.05 against 13.01 at 32)
  // and m = 1000 (43 mph: 27.08 against 27.04 at 42 and 26.99 at 44). At 0
  // in wind, the best of (V + wind) / sink: 31 mph in the headwind (21/275
  // against 20/262), 26 in the tailwind (36/219 against 35/213).
  struct Speed {
    int wind, setting;
    float mph;
  };
  for (const Speed& s : {Speed{kStill, 0, 26}, Speed{kStill, 1, 31}, Speed{kStill, 5, 43}, Speed{kHead, 0, 31},
                         Speed{kTail, 0, 26}})
    EXPECT_EQ(card.columns[s.wind][s.setting].speed, s.mph) << s.wind << " " << s.setting;

  // Final glide: 60 x sink / (V + wind) feet per mile, times the distance,
  // plus the reserve; the glide ratio 5280 over the feet per mile.
  struct Glide {
    int wind, setting, mph;
    float groundSpeed;
  };
  for (const Glide& g : {Glide{kStill, 0, 26, 26}, Glide{kStill, 5, 43, 43}, Glide{kHead, 0, 31, 21},
                         Glide{kTail, 0, 26, 36}}) {
    const Card::Column& c = card.columns[g.wind][g.setting];
    const double perMile = 60.0 * sink_at(g.mph) / g.groundSpeed;
    EXPECT_NEAR(c.glideRatio, 5280.0 / perMile, 1e-4) << g.mph;
    for (int k : {0, 4, 9})
      EXPECT_NEAR(c.altitude[k], perMile * (k + 1) + 300.0, 1e-3) << g.mph << " at " << k + 1 << " miles";
  }
  // For instance, still air at 0: 505.38 ft a mile, 2827 ft for 5 miles.
  EXPECT_NEAR(card.columns[kStill][0].altitude[4], 2826.92, 0.01);
}

UnitChoice knots_and_metres() {
  UnitChoice u = metric_units();
  u.speed = Unit::knots;
  u.climb = Unit::knotsClimb;
  u.distance = Unit::nmiles;
  return u;
}

TEST(Card, GlideRatioIsTheFinalLegsOwn) {
  // Each column's glide, flown by the course's own final leg from 1000 ft
  // above what the card asks: a straight glide that arrives with those
  // 1000 ft, at the column's ground speed. In every unit: the settings and
  // distances converted are what the final glide computes with.
  for (const UnitChoice& units : {imperial_units(), metric_units(), knots_and_metres()}) {
    CardRequest request = card_request_in(units);
    request.reserve = 0.0f;
    const FlightData d0 = defaults();
    const Card card = compute_card(d0, request);
    for (int w = 0; w < kCardWinds; ++w) {
      FlightData d = d0;
      d.windSpeed = card.winds[w];
      d.cloudBase = 1.0e6f;
      d.minSink = find_min_sink(d);
      for (std::size_t s = 0; s < card.settings.size(); ++s) {
        const Card::Column& c = card.columns[w][s];
        ASSERT_NE(c.index, 0);
        for (std::size_t k : {std::size_t{0}, card.distances.size() - 1}) {
          const float distance = card.distances[k];
          const float start = c.altitude[k] + 1000.0f;
          const float time = evaluate_final_leg(d, static_cast<float>(c.index), start, distance);
          ASSERT_GT(time, 0.0f);
          EXPECT_EQ(d.finalLegCode, 2.0f);
          EXPECT_NEAR(d.finalAltitude, 1000.0f, 1e-3f * start) << w << " " << s;
          EXPECT_FLOAT_EQ(d.finalFirstTime, distance / (c.speed + card.winds[w]) * 60.0f);
        }
      }
    }
  }
}

TEST(Card, AgreesWithTheCoursesFinalGlide) {
  // A goal the course reaches in one final glide from the start, climbing
  // first in the start's thermal at the day's climb: the altitude it climbs
  // to is the card's at its best setting, within 1 %.
  struct Goal {
    float wind, miles;
  };
  for (const Goal& g : {Goal{0, 2}, Goal{0, 6}, Goal{-10, 4}, Goal{10, 4}, Goal{10, 8}}) {
    FlightData d = defaults();
    CardRequest request;
    request.reserve = 0.0f;
    request.wind = std::fabs(g.wind);
    const Card card = compute_card(d, request);
    const int w = g.wind < 0 ? kHead : g.wind > 0 ? kTail : kStill;
    const float needed = card.columns[w].back().altitude[static_cast<std::size_t>(g.miles) - 1];
    ASSERT_EQ(card.settings.back(), card.bestClimb);

    d.windSpeed = g.wind;
    d.goalDistance = g.miles;
    d.startAltitude = needed - 150.0f;  // a short climb, so the drift stays small
    d.minSink = find_min_sink(d);
    simulate_course_to_goal(d, nullptr);
    // The course at the card's speed: one cycle, its final glide from the
    // altitude the card gives.
    const int i = card.columns[w].back().index;
    EXPECT_GT(d.flightTimeTable[i], 0.0f);
    EXPECT_EQ(d.cycleCountTable[i], 1.0f);
    EXPECT_EQ(d.finalLegCodeTable[i], 1.0f);
    EXPECT_NEAR(d.climbToTable[i], needed, 0.01f * needed) << g.wind << " " << g.miles;
    // And the quickest final leg from the start is flown at that speed.
    const float speed = best_final_leg(d, d.startAltitude, d.goalDistance);
    ASSERT_NE(speed, 0.0f) << g.wind << " " << g.miles;
    EXPECT_EQ(d.finalLegCode, 1.0f);
    EXPECT_NEAR(d.finalAltitude, needed, 0.01f * needed) << g.wind << " " << g.miles;
    EXPECT_EQ(speed, card.columns[w].back().speed) << g.wind << " " << g.miles;
  }
}

TEST(Card, MetricAgainstTheHandFigures) {
  // Reserve 100 m, wind 15 km/h, up to 20 km; settings in whole m/s below
  // the best climb of 1000 ft/min = 5.08 m/s, each 1 / 0.00508 ft/min.
  const Card card = compute_card(defaults(), card_request_in(metric_units()));
  EXPECT_EQ(card.shownSettings, (std::vector<float>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(card.shownDistances, (std::vector<float>{2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
  for (std::size_t k = 0; k < card.settings.size(); ++k)
    EXPECT_FLOAT_EQ(card.settings[k], static_cast<float>(k) / 0.00508f);
  EXPECT_FLOAT_EQ(card.distances[9], 20.0f / 1.609344f);
  EXPECT_FLOAT_EQ(card.winds[kHead], -15.0f / 1.609344f);
  EXPECT_FLOAT_EQ(card.reserve, 100.0f / 0.3048f);

  // The best of V x m / (m + sink) at m = 196.85 ft/min (1 m/s) is 31 mph,
  // at 5 m/s 43; at 0 in a 9.32 mph headwind the best of (V - 9.32) / sink
  // is 29 mph.
  EXPECT_EQ(card.columns[kStill][1].speed, 31.0f);
  EXPECT_EQ(card.columns[kStill][5].speed, 43.0f);
  EXPECT_EQ(card.columns[kHead][0].speed, 29.0f);
  // 60 x sink / ground speed ft a mile, then in metres with the reserve:
  // still air at 0, 505.38 ft a mile over 2 km (1.2427 mi) and 100 m make
  // 291.43 m; the glide ratio 5280 over the feet per mile, in every unit.
  struct Glide {
    int wind, setting, mph;
    float groundMph, km, metres;
  };
  for (const Glide& g : {Glide{kStill, 0, 26, 26, 2, 291.434f}, Glide{kStill, 5, 43, 43, 20, 3207.822f},
                         Glide{kHead, 0, 29, 29 - 15 / 1.609344f, 20, 2975.637f},
                         Glide{kTail, 0, 26, 26 + 15 / 1.609344f, 2, 240.917f}}) {
    const Card::Column& c = card.columns[g.wind][g.setting];
    EXPECT_EQ(c.speed, static_cast<float>(g.mph));
    const std::size_t k = static_cast<std::size_t>(g.km / 2) - 1;
    EXPECT_NEAR(c.altitude[k] * 0.3048, g.metres, 0.01) << g.mph;
    EXPECT_NEAR(c.glideRatio, 5280.0 * g.groundMph / (60.0 * sink_at(g.mph)), 1e-3) << g.mph;
  }
}

TEST(Card, RoundSteps) {
  struct Step {
    float top;
    int count;
    float step;
  };
  for (const Step& s : {Step{1000, 5, 200}, Step{730, 5, 200}, Step{1001, 5, 500}, Step{10, 10, 1}, Step{10, 5, 2},
                        Step{0.3f, 10, 0.05f}, Step{100, 10, 10}})
    EXPECT_FLOAT_EQ(round_step(s.top, s.count), s.step) << s.top;
  // A weak day: steps of no less than 50 ft/min; no climb at all: 0 alone.
  FlightData d = defaults();
  d.thermalLift = 305.0f;
  EXPECT_EQ(compute_card(d, CardRequest{}).settings, (std::vector<float>{0, 50, 100}));
  d.thermalLift = 200.0f;
  EXPECT_EQ(compute_card(d, CardRequest{}).settings, (std::vector<float>{0}));
  CardRequest small;
  small.size = CardSize::small;
  small.distance = 7.0f;
  EXPECT_EQ(compute_card(defaults(), small).distances, (std::vector<float>{2, 4, 6}));

  // The settings: the finest round step that makes at most five of them up
  // to the best climb without passing it, no finer than 50 ft/min in the
  // pilot's unit (0.254 m/s or 0.49 kt: 0.5).
  struct Setting {
    float top, finest, step;
  };
  for (const Setting& s : {Setting{1000, 50, 200}, Setting{1001, 50, 200}, Setting{1300, 50, 500},
                           Setting{100, 50, 50}, Setting{5.08f, 0.254f, 1}, Setting{9.87f, 0.494f, 2},
                           Setting{2.4f, 0.254f, 0.5f}, Setting{0.3f, 0.254f, 0.5f}})
    EXPECT_FLOAT_EQ(setting_step(s.top, 5, s.finest), s.step) << s.top;
  d.thermalLift = 205.0f + 1.1f / 0.00508f;  // a best climb of 1.1 m/s
  EXPECT_EQ(compute_card(d, card_request_in(metric_units())).shownSettings, (std::vector<float>{0, 0.5f, 1}));
  CardRequest knots = card_request_in(knots_and_metres());
  knots.size = CardSize::small;
  const Card inKnots = compute_card(defaults(), knots);  // 10 nm over five rows, a best climb of 9.87 kt
  EXPECT_EQ(inKnots.shownSettings, (std::vector<float>{0, 2, 4, 6, 8}));
  EXPECT_EQ(inKnots.shownDistances, (std::vector<float>{2, 4, 6, 8, 10}));
  EXPECT_FLOAT_EQ(inKnots.winds[kTail], 10.0f / 0.86897624f);
}

TEST(Card, Refusals) {
  FlightData empty = defaults();
  for (int i = 1; i <= speed_points(empty); ++i) empty.sinkTable[i] = 0.0f;
  struct Refusal {
    FlightData data;
    float reserve, wind, distance;
    std::string line;
  };
  const FlightData d = defaults();
  const Refusal rows[] = {
      {empty, 300, 10, 10, "the polar has no point with data: no card"},
      {d, -1, 10, 10, "a reserve of -1 ft is beyond the card's bounds: 0 to below the cloud base (6000 ft)"},
      {d, 6000, 10, 10, "a reserve of 6000 ft is beyond the card's bounds: 0 to below the cloud base (6000 ft)"},
      {d, 300, -5, 10,
       "a wind of -5 mph is beyond the card's bounds: 0 to below the polar's top speed (50 mph), at most 99"},
      {d, 300, 50, 10,
       "a wind of 50 mph is beyond the card's bounds: 0 to below the polar's top speed (50 mph), at most 99"},
      {d, 300, 10, 0, "a distance of 0 miles is beyond the card's bounds: above 0, at most 100"},
      {d, 300, 10, 100.5f, "a distance of 100.5 miles is beyond the card's bounds: above 0, at most 100"},
  };
  for (const Refusal& r : rows) {
    CardRequest q;
    q.reserve = r.reserve;
    q.wind = r.wind;
    q.distance = r.distance;
    EXPECT_EQ(card_problem(r.data, q), r.line);
  }
  // In metric, the figures and bounds in the pilot's units: 6000 ft, 50 and
  // 99 mph, 100 miles.
  const Refusal metric[] = {
      {d, -1, 15, 20, "a reserve of -1 m is beyond the card's bounds: 0 to below the cloud base (1828.8 m)"},
      {d, 100, 80.5f, 20,
       "a wind of 80.5 km/h is beyond the card's bounds: 0 to below the polar's top speed (80.5 km/h), at most 159.3"},
      {d, 100, 15, 161, "a distance of 161 km is beyond the card's bounds: above 0, at most 160.9"},
  };
  for (const Refusal& r : metric) {
    CardRequest q = card_request_in(metric_units());
    q.reserve = r.reserve;
    q.wind = r.wind;
    q.distance = r.distance;
    EXPECT_EQ(card_problem(r.data, q), r.line);
  }
  CardRequest top = card_request_in(metric_units());
  top.wind = 80.4f;  // 49.96 mph
  top.distance = 160.9f;
  EXPECT_EQ(card_problem(d, top), "");
  // The bounds themselves are cards.
  CardRequest edge;
  edge.reserve = 0.0f;
  edge.wind = 49.0f;
  edge.distance = 100.0f;
  EXPECT_EQ(card_problem(d, edge), "");
  // A headwind that only the top speed flies into still makes a card, on a
  // wing whose Vne lets it fly that speed.
  FlightData fast = d;
  fast.vne = 55.0f;
  const Card strong = compute_card(fast, edge);
  EXPECT_NE(strong.columns[kHead][0].index, 0);  // the 50 mph point still goes forward
  EXPECT_GT(strong.columns[kHead][0].glideRatio, 0.0f);
  // Within a Vne of 45 mph no speed goes forward into it: no speed is given.
  const Card within = compute_card(d, edge);
  for (const Card::Column& c : within.columns[kHead]) EXPECT_EQ(c.index, 0);
}

}  // namespace
}  // namespace vx::test
