// volirex-wing with flight logs: fit prints the analysis, import writes the
// fitted polar through the import of every polar, and voli41 shows it; logs
// that give no polar are refused in one line and nothing is written.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "e2e.h"
#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "platform/files.h"
#include "synthetic_flight.h"
#include "wing/support_wing.h"

namespace vx {
namespace {

namespace fs = std::filesystem;
namespace synth = test::synth;

// The class-3 hang-glider polar, 100 kg: least sink 186.0 ft/min at 23.93 mph,
// best glide 12.08 at 27.13 mph.
synth::Options class3(std::uint32_t seed) {
  synth::Options o;
  o.polar = synth::polar_kmh_ms(37, -0.95, 48.1, -1.15, 73, -3.60);
  o.wind = {10, 270, -30, 15, 2};
  o.seed = seed;
  return o;
}

// The best ratio of the true polar at the table's whole mph, as the menu searches it.
std::pair<double, int> best_glide_on_the_grid(const wing::Parabola& p) {
  std::pair<double, int> best{0.0, 0};
  for (int v = 16; v <= 50; ++v)
    if (p.at(v) < 0.0 && 88.0 * v / -p.at(v) > best.first) best = {88.0 * v / -p.at(v), v};
  return best;
}

TEST(WingFromLogs, ImportedAndReadBackByTheMenu) {
  const fs::path dir = test::fresh_dir("igc-import");
  const synth::Options o = class3(7);
  const synth::Flight f = make_flight(o);
  put_text(dir / "vol.igc", f.igc);
  const test::ToolRun run = wing_tool({"import", "vol.igc", "-o", "AILE.VLX", "--name", "Mon aile", "--load", "230"}, dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");

  // The table is the fitted curve at whole mph, as flown (not moved to the
  // load), from 1 mph below its least sink to 3 mph past the fastest bin.
  const FlightData d = read_data_file(dir / "AILE.VLX");
  const flightlog::Analysis a = flightlog::fit_logs({flightlog::read_igc(f.igc, "vol.igc")});
  EXPECT_EQ(d.load, 230.0f);
  EXPECT_EQ(d.wingName, "Mon aile            ");
  int withData = 0;
  for (int v = 16; v <= 50; ++v) {
    const bool shown = v >= a.minSinkSpeed - 1.0 && v <= a.fastest + 3.0;
    withData += shown;
    EXPECT_NEAR(d.sinkTable[v - 15], shown ? a.polar.at(v) : 0.0, 0.01) << v << " mph";
  }
  EXPECT_GE(withData, 15);

  // voli41 recovers it: the menu's best glide and least sink are the true
  // polar's within 5 %, at its speeds within the 1 mph grid.
  FlightData working;
  set_defaults(working);
  working.menuKey = kEscapeKey;
  const std::vector<std::uint8_t> bytes = working_file_bytes(working, Writer::voli41);
  std::ofstream(dir / "VLX.VLX", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const test::Outcome menu = test::run_headless("voli41", "raile<Enter>", dir);
  ASSERT_EQ(menu.status, 0) << menu.err;
  const int last = menu.last();
  EXPECT_EQ(menu.row(last, 4), "Aile Mon aile");
  EXPECT_EQ(menu.row(last, 8), "Charge 230 lb");
  std::smatch m;
  const std::string glide = menu.row(last, 5), sink = menu.row(last, 6);
  ASSERT_TRUE(std::regex_match(glide, m, std::regex(R"(        L/D max = (\d+\.\d\d) @  (\d\d)  mph)"))) << glide;
  const auto [ratio, speed] = best_glide_on_the_grid(o.polar);
  EXPECT_NEAR(std::stod(m[1]), ratio, 0.05 * ratio) << glide;
  EXPECT_NEAR(std::stoi(m[2]), speed, 1) << glide;
  ASSERT_TRUE(std::regex_match(sink, m, std::regex(R"(        taux de chute minimum = -(\d+\.\d\d) pi\./min\. @  (\d\d)  mph)")))
      << sink;
  EXPECT_NEAR(std::stod(m[1]), 186.0, 0.05 * 186.0) << sink;
  EXPECT_NEAR(std::stoi(m[2]), 24, 2) << sink;  // 23.93 to the grid, and the fit's 1.5 mph
}

TEST(WingFromLogs, FitTellsTheAnalysisAndJsonTheFigures) {
  const fs::path dir = test::fresh_dir("igc-fit");
  const synth::Flight one = make_flight(class3(7)), two = make_flight(class3(8));
  put_text(dir / "a.igc", one.igc);
  put_text(dir / "b.igc", two.igc);
  const test::ToolRun text = wing_tool({"fit", "a.igc", "b.igc"}, dir);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err, "");
  const std::vector<std::string> lines = test::split_lines(text.out);
  ASSERT_GE(lines.size(), 10u);
  EXPECT_EQ(lines[0].rfind("a.igc: " + std::to_string(one.fixes) + " fixes, ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("b.igc: " + std::to_string(two.fixes) + " fixes, ", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("used: " + std::to_string(one.fixes + two.fixes) + " fixes, ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("wind: from ", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], "airspeed   seconds   sink ft/min   spread");
  std::smatch m;
  std::size_t k = 5;
  while (k < lines.size() && std::regex_match(lines[k], std::regex(R"( *\d+\.\d mph +\d+ +-\d+\.\d +\d+\.\d)"))) ++k;
  EXPECT_GE(k - 5, 3u);  // three bins at least
  ASSERT_LT(k + 3, lines.size());
  ASSERT_TRUE(std::regex_match(lines[k], m, std::regex(R"(best glide (\d+\.\d\d) at (\d+\.\d) mph)"))) << lines[k];
  EXPECT_NEAR(std::stod(m[1]), 12.08, 0.05 * 12.08);
  EXPECT_NEAR(std::stod(m[2]), 27.13, 1.5);
  ASSERT_TRUE(std::regex_match(lines[k + 1], m, std::regex(R"(minimum sink (-\d+\.\d) ft/min at (\d+\.\d) mph)")))
      << lines[k + 1];
  EXPECT_NEAR(std::stod(m[1]), -186.0, 0.05 * 186.0);
  EXPECT_NEAR(std::stod(m[2]), 23.93, 1.5);
  EXPECT_EQ(lines[k + 2].rfind("residual ", 0), 0u);
  EXPECT_EQ(lines.back().rfind("speeds and sinks at sea level, from ", 0), 0u);

  const test::ToolRun json = wing_tool({"fit", "a.igc", "b.igc", "--json"}, dir);
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  EXPECT_TRUE(j["refusal"].is_null());
  EXPECT_EQ(j["fixes"], one.fixes + two.fixes);
  EXPECT_EQ(j["logs"][1]["file"], "b.igc");
  EXPECT_NEAR(j["ldMax"].get<double>(), 12.08, 0.05 * 12.08);
  EXPECT_NEAR(j["ldMaxSpeed"].get<double>(), 27.13, 1.5);
  EXPECT_NEAR(j["minSink"].get<double>(), -186.0, 0.05 * 186.0);
  EXPECT_NEAR(j["minSinkSpeed"].get<double>(), 23.93, 1.5);
  EXPECT_EQ(j["withinTable"], true);
  EXPECT_GE(j["bins"].size(), 3u);
  // The same figures as the text, to its decimals.
  ASSERT_TRUE(std::regex_match(lines[k], m, std::regex(R"(best glide (\d+\.\d\d) at (\d+\.\d) mph)")));
  EXPECT_NEAR(std::stod(m[1]), j["ldMax"].get<double>(), 0.0051);
  EXPECT_NEAR(std::stod(m[2]), j["ldMaxSpeed"].get<double>(), 0.051);
}

// A sailplane's log fits beyond the table's 50 mph; fit says so. The
// published figures of a training sailplane (1.6 kt at 31 kt, 1.9 at 42 and
// 3.2 at 62) at 1.44 times their mass, each speed and sink times 1.2: best
// glide 22.3 at 60.5 mph.
TEST(WingFromLogs, FitBeyondTheTableSaysSo) {
  const fs::path dir = test::fresh_dir("igc-sailplane");
  synth::Options o;
  o.polar = synth::polar_kmh_ms(57.412 * 1.2, -0.8231 * 1.2, 77.784 * 1.2, -0.9774 * 1.2, 114.824 * 1.2,
                                -1.6462 * 1.2);
  o.seed = 3;
  put_text(dir / "planeur.igc", make_flight(o).igc);
  const test::ToolRun json = wing_tool({"fit", "planeur.igc", "--json"}, dir);
  ASSERT_EQ(json.status, 0) << json.err;
  const nlohmann::json j = nlohmann::json::parse(json.out);
  EXPECT_EQ(j["withinTable"], false);
  EXPECT_GT(j["ldMaxSpeed"].get<double>(), 50.0);
  EXPECT_GT(j["speedRange"][1].get<double>(), 50.0);
  const test::ToolRun text = wing_tool({"fit", "planeur.igc"}, dir);
  ASSERT_EQ(text.status, 0);
  EXPECT_NE(text.out.find("\nbeyond the data file's table: it holds 16 to 50 mph, the fit reaches "), std::string::npos)
      << text.out;

  // Its import is refused as every polar's whose best glide lies beyond the
  // table, and --clip takes it with the same line as a warning.
  // The speed as messages write it, to a tenth; the JSON's to a hundredth.
  const std::regex beyond(
      R"(volirex-wing: planeur\.igc: the best glide lies at (\d+(\.\d)?) mph, beyond the table's 50 mph: the screens )"
      R"(would show a lower L/D at 50 mph\n)");
  auto says_beyond = [&](const std::string& err) {
    std::smatch m;
    return std::regex_match(err, m, beyond) && std::fabs(std::stod(m[1]) - j["ldMaxSpeed"].get<double>()) <= 0.06;
  };
  const test::ToolRun refused = wing_tool({"import", "planeur.igc", "-o", "P.VLX"}, dir);
  EXPECT_EQ(refused.status, 3);
  EXPECT_TRUE(says_beyond(refused.err)) << refused.err;
  EXPECT_FALSE(fs::exists(dir / "P.VLX"));
  const test::ToolRun clipped = wing_tool({"import", "planeur.igc", "-o", "P.VLX", "--clip"}, dir);
  EXPECT_EQ(clipped.status, 0);
  EXPECT_TRUE(says_beyond(clipped.err)) << clipped.err;
  EXPECT_TRUE(fs::exists(dir / "P.VLX"));
}

// A logger without a pressure sensor writes 0: the GNSS altitude is used, and said.
TEST(WingFromLogs, GnssAltitudeUsedAndSaid) {
  const fs::path dir = test::fresh_dir("igc-gnss");
  synth::Options o = class3(7);
  o.pressure = false;
  put_text(dir / "gps.igc", make_flight(o).igc);
  const test::ToolRun import = wing_tool({"import", "gps.igc", "-o", "GPS.VLX"}, dir);
  EXPECT_EQ(import.status, 0);
  EXPECT_EQ(import.err, "volirex-wing: gps.igc: no pressure altitude: GNSS altitude used\n");
  EXPECT_TRUE(fs::exists(dir / "GPS.VLX"));
  const test::ToolRun fit = wing_tool({"fit", "gps.igc"}, dir);
  ASSERT_EQ(fit.status, 0) << fit.err;
  const std::vector<std::string> lines = test::split_lines(fit.out);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[1], "  no pressure altitude: GNSS altitude used");
}

// The fitted wing as a .plr and as points, read back as every import.
TEST(WingFromLogs, RoundTripsThroughPlrAndPoints) {
  const fs::path dir = test::fresh_dir("igc-round");
  put_text(dir / "vol.igc", make_flight(class3(7)).igc);
  ASSERT_EQ(wing_tool({"import", "vol.igc", "-o", "A.VLX"}, dir).status, 0);
  ASSERT_EQ(wing_tool({"import", "vol.igc", "-o", "vol.plr"}, dir).status, 0);
  ASSERT_EQ(wing_tool({"import", "vol.igc", "-o", "vol.csv", "--units", "kmh,ms"}, dir).status, 0);
  ASSERT_EQ(wing_tool({"import", "vol.plr", "-o", "B.VLX"}, dir).status, 0);
  ASSERT_EQ(wing_tool({"import", "vol.csv", "--units", "kmh,ms", "-o", "C.VLX"}, dir).status, 0);
  const FlightData a = read_data_file(dir / "A.VLX"), b = read_data_file(dir / "B.VLX"), c = read_data_file(dir / "C.VLX");
  EXPECT_EQ(a.load, 200.0f);  // the default load: a log has no weight
  EXPECT_EQ(b.load, 200.0f);
  // The .plr's three points span the speeds with data; read back, its curve
  // is trusted 3 mph past its fastest point, as every .plr's.
  int fastest = 0;
  for (int i = 1; i <= 35; ++i)
    if (a.sinkTable[i] != 0.0f) fastest = i;
  for (int i = 1; i <= 35; ++i) {
    if (i <= fastest) {
      EXPECT_NEAR(b.sinkTable[i], a.sinkTable[i], 0.05) << i + 15 << " mph";
    } else if (i > fastest + 3) {
      EXPECT_EQ(b.sinkTable[i], 0.0f) << i + 15 << " mph";
    }
    EXPECT_NEAR(c.sinkTable[i], a.sinkTable[i], 0.05) << i + 15 << " mph";  // m/s to 3 decimals
  }
}

TEST(WingFromLogs, RefusedInOneLineAndNothingWritten) {
  const fs::path dir = test::fresh_dir("igc-refused");
  synth::Options circling = class3(9);
  circling.glides = false;
  circling.hours = 0.5;
  const struct {
    std::string file, text, message;
  } cases[] = {
      {"vide.igc", "", "vide.igc: empty file"},
      {"texte.igc", "Bonjour,\nceci n'est pas un vol.\n",
       "texte.igc:1: not an IGC flight log: its first record is not an A record"},
      {"sans.igc", "AXXX\r\nB1200004530123N00612456EA0000000000\r\nB1200014530123N00612456EA0000000000\r\n",
       "sans.igc: no altitude: every fix has pressure and GNSS altitude 0 or missing"},
      {"spirale.igc", make_flight(circling).igc, "spirale.igc: only circling: no straight glide to fit; glides of a minute or more are needed"},
      // Past the 16 MiB of a polar but within a log's 32: read, not refused for its size.
      {"long.igc", std::string(20u << 20, 'x'), "long.igc:1: not an IGC flight log: its first record is not an A record"},
      {"huge.igc", std::string((32u << 20) + 1, 'x'), "huge.igc: larger than 32 MiB, more than a flight log holds"},
  };
  for (const auto& c : cases) {
    put_text(dir / c.file, c.text);
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import", c.file, "-o", "AILE.VLX"}, std::vector<std::string>{"fit", c.file}}) {
      const test::ToolRun run = wing_tool(args, dir);
      EXPECT_EQ(run.status, 3) << c.file;
      EXPECT_EQ(run.err, "volirex-wing: " + c.message + "\n");
      EXPECT_EQ(run.out, "");
    }
    EXPECT_FALSE(fs::exists(dir / "AILE.VLX")) << c.file;
  }
  // A script is always answered: the refusal a member, with what was found.
  const test::ToolRun spiral = wing_tool({"fit", "spirale.igc", "--json"}, dir);
  EXPECT_EQ(spiral.status, 3);
  EXPECT_EQ(spiral.err, "volirex-wing: " + cases[3].message + "\n");
  const nlohmann::json j = nlohmann::json::parse(spiral.out);
  EXPECT_EQ(j["refusal"], cases[3].message);
  EXPECT_GE(j["logs"][0]["circling"].get<int>(), 1);
  EXPECT_GE(j["winds"].size(), 3u);
  EXPECT_EQ(j["glides"], 0);
  EXPECT_TRUE(j["bins"].empty());
  EXPECT_TRUE(j["ldMax"].is_null());
  const test::ToolRun empty = wing_tool({"fit", "vide.igc", "--json"}, dir);
  EXPECT_EQ(empty.status, 3);
  EXPECT_EQ(nlohmann::json::parse(empty.out), (nlohmann::json{{"refusal", "vide.igc: empty file"}}));

  // A good log beside a bad one: the bad one is named, nothing is fitted.
  put_text(dir / "bon.igc", make_flight(class3(7)).igc);
  const test::ToolRun run = wing_tool({"import", "bon.igc", "vide.igc", "-o", "AILE.VLX"}, dir);
  EXPECT_EQ(run.status, 3);
  EXPECT_EQ(run.err, "volirex-wing: vide.igc: empty file\n");
  EXPECT_FALSE(fs::exists(dir / "AILE.VLX"));
  // Usage: logs and polars do not mix; fit writes nothing.
  EXPECT_EQ(wing_tool({"import", "bon.igc", "x.plr", "-o", "AILE.VLX"}, dir).status, 2);
  EXPECT_EQ(wing_tool({"fit", "bon.igc", "-o", "AILE.VLX"}, dir).status, 2);
  EXPECT_EQ(wing_tool({"fit"}, dir).status, 2);
  EXPECT_FALSE(fs::exists(dir / "AILE.VLX"));
}

}  // namespace
}  // namespace vx
