// The debrief: a day flown by the cycle model itself (known lift, cloud base,
// spacing, sink between thermals and wind; glides at the advised speed and off
// it) recovered from its log, each glide's minutes against the generator's own,
// and the tool's table, JSON and refusals.

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e.h"
#include "shell.h"
#include "console/language.h"
#include "debrief/barograph.h"
#include "debrief/debrief.h"
#include "debrief/debrief_json.h"
#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "flightlog/synthetic_flight.h"
#include "print/page.h"
#include "wing/source.h"
#include "wing/support_wing.h"
#include "wing/units.h"

namespace vx {
namespace {

namespace synth = test::synth;
namespace fs = std::filesystem;

constexpr double kFtPerM = 1.0 / 0.3048;

// The class-3 polar in the data file's table, as the programs hold a wing.
FlightData table_of(const wing::Parabola& p) {
  FlightData d;
  set_defaults(d);
  wing::write_polar(d, wing::parabola_source(p, 16.0, 50.0, 200.0), 200.0, true);
  d.minSink = find_min_sink(d);
  return d;
}

// A cycle day: climbs of 2.6 m/s to 2400 m, 5 km between thermals along the
// course, air sinking at 0.5 m/s between them, a wind of 12 mph.
synth::Options cycle_day(std::vector<double> speeds) {
  synth::Options o;
  o.polar = synth::polar_kmh_ms(37, -0.95, 48.1, -1.15, 73, -3.60);
  o.wind = {12, 250, 0, 0, 0};
  o.seed = 41;
  o.hours = 2.5;
  o.airMotion = 0.0;
  o.tightestTurn = 14.0;
  o.widestTurn = 18.0;
  o.cloudBase = 2400.0;
  o.lift = 2.6;
  o.spacing = 5000.0;
  o.airSink = 0.5;
  o.glideSpeeds = std::move(speeds);
  return o;
}

struct DayRun {
  synth::Options options;
  synth::Flight flight;
  flightlog::Debrief debrief;
};

DayRun fly(const std::vector<double>& speeds, const FlightData& wing) {
  DayRun r;
  r.options = cycle_day(speeds);
  r.flight = make_flight(r.options);
  r.debrief = flightlog::debrief_flight(flightlog::read_igc(r.flight.igc, "jour.igc"), &wing);
  return r;
}

// The debrief's glide over a generator's glide: the one overlapping it most.
const flightlog::DebriefGlide* glide_over(const flightlog::Debrief& d, const synth::Glide& g) {
  const flightlog::DebriefGlide* best = nullptr;
  double most = 0.0;
  for (const flightlog::DebriefGlide& x : d.glides) {
    const double overlap = std::min(x.end, g.end) - std::max(x.start, g.start);
    if (overlap > most) {
      most = overlap;
      best = &x;
    }
  }
  return best;
}

TEST(Debrief, CycleDayRecovered) {
  const synth::Options base = cycle_day({30.0});
  const FlightData wing = table_of(base.polar);
  // First at any speed, for the speed the model advises on this day; then
  // glides at it and off it, alternately.
  const DayRun first = fly({30.0}, wing);
  ASSERT_GE(first.debrief.glides.size(), 3u);
  const flightlog::DebriefGlide& probe = first.debrief.glides[2];
  ASSERT_TRUE(probe.judged);
  // The glide's density: the advised true airspeed at the table's speed.
  const double probeAltitude = 2400.0 - 0.5 * probe.heightLost;
  const double advisedTable = probe.advisedSpeed * std::sqrt(synth::density_ratio(probeAltitude));
  const std::vector<double> speeds{advisedTable, advisedTable + 9.0, advisedTable, advisedTable - 4.0};
  const DayRun run = fly(speeds, wing);
  const flightlog::Debrief& d = run.debrief;
  const synth::Options& o = run.options;

  ASSERT_EQ(d.thermals.size(), run.flight.thermals.size());
  EXPECT_TRUE(d.turns.empty());
  // The air's lift: the climb with the wing's sink in the turn added back.
  EXPECT_NEAR(d.day.thermalLift.value, o.lift * wing::kFpmPerMs, 0.05 * o.lift * wing::kFpmPerMs);
  EXPECT_NEAR(d.day.cloudBase.value, (o.cloudBase - d.day.takeoffAltitude) * kFtPerM, 150.0);
  EXPECT_NEAR(d.day.thermalSpacing.value, o.spacing / 1609.344, 0.1 * o.spacing / 1609.344);
  EXPECT_NEAR(d.day.sinkBetweenThermals.value, o.airSink * wing::kFpmPerMs, 20.0);
  EXPECT_NEAR(d.day.windSpeed.value, 12.0, 2.0);
  EXPECT_NEAR(std::remainder(d.day.windFrom.value - 250.0, 360.0), 0.0, 15.0);
  EXPECT_EQ(d.day.thermalMinutes.count, static_cast<int>(d.thermals.size()));

  // Each glide: its speed, and its minutes against the generator's own.
  int atAdvised = 0, off = 0;
  for (std::size_t k = 0; k + 1 < run.flight.glides.size(); ++k) {
    const synth::Glide& g = run.flight.glides[k];
    const flightlog::DebriefGlide* x = glide_over(d, g);
    ASSERT_NE(x, nullptr);
    EXPECT_NEAR(x->airspeed * 3600.0 / 1609.344, g.tas, 1.0) << "glide " << k;
    ASSERT_TRUE(x->judged) << "glide " << k;
    const double flown = speeds[k % speeds.size()];
    if (flown == advisedTable) {
      EXPECT_LT(x->minutesLost, 0.2) << "glide " << k;
      EXPECT_NEAR(x->advisedSpeed, g.tas, 1.5) << "glide " << k;
      ++atAdvised;
    } else {
      // The generator's own: the same ground at the advised speed, the
      // glide and the climb back, from the true polar and air.
      const double root = std::sqrt(synth::density_ratio(o.cloudBase - 0.5 * g.heightLost));
      const double climb = (o.lift + o.polar.at(run.flight.turnSpeed) * run.flight.turnSinkFactor / root * synth::kMsPerFpm);
      auto minutes = [&](double seconds, double heightLost) {
        return seconds / 60.0 + heightLost / climb / 60.0;
      };
      // At the advised speed over the same ground: time from the ground speed
      // the glide made good less the difference in airspeed.
      const double ground = o.spacing / g.seconds;
      const double tasAdvised = advisedTable / root * synth::kMsPerMph;
      const double groundAdvised = ground + (tasAdvised - g.tas * synth::kMsPerMph);
      const double secondsAdvised = o.spacing / groundAdvised;
      const double sinkAdvised = -o.polar.at(advisedTable) / root * synth::kMsPerFpm + o.airSink;
      const double own = minutes(g.seconds, g.heightLost) - minutes(secondsAdvised, sinkAdvised * secondsAdvised);
      std::printf("glide %zu at %.1f mph: lost %.2f min, the generator's own %.2f\n", k, g.tas, x->minutesLost, own);
      EXPECT_NEAR(x->minutesLost, own, 0.1 * std::fabs(own) + 0.05) << "glide " << k;
      EXPECT_GT(x->minutesLost, 0.0);
      ++off;
    }
  }
  EXPECT_GE(atAdvised, 2);
  EXPECT_GE(off, 2);
  ASSERT_TRUE(d.totals.known);
  EXPECT_GT(d.totals.minutesLostGliding, 0.0);
  EXPECT_TRUE(d.totals.hasMacCready);
  EXPECT_GT(d.totals.cruiseEfficiency, 0.3);
  EXPECT_LT(d.totals.cruiseEfficiency, 1.1);
}

TEST(Debrief, AHotDayThroughTheAirChosen) {
  // A day 25 K above the standard atmosphere: the log's speeds are true
  // ones in that thinner air. With the air chosen the polar is set beside
  // each glide at its own density, and the air's sink between thermals
  // comes back as flown; the standard air takes the wing for sinking
  // faster than it does there, and the air for sinking less. The glide from
  // the launch to the first thermal flies in still air.
  synth::Options o = cycle_day({30.0, 38.0});
  o.isaOffset = 25.0;
  const synth::Flight flight = make_flight(o);
  const flightlog::Log log = flightlog::read_igc(flight.igc, "chaud.igc");
  FlightData wing = table_of(o.polar);
  const flightlog::Debrief standard = flightlog::debrief_flight(log, &wing);
  wing.air.on = true;
  wing.air.isaOffset = 25.0f;
  const flightlog::Debrief hot = flightlog::debrief_flight(log, &wing);
  const double truth = -o.airSink * wing::kFpmPerMs;  // ft/min, rising positive
  int glides = 0;
  for (std::size_t k = 0; k < hot.glides.size(); ++k) {
    const flightlog::DebriefGlide &h = hot.glides[k], &s = standard.glides[k];
    if (h.nextThermal < 1 || !h.hasAirMotion) continue;
    EXPECT_NEAR(h.airMotion, truth, 6.0) << "glide " << k;
    EXPECT_GT(s.airMotion, h.airMotion + 8.0) << "glide " << k;
    ++glides;
  }
  EXPECT_GE(glides, 4);
  EXPECT_NEAR(hot.day.sinkBetweenThermals.value, -truth, 6.0);
  EXPECT_FALSE(standard.air.on);
  EXPECT_EQ(flightlog::debrief_json(hot)["air"],
            nlohmann::json::parse(R"({"atmosphere": "isa", "isaOffset": 25.0, "polarAtAltitude": true})"));
  EXPECT_FALSE(flightlog::debrief_json(standard).contains("air"));
}

// A log flown by hand: straight glides around one circling phase at 1 s,
// 20 s a turn, its vertical speed (m/s) turn by turn as `climbs` gives it.
std::string circling_log(const std::vector<double>& climbs) {
  std::string igc = "AXVR001 hand flight\r\nHFDTE010726\r\nI013638FXA\r\n";
  const double lat0 = 46.0, speed = 10.0, turn = 20.0, radius = speed * turn / (2.0 * synth::kPi);
  double e = 0.0, n = 0.0, h = 1500.0;
  long clock = 12 * 3600;
  auto fix = [&] {
    const double lat = lat0 + n / 6371000.0 * 180.0 / synth::kPi;
    const double lon = 7.0 + e / (6371000.0 * std::cos(lat0 * synth::kPi / 180.0)) * 180.0 / synth::kPi;
    char b[96];
    std::snprintf(b, sizeof b, "B%02ld%02ld%02ld%s%sA%s%s\r\n", clock / 3600, clock / 60 % 60, clock % 60,
                  synth::angle(lat, 2, 'N', 'S').c_str(), synth::angle(lon, 3, 'E', 'W').c_str(),
                  synth::altitude_field(h).c_str(), synth::altitude_field(h + 25.0).c_str());
    igc += b;
    ++clock;
  };
  for (int s = 0; s < 300; ++s, e += speed, h -= 1.0) fix();
  const double ce = e, cn = n - radius;  // turning right about a centre to the south
  for (std::size_t k = 0; k < climbs.size(); ++k)
    for (int s = 0; s < turn; ++s, h += climbs[k]) {
      const double a = 2.0 * synth::kPi * (k * turn + s) / turn;
      e = ce + radius * std::sin(a);
      n = cn + radius * std::cos(a);
      fix();
    }
  for (int s = 0; s < 300; ++s, e += speed, h -= 1.0) fix();
  return igc;
}

TEST(Debrief, AClimbInsideCirclingEnteredAndLeftInSink) {
  // Two turns in sink, four climbing at 1 m/s, two sinking: the circling as
  // a whole gains nothing, the climb within it 80 m.
  const flightlog::Debrief d = flightlog::debrief_flight(
      flightlog::read_igc(circling_log({-1.0, -1.0, 1.0, 1.0, 1.0, 1.0, -1.0, -1.0}), "main.igc"), nullptr);
  ASSERT_EQ(d.thermals.size(), 1u);
  const flightlog::DebriefThermal& th = d.thermals[0];
  EXPECT_NEAR(th.start, 12 * 3600 + 300 + 40, 2.0);
  EXPECT_NEAR(th.end, 12 * 3600 + 300 + 120, 2.0);
  EXPECT_NEAR(th.gain, 80.0, 2.0);
  EXPECT_NEAR(th.climb, 1.0, 0.05);
  EXPECT_NEAR(th.turns, 4.0, 0.3);
  // The sinking turns on either side, told apart and said so.
  ASSERT_EQ(d.turns.size(), 2u);
  EXPECT_NEAR(d.turns[0].gain, -40.0, 5.0);  // the circling's ends within a few fixes
  EXPECT_NEAR(d.turns[1].gain, -40.0, 5.0);
  EXPECT_LT(d.turns[0].end, th.start + 1.0);
  EXPECT_GT(d.turns[1].start, th.end - 1.0);
  // Turns that never climb the thresholds stay turns, whole.
  const flightlog::Debrief sink = flightlog::debrief_flight(
      flightlog::read_igc(circling_log({-1.0, -1.0, 0.5, 0.5, -1.0}), "sink.igc"), nullptr);
  EXPECT_TRUE(sink.thermals.empty());
  ASSERT_EQ(sink.turns.size(), 1u);
}

// A wing as a data file the tools read.
void put_wing(const fs::path& path, FlightData wing) {
  wing.menuKey = kEscapeKey;
  const std::vector<std::uint8_t> bytes = working_file_bytes(wing, Writer::voli42);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

test::ToolRun flight_tool(const std::vector<std::string>& args, const fs::path& dir) {
  return test::run_tool(test::bin_dir() / "volirex-flight", args, dir);
}

// The tool on a cycle day with the true wing in a data file, Vne 35 mph: the
// thermals at the generator's clock, no advised speed above Vne, the table's
// rows, the units' twins, and the refusals.
TEST(FlightTool, TableJsonAndRefusals) {
  const fs::path dir = test::fresh_dir("flight-tool");
  const synth::Options o = cycle_day({38.0, 30.0});
  const synth::Flight f = make_flight(o);
  put_text(dir / "jour.igc", f.igc);
  FlightData wing = table_of(o.polar);
  wing.vne = 35.0f;
  put_wing(dir / "AILE.VLX", wing);

  const test::ToolRun json = flight_tool({"jour.igc", "--file", "AILE.VLX", "--json", "--units", "metric"}, dir);
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  ASSERT_EQ(j["thermals"].size(), f.thermals.size());
  for (std::size_t k = 0; k < f.thermals.size(); ++k) {
    const nlohmann::json& t = j["thermals"][k];
    EXPECT_EQ(t["start"].get<std::string>().substr(0, 4), flightlog::clock_text(f.thermals[k].start).substr(0, 4));
    EXPECT_NEAR(t["climb_ms"].get<double>(), t["climb"].get<double>() / 196.850394, 0.01);
    EXPECT_NEAR(t["wind"]["speed"].get<double>(), 12.0, 2.0);
  }
  int judged = 0;
  for (const nlohmann::json& g : j["glides"]) {
    if (g["advisedSpeed"].is_null()) continue;
    ++judged;
    EXPECT_LE(g["advisedSpeed"].get<double>(), 35.0);
  }
  EXPECT_GE(judged, static_cast<int>(f.thermals.size()) - 1);
  for (const char* key : {"thermalLift", "cloudBase", "thermalSpacing", "sinkBetweenThermals", "windFrom", "windSpeed",
                          "thermalMinutes"}) {
    ASSERT_TRUE(j["day"][key].is_object()) << key;
    EXPECT_EQ(j["day"][key]["count"].get<int>() > 0, true) << key;
  }
  EXPECT_TRUE(j["day"]["cloudBase"].contains("value_m"));
  EXPECT_TRUE(j["totals"]["minutesLostGliding"].is_number());
  EXPECT_TRUE(j["totals"]["effectiveMacCready"].is_number());

  // The table in the programs' language, French unless chosen, and in the
  // pilot's units: the first thermal's row from the JSON's figures.
  const test::ToolRun table = flight_tool({"jour.igc", "--file", "AILE.VLX"}, dir);
  ASSERT_EQ(table.status, 0) << table.err;
  const std::vector<std::string> lines = test::split_lines(table.out);
  ASSERT_GE(lines.size(), 3u);
  const std::string counts = std::to_string(f.thermals.size());
  EXPECT_EQ(lines[0], "jour.igc: " + counts + " thermiques, " + std::to_string(j["glides"].size()) +
                          " planés, 0 virages sans gain ; un point toutes les 1 s");
  EXPECT_EQ(lines[1], "thermique     début       fin  entrée ft  sortie ft  montée ft/min  max. 30 s ft/min  virage  vent");
  EXPECT_NE(table.out.find("\nminutes perdues en planés "), std::string::npos);
  const test::ToolRun english = flight_tool({"jour.igc", "--file", "AILE.VLX", "--lang", "en", "--units", "metric"}, dir);
  ASSERT_EQ(english.status, 0) << english.err;
  const std::vector<std::string> en = test::split_lines(english.out);
  ASSERT_GE(en.size(), 3u);
  EXPECT_EQ(en[0], "jour.igc: " + counts + " thermals, " + std::to_string(j["glides"].size()) +
                       " glides, 0 turns that gained nothing; a fix every 1 s");
  EXPECT_EQ(en[1], "thermal     start       end  entry m  exit m  climb m/s  best 30 s m/s  turn   wind");
  const nlohmann::json& t1 = j["thermals"][0];
  char row[160];
  std::snprintf(row, sizeof row, "      1  %s  %s  %7.0f  %6.0f  %9.2f  %13.2f  %-5s  %.0f\xC2\xB0 %.1f km/h",
                t1["start"].get<std::string>().c_str(), t1["end"].get<std::string>().c_str(),
                t1["entryAltitude_m"].get<double>(), t1["exitAltitude_m"].get<double>(), t1["climb_ms"].get<double>(),
                t1["best30_ms"].get<double>(), t1["direction"].get<std::string>().c_str(), t1["wind"]["from"].get<double>(),
                t1["wind"]["speed_kmh"].get<double>());
  EXPECT_EQ(en[2], row);
  EXPECT_NE(english.out.find("\ncloud base: "), std::string::npos);
  EXPECT_NE(english.out.find(" m above takeoff ("), std::string::npos);

  // The barograph: the page of the first log, with each thermal's climb
  // (written where the build has cairo's module).
  if (page_print_available()) {
    const test::ToolRun plot = flight_tool({"jour.igc", "--file", "AILE.VLX", "--plot", "baro.svg"}, dir);
    ASSERT_EQ(plot.status, 0) << plot.err;
    EXPECT_EQ(plot.out, table.out);
    EXPECT_EQ(plot.err, "");
    std::ifstream svg(dir / "baro.svg");
    const std::string picture((std::istreambuf_iterator<char>(svg)), std::istreambuf_iterator<char>());
    EXPECT_NE(picture.find("<svg"), std::string::npos);
  }
  const flightlog::Debrief b = flightlog::debrief_flight(flightlog::read_igc(f.igc, "jour.igc"), &wing);
  const Page page = flightlog::barograph_page(b);
  int climbs = 0;
  for (const PrintLabel& l : page.labels)
    for (const flightlog::DebriefThermal& th : b.thermals)
      climbs += l.text == std::to_string(std::lround(th.climb * wing::kFpmPerMs)) + " ft/min";
  EXPECT_GE(climbs, static_cast<int>(b.thermals.size()));
  // Its words in the pilot's language.
  auto has_text = [](const Page& p, const std::string& text) {
    return std::any_of(p.texts.begin(), p.texts.end(), [&](const PrintText& t) { return t.text == text; });
  };
  EXPECT_TRUE(has_text(page, "La journée"));
  EXPECT_TRUE(has_text(page, "ascendance thermique"));
  ASSERT_TRUE(set_language("en"));
  const Page englishPage = flightlog::barograph_page(b);
  ASSERT_TRUE(set_language("fr"));
  EXPECT_TRUE(has_text(englishPage, "The day"));
  EXPECT_TRUE(has_text(englishPage, "thermal lift"));
  EXPECT_FALSE(has_text(englishPage, "La journée"));
  EXPECT_EQ(flight_tool({"jour.igc", "--plot", "baro.gif"}, dir).status, 2);

  // A log of the ground: refused, saying why.
  std::string ground = "AXXX001\r\n";
  for (int s = 0; s < 600; ++s) {
    char b[64];
    std::snprintf(b, sizeof b, "B12%02d%02d4530123N00612456EA0123401300\r\n", s / 60, s % 60);
    ground += b;
  }
  put_text(dir / "sol.igc", ground);
  const test::ToolRun refused = flight_tool({"sol.igc"}, dir);
  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.err, "volirex-flight: sol.igc: no flight: neither a full turn nor a straight glide; the log of a "
                         "flight is needed\n");
  EXPECT_EQ(refused.out, "");
  const struct {
    std::vector<std::string> args;
    int status;
  } usage[] = {{{}, 2}, {{"notes.txt"}, 2}, {{"jour.igc", "--wing"}, 2}, {{"jour.igc", "--wing", "x", "--file", "y"}, 2},
               {{"absent.igc"}, 3}, {{"jour.igc", "--file", "ABSENT.VLX"}, 3}, {{"--help"}, 0}};
  for (const auto& u : usage) EXPECT_EQ(flight_tool(u.args, dir).status, u.status) << (u.args.empty() ? "" : u.args[0]);
  EXPECT_EQ(flight_tool({"--help"}, dir).out.rfind("usage: volirex-flight LOG.igc", 0), 0u);
}

// A log cut in two at a time: the header in both, the fixes before it in
// the first, the rest (and the closing records) in the second.
std::pair<std::string, std::string> cut_log(const std::string& igc, double utc) {
  std::string a, b;
  bool header = true;
  const std::string at = "B" + flightlog::clock_text(utc).erase(5, 1).erase(2, 1);
  for (const std::string& line : test::split_lines(igc)) {
    const std::string l = line + "\r\n";
    if (line[0] == 'B') header = false;
    if (header) {
      a += l;
      b += l;
    } else if (line[0] == 'B' && line.compare(0, 7, at) < 0 && b.find("\nB") == std::string::npos) {
      a += l;
    } else {
      b += l;
    }
  }
  return {a, b};
}

// One day from several logs: a flight cut in two in the middle of a glide
// gives the day of the whole flight (every thermal, the wind, the lift, the
// cloud base above the real takeoff), each phase naming its log, glides and
// totals per log; a second pilot's log of that day adds its thermals; a log
// of another day is refused naming both dates, one without a date is taken
// as of the day and said.
TEST(FlightTool, OneDayFromSeveralLogs) {
  const fs::path dir = test::fresh_dir("flight-day");
  const synth::Options o = cycle_day({38.0, 30.0});
  const synth::Flight f = make_flight(o);
  const FlightData wing = table_of(o.polar);
  put_wing(dir / "AILE.VLX", wing);
  const flightlog::Debrief whole = flightlog::debrief_flight(flightlog::read_igc(f.igc, "jour.igc"), &wing);
  ASSERT_GE(f.glides.size(), 4u);
  const synth::Glide& cut = f.glides[2];
  const auto [first, second] = cut_log(f.igc, std::round(0.5 * (cut.start + cut.end)));
  put_text(dir / "matin.igc", first);
  put_text(dir / "apres.igc", second);

  const test::ToolRun run = flight_tool({"matin.igc", "apres.igc", "--file", "AILE.VLX", "--json"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const nlohmann::json j = nlohmann::json::parse(run.out);
  EXPECT_EQ(j["logs"], nlohmann::json::array({"matin.igc", "apres.igc"}));
  EXPECT_EQ(j["date"], "2026-07-01");
  ASSERT_EQ(j["flights"].size(), 2u);
  // The thermals before the cut in the first log, the others in the second.
  const nlohmann::json& morning = j["flights"][0];
  const nlohmann::json& afternoon = j["flights"][1];
  EXPECT_EQ(morning["thermals"].size(), 3u);
  EXPECT_EQ(morning["thermals"].size() + afternoon["thermals"].size(), whole.thermals.size());
  for (const nlohmann::json& fl : j["flights"])
    for (const char* phases : {"thermals", "glides"})
      for (const nlohmann::json& p : fl[phases]) EXPECT_EQ(p["log"], fl["file"]) << phases;
  // The day as the whole flight gives it: the glide cut in two is no spacing.
  const nlohmann::json& day = j["day"];
  EXPECT_EQ(day["thermalLift"]["count"].get<std::size_t>(), whole.thermals.size());
  EXPECT_NEAR(day["thermalLift"]["value"].get<double>(), whole.day.thermalLift.value, 0.01 * whole.day.thermalLift.value);
  EXPECT_NEAR(day["cloudBase"]["value"].get<double>(), whole.day.cloudBase.value, 1.0);
  EXPECT_NEAR(day["takeoffAltitude"].get<double>(), whole.day.takeoffAltitude * kFtPerM, 1.0);
  EXPECT_EQ(day["thermalSpacing"]["count"].get<int>(), whole.day.thermalSpacing.count - 1);
  EXPECT_NEAR(day["thermalSpacing"]["value"].get<double>(), o.spacing / 1609.344, 0.1 * o.spacing / 1609.344);
  EXPECT_EQ(day["windSpeed"]["count"].get<int>(), whole.day.windSpeed.count);
  EXPECT_NEAR(day["windSpeed"]["value"].get<double>(), 12.0, 2.0);
  EXPECT_NEAR(day["thermalMinutes"]["value"].get<double>(), whole.day.thermalMinutes.value, 0.05);
  // The glides and totals of each log: every glide between two thermals judged.
  int judged = 0;
  for (const nlohmann::json& fl : j["flights"]) {
    ASSERT_TRUE(fl["totals"].is_object());
    EXPECT_TRUE(fl.contains("straightDistance"));
    EXPECT_FALSE(fl.contains("day"));
    for (const nlohmann::json& g : fl["glides"]) judged += !g["minutesLost"].is_null();
  }
  EXPECT_EQ(judged, static_cast<int>(whole.thermals.size())) << flight_tool({"matin.igc", "apres.igc", "--file", "AILE.VLX"}, dir).out;

  // Cut in the middle of a thermal: each log has its part of the climb, to
  // and from the cut (an end in the air is no ground, and loses nothing).
  const synth::Thermal& climb = f.thermals[3];
  const double at = std::round(0.5 * (climb.start + climb.end));
  const auto [before, after] = cut_log(f.igc, at);
  const flightlog::Debrief early = flightlog::debrief_flight(flightlog::read_igc(before, "avant.igc"), &wing);
  const flightlog::Debrief late = flightlog::debrief_flight(flightlog::read_igc(after, "apres.igc"), &wing);
  ASSERT_EQ(early.thermals.size(), 4u);
  ASSERT_FALSE(late.thermals.empty());
  EXPECT_NEAR(early.thermals.back().start, climb.start, 10.0);
  EXPECT_GT(early.thermals.back().end, at - 10.0);
  EXPECT_LT(late.thermals.front().start, at + 10.0);
  EXPECT_NEAR(late.thermals.front().end, climb.end, 10.0);

  // A second pilot the same day, elsewhere in the sky.
  synth::Options other = o;
  other.seed = 7;
  other.startUtc += 1800.0;
  const synth::Flight g = make_flight(other);
  put_text(dir / "ami.igc", g.igc);
  put_text(dir / "jour.igc", f.igc);
  const test::ToolRun pilots = flight_tool({"jour.igc", "ami.igc", "--file", "AILE.VLX", "--json"}, dir);
  ASSERT_EQ(pilots.status, 0) << pilots.err;
  const nlohmann::json p = nlohmann::json::parse(pilots.out);
  EXPECT_EQ(p["day"]["thermalLift"]["count"].get<std::size_t>(), f.thermals.size() + g.thermals.size());
  EXPECT_NEAR(p["day"]["thermalLift"]["value"].get<double>(), o.lift * wing::kFpmPerMs, 0.05 * o.lift * wing::kFpmPerMs);
  EXPECT_NEAR(p["day"]["windSpeed"]["value"].get<double>(), 12.0, 2.0);

  // The table: the logs, each log's rows and totals, the day once.
  const test::ToolRun table = flight_tool({"matin.igc", "apres.igc", "--file", "AILE.VLX", "--lang", "fr"}, dir);
  ASSERT_EQ(table.status, 0) << table.err;
  const std::vector<std::string> lines = test::split_lines(table.out);
  EXPECT_EQ(lines[0], "la journée de 2 vols du 2026-07-01: matin.igc, apres.igc");
  int totals = 0, days = 0;
  for (const std::string& l : lines) {
    totals += l.rfind("minutes perdues en planés ", 0) == 0;
    days += l.rfind("ascendance thermique: ", 0) == 0;
  }
  EXPECT_EQ(totals, 2);
  EXPECT_EQ(days, 1);

  // Another day: refused, both dates said. No date: taken as of the day.
  std::string later = second;
  later.replace(later.find("HFDTE010726"), 11, "HFDTE020726");
  put_text(dir / "lendemain.igc", later);
  const test::ToolRun refused = flight_tool({"matin.igc", "lendemain.igc", "--file", "AILE.VLX"}, dir);
  EXPECT_EQ(refused.status, 3);
  EXPECT_EQ(refused.err, "volirex-flight: lendemain.igc: a flight of 2026-07-02 and matin.igc of 2026-07-01: only the "
                         "logs of one day are debriefed together\n");
  EXPECT_EQ(refused.out, "");
  std::string undated = second;
  undated.erase(undated.find("HFDTE010726"), 13);
  put_text(dir / "sans.igc", undated);
  const test::ToolRun note = flight_tool({"matin.igc", "sans.igc", "--file", "AILE.VLX", "--json"}, dir);
  ASSERT_EQ(note.status, 0) << note.err;
  EXPECT_EQ(nlohmann::json::parse(note.out)["notes"],
            nlohmann::json::array({"sans.igc: no date in its header, taken as of 2026-07-01"}));
}

// The barograph as a picture: the page drawn at 200 dpi in two colours, its
// print size the page's; every stroke of the page is ink in it, the
// thermals' hairlines too, and the margin is paper.
TEST(FlightTool, BarographAsAPicture) {
  if (!page_print_available()) GTEST_SKIP() << "no cairo module";
  const fs::path dir = test::fresh_dir("flight-png");
  const synth::Options o = cycle_day({38.0, 30.0});
  const synth::Flight f = make_flight(o);
  put_text(dir / "jour.igc", f.igc);
  const FlightData wing = table_of(o.polar);
  put_wing(dir / "AILE.VLX", wing);
  const test::ToolRun plot = flight_tool({"jour.igc", "--file", "AILE.VLX", "--plot", "baro.PNG"}, dir);
  ASSERT_EQ(plot.status, 0) << plot.err;

  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "baro.PNG").c_str())) << image.message;
  EXPECT_EQ(image.width, 2339u);  // 297 x 210 mm at 200 dpi
  EXPECT_EQ(image.height, 1654u);
  image.format = PNG_FORMAT_GRAY;
  std::vector<std::uint8_t> grey(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, grey.data(), 0, nullptr)) << image.message;
  const double dots = 200.0 / 25.4;
  // Ink at a page point, or next to it (a stroke's pixel may lie beside its middle).
  auto ink = [&](PagePoint p) {
    const long x = std::lround(p.x * dots - 0.5), y = std::lround(p.y * dots - 0.5);
    for (long dy = -1; dy <= 1; ++dy)
      for (long dx = -1; dx <= 1; ++dx)
        if (grey[static_cast<std::size_t>((y + dy) * image.width + x + dx)] < 128) return true;
    return false;
  };
  const Page page = flightlog::barograph_page(flightlog::debrief_flight(flightlog::read_igc(f.igc, "jour.igc"), &wing));
  int hairlines = 0, missing = 0;
  for (const PrintLine& l : page.lines) {
    hairlines += l.width < 0.127;  // thinner than a pixel
    missing += !ink({0.5 * (l.from.x + l.to.x), 0.5 * (l.from.y + l.to.y)});
  }
  EXPECT_GT(hairlines, 50);
  EXPECT_EQ(missing, 0);
  // Each thermal's hatching reaches up to the trace, not above it.
  int above = 0, hatches = 0;
  for (const PrintLine& h : page.lines) {
    if (h.width > 0.11 || h.from.x != h.to.x) continue;
    for (const PrintLine& l : page.lines)
      if (l.width > 0.3 && l.from.x <= h.from.x && h.from.x <= l.to.x && l.to.x > l.from.x) {
        const double y = l.from.y + (l.to.y - l.from.y) * (h.from.x - l.from.x) / (l.to.x - l.from.x);
        above += std::min(h.from.y, h.to.y) < y - 0.05;
        ++hatches;
        break;
      }
  }
  EXPECT_GT(hatches, 50);
  EXPECT_EQ(above, 0);
  int paper = 0;
  for (double x = 2.0; x < 290.0; x += 4.0) paper += !ink({x, 4.0}) && !ink({x, 205.0});
  EXPECT_EQ(paper, 72);
}

