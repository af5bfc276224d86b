// Every example of the README and of the man pages, run as written (through
// the shell, from a scratch folder that holds the files they name) and held
// to the answer it is there to show. An example added without a check here,
// or a check whose example has gone, fails too.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "e2e.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "shell.h"

namespace {

namespace fs = std::filesystem;
using vx::test::read_text_file;
using vx::test::split_lines;

using vx::test::quoted;
using vx::test::shell;
using vx::test::Shell;

// Strips spaces at the end only. Leading spaces stay, since Scratch::row() compares screen rows
// whose indentation is part of the expected text, and readme_examples() still has to see how deep
// a line is indented.
std::string trimmed(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The command lines of the README's code blocks, their comments dropped.
// Left out: synopses (with [ or |) and the set-up and install commands,
// which install packages (scripts/setup's tests and the package's test run
// them with stand-ins or in a scratch root).
std::vector<std::string> readme_examples() {
  std::vector<std::string> found;
  for (const std::string& line : split_lines(read_text_file(fs::path(VOLIREX_SOURCE_DIR) / "README.md"))) {
    // rfind(text, 0) looks at position 0 alone, so here and below it is a "starts with" test. Four
    // spaces of indentation mark a code block.
    if (line.rfind("    ", 0) != 0) continue;
    std::string command = line.substr(4);
    // A comment needs two spaces before its #; with a single space the # stays in the command. It
    // is cut before the search for [ and |, so those characters in a comment do not drop the
    // command.
    if (auto comment = command.find("  #"); comment != std::string::npos) command = command.substr(0, comment);
    command = trimmed(command);
    // A space still in front means a line indented by more than four, which is not taken as a
    // command of its own.
    if (command.empty() || command[0] == ' ') continue;
    if (command.find_first_of("[|") != std::string::npos) continue;
    bool setup = false;
    // Only the start of the command counts, so one that begins with build/ is kept although "(cd
    // build" is on the list.
    for (const char* start : {"scripts/", "cmake ", "(cd build", "sudo "}) setup = setup || command.rfind(start, 0) == 0;
    if (!setup) found.push_back(command);
  }
  return found;
}

// The lines between .EX and .EE of the man pages, as the reader sees them.
std::vector<std::string> man_examples() {
  std::vector<std::string> found;
  for (const char* page : {"voli40.1", "volirex-calc.1", "volirex-wing.1"}) {
    // Both flags start afresh for each page, so a block or continuation left open in one cannot
    // run into the next.
    bool in = false, continued = false;
    for (std::string line : split_lines(read_text_file(fs::path(VOLIREX_SOURCE_DIR) / "packaging/man" / page))) {
      if (line == ".EX") in = true;
      else if (line == ".EE") in = false;
      else if (in) {
        // Undoes the two roff escapes that would keep a command from matching its key in checks():
        // \- is a plain hyphen and \(aq a straight apostrophe.
        line = std::regex_replace(line, std::regex(R"(\\-)"), "-");
        line = std::regex_replace(line, std::regex(R"(\\\(aq)"), "'");
        // A line ended by a backslash goes on with the next, as in a shell.
        if (continued) {
          // The indentation of the continued line is dropped and one space put in its place, so a
          // command broken over two lines becomes the single line that checks() has as its key.
          found.back() += " " + line.substr(line.find_first_not_of(' '));
        } else {
          found.push_back(line);
        }
        // \e is how roff prints a backslash. The joined command is tested, not the line just read,
        // so a command can run over three lines or more. The size test comes first because size()
        // - 2 would wrap round on a shorter string.
        continued = found.back().size() >= 2 && found.back().compare(found.back().size() - 2, 2, "\\e") == 0;
        // Takes off the \e and the spaces before it. With the one space added at the join, "course
        // \e" followed by "  cruise" gives "course cruise".
        if (continued) found.back() = trimmed(found.back().substr(0, found.back().size() - 2));
      }
    }
  }
  return found;
}

// A scratch folder with what the examples name: a data file AILE.VLX, a
// list of points flights.csv and a polar ~/polars/mywing.plr; the build's
// programs as build/ and on PATH, headless, with the screens dumped.
struct Scratch {
  fs::path dir;
  explicit Scratch(const std::string& name) : dir(vx::test::fresh_dir(name)) {
    fs::create_directories(dir / "home/polars");
    fs::create_directories(dir / "bin");
    fs::create_directory_symlink(VOLIREX_BIN_DIR, dir / "build");
    for (const char* program : {"voli40", "voli41", "voli42", "volirex-calc", "volirex-wing"})
      fs::create_symlink(fs::path(VOLIREX_BIN_DIR) / program, dir / "bin" / program);
    vx::FlightData d;
    vx::set_defaults(d);
    // A name other than the default wing's (Sensor 510 X vg), so a check can tell a screen that
    // read this file from one showing the defaults, and an import that replaced the file from one
    // that left it.
    d.wingName = vx::pad_text("AILE DU PILOTE", 20);
    const auto bytes = vx::working_file_bytes(d, vx::Writer::voli41);
    std::ofstream(dir / "AILE.VLX", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Speeds in km/h and sinks in m/s, as the example that imports this list declares with --units
    // kmh,ms.
    std::ofstream(dir / "flights.csv") << "30,-1.10\n40,-1.00\n50,-1.20\n60,-1.60\n70,-2.10\n80,-2.80\n";
    std::ofstream(dir / "home/polars/mywing.plr") << "* a test wing\n100, 0, 35, -1.05, 50, -1.35, 80, -2.9\n";
    std::ofstream(dir / "day.txt") << "Launch, 46.00, 7.00, 0, 1000\nNorth, 46.30, 7.10, 1000, 800\n"
                                      "East, 46.20, 7.50, 2000, 700\nGoal, 46.00, 7.40, 400, 1000\n";
  }
  // The outer shell expands only "$PATH"; the example itself is quoted whole and expanded by the
  // inner bash, where ~ is already the scratch home. Assignments written in an example come later
  // and win over these: VOLIREX_DUMP=screens puts the dump in screens/ instead of dump/. The
  // default dump path is absolute, so an example that changes folder still writes where row()
  // looks. The single <Enter> leads from the title, screen 1, to the menu, screen 2.
  Shell run(const std::string& command) const {
    return shell("cd " + quoted(dir.string()) + " && env HOME=" + quoted((dir / "home").string()) +
                 " PATH=" + quoted((dir / "bin").string()) + ":\"$PATH\" VOLIREX_DISPLAY=headless" +
                 " VOLIREX_KEYS='<Enter>' VOLIREX_DUMP=" + quoted((dir / "dump").string()) + " bash -c " +
                 quoted(command));
  }
  // Screens and rows both count from 1: screen 2, row 4 is the fourth line of 0002.txt. A row past
  // the end gives "<no row>", which shows up in the failed comparison instead of reading outside
  // the vector.
  std::string row(const fs::path& dump, int screen, int row) const {
    char name[16];
    std::snprintf(name, sizeof name, "%04d.txt", screen);
    const auto rows = split_lines(read_text_file(dir / dump / name));
    return row <= static_cast<int>(rows.size()) ? trimmed(rows[row - 1]) : "<no row>";
  }
};

using Check = std::function<void(const Scratch&, const Shell&)>;

nlohmann::json json_of(const Shell& run) {
  // With exceptions turned off, bad JSON comes back as a discarded value. The expectation below
  // then prints the start of the output, but it does not stop the caller.
  auto json = nlohmann::json::parse(run.out, nullptr, false);
  EXPECT_FALSE(json.is_discarded()) << run.out.substr(0, 400);
  return json;
}

// The course into the wind with thermals every 5 miles: the figures the
// README gives for it.
void expect_course_into_the_wind(const Scratch&, const Shell& run) {
  const auto json = json_of(run);
  EXPECT_EQ(json["course"]["optimumSpeed"], 41.0);
  EXPECT_NEAR(json["course"]["optimumTime"].get<double>(), 135.45486, 1e-4);
  EXPECT_EQ(json["course"]["optimumCycles"], 8.0);
  // Slot 26 is 41 mph, so a slot's speed is its number plus 15.
  EXPECT_EQ(json["cruise"]["optimumIndex"], 26.0);  // 41 mph
  EXPECT_NEAR(json["cruise"]["maximum"].get<double>(), 17.59, 0.005);
}

// The standard air's density at 0, 5000, 10 000 and 16 000 ft, as the ICAO
// table has it.
void expect_standard_densities(const Scratch&, const Shell& run) {
  // Plain auto copies the array out of the temporary that json_of() returns; a reference into it
  // would dangle after this statement. The size is asserted next because the loop indexes four
  // elements.
  const auto sigma = json_of(run)["atmosphere"]["sigma"];
  ASSERT_EQ(sigma.size(), 4u);
  const double table[] = {1.0, 0.8617, 0.7385, 0.6090};
  // The tolerance is relative, one part in a thousand: 0.001 at sea level, about 0.0006 at 16 000
  // ft.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(sigma[i].get<double>(), table[i], table[i] * 1e-3) << i;
}

// The Owens Valley on a hot day: 35 mph indicated, 90.4 minutes, where the
// sea-level polar gives 38 mph and 99.6 minutes.
void expect_owens_valley(const Scratch&, const Shell& run) {
  const auto course = json_of(run)["course"];
  EXPECT_EQ(course["optimumSpeed"], 35.0);
  EXPECT_NEAR(course["optimumTime"].get<double>(), 90.39, 0.01);
  // The JSON array counts from 0, so element 19 is slot 20, and 20 + 15 = 35 mph indicated. In the
  // thin, hot air that is 41.5 mph true.
  EXPECT_NEAR(course["speedTas"][19].get<double>(), 41.5, 0.05);  // 35 mph at mid-band
}

// 5 miles from 5000 ft: 49 mph on the whole polar, a straight glide at 45
// within Vne, 4453.3 ft of the 5000 used.
void expect_course_within_vne(const Scratch&, const Shell& run) {
  const auto json = json_of(run);
  EXPECT_EQ(json["course"]["optimumSpeed"], 49.0);
  EXPECT_NEAR(json["course"]["optimumTime"].get<double>(), 6.23, 0.005);
  EXPECT_EQ(json["course"]["optimumSpeedWithinVne"], 45.0);
  EXPECT_NEAR(json["course"]["optimumTimeWithinVne"].get<double>(), 7.49, 0.005);
  // The altitude left, not the altitude used: 5000 - 4453.333 = 546.667 ft.
  EXPECT_NEAR(json["course"]["finalAltitudeWithinVne"].get<double>(), 546.667, 1e-3);
}

// The text of a page as pdftotext reads it.
std::string pdf_text(const Scratch& s, const std::string& file) {
  // The final "-" sends the text to standard output. The exit status is not looked at: callers
  // search for words, so a failed conversion shows as words not found.
  return shell("pdftotext " + quoted((s.dir / file).string()) + " -").out;
}

void expect_library_list(const Scratch&, const Shell& run) {
  const auto lines = split_lines(run.out);
  ASSERT_EQ(lines.size(), 5u) << run.out;
  // The two spaces after each name make it match whole, so a longer name with the same beginning
  // fails. The order of the list is checked too.
  const char* names[] = {"class2  ", "class3  ", "class4  ", "competition  ", "sport  "};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(lines[i].rfind(names[i], 0), 0u) << lines[i];
}

// Shared by the examples with and without --paper, so it looks at the text alone. These commands
// set no VOLIREX_LANG, and the card is expected in French, with the reserve and head wind given on
// the command line.
void expect_small_card(const Scratch& s, const Shell&) {
  const std::string text = pdf_text(s, "card.pdf");
  EXPECT_NE(text.find("réserve 500 pi."), std::string::npos) << text;
  EXPECT_NE(text.find("vent 15 mph de face"), std::string::npos) << text;
}

void expect_ring_on_letter(const Scratch& s, const std::vector<std::string>& files) {
  // The size limit catches a file that was created but left empty or cut short. A missing file
  // makes file_size() throw, which gtest reports as a failure.
  for (const std::string& file : files) EXPECT_GT(fs::file_size(s.dir / file), 1000u) << file;
  const Shell info = shell("pdfinfo " + quoted((s.dir / "ring.pdf").string()));
  // Letter paper is 8.5 x 11 inches; at 72 points to the inch that is 612 x 792.
  EXPECT_NE(info.out.find("612 x 792 pts (letter)"), std::string::npos) << info.out;
}

void expect_title_then_menu(const Scratch& s, const fs::path& dump, const std::string& wing) {
  EXPECT_EQ(s.row(dump, 1, 3), "                           V O L I R E X    1.0");
  EXPECT_EQ(s.row(dump, 2, 4), "Aile " + wing);
}

// The key is the whole command, compared character by character, so a change to an example must be
// made here as well. The same command with and without build/ needs two entries. A key written
// twice would keep its first check and silently drop the second.
const std::map<std::string, Check>& checks() {
  static const std::map<std::string, Check> table = {
      {"mkdir -p ~/vol && cd ~/vol && voli40",
       [](const Scratch& s, const Shell&) {
         expect_title_then_menu(s, "dump", "Sensor 510 X vg");
         // ~ is home/ in the scratch folder, so the file lands in home/vol, the folder the example
         // makes and enters.
         EXPECT_EQ(fs::file_size(s.dir / "home/vol/VLX.VLX"), 414u);
       }},
      {"voli40 AILE.VLX",
       [](const Scratch& s, const Shell&) {
         expect_title_then_menu(s, "dump", "AILE DU PILOTE");
         EXPECT_EQ(s.row("dump", 2, 2), "  fichier  AILE.VLX");
       }},
      {"VOLIREX_DISPLAY=headless VOLIREX_KEYS='x<Esc>k' VOLIREX_DUMP=screens build/voli40",
       [](const Scratch& s, const Shell&) {
         // x leaves the title, Esc on the menu shows the instructions, k goes back.
         EXPECT_EQ(s.row("screens", 2, 4), "Aile Sensor 510 X vg");
         EXPECT_EQ(s.row("screens", 3, 15), "  En tapant le caractere de la premiere colonne d'une ligne,");
         EXPECT_EQ(s.row("screens", 4, 4), "Aile Sensor 510 X vg");
       }},
      {"VOLIREX_DISPLAY=headless VOLIREX_KEYS='x<Esc>k' VOLIREX_DUMP=screens voli40",
       [](const Scratch& s, const Shell&) { EXPECT_EQ(s.row("screens", 4, 4), "Aile Sensor 510 X vg"); }},
      {"build/volirex-calc --set windSpeed=-10 --set thermalSpacing=5 --set goalDistance=40 course cruise",
       expect_course_into_the_wind},
      {"volirex-calc --set windSpeed=-10 --set thermalSpacing=5 --set goalDistance=40 course cruise",
       expect_course_into_the_wind},
      {"build/volirex-calc --air isa atmosphere --altitudes 0,5000,10000,16000", expect_standard_densities},
      {"volirex-calc --air isa atmosphere --altitudes 0,5000,10000,16000", expect_standard_densities},
      {"build/volirex-calc --air isa --elevation 4100 --isa-offset +18 --set cloudBase=12000 --set thermalLift=900 "
       "--set startAltitude=2000 --set goalDistance=40 course",
       expect_owens_valley},
      {"volirex-calc --air isa --elevation 4100 --isa-offset +18 --set cloudBase=12000 --set thermalLift=900 "
       "--set startAltitude=2000 --set goalDistance=40 course",
       expect_owens_valley},
      {"build/volirex-calc --set goalDistance=5 --set startAltitude=5000 course", expect_course_within_vne},
      {"build/volirex-calc --drift climb --units metric --set thermalLift=492.126 --set thermalSpacing=5 "
       "--set windSpeed=-6.213712 cruise",
       [](const Scratch&, const Shell& run) {
         const auto json = json_of(run);
         // The inputs are round metric figures in other units: 492.126 ft/min is 2.5 m/s and
         // 6.213712 mph is 10 km/h.
         EXPECT_NEAR(json["cruise"]["maximum_kmh"].get<double>(), 15.54, 0.005);
         EXPECT_EQ(json["cruise"]["drift"], "climb");
       }},
      {"build/volirex-calc --set ballast=30 --ring-pdf ring.pdf --ring-svg ring.svg --paper letter",
       [](const Scratch& s, const Shell&) { expect_ring_on_letter(s, {"ring.pdf", "ring.svg"}); }},
      {"volirex-calc --set ballast=30 --ring-pdf ring.pdf --paper letter",
       [](const Scratch& s, const Shell&) { expect_ring_on_letter(s, {"ring.pdf"}); }},
      {"volirex-wing import ~/polars/mywing.plr -o AILE.VLX --name \"Sensor 510\"",
       [](const Scratch& s, const Shell&) {
         const Shell shown = s.run("volirex-wing show AILE.VLX");
         // Scratch already put another wing in AILE.VLX, so reading the file back proves the
         // import wrote it. The newline in the expected text keeps "Sensor 510 X vg" from passing
         // for "Sensor 510".
         EXPECT_EQ(shown.out.rfind("Aile Sensor 510\n", 0), 0u) << shown.out;
       }},
      {"volirex-wing import flights.csv --units kmh,ms -o AILE.VLX",
       [](const Scratch& s, const Shell&) {
         const Shell shown = s.run("volirex-wing show AILE.VLX");
         EXPECT_NE(shown.out.find("L/D max = "), std::string::npos) << shown.out;
         EXPECT_EQ(shown.out.find("AILE DU PILOTE"), std::string::npos) << "the file was not replaced";
       }},
      {"volirex-wing export AILE.VLX -o mywing.plr",
       [](const Scratch& s, const Shell&) {
         const auto lines = split_lines(read_text_file(s.dir / "mywing.plr"));
         ASSERT_FALSE(lines.empty());
         // Ten fields: the wing area unknown (0), then Vne as the maximum cruise speed.
         EXPECT_EQ(std::count(lines.back().begin(), lines.back().end(), ','), 9) << lines.back();
         // 45 mph x 0.44704 = 20.117 m/s, the same Vne that expect_course_within_vne() meets in
         // mph.
         EXPECT_NE(lines.back().find(", 0, 20.117"), std::string::npos) << lines.back();
       }},
      {"VOLIREX_LANG=en build/volirex-calc --units metric --set ringScale=137.16 --vario-full-scale 5 --ring-pdf ring.pdf",
       [](const Scratch& s, const Shell&) {
         const std::string text = pdf_text(s, "ring.pdf");
         EXPECT_NE(text.find("Speeds beyond the vario's full scale (5 m/s) are not marked."), std::string::npos) << text;
         // 1 m/s is 196.85 ft/min, and 137.16 x 0.19685 = 27.0.
         EXPECT_NE(text.find("27.0 degrees per 1 m/s"), std::string::npos) << text;
       }},
      {"build/volirex-calc --card-pdf card.pdf --card-size 60x90 --card-distance 5 --reserve 500 --card-wind 15 "
       "--card-winds head --paper letter",
       [](const Scratch& s, const Shell& run) {
         expect_small_card(s, run);
         const Shell info = shell("pdfinfo " + quoted((s.dir / "card.pdf").string()));
         EXPECT_NE(info.out.find("612 x 792 pts (letter)"), std::string::npos) << info.out;
       }},
      {"volirex-calc --card-pdf card.pdf --card-size 60x90 --card-distance 5 --reserve 500 --card-wind 15 "
       "--card-winds head",
       expect_small_card},
      {"VOLIREX_LANG=en build/volirex-calc --units metric --card-pdf card.pdf --reserve 150 --card-wind 20",
       [](const Scratch& s, const Shell&) {
         const std::string text = pdf_text(s, "card.pdf");
         // This command has no --card-winds, and both the head and the tail wind are expected on
         // the card.
         EXPECT_NE(text.find("headwind 20 km/h"), std::string::npos) << text;
         EXPECT_NE(text.find("tailwind 20 km/h"), std::string::npos) << text;
       }},
      {"build/volirex-wing list", expect_library_list},
      {"volirex-wing list", expect_library_list},
      {"volirex-wing import --library class3 --load 250 -o AILE.VLX",
       [](const Scratch& s, const Shell&) {
         const Shell shown = s.run("volirex-wing show AILE.VLX");
         EXPECT_EQ(shown.out.rfind("Aile Delta classe 3\nCharge 250 lb\n", 0), 0u) << shown.out;
         EXPECT_NE(shown.out.find("L/D max = 12.08 @  29  mph"), std::string::npos) << shown.out;
       }},
      {"build/volirex-calc --task day.txt --wind 270/10 --reserve 300 --set thermalMinutes=300 --set thermalSpacing=6 "
       "task --text",
       [](const Scratch&, const Shell& run) {
         // The spaces are part of the match, so a change of column width fails here. Points count
         // from 0 at Launch, which makes Goal number 3, and the 300 before the time equals the
         // --reserve given.
         EXPECT_NE(run.out.find("3   Goal                  196     13.5     53.4   -2.7   -9.6   43.0   30.7     300 13:50"),
                   std::string::npos)
             << run.out;
         // 110.4 minutes is 1 h 50, so an arrival at 13:50 means a start at 12:00.
         EXPECT_NE(run.out.find("Goal in 110.4 min at 13:50 UTC; final glide at 43.0 mph from East"), std::string::npos)
             << run.out;
       }},
      {"build/volirex-calc --takeoff 46.0,7.0 --wind 250/10 --set thermalMinutes=180 --set thermalSpacing=6 triangle",
       [](const Scratch&, const Shell& run) {
         const auto t = json_of(run)["triangle"];
         EXPECT_NEAR(t["distance"].get<double>(), 122500.0, 50.0);
         EXPECT_NEAR(t["orientation"].get<double>(), 24.4, 0.1);
         // An upper bound, not a figure: the task has to fit in the 180 thermal minutes of the
         // command.
         EXPECT_LE(t["flight"]["taskTime"].get<double>(), 180.0);
       }},
      {"voli40 --lang en --units metric",
       [](const Scratch& s, const Shell&) {
         EXPECT_EQ(s.row("dump", 2, 4), "[A] wing Sensor 510 X vg");
         // 41.8 km/h is 26 mph.
         EXPECT_EQ(s.row("dump", 2, 5), "        L/D max = 10.45 @  41.8  km/h");
       }},
      {"volirex-wing show AILE.VLX --units kmh,ms",
       [](const Scratch&, const Shell& run) {
         EXPECT_EQ(run.out.rfind("Aile AILE DU PILOTE\n", 0), 0u) << run.out;
         EXPECT_NE(run.out.find(" km/h"), std::string::npos) << run.out;
       }},
  };
  return table;
}

TEST(Examples, EveryOneGivesARealAnswer) {
  std::vector<std::string> examples = readme_examples();
  const std::vector<std::string> man = man_examples();
  examples.insert(examples.end(), man.begin(), man.end());
  // Guards against a reader that finds next to nothing, for instance after a change of layout,
  // when the loop below would have little to fail on.
  ASSERT_GE(examples.size(), 12u);
  std::set<std::string> seen;
  int count = 0;
  for (const std::string& example : examples) {
    // An example that stands in several places runs once. It is recorded before its check is
    // looked up, so seen holds the text of each example found, which the last loop needs.
    if (!seen.insert(example).second) continue;
    const auto check = checks().find(example);
    if (check == checks().end()) {
      ADD_FAILURE() << "an example without a check: " << example;
      continue;
    }
    SCOPED_TRACE(example);
    // Each example run gets a new numbered folder, so a file that one writes, such as AILE.VLX or
    // ring.pdf, cannot satisfy or upset the check of another.
    const Scratch scratch("example-" + std::to_string(++count));
    const Shell run = scratch.run(example);
    // An expectation and not an assertion: after a bad exit status the check still runs, and the
    // remaining examples do too.
    EXPECT_EQ(run.status, 0) << run.out.substr(0, 2000);
    check->second(scratch, run);
  }
  // The other direction: a key that matched no example, because the text changed or was removed,
  // fails here.
  for (const auto& [example, check] : checks())
    EXPECT_TRUE(seen.count(example)) << "a check whose example is gone: " << example;
}

}  // namespace
