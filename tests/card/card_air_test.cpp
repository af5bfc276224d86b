// The cockpit card through the air: the speeds between thermals on the polar
// at each row's height against the closed form, and the final glides against
// the sea's in still air and against a flight stepped in time in a wind.

#include <gtest/gtest.h>

#include <cmath>

#include "atmosphere/atmosphere.h"
#include "atmosphere/support_stepping.h"
#include "card/card.h"
#include "card/card_print.h"
#include "frame/support_frame.h"
#include "model/flight_data.h"
#include "model/polar.h"

namespace vx::test {
namespace {

// The default wing over an Owens-Valley takeoff.
FlightData high_takeoff() {
  FlightData d = default_flight_data();
  d.air.on = true;
  d.air.elevation = 10000.0f;
  return d;
}

TEST(CardThroughTheAir, SpeedsBetweenThermalsOfAParabolicPolarAgainstTheClosedForm) {
  // sink = a V^2 + c: at density factor k the MacCready speed is
  // sqrt((c k + MC) k / a) true, within the table's step of 1 mph (k true);
  // the indicated speed is the polar point's, the true one k times it. A
  // steep polar, so that every setting's speed lies inside the table.
  constexpr double a = 0.5, c = 110.0;
  FlightData d = high_takeoff();
  d.vne = 60.0f;
  for (int i = 1; i <= speed_points(d); ++i) {
    const double v = d.speedTable[i];
    d.sinkTable[i] = static_cast<float>(-(a * v * v + c));
  }
  const Card card = compute_card(d, CardRequest{});
  ASSERT_TRUE(card.cruise.empty());
  ASSERT_EQ(card.heights.size(), 2u);
  EXPECT_EQ(card.heights[0].height, 0.0f);
  EXPECT_EQ(card.heights[1].height, d.cloudBase);
  for (const Card::Height& h : card.heights) {
    const double k = density_factor(d.air, h.height);
    EXPECT_FLOAT_EQ(h.factor, static_cast<float>(k));
    for (std::size_t s = 1; s < card.settings.size(); ++s) {
      SCOPED_TRACE(testing::Message() << h.height << " ft, MC " << card.settings[s]);
      const Card::Speed& v = h.cruise[s];
      ASSERT_NE(v.index, 0);
      EXPECT_EQ(v.speed, d.speedTable[v.index]);
      EXPECT_FLOAT_EQ(v.trueSpeed, static_cast<float>(v.speed * k));
      EXPECT_NEAR(v.trueSpeed, std::sqrt((c * k + card.settings[s]) * k / a), 0.5 * k + 1e-3);
    }
  }
  // Higher, the same setting asks a lower indicated speed (and a higher true one).
  EXPECT_LT(card.heights[1].cruise[4].speed, card.heights[0].cruise[4].speed);
  EXPECT_GT(card.heights[1].cruise[4].trueSpeed, card.heights[0].cruise[4].trueSpeed);

  // The small card has room for one row: the middle of the band, the ring's.
  CardRequest small;
  small.size = CardSize::small;
  const Card one = compute_card(d, small);
  ASSERT_EQ(one.heights.size(), 1u);
  EXPECT_EQ(one.heights[0].height, band_middle(d));
}

TEST(CardThroughTheAir, FinalGlidesAgainstTheSeaInStillAirAndASteppedFlightInAWind) {
  const FlightData d = high_takeoff();
  const Card card = compute_card(d, CardRequest{});  // reserve 300 ft, 10 mph, up to 10 miles
  ASSERT_EQ(card.finals.size(), 3u);
  EXPECT_EQ(card.finalHeight, 3000.0f);
  const double kMiddle = density_factor(d.air, 3000.0);
  for (const Card::Final& f : card.finals) {
    FlightData windy = d;
    windy.windSpeed = f.wind;
    windy.sinkBetweenThermals = 0.0f;  // the card's air between thermals is still
    for (std::size_t s = 0; s < card.settings.size(); ++s) {
      SCOPED_TRACE(testing::Message() << "wind " << f.wind << ", MC " << card.settings[s]);
      const Card::Column& c = f.columns[s];
      ASSERT_NE(c.index, 0);
      EXPECT_EQ(c.speed, d.speedTable[c.index]);
      EXPECT_FLOAT_EQ(c.trueSpeed, static_cast<float>(c.speed * kMiddle));
      ASSERT_EQ(c.altitude.size(), card.distances.size());
      if (f.wind == 0.0f) {
        // In still air a glide at altitude keeps the sea's glide ratio: the
        // heights are the sea level's 60 x sink / V a mile.
        const double perMile = -60.0 * d.sinkTable[c.index] / c.speed;
        EXPECT_NEAR(c.glideRatio, 5280.0 / perMile, 1e-3);
        for (std::size_t k = 0; k < card.distances.size(); ++k)
          EXPECT_NEAR(c.altitude[k], perMile * card.distances[k] + 300.0, 1e-4 * c.altitude[k]);
        continue;
      }
      // In a wind the true speed grows on the way up: from each height the
      // card gives, the glide stepped in time reaches the goal at the
      // reserve, within 0.1 % of its distance.
      for (std::size_t k : {std::size_t{0}, card.distances.size() - 1}) {
        const Stepped end = step_glide(windy, c.index, Stepped{0.0, c.altitude[k], 0.0},
                                       [](const Stepped& at) { return at.z - 300.0; });
        EXPECT_NEAR(end.x, card.distances[k], 1e-3 * card.distances[k]) << card.distances[k] << " miles";
      }
      EXPECT_NEAR(c.glideRatio, 5280.0 * card.distances.back() / (c.altitude.back() - 300.0), 1e-3 * c.glideRatio);
    }
  }
  // The best glide at 0 in still air is the sea's: the glide ratios are.
  EXPECT_EQ(card.finals[0].columns[0].index, compute_card(default_flight_data(), CardRequest{}).finals[0].columns[0].index);
  // Into the wind the thinner air gains: the height for 10 miles at 600
  // ft/min is less than at sea level (10991 ft), with it behind more.
  const Card sea = compute_card(default_flight_data(), CardRequest{});
  EXPECT_LT(card.finals[1].columns[5].altitude[4], sea.finals[1].columns[5].altitude[4]);
  EXPECT_GT(card.finals[2].columns[0].altitude[4], sea.finals[2].columns[0].altitude[4]);
}

}  // namespace
}  // namespace vx::test

