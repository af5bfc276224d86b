// The three forms a task comes in, read to the same task, and the bad
// input each refuses in one line naming the file, turnpoint and field.

#include <gtest/gtest.h>

#include <string>

#include "support_task.h"
#include "wing/input.h"

namespace vx {
namespace {

using task::parse_task;

// These tests give parse_task literal task texts and check the Task it returns, or the message it
// throws. kXctsk and qr_of_the_same() describe one flight in two forms, so a single set of
// expectations covers both readers and their routes can be compared. encode_polyline is under test
// itself and also builds most of the QR inputs. The test that holds it against a fixed string
// therefore matters to the others: if it fails, their results mean little. The last test runs a
// table of malformed texts and matches each whole message.
const char* const kXctsk = R"({
  "taskType": "CLASSIC", "version": 1, "earthModel": "FAI_SPHERE",
  "turnpoints": [
    {"type": "TAKEOFF", "radius": 400,
     "waypoint": {"name": "D01", "description": "launch", "lat": 46.27383, "lon": 13.17567, "altSmoothed": 1149}},
    {"type": "SSS", "radius": 4000, "waypoint": {"name": "B05", "lat": 46.25, "lon": 13.2, "altSmoothed": 300}},
    {"radius": 1500, "waypoint": {"name": "B11", "lat": 46.0, "lon": 13.5, "altSmoothed": 120}, "extensions": [1]},
    {"type": "ESS", "radius": 2000, "waypoint": {"name": "A02", "lat": 46.1, "lon": 13.05, "altSmoothed": 180}},
    {"radius": 400, "waypoint": {"name": "GOAL", "lat": 46.11, "lon": 13.04, "altSmoothed": 175}}
  ],
  "takeoff": {"timeOpen": "10:00:00Z"},
  "sss": {"type": "RACE", "direction": "EXIT", "timeGates": ["11:40:00Z", "12:00:00Z"]},
  "goal": {"type": "LINE", "deadline": "17:00:00Z"},
  "cylinderTolerance": 0.001, "somethingNew": {"x": 1}
})";

// The same task as QR text: lon and lat in 1e-5 degree, altitude and
// radius in m, each turnpoint's four numbers one polyline code.
std::string qr_of_the_same() {
  // Longitude goes first, the reverse of the lambda's own parameters. llround matters because a
  // product such as 46.27383 * 1e5 can land just under the whole number, and a plain cast would
  // then drop a unit.
  const auto z = [](double lat, double lon, long long alt, long long radius) {
    return task::encode_polyline({std::llround(lon * 1e5), std::llround(lat * 1e5), alt, radius});
  };
  // Numbers stand where the xctsk form has words: turnpoint "t" 2 is the SSS and 3 the ESS, "e" 1
  // the FAI sphere and goal "t" 1 the line. Only the first of the two time gates is carried, which
  // is enough because the comparison looks at firstGate alone.
  return "XCTSK:{\"taskType\":\"CLASSIC\",\"version\":2,\"e\":1,\"t\":["
         "{\"z\":\"" + z(46.27383, 13.17567, 1149, 400) + "\",\"n\":\"D01\",\"d\":\"launch\"},"
         "{\"z\":\"" + z(46.25, 13.2, 300, 4000) + "\",\"n\":\"B05\",\"t\":2},"
         "{\"z\":\"" + z(46.0, 13.5, 120, 1500) + "\",\"n\":\"B11\"},"
         "{\"z\":\"" + z(46.1, 13.05, 180, 2000) + "\",\"n\":\"A02\",\"t\":3},"
         "{\"z\":\"" + z(46.11, 13.04, 175, 400) + "\",\"n\":\"GOAL\"}],"
         "\"s\":{\"g\":[\"11:40:00Z\"],\"d\":2,\"t\":1},\"g\":{\"d\":\"17:00:00Z\",\"t\":1}}";
}

