// The course-to-goal, X-C distance and trajectory screens of voli42, end to
// end through the real programs.
//
// Default data, still air: climb rate 1205 - 205 = 1000 ft/min, thermals
// every 10 miles, start 1000 ft, cloud base 6000 ft, goal 60 miles.
// Course: at 34 mph (329 ft/min) each 17.65 min glide arrives at 194.1 ft;
// 35 mph arrives at 0 ft and fails. Five glides reach 50 miles at 116.459
// min, then 35 mph climbs from 194.1 ft to exactly 6000 ft (5.806 min) and
// glides the last 10 miles (17.143 min): 139.408 min, 6 cycles. The slowest
// flight, 21 mph, takes 194.429 min. X-C with 1 minute of activity: every
// speed climbs once (5 min) and glides 10 miles; 26 mph arrives at 946.2 ft
// and glides on at best glide (10.45) for 1.872 miles, 11.872 miles in 32.40
// min. 50 mph glides from cloud base to the ground in 6000 / 880 min over
// 5.682 miles, the shortest flight; 22 mph is the longest, 34.14 min.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "console/number_format.h"
#include "console/parameter_panel.h"
#include "cruise/graph_frames.h"
#include "e2e.h"
#include "frame/support_frame.h"
#include "model/polar.h"

namespace vx::test {
namespace {

using Change = std::function<void(FlightData&)>;

// voli42 from its menu, on a working file of the defaults with a change.
Outcome run42(const std::string& keys, const std::string& name, Change change = [](FlightData&) {}) {
  fs::path dir = fresh_dir(name);
  put_working_file(dir, change);
  return run_headless("voli42", keys, dir);
}

std::string pad(std::string text, std::size_t width) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

// Values in the print zones of the data table (columns 1, 15, 29, 43), each
// with its sign place; an empty text leaves its zone blank.
std::string zones(const std::vector<std::string>& values) {
  std::string row;
  for (std::size_t k = 0; k < values.size(); ++k) {
    row = pad(row, 14 * k);
    if (!values[k].empty()) row += " " + values[k];
  }
  return row;
}

struct Line {
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string pattern;
};

std::vector<Line> lines_of(const std::vector<std::string>& gfx, const std::string& pattern = "") {
  std::vector<Line> out;
  for (const auto& l : gfx) {
    Line v;
    char p[8];
    if (std::sscanf(l.c_str(), "line %f %f %f %f %7s", &v.x1, &v.y1, &v.x2, &v.y2, p) == 5) {
      v.pattern = p;
      if (pattern.empty() || v.pattern == pattern) out.push_back(v);
    }
  }
  return out;
}

std::vector<std::string> windows_of(const std::vector<std::string>& gfx) {
  std::vector<std::string> out;
  for (const auto& l : gfx)
    if (l.rfind("window ", 0) == 0) out.push_back(l);
  return out;
}

std::vector<float> window_values(const std::string& w) {
  float a, b, c, d;
  if (std::sscanf(w.c_str(), "window %f %f %f %f", &a, &b, &c, &d) != 4) return {};
  return {a, b, c, d};
}

int count_prefix(const std::vector<std::string>& gfx, const std::string& prefix) {
  int n = 0;
  for (const auto& l : gfx) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
  return n;
}

int beeps(const Outcome& run) {
  int n = 0;
  for (const auto& e : run.events()) n += e == "beep" ? 1 : 0;
  return n;
}

const std::string kSpeedCaption = "       20                  30 mph             Vitesse/air entre les thermiques";
const std::string kChoose = "  taper la premiere lettre de la ligne choisie      <Esc>";
const std::string kCourseSummaryTitle = " VOLIREX 1.1" + std::string(35, ' ') + "Temps au BUT   ( 5 minutes)";
const std::string kCourseResultsTitle = " VOLIREX 1.1" + std::string(35, ' ') + "Temps au BUT    ( 5 minutes)";
const std::string kXcSummaryTitle = " VOLIREX 1.1                 DISTANCE  X-C";
const std::string kXcResultsTitle = " VOLIREX 1.1" + std::string(32, ' ') + "DISTANCE  X-C      (   5 mi. )";
const std::string kWing = "  Sensor 510 X vg";
const std::string kMenuCourseLine = "Parcours, course au but";

std::string trajectory_title(const std::string& what) { return std::string(22, ' ') + " VOLIREX 1.1   " + what; }
std::string time_caption(const std::string& duration) {
  return std::string(9, ' ') + "(5 minutes)" + std::string(19, ' ') + "           duree  = " + duration + " minutes";
}

// ---- course to goal -------------------------------------------------------------

TEST(CourseScreens, DefaultSummaryAndResults) {
  Outcome run = run42("pg", "course-default");
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.screens(), 3);
  // Summary: no final glide from the start (60 miles need far more than
  // cloud base), the choices from row 21.
  EXPECT_EQ(run.row(2, 1), kCourseSummaryTitle);
  EXPECT_EQ(run.row(2, 2), pad(kWing, 40) + "...Altitude minimum...(  500 pi. )");
  EXPECT_EQ(run.row(2, 17), "Parcours  60.0 milles");
  EXPECT_EQ(run.row(2, 18), "");
  EXPECT_EQ(run.row(2, 21), "Graphique : temps au but , altitude minimum  /  Vitesse entre les thermiques");
  EXPECT_EQ(run.row(2, 22), "Trajectoire  course au but");
  EXPECT_EQ(run.row(2, 23), "X- Barographe  course au but");
  EXPECT_EQ(run.row(2, 24), "  Variation : <Ctrl>Ballast");
  EXPECT_EQ(run.row(2, 25), kChoose);

  // Results: the last glide of 34 mph starts at 50 miles, at 35 mph.
  EXPECT_EQ(run.row(3, 1), kCourseResultsTitle);
  EXPECT_EQ(run.row(3, 2), pad(kWing, 41) + "...Altitude minimum...(  500 pi. )");
  EXPECT_EQ(run.row(3, 19), "");
  EXPECT_EQ(run.row(3, 20), " vitesse optimum 34.0 mph");
  EXPECT_EQ(run.row(3, 21), " temps minimum =   139.41 minutes");
  EXPECT_EQ(run.row(3, 22), " 6  cycles.  Derniere glissade de  10.0 milles @ 35.0 mph");
  EXPECT_EQ(run.row(3, 23), "");
  EXPECT_EQ(run.row(3, 24), kSpeedCaption);
  EXPECT_EQ(run.row(3, 25), "");

  auto gfx = run.gfx(3);
  auto windows = windows_of(gfx);
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[1], "window 16 0 55 6000");  // 16 to 20 mph keep cloud base
  // Minimum altitudes: a point for each of 21..34 mph (21 mph: 6000 - 206 x
  // 600 / 21 = 114.3 ft), dotted lines back from 22 up to 50 mph.
  EXPECT_EQ(count_prefix(gfx, "pset 21 114.28"), 1);
  EXPECT_EQ(count_prefix(gfx, "line 22 409.0908"), 1);
  int dotted = 0;
  for (const Line& l : lines_of(gfx, "1111")) dotted += l.x1 != 54.0f ? 1 : 0;  // not the frame's marks
  EXPECT_EQ(dotted, 29);
  // Time scale: from 139.41 - 5 to the slowest flight.
  auto w = window_values(windows[2]);
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[0], 16.0f);
  EXPECT_EQ(w[1], 139.41f - 5.0f);
  EXPECT_EQ(w[2], 55.0f);
  EXPECT_NEAR(w[3], 194.429f, 2e-3f);
  // Marks from 10 x floor(floor(129.41) / 10) = 120 up to 204.43, long at
  // multiples of 10; then the axis and the time curve from 21 to 34 mph.
  const auto timeWindow = std::find(gfx.begin(), gfx.end(), windows[2]);
  auto solid = lines_of(std::vector<std::string>(timeWindow + 1, gfx.end()), "FFFF");
  ASSERT_GE(solid.size(), 18u + 13u + 1u);
  for (int k = 0; k < 17; ++k) {
    const float y = 120.0f + 5.0f * k;
    EXPECT_EQ(solid[k].x1, 54.0f);
    EXPECT_EQ(solid[k].y1, y);
    EXPECT_EQ(solid[k].x2, k % 2 == 0 ? 53.0f : 53.5f) << y;
  }
  EXPECT_EQ(solid[17].y1, 139.41f - 10.0f);
  EXPECT_NEAR(solid[17].y2, 204.429f, 2e-3f);
  EXPECT_EQ(solid[18].x1, 21.0f);
  EXPECT_EQ(solid[30].x2, 34.0f);
  EXPECT_NEAR(solid[30].y2, 139.408f, 2e-3f);
  EXPECT_EQ(count_prefix(gfx, "pset 34 139.40"), 1);
  // The optimum mark: (194.429 - 139.41) / 25 = 2.2008 either side.
  const Line mark = solid.back();
  EXPECT_EQ(mark.x1, 34.0f);
  EXPECT_NEAR(mark.y1, 141.6108f, 2e-3f);
  EXPECT_NEAR(mark.y2, 137.2092f, 2e-3f);
}

