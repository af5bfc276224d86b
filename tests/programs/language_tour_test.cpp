// A tour of every screen of the three programs in English: the same screens
// as in French, none of the catalogue's French texts left on them, the keys
// the same letters.

#include <gtest/gtest.h>

#include <algorithm>

#include "console/language.h"
#include "e2e.h"
#include "platform/cp437.h"

namespace vx::test {
namespace {

// voli40's title, voli41's menu and each of its screens, the ring's three,
// save, recovery and a disk error, then voli42's course to goal (results,
// trajectory, its table), X-C distance with its ballast variation, and quit.
const std::string kTour =
    "x" "d<Esc>" "t<Esc>" "f<Esc>" "v+<Esc>" "ogda<Esc><Esc>" "s<Esc>" "r<Esc>" "rnofile<Enter>k"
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

  // The menu of voli41 (screen 2) and the cruise panel, row by row.
  EXPECT_EQ(en.row(2, 4), "A wing Sensor 510 X vg");
  EXPECT_EQ(en.row(2, 6), "              minimum sink = -205.00 ft/min @  22  mph");
  EXPECT_EQ(en.row(2, 8), "C load 200 lb");
  EXPECT_EQ(en.row(2, 13), "T polar plot");
  EXPECT_EQ(en.row(2, 20), "P course to goal.");
  EXPECT_EQ(en.row(2, 25), "  type the first letter of the line you choose");
  const int cruise = 9;
  EXPECT_EQ(en.row(cruise, 8), "N cl. base  6000 feet");
  EXPECT_EQ(en.row(cruise, 12), "A thermal lift        1205 ft/min");
  EXPECT_EQ(en.row(cruise, 13), "E spacing  10 miles");
  EXPECT_EQ(en.row(cruise, 14), "Vwind nil");
  // Each figure in the column where the French screen has it.
  for (int r : {8, 12, 13}) EXPECT_EQ(en.row(cruise, r).find_first_of("0123456789"), fr.row(cruise, r).find_first_of("0123456789"));
}

TEST(EnglishTour, AFieldTypedOverAnEnglishLineLandsWhereTheFrenchOneDoes) {
  const Outcome fr = run_headless("voli40", "xvn4500<Enter>", fresh_dir("field-fr"));
  const Outcome en = run_headless("voli40", "xvn4500<Enter>", fresh_dir("field-en"), {{"VOLIREX_LANG", "en"}});
  ASSERT_EQ(en.status, 0) << en.err;
  // The cruise screen drawn again after the entry.
  const int n = en.last();
  ASSERT_EQ(fr.screens(), en.screens());
  EXPECT_EQ(en.row(n, 8), "N cl. base  4500 feet");
  EXPECT_EQ(fr.row(n, 8), "Nuage base  4500 pieds");
}

}  // namespace
}  // namespace vx::test
