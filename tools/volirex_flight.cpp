// volirex-flight: the flight against the optimum. Reads IGC logs, finds the
// thermals and glides, the day in the model's terms and each glide beside the
// speed the model advises for the climb found next, and prints them as a
// table or JSON. Paths are the host's, as a shell gives them.
//
// Exit status: 0 done, 2 a bad command line, 3 a log or wing not read, or a
// log with no flight.

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/choice.h"
#include "debrief/barograph.h"
#include "debrief/debrief.h"
#include "debrief/debrief_json.h"
#include "debrief/log_date.h"
#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "model/polar.h"
#include "platform/command_line.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "print/page.h"
#include "wing/input.h"
#include "wing/library.h"
#include "wing/wing.h"

namespace {

using vx::FlightData;
namespace flightlog = vx::flightlog;

constexpr const char* kProgram = "volirex-flight";
// Logs together this large (some two and a half hours at a fix a second)
// show how far the run has gone.
constexpr std::uintmax_t kProgressBytes = 1u << 20;

// How far a long run has gone, on a terminal only: one line on standard
// error, rewritten at each step and taken away at the end (or before any
// other message); nothing where standard error is a pipe or a file.
class Progress {
 public:
  explicit Progress(bool wanted) : on_(wanted && ::isatty(2) == 1) {}
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() { clear(); }
  void say(const std::string& what) {
    if (!on_) return;
    std::cerr << "\r\033[K" << kProgram << ": " << what << std::flush;
    shown_ = true;
  }
  void clear() {
    if (shown_) std::cerr << "\r\033[K" << std::flush;
    shown_ = false;
  }

 private:
  bool on_ = false, shown_ = false;
};

// "B.igc (2 of 3)", or the name alone for one log.
std::string which_log(const std::vector<std::string>& logs, std::size_t k) {
  if (logs.size() == 1) return logs[k];
  return logs[k] + " (" + std::to_string(k + 1) + " of " + std::to_string(logs.size()) + ")";
}

struct UsageError {
  std::string message;
};
struct FileError {
  std::string message;
};

struct Options {
  std::vector<std::string> logs;
  std::optional<std::string> wing, file, plot;
  bool json = false, help = false, version = false;
};

Options parse(int argc, char** argv) {
  Options o;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    auto operand = [&]() {
      if (k + 1 >= argc) throw UsageError{arg + " needs a value"};
      return std::string(argv[++k]);
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--json") {
      o.json = true;
    } else if (arg == "--plot") {
      if (o.plot) throw UsageError{"--plot given twice"};
      o.plot = operand();
      std::string ext = std::filesystem::path(*o.plot).extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (ext != ".pdf" && ext != ".svg" && ext != ".png")
        throw UsageError{"--plot " + *o.plot + ": a .pdf, .svg or .png file"};
    } else if (arg == "--wing" || arg == "--file") {
      if (o.wing || o.file) throw UsageError{"one wing only: --wing or --file"};
      (arg == "--wing" ? o.wing : o.file) = operand();
    } else if (arg.size() > 1 && arg[0] == '-') {
      throw UsageError{"unknown option '" + arg + "' (try --help)"};
    } else {
      o.logs.push_back(arg);
    }
  }
  if (o.help || o.version) return o;
  if (o.logs.empty()) throw UsageError{"no flight log: volirex-flight LOG.igc [MORE.igc ...] (try --help)"};
  for (const std::string& path : o.logs) {
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext != ".igc") throw UsageError{path + ": reads .igc flight logs only, one or more"};
  }
  return o;
}

void print_help() {
  std::cout << "usage: " << kProgram << " LOG.igc [MORE.igc ...] [--wing NAME | --file X.VLX]\n"
            << "                      [--json] [--units UNITS] [--lang LANG]\n"
            << "                      [--plot OUT.pdf|OUT.svg|OUT.png]\n"
            << "                      [--air isa [--isa-offset T]]\n"
            << "\n"
            << "The flight against the optimum: each thermal (start and end UTC, entry and\n"
            << "exit altitude, climb, best 30 s, turn, wind), each glide between thermals\n"
            << "(distance, airspeed, L/D over the ground and through the air, the air's\n"
            << "vertical motion), the day in the model's terms (thermal lift, cloud base,\n"
            << "spacing, sink between thermals, wind, thermal minutes) and, with a wing, the\n"
            << "speed the model advises for the climb found next and the minutes each glide\n"
            << "lost against it, with the flight's effective MacCready and cruise efficiency.\n"
            << "Several logs are one day (a flight cut in two, several pilots' flights): the\n"
            << "day over all of them, the phases, glides and totals of each; logs whose\n"
            << "headers give different dates are refused.\n"
            << "\n"
            << "  --wing NAME     a wing of the library (volirex-wing list)\n"
            << "  --file X.VLX    a data file\n"
            << "                  without either, the polar the logs fit, if they give one\n"
            << "  --json          JSON for scripts: ft, mph, ft/min, miles, \"HH:MM:SS\" UTC\n"
            << "  --units UNITS   metric|imperial|auto[,speed=kt,...]: the table's and the\n"
            << "                  barograph's figures in those units, and each JSON figure in\n"
            << "                  them too, named with the unit (\"climb_ms\")\n"
            << "  --lang LANG     the table's and the barograph's words: fr (the default), en\n"
            << "                  or auto (VOLIREX_LANG)\n"
            << "  --plot FILE     the barograph of the first log, its thermals and glides and\n"
            << "                  the day, as a page (A4 across): PDF, SVG or a PNG picture\n"
            << "                  at 200 dpi, by the file's ending\n"
            << "  --air isa [--isa-offset T]  the log flew in air T warmer than the standard\n"
            << "                  (°F, °C in metres): the polar at each glide's density there\n"
            << "  --help, --version\n"
            << "\n"
            << "Logs of more than 1 MiB show how far the run has gone on a terminal.\n"
            << "exit status: 0 done, 2 bad command line, 3 a log or wing not read, a log with\n"
            << "no flight, or logs of different days\n";
}