TEST(TaskReaders, PolylineCodeAsPublished) {
  // The published example of the code: 38.5, -120.2, then steps of 2.2
  // and -0.75, in 1e-5 degree.
  const auto v = task::decode_polyline("_p~iF~ps|U_ulLnnqC");
  // Fatal, because the next two lines dereference the result.
  ASSERT_TRUE(v);
  // The steps come back as they were coded, not summed: 220000, not 3850000 + 220000 = 4070000. A
  // turnpoint's four numbers are unrelated, so a decoder keeping running totals would spoil them.
  EXPECT_EQ(*v, (std::vector<long long>{3850000, -12020000, 220000, -75000}));
  EXPECT_EQ(task::encode_polyline(*v), "_p~iF~ps|U_ulLnnqC");
  // Zero still takes one character. An empty code would leave a turnpoint at altitude 0 one number
  // short.
  EXPECT_EQ(task::encode_polyline({0}), "?");
  // In order: the good code cut off just inside its third number, a space, which is not a
  // character of the code, and a run in which every character promises another, so that the number
  // never ends.
  for (const char* broken : {"_p~iF~ps|U_", "_p~i F", "~~~~~~~~~~~~~~~~"}) EXPECT_FALSE(task::decode_polyline(broken)) << broken;
}

TEST(TaskReaders, XctskAndItsQrTextGiveOneTask) {
  const task::Task a = parse_task(kXctsk, "day3.xctsk");
  const task::Task b = parse_task(qr_of_the_same(), "day3.txt");
  // Both forms must meet the same expectations. The xctsk text also has members the reader has to
  // pass over, "extensions" and "somethingNew".
  for (const task::Task* t : {&a, &b}) {
    ASSERT_EQ(t->turnpoints.size(), 5u);
    EXPECT_EQ(t->earth, task::EarthModel::faiSphere);
    EXPECT_EQ(t->goal, task::GoalKind::line);
    // Times of day are minutes after midnight: 11:40 is 700. With two gates in the xctsk text, the
    // earlier one counts.
    EXPECT_EQ(t->firstGate, 11 * 60 + 40);
    EXPECT_EQ(t->deadline, 17 * 60);
    EXPECT_EQ(t->turnpoints[1].kind, task::TurnpointKind::sss);
    EXPECT_EQ(t->turnpoints[3].kind, task::TurnpointKind::ess);
    EXPECT_EQ(t->turnpoints[2].name, "B11");
    EXPECT_EQ(t->turnpoints[2].radius, 1500.0);
    EXPECT_EQ(t->turnpoints[4].elevation, 175.0);
  }
  for (std::size_t k = 0; k < 5; ++k) {
    // Half of the code's 1e-5 degree step, the most that rounding to it can move a coordinate.
    EXPECT_NEAR(a.turnpoints[k].lat, b.turnpoints[k].lat, 5e-6);
    EXPECT_NEAR(a.turnpoints[k].lon, b.turnpoints[k].lon, 5e-6);
  }
  // The code keeps 1e-5 degree: the routes agree to within a metre.
  EXPECT_NEAR(task::optimise_route(a).optimised, task::optimise_route(b).optimised, 1.0);
  // Written out and read back, the task is the same.
  const task::Task c = parse_task(task::write_xctsk(a), "out.xctsk");
  // Exact on purpose: write_xctsk has to write coordinates with enough digits to read back as the
  // same doubles, or the distance would shift.
  EXPECT_EQ(task::optimise_route(c).optimised, task::optimise_route(a).optimised);
}

