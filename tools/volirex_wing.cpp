// volirex-wing: a wing in and out of the data files, in the formats pilots
// already hold: the three-point .plr polars of glide computers and lists of
// measured points. Paths are the host's, as a shell gives them.
//
// Exit status: 0 done, 2 a bad command line, 3 bad input or a file that
// cannot be read or written. Nothing is written unless everything read well.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "console/choice.h"
#include "console/units.h"

#include <nlohmann/json.hpp>

#include "flightlog/fit.h"
#include "flightlog/igc.h"
#include "flightlog/report.h"
#include "frame/working_file.h"
#include "model/flight_data.h"
#include "platform/cp437.h"
#include "platform/failure.h"
#include "platform/files.h"
#include "wing/input.h"
#include "wing/plr.h"
#include "wing/points.h"
#include "wing/show.h"
#include "wing/units.h"
#include "wing/wing.h"

namespace {

using vx::FlightData;
namespace wing = vx::wing;

constexpr const char* kProgram = "volirex-wing";

// Thrown wherever the command line proves wrong, even deep in a command, and caught only in run(),
// which prints the message after the program's name and returns 2.
struct UsageError {
  std::string message;
};

// A file that cannot be read or written, or input that is not a polar.
struct FileError {
  // Carries the path inside the message, since run() adds nothing but the program's name before
  // returning 3.
  std::string message;
};

// What a path holds, judged by its ending alone and not by its contents.
enum class Kind { plr, points, data };

// The cast to unsigned char is needed: std::tolower is undefined for negative values, which the
// bytes of an accented letter in a path can be where char is signed.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// "Wing.PLR" gives plr and "list.txt" gives points. Every other ending, or none, gives data, so a
// test for Kind::data does not prove that the name ends in .VLX. A .igc name falls there too,
// which is why import_wing() asks is_igc() before it calls this.
Kind kind_of(const std::string& path) {
  const std::string ext = lower(std::filesystem::path(path).extension().string());
  if (ext == ".plr") return Kind::plr;
  if (ext == ".csv" || ext == ".txt") return Kind::points;
  return Kind::data;
}

// Every file access in this tool starts from here, so that hostPaths is set for reads, writes and
// the folder's share alike.
vx::FileSystem host_files() {
  vx::FileSystem files;
  files.hostPaths = true;
  return files;
}

// Only vx::Failure is turned into a FileError with the path in front; any other exception passes
// on to run().
std::string read_text(const std::string& path) {
  try {
    return wing::read_text_input(host_files(), path);
  } catch (const vx::Failure& f) {
    throw FileError{path + ": " + vx::file_problem(f)};
  }
}

// The one place where output reaches the disk, for text and data files alike. The words "cannot
// write" tell a failed output from a failed input, as both end in a FileError.
void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  try {
    host_files().write(path, bytes);
  } catch (const vx::Failure& f) {
    throw FileError{path + ": cannot write: " + vx::file_problem(f)};
  }
}

// A data file goes into a folder only while no session of the programs
// works there, as a second session would not start: that session's next save
// into its current file would replace the new one unseen. Other tools
// writing there meanwhile are no matter.
void write_data_file(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // A named local, so that it lives until after write_bytes() below; a temporary would be gone
  // before the file is written.
  const vx::FolderShare share(host_files(), path);
  if (!share.had())
    throw FileError{path + ": a session of the programs works in this folder: quit it first, or write the file elsewhere"};
  write_bytes(path, bytes);
}

