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

// The height of the ink of a word on the page (mm), rendered at 600 dpi
// inside the word's box: its first dark row to its last.
double ink_height(const fs::path& pdf, const PdfWord& w) {
  const double px = 600.0 / 25.4;
  const fs::path out = pdf.parent_path() / "ink";
  char args[256];
  std::snprintf(args, sizeof args, "pdftoppm -r 600 -gray -singlefile -x %d -y %d -W %d -H %d ",
                static_cast<int>(w.xMin * px), static_cast<int>(w.yMin * px),
                static_cast<int>((w.xMax - w.xMin) * px) + 1, static_cast<int>((w.yMax - w.yMin) * px) + 1);
  output_of(args + ("'" + pdf.string() + "' '" + out.string() + "'"));
  std::istringstream in(read_text_file(out.string() + ".pgm"));
  std::string magic;
  int width = 0, height = 0, top = 0;
  in >> magic >> width >> height >> top;
  in.get();
  std::string pixels(static_cast<std::size_t>(width) * height, '\xff');
  in.read(pixels.data(), static_cast<std::streamsize>(pixels.size()));
  int first = -1, last = -1;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (static_cast<unsigned char>(pixels[static_cast<std::size_t>(y) * width + x]) < 128) {
        if (first < 0) first = y;
        last = y;
      }
  return first < 0 ? 0.0 : (last - first + 1) / px;
}

// Two words' boxes overlap, each box trimmed of the room its font keeps
// above the capitals and below the baseline: the rows of figures stand
// closer than that room, their ink does not touch.
bool overlap(const PdfWord& a, const PdfWord& b) {
  const double ta = 0.15 * (a.yMax - a.yMin), tb = 0.15 * (b.yMax - b.yMin);
  return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin + ta < b.yMax - tb && b.yMin + tb < a.yMax - ta;
}

CardPrint laid(const FlightData& d, const CardRequest& request, Paper paper = Paper::a4) {
  std::string problem;
  std::optional<CardPrint> card = layout_card(d, compute_card(d, request), paper, "2026-12-25", problem);
  EXPECT_TRUE(card) << problem;
  return card ? *card : CardPrint{};
}

