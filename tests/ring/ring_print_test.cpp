// The ring printed at true size: the page laid out from the drawing screen's
// values, and the PDF and SVG read back in millimetres against the ring
// tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "frame/session.h"
#include "platform/command_line.h"
#include "platform/cp437.h"
#include "ring/ring_drawing.h"
#include "ring/ring_screen.h"
#include "support_print.h"
#include "test_platform.h"

namespace vx::test {
namespace {

struct Case {
  const char* name;
  float wind, ballast;
};
// Still air with the default wing; a headwind with ballast, which moves
// every speed off the whole mph and every setting.
const Case kCases[] = {{"default", 0.0f, 0.0f}, {"headwind-ballast", -12.0f, 30.0f}};

// What the drawing screen shows for these data: its rows and the data as it
// leaves them (speeds listed rounded to one decimal).
struct Shown {
  std::vector<std::string> rows;
  FlightData data;
};
Shown drawing_screen(const FlightData& d) {
  TestPlatform p;
  Session s(p, ProgramId::voli41);
  s.data = d;
  EXPECT_THROW(ring_drawing(s), ProgramEnd);
  Shown shown{{}, s.data};
  for (int r = 1; r <= Display::kRows; ++r) {
    std::string row = p.display().row_text(r);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    shown.rows.push_back(cp437_to_utf8(row));
  }
  return shown;
}

// The ticks the tables call for: every point with a vario reading and data,
// as long as the longest of its three ticks.
std::map<int, double> expected_ticks(const FlightData& shown) {
  std::map<int, double> lengths;
  for (int i = 1; i <= speed_points(shown); ++i) {
    if (shown.ringVarioTable[i] == 0.0f || shown.sinkTable[i] == 0.0f) continue;
    const float whole = std::floor(shown.speedTable[i]);
    lengths[i] = 25.4 * (std::fmod(whole, 10.0f) == 0.0f ? 0.5 : std::fmod(whole, 5.0f) == 0.0f ? 0.25 : 0.1);
  }
  return lengths;
}

TEST(RingPrintLayout, CaptionListsWhatTheScreenLists) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const FlightData d = ring_case(c.wind, c.ballast);
    const Shown screen = drawing_screen(d);
    const RingPrint page = layout_ring_print(d, Paper::a4);
    // Screen rows 8 and 9 head the table, the rows of multiples of 5 follow
    // until the empty row; then the wing, load, ballast and wind; rows 3
    // and 4 hold the diameter and the scale.
    std::vector<std::string> table;
    for (int r = 8; !screen.rows[r - 1].empty(); ++r) table.push_back(screen.rows[r - 1]);
    const std::size_t n = table.size();
    ASSERT_GE(n, 3u);
    std::vector<std::string> expected = {
        "Découper sur le trait fin et sur le cercle intérieur, le diamètre du vario.",
        screen.rows[n + 8], screen.rows[n + 9], screen.rows[n + 11], screen.rows[n + 13],
        screen.rows[3], screen.rows[2]};
    expected.insert(expected.end(), table.begin(), table.end());
    EXPECT_EQ(page.captionRows, expected);
    EXPECT_EQ(page.captionScale, 1.0);
  }
  // By hand, the default wing: 200 lb, no ballast, still air, 44 degrees.
  const RingPrint page = layout_ring_print(ring_case(0.0f, 0.0f), Paper::a4);
  EXPECT_EQ(page.captionRows[1], "  Sensor 510 X vg");
  EXPECT_EQ(page.captionRows[4], "    vent nul");
  EXPECT_EQ(page.captionRows[5], "Echelle  44 degres pour 1000  pi./min.");
  EXPECT_EQ(page.captionRows[6], "Diametre horizontal  4.0 pouces");
}

