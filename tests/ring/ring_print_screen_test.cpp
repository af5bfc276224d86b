// Where the pilot gets the ring at true size: print-screen on the ring
// drawing screen of voli41 headless, and volirex-calc --ring-pdf/--ring-svg.

#include <gtest/gtest.h>

#include "console/units.h"
#include "frame/support_frame.h"
#include "support_ring.h"
#include "support_print.h"

namespace vx::test {
namespace {

#ifdef VOLIREX_HAVE_CAIRO

// From the menu of voli41: the ring screen, compute, the drawing.
const std::string kToDrawing = "og" "a";

std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ToolRun calc(const std::vector<std::string>& args, const fs::path& dir) {
  return run_tool(bin_dir() / "volirex-calc", args, dir);
}

TEST(RingPrintScreen, PrintScreenOnTheDrawingWritesTheRingBesideThePicture) {
  const fs::path dir = fresh_dir("print-drawing");
  put_working_file(dir);
  // On the drawing, then back on the ring screen ("g"), then the menu.
  const Outcome run = run_headless("voli41", kToDrawing + "<PrtSc>g<PrtSc><Esc><PrtSc>", dir, {{"PAPERSIZE", "a4"}});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"VLX.VLX", "volirex-0001.png", "volirex-0002.png",
                                                     "volirex-0003.png", "volirex-ring-0001.pdf", "volirex-ring-0001.svg"}));
  const auto events = run.events();
  EXPECT_EQ(count_of(events, "printscreen volirex-0001.png"), 1);
  EXPECT_EQ(count_of(events, "beep"), 0);

  // The same page as volirex-calc draws for the same wing: one drawing
  // function for both.
  const fs::path calcDir = fresh_dir("print-drawing-calc");
  const ToolRun c = calc({"--ring-pdf", "ring.pdf", "--ring-svg", "ring.svg"}, calcDir);
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_EQ(read_text_file(dir / "volirex-ring-0001.svg"), read_text_file(calcDir / "ring.svg"));
  EXPECT_NE(output_of("pdfinfo '" + (dir / "volirex-ring-0001.pdf").string() + "'").find("(A4)"), std::string::npos);

  // Letter where the machine's paper is Letter.
  const fs::path us = fresh_dir("print-letter");
  put_working_file(us);
  ASSERT_EQ(run_headless("voli41", kToDrawing + "<PrtSc>", us, {{"PAPERSIZE", "Letter"}}).status, 0);
  EXPECT_NE(output_of("pdfinfo '" + (us / "volirex-ring-0001.pdf").string() + "'").find("612 x 792 pts"),
            std::string::npos);
}

TEST(RingPrintScreen, ANumberIsTakenByAnyOfItsFiles) {
  // A ring kept from before under 0001: the next print takes 0002 for all three.
  const fs::path dir = fresh_dir("print-taken");
  put_working_file(dir);
  { std::ofstream(dir / "volirex-ring-0001.svg") << "kept"; }
  ASSERT_EQ(run_headless("voli41", kToDrawing + "<PrtSc>", dir).status, 0);
  EXPECT_EQ(read_text_file(dir / "volirex-ring-0001.svg"), "kept");
  EXPECT_TRUE(fs::exists(dir / "volirex-0002.png") && fs::exists(dir / "volirex-ring-0002.pdf") &&
              fs::exists(dir / "volirex-ring-0002.svg"));
  EXPECT_FALSE(fs::exists(dir / "volirex-0001.png"));
}

TEST(RingPrintScreen, ARingThatCannotBeWrittenBeepsAndLeavesNoPart) {
  // Files limited to 64 KiB: the picture and the PDF fit, the SVG does not.
  const fs::path dir = fresh_dir("print-full");
  put_working_file(dir);
  Outcome run;
  with_file_size_limit(64 * 1024, [&] { run = run_headless("voli41", kToDrawing + "<PrtSc>g", dir); });
  ASSERT_EQ(run.status, 0) << run.err;
  const auto events = run.events();
  const auto print = std::find(events.begin(), events.end(), "printscreen volirex-0001.png");
  ASSERT_NE(print, events.end());
  // The print-screen service beeps once, before the log names the picture it wrote.
  ASSERT_NE(print, events.begin());
  EXPECT_EQ(*(print - 1), "beep");
  EXPECT_EQ(count_of(events, "beep"), 1);
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"VLX.VLX", "volirex-0001.png", "volirex-ring-0001.pdf"}));
}