// The characters go out byte for byte, with no change of line endings or encoding, so the text
// must already be in the encoding wanted.
void write_text(const std::string& path, const std::string& text) {
  write_bytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The defaults go in first and the file is read over them, so d starts from a full set of values
// and not from whatever the type leaves in it.
FlightData read_data_file(const std::string& path) {
  FlightData d;
  vx::set_defaults(d);
  try {
    vx::FileSystem files = host_files();
    vx::read_working_file(files, d, path);
  } catch (const vx::Failure& f) {
    throw FileError{path + ": " + vx::file_problem(f)};
  }
  return d;
}

// The command line after parse(), which checks its form only. Whether an option suits a command is
// for that command to say, so a new option needs a look at each command's refusals.
struct Options {
  std::string command;
  std::vector<std::string> operands;
  // `units` is the text as typed. It may still be nonsense here: units_of() reads it and refuses
  // it.
  std::optional<std::string> output, name, units, library;
  // --units in the programs' words (metric, imperial, auto, speed=kt,...):
  // the units show writes its figures in and --load is given in.
  std::optional<vx::UnitChoice> pilotUnits;
  // In pounds whatever unit was typed, as parse() converts them. Empty means not given, which
  // import_options() and check_acceptable() depend on, so no number may stand in for it.
  std::optional<double> load, refLoad;  // lb
  bool clip = false, help = false, version = false, json = false;
};

// One pass over the arguments: the first bare word is the command and the later ones its operands,
// so options may stand before, between or after them.
Options parse(int argc, char** argv) {
  Options o;
  // The loads stay text until the loop ends, because their unit may come later: in "--load 100
  // --units metric" the 100 is known to be kilograms only after the last argument.
  std::optional<std::string> loadText, refLoadText;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    // Moves the loop's own k past the value, so the value is not looked at as an argument again.
    // It is taken as it stands, even when it begins with a dash: "-o -x" names the file "-x".
    auto value = [&]() -> std::string {
      if (k + 1 >= argc) throw UsageError{arg + " needs a value"};
      return argv[++k];
    };
    // The slot is tested before value() runs, so a repeated option is reported as such even when
    // its second value is absent.
    auto once = [&](std::optional<std::string>& slot) {
      if (slot) throw UsageError{arg + " given twice"};
      slot = value();
    };
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--json") {
      o.json = true;
    } else if (arg == "-o" || arg == "--output") {
      once(o.output);
    } else if (arg == "--name") {
      once(o.name);
    } else if (arg == "--units") {
      // A list's own units (kmh,ms ...) or the pilot's (metric ...), as
      // volirex-calc takes them: the value tells which, each once.
      const std::string text = value();
      // The list's own units are tried first and the pilot's only if those fail. A text that is
      // neither leaves `pilot` empty and lands in o.units, to be refused by units_of(). As the two
      // kinds have separate slots, "--units kmh,ms --units metric" is accepted, while two of one
      // kind are not.
      const std::optional<vx::UnitChoice> pilot = wing::parse_units(text) ? std::nullopt : vx::parse_units(text);
      if (pilot) {
        if (o.pilotUnits) throw UsageError{"--units given twice"};
        o.pilotUnits = pilot;
      } else {
        if (o.units) throw UsageError{"--units given twice"};
        o.units = text;
      }
    } else if (arg == "--library") {
      once(o.library);
    } else if (arg == "--clip") {
      o.clip = true;
    } else if (arg == "--load" || arg == "--ref-load") {
      std::optional<std::string>& slot = arg == "--load" ? loadText : refLoadText;
      if (slot) throw UsageError{arg + " given twice"};
      slot = value();
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" does not come here: it is taken as a command or an operand, like any bare word.
      throw UsageError{"unknown option '" + arg + "' (try --help)"};
    } else if (o.command.empty()) {
      o.command = arg;
    } else {
      o.operands.push_back(arg);
    }
  }
  // In the pilot's mass unit, wherever --units stands: kg under metric.
  const bool kg = o.pilotUnits && o.pilotUnits->mass == vx::Unit::kg;
  // The tuples hold pointers, so writing through `slot` fills o.load and o.refLoad themselves.
  // Under metric, "--load 100" is stored as about 220.5. An empty result means that the text was
  // not a load above 0, and the message names the unit that was expected.
  for (auto [name, text, slot] : {std::tuple{"--load", &loadText, &o.load}, {"--ref-load", &refLoadText, &o.refLoad}}) {
    if (!*text) continue;
    *slot = wing::load_in_lb(**text, kg);
    if (!*slot)
      throw UsageError{std::string(name) + " " + **text + ": expected a load in " + (kg ? "kg" : "lb") + ", more than 0"};
  }
  return o;
}

// Empty when no list units were given, which callers keep apart from a bad text: that one throws.
// The pilot's units have no say here, so a caller that refuses list units can still accept
// "--units metric" for the load.
std::optional<wing::Units> units_of(const Options& o) {
  if (!o.units) return std::nullopt;
  const std::optional<wing::Units> u = wing::parse_units(*o.units);
  if (!u)
    throw UsageError{"--units " + *o.units +
                     ": expected mph,fpm, kmh,ms or knots,fpm for a list, or imperial, metric, auto or QUANTITY=UNIT,..."};
  return u;
}

// The units of a list of points to read or write: those given, or the ones
// the pilot's units name (metric: kmh,ms).
std::optional<wing::Units> list_units_of(const Options& o) {
  // Units given for the list win over the pilot's. With neither, units_of() returns nothing and
  // the caller decides between a refusal and a default.
  if (o.units || !o.pilotUnits) return units_of(o);
  const vx::UnitChoice& u = *o.pilotUnits;
  // Speed and climb must both match one of the three pairs a list can have. Knots with metres per
  // second, for one, match none and end in the refusal below.
  if (u.speed == vx::Unit::kmh && u.climb == vx::Unit::mps) return wing::Units::kmh_ms;
  if (u.speed == vx::Unit::mph && u.climb == vx::Unit::fpm) return wing::Units::mph_fpm;
  if (u.speed == vx::Unit::knots && u.climb == vx::Unit::fpm) return wing::Units::knots_fpm;
  throw UsageError{"a list of points is in mph,fpm, kmh,ms or knots,fpm: give its units with --units"};
}

