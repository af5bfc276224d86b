// Random keys through voli40 -> voli41 <-> voli42, each run from a fixed
// seed and in one of three unit sets: whatever is typed, the run ends well, says nothing on stderr, shows
// no nan or inf, and every data file it leaves reads back (run_headless
// checks that). Each run then saves into a file of its own, which every
// program and the tools that read data files read back with the values the
// session showed. VOLIREX_RANDOM_RUNS and VOLIREX_RANDOM_KEYS make the runs
// more and longer (scripts/robustness); the first seed is VOLIREX_RANDOM_SEED.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "e2e.h"
#include "platform/key_script.h"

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

// The keys that end every run: Esc until a menu or the title shows (the
// title's "any key" goes back to the menu, where a digit only beeps), then
// the menu's save into a file no random key names.
const std::string kSaveName = "FIN34Q";
const std::string kFinish = [] {
  std::string keys;
  for (int n = 0; n < 12; ++n) keys += "<Esc>";
  return keys + "9s" + kSaveName + "<Enter>";
}();

// How many keys a run took: the lines events.log has for them.
int keys_taken(const Outcome& run) {
  const auto events = run.events();
  return static_cast<int>(
      std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.starts_with("key "); }));
}

// The data a file carries, read as every program reads it.
FlightData carried(const std::string& bytes) {
  FlightData d;
  set_defaults(d);
  read_working_bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), d);
  return d;
}

// The carried values as bytes, without what tells a file from the working
// file a program hands over (the menu key, the file name, the changed flag).
std::string values_of(FlightData d) {
  d.menuKey.clear();
  d.dataFileName.clear();
  d.changedFlag = 0.0f;
  const std::vector<std::uint8_t> bytes = working_file_bytes(d, Writer::voli41);
  return std::string(bytes.begin(), bytes.end());
}

// The wing rows of a menu (name, best glide, minimum sink, Vne, load,
// ballast), as voli41 and voli42 both show them: voli42 ends some with ".".
std::vector<std::string> wing_rows(const Outcome& run, int screen) {
  std::vector<std::string> rows;
  for (int r = 4; r <= 9; ++r) {
    std::string row = run.row(screen, r);
    if (!row.empty() && row.back() == '.') row.pop_back();
    while (!row.empty() && row.back() == ' ') row.pop_back();
    rows.push_back(row);
  }
  return rows;
}

// The program a run started: the first line of its events.
std::string first_event(const Outcome& run) {
  const auto events = run.events();
  return events.empty() ? "<no events>" : events.front();
}

void expect_no_incompatible(const Outcome& run, const std::string& who) {
  for (int n = 1; n <= run.screens(); ++n)
    for (const std::string& row : run.rows(n))
      if (row.find("INCOMPATIBLE") != std::string::npos) ADD_FAILURE() << who << " screen " << n << ": " << row;
}