// Through the air, one ring for one height: the caption says which, above
// sea level (half the 6000 ft cloud base over a 5900 ft takeoff), and what
// the speeds are read as.
TEST(RingPrintLayout, CaptionSaysTheAirsAltitudeAndTheReading) {
  FlightData d = ring_case(0.0f, 0.0f);
  d.air.on = true;
  d.air.elevation = 5900.0f;
  const RingPrint indicated = layout_ring_print(d, Paper::a4);
  ASSERT_GE(indicated.captionRows.size(), 3u);
  EXPECT_EQ(indicated.captionRows[1],
            "Anneau pour 8900 pieds au-dessus de la mer (air standard), au milieu de la plage du jour.");
  EXPECT_EQ(indicated.captionRows[2], "Vitesses indiquées, à lire au badin.");
  d.air.speeds = SpeedReading::true_;
  EXPECT_EQ(layout_ring_print(d, Paper::a4).captionRows[2],
            "Vitesses vraies à cette altitude : la vitesse sol moins le vent.");
}

TEST(RingPrintLayout, TicksAndLabelsFromTheTables) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const FlightData d = ring_case(c.wind, c.ballast);
    const FlightData shown = drawing_screen(d).data;
    const RingPrint page = layout_ring_print(d, Paper::a4);
    const std::map<int, double> want = expected_ticks(shown);
    ASSERT_EQ(page.ticks.size(), want.size());
    std::vector<std::string> labels, wantLabels;
    for (const RingPrint::Tick& t : page.ticks) {
      ASSERT_TRUE(want.count(t.index));
      EXPECT_NEAR(t.length, want.at(t.index), 1e-9);
      EXPECT_EQ(t.angle, ring_angle(shown, t.index));
      if (t.length == 25.4 * 0.5 || t.length == 25.4 * 0.25) {  // the long and middle ones
        char text[16];
        const float v = shown.speedTable[t.index];
        std::snprintf(text, sizeof text, v == std::floor(v) ? "%.0f" : "%.1f", v);
        wantLabels.push_back(text);
      }
    }
    for (const PrintLabel& l : page.labels) {
      labels.push_back(l.text);
      EXPECT_NEAR(distance({l.anchor.x, l.anchor.y}, {page.centre.x, page.centre.y}), page.outerRadius + 1.0, 1e-9);
      EXPECT_EQ(l.size, kLabelPoints);  // room enough on a 4 inch ring
    }
    EXPECT_EQ(labels, wantLabels);
  }
  const RingPrint page = layout_ring_print(ring_case(0.0f, 0.0f), Paper::a4);
  std::vector<std::string> labels;
  for (const PrintLabel& l : page.labels) labels.push_back(l.text);
  EXPECT_EQ(labels, (std::vector<std::string>{"25", "30", "35", "40", "45", "50"}));
}

TEST(RingPrintLayout, OneVersionWithTheScreensAndTheCommandLine) {
  // The figure the menus and ring screens show (the data's version, as the
  // menu writes it), the page's title and --version: one version.
  const FlightData d = ring_case(0.0f, 0.0f);
  EXPECT_EQ(trim_spaces(format_fixed_value(3.0f, 1.0f, d.versionNumber)), VOLIREX_VERSION);
  EXPECT_EQ(layout_ring_print(d, Paper::a4).texts.at(0).text,
            std::string("VOLIREX ") + VOLIREX_VERSION + "     ANNEAU DE MacCREADY");
  EXPECT_EQ(version_line("voli41"), std::string("voli41 (VOLIREX) ") + VOLIREX_VERSION);
  EXPECT_STREQ(VOLIREX_VERSION, "1.1");
}

// The default wing's Vne of 45 mph: the page rings the tables within Vne
// (45 mph chosen at 1139 ft/min), no tick past it, and says so.
TEST(RingPrintLayout, NoTickAboveVne) {
  FlightData d = ring_case(0.0f, 0.0f);
  d.vne = 45.0f;
  const RingPrint page = layout_ring_print(d, Paper::a4);
  ASSERT_FALSE(page.ticks.empty());
  for (const RingPrint::Tick& t : page.ticks) EXPECT_LE(t.index, 30);
  EXPECT_EQ(page.ticks.back().index, 30);
  EXPECT_EQ(page.ticks.back().angle, (668.0f + 1139.0f) * 44.0f / 1000.0f);
  std::vector<std::string> labels;
  for (const PrintLabel& l : page.labels) labels.push_back(l.text);
  // Every 5 mph numbered, the last at Vne.
  EXPECT_EQ(labels, (std::vector<std::string>{"25", "30", "35", "40", "45"}));
  EXPECT_EQ(page.captionRows[1], "Les vitesses au-delà de la Vne (45 mph) ne sont pas graduées.");
  // Within Vne nothing is said.
  for (const std::string& row : layout_ring_print(ring_case(0.0f, 0.0f), Paper::a4).captionRows)
    EXPECT_EQ(row.find("Vne"), std::string::npos) << row;
}