TEST(RingPrintCalc, FilesAndTheirErrors) {
  const fs::path dir = fresh_dir("calc-ring");
  // With the ring analysis: its JSON as before, the page for the same tables.
  ToolRun c = calc({"--set", "vne=55", "--set", "windSpeed=-12", "--set", "ballast=30", "--ring-svg", "r.svg",
                    "--paper", "letter", "ring"}, dir);
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_NE(c.out.find("\"ringAngleTable\""), std::string::npos);
  const Svg svg = read_svg(read_text_file(dir / "r.svg"));
  EXPECT_NEAR(svg.width, 215.9, 1e-3);
  EXPECT_EQ(read_text_file(dir / "r.svg"), [&] {
    const fs::path own = dir / "own.svg";
    std::string error;
    write_ring_svg(layout_ring_print(ring_case(-12.0f, 30.0f), Paper::letter), own.string(), error);
    return read_text_file(own);
  }());

  struct Row {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const Row rows[] = {
      {{"--ring-pdf", "nowhere/r.pdf"}, 3, "volirex-calc: nowhere/r.pdf: No such file or directory\n"},
      {{"--ring-svg", "r.svg", "--paper", "a5"}, 2, "volirex-calc: --paper a5: expected a4 or letter\n"},
      {{"--paper", "a4", "ring"}, 2, "volirex-calc: --paper goes with --ring-pdf, --ring-svg, --card-pdf or --card-svg\n"},
      {{"--ring-pdf", "a.pdf", "--ring-pdf", "b.pdf"}, 2, "volirex-calc: --ring-pdf given twice\n"},
  };
  for (const Row& r : rows) {
    c = calc(r.args, dir);
    EXPECT_EQ(c.status, r.status) << r.args[0];
    EXPECT_EQ(c.err, r.err);
    EXPECT_EQ(c.out, "");
  }

  // A page too large for the room left: status 3, the old file whole.
  { std::ofstream(dir / "old.svg") << "old ring"; }
  with_file_size_limit(64 * 1024, [&] { c = calc({"--ring-svg", "old.svg"}, dir); });
  EXPECT_EQ(c.status, 3);
  EXPECT_EQ(c.err.rfind("volirex-calc: old.svg: ", 0), 0u) << c.err;
  EXPECT_EQ(read_text_file(dir / "old.svg"), "old ring");
  EXPECT_EQ(files_in(dir), (std::vector<std::string>{"old.svg", "own.svg", "r.svg"}));
}

TEST(RingPrintCalc, TheVariosFullScaleInTheUnitsAsked) {
  const fs::path dir = fresh_dir("calc-ring-full-scale");
  // 3 m/s on a dial of 27 degrees per m/s: the page the layout makes for
  // 3 / 0.00508 ft/min, in metric.
  ToolRun c = calc({"--units", "metric", "--set", "vne=55", "--set", "ringScale=137.16", "--vario-full-scale", "3",
                    "--ring-svg", "r.svg",
                    "--ring-pdf", "r.pdf"},
                   dir);
  ASSERT_EQ(c.status, 0) << c.err;
  set_units(metric_units());
  FlightData d = ring_case(0.0f, 0.0f);
  d.ringScale = 137.16f;
  const RingPrint page = layout_ring_print(d, Paper::a4, 3.0f / 0.00508f);
  set_units(imperial_units());
  std::string error;
  ASSERT_TRUE(write_ring_svg(page, (dir / "own.svg").string(), error)) << error;
  // Alike but for cairo's count of the surfaces its process made.
  const std::regex surface("id=\"surface[0-9]+\"");
  EXPECT_TRUE(std::regex_replace(read_text_file(dir / "r.svg"), surface, "") ==
              std::regex_replace(read_text_file(dir / "own.svg"), surface, ""));
  const std::string text = words_of(output_of("pdftotext '" + (dir / "r.pdf").string() + "' -"));
  EXPECT_NE(text.find("Les vitesses au-delà de la pleine échelle du vario (3 m/s) ne sont pas graduées."),
            std::string::npos)
      << text;
  // Without --units, in ft/min.
  c = calc({"--vario-full-scale", "600", "--ring-pdf", "f.pdf"}, dir);
  ASSERT_EQ(c.status, 0) << c.err;
  EXPECT_NE(words_of(output_of("pdftotext '" + (dir / "f.pdf").string() + "' -")).find("(600 pi./min.)"),
            std::string::npos);

  struct Row {
    std::vector<std::string> args;
    std::string err;
  };
  const Row rows[] = {
      {{"--vario-full-scale", "0", "--ring-pdf", "x.pdf"}, "volirex-calc: --vario-full-scale 0: expected a reading above 0\n"},
      {{"--vario-full-scale", "-3", "--ring-pdf", "x.pdf"}, "volirex-calc: --vario-full-scale -3: expected a reading above 0\n"},
      {{"--vario-full-scale", "3", "ring"}, "volirex-calc: --vario-full-scale goes with --ring-pdf or --ring-svg\n"},
      {{"--vario-full-scale", "3", "--vario-full-scale", "4", "--ring-pdf", "x.pdf"},
       "volirex-calc: --vario-full-scale given twice\n"},
  };
  for (const Row& r : rows) {
    c = calc(r.args, dir);
    EXPECT_EQ(c.status, 2) << r.args[1];
    EXPECT_EQ(c.err, r.err);
  }
  EXPECT_FALSE(fs::exists(dir / "x.pdf"));
}

#endif

}  // namespace
}  // namespace vx::test