TEST(CourseScreens, FromVoli41ThroughTheHandOver) {
  for (const std::string key : {"p", "P"}) {
    fs::path dir = fresh_dir("course-handover" + key);
    put_working_file(dir);
    Outcome run = run_headless("voli41", key + "g<Esc><Esc>", dir);
    ASSERT_EQ(run.status, 0) << run.err;
    auto events = run.events();
    EXPECT_EQ(events[3], "program voli42");
    // voli42 opens the summary at once, then its own menu after Esc.
    EXPECT_EQ(run.row(2, 1), kCourseSummaryTitle);
    EXPECT_EQ(run.row(3, 20), " vitesse optimum 34.0 mph");
    EXPECT_EQ(run.row(4, 1), kCourseSummaryTitle);
    EXPECT_EQ(run.row(5, 20), kMenuCourseLine);
  }
}

TEST(CourseScreens, DirectFinalGlideFromTheStart) {
  // Goal 8 miles: the quickest speed that can climb to its glide height
  // under cloud base is 40 mph (487 ft/min, 730.5 ft per mile): climb from
  // 1000 to 5844 ft in 4.844 min, glide 12 min. Every speed flies its own
  // final leg from the start, so 40 mph is also the optimum, in one cycle.
  Outcome climb = run42("pp8<Enter>g", "course-direct-climb");
  ASSERT_EQ(climb.status, 0) << climb.err;
  const int summary = 5;  // menu, summary, the field's two keys, summary
  EXPECT_EQ(climb.row(summary - 1, 25), " inscrire la distance du BUT a parcourir");
  EXPECT_EQ(climb.row(summary, 17), "Parcours   8.0 milles");
  EXPECT_EQ(climb.row(summary, 18), " finale :  40  mph en    16.84 minutes en remontant a 5844  pieds");
  const int results = summary + 1;
  EXPECT_EQ(climb.row(results, 20), " vitesse optimum 40.0 mph");
  EXPECT_EQ(climb.row(results, 21), " temps minimum =    16.84 minutes");
  EXPECT_EQ(climb.row(results, 22), " 1  cycles.  Derniere glissade de   8.0 milles @ 40.0 mph");
  EXPECT_EQ(climb.row(results, 23), " finale :  40  mph en    16.84 minutes en remontant a 5844  pieds");

  // Start at 5000 ft, goal 3 miles: every speed glides straight; 50 mph
  // needs 1056 ft per mile, arrives with 1832 ft to spare and loses them at
  // its own 880 ft/min: 3.6 + 2.082 = 5.68 min. No climb text; the optimum
  // shows 0 cycles (straight glide), the same speed as chosen speed 1.
  // On a wing whose Vne (55 mph) allows 50 mph the rows are as they always were;
  // with the default 45 mph each advised 50 mph is marked at its row's end.
  Outcome fast = run42("pd5000<Enter>p3<Enter>gt", "course-direct-glide-fast", [](FlightData& d) { d.vne = 55.0f; });
  ASSERT_EQ(fast.status, 0) << fast.err;
  EXPECT_EQ(fast.row(fast.last() - 2, 18), " finale :  50  mph en     5.68 minutes");
  EXPECT_EQ(fast.row(fast.last() - 1, 20), " vitesse optimum 50.0 mph");
  EXPECT_EQ(fast.row(fast.last() - 1, 22), " 0  cycles.  Derniere glissade de   3.0 milles @ 50.0 mph");
  EXPECT_EQ(fast.row(fast.last() - 1, 23), " finale :  50  mph en     5.68 minutes");
  Outcome glide = run42("pd5000<Enter>p3<Enter>gt", "course-direct-glide");
  ASSERT_EQ(glide.status, 0) << glide.err;
  const int last = glide.last();
  EXPECT_EQ(glide.row(last - 2, 18), " finale :  50  mph en     5.68 minutes  > Vne");
  EXPECT_EQ(glide.row(last - 1, 20), " vitesse optimum 50.0 mph  > Vne");
  EXPECT_EQ(glide.row(last - 1, 22), " 0  cycles.  Derniere glissade de   3.0 milles @ 50.0 mph  > Vne");
  EXPECT_EQ(glide.row(last - 1, 23), " finale :  50  mph en     5.68 minutes  > Vne");
  for (int r = 1; r <= 25; ++r) {  // row 3 shows the Vne itself
    if (r != 3 && r != 20 && r != 22 && r != 23) EXPECT_EQ(glide.row(last - 1, r), fast.row(fast.last() - 1, r)) << r;
  }
  EXPECT_EQ(fast.row(fast.last(), 19), "   Optimum  @ 50.0 mph en     5.7 minutes  ( 0  cycles)");
  EXPECT_EQ(fast.row(fast.last(), 21), " Vitesse .... 50.0 mph  en     5.7 minutes  ( 1  cycles)");
  EXPECT_EQ(fast.row(fast.last(), 22), "               derniere glissade de  1832  pieds @ 50.0 mph");
  EXPECT_EQ(glide.row(last, 19), "   Optimum  @ 50.0 mph en     5.7 minutes  ( 0  cycles)  > Vne");
  EXPECT_EQ(glide.row(last, 21), " Vitesse .... 50.0 mph  en     5.7 minutes  ( 1  cycles)");  // the pilot's own choice
  EXPECT_EQ(glide.row(last, 22), "               derniere glissade de  1832  pieds @ 50.0 mph  > Vne");
  // The path glides from the start to the goal at 1832 ft, then drops.
  auto paths = lines_of(glide.gfx(last), "5555");
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0].x1, 0.0f);
  EXPECT_EQ(paths[0].y1, 5000.0f);
  EXPECT_EQ(paths[0].x2, 3.0f);
  EXPECT_EQ(paths[0].y2, 1832.0f);
  EXPECT_EQ(paths[1].y2, 0.0f);
}

// 2000 ft/min of lift, thermals every 2 miles, two hours of activity: 50
// mph flies farthest, 75.69 miles, above the default Vne; the row says so
// at its end, where it still fits in 79 columns.
TEST(XcScreens, AnOptimumAboveVneIsMarked) {
  const auto day = [](FlightData& d) {
    d.thermalLift = 2000.0f;
    d.thermalSpacing = 2.0f;
    d.thermalMinutes = 120.0f;
  };
  const Outcome above = run42("xg", "xc-above-vne", day);
  ASSERT_EQ(above.status, 0) << above.err;
  const std::string row = "  optimum     75.69 milles @ 50.0 mph  en  141.0 minutes  ( 34 cycles )";
  EXPECT_EQ(above.row(above.last(), 19), row + "  > Vne");
  const Outcome within = run42("xg", "xc-within-vne", [&](FlightData& d) {
    day(d);
    d.vne = 55.0f;
  });
  EXPECT_EQ(within.row(within.last(), 19), row);
}