TEST(RingPrintLayout, LabelBoxTouchesItsAnchorFromOutside) {
  // A 6 x 2 mm box: beyond the anchor by half its width across, half its
  // height up or down, and by the corner's reach on a diagonal.
  struct Row {
    double ux, uy, cx, cy;
  };
  const double s = std::sqrt(0.5);
  for (const Row& r : {Row{-1, 0, -3, 0}, Row{0, 1, 0, 1}, Row{1, 0, 3, 0}, Row{-s, s, -s * 4 * s, s * 4 * s}}) {
    const PagePoint c = label_box_centre({"30", {10, 20}, r.ux, r.uy}, 6.0, 2.0);
    EXPECT_NEAR(c.x, 10 + r.cx, 1e-12);
    EXPECT_NEAR(c.y, 20 + r.cy, 1e-12);
  }
}

TEST(RingPrintLayout, PapersAndALongTable) {
  FlightData d = ring_case(0.0f, 0.0f);
  const RingPrint a4 = layout_ring_print(d, Paper::a4), letter = layout_ring_print(d, Paper::letter);
  EXPECT_EQ(a4.width, 210.0);
  EXPECT_EQ(a4.height, 297.0);
  EXPECT_NEAR(letter.width, 215.9, 1e-9);
  EXPECT_NEAR(letter.height, 279.4, 1e-9);
  EXPECT_EQ(a4.centre.x, 105.0);
  EXPECT_EQ(paper_named("letter"), Paper::letter);
  EXPECT_EQ(paper_named("A4"), std::nullopt);

  // Every speed a multiple of 5: the 30 points with data make 30 table
  // rows, which still end on the page.
  for (int i = 1; i <= speed_points(d); ++i) d.speedTable[i] = 5.0f * static_cast<float>(i + 3);
  d.vne = d.speedTable[speed_points(d)];  // the whole table rung
  compute_ring_tables(d);
  const RingPrint long_table = layout_ring_print(d, Paper::letter);
  EXPECT_EQ(long_table.captionRows.size(), 1u + 6u + 2u + 30u);
  EXPECT_LT(long_table.captionScale, 1.0);
  for (const PrintText& t : long_table.texts) EXPECT_LT(t.at.y, long_table.height - 10.0) << t.text;
}

// The plain SVG page (no cairo): its circles, lines and texts, read back by
// attribute, in millimetres.
struct PlainSvg {
  std::string width, height, viewBox;
  struct Circle {
    Pt centre;
    double radius;
    bool dashed;
  };
  std::vector<Circle> circles;
  std::vector<std::pair<Pt, Pt>> lines;
  struct Text {
    std::string text, family, anchor, space;
    Pt at;
    double size;  // mm
  };
  std::vector<Text> texts;
};

