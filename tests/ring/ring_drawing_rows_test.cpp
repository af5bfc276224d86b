// The ring drawing stays within its 25 rows whatever the list of speeds,
// and print-screen of a ring too small to print writes the picture alone.

#include <gtest/gtest.h>

#include "frame/support_frame.h"

namespace vx::test {
namespace {

// From voli40: a point at 20 mph (the default polar has none below 22 with
// data), then the drawing and its diameter field.
TEST(RingDrawingRows, ASeventhSpeedDropsTheBlankLinesOfTheCaptionFirst) {
  const fs::path dir = fresh_dir("drawing-rows");
  Outcome run = run_headless("voli40", "<Space>d20<Enter>190<Enter><Esc>ogad", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = run.last() - 1;  // the drawing, before its field opens
  const std::vector<std::string> top = {" VOLIREX 1.1     ANNEAU DE MacCREADY", "   vario",
                                        "Diametre horizontal  4.0 pouces",
                                        "Echelle  44 degres pour 1000  pi./min.", "Proportion y:x  0.70", "", "",
                                        " climb     S2F   vario   degres", " pi./min.  mph   pi./min."};
  for (int r = 1; r <= 9; ++r) EXPECT_EQ(run.row(s, r), top[r - 1]) << r;
  const char* speeds[] = {"20.0", "25.0", "30.0", "35.0", "40.0", "45.0", "50.0"};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(run.row(s, 10 + k).substr(11, 4), speeds[k]) << k;
  const std::vector<std::string> caption = {"",  "  Sensor 510 X vg", "   charge 200 lb.", "    ballast   0 lb.",
                                            "", "    vent nul",      "",                  "Graphique"};
  for (int r = 17; r <= 24; ++r) EXPECT_EQ(run.row(s, r), caption[r - 17]) << r;
  // The diameter field opens over its own value, row 3.
  EXPECT_EQ(run.row(run.last(), 3), "Diametre horizontal ____ pouces");
  EXPECT_EQ(run.row(run.last(), 4), "Echelle  44 degres pour 1000  pi./min.");
}

// Speeds bunched around 25 and 30 mph: 9 of them round to 25, 9 to 30, and
// 35 and 40 follow. With every empty line gone the page holds 12; the data
// table shows the rest.
TEST(RingDrawingRows, AListPastTwelveSpeedsIsCutBelowEveryLineOfThePage) {
  const fs::path dir = fresh_dir("drawing-long");
  put_working_file(dir, [](FlightData& d) {
    for (int i = 1; i <= 5; ++i) d.speedTable[i] = 9.0f + static_cast<float>(i);  // no data
    for (int k = 0; k < 9; ++k) {
      d.speedTable[6 + k] = 24.6f + 0.1f * static_cast<float>(k);
      d.speedTable[15 + k] = 29.6f + 0.1f * static_cast<float>(k);
    }
    for (int i = 24; i <= 35; ++i) d.speedTable[i] = static_cast<float>(i + 7);  // 31 to 42
  });
  Outcome run = run_headless("voli41", "oga", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = run.last();
  const std::vector<std::string> settings = {" VOLIREX 1.1     ANNEAU DE MacCREADY", "   vario",
                                             "Diametre horizontal  4.0 pouces",
                                             "Echelle  44 degres pour 1000  pi./min.", "Proportion y:x  0.70",
                                             " climb     S2F   vario   degres", " pi./min.  mph   pi./min."};
  for (int r = 1; r <= 7; ++r) EXPECT_EQ(run.row(s, r), settings[r - 1]) << r;
  const char* speeds[] = {"24.6", "24.7", "24.8", "24.9", "25.0", "25.1",
                          "25.2", "25.3", "25.4", "29.6", "29.7", "29.8"};
  for (int k = 0; k < 12; ++k) EXPECT_EQ(run.row(s, 8 + k).substr(11, 4), speeds[k]) << k;
  const std::vector<std::string> caption = {"  Sensor 510 X vg", "   charge 200 lb.", "    ballast   0 lb.",
                                            "    vent nul", "Graphique"};
  for (int r = 20; r <= 24; ++r) EXPECT_EQ(run.row(s, r), caption[r - 20]) << r;
  EXPECT_EQ(run.row(s, 25), "  taper la premiere lettre de la ligne choisie.  <Shift><Prt Sc> pout imprimer.");
}

#ifdef VOLIREX_HAVE_CAIRO
TEST(RingDrawingRows, APrintScreenOfARingOfNoSizeIsThePictureAloneWithoutABeep) {
  const fs::path dir = fresh_dir("drawing-zero");
  put_working_file(dir);
  // .04 inch is shown, and kept, as 0.0.
  Outcome run = run_headless("voli41", "ogad.04<Enter><PrtSc>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(run.last(), 3), "Diametre horizontal  0.0 pouces");
  const auto events = run.events();
  EXPECT_EQ(std::count(events.begin(), events.end(), "beep"), 0);
  EXPECT_NE(std::find(events.begin(), events.end(), "printscreen volirex-0001.png"), events.end());
  EXPECT_TRUE(fs::exists(dir / "volirex-0001.png"));
  EXPECT_FALSE(fs::exists(dir / "volirex-ring-0001.pdf"));
  EXPECT_FALSE(fs::exists(dir / "volirex-ring-0001.svg"));
}
#endif

}  // namespace
}  // namespace vx::test
