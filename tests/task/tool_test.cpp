// volirex-calc's task front: its member against the library on the same
// data, the forced leg speeds that check the optimum, and its refusals.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e.h"
#include "support_task.h"
#include "task/task_json.h"

namespace vx {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The tests run volirex-calc as a separate process in a fresh directory, then check its exit
// status, its JSON or text output and its error text. Most of them fly the kDogLeg task under the
// kDay settings, with write() putting the task on disk and with() joining the argument lists. One
// run is compared with answer_task on the same data. Another test feeds the tool's chosen speeds
// back to it through --leg-speeds, so the optimum is checked by the tool's own forced flights.
test::ToolRun calc(const std::vector<std::string>& args, const fs::path& dir) {
  return test::run_tool(test::bin_dir() / "volirex-calc", args, dir);
}

// The temporary stream closes at the end of its statement, so the file is complete before the tool
// opens it. Binary mode keeps the line ends as written.
fs::path write(const fs::path& dir, const std::string& name, const std::string& text) {
  std::ofstream(dir / name, std::ios::binary) << text;
  return dir / name;
}

// Takeoff and goal are both at 1000 m, which is why the arrival altitude can be compared directly
// with the reserve. Four turnpoints make three legs.
const char* const kDogLeg =
    "# a dog-leg over the hills\n"
    "Launch, 46.00, 7.00, 0, 1000\n"
    "TP1, 46.30, 7.10, 1000, 800\n"
    "TP2, 46.20, 7.50, 2000, 700\n"
    "Goal, 46.00, 7.40, 400, 1000\n";

// The first test sets the same two values by hand on its FlightData, so a change here has to be
// made there too.
const std::vector<std::string> kDay = {"--set", "thermalMinutes=300", "--set", "thermalSpacing=6"};

// The first list is taken by value, so shared ones such as kDay and base are not changed by the
// append.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// JSON numbers are read as doubles. A float written in short form, such as 0.1, reads back as a
// double that differs from the widened float. Narrowing restores the float and allows exact
// comparison with the library.
float single(const json& v) { return static_cast<float>(v.get<double>()); }

TEST(TaskTool, MemberIsTheLibrarysFlight) {
  const fs::path dir = test::fresh_dir("task-tool");
  const fs::path file = write(dir, "day.txt", kDogLeg);
  const test::ToolRun r = calc(with({"--task", file.string(), "--wind", "250/12", "--reserve", "300"}, with(kDay, {"task"})), dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const json t = json::parse(r.out).at("task");

  FlightData d;
  set_defaults(d);
  d.thermalMinutes = 300.0f;
  d.thermalSpacing = 6.0f;
  task::TaskRequest q;
  q.windFrom = 250.0;
  q.windSpeed = 12.0f;
  q.reserve = 300.0f;
  const task::TaskAnswer a = task::answer_task(d, task::parse_task(kDogLeg, "day.txt"), q);
  ASSERT_TRUE(a.plan.flight.reachable);
  EXPECT_EQ(t.at("reachable"), true);
  EXPECT_EQ(single(t.at("taskTime")), a.plan.flight.time);
  // The route's distances are doubles in the library, so they are compared without narrowing.
  EXPECT_EQ(t.at("distanceOptimised").get<double>(), a.route.optimised);
  EXPECT_EQ(t.at("earthModel"), "WGS84");
  EXPECT_EQ(t.at("startClock"), "12:00");
  ASSERT_EQ(t.at("legs").size(), 3u);
  ASSERT_EQ(t.at("route").size(), 4u);
  const json& last = t.at("legs").back();
  EXPECT_EQ(last.at("from"), "TP2");
  EXPECT_EQ(last.at("to"), "Goal");
  EXPECT_EQ(last.at("cumulative").get<double>(), a.route.optimised);
  // The goal at the takeoff's level: the flight arrives at the reserve.
  EXPECT_EQ(single(last.at("arrivalAltitude")), 300.0f);
  // The plain list has no deadline. The member must still be present as null, since at() throws
  // when a key is missing.
  EXPECT_EQ(t.at("deadlineMargin"), nullptr);
  float sum = 0.0f;
  for (const json& leg : t.at("legs")) sum += single(leg.at("time"));
  // Adding the legs in float rounds at each step, hence a tolerance where the total itself was
  // compared exactly.
  EXPECT_NEAR(sum, a.plan.flight.time, 1e-3f);

  // Metric: the pilot's figures in km/h and m beside the mph and ft; the
  // wind and the reserve are read in them too.
  const test::ToolRun m = calc(with({"--task", file.string(), "--wind", "250/19.312128", "--reserve", "91.44",
                                     "--units", "metric"},
                                    with(kDay, {"task"})),
                               dir);
  ASSERT_EQ(m.status, 0) << m.err;
  const json mt = json::parse(m.out).at("task");
  // 19.312128 km/h is 12 mph and 91.44 m is 300 ft, so this is the first run's flight again, apart
  // from rounding in the conversions.
  EXPECT_NEAR(single(mt.at("taskTime")), a.plan.flight.time, 1e-3f);
  EXPECT_NEAR(single(mt.at("legs")[0].at("speed_kmh")), single(mt.at("legs")[0].at("speed")) * 1.609344f, 1e-3f);
  EXPECT_NEAR(single(mt.at("legs").back().at("arrivalAltitude_m")), 91.44f, 1e-2f);
  // Leg speeds in km/h go to the polar's nearest speed: 69 km/h is 43 mph.
  const test::ToolRun k = calc(with({"--task", file.string(), "--units", "metric", "--leg-speeds", "69,66,69"},
                                    with(kDay, {"task"})),
                               dir);
  ASSERT_EQ(k.status, 0) << k.err;
  // The middle leg was given 66 km/h, which is 41.01 mph and goes to 41.
  EXPECT_EQ(single(json::parse(k.out).at("task").at("legs")[1].at("speed")), 41.0f);
}

TEST(TaskTool, NoOneLegChangeOfTheForcedSpeedsIsQuicker) {
  const fs::path dir = test::fresh_dir("task-tool");
  const fs::path file = write(dir, "day.txt", kDogLeg);
  const std::vector<std::string> base = {"--task", file.string(), "--wind", "300/15"};
  const test::ToolRun r = calc(with(base, with(kDay, {"task"})), dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const json t = json::parse(r.out).at("task");
  std::vector<float> speeds;
  for (const json& leg : t.at("legs")) speeds.push_back(single(leg.at("speed")));
  const float best = single(t.at("taskTime"));
  const auto forced = [&](const std::vector<float>& v) {
    // The cast drops any fraction, so this relies on the tool's speeds being whole mph.
    std::string list;
    for (float s : v) list += (list.empty() ? "" : ",") + std::to_string(static_cast<int>(s));
    const test::ToolRun f = calc(with(base, with(kDay, {"--leg-speeds", list, "task"})), dir);
    // Not an ASSERT, because gtest's fatal checks need a function returning void and this lambda
    // returns a time.
    EXPECT_EQ(f.status, 0) << f.err;
    const json ft = json::parse(f.out).at("task");
    // An unreachable flight counts as slower than any real one, so it can't fail the comparison
    // below.
    return ft.at("reachable").get<bool>() ? single(ft.at("taskTime")) : 1e9f;
  };
  // Forcing the chosen speeds must give the very same time. Otherwise the comparisons below would
  // set two different calculations against each other.
  EXPECT_EQ(forced(speeds), best);
  for (std::size_t k = 0; k < speeds.size(); ++k)
    for (float step : {-3.0f, -1.0f, 1.0f, 2.0f}) {
      // A fresh copy each time, so exactly one leg differs from the optimum. That makes this a
      // check on single changes, not on two legs changed together.
      std::vector<float> v = speeds;
      v[k] += step;
      if (v[k] < 21.0f || v[k] > 45.0f) continue;  // the polar's data, up to Vne
      // Equal times pass, as a neighbouring speed may tie with the best.
      EXPECT_GE(forced(v), best) << "leg " << k << " at " << v[k] << " mph";
    }
}

TEST(TaskTool, DeadlineAndTheTable) {
  const fs::path dir = test::fresh_dir("task-tool");
  const std::string z1 = task::encode_polyline({700000, 4600000, 1000, 400});
  const std::string z2 = task::encode_polyline({710000, 4630000, 1000, 1000});
  // The text ends in a newline after the JSON, which the reader has to accept.
  const fs::path file = write(dir, "qr.txt",
                              "XCTSK:{\"taskType\":\"CLASSIC\",\"version\":2,\"t\":[{\"z\":\"" + z1 +
                                  "\",\"n\":\"TO\"},{\"z\":\"" + z2 +
                                  "\",\"n\":\"GOAL\"}],\"s\":{\"g\":[\"13:30:00Z\"],\"t\":1},\"g\":{\"d\":\"16:00:00Z\"}}\n");
  const test::ToolRun r = calc(with({"--task", file.string()}, with(kDay, {"task"})), dir);
  ASSERT_EQ(r.status, 0) << r.err;
  const json t = json::parse(r.out).at("task");
  // With no --start, the clock comes from the task's first gate. The plain list above has no gate
  // and starts at 12:00.
  EXPECT_EQ(t.at("startClock"), "13:30");
  ASSERT_EQ(t.at("reachable"), true);
  // From 13:30 to 16:00 is 150 minutes, less the time flown.
  EXPECT_EQ(single(t.at("deadlineMargin")), 150.0f - single(t.at("taskTime")));
  const test::ToolRun text = calc(with({"--task", file.string(), "--text", "--units", "metric"}, with(kDay, {"task"})), dir);
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_NE(text.out.find("Leg To"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("km/h"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("Deadline 16:00 UTC"), std::string::npos) << text.out;
  // No brace anywhere: the table replaces the JSON and is not printed beside it.
  EXPECT_EQ(text.out.find('{'), std::string::npos);
}

TEST(TaskTool, RefusalsAndStatuses) {
  const fs::path dir = test::fresh_dir("task-tool");
  const fs::path good = write(dir, "day.txt", kDogLeg);
  const fs::path bad = write(dir, "bad.txt", "Launch, 46.0, 7.0, 0\nTP1, 96.0, 7.1, 1000\n");
  // Status 3 is for a task file that can't be read or is refused, 2 for a wrong command line.
  // Since 48 mph is already above Vne, 60 is too, yet its message names the polar: that check
  // speaks first.
  const struct {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"--task", bad.string(), "task"}, 3, bad.string() + ": turnpoint 2 (TP1): lat: out of range -90 to 90"},
      {{"--task", (dir / "none.txt").string(), "task"}, 3, (dir / "none.txt").string() + ": 53"},
      {{"task"}, 2, "--task FILE and the analysis task go together"},
      {{"--task", good.string(), "--wind", "400/10", "task"}, 2, "--wind 400/10: expected FROM/SPEED"},
      {{"--task", good.string(), "--leg-speeds", "30,30", "task"}, 2, "--leg-speeds: 2 speeds for 3 legs"},
      {{"--task", good.string(), "--leg-speeds", "30,48,30", "task"}, 2, "--leg-speeds: a speed above the wing's Vne"},
      {{"--task", good.string(), "--leg-speeds", "30,60,30", "task"}, 2, "--leg-speeds: 60.0 mph is not a speed of the polar"},
      {{"--task", good.string(), "--start", "25:00", "task"}, 2, "--start 25:00: expected HH:MM (UTC)"},
      {{"--task", good.string(), "--text", "task", "polar"}, 2, "--text goes with task, alone"},
  };
  for (const auto& c : cases) {
    const test::ToolRun r = calc(c.args, dir);
    EXPECT_EQ(r.status, c.status) << c.message;
    // Looks for the message within the error text, so whatever the tool prints around it is left
    // open.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A refused run leaves standard output empty, so a program reading it never gets part of an
    // answer.
    EXPECT_EQ(r.out, "") << c.message;
  }
}

}  // namespace
}  // namespace vx