// The reference points into o.operands, so it is good only as long as `o` lives. None and several
// operands are refused alike, with `what` naming the one expected.
const std::string& single_operand(const Options& o, const char* what) {
  if (o.operands.size() != 1) throw UsageError{o.command + " takes one " + what + " (try --help)"};
  return o.operands.front();
}

// A load the programs' field could not hold is refused before anything is read.
void check_load(const Options& o) {
  // No load given means nothing to check: the polar's own load is judged later, by
  // check_acceptable().
  if (!o.load) return;
  FlightData d;
  vx::set_defaults(d);
  // Narrowed to float as the field is, so the bounds are tested on the value that would be stored.
  // The other fields keep their defaults.
  d.load = static_cast<float>(*o.load);
  if (vx::field_out_of_bounds(d) == "load") throw UsageError{"--load: " + wing::beyond_the_programs(d)};
}

// The library shipped with the programs; an entry left out is said on stderr.
std::vector<wing::LibraryEntry> library() {
  std::vector<std::string> warnings;
  std::vector<wing::LibraryEntry> entries = wing::read_library(vx::library_folder().string(), &warnings);
  for (const std::string& w : warnings) std::cerr << kProgram << ": " << w << "\n";
  return entries;
}

// A wing of the library, by name.
wing::LibraryEntry library_entry(const std::string& name) {
  // The vector returned by library() lives until the loop ends, so the entry is returned by value;
  // a reference would dangle. The name must match exactly, capitals included.
  for (const wing::LibraryEntry& e : library())
    if (e.name == name) return e;
  throw UsageError{"--library " + name + ": no such wing in the library (volirex-wing list names them)"};
}

// How the command line asks a polar to come in.
wing::ImportOptions import_options(const Options& o, Kind kind) {
  // The import moves a polar from the load it was flown at to the one asked for. A .plr and the
  // library know the first; a list of points does not, so --load without --ref-load is refused.
  // The reverse, --ref-load alone, is accepted.
  if (o.refLoad && kind != Kind::points)
    throw UsageError{"--ref-load is for lists of points; a .plr and the library give their own mass"};
  if (kind == Kind::points && o.load && !o.refLoad)
    throw UsageError{"--load moves a list of points from the load it was flown at: give it with --ref-load LB"};
  wing::ImportOptions how;
  how.loadLb = o.load;
  how.pointsLb = o.refLoad;
  how.clip = o.clip;
  return how;
}

// The wing of a .plr, a points file or the library (`path` empty), on the
// defaults; the import's warnings go to stderr.
wing::Imported wing_from(const Options& o, const std::string& path, Kind kind, std::optional<wing::Units> units) {
  // A library wing is checked as Kind::plr, so --ref-load is refused for it too. For a .plr the
  // units are dropped before the text is read: show accepts --units with one, where they concern
  // only the figures printed.
  wing::Imported in = o.library ? wing::wing_from_library(library_entry(*o.library), import_options(o, Kind::plr))
                                : wing::wing_from_text(read_text(path), path, kind == Kind::plr ? std::nullopt : units,
                                                       import_options(o, kind));
  for (const std::string& w : in.warnings) std::cerr << kProgram << ": " << w << "\n";
  return in;
}

// A figure the programs' own fields could not hold would make a data file
// they refuse: said here instead, and nothing written.
void check_acceptable(const FlightData& d, const std::string& input, bool loadGiven) {
  // An empty `why` means that every figure fits. Otherwise the blame depends on where the load
  // came from: one typed with --load is a usage error (status 2), while anything else is laid on
  // the input (status 3).
  const std::string why = wing::beyond_the_programs(d);
  if (why.empty()) return;
  if (loadGiven && vx::field_out_of_bounds(d) == "load") throw UsageError{"--load: " + why};
  throw wing::InputError(input, 0, why);
}

// Declared ahead because import_wing() hands flight logs over to import_logs(), which stands with
// the other log code further down.
int import_logs(const Options& o);
bool is_igc(const std::string& path);

