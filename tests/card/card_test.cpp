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
  EXPECT_EQ(card.settings, (std::vector<float>{0, 100, 200, 300, 400, 600}));
  EXPECT_EQ(card.distances, (std::vector<float>{2, 4, 6, 8, 10}));
  ASSERT_EQ(card.finals.size(), 3u);
  EXPECT_EQ(card.finals[kHead].wind, -10.0f);
  EXPECT_EQ(card.finals[kTail].wind, 10.0f);

  // Between thermals, in any wind: the best of V x m / (m + sink), 29 mph
  // at m = 100 (29/349 against 30/362), 38 at 600 (38/1088 against 37/1059).
  std::vector<float> cruise;
  for (const Card::Speed& s : card.cruise) cruise.push_back(s.speed);
  EXPECT_EQ(cruise, (std::vector<float>{26, 29, 31, 33, 35, 38}));

  // A final glide: the tangent from (-wind, m), the best of (V + wind) /
  // (m + sink). Into 10 mph at m = 600: 43 mph (33/1188 against 32/1153 at
  // 42); at 200: 35 (25/550 against 24/529). With 10 mph behind at 600: 35
  // (45/950 against 44/929); at 200: 29 (39/449 against 38/438). At 0 the
  // best glide over the ground: 31 into the wind (21/275), 26 with it.
  struct Speed {
    int wind, setting;
    float mph;
  };
  for (const Speed& s : {Speed{kStill, 0, 26}, Speed{kStill, 5, 38}, Speed{kHead, 0, 31}, Speed{kHead, 2, 35},
                         Speed{kHead, 5, 43}, Speed{kTail, 0, 26}, Speed{kTail, 2, 29}, Speed{kTail, 5, 35}})
    EXPECT_EQ(card.finals[s.wind].columns[s.setting].speed, s.mph) << s.wind << " " << s.setting;

  // Its altitude: 60 x sink / (V + wind) feet per mile, times the distance,
  // plus the reserve; the glide ratio 5280 over the feet per mile.
  struct Glide {
    int wind, setting, mph;
    float groundSpeed;
  };
  for (const Glide& g : {Glide{kStill, 0, 26, 26}, Glide{kStill, 5, 38, 38}, Glide{kHead, 5, 43, 33},
                         Glide{kTail, 2, 29, 39}}) {
    const Card::Column& c = card.finals[g.wind].columns[g.setting];
    const double perMile = 60.0 * sink_at(g.mph) / g.groundSpeed;
    EXPECT_NEAR(c.glideRatio, 5280.0 / perMile, 1e-4) << g.mph;
    for (int k : {0, 4})
      EXPECT_NEAR(c.altitude[k], perMile * 2 * (k + 1) + 300.0, 1e-3) << g.mph << " at " << 2 * (k + 1) << " miles";
  }
  // For instance, into the wind at 600: 588 ft/min at 33 mph over the
  // ground, 1069.09 ft a mile, 10990.9 ft for 10 miles.
  EXPECT_NEAR(card.finals[kHead].columns[5].altitude[4], 10990.91, 0.01);
}

TEST(Card, TheSpeedBetweenThermalsIsTheSameInAnyWind) {
  // The thermals drift with the air: neither the card's wind nor the
  // screen's moves it, where each moves the final glide.
  FlightData windy = defaults();
  windy.windSpeed = -15.0f;
  CardRequest strong;
  strong.wind = 25.0f;
  const Card calm = compute_card(defaults(), CardRequest{}), blown = compute_card(windy, strong);
  ASSERT_EQ(calm.cruise.size(), blown.cruise.size());
  for (std::size_t s = 0; s < calm.cruise.size(); ++s) {
    EXPECT_EQ(calm.cruise[s].speed, blown.cruise[s].speed) << s;
    EXPECT_EQ(calm.cruise[s].speed, calm.finals[kStill].columns[s].speed) << s;  // the still air's tangent
  }
  EXPECT_GT(blown.finals[kHead].columns[5].speed, calm.finals[kHead].columns[5].speed);
}