PlainSvg read_plain_svg(const std::string& svg) {
  PlainSvg out;
  const std::regex element(R"re(<(svg|circle|line|text)\b([^>]*)>(?:([^<]*)</text>)?)re");
  const std::regex attribute(R"re(([\w:-]+)="([^"]*)")re");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), element); it != std::sregex_iterator(); ++it) {
    std::map<std::string, std::string> a;
    const std::string attrs = (*it)[2];
    for (auto at = std::sregex_iterator(attrs.begin(), attrs.end(), attribute); at != std::sregex_iterator(); ++at)
      a[(*at)[1]] = (*at)[2];
    auto n = [&](const char* name) { return a.count(name) ? std::stod(a[name]) : NAN; };
    const std::string kind = (*it)[1];
    if (kind == "svg") {
      out.width = a["width"], out.height = a["height"], out.viewBox = a["viewBox"];
    } else if (kind == "circle") {
      out.circles.push_back({{n("cx"), n("cy")}, n("r"), a.count("stroke-dasharray") > 0});
    } else if (kind == "line") {
      out.lines.push_back({{n("x1"), n("y1")}, {n("x2"), n("y2")}});
    } else {
      std::string text = (*it)[3];
      for (auto [from, to] : {std::pair{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}})
        for (std::size_t k; (k = text.find(from)) != std::string::npos;) text.replace(k, std::strlen(from), to);
      out.texts.push_back({text, a["font-family"], a["text-anchor"], a["xml:space"], {n("x"), n("y")}, n("font-size")});
    }
  }
  return out;
}

std::string plain_svg_of(const RingPrint& page, const std::string& name) {
  const fs::path file = fresh_dir(name) / "ring.svg";
  std::string error;
  EXPECT_TRUE(write_ring_plain_svg(page, file.string(), error)) << error;
  return read_text_file(file);
}

TEST(RingPrintPlainSvg, GeometryAndTextsAgainstTheTables) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const FlightData d = ring_case(c.wind, c.ballast);
    const FlightData shown = drawing_screen(d).data;
    const RingPrint page = layout_ring_print(d, Paper::a4);
    const PlainSvg svg = read_plain_svg(plain_svg_of(page, c.name));
    // The page in millimetres, one user unit to the millimetre.
    EXPECT_EQ(svg.width, "210mm");
    EXPECT_EQ(svg.height, "297mm");
    EXPECT_EQ(svg.viewBox, "0 0 210 297");

    ASSERT_EQ(svg.circles.size(), 3u);
    const double r = 25.4 * shown.varioDiameter / 2.0;
    const Pt centre = svg.circles[0].centre;
    EXPECT_NEAR(svg.circles[0].radius, r, 0.01);
    EXPECT_NEAR(svg.circles[1].radius, r + 12.7, 0.01);
    EXPECT_GT(svg.circles[2].radius, r + 12.7 + 5.0);
    EXPECT_TRUE(svg.circles[2].dashed);
    EXPECT_FALSE(svg.circles[0].dashed || svg.circles[1].dashed);
    EXPECT_NEAR(centre.x, 105.0, 0.01);
    for (const auto& k : svg.circles) EXPECT_LT(distance(k.centre, centre), 0.01);

    // Every tick of the tables once, radial from the inner circle, at its
    // angle and length; then the index mark and the centre cross.
    std::map<int, double> want = expected_ticks(shown);
    bool indexMark = false, crossH = false, crossV = false;
    for (const auto& [in, out] : svg.lines) {
      const Pt mid{(in.x + out.x) / 2, (in.y + out.y) / 2};
      if (std::fabs(distance(in, out) - 6.35) < 0.01 && distance(mid, {centre.x - r, centre.y}) < 0.01 &&
          std::fabs(in.y - out.y) < 0.01) {
        indexMark = true;
        continue;
      }
      if (std::fabs(distance(in, out) - 5.08) < 0.01 && distance(mid, centre) < 0.01) {
        (std::fabs(in.y - out.y) < 0.01 ? crossH : crossV) = true;
        continue;
      }
      if (std::fabs(distance(in, centre) - r) > 0.01) continue;  // the ruler
      const double a = ring_angle_at(centre, in);
      EXPECT_LT(angle_gap(ring_angle_at(centre, out), a), 0.01);
      const double length = distance(in, out);
      auto hit = std::find_if(want.begin(), want.end(), [&](const auto& w) {
        return angle_gap(a, ring_angle(shown, w.first)) < 0.01 && std::fabs(length - w.second) < 0.01;
      });
      EXPECT_NE(hit, want.end()) << "a tick at " << a << " deg, " << distance(in, out) << " mm";
      if (hit != want.end()) want.erase(hit);
    }
    EXPECT_TRUE(want.empty()) << want.size() << " ticks missing";
    EXPECT_TRUE(indexMark && crossH && crossV);

    // The speeds: centred texts between the outer circle and the cut line,
    // along their tick, 8 points high.
    std::vector<const PlainSvg::Text*> labels;
    for (const auto& t : svg.texts)
      if (t.anchor == "middle") labels.push_back(&t);
    ASSERT_EQ(labels.size(), page.labels.size());
    for (std::size_t k = 0; k < labels.size(); ++k) {
      const PrintLabel& l = page.labels[k];
      EXPECT_EQ(labels[k]->text, l.text);
      EXPECT_NEAR(labels[k]->size, 8.0 * kMmPerPt, 1e-3);
      const double at = distance(labels[k]->at, centre);
      EXPECT_GT(at, r + 12.7);
      EXPECT_LT(at, svg.circles[2].radius);
      EXPECT_LT(angle_gap(ring_angle_at(centre, labels[k]->at), ring_angle_at(centre, {l.anchor.x, l.anchor.y})), 6.0);
    }

    // Each caption row as one text, spaces and all (kept when drawn), the
    // table and the settings in the monospace font, at the layout's
    // baseline and size.
    for (const std::string& row : page.captionRows) {
      auto t = std::find_if(svg.texts.begin(), svg.texts.end(), [&](const auto& t) { return t.text == row; });
      ASSERT_NE(t, svg.texts.end()) << row;
      auto laid = std::find_if(page.texts.begin(), page.texts.end(), [&](const auto& p) { return p.text == row; });
      EXPECT_EQ(t->space, "preserve") << row;
      EXPECT_NEAR(t->at.y, laid->at.y, 1e-3);
      EXPECT_NEAR(t->size, laid->size * kMmPerPt, 1e-3);
      EXPECT_EQ(t->family.find("Mono") != std::string::npos, laid->font == PrintFont::mono) << row;
    }
  }
}