// The saved file read back: voli40 starts from it, voli41 recovers it,
// voli42 takes it as its working file, and each shows the wing rows the
// session showed after its save and carries on with the same values; the
// tools read it to the same figures as the working file voli41 wrote from it.
void expect_read_back_everywhere(const Outcome& session, const std::string& units, const fs::path& base) {
  const std::string file = kSaveName + ".VLX";
  const std::string bytes = read_text_file(session.dir / file);
  const std::string values = values_of(carried(bytes));
  const std::vector<std::string> shown = wing_rows(session, session.last());
  const std::map<std::string, std::string> env = {{"VOLIREX_DUMP_PNG", "0"}, {"VOLIREX_UNITS", units}};
  const auto fresh_with_file = [&](const std::string& name, const std::string& as) {
    const fs::path dir = base / name;
    fs::create_directories(dir);
    std::ofstream(dir / as, std::ios::binary) << bytes;
    return dir;
  };
  const auto menu_then_xc = [&](const Outcome& run, const std::string& who) {
    SCOPED_TRACE(who);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    expect_no_incompatible(run, who);
    // Screen 2 is the menu, 3 the X-C summary of voli42, reached through the
    // working file voli41 wrote from what it read.
    ASSERT_GE(run.screens(), 3);
    EXPECT_EQ(wing_rows(run, 2), shown);
    EXPECT_EQ(first_event(run), "program " + who);
    EXPECT_EQ(values_of(carried(read_text_file(run.dir / "VLX.VLX"))), values);
  };

  const fs::path first = fresh_with_file("voli40", file);
  const Outcome started = run_headless("voli40", "xx", first, env, true, {file});
  menu_then_xc(started, "voli40");

  const fs::path second = fresh_with_file("voli41", file);
  {
    FlightData defaults;
    set_defaults(defaults);
    const auto working = working_file_bytes(defaults, Writer::voli40);
    std::ofstream(second / "VLX.VLX", std::ios::binary).write(reinterpret_cast<const char*>(working.data()),
                                                               static_cast<std::streamsize>(working.size()));
  }
  // The menu of the defaults, the recovery's prompt and name, then the menu
  // of the file read: the X-C summary is the screen after it.
  Outcome recovered = run_headless("voli41", "<Esc>9r" + kSaveName + "<Enter>x", second, env);
  {
    SCOPED_TRACE("voli41 recovery");
    EXPECT_EQ(recovered.status, 0);
    EXPECT_EQ(recovered.err, "");
    expect_no_incompatible(recovered, "voli41");
    ASSERT_GE(recovered.screens(), 2);
    EXPECT_EQ(wing_rows(recovered, recovered.last() - 1), shown);
    EXPECT_EQ(values_of(carried(read_text_file(second / "VLX.VLX"))), values);
  }

  // voli42 goes first where the file's menu key sends it, then to a menu.
  const fs::path third = fresh_with_file("voli42", "VLX.VLX");
  const Outcome direct = run_headless("voli42", "<Esc><Esc><Esc><Esc>9", third, env);
  {
    SCOPED_TRACE("voli42");
    EXPECT_EQ(direct.status, 0);
    EXPECT_EQ(direct.err, "");
    EXPECT_EQ(first_event(direct), "program voli42");
    expect_no_incompatible(direct, "voli42");
    EXPECT_EQ(wing_rows(direct, direct.last()), shown);
  }

  // The tools: the file and the working file voli41 wrote from it give the
  // same figures, in the session's units too.
  const std::vector<std::string> unit_args = {"--units", units};
  const auto calc = [&](const fs::path& dir, const std::string& name) {
    std::vector<std::string> args = {"--file", name};
    args.insert(args.end(), unit_args.begin(), unit_args.end());
    args.insert(args.end(), {"polar", "course", "xc"});
    return run_tool(bin_dir() / "volirex-calc", args, dir);
  };
  const auto show = [&](const fs::path& dir, const std::string& name) {
    std::vector<std::string> args = {"show", name};
    args.insert(args.end(), unit_args.begin(), unit_args.end());
    return run_tool(bin_dir() / "volirex-wing", args, dir);
  };
  const ToolRun figures = calc(first, file), show_file = show(first, file);
  for (const ToolRun* run : {&figures, &show_file}) {
    EXPECT_EQ(run->status, 0) << run->err;
    EXPECT_EQ(run->err, "");
  }
  EXPECT_TRUE(nlohmann::json::accept(figures.out)) << figures.out;
  EXPECT_EQ(figures.out, calc(first, "VLX.VLX").out);
  EXPECT_EQ(show_file.out, show(first, "VLX.VLX").out);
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
  int screens = 0, saved = 0;
  for (int seed = first_seed; seed < first_seed + runs; ++seed) {
    std::mt19937 rng(static_cast<std::mt19937::result_type>(seed));
    const std::string script = random_script(rng, keys);
    SCOPED_TRACE("seed " + std::to_string(seed) + ", keys " + script);
    // Imperial, metric and knots in turn: whatever a field takes in any unit
    // is saved into files that read back.
    static const char* const kUnits[] = {"imperial", "metric", "metric,speed=kt,climb=kt,distance=nm"};
    const char* units = kUnits[seed % 3];
    SCOPED_TRACE(units);
    fs::path base = fresh_dir("random-" + std::to_string(seed));
    fs::path dir = base / "session";
    fs::create_directories(dir);
    Outcome run =
        run_headless("voli40", script + kFinish, dir, {{"VOLIREX_DUMP_PNG", "0"}, {"VOLIREX_UNITS", units}});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    // A run that quit before its last random key has nothing more to save;
    // one that took every key has saved.
    std::string parse_error;
    const int random_keys = static_cast<int>(parse_key_script(script, parse_error)->size());
    if (keys_taken(run) > random_keys) {
      ++saved;
      if (fs::exists(dir / (kSaveName + ".VLX"))) expect_read_back_everywhere(run, units, base);
      else ADD_FAILURE() << "the run took " << keys_taken(run) - random_keys << " keys of its save and saved nothing";
    }
    for (const auto& entry : fs::directory_iterator(run.dump)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".txt" && ext != ".gfx") continue;
      if (ext == ".txt") ++screens;
      const std::string text = read_text_file(entry.path());
      const std::size_t found = not_a_number_at(text);
      if (found != std::string::npos)
        ADD_FAILURE() << entry.path().filename() << " shows \"" << text.substr(found == 0 ? 0 : found - 1, 5) << "\"";
    }
    if (!::testing::Test::HasFailure() && !std::getenv("VOLIREX_KEEP_TEST_DIRS")) fs::remove_all(base);
  }
  std::cout << "[ random   ] " << runs << " runs of " << keys << " keys, " << screens << " screens, " << saved
            << " saved and read back\n";
}

}  // namespace
}  // namespace vx::test