TEST(CourseScreens, NoSpeedReachesTheGoal) {
  // Rising air of 1000 ft/min between thermals: no speed loses height.
  Outcome run = run42("ps-1000tgtz<Esc>", "course-unreachable");
  ASSERT_EQ(run.status, 0) << run.err;
  // menu, summary, the five keys of the full field, summary
  EXPECT_EQ(run.row(8, 15), "Sink -1000 pi./min. UP");
  // "t" with stale results: computed, then the trajectory beeps and leads
  // back to the summary without any results drawn.
  EXPECT_EQ(run.row(9, 1), kCourseSummaryTitle);
  const int results = 10;
  EXPECT_EQ(run.row(results, 1), kCourseResultsTitle);
  EXPECT_EQ(run.row(results, 18), "");
  EXPECT_EQ(run.row(results, 19), "         BUT INATTEIGNABLE en  50  cycles");
  EXPECT_EQ(run.row(results, 20), "");
  EXPECT_EQ(run.row(results, 24), "");
  EXPECT_EQ(windows_of(run.gfx(results)).size(), 1u);  // no graph
  // "t" there: the same beep and the summary; then a wrong key, Esc, the menu.
  EXPECT_EQ(run.row(results + 1, 1), kCourseSummaryTitle);
  EXPECT_EQ(run.rows(results + 2), run.rows(results + 1));
  EXPECT_EQ(run.row(results + 3, 20), kMenuCourseLine);
  EXPECT_EQ(run.screens(), results + 3);
  EXPECT_EQ(beeps(run), 3);  // t, t, z
}

TEST(CourseScreens, SummaryKeys) {
  struct Case {
    std::string key;
    std::string next;  // row 1 of the next screen, or the status line of a prompt
    int nextRow;
  };
  const std::vector<Case> cases = {
      {"g", kCourseResultsTitle, 1},
      {"<Space>", kCourseResultsTitle, 1},
      {"G", kCourseResultsTitle, 1},
      {"t", trajectory_title("TRAJECTOIRE  course au but"), 1},
      {"x", trajectory_title("BAROGRAPHE  course au but"), 1},
      {"<Esc>", "                           VOLIREX 1.1", 1},
      {"d", " inscrire l'altitude du depart", 25},
      {"n", " inscrire l'altitude de la base des nuages", 25},
      {"a", " inscrire le taux d'ascendance des thermiques ( LIFT ) en pi./min.", 25},
      {"e", " inscrire la distance entre les thermiques", 25},
      {"v", " inscrire la vitesse du vent horizontal ( - de face )  en mph", 25},
      {"s", " inscrire le taux de descendance (SINK) entre les thermiques en pi./min.", 25},
      {"p", " inscrire la distance du BUT a parcourir", 25},
      {"b", "    inscrire le poids du ballast en lb ET CHANGER LA POLAIRE", 25},
  };
  for (const auto& c : cases) {
    Outcome run = run42("p" + c.key, "course-summary-key");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.screens(), 3) << c.key;
    EXPECT_EQ(run.row(3, c.nextRow), c.next) << c.key;
    EXPECT_EQ(beeps(run), 0) << c.key;
  }
  // Wrong keys beep and wait again on the same screen.
  Outcome wrong = run42("pz<C-a>m", "course-summary-wrong");
  ASSERT_EQ(wrong.status, 0) << wrong.err;
  EXPECT_EQ(beeps(wrong), 3);
  EXPECT_EQ(wrong.screens(), 5);
  EXPECT_EQ(wrong.rows(2), wrong.rows(5));
  // After a prompt the summary is drawn again, with the value in place.
  Outcome prompt = run42("pe5<Enter>", "course-summary-prompt");
  EXPECT_EQ(prompt.row(prompt.last(), 13), "Espace de   5 milles");
  EXPECT_EQ(prompt.row(prompt.last(), 1), kCourseSummaryTitle);
}

TEST(CourseScreens, ResultsKeys) {
  struct Case {
    std::string key;
    std::string status;  // the prompt's status line; empty for a screen
    std::string next;    // row 1 of the screen after it
  };
  const std::vector<Case> cases = {
      {"d", " inscrire l'altitude du depart", kCourseSummaryTitle},
      {"n", " inscrire l'altitude de la base des nuages", kCourseSummaryTitle},
      {"a", " inscrire le taux d'ascendance des thermiques ( LIFT ) en pi./min.", kCourseSummaryTitle},
      {"e", " inscrire la distance entre les thermiques", kCourseSummaryTitle},
      {"v", " inscrire la vitesse du vent horizontal ( - de face )  en mph", kCourseSummaryTitle},
      {"s", " inscrire le taux de descendance (SINK) entre les thermiques en pi./min.", kCourseSummaryTitle},
      {"g", " inscrire la distance du BUT a parcourir", kCourseSummaryTitle},
      {"b", "    inscrire le poids du ballast en lb ET CHANGER LA POLAIRE", kCourseSummaryTitle},
      {"t", "", trajectory_title("TRAJECTOIRE  course au but")},
      {"x", "", trajectory_title("BAROGRAPHE  course au but")},
      {"<Esc>", "", kCourseSummaryTitle},
  };
  for (const auto& c : cases) {
    // Esc leaves each prompt unchanged; its caller goes on to the summary.
    Outcome run = run42("pg" + c.key + (c.status.empty() ? "" : "<Esc>"), "course-results-key");
    ASSERT_EQ(run.status, 0) << run.err;
    const int last = run.last();
    if (!c.status.empty()) {
      EXPECT_EQ(run.row(last - 1, 25), c.status) << c.key;
    }
    EXPECT_EQ(run.screens(), c.status.empty() ? 4 : 5) << c.key;
    EXPECT_EQ(run.row(last, 1), c.next) << c.key;
    EXPECT_EQ(beeps(run), 0) << c.key;
  }
  // "p" is the goal's key on the summary only.
  Outcome wrong = run42("pgp<C-b>", "course-results-wrong");
  EXPECT_EQ(beeps(wrong), 2);
  EXPECT_EQ(wrong.rows(3), wrong.rows(5));
  EXPECT_EQ(wrong.gfx(3), wrong.gfx(5));
}

// The optimum the library finds after the same change, as the results
// screen shows it.
std::vector<std::string> course_rows_by_library(Change change) {
  FlightData d;
  set_defaults(d);
  Display scratch;
  d.screenMode = "b";
  change(d);
  draw_parameter_panel(scratch, d, 0.0f);
  simulate_course_to_goal(d, nullptr);
  OptimumResults r;
  find_course_optimum(d, r);
  return {" vitesse optimum " + format_fixed_value(4.0f, 1.0f, r.optimumSpeed) + " mph",
          " temps minimum =" + format_fixed_value(9.0f, 2.0f, r.optimumTime) + " minutes"};
}

TEST(CourseScreens, ConditionChangesRecompute) {
  struct Case {
    std::string keys;  // typed on the results screen
    Change change;
  };
  const std::vector<Case> cases = {
      {"d2000<Enter>", [](FlightData& d) { d.startAltitude = 2000.0f; }},
      {"n7000<Enter>", [](FlightData& d) { d.cloudBase = 7000.0f; }},
      {"a2205<Enter>", [](FlightData& d) { d.thermalLift = 2205.0f; }},
      {"e5<Enter>", [](FlightData& d) { d.thermalSpacing = 5.0f; }},
      {"v5<Enter>", [](FlightData& d) { d.windSpeed = 5.0f; }},
      {"s20<Enter>", [](FlightData& d) { d.sinkBetweenThermals = 20.0f; }},
      {"g45<Enter>", [](FlightData& d) { d.goalDistance = 45.0f; }},
      {"b40<Enter>", [](FlightData& d) { apply_ballast(d, 40.0f); }},
  };
  for (const auto& c : cases) {
    Outcome run = run42("pg" + c.keys + "g", "course-change");
    ASSERT_EQ(run.status, 0) << run.err;
    const int last = run.last();
    EXPECT_EQ(run.row(last, 1), kCourseResultsTitle) << c.keys;
    auto want = course_rows_by_library(c.change);
    EXPECT_EQ(run.row(last, 20), want[0]) << c.keys;
    EXPECT_EQ(run.row(last, 21), want[1]) << c.keys;
    EXPECT_NE(run.row(last, 21), " temps minimum =   139.41 minutes") << c.keys;
  }
}

