// The card on paper: both sizes on both papers read back from the PDF,
// print-screen on the ring's data table, and volirex-calc's card.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <nlohmann/json.hpp>

#include "card/card_print.h"
#include "console/language.h"
#include "model/drift.h"
#include "frame/support_frame.h"
#include "ring/support_print.h"

namespace vx::test {
namespace {

// Pages made again alike: the day of the card is fixed.
const char* const kEpoch = "1798156800";  // 25/12/2026
struct FixedDay {
  FixedDay() { setenv("SOURCE_DATE_EPOCH", kEpoch, 1); }
  ~FixedDay() { unsetenv("SOURCE_DATE_EPOCH"); }
};

// The tools started from here speak English; this process too.
struct InEnglish {
  InEnglish() {
    setenv("VOLIREX_LANG", "en", 1);
    set_language("en");
  }
  ~InEnglish() {
    unsetenv("VOLIREX_LANG");
    set_language("fr");
  }
};

ToolRun calc(const std::vector<std::string>& args, const fs::path& dir) {
  return run_tool(bin_dir() / "volirex-calc", args, dir);
}

std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Two SVG pages alike but for cairo's count of the surfaces its process made.
bool same_page(const fs::path& a, const fs::path& b) {
  const std::regex surface("id=\"surface[0-9]+\"");
  return std::regex_replace(read_text_file(a), surface, "") == std::regex_replace(read_text_file(b), surface, "");
}

bool overlap(const PdfWord& a, const PdfWord& b) {
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

TEST(CardPrint, RowsOfTheDefaultCard) {
  FlightData d;
  set_defaults(d);
  const CardPrint large = layout_card(d, compute_card(d, CardRequest{}), Paper::a4, "25/12/2026");
  ASSERT_EQ(large.rows.size(), 49u);
  const std::vector<std::string> top(large.rows.begin(), large.rows.begin() + 14);
  // The columns widen to the card: 12 characters of label, then 6 of 9.
  EXPECT_EQ(top, (std::vector<std::string>{
                     "VOLIREX  Sensor 510 X vg",
                     "charge 200 lb.  ballast 0 lb.",
                     "réserve 300 pi.  faite le 25/12/2026",
                     "MC : montée nette ; air calme entre les thermiques",
                     "",
                     "VITESSE A VOLER (mph)",
                     "MC pi./min.         0      200      400      600      800     1000",
                     "vent nul           26       31       35       38       41       43",
                     "10 de face         31       33       35       38       41       43",
                     "10 de dos          26       31       34       38       38       43",
                     "",
                     "FINALE : altitude sur le but (pi.)",
                     "MC pi./min.         0      200      400      600      800     1000",
                     "vent nul",
                 }));
  // Rounded up to the foot: 805.38 at 0 over one mile is 806.
  EXPECT_EQ(large.rows[14], "finesse/sol      10.4      9.9      8.8      7.9      7.0      6.4");
  EXPECT_EQ(large.rows[15], "    1 mi          806      833      900      972     1058     1121");
  EXPECT_EQ(large.rows[25], "vent 10 mph de face");
  EXPECT_EQ(large.rows[48], "   10 mi         3950     4325     4787     5613     5613     6957");

  CardRequest small;
  small.size = CardSize::small;
  const CardPrint card = layout_card(d, compute_card(d, small), Paper::letter, "25/12/2026");
  ASSERT_EQ(card.rows.size(), 34u);
  EXPECT_EQ(card.rows[6], "MC pi./min.      0   200   400   600   800  1000");
  EXPECT_EQ(card.rows[15], "    2 mi      1311  1365  1500  1643  1817  1941");
  EXPECT_GT(card.textPoints, 5.0);
  EXPECT_LT(card.textPoints, large.textPoints);

  // A wind with a decimal makes a longer label: the columns still line up.
  CardRequest gusty;
  gusty.wind = 12.5f;
  const CardPrint g = layout_card(d, compute_card(d, gusty), Paper::a4, "25/12/2026");
  EXPECT_EQ(g.rows[8].substr(0, 13), "12.5 de face ");
  for (int k : {7, 8, 9, 12, 14, 15}) EXPECT_EQ(g.rows[k].size(), g.rows[6].size()) << g.rows[k];

  // The browser's plain SVG: every row a text of its own, its spaces kept,
  // on a Letter page in millimetres.
  const std::string svg = page_svg_text(card.page);
  EXPECT_NE(svg.find("width=\"215.9mm\" height=\"279.4mm\""), std::string::npos);
  EXPECT_NE(svg.find("<title>Carte de vol</title>"), std::string::npos);
  int texts = 0;
  for (std::size_t at = svg.find("<text xml:space=\"preserve\""); at != std::string::npos;
       at = svg.find("<text xml:space=\"preserve\"", at + 1))
    ++texts;
  int rows = 0;
  for (const std::string& row : card.rows) {
    if (row.empty()) continue;
    ++rows;
    EXPECT_NE(svg.find(">" + row + "</text>"), std::string::npos) << row;
  }
  // Besides the rows: the title, how to print, what to cut, and the ruler's
  // five figures (0 to 4 inches) and its unit.
  EXPECT_EQ(texts, rows + 3 + 5 + 1);
}

// The drift from the climb is said under the title, in both languages.
TEST(CardPrint, TheDriftChosenIsSaid) {
  struct Restore {
    ~Restore() {
      set_drift(Drift::lift);
      set_language("fr");
    }
  } restore;
  FlightData d;
  set_defaults(d);
  set_drift(Drift::climb);
  const CardPrint fr = layout_card(d, compute_card(d, CardRequest{}), Paper::a4, "25/12/2026");
  EXPECT_EQ(fr.rows[3], "MC : montée nette ; air calme entre les thermiques ; dérive selon la montée");
  ASSERT_TRUE(set_language("en"));
  const CardPrint en = layout_card(d, compute_card(d, CardRequest{}), Paper::a4, "25/12/2026");
  EXPECT_EQ(en.rows[3], "MC: net climb; still air between the thermals; drift from the climb");
}

TEST(CardPrint, RowsInEnglishAndMetric) {
  InEnglish english;
  FlightData d;
  set_defaults(d);
  const CardPrint large = layout_card(d, compute_card(d, card_request_in(metric_units())), Paper::a4, "25/12/2026");
  ASSERT_EQ(large.rows.size(), 49u);
  const std::vector<std::string> top(large.rows.begin(), large.rows.begin() + 16);
  // 200 lb = 90.72 kg; 26, 31, 35 ... mph to the nearest km/h (41.8, 49.9,
  // 56.3 ...) at 0 to 5 m/s; 291.43 m rounded up for 2 km in still air.
  EXPECT_EQ(top, (std::vector<std::string>{
                     "VOLIREX  Sensor 510 X vg",
                     "load 90.7 kg  ballast 0 kg",
                     "reserve 100 m  made 25/12/2026",
                     "MC: net climb; still air between the thermals",
                     "",
                     "SPEED TO FLY (km/h)",
                     "MC m/s              0        1        2        3        4        5",
                     "still air          42       50       56       61       66       69",
                     "15 headwind        47       51       56       61       66       69",
                     "15 tailwind        42       50       55       61       61       69",
                     "",
                     "FINAL GLIDE: height over goal (m)",
                     "MC m/s              0        1        2        3        4        5",
                     "still air",
                     "L/D ground       10.4      9.9      8.8      7.9      7.0      6.4",
                     "    2 km          292      302      328      355      388      411",
                 }));
  // 2975.64 m for 20 km into 15 km/h at 29 mph; 1509.17 m with it behind
  // at 26 mph, a glide of 14.19.
  EXPECT_EQ(large.rows[25], "headwind 15 km/h");
  EXPECT_EQ(large.rows[36], "   20 km         2976     3027     3198     3468     3817     4068");
  EXPECT_EQ(large.rows[38], "L/D ground       14.2     12.9     11.6      9.8      9.8      7.8");
  EXPECT_EQ(large.rows[48], "   20 km         1510     1651     1826     2142     2142     2655");

  // Knots and nautical miles on the small card: settings of 2 kt below the
  // 9.87 kt best climb, 26 mph as 22.6 kt, 31 as 26.9.
  UnitChoice knots = metric_units();
  knots.speed = Unit::knots;
  knots.climb = Unit::knotsClimb;
  knots.distance = Unit::nmiles;
  CardRequest small = card_request_in(knots);
  small.size = CardSize::small;
  const CardPrint card = layout_card(d, compute_card(d, small), Paper::letter, "25/12/2026");
  // 2 nm (2.30 mi) at 505.38 ft a mile and 100 m: 454.6 m.
  EXPECT_EQ(std::vector<std::string>(card.rows.begin() + 5, card.rows.begin() + 9),
            (std::vector<std::string>{"SPEED TO FLY (kt)", "MC kt            0     2     4     6     8",
                                      "still air       23    27    30    33    36",
                                      "10 headwind     27    29    30    33    36"}));
  EXPECT_EQ(card.rows[15], "    2 nm       455   474   521   571   632");
}

TEST(CardPrint, BothSizesOnBothPapersFitAndMeasure) {
  if (!page_print_available()) GTEST_SKIP() << "built without cairo";
  FixedDay day;
  const fs::path dir = fresh_dir("card-pages");
  // French and imperial, and English and metric: its texts of other lengths.
  for (const bool metric : {false, true}) {
    std::optional<InEnglish> english;
    if (metric) english.emplace();
    for (const char* size : {"100x150", "60x90"}) {
      for (const char* paper : {"a4", "letter"}) {
        const std::string name = std::string(size) + "-" + paper + (metric ? "-metric" : "");
        std::vector<std::string> args{"--card-pdf", name + ".pdf", "--card-svg", name + ".svg", "--card-size", size,
                                      "--paper", paper};
        if (metric) args.insert(args.end(), {"--units", "metric"});
        const ToolRun c = calc(args, dir);
        ASSERT_EQ(c.status, 0) << c.err;
        const bool a4 = std::string(paper) == "a4";
        const double w = std::string(size) == "60x90" ? 60.0 : 100.0, h = w * 1.5;

        // The words: every one of the card inside its cut line, none over
        // another, the tables' titles among them.
        const std::vector<PdfWord> words = pdf_words(dir / (name + ".pdf"));
        ASSERT_FALSE(words.empty()) << name;
        int inside = 0;
        bool speeds = false, glide = false;
        for (std::size_t k = 0; k < words.size(); ++k) {
          const PdfWord& a = words[k];
          EXPECT_GT(a.xMin, 0.0) << a.text;
          EXPECT_LT(a.xMax, a4 ? 210.0 : 215.9) << a.text;
          EXPECT_LT(a.yMax, a4 ? 297.0 : 279.4) << a.text;
          const Pt m = a.middle();
          if (m.x > 30.0 && m.x < 30.0 + w && m.y > 30.0 && m.y < 30.0 + h) {
            ++inside;
            EXPECT_GT(a.xMin, 30.0 + 1.0) << name << " " << a.text;
            EXPECT_LT(a.xMax, 30.0 + w - 1.0) << name << " " << a.text;
            EXPECT_LT(a.yMax, 30.0 + h - 1.0) << name << " " << a.text;
          }
          speeds = speeds || a.text == (metric ? "SPEED" : "VITESSE");
          glide = glide || a.text == (metric ? "GLIDE:" : "FINALE");
          for (std::size_t j = k + 1; j < words.size(); ++j)
            EXPECT_FALSE(overlap(a, words[j])) << name << ": " << a.text << " over " << words[j].text;
        }
        EXPECT_TRUE(speeds && glide) << name;
        EXPECT_GT(inside, metric ? 150 : 200) << name;  // four rows of 5 km on the small metric card
        EXPECT_NE(output_of("pdfinfo '" + (dir / (name + ".pdf")).string() + "'")
                      .find(a4 ? "595.276 x 841.89 pts (A4)" : "612 x 792 pts (letter)"),
                  std::string::npos)
            << name;

        // The strokes: the cut line at the card's size, the ruler's spine at
        // its length.
        const Svg svg = read_svg(read_text_file(dir / (name + ".svg")));
        bool ruler = false, cutTop = false, cutSide = false;
        for (const SvgStroke& s : svg.strokes) {
          if (s.curved || s.ends.size() != 2) continue;
          const double dx = s.ends[1].x - s.ends[0].x, dy = s.ends[1].y - s.ends[0].y;
          const bool dashed = s.style.find("dasharray") != std::string::npos;
          if (!dashed && std::fabs(s.ends[0].x - 12.0) < 1e-3 && std::fabs(dx) < 1e-3)
            ruler = ruler || std::fabs(dy - (a4 ? 100.0 : 101.6)) < 1e-3;
          if (dashed && std::fabs(std::fabs(dx) - w) < 1e-3) cutTop = true;
          if (dashed && std::fabs(std::fabs(dy) - h) < 1e-3) cutSide = true;
        }
        EXPECT_TRUE(ruler && cutTop && cutSide) << name;
      }
    }
  }
}

TEST(CardPrint, PrintScreenOnTheRingDataTableWritesTheCard) {
  if (!page_print_available()) GTEST_SKIP() << "built without cairo";
  FixedDay day;
  // The ring screen, its graph, its data table; then the drawing, which
  // offers the ring and not the card.
  const fs::path dir = fresh_dir("card-screen");
  put_working_file(dir);
  Outcome run = run_headless("voli41", "ogd<PrtSc>a<PrtSc>", dir, {{"PAPERSIZE", "letter"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(run.last() - 1, 1), " VOLIREX 1.1       donnees        ANNEAU DE MacCREADY");
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"VLX.VLX", "volirex-0001.png", "volirex-0002.png",
                                                     "volirex-card-0001.pdf", "volirex-card-0001.svg",
                                                     "volirex-ring-0002.pdf", "volirex-ring-0002.svg"}));
  const auto events = run.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), 0);
  const fs::path calcDir = fresh_dir("card-screen-calc");
  ASSERT_EQ(calc({"--card-svg", "card.svg", "--paper", "letter"}, calcDir).status, 0);
  EXPECT_TRUE(same_page(dir / "volirex-card-0001.svg", calcDir / "card.svg"));