namespace vx::test {
namespace {

std::string row_of(const std::string& label, const std::vector<Card::Speed>& speeds, bool trueSpeeds) {
  std::string out = label;
  for (const Card::Speed& s : speeds)
    out += " " + card_figure(trueSpeeds ? std::floor(s.trueSpeed + 0.5f) : s.speed);
  return out;
}

TEST(CardThroughTheAir, ThePrintedCardSaysWhatItsSpeedsAreAndWhere) {
  // A takeoff at 4000 ft, ISA +18 F (+10 C), cloud base 6000 ft above it.
  FlightData d = default_flight_data();
  d.air.on = true;
  d.air.elevation = 4000.0f;
  d.air.isaOffset = 10.0f;
  for (const bool trueSpeeds : {false, true}) {
    SCOPED_TRACE(trueSpeeds ? "tas" : "ias");
    d.air.speeds = trueSpeeds ? SpeedReading::true_ : SpeedReading::indicated;
    const Card card = compute_card(d, CardRequest{});
    std::string problem;
    const std::optional<CardPrint> print = layout_card(d, card, Paper::a4, "2026-12-25", problem);
    ASSERT_TRUE(print) << problem;
    EXPECT_GE(print->figureHeight, 3.0);
    const std::vector<std::string>& rows = print->rows;
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[1], "charge 200 lb.  ballast 0 lb.  réserve 300 pi.  Air ISA+18 F  faite le 2026-12-25");
    EXPECT_EQ(rows[3], std::string("VITESSE A VOLER (mph ") + (trueSpeeds ? "TAS" : "IAS") +
                           " ; V à l'altitude en pi. sur la mer)");
    EXPECT_EQ(rows[5], row_of("V 4000", card.heights[0].cruise, trueSpeeds));
    EXPECT_EQ(rows[6], row_of("V 10000", card.heights[1].cruise, trueSpeeds));
    // An indicated speed holds down the whole final glide; a true one is
    // for the band's middle, 7000 ft.
    std::vector<Card::Speed> still(card.finals[0].columns.begin(), card.finals[0].columns.end());
    EXPECT_EQ(rows[8], row_of(trueSpeeds ? "V 7000" : "V", still, trueSpeeds));
    bool goalSaid = false;
    for (const PrintText& t : print->page.texts)
      goalSaid = goalSaid || t.text == "Dans l'air : les finales vont à un but au niveau du décollage (4000 pi.).";
    EXPECT_TRUE(goalSaid);
  }

  // The small card in metres: one row, at the band's middle (2134 m).
  d.air.speeds = SpeedReading::indicated;
  CardRequest small = card_request_in(metric_units());
  small.size = CardSize::small;
  const Card card = compute_card(d, small);
  std::string problem;
  const std::optional<CardPrint> print = layout_card(d, card, Paper::a4, "2026-12-25", problem);
  ASSERT_TRUE(print) << problem;
  EXPECT_GE(print->figureHeight, 3.0);
  EXPECT_NE(print->rows[0].find("Air ISA+10 C"), std::string::npos) << print->rows[0];
  EXPECT_EQ(print->rows[4].substr(0, 7), "V 2134 ");
}

}  // namespace
}  // namespace vx::test