// The command line is checked in full before the polar is read, and the finished wing is checked
// before the file is written, so a refusal at any point leaves the output untouched. A new check
// belongs ahead of write_data_file().
int import_wing(const Options& o) {
  if (!o.library && !o.operands.empty() && is_igc(o.operands.front())) return import_logs(o);
  if (o.library && !o.operands.empty()) throw UsageError{"import reads one polar: a file or --library NAME"};
  // Either a path or a library name. It also labels the input in later messages, so both cases
  // share the rest of the function.
  const std::string input = o.library ? *o.library : single_operand(o, "polar file");
  if (!o.output) throw UsageError{"import needs -o FILE.VLX"};
  const Kind kind = o.library ? Kind::plr : kind_of(input);
  if (kind == Kind::data) throw UsageError{input + ": import reads a .plr polar or a .csv list of points"};
  // Only a list needs its units worked out. For a .plr or a library wing units_of() ignores the
  // pilot's units, so "--units metric --load 100" still works there as a load in kilograms, while
  // "--units kmh,ms" is refused below.
  const std::optional<wing::Units> units = kind == Kind::points ? list_units_of(o) : units_of(o);
  if (kind == Kind::points && !units) throw UsageError{"a list of points needs --units mph,fpm|kmh,ms|knots,fpm"};
  if (kind == Kind::plr && units)
    throw UsageError{"--units is for lists of points; a .plr and the library give their own units"};
  // Only the endings of the other two kinds are refused; any other name is accepted for the data
  // file.
  if (kind_of(*o.output) != Kind::data) throw UsageError{*o.output + ": import writes a data file (.VLX)"};
  check_load(o);

  std::optional<std::string> name;
  if (o.name) {
    // The screens' character set has no place for some characters, and the conversion then gives
    // nothing. It is done before the wing is read, so a bad name is reported first.
    name = vx::utf8_to_cp437(*o.name);
    if (!name) throw UsageError{"--name: a character the screens cannot show"};
  }
  FlightData d = wing_from(o, input, kind, units).wing;
  // Replaces the name that came with the polar. The field is padded to 20 characters, which is why
  // export_wing() trims it before use.
  if (name) d.wingName = vx::pad_text(*name, 20);
  d.changedFlag = 0.0f;
  d.menuKey = vx::kEscapeKey;  // as the working file, it opens on the menu
  // The file carries its own name, without the folder: "-o wings/A.VLX" stores "A.VLX".
  d.dataFileName = vx::cp437(std::filesystem::path(*o.output).filename().string());
  // Runs after the last field is set, so it judges the wing exactly as it would be written.
  check_acceptable(d, input, o.load.has_value());
  write_data_file(*o.output, vx::working_file_bytes(d, vx::Writer::voli42));
  return 0;
}

int list_wings(const Options& o) {
  if (!o.operands.empty() || o.output || o.library || o.load || o.refLoad || o.units || o.pilotUnits || o.name || o.clip)
    throw UsageError{"list takes nothing more (try --help)"};
  // Warnings about entries left out go to stderr from library(), so standard output holds one line
  // per wing and nothing else.
  for (const wing::LibraryEntry& e : library()) std::cout << e.list_line() << "\n";
  return 0;
}

// Writes the wing at the load its data file has, hence the refusal of every option that would move
// or cut the polar. The kind of output, from the ending of -o, selects between the parabola and
// the points.
int export_wing(const Options& o) {
  const std::string& input = single_operand(o, "data file");
  if (!o.output) throw UsageError{"export needs -o FILE.plr or -o FILE.csv"};
  const Kind out = kind_of(*o.output);
  if (out == Kind::data) throw UsageError{*o.output + ": export writes a .plr polar or a .csv list of points"};
  const std::optional<wing::Units> units = out == Kind::points ? list_units_of(o) : units_of(o);
  if (out == Kind::plr && units) throw UsageError{"--units is for lists of points; a .plr is in km/h and m/s"};
  // Turns away .plr and list names only. Whether the rest really are data files is found out by
  // read_data_file().
  if (kind_of(input) != Kind::data) throw UsageError{input + ": export reads a data file (.VLX)"};
  if (o.library || o.load || o.refLoad || o.clip)
    throw UsageError{"export writes the wing as its data file holds it: --library, --load, --ref-load and --clip "
                     "are for imports"};

  const FlightData d = read_data_file(input);
  const std::string name = vx::trim_right(d.wingName);
  if (out == Kind::plr) {
    write_text(*o.output, wing::plr_text(wing::export_plr(d, input)));
  } else {
    const std::vector<wing::Point> points = wing::points_with_data(d);
    // Refused here, before the output is touched, so that an existing list is not replaced by one
    // with a title and no points.
    if (points.empty()) throw wing::InputError(input, 0, "the wing has no point with data");
    const wing::Units u = units.value_or(wing::Units::mph_fpm);
    // The wing's name is held in code page 437 and the list is UTF-8, hence the conversion. The
    // title gives load and ballast in pounds whatever units the points are in.
    write_text(*o.output,
               wing::points_text(points, u,
                                 {vx::cp437_to_utf8(name) + " - VOLIREX wing, " + vx::wing::decimal_text(d.load, 1) +
                                  " lb load, " + vx::wing::decimal_text(d.ballast, 1) + " lb ballast"}));
  }
  return 0;
}

