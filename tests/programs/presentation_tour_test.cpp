// A tour of every screen of the three programs in English and in metric
// units: the same screens as in French, none of the catalogue's French
// texts left on them, the keys the same letters, every figure the imperial
// one converted; and the fields taking metric entries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>

#include "console/language.h"
#include "console/units.h"
#include "model/polar.h"
#include "e2e.h"
#include "platform/cp437.h"

namespace vx::test {
namespace {

// voli40's title, voli41's menu and each of its screens, the ring's three,
// save, recovery (a drive's list too) and a disk error, then voli42's course to goal (results,
// trajectory, its table), X-C distance with its ballast variation, and quit.
const std::string kTour =
    "x" "d<Esc>" "t<Esc>" "f<Esc>" "v+<Esc>" "ogda<Esc><Esc>" "s<Esc>" "ra:<Enter><Esc>" "rnofile<Enter>k"
    "pgtd<Esc><Esc><Esc>" "x<C-b>k<Esc>" "q";

std::vector<std::string> all_rows(const Outcome& run) {
  std::vector<std::string> rows;
  for (int n = 1; n <= run.screens(); ++n)
    for (const std::string& r : run.rows(n)) rows.push_back(r);
  return rows;
}

TEST(EnglishTour, EveryScreenInEnglishWithTheSameKeys) {
  const Outcome fr = run_headless("voli40", kTour, fresh_dir("tour-fr"));
  const Outcome en = run_headless("voli40", kTour, fresh_dir("tour-en"), {{"VOLIREX_LANG", "en"}});
  ASSERT_EQ(fr.status, 0) << fr.err;
  ASSERT_EQ(en.status, 0) << en.err;
  EXPECT_EQ(en.err, "");
  // The same keys lead through the same screens.
  ASSERT_EQ(en.screens(), fr.screens());
  EXPECT_EQ(en.events(), fr.events());

  const auto rows = all_rows(en);
  const auto french_rows = all_rows(fr);
  ASSERT_TRUE(set_language("en"));
  int seen_in_french = 0;
  for (const CatalogueText& t : catalogue_of("en")) {
    // Short texts ("en", " D") are parts of English words too.
    std::string french = t.french;
    french.erase(0, french.find_first_not_of(' '));
    french.erase(french.find_last_not_of(' ') + 1);
    if (french.size() < 6 || t.text.find(french) != std::string::npos) continue;
    const std::string french_utf8 = cp437_to_utf8(french);
    for (const std::string& r : rows) EXPECT_EQ(r.find(french_utf8), std::string::npos) << "French left: " << r;
    seen_in_french += std::any_of(french_rows.begin(), french_rows.end(),
                                  [&](const std::string& r) { return r.find(french_utf8) != std::string::npos; });
  }
  ASSERT_TRUE(set_language("fr"));
  // The tour shows most of the catalogue, so the check above means something.
  EXPECT_GT(seen_in_french, 100);

  // The menu of voli41 (screen 2) and the cruise panel, row by row: a key
  // letter that does not begin its word stands apart in brackets.
  EXPECT_EQ(en.row(2, 4), "[A] wing Sensor 510 X vg");
  EXPECT_EQ(en.row(2, 6), "              minimum sink = -205.00 ft/min @  22  mph");
  EXPECT_EQ(en.row(2, 8), "[C] load 200 lb");
  EXPECT_EQ(en.row(2, 13), "[T] polar plot");
  EXPECT_EQ(en.row(2, 14), "[F] L/D over ground");
  EXPECT_EQ(en.row(2, 20), "[P] course to goal.");
  EXPECT_EQ(en.row(2, 25), "  type the first letter of the line you choose");
  const int cruise = 9;
  EXPECT_EQ(en.row(cruise, 8), "[N] cloud base  6000 feet");
  EXPECT_EQ(en.row(cruise, 13), "[E] spacing  10 miles");
  EXPECT_EQ(en.row(cruise, 14), "[V] wind 0");
  EXPECT_EQ(en.row(cruise, 15), "Sink 0");
}

// Each field opens over its value, just after the English word, which is
// longer than the French one: the field's first underscore where the value
// began on the screen before, the word left whole.
TEST(EnglishTour, EveryFieldOpensOverItsValueAfterTheEnglishWord) {
  struct Case {
    std::string keys;  // up to the key that opens the field
    int row;
    std::string word;
    std::size_t gap = 0;  // columns between the word and the field, as in French
  };
  const Case cases[] = {
      {"xc", 8, "[C] load "},          {"xa", 4, "[A] wing "},           {"xvn", 8, "[N] cloud base "},
      {"xve", 13, "[E] spacing "},     {"xvv", 14, "[V] wind "},         {"xpd", 9, "Departure "},
      {"xpp", 17, "[P] goal "},        {"xpv", 14, "[V] wind "},         {"xogae", 4, "[E] scale ", 1},
  };
  for (const Case& c : cases) {
    const Outcome en = run_headless("voli40", c.keys, fresh_dir("field-en"), {{"VOLIREX_LANG", "en"}});
    ASSERT_EQ(en.status, 0) << en.err;
    const std::string before = en.row(en.last() - 1, c.row), field = en.row(en.last(), c.row);
    EXPECT_EQ(before.substr(0, c.word.size()), c.word) << c.keys << ": " << before;
    EXPECT_EQ(field.substr(0, c.word.size()), c.word) << c.keys << ": " << field;
    EXPECT_EQ(field.find('_'), c.word.size() + c.gap) << c.keys << ": " << field;
  }
}

// Rows that English says otherwise than word for word, each beside the
// French row of the same keys, which stays as it is: a missing file named as
// missing rather than as a fault of the disk, a library wing's name, and the
// X-C screen's one minute of activity and one cycle in the singular.
TEST(EnglishTour, RowsThatEnglishSaysItsOwnWay) {
  struct Case {
    std::string keys;
    int row;
    std::string english, french;
  };
  const Case cases[] = {
      {"xrnothere<Enter>", 24, "File not found: NOTHERE.VLX", "ERREUR DISQUE en recuperant"},
      {"xrnothere<Enter>", 25, "  press a key to go on", "FICHIER INTROUVABLE.   taper une touche pour continuer"},
      {"xrl:class3<Enter>", 4, "[A] wing Class 3 hang glider", "Aile Delta classe 3"},
      {"xxg", 17, "Minutes of thermal activity    1 minute", "Minutes d'activite thermique   1 minutes"},
      {"xxg", 19, "  optimum     11.87 miles @ 26.0 mph  in   32.4 minutes  (  1 cycle )",
       "  optimum     11.87 milles @ 26.0 mph  en   32.4 minutes  (  1 cycles )"},
  };
  for (const Case& c : cases) {
    const Outcome en = run_headless("voli40", c.keys, fresh_dir("own-en"), {{"VOLIREX_LANG", "en"}});
    const Outcome fr = run_headless("voli40", c.keys, fresh_dir("own-fr"));
    ASSERT_EQ(en.status, 0) << en.err;
    ASSERT_EQ(fr.status, 0) << fr.err;
    EXPECT_EQ(en.row(en.last(), c.row), c.english) << c.keys;
    EXPECT_EQ(fr.row(fr.last(), c.row), c.french) << c.keys;
  }
}

// "y" answers yes in English, and "o" still does (the keys are the French
// letters); a capital does not quit, and French takes no "y".
TEST(EnglishTour, YesIsYInEnglishAndOStillAnswers) {
  struct Case {
    std::string lang, keys;
    bool quits;
  };
  const Case cases[] = {{"en", "xqy", true}, {"en", "xqo", true}, {"en", "xqY", false}, {"fr", "xqy", false}};
  for (const Case& c : cases) {
    const Outcome run = run_headless("voli40", c.keys, fresh_dir("yes"), {{"VOLIREX_LANG", c.lang}});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto events = run.events();
    // Quitting ends at the key; otherwise the menu waits once more.
    EXPECT_EQ(events[events.size() - 2] == "key " + c.keys.substr(2), c.quits) << c.lang << " " << c.keys;
    EXPECT_EQ(run.screens(), c.quits ? 3 : 4) << c.lang << " " << c.keys;
    if (c.lang == "en") {
      EXPECT_EQ(run.row(3, 25), " Do you want to QUIT VOLIREX? (y/N)");
    }
  }
  // Writing over a file: "y" and "Y" alike, as "o" and "O" in French.
  for (const std::string key : {"y", "Y", "n"}) {
    const fs::path dir = fresh_dir("yes-over");
    const Outcome first = run_headless("voli40", "xsaile<Enter>", dir, {{"VOLIREX_LANG", "en"}});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string before = read_text_file(dir / "AILE.VLX");
    const Outcome run = run_headless("voli40", "xc150<Enter>saile<Enter>" + key, dir, {{"VOLIREX_LANG", "en"}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last() - 1, 25), " This file exists already. Write over it? (y/N)");
    EXPECT_EQ(read_text_file(dir / "AILE.VLX") != before, key != "n") << key;
  }
}

TEST(EnglishTour, TheCommandLineChoiceHoldsAcrossTheHandOvers) {
  // voli40 -> voli41 -> voli42 (menu "x") and back to voli41's menu ("d" then Esc).
  const fs::path dir = fresh_dir("hand-over");
  const std::map<std::string, std::string> env = {{"VOLIREX_DISPLAY", "headless"},
                                                  {"VOLIREX_KEYS", "xx<Esc>d<Esc>"},
                                                  {"VOLIREX_DUMP", (dir / "dump").string()},
                                                  {"VOLIREX_DUMP_PNG", "0"}};
  for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
  const ToolRun run = run_tool(bin_dir() / "voli40", {"--lang", "en", "--units", "metric"}, dir);
  for (const auto& [k, v] : env) unsetenv(k.c_str());
  ASSERT_EQ(run.status, 0) << run.err;
  Outcome o;
  o.dump = dir / "dump";
  std::vector<std::string> programs;
  for (const std::string& e : o.events())
    if (e.rfind("program ", 0) == 0) programs.push_back(e.substr(8));
  ASSERT_EQ(programs, (std::vector<std::string>{"voli40", "voli41", "voli42", "voli41"}));
  // Every menu of the run, whichever program drew it, in English and metric.
  int menus = 0;
  for (int n = 1; n <= o.screens(); ++n) {
    if (o.row(n, 24) != "Quit") continue;
    ++menus;
    EXPECT_EQ(o.row(n, 8).substr(0, 15), "[C] load  91 kg") << n;
  }
  EXPECT_GE(menus, 3);
}

// A 10 mph tailwind typed on voli41's cruise screen, then the course to
// goal of voli42. At 42 mph (553 ft/min, 638.1 ft per ground mile) the
// drift from the 1205 ft/min lift gains 7230 ft per mile drifted: a
// 9.189-mile glide to 136.7 ft, 36.4 mph per cycle. From the 1000 ft/min
// climb it gains 6000: a 9.039-mile glide to 232.6 ft, 5.767 min of climb
// and 10.429 of glide, 37.0 mph. The choice holds in voli42: 97.79 min to
// the goal against 96.45.
TEST(DriftChoice, FromTheClimbOnTheCommandLineAndAcrossTheHandOver) {
  const std::string keys = "xvv10<Enter><Esc>pg";
  const Outcome lift = run_headless("voli40", keys, fresh_dir("drift-lift"));
  const Outcome climb = run_headless("voli40", keys, fresh_dir("drift-climb"), {}, true, {"--drift", "climb"});
  const Outcome byEnv = run_headless("voli40", keys, fresh_dir("drift-env"), {{"VOLIREX_DRIFT", "climb"}});
  ASSERT_EQ(climb.status, 0) << climb.err;
  ASSERT_EQ(lift.screens(), climb.screens());
  // The cruise screen in the wind: the last before the menu's.
  int cruise = 0;
  for (int n = 1; n <= climb.screens(); ++n)
    if (climb.row(n, 20).rfind("     V.air", 0) == 0) cruise = n;
  const int course = climb.last();
  EXPECT_EQ(lift.row(cruise, 21), "     V.sol 36.4 mph");
  EXPECT_EQ(lift.row(cruise, 22), "Minimum   136.7 pieds");
  EXPECT_EQ(climb.row(cruise, 21), "     V.sol 37.0 mph");
  EXPECT_EQ(climb.row(cruise, 22), "Minimum   232.6 pieds");
  EXPECT_EQ(lift.row(course, 21), " temps minimum =    97.79 minutes");
  EXPECT_EQ(climb.row(course, 21), " temps minimum =    96.45 minutes");
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(byEnv.row(course, r), climb.row(course, r)) << r;

  const ToolRun bad = run_tool(bin_dir() / "voli40", {"--drift", "wind"}, fresh_dir("drift-bad"));
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err, "voli40: --drift 'wind': expected lift or climb\n");
}

TEST(EnglishTour, TheWingNameFieldStandsOverTheNameAfterTheLongerWord) {
  const Outcome en = run_headless("voli40", "xaDelta", fresh_dir("name-en"), {{"VOLIREX_LANG", "en"}});
  ASSERT_EQ(en.status, 0) << en.err;
  EXPECT_EQ(en.row(en.last(), 4), "[A] wing Delta_______________");
}

TEST(EnglishTour, AFieldTypedOverAnEnglishLineLandsWhereTheFrenchOneDoes) {
  const Outcome fr = run_headless("voli40", "xvn4500<Enter>", fresh_dir("field-fr"));
  const Outcome en = run_headless("voli40", "xvn4500<Enter>", fresh_dir("field-en"), {{"VOLIREX_LANG", "en"}});
  ASSERT_EQ(en.status, 0) << en.err;
  // The cruise screen drawn again after the entry.
  const int n = en.last();
  ASSERT_EQ(fr.screens(), en.screens());
  EXPECT_EQ(en.row(n, 8), "[N] cloud base  4500 feet");
  EXPECT_EQ(fr.row(n, 8), "Nuage base  4500 pieds");
}


// A figure on a screen: its value, its decimals and the unit after it.
struct Figure {
  double value;
  int decimals;
  std::string unit;
};

std::vector<Figure> figures_with_units(std::string row) {
  // Scale titles in parentheses name a step, not a figure.
  row = std::regex_replace(row, std::regex(R"(\([^)]*\))"), " ");
  static const std::regex figure(
      R"((-?(?:\d+(?:\.\d+)?|\.\d+)) *(km/h|mph|m/s|ft/min|feet|miles|km|kg|lb|inches|mm|m)(?![A-Za-z/]))");
  std::vector<Figure> found;
  for (auto it = std::sregex_iterator(row.begin(), row.end(), figure); it != std::sregex_iterator(); ++it) {
    const std::string number = (*it)[1];
    const auto point = number.find('.');
    found.push_back({std::stod(number), point == std::string::npos ? 0 : static_cast<int>(number.size() - point - 1),
                     (*it)[2]});
  }
  return found;
}

double factor_between(const std::string& imperial, const std::string& metric) {
  const std::map<std::pair<std::string, std::string>, double> factors = {
      {{"mph", "km/h"}, 1.609344}, {{"ft/min", "m/s"}, 0.00508}, {{"feet", "m"}, 0.3048},
      {{"miles", "km"}, 1.609344}, {{"lb", "kg"}, 0.45359237}, {{"inches", "mm"}, 25.4}};
  auto f = factors.find({imperial, metric});
  return f == factors.end() ? 0.0 : f->second;
}

// Within the rounding of both figures as shown.
bool converted(const Figure& imperial, const Figure& metric) {
  const double f = factor_between(imperial.unit, metric.unit);
  if (f == 0.0) return false;
  const double slack = 0.5 * std::pow(10.0, -metric.decimals) + 0.5 * std::pow(10.0, -imperial.decimals) * f;
  return std::fabs(metric.value - imperial.value * f) <= slack * 1.0001 + 1e-9;
}

TEST(MetricTour, EveryFigureIsTheImperialOneConverted) {
  const Outcome imp = run_headless("voli40", kTour, fresh_dir("tour-imperial"), {{"VOLIREX_LANG", "en"}});
  const Outcome met = run_headless("voli40", kTour, fresh_dir("tour-metric"),
                                   {{"VOLIREX_LANG", "en"}, {"VOLIREX_UNITS", "metric"}});
  ASSERT_EQ(met.status, 0) << met.err;
  ASSERT_EQ(met.screens(), imp.screens());
  EXPECT_EQ(met.events(), imp.events());
  int compared = 0;
  for (int n = 1; n <= imp.screens(); ++n) {
    const auto a = imp.rows(n), b = met.rows(n);
    // The ring drawing lists other speeds in km/h (round ones, not the mph
    // ones converted), so its rows from the table on are not side by side:
    // its settings are.
    const bool drawing = a[1].rfind("   vario", 0) == 0;
    for (std::size_t r = 0; r < a.size() && r < b.size() && !(drawing && r >= 5); ++r) {
      // The axis caption and the ring's scale name a unit step, not a figure.
      if (a[r].find("Airspeed between") != std::string::npos || a[r].find("degrees per") != std::string::npos)
        continue;
      const auto fa = figures_with_units(a[r]), fb = figures_with_units(b[r]);
      ASSERT_EQ(fa.size(), fb.size()) << "screen " << n << " row " << r + 1 << ":\n" << a[r] << "\n" << b[r];
      for (std::size_t k = 0; k < fa.size(); ++k) {
        EXPECT_TRUE(converted(fa[k], fb[k])) << "screen " << n << " row " << r + 1 << ":\n" << a[r] << "\n" << b[r];
        ++compared;
      }
    }
  }
  EXPECT_GT(compared, 200);

  // The polar data table (screen 3) has its units over its columns.
  for (int r = 4; r <= 23; ++r) {
    std::istringstream ia(imp.rows(3)[r - 1]), ib(met.rows(3)[r - 1]);
    double mph, fpm, kmh, mps;
    while (ia >> mph >> fpm && ib >> kmh >> mps) {
      EXPECT_NEAR(kmh, mph * 1.609344, 0.05 + 0.05 * 1.609344) << r;
      EXPECT_NEAR(mps, fpm * 0.00508, 0.005 + 0.5 * 0.00508) << r;
      ++compared;
    }
  }
}

// Reads the data file a run saved.
FlightData saved(const fs::path& file) {
  const std::string bytes = read_text_file(file);
  FlightData d;
  set_defaults(d);
  read_working_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), d);
  return d;
}