TEST(CourseScreens, ResultsAreKeptUntilAnInputChanges) {
  // A chosen speed is reset to the optimum by each search only: it shows
  // whether the results were computed again.
  const std::string toThirty = "ptv30<Enter>";
  {
    // The same lift again marks nothing stale: "t" goes straight to the
    // trajectory, still at 30 mph.
    Outcome run = run42(toThirty + "<Esc>a1205<Enter>t", "course-kept");
    ASSERT_EQ(run.status, 0) << run.err;
    const int last = run.last();
    EXPECT_EQ(run.row(last - 1, 1), kCourseSummaryTitle);
    EXPECT_EQ(run.row(last, 21), " Vitesse .... 30.0 mph  en   148.3 minutes  ( 6  cycles)");
  }
  {
    // "g" and back: the results screen redraws from the stored values.
    Outcome run = run42(toThirty + "gt", "course-kept-results");
    ASSERT_EQ(run.status, 0) << run.err;
    const int last = run.last();
    EXPECT_EQ(run.row(last - 1, 20), " vitesse optimum 34.0 mph");
    EXPECT_EQ(run.row(last, 21), " Vitesse .... 30.0 mph  en   148.3 minutes  ( 6  cycles)");
  }
  {
    // Another lift: computed again, the chosen speed is the optimum again.
    Outcome run = run42(toThirty + "<Esc>a1300<Enter>t", "course-recomputed");
    ASSERT_EQ(run.status, 0) << run.err;
    const int last = run.last();
    EXPECT_EQ(run.row(last, 21).substr(0, 22), " Vitesse .... " + run.row(last, 19).substr(14, 8));
  }
}

TEST(CourseScreens, ShownValuesStayRounded) {
  // The trajectory screen shows the optimum's time with one decimal and
  // keeps it so: back on the results screen the curve passes through 139.4.
  Outcome run = run42("pgtg", "course-rounded");
  ASSERT_EQ(run.status, 0) << run.err;
  auto has = [](const std::vector<std::string>& gfx, const std::string& entry) {
    return std::find(gfx.begin(), gfx.end(), entry) != gfx.end();
  };
  EXPECT_TRUE(has(run.gfx(3), "pset 34 139.40756"));
  EXPECT_TRUE(has(run.gfx(5), "pset 34 139.4"));
  EXPECT_FALSE(has(run.gfx(5), "pset 34 139.40756"));
  EXPECT_EQ(run.row(5, 21), " temps minimum =   139.41 minutes");
}

// ---- trajectory, barograph and data table after a course ------------------------

TEST(CourseTrajectory, DefaultTrajectoryAndBarograph) {
  Outcome run = run42("pgtx", "course-trajectory");
  ASSERT_EQ(run.status, 0) << run.err;
  for (int s : {4, 5}) {
    EXPECT_EQ(run.row(s, 2), pad(kWing, 51) + "Altitude   (  500 pi. )");
    EXPECT_EQ(run.row(s, 6), "   Ballast nul");
    EXPECT_EQ(run.row(s, 17), "   Parcours  60.0 milles");
    EXPECT_EQ(run.row(s, 18), "");
    EXPECT_EQ(run.row(s, 19), "   Optimum  @ 34.0 mph en   139.4 minutes  ( 6  cycles)");
    EXPECT_EQ(run.row(s, 20), "");
    EXPECT_EQ(run.row(s, 21), " Vitesse .... 34.0 mph  en   139.4 minutes  ( 6  cycles)");
    EXPECT_EQ(run.row(s, 22), "               derniere glissade de  6000  pieds @ 35.0 mph");
    EXPECT_EQ(run.row(s, 23), " D");
  }
  EXPECT_EQ(run.row(4, 1), trajectory_title("TRAJECTOIRE  course au but"));
  EXPECT_EQ(run.row(4, 24), "      (5 milles)");
  EXPECT_EQ(run.row(5, 1), trajectory_title("BAROGRAPHE  course au but"));
  EXPECT_EQ(run.row(5, 24), time_caption("   194.43"));

  // The chosen speed is the optimum: its path dotted, then the same path
  // solid over it. Six cycles: the first climb, six glides, five climbs.
  auto gfx = run.gfx(4);
  EXPECT_EQ(windows_of(gfx).back(), "window -0.5 0 60 6000");
  auto chosen = lines_of(gfx, "5555");
  auto solid = lines_of(gfx, "FFFF");
  ASSERT_EQ(chosen.size(), 12u);
  ASSERT_GE(solid.size(), 12u);
  std::vector<Line> optimum(solid.end() - 12, solid.end());
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(chosen[k].x1, optimum[k].x1);
    EXPECT_EQ(chosen[k].y2, optimum[k].y2);
  }
  EXPECT_EQ(gfx.back(), "line 50 6000 60 0 FFFF");  // the optimum is drawn last
  EXPECT_EQ(chosen[0].x1, 0.0f);
  EXPECT_EQ(chosen[0].y1, 1000.0f);
  EXPECT_EQ(chosen[0].y2, 6000.0f);
  EXPECT_EQ(chosen[1].x2, 10.0f);
  EXPECT_NEAR(chosen[1].y2, 194.1f, 0.1f);
  EXPECT_EQ(chosen[11].x2, 60.0f);
  EXPECT_EQ(chosen[11].y2, 0.0f);
  // The barograph: time across, 0 to the slowest flight.
  auto baro = run.gfx(5);
  EXPECT_EQ(windows_of(baro).back(), "window 0 0 194.43 6000");
  auto timed = lines_of(baro, "5555");
  ASSERT_EQ(timed.size(), 12u);
  EXPECT_EQ(timed[0].x2, 5.0f);
  EXPECT_NEAR(timed[11].x2, 139.408f, 2e-3f);
}

TEST(CourseTrajectory, ChosenSpeeds) {
  struct Case {
    std::string typed;
    std::string row21, row22, row23;
    int dotted;  // lines of the chosen path
    int beeps;
  };
  const std::vector<Case> cases = {
      // 30 mph (262 ft/min): glides of 20 min to 760 ft, six cycles, the
      // last from 760 ft at 35 mph after climbing to cloud base.
      {"30<Enter>", " Vitesse .... 30.0 mph  en   148.3 minutes  ( 6  cycles)",
       "               derniere glissade de  6000  pieds @ 35.0 mph", " D", 12, 0},
      // 40 mph arrives below the minimum altitude: only the optimum is drawn.
      {"40<Enter>", " Vitesse .... 40.0 mph    BUT INATTEIGNABLE @ cette vitesse", "", "", 0, 0},
      // 35.4 is taken as 35, which cannot reach the goal either.
      {"35.4", " Vitesse .... 35.0 mph    BUT INATTEIGNABLE @ cette vitesse", "", "", 0, 0},
      // Not in the polar: a beep, the screen drawn again unchanged.
      {"15<Enter>", " Vitesse .... 34.0 mph  en   139.4 minutes  ( 6  cycles)",
       "               derniere glissade de  6000  pieds @ 35.0 mph", " D", 12, 1},
      {"51<Enter>", " Vitesse .... 34.0 mph  en   139.4 minutes  ( 6  cycles)",
       "               derniere glissade de  6000  pieds @ 35.0 mph", " D", 12, 1},
      {"<Esc>", " Vitesse .... 34.0 mph  en   139.4 minutes  ( 6  cycles)",
       "               derniere glissade de  6000  pieds @ 35.0 mph", " D", 12, 0},
  };
  for (const auto& c : cases) {
    Outcome run = run42("pgtv" + c.typed, "course-chosen");
    ASSERT_EQ(run.status, 0) << run.err;
    const int last = run.last();
    EXPECT_EQ(run.row(last - 1, 25), "") << c.typed;  // the field opens over the speed
    EXPECT_EQ(run.row(last, 21), c.row21) << c.typed;
    EXPECT_EQ(run.row(last, 22), c.row22) << c.typed;
    EXPECT_EQ(run.row(last, 23), c.row23) << c.typed;
    EXPECT_EQ(static_cast<int>(lines_of(run.gfx(last), "5555").size()), c.dotted) << c.typed;
    EXPECT_EQ(beeps(run), c.beeps) << c.typed;
  }
  // The field of the choice is the four characters of the speed shown.
  Outcome field = run42("pgtv", "course-chosen-field");
  EXPECT_EQ(field.row(field.last(), 21), " Vitesse .... ____ mph  en   139.4 minutes  ( 6  cycles)");
}

