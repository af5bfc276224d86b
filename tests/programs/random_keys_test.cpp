// Random keys through voli40 -> voli41 <-> voli42, each run from a fixed
// seed: whatever is typed, the run ends well, says nothing on stderr, shows
// no nan or inf, and every data file it leaves reads back (run_headless
// checks that). VOLIREX_RANDOM_RUNS and VOLIREX_RANDOM_KEYS make the runs
// more and longer (scripts/robustness); the first seed is VOLIREX_RANDOM_SEED.

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <regex>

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

TEST(RandomKeys, NoRunTrapsShowsNanOrLosesAFile) {
  const int runs = setting("VOLIREX_RANDOM_RUNS", 12);
  const int keys = setting("VOLIREX_RANDOM_KEYS", 200);
  const int first_seed = setting("VOLIREX_RANDOM_SEED", 1);
  const std::regex not_a_number(R"((^|[^A-Za-z])-?(nan|inf)([^A-Za-z]|$))", std::regex::icase);
  int screens = 0;
  for (int seed = first_seed; seed < first_seed + runs; ++seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const std::string script = random_script(rng, keys);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", keys " + script);
    fs::path dir = fresh_dir("random-" + std::to_string(seed));
    Outcome run = run_headless("voli40", script, dir, {{"VOLIREX_DUMP_PNG", "0"}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    for (const auto& entry : fs::directory_iterator(run.dump)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".txt" && ext != ".gfx") continue;
      if (ext == ".txt") ++screens;
      const std::string text = read_text_file(entry.path());
      std::smatch found;
      if (std::regex_search(text, found, not_a_number))
        ADD_FAILURE() << entry.path().filename() << " shows \"" << found.str() << "\"";
    }
    if (!::testing::Test::HasFailure() && !std::getenv("VOLIREX_KEEP_TEST_DIRS")) fs::remove_all(dir);
  }
  std::cout << "[ random   ] " << runs << " runs of " << keys << " keys, " << screens << " screens\n";
}

}  // namespace
}  // namespace vx::test