TEST(Card, WindBlocksAsChosen) {
  struct Case {
    std::string list;
    std::optional<std::vector<CardWind>> winds;
  };
  const Case cases[] = {
      {"still,head,tail", std::vector{CardWind::still, CardWind::head, CardWind::tail}},
      {"tail,still", std::vector{CardWind::tail, CardWind::still}},
      {"head", std::vector{CardWind::head}},
      {"", std::nullopt},
      {"head,head", std::nullopt},
      {"still,", std::nullopt},
      {"side", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(card_winds_named(c.list), c.winds) << c.list;

  CardRequest small;
  small.size = CardSize::small;
  const Card one = compute_card(defaults(), small);
  ASSERT_EQ(one.finals.size(), 1u);
  EXPECT_EQ(one.finals[0].kind, CardWind::still);
  small.winds = {CardWind::tail, CardWind::head};
  const Card two = compute_card(defaults(), small);
  ASSERT_EQ(two.finals.size(), 2u);
  EXPECT_EQ(two.finals[0].wind, 10.0f);
  EXPECT_EQ(two.finals[1].wind, -10.0f);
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
    for (const Card::Final& f : card.finals) {
      FlightData d = d0;
      d.windSpeed = f.wind;
      d.cloudBase = 1.0e6f;
      d.minSink = find_min_sink(d);
      for (std::size_t s = 0; s < card.settings.size(); ++s) {
        const Card::Column& c = f.columns[s];
        ASSERT_NE(c.index, 0);
        for (std::size_t k : {std::size_t{0}, card.distances.size() - 1}) {
          const float distance = card.distances[k];
          const float start = c.altitude[k] + 1000.0f;
          const float time = evaluate_final_leg(d, static_cast<float>(c.index), start, distance);
          ASSERT_GT(time, 0.0f);
          EXPECT_EQ(d.finalLegCode, 2.0f);
          EXPECT_NEAR(d.finalAltitude, 1000.0f, 1e-3f * start) << f.wind << " " << s;
          EXPECT_FLOAT_EQ(d.finalFirstTime, distance / (c.speed + f.wind) * 60.0f);
        }
      }
    }
  }
}

TEST(Card, AgreesWithTheCoursesFinalGlide) {
  // A goal the course reaches in one final glide from the start, climbing
  // first in the start's thermal at the day's climb (the card's top
  // setting, 600 ft/min): the altitude it climbs to is the card's at that
  // setting, within 1 %. In still air only: in a wind the course drifts
  // with its climb, which the card's glide from altitude does not.
  for (const float miles : {2.0f, 6.0f, 8.0f}) {
    FlightData d = defaults();
    d.thermalLift = 805.0f;
    CardRequest request;
    request.reserve = 0.0f;
    const Card card = compute_card(d, request);
    const Card::Column& top = card.finals[kStill].columns.back();
    const float needed = top.altitude[static_cast<std::size_t>(miles) / 2 - 1];
    ASSERT_EQ(card.settings.back(), card.bestClimb);

    d.goalDistance = miles;
    d.startAltitude = needed - 150.0f;  // a short climb, so the drift stays small
    d.minSink = find_min_sink(d);
    simulate_course_to_goal(d, nullptr);
    // The course at the card's speed: one cycle, its final glide from the
    // altitude the card gives.
    const int i = top.index;
    EXPECT_GT(d.flightTimeTable[i], 0.0f);
    EXPECT_EQ(d.cycleCountTable[i], 1.0f);
    EXPECT_EQ(d.finalLegCodeTable[i], 1.0f);
    EXPECT_NEAR(d.climbToTable[i], needed, 0.01f * needed) << miles;
    // And the quickest final leg from the start is flown at that speed.
    const float speed = best_final_leg(d, d.startAltitude, d.goalDistance);
    ASSERT_NE(speed, 0.0f) << miles;
    EXPECT_EQ(d.finalLegCode, 1.0f);
    EXPECT_NEAR(d.finalAltitude, needed, 0.01f * needed) << miles;
    EXPECT_EQ(speed, top.speed) << miles;
  }
}

TEST(Card, MetricAgainstTheHandFigures) {
  // Reserve 100 m, wind 15 km/h, up to 25 km; the settings each 1 / 0.00508
  // ft/min.
  const Card card = compute_card(defaults(), card_request_in(metric_units()));
  EXPECT_EQ(card.shownSettings, (std::vector<float>{0, 0.5f, 1, 1.5f, 2, 3}));
  EXPECT_EQ(card.shownDistances, (std::vector<float>{5, 10, 15, 20, 25}));
  for (std::size_t k = 0; k < card.settings.size(); ++k)
    EXPECT_FLOAT_EQ(card.settings[k], card.shownSettings[k] / 0.00508f);
  EXPECT_FLOAT_EQ(card.distances[4], 25.0f / 1.609344f);
  EXPECT_FLOAT_EQ(card.finals[kHead].wind, -15.0f / 1.609344f);
  EXPECT_FLOAT_EQ(card.reserve, 100.0f / 0.3048f);

  // Between thermals the best of V x m / (m + sink): at m = 196.85 ft/min
  // (1 m/s) 31 mph, at 590.55 (3 m/s) 38. A final glide the best of
  // (V + wind) / (m + sink): at 0 in a 9.32 mph headwind 29 mph (19.68/249
  // against 20.68/262), at 3 m/s with it behind 35 (44.32/940.55 against
  // 43.32/919.55).
  EXPECT_EQ(card.cruise[2].speed, 31.0f);
  EXPECT_EQ(card.cruise[5].speed, 38.0f);
  // 60 x sink / ground speed ft a mile, then in metres with the reserve:
  // still air at 0, 505.38 ft a mile over 5 km (3.1069 mi) and 100 m make
  // 578.58 m; the glide ratio 5280 over the feet per mile, in every unit.
  struct Glide {
    int wind, setting, mph;
    float groundMph, km, metres;
  };
  for (const Glide& g : {Glide{kStill, 0, 26, 26, 5, 578.584f}, Glide{kStill, 5, 38, 38, 25, 3277.333f},
                         Glide{kHead, 0, 29, 29 - 15 / 1.609344f, 25, 3694.547f},
                         Glide{kTail, 5, 35, 35 + 15 / 1.609344f, 5, 548.694f}}) {
    const Card::Column& c = card.finals[g.wind].columns[g.setting];
    EXPECT_EQ(c.speed, static_cast<float>(g.mph));
    const std::size_t k = static_cast<std::size_t>(g.km / 5) - 1;
    EXPECT_NEAR(c.altitude[k] * 0.3048, g.metres, 0.01) << g.mph;
    EXPECT_NEAR(c.glideRatio, 5280.0 * g.groundMph / (60.0 * sink_at(g.mph)), 1e-3) << g.mph;
  }
}

TEST(Card, TheSettingsPilotsUseUpToTheDaysClimb) {
  // In each climb unit its own round settings, as far as the best climb
  // (lift less 205 ft/min of minimum sink) reaches, a setting equal to it
  // included; no climb at all: 0 alone.
  UnitChoice knots = knots_and_metres();
  struct Case {
    UnitChoice units;
    float bestClimb;  // ft/min
    std::vector<float> shown;
  };
  const Case cases[] = {
      {imperial_units(), 1000, {0, 100, 200, 300, 400, 600}},
      {imperial_units(), 599, {0, 100, 200, 300, 400}},
      {imperial_units(), 250, {0, 100, 200}},
      {imperial_units(), 0, {0}},
      {imperial_units(), -5, {0}},
      {metric_units(), 1000, {0, 0.5f, 1, 1.5f, 2, 3}},
      {metric_units(), 1.1f / 0.00508f, {0, 0.5f, 1}},
      {metric_units(), 2.0f / 0.00508f, {0, 0.5f, 1, 1.5f, 2}},
      {knots, 1000, {0, 1, 2, 3, 4, 6}},
      {knots, 3.0f / 0.0098747300f, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    FlightData d = defaults();
    d.thermalLift = 205.0f + c.bestClimb;
    const Card card = compute_card(d, card_request_in(c.units));
    EXPECT_EQ(card.shownSettings, c.shown) << c.bestClimb;
    EXPECT_EQ(card.settings.size(), card.cruise.size());
    EXPECT_EQ(card.settings.size(), card.finals[0].columns.size());
  }
}

TEST(Card, FiveRoundDistances) {
  struct Step {
    float top;
    int count;
    float step;
  };
  for (const Step& s : {Step{1000, 5, 200}, Step{730, 5, 200}, Step{1001, 5, 500}, Step{10, 10, 1}, Step{10, 5, 2},
                        Step{0.3f, 10, 0.05f}, Step{100, 10, 10}})
    EXPECT_FLOAT_EQ(round_step(s.top, s.count), s.step) << s.top;
  struct Case {
    UnitChoice units;
    float distance;
    std::vector<float> shown;
  };
  for (const Case& c : {Case{imperial_units(), 10, {2, 4, 6, 8, 10}}, Case{imperial_units(), 7, {2, 4, 6}},
                        Case{metric_units(), 25, {5, 10, 15, 20, 25}}, Case{metric_units(), 0.3f, {0.1f, 0.2f, 0.3f}},
                        Case{knots_and_metres(), 10, {2, 4, 6, 8, 10}}}) {
    CardRequest r = card_request_in(c.units);
    r.distance = c.distance;
    EXPECT_EQ(compute_card(defaults(), r).shownDistances, c.shown) << c.distance;
  }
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
      {d, 300, 10, 0, "a distance of 0 miles is beyond the card's bounds: at least 0.1, at most 100"},
      // Under the card's finest step: no final glide would be left.
      {d, 300, 10, 0.04f, "a distance of 0 miles is beyond the card's bounds: at least 0.1, at most 100"},
      {d, 300, 10, 100.5f, "a distance of 100.5 miles is beyond the card's bounds: at least 0.1, at most 100"},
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
      {d, 100, 15, 161, "a distance of 161 km is beyond the card's bounds: at least 0.1, at most 160.9"},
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
  EXPECT_NE(strong.finals[kHead].columns[0].index, 0);  // the 50 mph point still goes forward
  EXPECT_GT(strong.finals[kHead].columns[0].glideRatio, 0.0f);
  // Within a Vne of 45 mph no speed goes forward into it: no speed is given.
  const Card within = compute_card(d, edge);
  for (const auto& c : within.finals[kHead].columns) EXPECT_EQ(c.index, 0);
}

}  // namespace
}  // namespace vx::test