// A data file is shown as read, and anything else goes through the same import and checks as
// import_wing() but is not written. Both ways end in one FlightData, so the printing below does
// not depend on the source.
int show_wing(const Options& o) {
  if (o.library && !o.operands.empty()) throw UsageError{"show shows one wing: a file or --library NAME"};
  const std::string input = o.library ? *o.library : single_operand(o, "file");
  const Kind kind = o.library ? Kind::plr : kind_of(input);
  // For a list these units are needed to read it. For a .plr, a library wing or a data file they
  // only choose how the figures are printed.
  const std::optional<wing::Units> units = kind == Kind::points ? list_units_of(o) : units_of(o);
  if (kind == Kind::points && !units)
    throw UsageError{"a list of points needs --units, which it is also shown in"};
  if (kind == Kind::data && (o.load || o.refLoad || o.clip))
    throw UsageError{"a data file holds its polar at its own load: --load, --ref-load and --clip are for imports"};
  check_load(o);
  // Stays 0 for a data file, which suppresses the line about the load the polar was flown at.
  double referenceLb = 0.0;
  FlightData d;
  if (kind == Kind::data) {
    d = read_data_file(input);
  } else {
    const wing::Imported in = wing_from(o, input, kind, units);
    d = in.wing;
    referenceLb = in.referenceLb;
    check_acceptable(d, input, o.load.has_value());  // a data file's reader has checked it
  }
  // The pilot's units win when both kinds are given: with "--units kmh,ms --units imperial" a list
  // is read in the first and shown in the second.
  std::vector<std::string> lines =
      o.pilotUnits ? wing::show_wing(d, *o.pilotUnits) : wing::show_wing(d, units.value_or(wing::Units::mph_fpm));
  // Goes in as the third line, so wing::show_wing() must return at least two. The load appears in
  // both units whatever was chosen: 220.5 lb is followed by 100.0 kg. The ending about the move
  // depends only on --load having been given.
  if (referenceLb > 0.0)
    lines.insert(lines.begin() + 2, "Polar flown at " + wing::decimal_text(referenceLb, 1) + " lb (" +
                                        wing::decimal_text(referenceLb / wing::kLbPerKg, 1) + " kg)" +
                                        (o.load ? ", moved to the load" : ""));
  for (const std::string& line : lines) std::cout << line << "\n";
  return 0;
}

// ------------------------------------------------------------- flight logs

bool is_igc(const std::string& path) { return lower(std::filesystem::path(path).extension().string()) == ".igc"; }

// Every operand a log, each read only up to the size a log can have and
// added to the fit as it comes: a season is held one log at a time, its text
// and fixes in buffers kept from one log to the next.
void read_operands(const Options& o, vx::flightlog::SeasonFit& season) {
  // Every name is checked before the first log is opened, so a wrong operand at the end of a long
  // list costs no reading.
  if (o.operands.empty()) throw UsageError{o.command + " takes one or more .igc flight logs (try --help)"};
  for (const std::string& path : o.operands)
    if (!is_igc(path)) throw UsageError{path + ": " + o.command + " reads .igc flight logs only, one or more"};
  const vx::FileSystem files = host_files();
  vx::flightlog::IgcReader reader;
  std::string text;
  for (const std::string& path : o.operands) {
    try {
      wing::read_text_input(files, path, vx::flightlog::kLargestLog, "a flight log holds", text);
      // The next turn of the loop reads into the same buffers, so add() has to take what the fit
      // needs from this log before it returns.
      season.add(reader.read(text, path));
    } catch (const vx::Failure& f) {
      throw FileError{path + ": " + vx::file_problem(f)};
    }
  }
}

// Scales, rounds and scales back: 12.346 to 2 decimals becomes 1234.6, then 1235, then 12.35.
// Halves go away from zero, so -2.5 to 0 decimals is -3.
double rounded(double v, int decimals) {
  const double f = std::pow(10.0, decimals);
  return std::round(v * f) / f;
}

