// Whatever a field takes, in any unit, is saved and read back by every
// program and tool: every field of the screens typed at the last value a
// data file holds (taken) and one step past it (a beep), then saved.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "console/units.h"
#include "frame/support_frame.h"
#include "model/polar.h"

namespace vx::test {
namespace {

struct Stored {
  const char* name;
  float FlightData::*field;
  std::optional<Quantity> quantity;  // nothing: no unit
  float shown;                       // the value typed, in the unit shown
};

struct UnitRun {
  std::string units;
  std::string keys;  // from the title screen to the save of BOUNDS.VLX
  int refused;       // values past a bound typed: one beep each
  std::vector<Stored> stored;
  float fastestSink;  // typed, at the polar's fastest point
};

// The keys, screen by screen: the menu's load and Vne, the cruise panel, the
// polar plot's winds, the ground glide's vertical wind, the fastest polar
// point's sink, the ring drawing's settings, the course's start and goal, the
// X-C minutes, the ballast last (it moves the polar, and with it the bounds
// of the winds), then the save. A refused ballast asks again (Esc
// leaves it); a refused vertical wind below the least sink asks again, and
// the ground glide's field too.
const std::vector<UnitRun> kRuns = {
    {"imperial",
     "<Space>c999m55m56"
     "vn99999a5000<Enter>a5001<Enter>e999v49<Enter>v50<Enter>v-99<Esc>"
     "th-99v204<Enter>v205<Enter>-5000v-5001<Esc>"
     "fv-9999<Esc>"
     "d50<Enter>9999<Esc>"
     "ogad4<Enter>d4.1<Enter>e360e361p99.99p100<Enter><Esc><Esc>"
     "pd99998p99999<Esc>xm999<Esc>"
     "b-99b100<Esc>sbounds<Enter>",
     9,
     {{"load", &FlightData::load, Quantity::mass, 999.0f},
      {"vne", &FlightData::vne, Quantity::speed, 55.0f},
      {"cloudBase", &FlightData::cloudBase, Quantity::altitude, 99999.0f},
      {"thermalLift", &FlightData::thermalLift, Quantity::climb, 5000.0f},
      {"thermalSpacing", &FlightData::thermalSpacing, Quantity::distance, 999.0f},
      {"windSpeed", &FlightData::windSpeed, Quantity::speed, -99.0f},
      {"polarWindHorizontal", &FlightData::polarWindHorizontal, Quantity::speed, -99.0f},
      {"polarWindVertical", &FlightData::polarWindVertical, Quantity::climb, -9999.0f},
      {"varioDiameter", &FlightData::varioDiameter, Quantity::length, 4.0f},
      {"ringScale", &FlightData::ringScale, std::nullopt, 360.0f},
      {"ringProportion", &FlightData::ringProportion, std::nullopt, 99.99f},
      {"startAltitude", &FlightData::startAltitude, Quantity::altitude, 99998.0f},
      {"goalDistance", &FlightData::goalDistance, Quantity::distance, 99999.0f},
      {"thermalMinutes", &FlightData::thermalMinutes, std::nullopt, 999.0f},
      {"ballast", &FlightData::ballast, Quantity::mass, -99.0f}},
     -9999.0f},
    // 999 kg is 2202 lb, 99999 m 328 000 ft: the bounds of the file in the
    // unit typed are 453 kg and 30 479 m.
    {"metric",
     "<Space>c453c454m88m89"
     "vn30479n30480a25.4<Enter>a25.5<Enter>e999v80<Enter>v81<Enter>v-99<Esc>"
     "th-99v1.04<Enter>v1.05<Enter>-25.4v-25.5<Esc>"
     "fv-508<Enter>v-509<Enter><Esc><Esc>"
     "d80.5<Enter>101<Enter>80.5<Enter>102<Enter><Esc>"
     "ogad101.6d101.7e70.8e70.9p99.99p100<Enter><Esc><Esc>"
     "pd30478p99999<Esc>xm999<Esc>"
     "b-45b-46<Esc>sbounds<Enter>",
     13,
     {{"load", &FlightData::load, Quantity::mass, 453.0f},
      {"vne", &FlightData::vne, Quantity::speed, 88.0f},
      {"cloudBase", &FlightData::cloudBase, Quantity::altitude, 30479.0f},
      {"thermalLift", &FlightData::thermalLift, Quantity::climb, 25.4f},
      {"thermalSpacing", &FlightData::thermalSpacing, Quantity::distance, 999.0f},
      {"windSpeed", &FlightData::windSpeed, Quantity::speed, -99.0f},
      {"polarWindHorizontal", &FlightData::polarWindHorizontal, Quantity::speed, -99.0f},
      {"polarWindVertical", &FlightData::polarWindVertical, Quantity::climb, -508.0f},
      {"varioDiameter", &FlightData::varioDiameter, Quantity::length, 101.6f},
      {"startAltitude", &FlightData::startAltitude, Quantity::altitude, 30478.0f},
      {"goalDistance", &FlightData::goalDistance, Quantity::distance, 99999.0f},
      {"thermalMinutes", &FlightData::thermalMinutes, std::nullopt, 999.0f},
      {"ballast", &FlightData::ballast, Quantity::mass, -45.0f}},
     -101.0f},
    // Knots and nautical miles: a headwind of 87 kt is past the 99 mph of a
    // file, 99999 nm past its 99999 miles.
    {"metric,speed=kt,climb=kt,distance=nm",
     "<Space>c453c454m47m48"
     "vn30479n30480a49.3<Enter>a49.4<Enter>e868e869v43<Enter>v44<Enter>v-87v-86<Esc>"
     "th-87h-86v2<Enter>v2.1<Enter>-49.3v-49.4<Esc>"
     "fv-987<Enter>v-988<Enter><Esc><Esc>"
     "d43.4<Enter>197<Enter>43.4<Enter>198<Enter><Esc>"
     "ogad101.6d101.7e36.4e36.5p99.99p100<Enter><Esc><Esc>"
     "pd30478p86897p86896<Esc>xm999<Esc>"
     "b-45b-46<Esc>sbounds<Enter>",
     17,
     {{"load", &FlightData::load, Quantity::mass, 453.0f},
      {"vne", &FlightData::vne, Quantity::speed, 47.0f},
      {"cloudBase", &FlightData::cloudBase, Quantity::altitude, 30479.0f},
      {"thermalLift", &FlightData::thermalLift, Quantity::climb, 49.3f},
      {"thermalSpacing", &FlightData::thermalSpacing, Quantity::distance, 868.0f},
      {"windSpeed", &FlightData::windSpeed, Quantity::speed, -86.0f},
      {"polarWindHorizontal", &FlightData::polarWindHorizontal, Quantity::speed, -86.0f},
      {"polarWindVertical", &FlightData::polarWindVertical, Quantity::climb, -987.0f},
      {"startAltitude", &FlightData::startAltitude, Quantity::altitude, 30478.0f},
      {"goalDistance", &FlightData::goalDistance, Quantity::distance, 86896.0f},
      {"thermalMinutes", &FlightData::thermalMinutes, std::nullopt, 999.0f},
      {"ballast", &FlightData::ballast, Quantity::mass, -45.0f}},
     -197.0f},
};

TEST(FieldBounds, EveryFieldAtItsBoundsIsSavedAndReadBackInEveryUnit) {
  for (const UnitRun& u : kRuns) {
    SCOPED_TRACE(u.units);
    const fs::path dir = fresh_dir("bounds-" + std::to_string(&u - kRuns.data()));
    const Outcome run = run_headless("voli40", u.keys, dir, {{"VOLIREX_UNITS", u.units}, {"VOLIREX_DUMP_PNG", "0"}});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto events = run.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), u.refused);