TEST(CourseTrajectory, Keys) {
  // t on the trajectory and x on the barograph beep; the switch keeps the
  // chosen speed; "d" at an unreachable chosen speed beeps.
  Outcome run = run42("pgtv30<Enter>txtz", "course-trajectory-keys");
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = 8;  // after the choice
  EXPECT_EQ(run.row(s, 1), trajectory_title("TRAJECTOIRE  course au but"));
  EXPECT_EQ(run.row(s + 1, 1), trajectory_title("TRAJECTOIRE  course au but"));  // t beeped
  EXPECT_EQ(run.row(s + 2, 1), trajectory_title("BAROGRAPHE  course au but"));
  EXPECT_EQ(run.row(s + 2, 21), " Vitesse .... 30.0 mph  en   148.3 minutes  ( 6  cycles)");
  EXPECT_EQ(run.row(s + 3, 1), trajectory_title("TRAJECTOIRE  course au but"));
  EXPECT_EQ(beeps(run), 2);

  Outcome baro = run42("pgxx", "course-barograph-x");
  EXPECT_EQ(beeps(baro), 1);

  Outcome unreachable = run42("pgtv40<Enter>d", "course-trajectory-d");
  EXPECT_EQ(beeps(unreachable), 1);
  EXPECT_EQ(unreachable.rows(unreachable.last()), unreachable.rows(unreachable.last() - 1));

  // g: the results screen (menuKey g), not computed again; Esc: the summary,
  // then the menu.
  Outcome back = run42("pgtg<Esc>t<Esc><Esc>", "course-trajectory-back");
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.row(5, 1), kCourseResultsTitle);
  EXPECT_EQ(back.row(6, 1), kCourseSummaryTitle);
  EXPECT_EQ(back.row(7, 1), trajectory_title("TRAJECTOIRE  course au but"));
  EXPECT_EQ(back.row(8, 1), kCourseSummaryTitle);
  EXPECT_EQ(back.row(9, 20), kMenuCourseLine);
}

TEST(CourseTrajectory, StaleResultsOnTheWayToTheTrajectory) {
  // "t" and "x" on the summary with stale results compute them and go on to
  // the graph without drawing the results screen.
  for (const std::string key : {"t", "x"}) {
    Outcome run = run42("p" + key, "course-stale-" + key);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.screens(), 3);
    EXPECT_EQ(run.row(3, 1), trajectory_title(key == "t" ? "TRAJECTOIRE  course au but" : "BAROGRAPHE  course au but"));
    EXPECT_EQ(run.row(3, 19), "   Optimum  @ 34.0 mph en   139.4 minutes  ( 6  cycles)");
  }
}

TEST(CourseTrajectory, DataTable) {
  Outcome run = run42("pgtdk", "course-table");
  ASSERT_EQ(run.status, 0) << run.err;
  const int t = 5;
  EXPECT_EQ(run.row(t, 1), "         DONNEES de la TRAJECTOIRE  @  34  mph    BUT  60  milles");
  EXPECT_EQ(run.row(t, 2), "Ascendance  1205 pi./min. Espace de  10 milles.Vent nul.Sink nul");
  EXPECT_EQ(run.row(t, 3), " cycle       distance     altitude        temps");
  EXPECT_EQ(run.row(t, 4), "             milles         pieds        minutes");
  EXPECT_EQ(run.row(t, 5), "               0             1000          0");
  // 34 mph: glides of 600 / 34 = 17.647 min to 194.1177 ft, climbs of
  // 5.806 min; the last cycle climbs at 50 miles and glides at 35 mph.
  EXPECT_EQ(run.row(t, 6), zones({"1", "0", "6000", "5"}));
  EXPECT_EQ(run.row(t, 7), zones({"", "10", "194.1177", "22.64706"}));
  EXPECT_EQ(run.row(t, 8), zones({"2", "10", "6000", "28.45294"}));
  EXPECT_EQ(run.row(t, 16), zones({"6", "50", "6000", "122.2647"}));
  EXPECT_EQ(run.row(t, 17), zones({"", "60", "0", "139.4076"}));
  EXPECT_EQ(run.row(t, 18), "");
  EXPECT_EQ(run.row(t, 25), "  taper une touche pour continuer");
  // Any key: back to the same view.
  EXPECT_EQ(run.row(t + 1, 1), trajectory_title("TRAJECTOIRE  course au but"));
  EXPECT_EQ(run.screens(), t + 1);

  Outcome baro = run42("pgxdk", "course-table-baro");
  EXPECT_EQ(baro.row(6, 1), trajectory_title("BAROGRAPHE  course au but"));
}

TEST(CourseTrajectory, DataTableOfManyCyclesPages) {
  // Thermals every 5 miles: 43 mph (588 ft/min) glides 6.977 min to 1897.7
  // ft and climbs back in 4.102 min, 11.079 min a cycle after the first
  // climb of 5 min; 11 cycles. Cycle 9 tops out at 40 miles at 5 + 8 x
  // 11.079 = 93.63 min.
  const std::string toTable = "pe5<Enter>gtd";
  Outcome run = run42(toTable + "kk", "course-table-pages");
  ASSERT_EQ(run.status, 0) << run.err;
  const int first = run.last() - 2;  // the pause, the second page, the trajectory
  EXPECT_EQ(run.row(first, 1), "         DONNEES de la TRAJECTOIRE  @  43  mph    BUT  60  milles");
  EXPECT_EQ(run.row(first, 2), "Ascendance  1205 pi./min. Espace de   5 milles.Vent nul.Sink nul");
  EXPECT_EQ(run.row(first, 6), zones({"1", "0", "6000", "5"}));
  EXPECT_EQ(run.row(first, 20), zones({"8", "35", "6000", "82.55349"}));
  EXPECT_EQ(run.row(first, 21), zones({"", "40", "1897.674", "89.53024"}));
  EXPECT_EQ(run.row(first, 22), "");
  EXPECT_EQ(run.row(first, 25), "  taper une touche pour continuer");
  // The second page: the heads again, then cycles 9 to 11.
  const int second = first + 1;
  EXPECT_EQ(run.row(second, 1), run.row(first, 1));
  EXPECT_EQ(run.row(second, 4), "             milles         pieds        minutes");
  EXPECT_EQ(run.row(second, 5), zones({"9", "40", "6000", "93.63256"}));
  EXPECT_EQ(run.row(second, 9), zones({"11", "50", "6000", "115.7907"}));
  EXPECT_EQ(run.row(second, 10), zones({"", "60", "0", "132.9336"}));
  EXPECT_EQ(run.row(second, 25), "  taper une touche pour continuer");
  EXPECT_EQ(run.row(run.last(), 1), trajectory_title("TRAJECTOIRE  course au but"));

  // Esc at the pause: straight back to the trajectory.
  Outcome esc = run42(toTable + "<Esc>", "course-table-esc");
  ASSERT_EQ(esc.status, 0) << esc.err;
  EXPECT_EQ(esc.row(esc.last() - 1, 25), "  taper une touche pour continuer");
  EXPECT_EQ(esc.row(esc.last() - 1, 21), zones({"", "40", "1897.674", "89.53024"}));
  EXPECT_EQ(esc.row(esc.last(), 1), trajectory_title("TRAJECTOIRE  course au but"));
}

TEST(CourseTrajectory, ConditionsLineOfTheTable) {
  // A headwind (an X-C flight still ends somewhere) and sinking air: 87
  // characters, the line runs on into row 3.
  Outcome run = run42("xv-12s50<Enter>gtd", "xc-table-conditions");
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string line = "Ascendance  1205 pi./min. Espace de  10 milles.Vent  12 mph de face.Sink    50 pi./min.";
  EXPECT_EQ(run.row(run.last(), 2), line.substr(0, 80));
  EXPECT_EQ(run.row(run.last(), 3), line.substr(80));
  EXPECT_EQ(run.row(run.last(), 4), " cycle       distance     altitude        temps");

  Outcome up = run42("pv5<Enter>s-50<Enter>gtd", "course-table-up");
  ASSERT_EQ(up.status, 0) << up.err;
  const std::string upLine =
      "Ascendance  1205 pi./min. Espace de  10 milles.Vent   5 mph de dos.Sink   -50 pi./min. UP";
  EXPECT_EQ(up.row(up.last(), 2), upLine.substr(0, 80));
  EXPECT_EQ(up.row(up.last(), 3), upLine.substr(80));
}

