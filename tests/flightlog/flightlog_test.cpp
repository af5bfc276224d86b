// The flight-log family: the IGC reader's leniency and refusals, the wind of
// a circle, and the polar recovered from synthetic flights whose every figure
// is known.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "flightlog/report.h"
#include "flightlog/split.h"
#include "synthetic_flight.h"
#include "wing/input.h"

namespace vx {
namespace {

using flightlog::Log;
using flightlog::read_igc;

// --------------------------------------------------------------- the reader

// 45 deg 30.123 min N, 6 deg 12.456 min E.
const std::string kHead = "AXXX001\r\nHFDTE010726\r\n";

// Seven B lines go in and four fixes come out. The line with V is dropped, the one with X in its
// time is skipped, and of the two at 12:00:01 the second is left out. The expectations below index
// up to fixes[3], so the count is asserted first.
TEST(IgcReader, ReadsFixesLeniently) {
  const std::string text = kHead +
                           "I023636LAD3737LOD\r\n"  // one more digit of the minutes of each
                           "B1200004530123N00612456EA0123401300" "57\r\n"
                           "LXXXa logger's own line\r\n"
                           "not a record at all\r\n"
                           "B1200024530123N00612456EA0123601302" "00\r\n"
                           "B1200014530123N00612456EA0123501301" "00\r\n"  // out of order
                           "B1200014530123N00612456EA0999901301" "00\r\n"  // repeated time
                           "B1200044530123N00612456EV0123401300" "00\r\n"  // no 3D position
                           "B12000X4530123N00612456EA0123401300" "00\r\n"  // damaged
                           "B1200034530124S00612457WA-001201300\n";        // LF only, below sea level
  const Log log = read_igc(text, "a.igc");
  ASSERT_EQ(log.fixes.size(), 4u);
  // 12:00:00 is 43200 seconds into the day. The input gives the seconds in the order 0, 2, 1, 1,
  // 3, so times rising by one show that the fixes were both sorted and thinned.
  for (std::size_t k = 0; k < 4; ++k) EXPECT_DOUBLE_EQ(log.fixes[k].time, 43200.0 + k);
  EXPECT_NEAR(log.fixes[0].lat, 45.0 + 30.1235 / 60.0, 1e-12);
  EXPECT_NEAR(log.fixes[0].lon, 6.0 + 12.4567 / 60.0, 1e-12);
  EXPECT_NEAR(log.fixes[1].lat, 45.0 + 30.123 / 60.0, 1e-12);  // extension digits "00"
  EXPECT_NEAR(log.fixes[3].lat, -(45.0 + 30.124 / 60.0), 1e-12);  // the short line has no extension
  EXPECT_NEAR(log.fixes[3].lon, -(6.0 + 12.457 / 60.0), 1e-12);
  EXPECT_EQ(log.altitudeSource, flightlog::AltitudeSource::pressure);
  EXPECT_EQ(log.fixes[1].altitude, 1235.0);  // the first of the repeated time kept
  EXPECT_EQ(log.fixes[2].altitude, 1236.0);
  EXPECT_EQ(log.fixes[3].altitude, -12.0);
  // Both lines at 12:00:01 follow the one at 12:00:02, so two fixes count as out of order although
  // one of them is then dropped as a repeat. The two skipped lines are the free text and the
  // damaged B line; the logger's own L line is not counted. The order of the notes is checked too.
  EXPECT_EQ(flightlog::reading_notes(log),
            (std::vector<std::string>{"1 fix without a 3D position left out", "2 fixes out of time order put back in order",
                                      "1 repeated fix left out", "2 lines not understood, skipped"}));
}

// The choice of altitude is made for the log as a whole: zero pressure on every fix turns it to
// GNSS, while a B line that stops after its five pressure digits is still accepted.
TEST(IgcReader, TheAltitudeThereIs) {
  // No pressure sensor: 0 on every fix, the GNSS altitude used and said.
  const Log gnss = read_igc(kHead + "B1200004530123N00612456EA0000001300\r\nB1200014530123N00612456EA0000001302\r\n", "g.igc");
  EXPECT_EQ(gnss.altitudeSource, flightlog::AltitudeSource::gnss);
  EXPECT_EQ(gnss.fixes[1].altitude, 1302.0);
  EXPECT_EQ(flightlog::reading_notes(gnss), std::vector<std::string>{"no pressure altitude: GNSS altitude used"});
  // No GNSS altitude field at all: the pressure alone.
  const Log baro = read_igc(kHead + "B1200004530123N00612456EA01234\r\n", "p.igc");
  EXPECT_EQ(baro.altitudeSource, flightlog::AltitudeSource::pressure);
  EXPECT_EQ(baro.fixes[0].altitude, 1234.0);
}

// 23:59:58 is followed by 00:00:02, a step back of almost a day. The reader must carry the second
// time past 86400, to 86402, so that the difference is 4 seconds.
TEST(IgcReader, RunsPastMidnight) {
  const Log log = read_igc(kHead + "B2359584530123N00612456EA0123401300\r\nB0000024530123N00612456EA0123401300\r\n", "n.igc");
  ASSERT_EQ(log.fixes.size(), 2u);
  EXPECT_DOUBLE_EQ(log.fixes[1].time - log.fixes[0].time, 4.0);
  EXPECT_TRUE(log.dayChange);
  // A day change must not also be treated as disorder: sorting the two raw times would put the
  // later fix first.
  EXPECT_EQ(log.reordered, 0);
}

TEST(IgcReader, RefusesWhatIsNoLog) {
  const struct {
    std::string text, message;
  } cases[] = {
      {"", "e.igc: empty file"},
      {"\r\n  \n", "e.igc: empty file"},
      {"\n\nspeed,sink\n30,-200\n", "e.igc:3: not an IGC flight log: its first record is not an A record"},
      {kHead + "HFPLTPILOT:nobody\r\n", "e.igc: no fix: the log has no valid B record"},
      {kHead + "B1200004530123N00612456EA0000000000\r\n",
       "e.igc: no altitude: every fix has pressure and GNSS altitude 0 or missing"},
      {kHead + "B1200004530123N00612456EA00000\r\n",
       "e.igc: no altitude: every fix has pressure and GNSS altitude 0 or missing"},
      {std::string(flightlog::kLargestLog + 1, 'A'), "e.igc: larger than 32 MiB, more than a flight log holds"},
  };
  for (const auto& c : cases) {
    try {
      read_igc(c.text, "e.igc");
      // Reached only when the reader returned normally. An exception of another type is not caught
      // here and fails the test as well.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const wing::InputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

bool same_log(const Log& a, const Log& b) {
  auto fix_eq = [](const flightlog::Fix& x, const flightlog::Fix& y) {
    return x.time == y.time && x.lat == y.lat && x.lon == y.lon && x.altitude == y.altitude;
  };
  return a.file == b.file && std::equal(a.fixes.begin(), a.fixes.end(), b.fixes.begin(), b.fixes.end(), fix_eq) &&
         a.altitudeSource == b.altitudeSource && a.skippedLines == b.skippedLines &&
         a.invalidFixes == b.invalidFixes && a.reordered == b.reordered && a.repeated == b.repeated &&
         a.dayChange == b.dayChange;
}

// One reader for a season: each log as read alone, whatever came before it,
// a refused text included.
TEST(IgcReader, LogsOneAfterAnotherAsAlone) {
  test::synth::Options o;
  o.polar = test::synth::polar_kmh_ms(37, -0.95, 48.1, -1.15, 73, -3.60);
  o.hours = 1.0;
  const std::string flight = test::synth::make_flight(o).igc;
  const std::string texts[] = {
      flight,
      // Past midnight, out of order, repeated, damaged, no 3D position.
      kHead + "B2359584530123N00612456EA0123401300\r\nB2359574530123N00612456EA0123401300\r\n"
              "B2359574530123N00612456EA0999901300\r\nB0000024530123N00612456EV0123401300\r\n"
              "B00000X4530123N00612456EA0123401300\r\nB0000034530123N00612456EA0123401300\r\n",
      "",  // refused
      kHead + "B1200004530123N00612456EA0000001300\r\nB1200014530123N00612456EA0000001302\r\n",  // GNSS only
      flight,
  };
  flightlog::IgcReader reader;
  for (std::size_t k = 0; k < std::size(texts); ++k) {
    const std::string name = "v" + std::to_string(k) + ".igc";
    if (texts[k].empty()) {
      EXPECT_THROW(reader.read(texts[k], name), wing::InputError);
      continue;
    }
    EXPECT_TRUE(same_log(reader.read(texts[k], name), read_igc(texts[k], name))) << name;
  }
}

// --------------------------------------------------------------- the wind

// Ground velocities on a circle of radius 11 m/s about a wind of (3, -4):
// the centre and the radius come back whole, from a part of the circle too.
TEST(CircleWind, FindsTheCentreOfAnArc) {
  // Twelve points are spread from 10 degrees in steps of arc / 12: 30 degrees for the full circle,
  // about 16.7 for the partial one, which ends near 193 degrees.
  for (double arc : {360.0, 200.0}) {
    std::vector<double> vx, vy;
    for (int k = 0; k < 12; ++k) {
      // Angles run clockwise from north as on a compass, so the east part takes the sine and the
      // north part the cosine.
      const double a = (10.0 + arc * k / 12.0) * test::synth::kPi / 180.0;
      vx.push_back(3.0 + 11.0 * std::sin(a));
      vy.push_back(-4.0 + 11.0 * std::cos(a));
    }
    double e, n, r, res;
    // The four results are passed uninitialised and filled by the call, so a false return has to
    // stop the test before they are read.
    ASSERT_TRUE(flightlog::circle_fit(vx, vy, e, n, r, res)) << arc;
    EXPECT_NEAR(e, 3.0, 1e-9);
    EXPECT_NEAR(n, -4.0, 1e-9);
    EXPECT_NEAR(r, 11.0, 1e-9);
    EXPECT_NEAR(res, 0.0, 1e-9);
    // The components 3 and -4 give 5 m/s, which is about 11.18 mph.
    EXPECT_NEAR(flightlog::wind_mph(e, n), 5.0 * 3600.0 / 1609.344, 1e-9);
    // Moving toward east-south-east, it blows from the north-west: atan2(3, -4) + 180.
    EXPECT_NEAR(flightlog::wind_from_degrees(e, n), 180.0 + 143.130102354, 1e-6);
  }
  // Points on a line fix no circle.
  double e, n, r, res;
  EXPECT_FALSE(flightlog::circle_fit({1, 2, 3, 4}, {1, 2, 3, 4}, e, n, r, res));
}

// ---------------------------------------------------------- synthetic flights

namespace synth = test::synth;

// Three hang-glider polars (the class polars glide computers carry, 100 kg,
// km/h and m/s) and three winds that veer and strengthen with time and height.
struct Case {
  const char* name;
  wing::Parabola polar;
};
const Case kPolars[] = {
    {"class 2", synth::polar_kmh_ms(30, -1.10, 44.3, -1.52, 58, -3.60)},
    {"class 3", synth::polar_kmh_ms(37, -0.95, 48.1, -1.15, 73, -3.60)},
    {"class 4", synth::polar_kmh_ms(37, -0.89, 48.3, -1.02, 76.5, -3.30)},
};
const synth::Wind kWinds[] = {{5, 200, 20, 10, 2}, {10, 270, -30, 15, 2}, {15, 45, 20, 10, 2}};

// The figures a fit is judged by, in the units of the analysis: speeds in mph, sink in feet per
// minute and negative.
struct Truth {
  double minSink, minSinkSpeed, ldMax, ldMaxSpeed;
};
Truth truth_of(const wing::Parabola& p) {
  const double ms = p.min_sink_speed(), gs = *p.best_glide_speed();
  // One mph is 88 feet per minute, so the factor makes speed and sink comparable and the minus
  // sign makes the ratio positive. At 30 mph and -264 ft/min it would be 2640 / 264 = 10. The
  // polar must have a best glide speed, since the result is dereferenced directly.
  return {p.at(ms), ms, gs * 88.0 / -p.at(gs), gs};
}

// The flight goes through its IGC text rather than straight to the fit, so the reader and the
// rounding of the format are part of what is tested. The name given here prefixes the error
// messages.
flightlog::Analysis fit_one(const synth::Flight& f, const std::string& name) {
  return flightlog::fit_logs({read_igc(f.igc, name)});
}

// Dividing first cancels the sign, so negative sinks work: -210 against -200 gives 0.05. The
// wanted value must not be zero.
double relative(double got, double want) { return std::fabs(got / want - 1.0); }

// Three polars, three winds and two fix intervals make 18 flights. The largest errors are gathered
// over all of them and checked once at the end, so the whole table is printed even when a limit is
// exceeded.
TEST(SyntheticFlights, PolarAndWindRecovered) {
  std::printf("%-8s %6s %3s | %8s %8s | %6s %6s | %6s %6s | %5s %4s\n", "polar", "wind", "s", "minSink", "err %",
              "speed", "err", "L/D", "err %", "speed", "err");
  double worstSink = 0, worstGlide = 0, worstSinkSpeed = 0, worstGlideSpeed = 0, worstWindMph = 0, worstWindDeg = 0;
  for (std::size_t pi = 0; pi < std::size(kPolars); ++pi) {
    for (std::size_t wi = 0; wi < std::size(kWinds); ++wi) {
      for (int interval : {1, 4}) {
        synth::Options o;
        o.polar = kPolars[pi].polar;
        o.wind = kWinds[wi];
        o.interval = interval;
        // The seed depends on polar and wind but not on the interval, so the flights at 1 and 4
        // seconds share one seed.
        o.seed = static_cast<std::uint32_t>(100 + 10 * pi + wi);
        const synth::Flight f = make_flight(o);
        const flightlog::Analysis a = fit_one(f, "f.igc");
        const Truth t = truth_of(o.polar);
        std::printf("%-8s %6.0f %3d | %8.1f %8.1f | %6.2f %6.2f | %6.2f %6.1f | %5.2f %4.2f\n", kPolars[pi].name,
                    o.wind.speedMph, interval, a.minSink, 100 * relative(a.minSink, t.minSink), a.minSinkSpeed,
                    a.minSinkSpeed - t.minSinkSpeed, a.ldMax, 100 * relative(a.ldMax, t.ldMax), a.ldMaxSpeed,
                    a.ldMaxSpeed - t.ldMaxSpeed);
        worstSink = std::max(worstSink, relative(a.minSink, t.minSink));
        worstGlide = std::max(worstGlide, relative(a.ldMax, t.ldMax));
        worstSinkSpeed = std::max(worstSinkSpeed, std::fabs(a.minSinkSpeed - t.minSinkSpeed));
        worstGlideSpeed = std::max(worstGlideSpeed, std::fabs(a.ldMaxSpeed - t.ldMaxSpeed));
        EXPECT_EQ(a.fixes, f.fixes);

        // The wind of each thermal: the mean of its turns against the mean of
        // the true wind where and when they were flown.
        int thermalsWithWind = 0;
        for (const synth::Thermal& th : f.thermals) {
          double e = 0, n = 0, te = 0, tn = 0;
          int count = 0;
          for (const flightlog::WindEstimate& w : a.winds) {
            if (w.time < th.start || w.time > th.end) continue;
            double we, wn;
            // Estimates carry UTC seconds, while the true wind is asked for by time since the
            // start of the flight, hence the subtraction.
            o.wind.at(w.time - f.startUtc, w.altitude, we, wn);
            // East and north parts are summed instead of angles, because directions of 350 and 10
            // degrees would average to 180 rather than 0.
            e += w.east;
            n += w.north;
            te += we;
            tn += wn;
            ++count;
          }
          // A thermal without an estimate is passed over, which also keeps the means from dividing
          // by zero. The check after the loop allows one such thermal per flight.
          if (count == 0) continue;
          ++thermalsWithWind;
          const double mph = flightlog::wind_mph(e / count, n / count), trueMph = flightlog::wind_mph(te / count, tn / count);
          // The remainder brings the difference into -180 to 180 degrees: 359 against 2 gives -3,
          // not 357. Sums serve as well as means here, since a positive divisor leaves the
          // direction unchanged.
          const double deg = std::remainder(
              flightlog::wind_from_degrees(e, n) - flightlog::wind_from_degrees(te, tn), 360.0);
          worstWindMph = std::max(worstWindMph, std::fabs(mph - trueMph));
          worstWindDeg = std::max(worstWindDeg, std::fabs(deg));
        }
        EXPECT_GE(thermalsWithWind, static_cast<int>(f.thermals.size()) - 1);
      }
    }
  }
  std::printf("worst: min sink %.1f %%, best glide %.1f %%, their speeds %.2f and %.2f mph; wind %.2f mph, %.1f deg\n",
              100 * worstSink, 100 * worstGlide, worstSinkSpeed, worstGlideSpeed, worstWindMph, worstWindDeg);
  EXPECT_LE(worstSink, 0.05);
  EXPECT_LE(worstGlide, 0.05);
  EXPECT_LE(worstSinkSpeed, 1.5);
  EXPECT_LE(worstGlideSpeed, 1.5);
  EXPECT_LE(worstWindMph, 2.0);
  EXPECT_LE(worstWindDeg, 15.0);
}

// Tight turns (8 to 11 s, 35 to 45 degrees of bank) in winds up to 25 mph,
// a wind near the speed flown, logged every 1 to 8 s: every thermal found
// over nine tenths of its circling, no glide within one, the wind of each
// thermal within 2 mph and 15 degrees, and the polar as close as with wide
// turns. At 8 s between fixes a turn of 8 s leaves the glider at one point
// of its circle at every fix, which no track can tell from drifting: there
// the turns last 9 to 11 s.
// A straight glide whose ground velocity wanders round a small circle (a
// GPS's drift, a pilot's small corrections: 2.5 m/s, 40 s a round, the
// heading within 6 degrees) is no turn, at 1 and at 4 s between fixes: a
// logged sailplane's glide did this.
TEST(SyntheticFlights, AWanderingGlideIsNoTurn) {
  for (int interval : {1, 4}) {
    std::string igc = kHead;
    double lat = -33.18, lon = 19.2, x = 0.0, y = 0.0, h = 1700.0;
    auto fix = [&](int s) {
      const int utc = 11 * 3600 + s;
      char b[96];
      std::snprintf(b, sizeof b, "B%02d%02d%02d%s%sA%s%s\r\n", utc / 3600, utc / 60 % 60, utc % 60,
                    synth::angle(lat + y / synth::kEarth * 180.0 / synth::kPi, 2, 'N', 'S').c_str(),
                    synth::angle(lon + x / (synth::kEarth * std::cos(lat * synth::kPi / 180.0)) * 180.0 / synth::kPi, 3, 'E', 'W').c_str(),
                    synth::altitude_field(h).c_str(), synth::altitude_field(h + 30.0).c_str());
      igc += b;
    };
    for (int s = 0; s < 60; s += interval) fix(s);  // on launch
    for (int s = 60; s < 660; ++s) {
      const double a = 2.0 * synth::kPi * s / 40.0, course = 225.0 * synth::kPi / 180.0;
      x += 25.0 * std::sin(course) + 2.5 * std::cos(a);
      y += 25.0 * std::cos(course) + 2.5 * std::sin(a);
      h -= 1.0;
      if (s % interval == 0) fix(s);
    }
    for (int s = 660; s < 720; s += interval) fix(s);  // landed
    const flightlog::Split split = flightlog::split_flight(read_igc(igc, "glide.igc"));
    EXPECT_TRUE(split.circling.empty()) << interval << " s: " << split.circling.size() << " circling phases";
    EXPECT_FALSE(split.glides.empty()) << interval << " s";
  }
}

// Circling from the first movement: the minute after it is left out, and
// the turns a phase counts are those within it: 100 s of 20 s turns, the
// last 40 s of them in the flight, then a glide.
TEST(SyntheticFlights, ThePhasesTurnsAreItsOwn) {
  std::string igc = kHead;
  double x = 0.0, y = 0.0, h = 1300.0, heading = 0.0;
  auto fix = [&](int s) {
    const int utc = 7 * 3600 + s;
    char b[96];
    std::snprintf(b, sizeof b, "B%02d%02d%02d%s%sA%s%s\r\n", utc / 3600, utc / 60 % 60, utc % 60,
                  synth::angle(-33.66 + y / synth::kEarth * 180.0 / synth::kPi, 2, 'N', 'S').c_str(),
                  synth::angle(19.4 + x / (synth::kEarth * std::cos(33.66 * synth::kPi / 180.0)) * 180.0 / synth::kPi, 3, 'E', 'W').c_str(),
                  synth::altitude_field(h).c_str(), synth::altitude_field(h + 30.0).c_str());
    igc += b;
  };
  for (int s = 0; s < 5; ++s) fix(s);  // still
  for (int s = 5; s < 400; ++s) {
    if (s < 105) heading -= 18.0 * synth::kPi / 180.0;
    x += 15.0 * std::sin(heading);
    y += 15.0 * std::cos(heading);
    h -= 1.0;
    fix(s);
  }
  for (int s = 400; s < 470; ++s) fix(s);  // landed
  const flightlog::Split split = flightlog::split_flight(read_igc(igc, "sim.igc"));
  ASSERT_EQ(split.circling.size(), 1u);
  const flightlog::Phase& p = split.circling.front();
  const double seconds = p.seconds(split.track);
  EXPECT_NEAR(split.track[p.first].time, 7 * 3600 + 5 + flightlog::kGroundMargin, 2.0);
  EXPECT_NEAR(p.turns, seconds / 20.0, 0.3) << seconds << " s";
}

TEST(SyntheticFlights, TightTurnsInWindFound) {
  double worstCover = 1.0, worstMph = 0.0, worstDeg = 0.0, worstPolar = 0.0;
  std::printf("%5s %3s | %8s %6s %6s %6s\n", "wind", "s", "thermals", "cover", "mph", "deg");
  for (double mph : {0.0, 12.0, 25.0}) {
    for (int interval : {1, 2, 4, 8}) {
      synth::Options o;
      o.polar = kPolars[1].polar;
      o.wind = {mph, 250, 20, 10, 1};
      o.interval = interval;
      o.tightestTurn = interval == 8 ? 9.0 : 8.0;
      o.widestTurn = 11.0;
      o.hours = 3.0;
      o.seed = static_cast<std::uint32_t>(700 + mph + interval);
      const synth::Flight f = make_flight(o);
      const Log log = read_igc(f.igc, "t.igc");
      const flightlog::Split s = flightlog::split_flight(log);
      const std::vector<flightlog::TrackPoint>& t = s.track;
      auto overlap = [](double a0, double a1, double b0, double b1) { return std::max(0.0, std::min(a1, b1) - std::max(a0, b0)); };
      double cover = 1.0, windMph = 0.0, windDeg = 0.0;
      for (const synth::Thermal& th : f.thermals) {
        double seconds = 0.0;
        for (const flightlog::Phase& p : s.circling) seconds += overlap(t[p.first].time, t[p.last].time, th.start, th.end);
        cover = std::min(cover, seconds / (th.end - th.start));
        for (const flightlog::Phase& g : s.glides)
          EXPECT_EQ(overlap(t[g.first].time, t[g.last].time, th.start, th.end), 0.0)
              << mph << " mph, " << interval << " s: a glide within the thermal at " << th.start;
        double e = 0, n = 0, te = 0, tn = 0;
        int count = 0;
        for (const flightlog::WindEstimate& w : s.winds) {
          if (w.time < th.start || w.time > th.end) continue;
          double we, wn;
          o.wind.at(w.time - f.startUtc, w.altitude, we, wn);
          e += w.east;
          n += w.north;
          te += we;
          tn += wn;
          ++count;
        }
        ASSERT_GT(count, 0) << mph << " mph, " << interval << " s: no wind in the thermal at " << th.start;
        windMph = std::max(windMph, std::fabs(flightlog::wind_mph(e / count, n / count) - flightlog::wind_mph(te / count, tn / count)));
        if (mph > 0.0)
          windDeg = std::max(windDeg, std::fabs(std::remainder(
                                          flightlog::wind_from_degrees(e, n) - flightlog::wind_from_degrees(te, tn), 360.0)));
      }
      const flightlog::Analysis a = flightlog::fit_logs({log});
      const Truth truth = truth_of(o.polar);
      const double polar = std::max(relative(a.minSink, truth.minSink), relative(a.ldMax, truth.ldMax));
      std::printf("%5.0f %3d | %8zu %6.3f %6.2f %6.1f | polar %.1f %%\n", mph, interval, f.thermals.size(), cover, windMph,
                  windDeg, 100 * polar);
      worstCover = std::min(worstCover, cover);
      worstMph = std::max(worstMph, windMph);
      worstDeg = std::max(worstDeg, windDeg);
      worstPolar = std::max(worstPolar, polar);
      EXPECT_LE(std::fabs(a.minSinkSpeed - truth.minSinkSpeed), 1.5) << mph << " mph, " << interval << " s";
      EXPECT_LE(std::fabs(a.ldMaxSpeed - truth.ldMaxSpeed), 1.5) << mph << " mph, " << interval << " s";
    }
  }
  EXPECT_GE(worstCover, 0.9);
  EXPECT_LE(worstMph, 2.0);
  EXPECT_LE(worstDeg, 15.0);
  EXPECT_LE(worstPolar, 0.05);
}

// In rough air one log is off; the same wing's logs together come closer.
TEST(SyntheticFlights, ManyLogsCloserThanEachAlone) {
  synth::Options o;
  o.polar = kPolars[1].polar;
  o.airMotion = 0.4;
  o.hours = 2.0;
  const Truth t = truth_of(o.polar);
  std::vector<Log> logs;
  double worstAlone = 0.0, sumAlone = 0.0;
  std::printf("%-6s %8s %7s %6s %6s\n", "log", "minSink", "speed", "L/D", "speed");
  for (int k = 0; k < 6; ++k) {
    o.seed = 500 + k;
    // Six seeds over three winds, so each wind is flown twice.
    o.wind = kWinds[k % 3];
    logs.push_back(read_igc(make_flight(o).igc, "f" + std::to_string(k) + ".igc"));
    const flightlog::Analysis a = flightlog::fit_logs({logs.back()});
    // The score of a fit is the worse of its two relative errors, and the joint fit below is
    // scored in the same way.
    const double err = std::max(relative(a.minSink, t.minSink), relative(a.ldMax, t.ldMax));
    std::printf("%-6d %8.1f %7.2f %6.2f %6.2f\n", k, a.minSink, a.minSinkSpeed, a.ldMax, a.ldMaxSpeed);
    worstAlone = std::max(worstAlone, err);
    sumAlone += err;
  }
  const flightlog::Analysis all = flightlog::fit_logs(logs);
  const double together = std::max(relative(all.minSink, t.minSink), relative(all.ldMax, t.ldMax));
  std::printf("%-6s %8.1f %7.2f %6.2f %6.2f\n%-6s %8.1f %7.2f %6.2f %6.2f\n", "all", all.minSink, all.minSinkSpeed,
              all.ldMax, all.ldMaxSpeed, "truth", t.minSink, t.minSinkSpeed, t.ldMax, t.ldMaxSpeed);
  std::printf("worst alone %.1f %%, mean alone %.1f %%, together %.1f %%\n", 100 * worstAlone, 100 * sumAlone / 6,
              100 * together);
  // The joint fit has to beat the average single log, and also get below half the error of the
  // worst one.
  EXPECT_LT(together, sumAlone / 6);
  EXPECT_LT(together, worstAlone / 2);
  EXPECT_EQ(all.logs.size(), 6u);
  EXPECT_EQ(flightlog::logs_name(logs), "f0.igc and 5 more logs");
}

bool same_split(const flightlog::Split& a, const flightlog::Split& b) {
  auto point_eq = [](const flightlog::TrackPoint& x, const flightlog::TrackPoint& y) {
    return x.time == y.time && x.lat == y.lat && x.lon == y.lon && x.altitude == y.altitude && x.vx == y.vx &&
           x.vy == y.vy && x.turnRate == y.turnRate;
  };
  auto phase_eq = [](const flightlog::Phase& x, const flightlog::Phase& y) {
    return x.first == y.first && x.last == y.last && x.direction == y.direction && x.turns == y.turns;
  };
  auto wind_eq = [](const flightlog::WindEstimate& x, const flightlog::WindEstimate& y) {
    return x.time == y.time && x.altitude == y.altitude && x.east == y.east && x.north == y.north &&
           x.airspeed == y.airspeed && x.residual == y.residual;
  };
  return std::equal(a.track.begin(), a.track.end(), b.track.begin(), b.track.end(), point_eq) &&
         a.interval == b.interval &&
         std::equal(a.circling.begin(), a.circling.end(), b.circling.begin(), b.circling.end(), phase_eq) &&
         std::equal(a.glides.begin(), a.glides.end(), b.glides.begin(), b.glides.end(), phase_eq) &&
         std::equal(a.winds.begin(), a.winds.end(), b.winds.begin(), b.winds.end(), wind_eq);
}

// One splitter and one fit for a season: each log split as alone (a long one
// at 1 s, the same with a fix alone in a gap, a short one at 4 s), and the fit of logs added one by
// one that of them all at once, named alike.
TEST(SyntheticFlights, SeasonSplitAndFittedLogByLog) {
  synth::Options o;
  o.polar = kPolars[1].polar;
  o.wind = kWinds[1];
  o.hours = 2.0;
  std::vector<Log> logs{read_igc(make_flight(o).igc, "long.igc")};
  // The same with a fix alone in a gap of the track: it has no velocity.
  Log gap = logs.front();
  gap.file = "trou.igc";
  gap.fixes.erase(gap.fixes.begin() + 3051, gap.fixes.begin() + 3100);
  gap.fixes.erase(gap.fixes.begin() + 3000, gap.fixes.begin() + 3050);
  logs.push_back(gap);
  o.interval = 4;
  o.hours = 1.0;
  o.seed = 9;
  logs.push_back(read_igc(make_flight(o).igc, "court.igc"));
  logs.push_back(logs.front());
  flightlog::FlightSplitter splitter;
  for (const Log& log : logs) EXPECT_TRUE(same_split(splitter.split(log), flightlog::split_flight(log))) << log.file;

  flightlog::SeasonFit season;
  for (const Log& log : logs) season.add(log);
  EXPECT_EQ(season.name(), "long.igc and 3 more logs");
  const flightlog::Analysis one = season.fit();
  const flightlog::Analysis all = flightlog::fit_logs({logs[0], logs[1], logs[2], logs[3]});
  EXPECT_EQ(one.windows, all.windows);
  EXPECT_EQ(one.logs.size(), 4u);
  EXPECT_EQ(one.polar.a, all.polar.a);
  EXPECT_EQ(one.polar.b, all.polar.b);
  EXPECT_EQ(one.polar.c, all.polar.c);
  // A season fitted starts again empty.
  EXPECT_EQ(season.name(), "no log");
}

TEST(SyntheticFlights, RefusedWhenTheyGiveNoPolar) {
  synth::Options o;
  o.polar = kPolars[2].polar;
  o.hours = 0.5;
  synth::Options circling = o;
  circling.glides = false;
  synth::Options oneSpeed = o;
  oneSpeed.slowestGlide = oneSpeed.fastestGlide = 31.0;
  synth::Options sparse = o;
  sparse.interval = 15;
  // Every glide fast: the curve's least sink lies below the speeds flown.
  synth::Options fast;
  fast.polar = kPolars[1].polar;
  fast.seed = 1;
  fast.hours = 1.0;
  fast.slowestGlide = 38.0;
  fast.fastestGlide = 46.0;
  const struct {
    synth::Options options;
    std::string message;
  } cases[] = {
      {circling, "x.igc: only circling: no straight glide to fit; glides of a minute or more are needed"},
      // All at one speed, the logger's scatter across two bins at most.
      {oneSpeed, "x.igc: fewer than three speed bins with enough data: 1 of 2 mph with 100 s or more (glides from 31 "
                 "to 32 mph); glides at more speeds, from trim to fast, are needed"},
      {sparse, "x.igc: fixes 15 s apart: too far apart to follow a turn; a log at 1 to 4 s a fix is needed"},
      {fast, "x.igc: the fitted curve bends upward, no speed of least sink: no glide slower than 38 mph: the least "
             "sink lies below the speeds flown; glides of some minutes near trim speed are needed"},
  };
  for (const auto& c : cases) {
    try {
      fit_one(make_flight(c.options), "x.igc");
      ADD_FAILURE() << "fitted: " << c.message;
    } catch (const wing::InputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
  // Straight flight without a single turn: no wind, so no airspeed.
  std::string straight = "AXXX001\r\n";
  for (int s = 0; s < 1200; ++s) {
    char b[64];
    const long thousandths = 30000 + s * 8;  // north at about 15 m/s
    std::snprintf(b, sizeof b, "B%02d%02d%02d45%05ldN00612000EA%05d%05d\r\n", 12 + s / 3600, s / 60 % 60, s % 60,
                  thousandths, 2000 - s, 2000 - s);
    straight += b;
  }
  try {
    flightlog::fit_logs({read_igc(straight, "s.igc")});
    ADD_FAILURE() << "a straight flight fitted";
  } catch (const wing::InputError& e) {
    EXPECT_EQ(std::string(e.what()),
              "s.igc: no full turn: the wind cannot be found without circling; a log with thermals circled is needed");
  }
  // Too few straight seconds: a log that ends two minutes after the first climb.
  const synth::Flight f = make_flight(o);
  const std::size_t header = 4, seconds = static_cast<std::size_t>(f.thermals.front().end - f.startUtc) + 120;
  std::size_t pos = 0;
  for (std::size_t line = 0; line < header + seconds; ++line) pos = f.igc.find('\n', pos) + 1;
  try {
    flightlog::fit_logs({read_igc(f.igc.substr(0, pos), "b.igc")});
    ADD_FAILURE() << "a brief flight fitted";
  } catch (const wing::InputError& e) {
    EXPECT_EQ(std::string(e.what()).rfind("b.igc: too few straight seconds: ", 0), 0u) << e.what();
    EXPECT_NE(std::string(e.what()).find(" s of glide, at least 300 are needed"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace vx