// The analysis for scripts, the fitted curve's figures named as volirex-calc
// names a wing's.
nlohmann::json analysis_json(const vx::flightlog::Analysis& a) {
  using namespace vx::flightlog;
  nlohmann::json j;
  // Set to an array explicitly, here and for winds and bins, so that an empty one prints as [] and
  // not as null.
  j["logs"] = nlohmann::json::array();
  for (const LogSummary& s : a.logs)
    j["logs"].push_back({{"file", s.file},
                         {"fixes", s.fixes},
                         {"circling", s.circling},
                         {"circlingSeconds", rounded(s.circlingSeconds, 1)},
                         {"glides", s.glides},
                         {"glideSeconds", rounded(s.glideSeconds, 1)},
                         {"winds", s.winds},
                         {"notes", s.notes}});
  j["fixes"] = a.fixes;
  j["glides"] = a.glides;
  j["windows"] = a.windows;
  j["glideSeconds"] = rounded(a.glideSeconds, 1);
  // The wind is kept as east and north components; scripts get its speed and the direction it
  // blows from, worked out from the two.
  j["wind"] = {{"speed", rounded(wind_mph(a.windEast, a.windNorth), 2)},
               {"from", rounded(wind_from_degrees(a.windEast, a.windNorth), 1)}};
  j["winds"] = nlohmann::json::array();
  for (const WindEstimate& w : a.winds)
    j["winds"].push_back({{"time", rounded(w.time, 1)},
                          {"altitude", rounded(w.altitude, 1)},
                          {"speed", rounded(wind_mph(w.east, w.north), 2)},
                          {"from", rounded(wind_from_degrees(w.east, w.north), 1)}});
  j["bins"] = nlohmann::json::array();
  for (const SpeedBin& b : a.bins)
    j["bins"].push_back({{"speed", rounded(b.speed, 2)},
                         {"seconds", rounded(b.seconds, 1)},
                         {"windows", b.windows},
                         {"sink", rounded(b.sink, 2)},
                         {"spread", rounded(b.spread, 2)}});
  if (!a.fitted) {
    // Refused: what was found, and why there is no curve.
    j["refusal"] = a.refusal;
    // The same keys as are filled in below for a fitted curve, set to null so that a script finds
    // each of them either way. A key added below belongs in this list too.
    for (const char* key : {"ldMax", "ldMaxSpeed", "minSink", "minSinkSpeed", "residual", "parabola", "speedRange",
                            "withinTable"})
      j[key] = nullptr;
    return j;
  }
  j["refusal"] = nullptr;
  j["ldMax"] = rounded(a.ldMax, 3);
  j["ldMaxSpeed"] = rounded(a.ldMaxSpeed, 2);
  j["minSink"] = rounded(a.minSink, 2);
  j["minSinkSpeed"] = rounded(a.minSinkSpeed, 2);
  j["residual"] = rounded(a.residual, 2);
  // The coefficients alone are left unrounded: cutting them to a few decimals, as is done with the
  // figures, would bend the curve that a script computes from them.
  j["parabola"] = {{"a", a.polar.a}, {"b", a.polar.b}, {"c", a.polar.c}};
  j["speedRange"] = {rounded(a.slowest, 2), rounded(a.fastest, 2)};
  // False as soon as the best glide's speed or the fastest speed flown passes the end of the
  // table; a value exactly at the end still counts as within.
  j["withinTable"] = !(a.ldMaxSpeed > kTableFastest || a.fastest > kTableFastest);
  return j;
}

// Two ways out of the same reading. For a person, errors simply rise to run(); for a script they
// are caught here, because the JSON has to be printed before the status is returned.
int fit_logs(const Options& o) {
  if (o.output || o.name || o.load || o.units || o.pilotUnits || o.library || o.refLoad || o.clip)
    throw UsageError{"fit only prints: -o, --name, --load, --clip and --units are for import"};
  vx::flightlog::SeasonFit season;
  if (!o.json) {
    read_operands(o, season);
    const vx::flightlog::Analysis a = season.fit();
    for (const std::string& line : vx::flightlog::analysis_lines(a)) std::cout << line << "\n";
    return 0;
  }
  // A script always gets an answer: a log that cannot be read, or logs that
  // give no polar, are its refusal, with what was found; the line on stderr
  // and the status say the same.
  std::string refusal;
  // Stays null if reading stops early. A UsageError is not caught below, so a bad command line
  // still ends in run() with status 2 and no JSON.
  nlohmann::json j;
  try {
    read_operands(o, season);
    const std::string logs = season.name();
    const vx::flightlog::Analysis a = season.analysis();
    // Filled in before the refusal is looked at, so that logs without a polar still report their
    // glides, winds and bins.
    j = analysis_json(a);
    if (!a.fitted) refusal = logs + ": " + a.refusal;
  } catch (const FileError& e) {
    refusal = e.message;
  } catch (const wing::InputError& e) {
    refusal = e.what();
  }
  if (!refusal.empty()) {
    // Replaces the bare reason set by analysis_json() with the one that names the logs, the same
    // text as on stderr. After a log that could not be read, j is still null and this assignment
    // makes it an object with this one key.
    j["refusal"] = refusal;
    std::cout << j.dump(2) << "\n";
    std::cerr << kProgram << ": " << refusal << "\n";
    return 3;
  }
  std::cout << j.dump(2) << "\n";
  return 0;
}