  // The wind set on the ring screen is the card's head- and tailwind.
  const fs::path windy = fresh_dir("card-screen-wind");
  put_working_file(windy);
  run = run_headless("voli41", "ov-12<Enter>gd<PrtSc>", windy, {{"PAPERSIZE", "a4"}});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(calc({"--set", "windSpeed=-12", "--card-wind", "12", "--card-svg", "card.svg"}, calcDir).status, 0);
  EXPECT_TRUE(same_page(windy / "volirex-card-0001.svg", calcDir / "card.svg"));
  EXPECT_NE(output_of("pdftotext '" + (windy / "volirex-card-0001.pdf").string() + "' -").find("vent 12 mph de face"),
            std::string::npos);

  // A session in English and metric prints its card so, the screen's wind
  // taken in km/h.
  const std::map<std::string, std::string> metric{{"VOLIREX_LANG", "en"}, {"VOLIREX_UNITS", "metric"}, {"PAPERSIZE", "a4"}};
  const fs::path en = fresh_dir("card-screen-en");
  put_working_file(en);
  run = run_headless("voli41", "ogd<PrtSc>", en, metric);
  ASSERT_EQ(run.status, 0) << run.err;
  {
    InEnglish english;
    ASSERT_EQ(calc({"--units", "metric", "--card-svg", "card.svg"}, calcDir).status, 0);
  }
  EXPECT_TRUE(same_page(en / "volirex-card-0001.svg", calcDir / "card.svg"));
  const fs::path enWindy = fresh_dir("card-screen-en-wind");
  put_working_file(enWindy);
  run = run_headless("voli41", "ov-20<Enter>gd<PrtSc>", enWindy, metric);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text =
      words_of(output_of("pdftotext -layout '" + (enWindy / "volirex-card-0001.pdf").string() + "' -"));
  for (const char* shown : {"SPEED TO FLY (km/h)", "MC m/s 0 1 2 3 4 5", "20 headwind", "headwind 20 km/h",
                            "tailwind 20 km/h", "reserve 100 m", "Flight card"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
}

TEST(CardPrint, APrintThatCannotBeWrittenBeepsAndLeavesNoPage) {
  if (!page_print_available()) GTEST_SKIP() << "built without cairo";
  // Files limited to 12 KiB: the picture fits, no page does. On the data
  // table (the card) and on the drawing (the ring) alike.
  for (const char* keys : {"ogd<PrtSc>", "oga<PrtSc>"}) {
    const fs::path dir = fresh_dir("card-full");
    put_working_file(dir);
    Outcome run;
    with_file_size_limit(12 * 1024, [&] { run = run_headless("voli41", keys, dir); });
    ASSERT_EQ(run.status, 0) << run.err;
    const auto events = run.events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), 1) << keys;
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"VLX.VLX", "volirex-0001.png"})) << keys;
  }
}