// A log and the date its header gives.
flightlog::Log read_log(const std::string& path, std::optional<flightlog::LogDate>& date) {
  vx::FileSystem files;
  files.hostPaths = true;
  try {
    const std::string text = vx::wing::read_text_input(files, path, flightlog::kLargestLog, "a flight log holds");
    date = flightlog::igc_date(text);
    return flightlog::read_igc(text, path);
  } catch (const vx::Failure& f) {
    throw FileError{path + ": " + vx::file_problem(f)};
  }
}

// The wing given, or the one the logs fit; none when they fit none (said).
std::optional<FlightData> wing_of(const Options& o, const std::vector<flightlog::Log>& logs, Progress& progress) {
  FlightData d;
  vx::set_defaults(d);
  if (o.file) {
    vx::FileSystem files;
    files.hostPaths = true;
    try {
      vx::read_working_file(files, d, *o.file);
    } catch (const vx::Failure& f) {
      throw FileError{*o.file + ": " + vx::file_problem(f)};
    }
  } else if (o.wing) {
    const std::vector<vx::wing::LibraryEntry> library = vx::wing::read_library(vx::library_folder().string());
    const auto e = std::find_if(library.begin(), library.end(), [&](const auto& w) { return w.name == *o.wing; });
    if (e == library.end()) throw UsageError{"--wing " + *o.wing + ": no such wing in the library (volirex-wing list)"};
    d = vx::wing::wing_from_library(*e).wing;
  } else {
    progress.say("the polar of the logs");
    const flightlog::Analysis a = flightlog::analyse_logs(logs);
    progress.clear();  // before what the fit says
    if (!a.fitted) {
      std::cerr << kProgram << ": no wing: the logs give no polar (" << a.refusal
                << "); --wing or --file for the advised speeds\n";
      return std::nullopt;
    }
    for (const std::string& w : flightlog::import_fitted(d, a, d.load, true, flightlog::logs_name(logs)))
      std::cerr << kProgram << ": " << w << "\n";
  }
  d.minSink = vx::find_min_sink(d);
  // The air chosen (--air isa, its offset; the log gives the altitudes
  // above sea level): the polar at each glide's density in it.
  d.air = vx::air_in_force();
  return d;
}

int run(int argc, char** argv) {
  if (auto status = vx::take_presentation_options(argc, argv, kProgram)) return *status;
  try {
    const Options o = parse(argc, argv);
    if (o.help) {
      print_help();
      return 0;
    }
    if (o.version) {
      std::cout << vx::version_line(kProgram) << "\n";
      return 0;
    }
    std::uintmax_t bytes = 0;
    for (const std::string& path : o.logs) {
      std::error_code error;
      const std::uintmax_t size = std::filesystem::file_size(path, error);
      if (!error) bytes += size;
    }
    Progress progress(bytes >= kProgressBytes);
    std::vector<flightlog::Log> logs;
    std::vector<std::optional<flightlog::LogDate>> dates(o.logs.size());
    for (std::size_t k = 0; k < o.logs.size(); ++k) {
      progress.say("reading " + which_log(o.logs, k));
      logs.push_back(read_log(o.logs[k], dates[k]));
    }
    const flightlog::DebriefProgress steps = [&](std::size_t k, flightlog::DebriefStep step) {
      progress.say((step == flightlog::DebriefStep::phases ? "thermals and glides of " : "each glide against the optimum, ") +
                   which_log(o.logs, k));
    };
    std::vector<std::string> notes;
    const std::optional<flightlog::LogDate> date = flightlog::one_day(o.logs, dates, notes);
    // A log with no flight is refused before a wing is looked for.
    if (!o.file && !o.wing) flightlog::debrief_day(logs, nullptr, steps);
    const std::optional<FlightData> wing = wing_of(o, logs, progress);
    flightlog::DayDebrief day = flightlog::debrief_day(logs, wing ? &*wing : nullptr, steps);
    day.notes = notes;
    if (date) day.date = flightlog::date_text(*date);
    if (o.plot) {
      // The picture first: a page that cannot be written leaves no answer
      // that would look complete.
      progress.say("the barograph, " + *o.plot);
      const vx::Page page = flightlog::day_barograph_page(day);
      std::string error;
      if (!vx::page_print_available()) throw FileError{*o.plot + ": this build writes no pages (no cairo)"};
      std::string ext = std::filesystem::path(*o.plot).extension().string();
      std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      const bool written = ext == ".pdf"   ? vx::write_page_pdf(page, *o.plot, error)
                           : ext == ".svg" ? vx::write_page_svg(page, *o.plot, error)
                                           : vx::write_page_png(page, *o.plot, error);
      if (!written) throw FileError{error};
    }
    progress.clear();
    if (o.json) {
      std::cout << flightlog::logs_debrief_json(day).dump(2) << "\n";
    } else {
      for (const std::string& line : flightlog::logs_debrief_lines(day)) std::cout << line << "\n";
    }
    return 0;
  } catch (const UsageError& e) {
    std::cerr << kProgram << ": " << e.message << "\n";
    return 2;
  } catch (const FileError& e) {
    std::cerr << kProgram << ": " << e.message << "\n";
    return 3;
  } catch (const vx::wing::InputError& e) {
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 3;
  } catch (const vx::Failure& f) {
    std::cerr << kProgram << ": " << f.what() << "\n";
    return 3;
  }
}

}  // namespace

int main(int argc, char** argv) { return vx::finish_standard_output(kProgram, run(argc, argv)); }