// The polar the logs give, at the data file's speeds, at --load or the
// default load.
int import_logs(const Options& o) {
  // Unlike a polar, logs may go straight to any of the three kinds of file, so the ending of -o is
  // not restricted here.
  if (!o.output) throw UsageError{"import needs -o FILE.VLX, -o FILE.plr or -o FILE.csv"};
  if (o.json) throw UsageError{"--json is for fit"};
  if (o.refLoad) throw UsageError{"--ref-load is for lists of points; logs are fitted at --load"};
  check_load(o);
  const Kind out = kind_of(*o.output);
  // The pilot's units give the load's; a list's own only a .csv.
  const std::optional<wing::Units> units = out == Kind::points ? list_units_of(o) : units_of(o);
  if (units && out != Kind::points) throw UsageError{"--units is for a .csv list of points"};
  std::optional<std::string> name;
  if (o.name) {
    name = vx::utf8_to_cp437(*o.name);
    if (!name) throw UsageError{"--name: a character the screens cannot show"};
  }
  vx::flightlog::SeasonFit season;
  // Comes after all checks of the command line, as reading the logs is the long part. It also
  // refuses an empty list of operands, so there is at least one log from here on.
  read_operands(o, season);
  const std::string source = season.name();
  const vx::flightlog::Analysis a = season.fit();

  FlightData d;
  vx::set_defaults(d);
  // Fills d from the fitted curve. Without --load, the load is the one set_defaults() has just put
  // in d, so the defaults must be set first.
  for (const std::string& w : vx::flightlog::import_fitted(d, a, o.load.value_or(d.load), o.clip, source))
    std::cerr << kProgram << ": " << w << "\n";
  // Without --name the wing is called after the first log; front() is valid because
  // read_operands() has refused an empty list.
  d.wingName = name ? vx::pad_text(*name, 20) : wing::wing_name_from_file(a.logs.front().file);
  d.changedFlag = 0.0f;
  d.menuKey = vx::kEscapeKey;
  d.dataFileName = vx::cp437(std::filesystem::path(*o.output).filename().string());
  // The fields are complete by now and nothing has been written, so a wing the programs would
  // refuse stops here. The logs' notes follow only for a wing that passes.
  check_acceptable(d, source, o.load.has_value());
  for (const vx::flightlog::LogSummary& log : a.logs)
    for (const std::string& note : log.notes) std::cerr << kProgram << ": " << log.file << ": " << note << "\n";

  // The same finished wing goes out in any of the three forms; only the data file needs the folder
  // free of sessions, so only it goes through write_data_file().
  if (out == Kind::data) {
    write_data_file(*o.output, vx::working_file_bytes(d, vx::Writer::voli42));
  } else if (out == Kind::plr) {
    // There is no data file to name as the source here, so the output's path is passed where
    // export_wing() passes its input.
    write_text(*o.output, wing::plr_text(wing::export_plr(d, *o.output)));
  } else {
    write_text(*o.output,
               wing::points_text(wing::points_with_data(d), units.value_or(wing::Units::mph_fpm),
                                 {vx::cp437_to_utf8(vx::trim_right(d.wingName)) + " - VOLIREX wing from " +
                                  std::to_string(a.logs.size()) + " flight logs, " + wing::decimal_text(d.load, 1) +
                                  " lb load"}));
  }
  return 0;
}

