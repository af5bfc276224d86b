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

TEST(Card, GlideRatioIsTheFinalLegsOwn) {
  // Each column's glide, flown by the course's own final leg from 1000 ft
  // above what the card asks: a straight glide that arrives with those
  // 1000 ft, at the column's ground speed.
  CardRequest request;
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
  // The bounds themselves are cards.
  CardRequest edge;
  edge.reserve = 0.0f;
  edge.wind = 49.0f;
  edge.distance = 100.0f;
  EXPECT_EQ(card_problem(d, edge), "");
  // A headwind that only the top speed flies into still makes a card.
  const Card strong = compute_card(d, edge);
  EXPECT_NE(strong.columns[kHead][0].index, 0);  // the 50 mph point still goes forward
  EXPECT_GT(strong.columns[kHead][0].glideRatio, 0.0f);
}

}  // namespace
}  // namespace vx::test