TEST(RingPrintPlainSvg, WingNamesAreEscapedAndBadPagesRefused) {
  FlightData d = ring_case(0.0f, 0.0f);
  d.wingName = "A&B <2> \"x\"";
  const RingPrint page = layout_ring_print(d, Paper::letter);
  const std::string text = plain_svg_of(page, "escaped");
  EXPECT_NE(text.find(">  A&amp;B &lt;2&gt; &quot;x&quot;</text>"), std::string::npos);
  EXPECT_NE(text.find("width=\"215.9mm\" height=\"279.4mm\""), std::string::npos);

  const fs::path dir = fresh_dir("plain-unwritable");
  std::string error;
  EXPECT_FALSE(write_ring_plain_svg(page, (dir / "missing" / "ring.svg").string(), error));
  EXPECT_EQ(error.rfind((dir / "missing" / "ring.svg").string() + ": ", 0), 0u) << error;
  fs::create_directory(dir / "ring.svg");
  EXPECT_FALSE(write_ring_plain_svg(page, (dir / "ring.svg").string(), error));
  EXPECT_TRUE(fs::is_directory(dir / "ring.svg"));
  d.varioDiameter = 4.2f;
  EXPECT_FALSE(write_ring_plain_svg(layout_ring_print(d, Paper::a4), (dir / "wide.svg").string(), error));
  EXPECT_NE(error.find("cannot be printed"), std::string::npos) << error;
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

#ifdef VOLIREX_HAVE_CAIRO

fs::path write_svg(const RingPrint& page, const std::string& name) {
  const fs::path file = fresh_dir(name) / "ring.svg";
  std::string error;
  EXPECT_TRUE(write_ring_svg(page, file.string(), error)) << error;
  return file;
}

TEST(RingPrintSvg, GeometryInMillimetresAgainstTheTables) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const FlightData d = ring_case(c.wind, c.ballast);
    const FlightData shown = drawing_screen(d).data;
    const Svg svg = read_svg(read_text_file(write_svg(layout_ring_print(d, Paper::a4), c.name)));
    EXPECT_NEAR(svg.width, 210.0, 1e-3);
    EXPECT_NEAR(svg.height, 297.0, 1e-3);

    // Inner circle of the vario's diameter, outer 0.5 inch wider, the cut
    // line beyond them, dashed; round, all three about one centre.
    std::vector<SvgCircle> circles = circles_of(svg);
    ASSERT_EQ(circles.size(), 3u);
    std::sort(circles.begin(), circles.end(), [](auto& a, auto& b) { return a.radius < b.radius; });
    const double r = 25.4 * shown.varioDiameter / 2.0;
    EXPECT_NEAR(circles[0].radius, r, 0.01);
    EXPECT_NEAR(circles[1].radius, r + 12.7, 0.01);
    EXPECT_GT(circles[2].radius, r + 12.7 + 5.0);
    EXPECT_TRUE(circles[2].dashed);
    EXPECT_FALSE(circles[0].dashed || circles[1].dashed);
    const Pt centre = circles[0].centre;
    EXPECT_NEAR(centre.x, 105.0, 0.01);
    for (const SvgCircle& k : circles) {
      EXPECT_LT(k.spread, 0.01);
      EXPECT_LT(distance(k.centre, centre), 0.01);
    }

    // Ticks: straight strokes starting on the inner circle, radial.
    std::map<int, double> want = expected_ticks(shown);
    int ticks = 0, index = 0;
    for (const SvgStroke& s : svg.strokes) {
      if (s.curved || s.ends.size() != 2) continue;
      const Pt in = s.ends[0], out = s.ends[1];
      if (std::fabs(distance(in, centre) - r) > 0.01) continue;
      ++ticks;
      const double a = ring_angle_at(centre, in);
      EXPECT_LT(angle_gap(ring_angle_at(centre, out), a), 0.01);
      // The point of the tables at this angle and length.
      auto hit = std::find_if(want.begin(), want.end(), [&](const auto& w) {
        return angle_gap(a, ring_angle(shown, w.first)) < 0.01 && std::fabs(distance(in, out) - w.second) < 0.01;
      });
      EXPECT_NE(hit, want.end()) << "a tick at " << a << " deg, " << distance(in, out) << " mm";
      if (hit != want.end()) want.erase(hit);
      // The index mark: across the inner circle at the left, 0.25 inch.
      if (std::fabs(in.y - centre.y) < 1e-6 && s.ends.size() == 2) ++index;
    }
    EXPECT_TRUE(want.empty()) << want.size() << " ticks missing";
    EXPECT_GT(ticks, 10);

    bool indexMark = false, crossH = false, crossV = false;
    for (const SvgStroke& s : svg.strokes) {
      if (s.curved || s.ends.size() != 2) continue;
      const Pt a = s.ends[0], b = s.ends[1];
      const Pt mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
      if (std::fabs(distance(a, b) - 6.35) < 0.01 && distance(mid, {centre.x - r, centre.y}) < 0.01 &&
          std::fabs(a.y - b.y) < 0.01)
        indexMark = true;
      if (std::fabs(distance(a, b) - 5.08) < 0.01 && distance(mid, centre) < 0.01) {
        (std::fabs(a.y - b.y) < 0.01 ? crossH : crossV) = true;
      }
    }
    EXPECT_TRUE(indexMark && crossH && crossV);

    // A speed beside each middle and long tick: a glyph run between the
    // outer circle and the cut line, along the tick, of as many glyphs as
    // the speed has characters.
    const RingPrint page = layout_ring_print(d, Paper::a4);
    ASSERT_EQ(page.labels.size(), 6u);
    for (const PrintLabel& l : page.labels) {
      const double a = ring_angle_at(centre, {l.anchor.x, l.anchor.y});
      int found = 0;
      for (const SvgRun& run : svg.runs) {
        Pt mid{0, 0};
        for (Pt p : run.origins) mid = {mid.x + p.x / run.origins.size(), mid.y + p.y / run.origins.size()};
        const double at = distance(mid, centre);
        if (at > r + 12.7 && at < circles[2].radius && angle_gap(ring_angle_at(centre, mid), a) < 3.0 &&
            run.glyphs.size() == l.text.size())
          ++found;
      }
      EXPECT_EQ(found, 1) << l.text;
    }
  }
}