TEST(MetricTour, EveryFieldTakesTheUnitShown) {
  // One sink of the polar, the wing on the menu, the conditions on the
  // cruise screen, the ring's diameter and scale, the polar winds, the start
  // altitude and goal of the course, then the file saved from voli42.
  const std::string keys =
      "x" "d64.4<Enter>2.6<Enter><Esc>"
      "c85<Enter>" "m60<Enter>" "b10<Enter>"
      "vn1500<Enter>a2.5<Enter>e20<Enter>v-15<Enter>s0.5<Enter><Esc>"
      "oga" "d57<Enter>" "e9<Enter><Esc><Esc>"
      "th-10<Enter>v1<Enter><Esc>" "fv0.5<Enter><Esc>"
      "pd400<Enter>p80<Enter><Esc>" "smetric<Enter>" "q";
  const fs::path dir = fresh_dir("metric-entry");
  const Outcome run = run_headless("voli40", keys, dir, {{"VOLIREX_UNITS", "metric"}});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(fs::exists(dir / "METRIC.VLX"));
  const FlightData d = saved(dir / "METRIC.VLX");
  EXPECT_FLOAT_EQ(d.load, 85.0f / 0.45359237f);  // 187.39 lb
  EXPECT_FLOAT_EQ(d.vne, 60.0f / 1.609344f);     // 37.28 mph
  EXPECT_FLOAT_EQ(d.ballast, 10.0f / 0.45359237f);
  EXPECT_FLOAT_EQ(d.cloudBase, 1500.0f / 0.3048f);  // 4921.26 ft
  EXPECT_FLOAT_EQ(d.thermalLift, 2.5f / 0.00508f);  // 492.13 ft/min
  EXPECT_FLOAT_EQ(d.thermalSpacing, 20.0f / 1.609344f);
  EXPECT_FLOAT_EQ(d.windSpeed, -15.0f / 1.609344f);
  EXPECT_FLOAT_EQ(d.varioDiameter, 57.0f / 25.4f);  // 2.244 in
  EXPECT_NEAR(d.ringScale, 9.0f * 5.08f, 1e-4f);    // 45.72 degrees per 1000 ft/min
  EXPECT_FLOAT_EQ(d.polarWindHorizontal, -10.0f / 1.609344f);
  // 1 m/s on the polar plot, then 0.5 m/s on the glide over the ground.
  EXPECT_FLOAT_EQ(d.polarWindVertical, 0.5f / 0.00508f);
  EXPECT_FLOAT_EQ(d.startAltitude, 400.0f / 0.3048f);
  // 49.7097 miles: 80 km as typed, which the panel leaves as it is.
  EXPECT_EQ(d.goalDistance, 80.0f / 1.609344f);
  // 64.4 km/h is the 40 mph point of the polar, its sink typed as 2.6 m/s;
  // the load and the ballast's shift of the polar came after it.
  FlightData before;
  set_defaults(before);
  before.sinkTable[25] = -2.6f / 0.00508f;
  before.load = 85.0f / 0.45359237f;
  apply_ballast(before, 10.0f / 0.45359237f);
  EXPECT_FLOAT_EQ(d.sinkTable[25], before.sinkTable[25]);
  EXPECT_FLOAT_EQ(d.speedTable[25], before.speedTable[25]);
}