// A QR text as an instrument reads it (three of its turnpoints), encoded by
// another program: longitude before latitude in each "z", the start a race
// ("t" 1, entered: "d" 1) and the goal a cylinder ("t" 2).
TEST(TaskReaders, QrTextOfAnotherProgram) {
  const task::Task t = parse_task(
      R"(XCTSK:{"taskType":"CLASSIC","version":2,"t":[{"z":"e}iqBhcpgE_f@_X","n":"WPT1","t":2},)"
      R"({"z":"erjqBnp|gEgh@_X","n":"WPT2"},{"z":"g{rxBltg_Ea`A_X","n":"WPT13","t":3}],)"
      R"("s":{"g":["06:00:00Z"],"d":1,"t":1},"g":{"d":"21:00:00Z","t":2}})",
      "briefing.txt");
  // Fatal, since the loop below indexes three turnpoints.
  ASSERT_EQ(t.turnpoints.size(), 3u);
  const struct {
    double lat, lon, elevation;
  } places[] = {{-32.85573, 18.73379, 624.0}, {-32.91928, 18.73715, 660.0}, {-31.50167, 19.92644, 1041.0}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_DOUBLE_EQ(t.turnpoints[k].lat, places[k].lat) << k;
    EXPECT_DOUBLE_EQ(t.turnpoints[k].lon, places[k].lon) << k;
    EXPECT_EQ(t.turnpoints[k].elevation, places[k].elevation) << k;
    EXPECT_EQ(t.turnpoints[k].radius, 400.0) << k;
  }
  EXPECT_EQ(t.turnpoints[0].kind, task::TurnpointKind::sss);  // written back as the start it is
  EXPECT_EQ(t.turnpoints[2].kind, task::TurnpointKind::ess);
  // This text has no "e" member, and WGS84 is what its absence means.
  EXPECT_EQ(t.earth, task::EarthModel::wgs84);
  EXPECT_FALSE(t.elapsedTime);
  EXPECT_EQ(t.goal, task::GoalKind::cylinder);
  EXPECT_EQ(t.firstGate, 6 * 60);
  EXPECT_EQ(t.deadline, 21 * 60);
}

TEST(TaskReaders, PlainListAndWaypointRoute) {
  // The fields are name, latitude, longitude, radius and an optional elevation. A # starts a
  // comment on a line of its own or after the fields, and the blank line adds no turnpoint. Home
  // appears twice and must stay two turnpoints.
  const task::Task t = parse_task(
      "# Saturday's triangle\n"
      "Home, 46.0, 7.0, 0, 1200\n"
      "North barn, 46.3, 7.1, 400   # the red roof\n"
      "\n"
      "Home, 46.0, 7.0, 1000, 1200\n",
      "mine.txt");
  ASSERT_EQ(t.turnpoints.size(), 3u);
  EXPECT_EQ(t.turnpoints[1].name, "North barn");
  // With only four fields the elevation is marked as not given, which keeps it apart from a real
  // elevation of 0 m.
  EXPECT_FALSE(t.turnpoints[1].hasElevation);
  EXPECT_EQ(t.turnpoints[2].elevation, 1200.0);
  EXPECT_EQ(t.goal, task::GoalKind::cylinder);
  // A waypoint route codes three numbers, longitude, latitude and altitude. There is no radius, so
  // 0 is expected below.
  const std::string z1 = task::encode_polyline({700000, 4600000, 500});
  const std::string z2 = task::encode_polyline({710000, 4630000, 900});
  const task::Task w = parse_task("XCTSK:{\"T\":\"W\",\"V\":2,\"t\":[{\"z\":\"" + z1 + "\",\"n\":\"A\"},{\"z\":\"" + z2 +
                                      "\",\"n\":\"B\"}]}",
                                  "points.txt");
  ASSERT_EQ(w.turnpoints.size(), 2u);
  EXPECT_EQ(w.turnpoints[1].radius, 0.0);
  // Exact equality holds if the reader divides by 1e5: 4630000 / 100000 rounds to the double
  // nearest 46.3, which is also the literal's. Multiplying by 1e-5 need not give it.
  EXPECT_EQ(w.turnpoints[1].lat, 46.3);
}

TEST(TaskReaders, RefusalsNameFileTurnpointAndField) {
  const std::string tp2 = "{\"radius\":1000,\"waypoint\":{\"name\":\"TP\",\"lat\":46.1,\"lon\":7.1,\"altSmoothed\":0}}";
  // The second turnpoint brings its own leading comma, so an empty string leaves valid JSON with
  // the takeoff alone, as one case below needs.
  const auto xctsk = [&](const std::string& second) {
    return "{\"taskType\":\"CLASSIC\",\"version\":1,\"turnpoints\":["
           "{\"type\":\"TAKEOFF\",\"radius\":400,\"waypoint\":{\"name\":\"TO\",\"lat\":46,\"lon\":7,\"altSmoothed\":0}}" +
           second + "]}";
  };
  std::string many = "";
  for (int k = 0; k < 31; ++k) many += "P" + std::to_string(k) + ", 46.0, 7." + std::to_string(k) + ", 400\n";
  // JSON and QR messages give the turnpoint and the key, while plain lists add the line number.
  // The text cut to 60 bytes breaks at byte 61, just past its end. The name that is not UTF-8 is
  // left out of its own message. The last text is one byte over the limit and all blanks, so its
  // message shows that size is judged before content.
  const struct {
    std::string text, message;
  } cases[] = {
      {xctsk(",{\"radius\":1000,\"waypoint\":{\"name\":\"TP\",\"lon\":7.1}}"), "t.xctsk: turnpoint 2 (TP): lat: missing"},
      {xctsk(",{\"radius\":1000,\"waypoint\":{\"name\":\"TP\",\"lat\":95,\"lon\":7.1}}"),
       "t.xctsk: turnpoint 2 (TP): lat: out of range -90 to 90"},
      {xctsk(",{\"radius\":1000,\"waypoint\":{\"name\":\"TP\",\"lat\":45,\"lon\":-181}}"),
       "t.xctsk: turnpoint 2 (TP): lon: out of range -180 to 180"},
      {xctsk(",{\"radius\":0,\"waypoint\":{\"name\":\"TP\",\"lat\":45,\"lon\":7}}"),
       "t.xctsk: turnpoint 2 (TP): radius: must be more than 0 m"},
      {xctsk(",{\"radius\":250000,\"waypoint\":{\"name\":\"TP\",\"lat\":45,\"lon\":7}}"),
       "t.xctsk: turnpoint 2 (TP): radius: more than 200 km"},
      {xctsk(""), "t.xctsk: no turnpoint after the takeoff"},
      {xctsk("," + tp2).substr(0, 60), "t.xctsk: not a task (JSON broken at byte 61)"},
      {"XCTSK:{\"t\": [1E38888]}", "t.xctsk: not a task (a JSON number out of range)"},
      {many, "t.xctsk:31: more than 30 turnpoints, takeoff included"},
      {"A, 46, 7, 400\nB, 46.1, x, 400\n", "t.xctsk:2: turnpoint 2 (B): longitude: not a number"},
      {"A, 46, 7, 400\n\xB9h, 46.1, 7.1, 400\n", "t.xctsk:2: turnpoint 2: name: not UTF-8 text"},
      {"XCTSK:{\"taskType\":\"CLASSIC\",\"version\":2,\"t\":[{\"z\":\"" + task::encode_polyline({700000, 4600000, 0, 400}) +
           "\",\"n\":\"A\"},{\"z\":\"_p~iF~ps|U_\",\"n\":\"B\"}]}",
       "t.xctsk: turnpoint 2 (B): z: broken polyline"},
      {std::string(task::kLargestTaskFile + 1, ' '), "t.xctsk: more than 1 MiB: no task is that large"},
  };
  for (const auto& c : cases) {
    try {
      // The name ends in .xctsk even for the QR and plain texts, so the form has to be told from
      // the content.
      parse_task(c.text, "t.xctsk");
      // Reached only when nothing was thrown. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.message;
    } catch (const wing::InputError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

}  // namespace
}  // namespace vx