TEST(CardPrint, RowsOfTheDefaultCard) {
  FlightData d;
  set_defaults(d);
  const CardPrint large = laid(d, CardRequest{});
  ASSERT_EQ(large.rows.size(), 30u);
  // Rounded up to the foot: 1310.77 at 0 over two miles is 1311; into the
  // wind at 600 ft/min 10990.91 for ten.
  EXPECT_EQ(std::vector<std::string>(large.rows.begin(), large.rows.begin() + 10),
            (std::vector<std::string>{
                "VOLIREX  Sensor 510 X vg",
                "charge 200 lb.  ballast 0 lb.  réserve 300 pi.  faite le 2026-12-25",
                "MC : montée nette ; les thermiques dérivent avec l'air, calme entre eux",
                "VITESSE A VOLER (mph)",
                "MC pi./min. 0 100 200 300 400 600",
                "V 26 29 31 33 35 38",
                "FINALE vent nul : altitude sur le but (pi.)",
                "V 26 29 31 33 35 38",
                "finesse/sol 10.4 10.2 9.9 9.4 8.8 7.9",
                "2 mi 1311 1331 1365 1428 1500 1643",
            }));
  EXPECT_EQ(large.rows[14], "FINALE vent 10 mph de face : altitude sur le but (pi.)");
  EXPECT_EQ(large.rows[15], "V 31 32 35 38 38 43");
  EXPECT_EQ(large.rows[21], "10 mi 8158 8264 8700 9408 9408 10991");
  EXPECT_EQ(large.rows[22], "FINALE vent 10 mph de dos : altitude sur le but (pi.)");
  EXPECT_GE(large.figureHeight, 3.0);
  // Every other row of a block shaded: one of the two speeds' rows, three of
  // each final glide's seven; each across the card, inside its cut line.
  ASSERT_EQ(large.page.boxes.size(), 10u);
  for (const PrintBox& b : large.page.boxes) {
    EXPECT_GT(b.corner.x, large.left);
    EXPECT_LT(b.corner.x + b.width, large.left + large.width);
    EXPECT_GT(b.width, large.width - 10.0);
    EXPECT_LT(b.corner.y + b.height, large.top + large.height);
  }

  // The small card: one final glide, the figures as large.
  CardRequest small;
  small.size = CardSize::small;
  const CardPrint card = laid(d, small, Paper::letter);
  ASSERT_EQ(card.rows.size(), 13u);
  EXPECT_EQ(card.rows[0], "VOLIREX  Sensor 510 X vg  charge 200 lb.  ballast 0 lb.  réserve 300 pi.  faite le 2026-12-25");
  EXPECT_EQ(card.rows[12], "10 mi 5354 5452 5623 5937 6300 7011");
  EXPECT_GE(card.figureHeight, 3.0);
  EXPECT_EQ(card.width, 90.0);  // across: six columns take its length
  EXPECT_EQ(card.height, 60.0);

  // More than a card holds at figures 3 mm high: no page, and why.
  small.winds = {CardWind::still, CardWind::head};
  std::string problem;
  EXPECT_FALSE(layout_card(d, compute_card(d, small), Paper::a4, "2026-12-25", problem));
  EXPECT_EQ(problem,
            "the card's figures would be less than 3 mm high: print fewer wind blocks, shorter distances or the "
            "larger card");

  // The browser's plain SVG: every figure a text of its own, on a Letter
  // page in millimetres, the shades behind.
  const std::string svg = page_svg_text(card.page);
  EXPECT_NE(svg.find("width=\"215.9mm\" height=\"279.4mm\""), std::string::npos);
  EXPECT_NE(svg.find("<title>Carte de vol</title>"), std::string::npos);
  EXPECT_NE(svg.find("font-weight=\"bold\">7011</text>"), std::string::npos);
  for (const char* figure : {">5354</text>", ">finesse/sol</text>", ">MC pi./min.</text>"})
    EXPECT_NE(svg.find(figure), std::string::npos) << figure;
  EXPECT_NE(svg.find("fill=\"rgb(217,217,217)\""), std::string::npos);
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
  const CardPrint fr = laid(d, CardRequest{});
  EXPECT_EQ(fr.rows[2], "MC : montée nette ; les thermiques dérivent avec l'air, calme entre eux ; dérive selon la montée");
  ASSERT_TRUE(set_language("en"));
  const CardPrint en = laid(d, CardRequest{});
  EXPECT_EQ(en.rows[2], "MC: net climb; thermals drift with the air, still air between them; drift from the climb");
}

