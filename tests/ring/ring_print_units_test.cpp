// The printed ring for a vario in m/s or knots: the diameter in mm, the
// speeds at round values of the pilot's unit at their MacCready angles, the
// caption in the pilot's language, and no mark past one full turn.

#include <gtest/gtest.h>

#include <algorithm>

#include "console/language.h"
#include "e2e.h"
#include "console/units.h"
#include "ring/ring_drawing.h"
#include "support_print.h"

namespace vx::test {
namespace {

struct Presentation {
  Presentation(const UnitChoice& u, const char* lang) {
    set_units(u);
    set_language(lang);
  }
  ~Presentation() {
    set_units(imperial_units());
    set_language("fr");
  }
};

// The ring angle of a speed (mph) worked out from the tables: the vario
// reading interpolated between the two polar points around it, times the
// scale in degrees per 1000 ft/min.
double maccready_angle(const FlightData& d, double mph) {
  for (int i = 1; i < speed_points(d); ++i) {
    const double a = d.speedTable[i], b = d.speedTable[i + 1];
    if (mph < a || mph > b) continue;
    const double vario = d.ringVarioTable[i] + (d.ringVarioTable[i + 1] - d.ringVarioTable[i]) * (mph - a) / (b - a);
    return -vario * d.ringScale / 1000.0;
  }
  return -1.0;
}

UnitChoice knots_vario() {
  UnitChoice u = metric_units();
  u.speed = Unit::knots;
  u.climb = Unit::knotsClimb;
  return u;
}

TEST(RingPrintUnits, SpeedsAtRoundValuesOfTheUnitAtTheirMacCreadyAngles) {
  struct Case {
    const char* name;
    UnitChoice units;
    float degreesPerUnit;  // the dial: 270 degrees for -5..+5 m/s, 300 for -10..+10 kt
    float diameterMm;
    float speedFactor;  // mph to the unit
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"ms-57", metric_units(), 27.0f, 57.0f, 1.609344f, {"40", "50", "60", "70", "80"}},
      {"ms-80", metric_units(), 27.0f, 80.0f, 1.609344f, {"40", "50", "60", "70", "80"}},
      {"kt-57", knots_vario(), 15.0f, 57.0f, 0.86897624f, {"20", "25", "30", "35", "40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Presentation in(c.units, "en");
    FlightData d = ring_case(0.0f, 0.0f);
    // What the pilot types on the ring drawing screen, in the unit shown.
    d.ringScale = c.degreesPerUnit * 1000.0f * unit_factor(units().climb);
    d.varioDiameter = from_shown(Quantity::length, c.diameterMm);
    const RingPrint page = layout_ring_print(d, Paper::a4);
    EXPECT_NEAR(2.0 * page.innerRadius, c.diameterMm, 0.01);

    std::vector<std::string> labels;
    for (const PrintLabel& l : page.labels) labels.push_back(l.text);
    EXPECT_EQ(labels, c.labels);
    // Each labelled tick (the middle and long ones) at its speed's angle.
    int labelled = 0;
    for (const RingPrint::Tick& t : page.ticks) {
      if (std::fabs(t.length - 12.7) > 1e-9 && std::fabs(t.length - 6.35) > 1e-9) continue;
      const double speed = std::stod(labels.at(static_cast<std::size_t>(labelled++))) / c.speedFactor;
      EXPECT_NEAR(t.angle, maccready_angle(d, speed), 0.25) << speed << " mph";
    }
    EXPECT_EQ(labelled, static_cast<int>(c.labels.size()));

    // The caption in English, with the scale and the diameter in the pilot's units.
    const auto has = [&](const std::string& text) {
      return std::any_of(page.captionRows.begin(), page.captionRows.end(),
                         [&](const std::string& r) { return r.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("Cut along the thin line"));
    EXPECT_TRUE(has(c.units.climb == Unit::mps ? "degrees per 1 m/s" : "degrees per 1 kt"));
    char diameter[32];
    std::snprintf(diameter, sizeof diameter, "%.1f mm", c.diameterMm);
    EXPECT_TRUE(has(diameter)) << diameter;

    // The rendered page: its inner circle within 0.2 mm of the vario.
    if (!ring_print_available()) continue;
    const fs::path file = fresh_dir(c.name) / "ring.svg";
    std::string error;
    ASSERT_TRUE(write_ring_svg(page, file.string(), error)) << error;
    std::vector<SvgCircle> circles = circles_of(read_svg(read_text_file(file)));
    ASSERT_EQ(circles.size(), 3u);
    std::sort(circles.begin(), circles.end(), [](auto& a, auto& b) { return a.radius < b.radius; });
    EXPECT_NEAR(2.0 * circles[0].radius, c.diameterMm, 0.2);
  }
}

// The caption's table is the drawing screen's: the speeds of the middle and
// long ticks, each at the degrees of its tick.
TEST(RingPrintUnits, TheCaptionListsTheSpeedsOfItsTicks) {
  Presentation in(metric_units(), "fr");
  const RingPrint page = layout_ring_print(ring_case(0.0f, 0.0f), Paper::a4);
  const auto header = std::find(page.captionRows.begin(), page.captionRows.end(), " climb     S2F   vario   degres");
  ASSERT_NE(header, page.captionRows.end());
  const std::vector<std::string> table(header + 2, page.captionRows.end());
  const std::vector<std::string> rows = {"-0.24      40.0  -0.84     7.3", " 0.70      50.0  -2.10    18.2",
                                         " 2.52      60.0  -4.59    39.7", " 4.81      70.0  -7.90    68.5",
                                         " 6.92      80.0 -11.32    98.1"};
  EXPECT_EQ(table, rows);
  std::vector<double> middleAndLong;
  for (const RingPrint::Tick& t : page.ticks)
    if (t.length > 2.6) middleAndLong.push_back(t.angle);
  ASSERT_EQ(middleAndLong.size(), rows.size());
  for (std::size_t k = 0; k < rows.size(); ++k)
    EXPECT_NEAR(middleAndLong[k], std::stod(rows[k].substr(25)), 0.05) << rows[k];
}

TEST(RingPrintUnits, NoMarkPastOneFullTurnAndTheCaptionSaysSo) {
  Presentation in(metric_units(), "en");
  FlightData d = ring_case(0.0f, 0.0f);
  d.ringScale = 40.0f * 5.08f;  // 40 degrees per m/s: the fastest speeds go round past 360
  const RingPrint page = layout_ring_print(d, Paper::a4);
  ASSERT_FALSE(page.ticks.empty());
  for (const RingPrint::Tick& t : page.ticks) EXPECT_LE(t.angle, 360.0f);
  EXPECT_TRUE(std::any_of(page.captionRows.begin(), page.captionRows.end(), [](const std::string& r) {
    return r == "Speeds beyond one full turn of the ring are not marked.";
  }));
  // Within a turn, nothing is said.
  d.ringScale = 27.0f * 5.08f;
  const RingPrint within = layout_ring_print(d, Paper::a4);
  EXPECT_EQ(std::count(within.captionRows.begin(), within.captionRows.end(),
                       "Speeds beyond one full turn of the ring are not marked."),
            0);
}

TEST(RingPrintUnits, NoMarkPastTheVariosFullScaleAndTheCaptionSaysSo) {
  const std::string fullTurn = "Speeds beyond one full turn of the ring are not marked.";
  struct Case {
    UnitChoice units;
    const char* lang;
    float degreesPerUnit;  // of the climb unit
    float fullScale;       // in it
    std::string note;      // "" when nothing is past it
  };
  const Case cases[] = {
      // 27 degrees per m/s: 3 m/s at 81 degrees, between the readings of 32
      // and 33 mph (75.6 and 82.2); 5 m/s at 135, between 38 and 39 mph.
      {metric_units(), "en", 27.0f, 3.0f, "Speeds beyond the vario's full scale (3 m/s) are not marked."},
      {metric_units(), "en", 27.0f, 5.0f, "Speeds beyond the vario's full scale (5 m/s) are not marked."},
      {imperial_units(), "fr", 0.044f, 600.0f,
       "Les vitesses au-delà de la pleine échelle du vario (600 pi./min.) ne sont pas graduées."},
      // Beyond every reading: nothing cut, nothing said.
      {metric_units(), "en", 27.0f, 20.0f, ""},
      // 40 degrees per m/s: the full turn (9 m/s) comes before a full scale
      // of 10 m/s, and only it is said; a full scale of 5 m/s comes first.
      {metric_units(), "en", 40.0f, 10.0f, fullTurn},
      {metric_units(), "en", 40.0f, 5.0f, "Speeds beyond the vario's full scale (5 m/s) are not marked."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.note + " at " + std::to_string(c.fullScale));
    Presentation in(c.units, c.lang);
    FlightData d = ring_case(0.0f, 0.0f);
    d.ringScale = c.degreesPerUnit * 1000.0f * unit_factor(units().climb);
    const double limit = std::min(360.0, static_cast<double>(c.fullScale) * c.degreesPerUnit);
    const RingPrint whole = layout_ring_print(d, Paper::a4);
    const RingPrint cut = layout_ring_print(d, Paper::a4, from_shown(Quantity::climb, c.fullScale));
    // The marks of the whole ring up to the limit, and none after.
    std::vector<std::pair<int, float>> kept, expected;
    std::size_t labels = 0;
    for (const RingPrint::Tick& t : whole.ticks) {
      if (t.angle > limit + 1e-3) break;
      expected.push_back({t.index, t.angle});
      labels += std::fabs(t.length - 12.7) < 1e-9 || std::fabs(t.length - 6.35) < 1e-9;
    }
    for (const RingPrint::Tick& t : cut.ticks) kept.push_back({t.index, t.angle});
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(cut.labels.size(), labels);
    const auto said = [&](const std::string& note) {
      return std::count(cut.captionRows.begin(), cut.captionRows.end(), note);
    };
    if (c.note.empty() || c.note == fullTurn) {
      // A full scale the ring never reaches changes nothing.
      EXPECT_EQ(cut.ticks.size(), whole.ticks.size());
      EXPECT_EQ(cut.captionRows, whole.captionRows);
      EXPECT_EQ(said(fullTurn), c.note.empty() ? 0 : 1);
    } else {
      EXPECT_LT(cut.ticks.size(), whole.ticks.size());
      EXPECT_EQ(said(c.note), 1);
      EXPECT_EQ(said(fullTurn), 0);  // one limit said, never both
    }
  }
}

TEST(RingPrintUnits, TheRenderedPageNumbersEveryListedSpeedWithinTheDial) {
  // Read back from the PDF: every 5 mph, 10 km/h or 5 kt of the wing's
  // range (21 to 50 mph) beside its tick, at its MacCready angle, between
  // the outer circle and the cut line, none over another; on the pilots'
  // 57 and 80 mm varios and on a 1 inch one, where they must shrink.
  struct Case {
    const char* name;
    UnitChoice units;
    float degreesPerUnit, diameterMm, speedFactor;
    std::vector<int> speeds;  // in the unit
  };
  const Case cases[] = {
      {"mph-57", imperial_units(), 44.0f, 57.0f, 1.0f, {25, 30, 35, 40, 45, 50}},
      {"kmh-57", metric_units(), 27.0f, 57.0f, 1.609344f, {40, 50, 60, 70, 80}},
      {"kt-80", knots_vario(), 15.0f, 80.0f, 0.86897624f, {20, 25, 30, 35, 40}},
      {"kt-57", knots_vario(), 15.0f, 57.0f, 0.86897624f, {20, 25, 30, 35, 40}},
      {"mph-25", imperial_units(), 44.0f, 25.4f, 1.0f, {25, 30, 35, 40, 45, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Presentation in(c.units, "en");
    FlightData d = ring_case(0.0f, 0.0f);
    if (c.units.climb != Unit::fpm) d.ringScale = c.degreesPerUnit * 1000.0f * unit_factor(units().climb);
    d.varioDiameter = c.diameterMm / 25.4f;
    const RingPrint page = layout_ring_print(d, Paper::a4);
    const fs::path file = fresh_dir("ring-numbers") / "ring.pdf";
    std::string error;
    ASSERT_TRUE(write_ring_pdf(page, file.string(), error)) << error;
    const Pt centre{page.centre.x, page.centre.y};
    std::vector<PdfWord> dial;
    for (const PdfWord& w : pdf_words(file))
      if (distance(w.middle(), centre) < page.cutRadius + 5.0) dial.push_back(w);
    for (int speed : c.speeds) {
      const double angle = maccready_angle(d, speed / c.speedFactor);
      const auto w = std::find_if(dial.begin(), dial.end(), [&](const PdfWord& w) {
        return w.text == std::to_string(speed) && angle_gap(ring_angle_at(centre, w.middle()), angle) < 2.5;
      });
      ASSERT_NE(w, dial.end()) << speed << " at " << angle << " degrees";
      for (double x : {w->xMin, w->xMax})
        for (double y : {w->yMin + 0.15 * (w->yMax - w->yMin), w->yMax - 0.15 * (w->yMax - w->yMin)}) {
          EXPECT_GT(distance({x, y}, centre), page.outerRadius) << speed;
          EXPECT_LT(distance({x, y}, centre), page.cutRadius) << speed;
        }
    }
    EXPECT_EQ(dial.size(), c.speeds.size());  // and nothing else on the dial
    for (std::size_t a = 0; a < dial.size(); ++a)
      for (std::size_t b = a + 1; b < dial.size(); ++b) {
        const PdfWord &p = dial[a], &q = dial[b];
        // The font's box less the room it keeps above the figures and below them.
        const double tp = 0.15 * (p.yMax - p.yMin), tq = 0.15 * (q.yMax - q.yMin);
        EXPECT_FALSE(p.xMin < q.xMax && q.xMin < p.xMax && p.yMin + tp < q.yMax - tq && q.yMin + tq < p.yMax - tp)
            << p.text << " over " << q.text;
      }
  }
}

TEST(RingPrintUnits, OnASmallVarioTheTicksStayApart) {
  for (const UnitChoice& u : {imperial_units(), metric_units()}) {
    Presentation in(u, "fr");
    FlightData d = ring_case(0.0f, 0.0f);
    const RingPrint large = layout_ring_print(d, Paper::a4);
    d.varioDiameter = 1.0f;  // 25.4 mm
    const RingPrint small = layout_ring_print(d, Paper::a4);
    // Every speed still labelled; fewer short ticks, none within 0.6 mm of
    // the one before along the inner circle, but beside a labelled one.
    EXPECT_EQ(small.labels.size(), large.labels.size());
    EXPECT_LT(small.ticks.size(), large.ticks.size());
    for (std::size_t k = 1; k < small.ticks.size(); ++k) {
      const auto& a = small.ticks[k - 1];
      const auto& b = small.ticks[k];
      const double gap = small.innerRadius * (b.angle - a.angle) * M_PI / 180.0;
      if (b.length > 2.54 + 1e-9) continue;
      EXPECT_GE(gap, 0.6) << "ticks " << k - 1 << " and " << k;
    }
  }
}

}  // namespace
}  // namespace vx::test