// A long log shows how far the run has gone on a terminal: one line on
// standard error, rewritten at each step and taken away at the end; in a
// pipe nothing, and the same answer.
TEST(FlightTool, ProgressOnATerminalOnly) {
  const fs::path dir = test::fresh_dir("flight-progress");
  synth::Options o = cycle_day({38.0, 30.0});
  o.hours = 8.0;
  const synth::Flight f = make_flight(o);
  ASSERT_GE(f.igc.size(), 1u << 20);
  put_text(dir / "long.igc", f.igc);
  put_wing(dir / "AILE.VLX", table_of(o.polar));
  const test::ToolRun piped = flight_tool({"long.igc", "--file", "AILE.VLX"}, dir);
  ASSERT_EQ(piped.status, 0) << piped.err;
  EXPECT_EQ(piped.err, "");

  const std::string command = (test::bin_dir() / "volirex-flight").string() + " long.igc --file AILE.VLX > out.txt";
  const test::Shell run = test::shell("cd " + test::quoted(dir.string()) + " && script -qec " + test::quoted(command) +
                                      " terminal.txt </dev/null");
  ASSERT_EQ(run.status, 0) << run.out;
  std::ifstream in(dir / "terminal.txt", std::ios::binary);
  const std::string terminal((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::string line = "\r\033[Kvolirex-flight: ";
  EXPECT_NE(terminal.find(line + "reading long.igc"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find(line + "thermals and glides of long.igc"), std::string::npos);
  EXPECT_NE(terminal.find(line + "each glide against the optimum, long.igc"), std::string::npos);
  const std::size_t last = terminal.rfind(line);
  ASSERT_NE(last, std::string::npos);
  EXPECT_NE(terminal.find("\r\033[K", last + 1), std::string::npos) << "the last step is taken away";
  std::ifstream answer(dir / "out.txt");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(answer)), std::istreambuf_iterator<char>()), piped.out);
}

