// The page writers: what a page holds reaches the PDF, the SVG and the
// plain SVG; a target that is not a regular file is refused and left as it
// is; a write that cannot go to its end leaves the old file whole.

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "print/page.h"
#include "ring/support_print.h"

namespace vx::test {
namespace {

// A page of every kind of mark: a circle, a solid and a dashed line, a
// label and two texts.
Page small_page() {
  Page page;
  page.width = 100.0;
  page.height = 60.0;
  // The angle brackets and the ampersand are there to be escaped: the plain SVG must show them as
  // &lt;1&gt; &amp;, while pdfinfo gives the title back as typed.
  page.title = "Essai <1> & 2";
  page.circles.push_back({{50.0, 30.0}, 10.0, 0.2, false});
  page.lines.push_back({{10.0, 10.0}, {90.0, 10.0}, 0.2});
  // The last value, true, asks for dashes. EveryMarkReachesTheFiles counts on this line coming
  // second.
  page.lines.push_back({{10.0, 50.0}, {90.0, 50.0}, 0.1, true});
  page.labels.push_back({"35", {62.0, 30.0}, 1.0, 0.0});
  // Read back from the PDF this is three words, so with "35" and "FINALE" the page holds five. The
  // accent checks that text beyond ASCII survives.
  page.texts.push_back({"réserve 300 pi.", {12.0, 20.0}, PrintFont::mono, 9.0});
  page.texts.push_back({"FINALE", {12.0, 40.0}, PrintFont::sansBold, 9.0});
  return page;
}

// One row for each way of writing a page, so that the tests below put them all through the same
// checks. `cairo` marks a writer that can only run when page_print_available() is true.
struct Writer {
  const char* name;
  bool (*write)(const Page&, const std::string&, std::string&);
  bool cairo;
};
// The plain SVG row needs no cairo, so the loops over this table have at least one writer to check
// in any build.
const Writer kWriters[] = {
    {"pdf", write_page_pdf, true}, {"svg", write_page_svg, true}, {"plain-svg", write_page_plain_svg, false}};

bool usable(const Writer& w) { return !w.cairo || page_print_available(); }

// Sorted because a directory is read in no set order, and two listings are compared whole. Links
// are listed by their own name, even a dangling one.
std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(PageWriters, EveryMarkReachesTheFiles) {
  const Page page = small_page();
  // The plain text is checked before the skip, so a build without cairo still tests this half.
  const std::string plain = page_svg_text(page);
  EXPECT_NE(plain.find("<title>Essai &lt;1&gt; &amp; 2</title>"), std::string::npos);
  EXPECT_NE(plain.find("<line x1=\"10\" y1=\"50\" x2=\"90\" y2=\"50\" stroke-width=\"0.1\" stroke-dasharray=\"2 1.5\"/>"),
            std::string::npos);
  EXPECT_NE(plain.find("<line x1=\"10\" y1=\"10\" x2=\"90\" y2=\"10\" stroke-width=\"0.2\"/>"), std::string::npos);
  EXPECT_NE(plain.find(">réserve 300 pi.</text>"), std::string::npos);
  if (!page_print_available()) GTEST_SKIP() << "built without cairo";

  const fs::path dir = fresh_dir("page-marks");
  std::string error;
  ASSERT_TRUE(write_page_svg(page, (dir / "p.svg").string(), error)) << error;
  const Svg svg = read_svg(read_text_file(dir / "p.svg"));
  EXPECT_NEAR(svg.width, 100.0, 1e-3);
  EXPECT_NEAR(svg.height, 60.0, 1e-3);
  const auto circles = circles_of(svg);
  ASSERT_EQ(circles.size(), 1u);
  EXPECT_NEAR(circles[0].radius, 10.0, 1e-3);
  // Two straight strokes, the second dashed; the circle stays solid.
  std::vector<const SvgStroke*> straight;
  // The pointers reach into svg.strokes, which stays unchanged to the end of the test.
  for (const SvgStroke& s : svg.strokes)
    if (!s.curved) straight.push_back(&s);
  ASSERT_EQ(straight.size(), 2u);
  EXPECT_EQ(straight[0]->style.find("dasharray"), std::string::npos);
  EXPECT_NE(straight[1]->style.find("dasharray"), std::string::npos);
  EXPECT_FALSE(circles[0].dashed);
  EXPECT_NEAR(straight[1]->ends[0].y, 50.0, 1e-3);

  ASSERT_TRUE(write_page_pdf(page, (dir / "p.pdf").string(), error)) << error;
  const std::string info = output_of("pdfinfo '" + (dir / "p.pdf").string() + "'");
  EXPECT_NE(info.find("Title:           Essai <1> & 2"), std::string::npos) << info;
  // The page size in points: 100 mm x 72 / 25.4 = 283.465 and 60 mm x 72 / 25.4 = 170.079.
  EXPECT_NE(info.find("283.465 x 170.079 pts"), std::string::npos) << info;
  std::vector<std::string> words;
  for (const PdfWord& w : pdf_words(dir / "p.pdf")) words.push_back(w.text);
  // Byte order puts digits first, then capitals, then small letters, hence "300" before "35" and
  // "FINALE" before "pi.".
  std::sort(words.begin(), words.end());
  EXPECT_EQ(words, (std::vector<std::string>{"300", "35", "FINALE", "pi.", "réserve"}));
}

TEST(PageWriters, ATargetThatIsNotARegularFileIsLeftAsItIs) {
  const fs::path dir = fresh_dir("page-special");
  { std::ofstream(dir / "kept.pdf") << "kept"; }
  // Opening a fifo to write normally waits for a reader, and there is none here.
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0644), 0);
  fs::create_symlink("kept.pdf", dir / "link");
  fs::create_symlink("nowhere.pdf", dir / "dangling");
  fs::create_directory(dir / "folder");
  const std::vector<std::string> before = names_in(dir);

