// The glide ratio over the ground ("f" on the menu of voli41) end to end.

#include <gtest/gtest.h>

#include <cmath>

#include "e2e.h"
#include "frame/support_frame.h"
#include "model/polar.h"
#include "polar/support_polar.h"

namespace vx::test {
namespace {

Outcome ground_glide(const std::string& keys, const std::string& name,
                     std::function<void(FlightData&)> change = [](FlightData&) {}) {
  fs::path dir = fresh_dir(name);
  put_working_file(dir, change);
  return run_headless("voli41", "f" + keys, dir);
}

// The curves of one drawing: per wind, the upright mark of the airspeed
// curve, and the segments of both curves, found after the Vne line that
// ends the frame (or from the start of an overlay).
struct Curves {
  std::vector<Segment> marks, speed, glide;
};

Curves curves_of(const std::vector<std::string>& gfx, std::size_t from, std::uint16_t speedPattern,
                 std::uint16_t glidePattern) {
  Curves c;
  for (std::size_t i = from; i < gfx.size(); ++i) {
    Segment s = parse_line(gfx[i]);
    if (!s.ok) continue;
    if (s.pattern == 0xFFFF && s.x1 == s.x2) c.marks.push_back(s);
    else if (s.pattern == speedPattern && std::fabs(s.x1 - s.x2) == 1.0f) c.speed.push_back(s);
    else if (s.pattern == glidePattern && std::fabs(s.x1 - s.x2) == 1.0f) c.glide.push_back(s);
  }
  return c;
}

std::size_t after_vne_line(const std::vector<std::string>& gfx) {
  for (std::size_t i = 0; i < gfx.size(); ++i)
    if (gfx[i] == "line -5 45 5 45 FFFF") return i + 1;
  return gfx.size();
}

TEST(GroundGlide, DefaultScreen) {
  Outcome run = ground_glide("", "default");
  ASSERT_EQ(run.status, 0) << run.err;
  const int s = 2;
  const std::map<int, std::string> rows = {
      {1, " VOLIREX 1.1                               Vitesse de volirex/sol  mph"},
      {2, "         Sensor 510 X vg                   Volirex . . . . ."},
      {3, "            Vne 45  mph              50"},
      {4, "            charge  200  lb"},
      {14, "Ballast   0 lb"},
      {16, "    Vent"},
      {17, "Vertical  nul"},
      {19, ""},  // no ballast, no "Sans"
      {21, "         DE FACE                                 DE DOS"},
      {24, "                        -10                                       Vx vent  mph"},
      {25, ""},
  };
  for (const auto& [r, text] : rows) EXPECT_EQ(run.row(s, r), text) << "row " << r;

  auto gfx = run.gfx(s);
  EXPECT_EQ(gfx[1], "window -30 0 30 55");
  // Wind marks -30..30 in three heights, the axis, then the vertical scale.
  for (int x = -30; x <= 30; ++x) {
    const std::string h = x % 10 == 0 ? "2" : x % 5 == 0 ? "1" : "0.5";
    EXPECT_EQ(gfx[2 + x + 30], "line " + std::to_string(x) + " 0 " + std::to_string(x) + " " + h + " FFFF");
  }
  EXPECT_EQ(gfx[63], "line -30 0 30 0 FFFF");
  EXPECT_EQ(gfx[64], "line -1 0 1 0 FFFF");
  EXPECT_EQ(gfx[64 + 1], "line -0.1 1 0.1 1 FFFF");
  EXPECT_EQ(gfx[64 + 5], "line -0.5 5 0.5 5 FFFF");
  EXPECT_EQ(gfx[64 + 10], "line -1 10 1 10 FFFF");
  EXPECT_EQ(gfx[64 + 55], "line -0.5 55 0.5 55 FFFF");
  EXPECT_EQ(gfx[120], "line 0 0 0 55 FFFF");
  EXPECT_EQ(gfx[121], "line -5 45 5 45 FFFF");

  Curves c = curves_of(gfx, after_vne_line(gfx), 0xFFFF, 0xF0F0);
  ASSERT_EQ(c.marks.size(), 61u);
  EXPECT_EQ(c.speed.size(), 60u);
  EXPECT_EQ(c.glide.size(), 60u);
  // Marks: one per wind, larger on the multiples of 5.
  for (int k = 0; k < 61; ++k) {
    const int w = k - 30;
    EXPECT_EQ(c.marks[k].x1, static_cast<float>(w));
    EXPECT_EQ(c.marks[k].y2 - c.marks[k].y1, w % 5 == 0 ? 1.0f : 0.5f) << w;
  }
  // Best glide over the ground, by hand: the greatest (V + w) / |sink|.
  // w -30: 18/790 at 48 mph; w -10: 21/275 at 31; w 0: 26/219 at 26;
  // w 30: 54/209 at 24 mph.
  struct Point {
    int wind;
    float speed, ratio;
  };
  for (const Point& p : {Point{-30, 48.0f, 88.0f * 18.0f / 790.0f}, Point{-10, 31.0f, 88.0f * 21.0f / 275.0f},
                         Point{0, 26.0f, 88.0f * 26.0f / 219.0f}, Point{30, 24.0f, 88.0f * 54.0f / 209.0f}}) {
    const Segment& mark = c.marks[p.wind + 30];
    EXPECT_EQ((mark.y1 + mark.y2) / 2.0f, p.speed) << p.wind;
    if (p.wind > -30) {
      // Each segment runs back from its wind to the one before (airspeed)
      // and on from the one before to it (glide ratio).
      const Segment& speed = c.speed[p.wind + 29];
      EXPECT_EQ(speed.x1, static_cast<float>(p.wind));
      EXPECT_EQ(speed.y1, p.speed);
      const Segment& glide = c.glide[p.wind + 29];
      EXPECT_EQ(glide.x2, static_cast<float>(p.wind));
      EXPECT_NEAR(glide.y2, p.ratio, 1e-4) << p.wind;
    } else {
      EXPECT_NEAR(c.glide[0].y1, p.ratio, 1e-4);
    }
  }
  // The airspeed curve is a step curve over the polar's speeds.
  for (const auto& seg : c.speed) EXPECT_EQ(seg.y1, std::floor(seg.y1));
}

TEST(GroundGlide, VerticalWindShownWithItsSign) {
  struct Case {
    float vertical;
    std::string row17;
  };
  for (const Case& c : {Case{-200.0f, "Vertical  -200 pi./min. descendant"},
                        Case{100.0f, "Vertical   100 pi./min. ascendant"}, Case{0.0f, "Vertical  nul"}}) {
    Outcome run = ground_glide("", "vertical", [&](FlightData& d) { d.polarWindVertical = c.vertical; });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.row(2, 17), c.row17);
  }
  // Sinking air of 200 ft/min without wind: the best of V / (sink - 200)
  // is 31 / -475 at 31 mph (30: 30 / -462; 32: 32 / -492).
  Outcome run = ground_glide("", "vertical-curve", [](FlightData& d) { d.polarWindVertical = -200.0f; });
  auto gfx = run.gfx(2);
  Curves c = curves_of(gfx, after_vne_line(gfx), 0xFFFF, 0xF0F0);
  ASSERT_EQ(c.marks.size(), 61u);
  EXPECT_EQ((c.marks[30].y1 + c.marks[30].y2) / 2.0f, 31.0f);
  EXPECT_NEAR(c.glide[29].y2, 88.0f * 31.0f / 475.0f, 1e-4);
}

TEST(GroundGlide, VerticalWindKey) {
  struct Case {
    std::string keys;
    std::string row17;
    int beeps;
  };
  const std::vector<Case> cases = {
      {"v-200<Enter>", "Vertical  -200 pi./min. descendant", 0},
      {"v204<Enter>", "Vertical   204 pi./min. ascendant", 0},
      // No 5000 limit on this screen.
      {"v-9999", "Vertical -9999 pi./min. descendant", 0},
      // At least the least sink: refused, asked again at once.
      {"v205<Enter>-50<Enter>", "Vertical   -50 pi./min. descendant", 1},
      {"v300<Enter>300<Enter>100<Enter>", "Vertical   100 pi./min. ascendant", 2},
  };
  for (const auto& c : cases) {
    Outcome run = ground_glide(c.keys, "vkey");
    ASSERT_EQ(run.status, 0) << run.err;
    const int s = run.last();
    EXPECT_EQ(run.row(s, 17), c.row17) << c.keys;
    EXPECT_EQ(beeps(run), c.beeps) << c.keys;
    EXPECT_EQ(run.gfx(s)[1], "window -30 0 30 55") << c.keys;
  }
  Outcome field = ground_glide("v", "vfield", [](FlightData& d) { d.polarWindVertical = -150.0f; });
  EXPECT_EQ(field.row(3, 25), " inscrire la vitesse VERTICALE du vent ( - descendant )  en pi./min.");
  EXPECT_EQ(field.row(3, 17), "Vertical _____ pi./min. descendant");

  // Esc at the field writes the value back and waits without redrawing; a
  // refused entry first makes no difference.
  for (std::string keys : {"v<Esc>", "v300<Enter><Esc>"}) {
    Outcome run = ground_glide(keys, "vesc", [](FlightData& d) { d.polarWindVertical = -150.0f; });
    ASSERT_EQ(run.status, 0) << run.err;
    const int s = run.last();
    EXPECT_EQ(run.row(s, 17), "Vertical  -150 pi./min. descendant") << keys;
    EXPECT_EQ(run.gfx(s), run.gfx(2)) << keys;  // no clear, nothing drawn
    EXPECT_EQ(run.row(s, 25), " inscrire la vitesse VERTICALE du vent ( - descendant )  en pi./min.");
  }
  // Esc when there is no vertical wind writes the value, 0, over " nul".
  Outcome nul = ground_glide("v<Esc>", "vesc-nul");
  EXPECT_EQ(nul.row(nul.last(), 17), "Vertical " + std::string("    0"));
  // ... and the loop goes on: Esc to the menu.
  Outcome menu = ground_glide("v<Esc><Esc>", "vesc-menu");
  EXPECT_EQ(menu.row(menu.last(), 14), "Volirex");
}

TEST(GroundGlide, BallastAndComparison) {
  Outcome run = ground_glide("b20<Enter>", "ballast");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.row(3, 14), "Ballast ___ lb");
  EXPECT_EQ(run.row(3, 25), "    inscrire le poids du ballast en lb ET CHANGER LA POLAIRE");
  const int s = run.last();
  EXPECT_EQ(run.row(s, 14), "Ballast  20 lb");
  EXPECT_EQ(run.row(s, 19), "Sans");
  auto gfx = run.gfx(s);
  Curves c = curves_of(gfx, after_vne_line(gfx), 0xFFFF, 0xF0F0);
  ASSERT_EQ(c.marks.size(), 61u);
  // Still air: the best point moves 1 mph up, the ratio stays.
  EXPECT_EQ((c.marks[30].y1 + c.marks[30].y2) / 2.0f, 27.0f);
  EXPECT_NEAR(c.glide[29].y2, 88.0f * 26.0f / 219.0f, 1e-3);

