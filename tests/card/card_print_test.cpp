// The card on paper: both sizes on both papers read back from the PDF,
// print-screen on the ring's data table, and volirex-calc's card.

#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "card/card_print.h"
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
                     "air calme entre les thermiques",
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

TEST(CardPrint, BothSizesOnBothPapersFitAndMeasure) {
  if (!page_print_available()) GTEST_SKIP() << "built without cairo";
  FixedDay day;
  const fs::path dir = fresh_dir("card-pages");
  for (const char* size : {"100x150", "60x90"}) {
    for (const char* paper : {"a4", "letter"}) {
      const std::string name = std::string(size) + "-" + paper;
      const ToolRun c =
          calc({"--card-pdf", name + ".pdf", "--card-svg", name + ".svg", "--card-size", size, "--paper", paper}, dir);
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
        speeds = speeds || a.text == "VITESSE";
        glide = glide || a.text == "FINALE";
        for (std::size_t j = k + 1; j < words.size(); ++j)
          EXPECT_FALSE(overlap(a, words[j])) << name << ": " << a.text << " over " << words[j].text;
      }
      EXPECT_TRUE(speeds && glide) << name;
      EXPECT_GT(inside, 200) << name;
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

}  // namespace
}  // namespace vx::test