TEST(CardPrint, RowsInEnglishAndMetric) {
  InEnglish english;
  FlightData d;
  set_defaults(d);
  CardRequest request = card_request_in(metric_units());
  request.winds = {CardWind::head};
  const CardPrint large = laid(d, request);
  // 200 lb = 90.72 kg; 26, 29, 31 ... mph to the nearest km/h (41.8, 46.7,
  // 49.9 ...). Into 15 km/h at 0, 29 mph (46.7 km/h), 3694.55 m for 25 km
  // rounded up.
  EXPECT_EQ(large.rows, (std::vector<std::string>{
                            "VOLIREX  Sensor 510 X vg",
                            "load 90.7 kg  ballast 0 kg  reserve 100 m  made 2026-12-25",
                            "MC: net climb; thermals drift with the air, still air between them",
                            "SPEED TO FLY (km/h)",
                            "MC m/s 0 0.5 1 1.5 2 3",
                            "V 42 47 50 53 56 61",
                            "FINAL, headwind 15 km/h: height over goal (m)",
                            "V 47 51 56 61 61 66",
                            "L/D ground 7 6.8 6.5 5.9 5.9 5.4",
                            "5 km 819 832 875 942 942 1030",
                            "10 km 1538 1564 1649 1784 1784 1959",
                            "15 km 2257 2295 2424 2626 2626 2888",
                            "20 km 2976 3027 3198 3468 3468 3817",
                            "25 km 3695 3758 3972 4310 4310 4746",
                        }));

  // Knots and nautical miles on the small card: 26 mph as 22.6 kt, 29 as 25.2.
  UnitChoice knots = metric_units();
  knots.speed = Unit::knots;
  knots.climb = Unit::knotsClimb;
  knots.distance = Unit::nmiles;
  CardRequest small = card_request_in(knots);
  small.size = CardSize::small;
  const CardPrint card = laid(d, small, Paper::letter);
  EXPECT_EQ(std::vector<std::string>(card.rows.begin() + 2, card.rows.begin() + 5),
            (std::vector<std::string>{"SPEED TO FLY (kt)", "MC kt 0 1 2 3 4 6", "V 23 25 27 29 30 33"}));
  // 2 nm (2.30 mi) at 505.38 ft a mile and 100 m: 454.6 m.
  EXPECT_EQ(card.rows[8].substr(0, 9), "2 nm 455 ");
  EXPECT_GE(card.figureHeight, 3.0);
  // The day in the same form in every language.
  FixedDay day;
  EXPECT_EQ(card_date(), "2026-12-25");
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
        // The small card lies across the page.
        const bool small = std::string(size) == "60x90";
        const double w = small ? 90.0 : 100.0, h = small ? 60.0 : 150.0;

        // The words: every one of the card inside its cut line, none over
        // another, the tables' titles among them.
        const std::vector<PdfWord> words = pdf_words(dir / (name + ".pdf"));
        ASSERT_FALSE(words.empty()) << name;
        int inside = 0;
        bool speeds = false, glide = false;
        double lowest = 0.0, rightmost = 0.0;
        int measured = 0;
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
            lowest = std::max(lowest, a.yMax);
            rightmost = std::max(rightmost, a.xMax);
            // Every figure of the tables at least 3 mm high, as printed.
            if (a.text == "1311" || a.text == "5354" || a.text == "579") {
              EXPECT_GE(ink_height(dir / (name + ".pdf"), a), 3.0) << name << " " << a.text;
              ++measured;
            }
          }
          speeds = speeds || a.text == (metric ? "SPEED" : "VITESSE");
          glide = glide || a.text == (metric ? "FINAL," : "FINALE");
          for (std::size_t j = k + 1; j < words.size(); ++j)
            EXPECT_FALSE(overlap(a, words[j])) << name << ": " << a.text << " over " << words[j].text;
        }
        EXPECT_TRUE(speeds && glide) << name;
        EXPECT_GT(measured, 0) << name;
        EXPECT_GT(inside, small ? 70 : 180) << name;
        // The figures take the card's whole face, down and across.
        EXPECT_GT(lowest, 30.0 + h - 6.0) << name;
        EXPECT_GT(rightmost, 30.0 + w - 6.0) << name;
        // The figures in bold, and in no lighter face.
        const std::string fonts = output_of("pdffonts '" + (dir / (name + ".pdf")).string() + "'");
        EXPECT_NE(fonts.find("DejaVuSansMono-Bold"), std::string::npos) << fonts;
        EXPECT_EQ(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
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

  // The wind set on the ring screen is the card's, beside still air.
  const fs::path windy = fresh_dir("card-screen-wind");
  put_working_file(windy);
  run = run_headless("voli41", "ov-12<Enter>gd<PrtSc>", windy, {{"PAPERSIZE", "a4"}});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(calc({"--set", "windSpeed=-12", "--card-wind", "12", "--card-winds", "still,head", "--card-svg",
                  "card.svg"},
                 calcDir)
                .status,
            0);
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
  for (const char* shown : {"SPEED TO FLY (km/h)", "MC m/s 0 0.5 1 1.5 2 3", "still air: height over goal (m)",
                            "headwind 20 km/h: height over goal (m)", "reserve 100 m", "Flight card"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
}

TEST(CardPrint, ThroughTheAirFromTheScreenAndFromCalc) {
  if (!page_print_available()) GTEST_SKIP() << "built without cairo";
  FixedDay day;
  // The ring screen's data table with the air chosen prints the card through
  // it, as volirex-calc makes it with the same air.
  const std::vector<std::string> air = {"--air", "isa", "--elevation", "5900"};
  const fs::path dir = fresh_dir("card-screen-air");
  put_working_file(dir);
  const Outcome run = run_headless("voli41", "ogd<PrtSc>", dir, {{"PAPERSIZE", "a4"}}, true, air);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_TRUE(fs::exists(dir / "volirex-card-0001.svg"));
  const fs::path calcDir = fresh_dir("card-screen-air-calc");
  std::vector<std::string> args = air;
  for (const char* a : {"--card-svg", "card.svg", "card"}) args.push_back(a);
  const ToolRun c = calc(args, calcDir);
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_TRUE(same_page(dir / "volirex-card-0001.svg", calcDir / "card.svg"));

  // Its JSON: per height the speeds between thermals indicated and true,
  // the true ones the factor of the height times the indicated; the final
  // glides' true speeds at the band's middle; the reading the card shows.
  // In metres: a takeoff at 1800 m.
  for (const char* reading : {"ias", "tas"}) {
    std::vector<std::string> read = {"--air", "isa", "--elevation", "1800"};
    for (const char* a : {"--speeds", reading, "--units", "metric", "card"}) read.push_back(a);
    const ToolRun r = calc(read, calcDir);
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json card = nlohmann::json::parse(r.out)["card"];
    EXPECT_EQ(card["speeds"], reading);
    EXPECT_FALSE(card.contains("cruiseSpeed"));
    EXPECT_EQ(card["tasHeight"], 3000.0);
    ASSERT_EQ(card["cruiseAtHeights"].size(), 2u);
    const std::string shown = std::string(reading) == "tas" ? "speedTas" : "speedIas";
    for (const nlohmann::json& h : card["cruiseAtHeights"]) {
      const float k = h["densityFactor"].get<float>();
      EXPECT_FLOAT_EQ(h["altitude"].get<float>(), 1800.0f / 0.3048f + h["height"].get<float>());
      EXPECT_NEAR(h["altitude_m"].get<double>(), 1800.0 + h["height"].get<double>() * 0.3048, 1e-3);
      for (std::size_t s = 0; s < 6; ++s) {
        EXPECT_FLOAT_EQ(h["speedTas"][s].get<float>(), h["speedIas"][s].get<float>() * k);
        EXPECT_EQ(h["cruiseSpeed"][s], h[shown][s]);
        EXPECT_NEAR(h["cruiseSpeed_kmh"][s].get<double>(), h[shown][s].get<double>() * 1.609344, 1e-3);
      }
    }
    EXPECT_EQ(card["winds"][0]["speedToFly"], card["winds"][0][shown]);
  }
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

// A headwind of the polar's top speed or more leaves no card to make: the
// picture alone, no beep, and the reason on the status row (the headless
// log's "printnote"), in the session's words and units.
TEST(CardPrint, NoCardForTheWindIsSaidAndNoFailure) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string keys, note;
  };
  const Case cases[] = {
      {{}, "ov-50gd<PrtSc>", "printnote pas de carte : vent de 50 mph ou plus"},
      {{{"VOLIREX_LANG", "en"}, {"VOLIREX_UNITS", "metric"}}, "ov-81gd<PrtSc>",
       "printnote no card: a wind of 80 km/h or more"},
  };
  for (const Case& c : cases) {
    const fs::path dir = fresh_dir("card-no-card");
    put_working_file(dir);
    const Outcome run = run_headless("voli41", c.keys, dir, c.env);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto events = run.events();
    const auto print = std::find(events.begin(), events.end(), "printscreen volirex-0001.png");
    ASSERT_NE(print, events.end()) << c.keys;
    ASSERT_NE(print + 1, events.end());
    EXPECT_EQ(*(print + 1), c.note);
    EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), 0) << c.keys;
    EXPECT_EQ(files_in(dir), (std::vector<std::string>{"VLX.VLX", "volirex-0001.png"})) << c.keys;
  }
}