  const Page page = small_page();
  for (const Writer& w : kWriters) {
    if (!usable(w)) continue;
    for (const std::string& target :
         {(dir / "fifo").string(), (dir / "link").string(), (dir / "dangling").string(), (dir / "folder").string(),
          std::string("/dev/null")}) {
      std::string error;
      EXPECT_FALSE(w.write(page, target, error)) << w.name << " " << target;
      EXPECT_EQ(error, target + ": not a regular file, left as it is") << w.name;
    }
  }
  // Nothing made, nothing replaced, nothing followed.
  EXPECT_EQ(names_in(dir), before);
  // lstat looks at the entry itself, so a regular file put in the fifo's place would show.
  struct stat st {};
  ASSERT_EQ(::lstat((dir / "fifo").c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(fs::read_symlink(dir / "link"), "kept.pdf");
  EXPECT_EQ(fs::read_symlink(dir / "dangling"), "nowhere.pdf");
  EXPECT_FALSE(fs::exists(dir / "nowhere.pdf"));
  EXPECT_EQ(read_text_file(dir / "kept.pdf"), "kept");
  ASSERT_EQ(::stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(PageWriters, AWriteCutShortLeavesTheOldFileWhole) {
  // A page of many texts, larger than the limit in every form.
  Page page = small_page();
  // Each text has 29 to 31 characters, so the 400 come to over 11,600 bytes before any markup.
  for (int k = 0; k < 400; ++k)
    page.texts.push_back({"ligne " + std::to_string(k) + " 0123456789 abcdefghij", {5.0, 0.1 * k}, PrintFont::mono, 5.0});
  const fs::path dir = fresh_dir("page-short");
  for (const Writer& w : kWriters) {
    if (!usable(w)) continue;
    const fs::path target = dir / (std::string("old.") + w.name);
    { std::ofstream(target) << "old page"; }
    // Starts true, so only a writer that returns false can pass the check below.
    bool written = true;
    std::string error;
    // The limit covers this call alone; the old file is made before it and the full write comes
    // after it.
    with_file_size_limit(4096, [&] { written = w.write(page, target.string(), error); });
    EXPECT_FALSE(written) << w.name;
    // Only the start of the message is fixed here, the target and a colon; the reason after it is
    // left open.
    EXPECT_EQ(error.rfind(target.string() + ": ", 0), 0u) << error;
    EXPECT_EQ(read_text_file(target), "old page") << w.name;
    // And whole when there is room.
    ASSERT_TRUE(w.write(page, target.string(), error)) << error;
    // Proves that the page really was too large for the limit above.
    EXPECT_GT(fs::file_size(target), 4096u);
  }
  std::vector<std::string> expected;
  for (const Writer& w : kWriters)
    if (usable(w)) expected.push_back(std::string("old.") + w.name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in(dir), expected);  // no temporary file left behind
}

TEST(PageWriters, CheckRulerMeasuresItsLength) {
  for (Paper paper : {Paper::a4, Paper::letter}) {
    const CheckRuler r = check_ruler(paper, 12.0, 30.0);
    // In millimetres: 10 cm on A4, 4 inches x 25.4 = 101.6 on letter.
    const double length = paper == Paper::a4 ? 100.0 : 101.6;
    EXPECT_NEAR(r.length, length, 1e-9);
    // The ruler's own line comes first, then the ticks: 101 for 100 steps of 1 mm, or 41 for 40
    // steps of a tenth of an inch.
    ASSERT_EQ(r.lines.size(), paper == Paper::a4 ? 102u : 42u);
    EXPECT_NEAR(r.lines[0].to.y - r.lines[0].from.y, length, 1e-9);
    EXPECT_NEAR(r.lines.back().from.y, 30.0 + length, 1e-9);  // the last tick at the end
    EXPECT_EQ(r.texts.back().text, paper == Paper::a4 ? "cm" : "pouces");
  }
  EXPECT_EQ(true_size_note(Paper::letter),
            "Imprimer à 100 % (taille réelle, sans ajustement à la page) : la règle doit mesurer 4 pouces.");
}

}  // namespace
}  // namespace vx::test