TEST(MetricTour, AFileSavedInMetricReadsBackInImperialWithTheSameFigures) {
  const fs::path dir = fresh_dir("metric-file");
  ASSERT_EQ(run_headless("voli40", "xc85<Enter>vn1500<Enter><Esc>sday<Enter>q", dir, {{"VOLIREX_UNITS", "metric"}}).status, 0);
  const Outcome imperial = run_headless("voli40", "xrday<Enter>v", dir);
  ASSERT_EQ(imperial.status, 0) << imperial.err;
  // 85 kg = 187.4 lb, 1500 m = 4921 ft, as the French imperial screens show them.
  const int cruise = imperial.last();
  EXPECT_EQ(imperial.row(cruise, 3), "   Vne 45 mph  Charge 187 lb");
  EXPECT_EQ(imperial.row(cruise, 8), "Nuage base  4921 pieds");
  const Outcome metric = run_headless("voli40", "xrday<Enter>v", dir, {{"VOLIREX_UNITS", "metric"}});
  EXPECT_EQ(metric.row(metric.last(), 3), "   Vne 72 km/h  Charge  85 kg");
  EXPECT_EQ(metric.row(metric.last(), 8), "Nuage base  1500 m");
}

// The table's points are whole mph: in km/h or knots a speed typed takes
// the nearest point within half a step, which the status line names when it
// is not the figure typed; past either end by more, a beep. A goal typed in
// km stays the figure typed.
TEST(MetricTour, ATypedValueLandsOnTheNearestPointAndSaysSo) {
  struct Case {
    std::string units, keys;
    int row;
    std::string shown;  // that row of the last screen (the data screen's question gone once a speed is taken)
    std::string status;  // its status line
    int beeps;
  };
  const std::string sinkFor = " inscrire le taux de chute pour Vx = ";
  const std::string nearest = " vitesse la plus proche de la polaire : ";
  const std::vector<Case> cases = {
      // 26 mph is 41.84 km/h, 27 mph 43.45.
      {"metric", "d42<Enter>", 24, "", sinkFor + "41.8 km/h (inscrit 42)", 0},
      {"metric", "d41.8<Enter>", 24, "", sinkFor + "41.8 km/h", 0},
      // 50 mph is 80.47 km/h, half a step past it 81.27.
      {"metric", "d81.2<Enter>", 24, "", sinkFor + "80.5 km/h (inscrit 81.2)", 0},
      {"metric", "d81.3<Enter>", 24, " Corriger quelle vitesse ?_____", "", 1},
      // 31 mph is 49.89 km/h; 34 and 35 mph are 29.55 and 30.41 kt.
      {"metric", "pgtv50<Enter>", 21, " Vitesse .... 49.9 km/h  en   145.5 minutes  ( 6  cycles)",
       nearest + "49.9 km/h (inscrit 50)", 0},
      {"metric,speed=kt", "pgtv30<Enter>", 21, " Vitesse .... 30.4 kt    BUT INATTEIGNABLE @ cette vitesse",
       nearest + "30.4 kt (inscrit 30)", 0},
      {"metric", "pp50<Enter>", 17, "Parcours  50.0 km", "", 0},
      {"imperial", "pp50<Enter>", 17, "Parcours  50.0 milles", "", 0},
  };
  for (const Case& c : cases) {
    const Outcome run = run_headless("voli40", "<Space>" + c.keys, fresh_dir("nearest"), {{"VOLIREX_UNITS", c.units}});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(run.last(), c.row), c.shown) << c.units << " " << c.keys;
    if (!c.status.empty()) EXPECT_EQ(run.row(run.last(), 25), c.status) << c.units << " " << c.keys;
    const auto events = run.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), c.beeps) << c.units << " " << c.keys;
  }

  // The sink typed goes to the point taken; the goal is stored as typed.
  const fs::path dir = fresh_dir("nearest-saved");
  ASSERT_EQ(run_headless("voli40", "<Space>d42<Enter>1<Enter><Esc>pp50<Enter><Esc>snear<Enter>", dir,
                         {{"VOLIREX_UNITS", "metric"}}).status, 0);
  const FlightData d = saved(dir / "NEAR.VLX");
  EXPECT_FLOAT_EQ(d.sinkTable[11], -1.0f / 0.00508f);
  EXPECT_EQ(d.goalDistance, 50.0f / 1.609344f);
}

}  // namespace
}  // namespace vx::test