TEST(RingPrintSvg, NoTickStillDrawsTheRingAndSaysSo) {
  // A polar without a vario reading anywhere.
  FlightData d = ring_case(0.0f, 0.0f);
  for (int i = 1; i <= speed_points(d); ++i) d.ringVarioTable[i] = 0.0f;
  const RingPrint page = layout_ring_print(d, Paper::a4);
  EXPECT_TRUE(page.ticks.empty() && page.labels.empty());
  EXPECT_EQ(page.captionRows[1],
            "Aucune vitesse de la polaire n'a de lecture de vario : l'anneau n'a pas de graduation.");
  const Svg svg = read_svg(read_text_file(write_svg(page, "no-tick")));
  EXPECT_EQ(circles_of(svg).size(), 3u);
  // The straight strokes: the index mark, the cross and the ruler only.
  const std::size_t straight = std::count_if(svg.strokes.begin(), svg.strokes.end(), [](auto& s) { return !s.curved; });
  EXPECT_EQ(straight, 3u + page.ruler.size());
}

TEST(RingPrintPdf, OnePageOfThePaperWithItsWords) {
  const FlightData d = ring_case(-12.0f, 30.0f);
  for (auto [paper, size] : {std::pair{Paper::a4, std::string("595.276 x 841.89 pts (A4)")},
                             std::pair{Paper::letter, std::string("612 x 792 pts (letter)")}}) {
    const RingPrint page = layout_ring_print(d, paper);
    const fs::path file = fresh_dir("pdf") / "ring.pdf";
    std::string error;
    ASSERT_TRUE(write_ring_pdf(page, file.string(), error)) << error;
    const std::string info = output_of("pdfinfo '" + file.string() + "'");
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       " + size), std::string::npos) << info;

    // The speeds stand beside the ring, outside its outer circle.
    const std::vector<PdfWord> words = pdf_words(file);
    const Pt centre{page.centre.x, page.centre.y};
    for (const PrintLabel& l : page.labels) {
      auto w = std::find_if(words.begin(), words.end(), [&](const PdfWord& w) {
        return w.text == l.text && distance(w.middle(), {l.anchor.x, l.anchor.y}) < 6.0;
      });
      ASSERT_NE(w, words.end()) << l.text;
      EXPECT_GT(distance(w->middle(), centre), page.outerRadius);
      EXPECT_LT(distance(w->middle(), centre), page.cutRadius);
    }
    // Each caption row, word for word, on its own baseline and column.
    for (const PrintText& t : page.texts) {
      if (std::find(page.captionRows.begin(), page.captionRows.end(), t.text) == page.captionRows.end()) continue;
      double columnEnd = page.width;
      for (const PrintText& o : page.texts)
        if (std::fabs(o.at.y - t.at.y) < 0.01 && o.at.x > t.at.x) columnEnd = std::min(columnEnd, o.at.x);
      std::string line;
      for (const PdfWord& w : words)
        if (w.yMin < t.at.y && w.yMax > t.at.y && w.xMin > t.at.x - 0.5 && w.xMax < columnEnd)
          line += (line.empty() ? "" : " ") + w.text;
      EXPECT_EQ(line, words_of(t.text));
    }
  }
}

