// Random keys through voli40 -> voli41 <-> voli42, each run from a fixed
// seed and in one of three unit sets: whatever is typed, the run ends well, says nothing on stderr, shows
// no nan or inf, and every data file it leaves reads back (run_headless
// checks that). VOLIREX_RANDOM_RUNS and VOLIREX_RANDOM_KEYS make the runs
// more and longer (scripts/robustness); the first seed is VOLIREX_RANDOM_SEED.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "e2e.h"

namespace vx::test {
namespace {

int setting(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

// Keys as a pilot's fingers find them: the menu letters and the screens'
// keys most often, digits and the keys of the fields next, and now and then
// anything a keyboard gives.
std::string random_script(std::mt19937& rng, int count) {
  static const std::vector<std::string> common = {
      "a", "b", "c", "d", "e", "f", "g", "h", "i", "l", "m", "n", "o", "p", "r", "s", "t", "v", "x", "y",
      "k", "u", "j", "w", "z", "<Esc>", "<Enter>", "<BS>", "<C-b>", "<C-n>", "<C-a>", "<C-e>", "<C-v>", "<C-s>"};
  static const std::vector<std::string> entry = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "-", ".",
                                                 "<Enter>", "<BS>", "<Space>", ":", "\\"};
  static const std::vector<std::string> rare = {"q", "Q", "O", "N", "A", "*", "?", "<lt>", "é", "<Up>", "<F1>",
                                                "<C-z>", "<C-c>", "<C-h>", "<C-m>", "#", "/", "9999", "-99", "99999"};
  std::uniform_int_distribution<int> kind(0, 99);
  std::string script = "x";  // leaves the title screen of voli40
  for (int n = 0; n < count; ++n) {
    int k = kind(rng);
    const auto& pool = k < 55 ? common : k < 95 ? entry : rare;
    script += pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
  }
  return script;
}

// Where "nan" or "inf" stands in `text`, in any case and with no letter on
// either side (a number printf could not write), or npos. Scanned by hand:
// std::regex over every dump of every run is slow under the sanitizers.
std::size_t not_a_number_at(const std::string& text) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    const std::string word{lower(text[i]), lower(text[i + 1]), lower(text[i + 2])};
    if (word != "nan" && word != "inf") continue;
    if ((i == 0 || !letter(text[i - 1])) && (i + 3 == text.size() || !letter(text[i + 3]))) return i;
  }
  return std::string::npos;
}

TEST(RandomKeys, NotANumberStandsAlone) {
  for (const std::string shown : {"nan", "-nan", "x = inf.", "NaN mph", "\n-INF\n", "3 Inf"})
    EXPECT_NE(not_a_number_at(shown), std::string::npos) << shown;
  for (const std::string fine : {"", "Vinf", "infini", "nanometre", "banane", "in", "12.5"})
    EXPECT_EQ(not_a_number_at(fine), std::string::npos) << fine;
}

TEST(RandomKeys, NoRunTrapsShowsNanOrLosesAFile) {
  const int runs = setting("VOLIREX_RANDOM_RUNS", 12);
  const int keys = setting("VOLIREX_RANDOM_KEYS", 200);
  const int first_seed = setting("VOLIREX_RANDOM_SEED", 1);
  int screens = 0;
  for (int seed = first_seed; seed < first_seed + runs; ++seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const std::string script = random_script(rng, keys);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", keys " + script);
    // Imperial, metric and knots in turn: whatever a field takes in any unit
    // is saved into files that read back.
    static const char* const kUnits[] = {"imperial", "metric", "metric,speed=kt,climb=kt,distance=nm"};
    const char* units = kUnits[seed % 3];
    SCOPED_TRACE(units);
    fs::path dir = fresh_dir("random-" + std::to_string(seed));
    Outcome run = run_headless("voli40", script, dir, {{"VOLIREX_DUMP_PNG", "0"}, {"VOLIREX_UNITS", units}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const auto& entry : fs::directory_iterator(run.dump)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".txt" && ext != ".gfx") continue;
      if (ext == ".txt") ++screens;
      const std::string text = read_text_file(entry.path());
      const std::size_t found = not_a_number_at(text);
      if (found != std::string::npos)
        ADD_FAILURE() << entry.path().filename() << " shows \"" << text.substr(found == 0 ? 0 : found - 1, 5) << "\"";
    }
    if (!::testing::Test::HasFailure() && !std::getenv("VOLIREX_KEEP_TEST_DIRS")) fs::remove_all(dir);
  }
  std::cout << "[ random   ] " << runs << " runs of " << keys << " keys, " << screens << " screens\n";
}

}  // namespace
}  // namespace vx::test