  for (std::string keys : {"b<Esc>", "b100<Esc>"}) {
    Outcome same = ground_glide(keys, "ballast-esc");
    EXPECT_EQ(same.rows(same.last()), same.rows(2)) << keys;
    EXPECT_EQ(drawn(same.gfx(same.last())), drawn(same.gfx(2))) << keys;
  }

  // Without ballast "s" and Ctrl-B only beep, and so do other keys.
  for (std::string key : {"s", "<C-b>", "h", "z"}) {
    Outcome none = ground_glide(key, "compare-none");
    EXPECT_EQ(beeps(none), 1) << key;
    EXPECT_EQ(none.gfx(3), none.gfx(2)) << key;
    EXPECT_EQ(none.rows(3), none.rows(2)) << key;
  }

  // With 20 lb: the curves at 0 lb over the screen and the legend.
  for (std::string key : {"s", "<C-b>"}) {
    Outcome cmp = ground_glide(key + "b<Esc>", "compare", [](FlightData& d) { apply_ballast(d, 20.0f); });
    ASSERT_EQ(cmp.status, 0) << cmp.err;
    EXPECT_EQ(cmp.row(2, 19), "Sans");
    EXPECT_EQ(cmp.row(3, 19), "Sans ballast");
    auto before = cmp.gfx(2);
    auto after = cmp.gfx(3);
    ASSERT_GT(after.size(), before.size());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << key;
    Curves overlay = curves_of(after, before.size(), 0x3333, 0x1111);
    ASSERT_EQ(overlay.marks.size(), 61u);
    EXPECT_EQ(overlay.speed.size(), 60u);
    EXPECT_EQ(overlay.glide.size(), 60u);
    EXPECT_NEAR((overlay.marks[30].y1 + overlay.marks[30].y2) / 2.0f, 26.0f, 1e-4);
    const std::vector<std::string> legend(after.end() - 4, after.end());
    EXPECT_EQ(legend, (std::vector<std::string>{"line -30 24 -26 24 FFFF", "line -22 24 -26 24 F0F0",
                                                "line -30 13 -26 13 3333", "line -22 13 -26 13 1111"}));
    // Drawn again after "b" Esc: still 20 lb.
    EXPECT_EQ(cmp.row(5, 14), "Ballast  20 lb") << key;
  }
}