TEST(RingPrintFiles, AFailedWriteLeavesTheOldFile) {
  const RingPrint page = layout_ring_print(ring_case(0.0f, 0.0f), Paper::a4);
  const fs::path dir = fresh_dir("unwritable");
  std::string error;
  EXPECT_FALSE(write_ring_svg(page, (dir / "missing" / "ring.svg").string(), error));
  EXPECT_NE(error.find("missing/ring.svg: "), std::string::npos) << error;
  // A folder where the file should go stays a folder, with no file beside.
  fs::create_directory(dir / "ring.pdf");
  EXPECT_FALSE(write_ring_pdf(page, (dir / "ring.pdf").string(), error));
  EXPECT_TRUE(fs::is_directory(dir / "ring.pdf"));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);

  // A diameter the drawing screen would refuse, from a data file: no page.
  for (float diameter : {0.0f, -1.0f, 4.2f}) {
    FlightData d = ring_case(0.0f, 0.0f);
    d.varioDiameter = diameter;
    const RingPrint wide = layout_ring_print(d, Paper::a4);
    EXPECT_NE(ring_print_problem(wide), "");
    EXPECT_FALSE(write_ring_svg(wide, (dir / "wide.svg").string(), error));
    EXPECT_FALSE(fs::exists(dir / "wide.svg"));
  }
  EXPECT_EQ(error, (dir / "wide.svg").string() +
                       ": a vario 4.2 inches across cannot be printed: the diameter must be above 0 and at most 4 inches");
  EXPECT_EQ(ring_print_problem(page), "");
}

#endif

}  // namespace
}  // namespace vx::test