// ---- X-C distance -----------------------------------------------------------------

TEST(XcScreens, DefaultSummaryAndResults) {
  Outcome run = run42("xg", "xc-default");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(2, 1), kXcSummaryTitle);
  EXPECT_EQ(run.row(2, 2), kWing);
  EXPECT_EQ(run.row(2, 17), "Minutes d'activite thermique   1 minutes");
  EXPECT_EQ(run.row(2, 18), "");
  EXPECT_EQ(run.row(2, 19), "");
  EXPECT_EQ(run.row(2, 20), "Graphique : distance parcourue / vitesse entre les thermiques");
  EXPECT_EQ(run.row(2, 21), "Trajectoire  XC");
  EXPECT_EQ(run.row(2, 22), "X- Barographe  XC");
  EXPECT_EQ(run.row(2, 23), "  Variation : <Ctrl>Ballast");
  EXPECT_EQ(run.row(2, 24), "");
  EXPECT_EQ(run.row(2, 25), kChoose);

  EXPECT_EQ(run.row(3, 1), kXcResultsTitle);
  EXPECT_EQ(run.row(3, 2), pad(kWing, 40) + "...ALTITUDE MINIMUM...( 500 pi. )");
  EXPECT_EQ(run.row(3, 18), "");
  EXPECT_EQ(run.row(3, 19), "  optimum     11.87 milles @ 26.0 mph  en   32.4 minutes  (  1 cycles )");
  EXPECT_EQ(run.row(3, 20), "");  // the final glide is flown at 26 mph too
  EXPECT_EQ(run.row(3, 24), kSpeedCaption);

  auto gfx = run.gfx(3);
  auto windows = windows_of(gfx);
  ASSERT_EQ(windows.size(), 3u);
  // Altitudes up to the highest arrival, 946.2 ft at 26 mph; distances from
  // the shortest flight (50 mph, 5.682 miles) to the rounded optimum.
  EXPECT_EQ(windows[1], "window 16 0 55 946.1538");
  EXPECT_EQ(windows[2], "window 16 5.681818 55 11.87");
  auto it = std::find(gfx.begin(), gfx.end(), windows[2]);
  std::vector<std::string> axis(it + 1, it + 6);
  EXPECT_EQ(axis, (std::vector<std::string>{"line 54 0 52 0 FFFF", "line 54 5 53.5 5 FFFF", "line 54 10 53 10 FFFF",
                                            "line 54 0 54 11.87 1111", "line 54 6.0256057 54 11.87 FFFF"}));
  // The distance curve from 21 to 50 mph, then the mark: (11.87 - 5.682) /
  // 25 = 0.2475 either side of the optimum.
  auto curve = lines_of(std::vector<std::string>(it + 6, gfx.end()), "FFFF");
  ASSERT_EQ(curve.size(), 30u);
  EXPECT_EQ(curve[4].x1, 26.0f);  // the first line goes back from 22 mph
  EXPECT_NEAR(curve[4].y1, 11.8721f, 1e-3f);
  EXPECT_EQ(gfx.back(), "line 26 12.117527 26 11.622473 FFFF");
  // The altitude curve leaves out speeds without data: none before 21 mph.
  EXPECT_EQ(count_prefix(gfx, "pset 21 114.28"), 1);
  EXPECT_EQ(count_prefix(gfx, "pset 20 "), 0);
}

TEST(XcScreens, FromVoli41ThroughTheHandOver) {
  fs::path dir = fresh_dir("xc-handover");
  put_working_file(dir);
  Outcome run = run_headless("voli41", "xg<Esc><Esc>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.events()[3], "program voli42");
  EXPECT_EQ(run.row(2, 1), kXcSummaryTitle);
  EXPECT_EQ(run.row(3, 19), "  optimum     11.87 milles @ 26.0 mph  en   32.4 minutes  (  1 cycles )");
  EXPECT_EQ(run.row(4, 1), kXcSummaryTitle);
  EXPECT_EQ(run.row(5, 19), "X-C distance");
}

TEST(XcScreens, SummaryKeys) {
  struct Case {
    std::string key;
    std::string next;
    int nextRow;
  };
  const std::vector<Case> cases = {
      {"g", kXcResultsTitle, 1},
      {"<Space>", kXcResultsTitle, 1},
      {"t", trajectory_title("TRAJECTOIRE  XC"), 1},
      {"x", trajectory_title("BAROGRAPHE  XC"), 1},
      {"<Esc>", "                           VOLIREX 1.1", 1},
      {"d", " inscrire l'altitude du depart", 25},
      {"n", " inscrire l'altitude de la base des nuages", 25},
      {"b", "    inscrire le poids du ballast en lb ET CHANGER LA POLAIRE", 25},
      {"a", " inscrire le taux d'ascendance des thermiques ( LIFT ) en pi./min.", 25},
      {"e", " inscrire la distance entre les thermiques", 25},
      {"v", " inscrire la vitesse du vent horizontal ( - de face )  en mph", 25},
      {"s", " inscrire le taux de descendance (SINK) entre les thermiques en pi./min.", 25},
      {"m", " inscrire le temps d'activite thermique apres laquelle l'ascendance est nulle", 25},
  };
  for (const auto& c : cases) {
    Outcome run = run42("x" + c.key, "xc-summary-key");
    ASSERT_EQ(run.status, 0) << run.err;
    ASSERT_EQ(run.screens(), 3) << c.key;
    EXPECT_EQ(run.row(3, c.nextRow), c.next) << c.key;
    EXPECT_EQ(beeps(run), 0) << c.key;
  }
  Outcome wrong = run42("xp<C-a>", "xc-summary-wrong");
  EXPECT_EQ(beeps(wrong), 2);
  EXPECT_EQ(wrong.rows(2), wrong.rows(4));
  Outcome prompt = run42("xm30<Enter>", "xc-summary-prompt");
  EXPECT_EQ(prompt.row(prompt.last(), 17), "Minutes d'activite thermique  30 minutes");
}

TEST(XcScreens, ResultsKeys) {
  struct Case {
    std::string key, status, next;
  };
  const std::vector<Case> cases = {
      {"d", " inscrire l'altitude du depart", kXcSummaryTitle},
      {"n", " inscrire l'altitude de la base des nuages", kXcSummaryTitle},
      {"b", "    inscrire le poids du ballast en lb ET CHANGER LA POLAIRE", kXcSummaryTitle},
      {"a", " inscrire le taux d'ascendance des thermiques ( LIFT ) en pi./min.", kXcSummaryTitle},
      {"e", " inscrire la distance entre les thermiques", kXcSummaryTitle},
      {"v", " inscrire la vitesse du vent horizontal ( - de face )  en mph", kXcSummaryTitle},
      {"s", " inscrire le taux de descendance (SINK) entre les thermiques en pi./min.", kXcSummaryTitle},
      {"m", " inscrire le temps d'activite thermique apres laquelle l'ascendance est nulle", kXcSummaryTitle},
      {"t", "", trajectory_title("TRAJECTOIRE  XC")},
      {"x", "", trajectory_title("BAROGRAPHE  XC")},
      {"<Esc>", "", kXcSummaryTitle},
  };
  for (const auto& c : cases) {
    Outcome run = run42("xg" + c.key + (c.status.empty() ? "" : "<Esc>"), "xc-results-key");
    ASSERT_EQ(run.status, 0) << run.err;
    const int last = run.last();
    if (!c.status.empty()) {
      EXPECT_EQ(run.row(last - 1, 25), c.status) << c.key;
    }
    EXPECT_EQ(run.row(last, 1), c.next) << c.key;
    EXPECT_EQ(beeps(run), 0) << c.key;
  }
  // "g" is no key here; the optimum mark is drawn again before the next wait.
  Outcome wrong = run42("xgg", "xc-results-wrong");
  EXPECT_EQ(beeps(wrong), 1);
  EXPECT_EQ(wrong.rows(3), wrong.rows(4));
  auto again = wrong.gfx(4);
  EXPECT_EQ(again.size(), wrong.gfx(3).size() + 1);
  EXPECT_EQ(again.back(), "line 26 12.117527 26 11.622473 FFFF");
}

std::string xc_row_by_library(Change change) {
  FlightData d;
  set_defaults(d);
  Display scratch;
  d.screenMode = "x";
  change(d);
  draw_parameter_panel(scratch, d, 0.0f);
  simulate_xc_distance(d, nullptr);
  OptimumResults r;
  find_xc_optimum(d, r);
  const int o = idx(r.optimumIndex);
  return "  optimum " + format_fixed_value(9.0f, 2.0f, r.optimumDistance) + " milles @ " +
         format_fixed_value(4.0f, 1.0f, r.optimumSpeed) + " mph  en " +
         format_fixed_value(6.0f, 1.0f, d.flightTimeTable[o]) + " minutes  (" +
         format_fixed_value(3.0f, 0.0f, d.cycleCountTable[o] - d.finalLegCodeTable[o]) + " cycles )";
}

TEST(XcScreens, ConditionChangesRecompute) {
  struct Case {
    std::string keys;
    Change change;
  };
  const std::vector<Case> cases = {
      {"m60<Enter>", [](FlightData& d) { d.thermalMinutes = 60.0f; }},
      {"d2000<Enter>", [](FlightData& d) { d.startAltitude = 2000.0f; }},
      {"n4500<Enter>", [](FlightData& d) { d.cloudBase = 4500.0f; }},
      {"a600<Enter>m90<Enter>", [](FlightData& d) { d.thermalLift = 600.0f; d.thermalMinutes = 90.0f; }},
      {"e3<Enter>m20<Enter>", [](FlightData& d) { d.thermalSpacing = 3.0f; d.thermalMinutes = 20.0f; }},
      {"v10<Enter>", [](FlightData& d) { d.windSpeed = 10.0f; }},
      {"s100<Enter>", [](FlightData& d) { d.sinkBetweenThermals = 100.0f; }},
      {"b40<Enter>", [](FlightData& d) { apply_ballast(d, 40.0f); }},
  };
  for (const auto& c : cases) {
    // The first key goes to the results screen, later ones to the summary.
    Outcome run = run42("xg" + c.keys + "g", "xc-change");
    ASSERT_EQ(run.status, 0) << run.err;
    const int last = run.last();
    EXPECT_EQ(run.row(last, 1), kXcResultsTitle) << c.keys;
    EXPECT_EQ(run.row(last, 19), xc_row_by_library(c.change)) << c.keys;
    EXPECT_NE(run.row(last, 19), "  optimum     11.87 milles @ 26.0 mph  en   32.4 minutes  (  1 cycles )") << c.keys;
  }
}

TEST(XcScreens, EveryGlideEndsOnTheGround) {
  // Thermals every 20 miles: no speed reaches the next one, every flight is
  // one climb and one glide from cloud base to the ground (code 0), so the
  // one climb is counted: 26 mph flies 6000 / 219 = 27.40 min over 11.87
  // miles, 32.4 min in all. The shortest flight is 50 mph's 5.682 miles.
  Outcome run = run42("xe20<Enter>g", "xc-ground");
  ASSERT_EQ(run.status, 0) << run.err;
  const int last = run.last();
  EXPECT_EQ(run.row(last, 19), "  optimum     11.87 milles @ 26.0 mph  en   32.4 minutes  (  1 cycles )");
  auto windows = windows_of(run.gfx(last));
  // No speed arrived anywhere: the altitude scale falls back to 100 ft.
  EXPECT_EQ(windows[1], "window 16 0 55 100");
  EXPECT_EQ(windows[2], "window 16 5.681818 55 11.87");
}

TEST(XcScreens, NoNetClimb) {
  // Lift 205 against a least sink of 205: no climb, every speed glides once
  // from the start. The best is 26 mph at 10.45: 1000 x 10.4475 / 5280 =
  // 1.98 miles in 1000 / 219 = 4.6 min, no climb counted, no other final speed.
  Outcome run = run42("xa205<Enter>g", "xc-no-climb");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(run.last(), 19), "  optimum      1.98 milles @ 26.0 mph  en    4.6 minutes  (  0 cycles )");
  EXPECT_EQ(run.row(run.last(), 20), "");
}