TEST(GroundGlide, VerticalWindAtOrAboveTheLeastSinkStartsAtZero) {
  for (auto [stored, shown] : {std::pair{205.0f, "Vertical  nul"}, std::pair{204.0f, "Vertical   204 pi./min. ascendant"}}) {
    Outcome run = ground_glide("", "settle", [&](FlightData& d) { d.polarWindVertical = stored; });
    EXPECT_EQ(run.row(2, 17), shown) << stored;
  }
  // -99 lb lifts the least sink to -163.3: 170 goes, 160 stays.
  for (auto [stored, shown] : {std::pair{170.0f, "Vertical  nul"}, std::pair{160.0f, "Vertical   160 pi./min. ascendant"}}) {
    Outcome run = ground_glide("b-99", "settle-ballast", [&](FlightData& d) { d.polarWindVertical = stored; });
    EXPECT_EQ(run.row(run.last(), 17), shown) << stored;
  }
}

TEST(GroundGlide, AWindWithoutAnyGlideGetsNoPoint) {
  // Data only up to 30 mph: a 30 mph headwind leaves no forward speed over
  // the ground, so that wind has no mark and no segment.
  Outcome run = ground_glide("", "noglide", [](FlightData& d) {
    for (int i = 16; i <= 35; ++i) d.sinkTable[i] = 0.0f;
  });
  ASSERT_EQ(run.status, 0) << run.err;
  auto gfx = run.gfx(2);
  Curves c = curves_of(gfx, after_vne_line(gfx), 0xFFFF, 0xF0F0);
  ASSERT_EQ(c.marks.size(), 60u);
  EXPECT_EQ(c.marks.front().x1, -29.0f);
  EXPECT_EQ(c.speed.size(), 59u);
  EXPECT_EQ(c.glide.size(), 59u);
  // At -29 mph only 30 mph moves forward: 1 / 262.
  EXPECT_EQ((c.marks[0].y1 + c.marks[0].y2) / 2.0f, 30.0f);
  EXPECT_NEAR(c.glide.front().y1, 88.0f / 262.0f, 1e-5);
}

TEST(GroundGlide, ReachedFromVoli42) {
  fs::path dir = fresh_dir("from42");
  put_working_file(dir);
  Outcome run = run_headless("voli42", "f<Esc>", dir);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(programs_of(run), (std::vector<std::string>{"program voli42", "program voli41"}));
  EXPECT_EQ(run.row(1, 14), "Volirex.");
  EXPECT_EQ(run.row(2, 1), " VOLIREX 1.1                               Vitesse de volirex/sol  mph");
  EXPECT_EQ(run.gfx(2)[1], "window -30 0 30 55");
  EXPECT_EQ(run.row(3, 14), "Volirex");  // the menu of voli41
}

}  // namespace
}  // namespace vx::test