TEST(CardPrint, CalcCardAndItsRefusals) {
  const fs::path dir = fresh_dir("card-calc");
  ToolRun c = calc({"--reserve", "0", "--card-wind", "15", "--card-distance", "4", "--card-size", "60x90", "card"}, dir);
  ASSERT_EQ(c.status, 0) << c.err;
  const auto json = nlohmann::json::parse(c.out)["card"];
  EXPECT_EQ(json["reserve"], 0.0);
  EXPECT_EQ(json["settings"], nlohmann::json::parse("[0, 200, 400, 600, 800, 1000]"));
  EXPECT_EQ(json["distances"], nlohmann::json::parse("[1, 2, 3, 4]"));
  ASSERT_EQ(json["winds"].size(), 3u);
  EXPECT_EQ(json["winds"][1]["windSpeed"], -15.0);
  // Still air at 0: 26 mph, 219 ft/min: 505.38 ft a mile, none of reserve.
  EXPECT_EQ(json["winds"][0]["speedToFly"][0], 26.0);
  EXPECT_NEAR(json["winds"][0]["glideRatio"][0].get<double>(), 5280.0 * 26.0 / (60.0 * 219.0), 1e-5);
  EXPECT_NEAR(json["winds"][0]["altitudeNeeded"][0][3].get<double>(), 4 * 60.0 * 219.0 / 26.0, 1e-3);

  struct Row {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Row rows[] = {
      {{"--reserve", "-5", "--card-pdf", "c.pdf"}, 3,
       "volirex-calc: a reserve of -5 ft is beyond the card's bounds: 0 to below the cloud base (6000 ft)\n"},
      {{"--card-wind", "60", "--card-svg", "c.svg", "card"}, 3,
       "volirex-calc: a wind of 60 mph is beyond the card's bounds: 0 to below the polar's top speed (50 mph), at "
       "most 99\n"},
      {{"--file", "EMPTY.VLX", "--card-pdf", "c.pdf"}, 3, "volirex-calc: the polar has no point with data: no card\n"},
      {{"--set", "thermalLift=1e38", "--card-pdf", "c.pdf", "card"}, 3,
       "volirex-calc: the thermalLift is beyond what the programs take: no card\n"},
      {{"--card-distance", "ten", "card"}, 2, "volirex-calc: --card-distance ten: not a number\n"},
      {{"--card-size", "a6", "card"}, 2, "volirex-calc: --card-size a6: expected 100x150 or 60x90\n"},
      {{"--reserve", "100", "polar"}, 2,
       "volirex-calc: --reserve, --card-wind, --card-distance and --card-size go with card, --card-pdf or "
       "--card-svg\n"},
      {{"--card-pdf", "a.pdf", "--card-pdf", "b.pdf"}, 2, "volirex-calc: --card-pdf given twice\n"},
  };
  FlightData empty;
  set_defaults(empty);
  for (int i = 1; i <= speed_points(empty); ++i) empty.sinkTable[i] = 0.0f;
  put_file(dir / "EMPTY.VLX", working_file_bytes(empty, Writer::voli41));
  for (const Row& r : rows) {
    c = calc(r.args, dir);
    EXPECT_EQ(c.status, r.status) << r.args[0];
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ(c.out, "");
  }
  EXPECT_EQ(files_in(dir), std::vector<std::string>{"EMPTY.VLX"});
}

TEST(CardPrint, CalcCardInTheUnitsAsked) {
  // With --units the request is in those units (150 m, 20 km/h, 10 km),
  // the steps round in them, the file's members kept and each followed by
  // its twin.
  const fs::path dir = fresh_dir("card-calc-metric");
  ToolRun c = calc({"--units", "metric", "--reserve", "150", "--card-wind", "20", "--card-distance", "10",
                    "--card-size", "60x90", "card"},
                   dir);
  ASSERT_EQ(c.status, 0) << c.err;
  const auto json = nlohmann::json::parse(c.out)["card"];
  EXPECT_EQ(json["reserve_m"], 150.0);
  EXPECT_FLOAT_EQ(json["reserve"].get<float>(), 150.0f / 0.3048f);
  EXPECT_FLOAT_EQ(json["bestClimb"].get<float>(), 1000.0f);
  EXPECT_FLOAT_EQ(json["bestClimb_ms"].get<float>(), 5.08f);
  EXPECT_EQ(json["settings_ms"], nlohmann::json::parse("[0, 1, 2, 3, 4, 5]"));
  EXPECT_FLOAT_EQ(json["settings"][1].get<float>(), 1.0f / 0.00508f);
  EXPECT_EQ(json["distances_km"], nlohmann::json::parse("[2, 4, 6, 8, 10]"));
  EXPECT_FLOAT_EQ(json["distances"][4].get<float>(), 10.0f / 1.609344f);
  const auto& head = json["winds"][1];
  EXPECT_EQ(head["windSpeed_kmh"], -20.0);
  EXPECT_FLOAT_EQ(head["windSpeed"].get<float>(), -20.0f / 1.609344f);
  // Into 12.43 mph at 0, the best of (V - 12.43) / sink: 31 mph, 49.9 km/h;
  // 60 x 275 / 18.57 = 888.41 ft a mile over 6.21 miles and 150 m: 1832.6 m.
  EXPECT_EQ(head["speedToFly"][0], 31.0);
  EXPECT_NEAR(head["speedToFly_kmh"][0].get<double>(), 31.0 * 1.609344, 1e-4);
  const double perMile = 60.0 * 275.0 / (31.0 - 20.0 / 1.609344);
  EXPECT_NEAR(head["altitudeNeeded"][0][4].get<double>(), perMile * 10.0 / 1.609344 + 150.0 / 0.3048, 0.01);
  EXPECT_NEAR(head["altitudeNeeded_m"][0][4].get<double>(), (perMile * 10.0 / 1.609344) * 0.3048 + 150.0, 0.01);
  EXPECT_NEAR(head["glideRatio"][0].get<double>(), 5280.0 / perMile, 1e-4);
  EXPECT_FALSE(head.contains("glideRatio_kmh"));

  // The refusals say the units asked; without --units the figures are the
  // file's (above), whatever VOLIREX_UNITS says.
  c = calc({"--units", "metric", "--card-wind", "100", "card"}, dir);
  EXPECT_EQ(c.status, 3);
  EXPECT_EQ(c.err,
            "volirex-calc: a wind of 100 km/h is beyond the card's bounds: 0 to below the polar's top speed (80.5 "
            "km/h), at most 159.3\n");
  setenv("VOLIREX_UNITS", "metric", 1);
  c = calc({"--card-wind", "15", "card"}, dir);
  unsetenv("VOLIREX_UNITS");
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(nlohmann::json::parse(c.out)["card"]["winds"][2]["windSpeed"], 15.0);
  EXPECT_FALSE(nlohmann::json::parse(c.out)["card"].contains("reserve_m"));
  c = calc({"--reserve", "100", "--reserve", "200", "card"}, dir);
  EXPECT_EQ(c.status, 2);
  EXPECT_EQ(c.err, "volirex-calc: --reserve given twice\n");

  // Its page in English: the words of the catalogue, none of the French.
  if (!page_print_available()) return;
  InEnglish english;
  c = calc({"--units", "metric", "--reserve", "150", "--card-wind", "20", "--card-pdf", "card.pdf"}, dir);
  ASSERT_EQ(c.status, 0) << c.err;
  const std::string text = words_of(output_of("pdftotext -layout '" + (dir / "card.pdf").string() + "' -"));
  for (const char* shown : {"VOLIREX Flight card", "load 90.7 kg ballast 0 kg", "reserve 150 m", "SPEED TO FLY (km/h)",
                            "FINAL GLIDE: height over goal (m)", "headwind 20 km/h", "L/D ground", "20 km",
                            "Cut along the thin line; the reserve is included in the altitudes."})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
  for (const char* french : {"VITESSE", "vent", "charge", "finesse", "pi.", "Découper"})
    EXPECT_EQ(text.find(french), std::string::npos) << french;
}

}  // namespace
}  // namespace vx::test