TEST(XcScreens, EachRunMakesTheOtherStale) {
  // Course, then X-C, then the course trajectory: computed again for the
  // course, not shown from the X-C tables.
  Outcome run = run42("pg<Esc><Esc>xg<Esc><Esc>pt", "xc-course-stale");
  ASSERT_EQ(run.status, 0) << run.err;
  const int last = run.last();
  EXPECT_EQ(run.row(last - 4, 19), "  optimum     11.87 milles @ 26.0 mph  en   32.4 minutes  (  1 cycles )");
  EXPECT_EQ(run.row(last, 1), trajectory_title("TRAJECTOIRE  course au but"));
  EXPECT_EQ(run.row(last, 19), "   Optimum  @ 34.0 mph en   139.4 minutes  ( 6  cycles)");
  // And the other way: X-C again after the course run.
  Outcome back = run42("pg<Esc><Esc>xt", "xc-after-course");
  EXPECT_EQ(back.row(back.last(), 19), "    optimum   26.0 mph      11.87 milles  en   32.4 minutes  (  1 cycles)");
}

TEST(XcScreens, NoFlightAndCycleLimit) {
  // Rising air of 1000 ft/min between thermals: no speed can fly.
  Outcome none = run42("xs-1000gt", "xc-impossible");
  ASSERT_EQ(none.status, 0) << none.err;
  const int r = none.last() - 1;
  EXPECT_EQ(none.row(r, 1), kXcResultsTitle);
  EXPECT_EQ(none.row(r, 19), "");
  EXPECT_EQ(none.row(r, 20), "   X - C  IMPOSSIBLE");
  EXPECT_EQ(none.row(r, 24), "");
  EXPECT_EQ(windows_of(none.gfx(r)).size(), 1u);
  // "t": the trajectory refuses and the results screen comes back as it was.
  EXPECT_EQ(none.rows(r + 1), none.rows(r));
  EXPECT_EQ(none.gfx(r + 1), none.gfx(r));
  EXPECT_EQ(beeps(none), 0);

  // Thermals every 5 miles for 999 minutes: more than 50 cycles.
  Outcome limit = run42("xe5<Enter>m999<Enter>tx", "xc-limit");
  ASSERT_EQ(limit.status, 0) << limit.err;
  const int l = limit.last() - 1;
  EXPECT_EQ(limit.row(l, 1), kXcResultsTitle);
  EXPECT_EQ(limit.row(l, 19), " X - C  INCALCULABLE car besoin de plus que  50  cycles");
  EXPECT_EQ(limit.row(l, 20), "");
  EXPECT_EQ(windows_of(limit.gfx(l)).size(), 1u);
  EXPECT_EQ(limit.rows(l + 1), limit.rows(l));
}

TEST(XcScreens, OneSpeedWithData) {
  // Only 26 mph has data, so it is also the least sink: climbs at 1205 - 219
  // = 986 ft/min, the first one 5.071 min. X-C: its distance is the greatest
  // and the smallest, so the distance scale starts at 0; 5.071 + 23.077 +
  // 946.15 / 219 = 32.47 min. Course: five glides of 23.077 min to 946.15
  // ft, four climbs of 5.1256 min, then a climb to 505.38 x 10 = 5053.8 ft
  // (4.166 min) and the last glide: 168.20 min; the one reachable speed
  // doubles the time scale.
  auto onePoint = [](FlightData& d) {
    for (int i = 1; i <= kSpeedSlots; ++i)
      if (i != 11) d.sinkTable[i] = 0.0f;
  };
  Outcome xc = run42("xg", "xc-one-speed", onePoint);
  ASSERT_EQ(xc.status, 0) << xc.err;
  EXPECT_EQ(xc.row(3, 19), "  optimum     11.87 milles @ 26.0 mph  en   32.5 minutes  (  1 cycles )");
  EXPECT_EQ(windows_of(xc.gfx(3))[2], "window 16 0 55 11.87");
  EXPECT_EQ(lines_of(xc.gfx(3), "FFFF").back().y1, 11.87f + 11.87f / 25.0f);

  Outcome course = run42("pg", "course-one-speed", onePoint);
  ASSERT_EQ(course.status, 0) << course.err;
  EXPECT_EQ(course.row(3, 20), " vitesse optimum 26.0 mph");
  EXPECT_EQ(course.row(3, 21), " temps minimum =   168.20 minutes");
  EXPECT_EQ(course.row(3, 22), " 6  cycles.  Derniere glissade de  10.0 milles @ 26.0 mph");
  auto w = window_values(windows_of(course.gfx(3))[2]);
  ASSERT_EQ(w.size(), 4u);
  EXPECT_EQ(w[1], 168.2f - 5.0f);
  EXPECT_NEAR(w[3], 2.0f * 168.2009f, 2e-3f);
  // One point of the time curve and no line to its neighbours.
  EXPECT_EQ(count_prefix(course.gfx(3), "pset 26 168.20"), 1);
  for (const Line& l : lines_of(course.gfx(3), "FFFF")) EXPECT_NE(l.x1 + l.x2, 26.0f + 27.0f);
}