// volirex-calc --from-log: the day's conditions of the log, exactly those
// the debrief gives, with --set going over them.
TEST(FlightTool, CalcTakesTheDayFromALog) {
  const fs::path dir = test::fresh_dir("calc-from-log");
  const synth::Options o = cycle_day({38.0, 30.0});
  const synth::Flight f = make_flight(o);
  put_text(dir / "jour.igc", f.igc);
  const FlightData wing = table_of(o.polar);
  put_wing(dir / "AILE.VLX", wing);

  FlightData day = wing;
  const std::vector<std::string> fields =
      flightlog::set_conditions(day, flightlog::debrief_flight(flightlog::read_igc(f.igc, "jour.igc"), &wing));
  EXPECT_EQ(fields, (std::vector<std::string>{"thermalLift", "cloudBase", "thermalSpacing", "sinkBetweenThermals",
                                              "windSpeed", "thermalMinutes", "startAltitude", "goalDistance"}));
  std::vector<std::string> sets{"--file", "AILE.VLX"};
  auto value = [&](const std::string& name) {
    for (const auto& [field, v] : std::vector<std::pair<std::string, float>>{
             {"thermalLift", day.thermalLift}, {"cloudBase", day.cloudBase}, {"thermalSpacing", day.thermalSpacing},
             {"sinkBetweenThermals", day.sinkBetweenThermals}, {"windSpeed", day.windSpeed},
             {"thermalMinutes", day.thermalMinutes}, {"startAltitude", day.startAltitude}, {"goalDistance", day.goalDistance}})
      if (field == name) return v;
    return 0.0f;
  };
  for (const std::string& field : fields) {
    char b[64];
    std::snprintf(b, sizeof b, "%s=%.9g", field.c_str(), value(field));
    sets.insert(sets.end(), {"--set", b});
  }
  auto calc = [&](std::vector<std::string> args) {
    args.push_back("course");
    const test::ToolRun r = test::run_tool(test::bin_dir() / "volirex-calc", args, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out;
  };
  const std::string fromLog = calc({"--file", "AILE.VLX", "--from-log", "jour.igc"});
  EXPECT_EQ(fromLog, calc(sets));
  EXPECT_NE(fromLog, calc({"--file", "AILE.VLX"}));
  std::vector<std::string> shorter = sets;
  shorter.insert(shorter.end(), {"--set", "goalDistance=12"});
  EXPECT_EQ(calc({"--file", "AILE.VLX", "--from-log", "jour.igc", "--set", "goalDistance=12"}), calc(shorter));
  const test::ToolRun absent =
      test::run_tool(test::bin_dir() / "volirex-calc", {"--from-log", "absent.igc", "course"}, dir);
  EXPECT_EQ(absent.status, 3);
  EXPECT_EQ(absent.err, "volirex-calc: absent.igc: no such file\n");
}

TEST(FlightTool, TheAirChosenOnTheCommandLine) {
  // --air isa --isa-offset in the pilot's degrees: 45 F is the 25 K of a
  // hot day, 25 C with metres; the JSON says which air the polar was set in.
  const fs::path dir = test::fresh_dir("flight-tool-air");
  synth::Options o = cycle_day({30.0});
  o.isaOffset = 25.0;
  put_text(dir / "chaud.igc", make_flight(o).igc);
  put_wing(dir / "AILE.VLX", table_of(o.polar));
  const nlohmann::json expected = nlohmann::json::parse(R"({"atmosphere": "isa", "isaOffset": 25.0, "polarAtAltitude": true})");
  for (const std::vector<std::string>& air :
       {std::vector<std::string>{"--air", "isa", "--isa-offset", "+45"},
        std::vector<std::string>{"--units", "metric", "--air", "isa", "--isa-offset", "25"}}) {
    std::vector<std::string> args = {"chaud.igc", "--file", "AILE.VLX", "--json"};
    args.insert(args.end(), air.begin(), air.end());
    const test::ToolRun run = flight_tool(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["air"], expected);
  }
  struct Refused {
    std::vector<std::string> args;
    std::string says;
  };
  for (const Refused& r : {Refused{{"--isa-offset", "10"}, "go with --air isa"},
                           Refused{{"--air", "hot"}, "expected isa"},
                           Refused{{"--air", "isa", "--isa-offset", "warm"}, "degrees from the standard air"},
                           Refused{{"--air", "isa", "--isa-offset", "200"}, "-108 to 108"}}) {
    std::vector<std::string> args = {"chaud.igc", "--file", "AILE.VLX"};
    args.insert(args.end(), r.args.begin(), r.args.end());
    const test::ToolRun run = flight_tool(args, dir);
    EXPECT_EQ(run.status, 2) << r.says;
    EXPECT_NE(run.err.find(r.says), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace vx