TEST(CardPrint, CalcCardAndItsRefusals) {
  const fs::path dir = fresh_dir("card-calc");
  ToolRun c = calc({"--reserve", "0", "--card-wind", "15", "--card-distance", "4", "--card-size", "60x90",
                    "--card-winds", "still,tail,head", "card"},
                   dir);
  ASSERT_EQ(c.status, 0) << c.err;
  const auto json = nlohmann::json::parse(c.out)["card"];
  EXPECT_EQ(json["reserve"], 0.0);
  EXPECT_EQ(json["settings"], nlohmann::json::parse("[0, 100, 200, 300, 400, 600]"));
  EXPECT_EQ(json["distances"], nlohmann::json::parse("[1, 2, 3, 4]"));
  EXPECT_EQ(json["cruiseSpeed"], nlohmann::json::parse("[26, 29, 31, 33, 35, 38]"));
  ASSERT_EQ(json["winds"].size(), 3u);
  EXPECT_EQ(json["winds"][2]["wind"], "head");
  EXPECT_EQ(json["winds"][2]["windSpeed"], -15.0);
  // Behind 15 mph at 600 ft/min the tangent from (-15, 600): 33 mph
  // (48/910 against 49/929 at 34), slower than the 38 between thermals.
  EXPECT_EQ(json["winds"][1]["speedToFly"][5], 33.0);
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
      {{"--card-winds", "head,head", "card"}, 2,
       "volirex-calc: --card-winds head,head: expected any of still,head,tail, each once\n"},
      {{"--card-size", "60x90", "--card-winds", "still,head", "--card-pdf", "c.pdf"}, 3,
       "volirex-calc: the card's figures would be less than 3 mm high: print fewer wind blocks, shorter "
       "distances or the larger card\n"},
      {{"--reserve", "100", "polar"}, 2,
       "volirex-calc: --reserve, --card-wind, --card-distance, --card-size and --card-winds go with card, "
       "--card-pdf or --card-svg\n"},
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
                    "--card-size", "60x90", "--card-winds", "tail,head", "card"},
                   dir);
  ASSERT_EQ(c.status, 0) << c.err;
  const auto json = nlohmann::json::parse(c.out)["card"];
  EXPECT_EQ(json["reserve_m"], 150.0);
  EXPECT_FLOAT_EQ(json["reserve"].get<float>(), 150.0f / 0.3048f);
  EXPECT_FLOAT_EQ(json["bestClimb"].get<float>(), 1000.0f);
  EXPECT_FLOAT_EQ(json["bestClimb_ms"].get<float>(), 5.08f);
  EXPECT_EQ(json["settings_ms"], nlohmann::json::parse("[0, 0.5, 1, 1.5, 2, 3]"));
  EXPECT_FLOAT_EQ(json["settings"][2].get<float>(), 1.0f / 0.00508f);
  EXPECT_NEAR(json["cruiseSpeed_kmh"][2].get<double>(), 31.0 * 1.609344, 1e-4);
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
  EXPECT_EQ(nlohmann::json::parse(c.out)["card"]["winds"][2]["windSpeed"], 15.0);  // still, head, tail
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
                            "FINAL, headwind 20 km/h: height over goal (m)", "L/D ground", "20 km",
                            "Cut along the thin line; the reserve is included in the altitudes."})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
  for (const char* french : {"VITESSE", "vent", "charge", "finesse", "pi.", "Découper"})
    EXPECT_EQ(text.find(french), std::string::npos) << french;
}

}  // namespace
}  // namespace vx::test