// ---- trajectory, barograph and data table after an X-C run ------------------------

TEST(XcTrajectory, DefaultTrajectoryAndBarograph) {
  Outcome run = run42("xgtx", "xc-trajectory");
  ASSERT_EQ(run.status, 0) << run.err;
  for (int s : {4, 5}) {
    EXPECT_EQ(run.row(s, 17), "   Minutes d'activite thermique   1 minutes");
    EXPECT_EQ(run.row(s, 19), "    optimum   26.0 mph      11.87 milles  en   32.4 minutes  (  1 cycles)");
    EXPECT_EQ(run.row(s, 20), "");
    EXPECT_EQ(run.row(s, 21), "Vitesse ....  26.0 mph      11.87 milles  en   32.4 minutes  (  1 cycles)");
    EXPECT_EQ(run.row(s, 22), "");
    EXPECT_EQ(run.row(s, 23), "D");
  }
  EXPECT_EQ(run.row(4, 1), trajectory_title("TRAJECTOIRE  XC"));
  EXPECT_EQ(run.row(4, 24), "      (5 milles)");
  EXPECT_EQ(run.row(5, 1), trajectory_title("BAROGRAPHE  XC"));
  EXPECT_EQ(run.row(5, 24), time_caption("    34.14"));
  // First climb, glide to 946.2 ft at 10 miles, the final glide's start
  // there and the glide to the ground at 11.87 miles.
  auto gfx = run.gfx(4);
  EXPECT_EQ(windows_of(gfx).back(), "window -0.5 0 11.87 6000");
  auto chosen = lines_of(gfx, "5555");
  ASSERT_EQ(chosen.size(), 4u);
  EXPECT_EQ(chosen[1].x2, 10.0f);
  EXPECT_NEAR(chosen[1].y2, 946.15f, 0.01f);
  EXPECT_NEAR(chosen[3].x2, 11.8721f, 1e-3f);
  EXPECT_EQ(chosen[3].y2, 0.0f);
  // The barograph marks the end of the thermal activity at 1 minute.
  auto baro = run.gfx(5);
  EXPECT_EQ(windows_of(baro).back(), "window 0 0 34.14 6000");
  EXPECT_EQ(baro.back(), "line 1 0 1 6000 F0F0");
  EXPECT_EQ(lines_of(baro, "5555").size(), 4u);
}

TEST(XcTrajectory, ActivityEndOutsideTheTimeScale) {
  // With 999 minutes of activity and thermals every 20 miles, every flight
  // ends on the ground long before: the line stays at 999 minutes.
  Outcome run = run42("xe20<Enter>m999<Enter>x", "xc-activity-end");
  ASSERT_EQ(run.status, 0) << run.err;
  auto baro = run.gfx(run.last());
  EXPECT_EQ(baro.back(), "line 999 0 999 6000 F0F0");
  auto w = window_values(windows_of(baro).back());
  ASSERT_EQ(w.size(), 4u);
  EXPECT_LT(w[2], 999.0f);
}

TEST(XcTrajectory, ChosenSpeeds) {
  struct Case {
    std::string typed, row21, row22, row23;
    int dotted;
  };
  const std::vector<Case> cases = {
      // 35 mph reaches the next thermal at 0 ft: one climb, one glide to the
      // ground, 10 miles in 5 + 6000 / 350 = 22.14 min.
      {"35<Enter>", "Vitesse ....  35.0 mph      10.00 milles  en   22.1 minutes  (  1 cycles)", "", "D", 2},
      // 21 mph arrives at 114.3 ft and glides on at 26 mph: 0.226 miles.
      {"21<Enter>", "Vitesse ....  21.0 mph      10.23 milles  en   34.1 minutes  (  1 cycles)",
       "     finale @ 26.0 mph", "D", 4},
      // No data at 18 mph: no flight, no graph.
      {"18<Enter>", "Vitesse ....  18.0 mph IMPOSSIBLE", "", "", 0},
  };
  for (const auto& c : cases) {
    Outcome run = run42("xgtv" + c.typed, "xc-chosen");
    ASSERT_EQ(run.status, 0) << run.err;
    const int last = run.last();
    EXPECT_EQ(run.row(last, 21), c.row21) << c.typed;
    EXPECT_EQ(run.row(last, 22), c.row22) << c.typed;
    EXPECT_EQ(run.row(last, 23), c.row23) << c.typed;
    EXPECT_EQ(static_cast<int>(lines_of(run.gfx(last), "5555").size()), c.dotted) << c.typed;
  }
  Outcome none = run42("xgtv18<Enter>", "xc-chosen-none");
  EXPECT_EQ(windows_of(none.gfx(none.last())).size(), 1u);
}

TEST(XcTrajectory, KeysAndTable) {
  // The switch keeps the chosen speed; g: the results, redrawn; Esc: the
  // X-C summary.
  Outcome run = run42("xgtv21<Enter>xtgt<Esc><Esc>", "xc-trajectory-keys");
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = 9;
  EXPECT_EQ(run.row(s, 1), trajectory_title("BAROGRAPHE  XC"));
  EXPECT_EQ(run.row(s, 21), "Vitesse ....  21.0 mph      10.23 milles  en   34.1 minutes  (  1 cycles)");
  EXPECT_EQ(run.row(s + 1, 1), trajectory_title("TRAJECTOIRE  XC"));
  EXPECT_EQ(run.row(s + 2, 1), kXcResultsTitle);
  EXPECT_EQ(run.row(s + 3, 21), "Vitesse ....  21.0 mph      10.23 milles  en   34.1 minutes  (  1 cycles)");
  EXPECT_EQ(run.row(s + 4, 1), kXcSummaryTitle);
  EXPECT_EQ(run.row(s + 5, 19), "X-C distance");
  EXPECT_EQ(beeps(run), 0);

  Outcome wrong = run42("xgttz", "xc-trajectory-wrong");
  EXPECT_EQ(beeps(wrong), 2);

  // The table of an X-C flight: the activity minutes in the title.
  Outcome table = run42("xgtdk", "xc-table");
  ASSERT_EQ(table.status, 0) << table.err;
  EXPECT_EQ(table.row(5, 1), "         DONNEES de la TRAJECTOIRE  @  26  mph   X-C en  1  minutes d'activite");
  EXPECT_EQ(table.row(5, 5), "               0             1000          0");
  EXPECT_EQ(table.row(5, 6), zones({"1", "0", "6000", "5"}));
  EXPECT_EQ(table.row(5, 7), zones({"", "10", "946.1538", "28.07692"}));
  EXPECT_EQ(table.row(5, 8), zones({"2", "10", "946.1538", "28.07692"}));
  EXPECT_EQ(table.row(5, 9), zones({"", "11.87215", "0", "32.39726"}));
  EXPECT_EQ(table.row(6, 1), trajectory_title("TRAJECTOIRE  XC"));

  // "d" opens the table even for a speed without a flight.
  Outcome noFlight = run42("xgtv18<Enter>d", "xc-table-no-flight");
  EXPECT_EQ(noFlight.row(noFlight.last(), 1).substr(0, 42), "         DONNEES de la TRAJECTOIRE  @  18 ");
}

}  // namespace
}  // namespace vx::test