    const fs::path file = dir / "BOUNDS.VLX";
    ASSERT_TRUE(fs::exists(file));
    FlightData d = default_flight_data();
    ASSERT_NO_THROW(read_working_bytes(file_bytes(file), d));
    const UnitChoice before = units();
    set_units(*parse_units(u.units));
    for (const Stored& s : u.stored) {
      const float expected = s.quantity ? from_shown(*s.quantity, s.shown) : s.shown;
      EXPECT_EQ(d.*s.field, expected) << s.name;
    }
    // The sink typed, before the ballast moved it along the best-glide line.
    FlightData unballasted = d;
    apply_ballast(unballasted, 0.0f);
    EXPECT_NEAR(unballasted.sinkTable[35], from_shown(Quantity::climb, u.fastestSink), 0.01f);
    set_units(before);

    // The other ways in: a start on the file, the two tools.
    const Outcome start = run_headless("voli40", "<Space>", dir, {{"VOLIREX_UNITS", u.units}, {"VOLIREX_DUMP_PNG", "0"}},
                                       true, {"BOUNDS.VLX"});
    EXPECT_EQ(start.status, 0) << start.err;
    EXPECT_EQ(start.row(start.last(), 2), "  fichier  BOUNDS.VLX");
    for (const auto& [tool, args] : std::vector<std::pair<std::string, std::vector<std::string>>>{
             {"volirex-calc", {"--file", "BOUNDS.VLX", "polar"}}, {"volirex-wing", {"show", "BOUNDS.VLX"}}}) {
      const ToolRun r = run_tool(bin_dir() / tool, args, dir);
      EXPECT_EQ(r.status, 0) << tool << ": " << r.err;
    }
  }
}

}  // namespace
}  // namespace vx::test