// Kept by hand: the options in parse(), the endings in kind_of() and the statuses in run() are
// repeated here and must change together. The 35 speeds are the whole miles per hour from 16 to
// 50, both ends counted.
void print_help() {
  std::cout << "usage: " << kProgram << " import POLAR.plr|LOG.igc... -o AILE.VLX [--load LB] [--clip]\n"
            << "                    [--name NAME]\n"
            << "       " << kProgram << " import POINTS.csv --units UNITS -o AILE.VLX\n"
            << "                    [--ref-load LB --load LB] [--clip] [--name NAME]\n"
            << "       " << kProgram << " import --library WING -o AILE.VLX [--load LB] [--name NAME]\n"
            << "       " << kProgram << " export AILE.VLX -o POLAR.plr|POINTS.csv [--units UNITS]\n"
            << "       " << kProgram << " show FILE|--library WING [--units UNITS] [--load LB ...]\n"
            << "       " << kProgram << " list\n"
            << "       " << kProgram << " fit LOG.igc... [--json]\n"
            << "\n"
            << "Moves a wing between VOLIREX data files and other tools' polars.\n"
            << "  import  the parabola through a .plr's three points, a list of measured points\n"
            << "          joined by straight lines or a wing of the library, moved to the load,\n"
            << "          at the data file's 35 speeds (16 to 50 mph) from 1 mph below the least\n"
            << "          sink to 3 mph past the fastest figure; other speeds get no data\n"
            << "  export  the least-squares parabola of the wing's points as a .plr, or the\n"
            << "          points themselves as a list\n"
            << "  show    the wing, its points, best glide and minimum sink\n"
            << "  list    the wings of the library: the name --library takes, then what it is\n"
            << "  fit     the polar flown in IGC logs of one wing, which import takes as a polar\n"
            << "\n"
            << "  -o FILE         the file to write (replaced whole, or left as it was)\n"
            << "  --library WING  a wing of the library shipped with the programs\n"
            << "  --load LB       the all-up weight: every speed and sink times sqrt(LB / the\n"
            << "                  polar's own); default the polar's own\n"
            << "  --ref-load LB   the all-up weight a list of points was flown at\n"
            << "  --clip          take a polar whose best glide lies beyond 50 mph (a warning)\n"
            << "  --name NAME     wing name (20 characters; default: the input's file name)\n"
            << "  --units UNITS   a list's speed and sink: mph,fpm  kmh,ms  knots,fpm; or the\n"
            << "                  pilot's: metric|imperial|auto[,speed=kt,...] (show's figures,\n"
            << "                  the loads in kg under metric); show: default mph,fpm\n"
            << "  --lang LANG     show's words: fr, en or auto (VOLIREX_LANG); --help, --version\n"
            << "\n"
            << "A .plr holds comment lines beginning with \"*\" and one line: mass kg, max\n"
            << "ballast litres, V1 km/h, W1 m/s, V2, W2, V3, W3 [, wing area m2 [, max cruise\n"
            << "speed m/s]]; the max cruise speed is the never-exceed speed. A list holds\n"
            << "\"speed, sink\" lines, \"#\" comments and an optional first line of column names.\n"
            << "Sinks are negative. The screens read the library's data files on drive L:.\n"
            << "\n"
            << "exit status: 0 done, 2 bad command line, 3 bad input or a file not read/written\n";
}

// The commands return their status or throw, and this turns each kind of exception into one line
// on stderr and a status. Usage errors give 2, everything else caught here gives 3.
int run(int argc, char** argv) {
  // show speaks the programs' language; its units are its own --units.
  if (auto status = vx::take_presentation_options(argc, argv, kProgram, false)) return *status;
  try {
    const Options o = parse(argc, argv);
    // Looked at before the command, so "--help" works with no command or an unknown one, and wins
    // over --version.
    if (o.help) {
      print_help();
      return 0;
    }
    if (o.version) {
      std::cout << kProgram << " (VOLIREX) " << VOLIREX_VERSION << "\n";
      return 0;
    }
    if (o.command == "import") return import_wing(o);
    if (o.command == "export") return export_wing(o);
    if (o.command == "show") return show_wing(o);
    if (o.command == "list") return list_wings(o);
    if (o.command == "fit") return fit_logs(o);
    // Kept apart from an unknown command, so that a bare call lists the commands instead of
    // quoting an empty word.
    if (o.command.empty()) throw UsageError{"no command: import, export, show, list or fit (try --help)"};
    throw UsageError{"unknown command '" + o.command + "' (try --help)"};
  } catch (const UsageError& e) {
    std::cerr << kProgram << ": " << e.message << "\n";
    return 2;
  } catch (const FileError& e) {
    std::cerr << kProgram << ": " << e.message << "\n";
    return 3;
  } catch (const wing::InputError& e) {
    // Has its own clause ahead of vx::Failure. Its text already names the input, so only the
    // program's name is added.
    std::cerr << kProgram << ": " << e.what() << "\n";
    return 3;
  } catch (const vx::Failure& f) {
    // Failures that no helper has tied to a path end here, so the message is only what the failure
    // itself says.
    std::cerr << kProgram << ": " << f.what() << "\n";
    return 3;
  }
}

}  // namespace

// run() is an argument, so it has finished and written its output before finish_standard_output()
// starts; that call's result, not run()'s, is the exit status.
int main(int argc, char** argv) { return vx::finish_standard_output(kProgram, run(argc, argv)); }
