/*
 * Reads a folder of wing polar files into checked entries and turns an entry into a curve or a
 * one-line listing. read_library collects and sorts the paths, hands the text of each file to
 * read_library_entry, and turns an InputError from one file into a warning so that the rest still
 * load. The parser converts figures to mph and ft/min as it meets them, which is why the units
 * line must precede them. Checks that need several keys together wait until the whole text is
 * read. source_polar relies on those checks and does not repeat them.
 */
#include "wing/library.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include "platform/cp437.h"
#include "platform/files.h"
#include "wing/input.h"

namespace vx::wing {

namespace {

// An entry is a few lines of figures; anything larger is not one.
constexpr std::uintmax_t kLargestEntry = 64 * 1024;

// The limit itself is accepted: 100000 passes and 100001 is refused with the same message as text
// that is no number. `key` only labels the message.
double figure(const std::string& text, const std::string& file, int line, const std::string& key) {
  const std::optional<double> n = number_field(text);
  if (!n || std::fabs(*n) > kLargestFigure) throw InputError(file, line, key + ": \"" + text + "\" is not a number");
  return *n;
}

std::vector<double> figures(const std::string& text, std::size_t count, const std::string& file, int line,
                            const std::string& key) {
  const std::vector<std::string> fields = comma_fields(text);
  // The count is exact, so a stray trailing comma is an error too: "37, -0.95," has three fields,
  // the last one empty.
  if (fields.size() != count)
    throw InputError(file, line, key + ": " + std::to_string(count) + " numbers expected, separated by commas");
  std::vector<double> out;
  for (const std::string& f : fields) out.push_back(figure(f, file, line, key));
  return out;
}

}  // namespace

bool library_name(std::string_view name) {
  if (name.empty() || name.size() > kLongestLibraryName || name.front() == '-') return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

// An equation takes precedence, then exactly three points give a parabola, and more points are
// joined. The file and line are set last because each branch assigns the whole of `s`.
SourcePolar LibraryEntry::source_polar() const {
  const double referenceLb = massKg * kLbPerKg;
  SourcePolar s;
  if (equation)
    s = parabola_source(*equation, slowest, fastest, referenceLb);
  else if (points.size() == 3)
    s = parabola_source(through({points[0], points[1], points[2]}), slowest, fastest, referenceLb);
  else
    s = points_source(points, referenceLb);
  s.file = file;
  s.line = figuresLine;
  return s;
}

std::string LibraryEntry::list_line() const {
  return name + "  " + cp437_to_utf8(std::string(trim(wingName))) + ": " + title + "; " + decimal_text(massKg, 1) +
         " kg; " + decimal_text(slowest, 1) + " to " + decimal_text(fastest, 1) + " mph; " + source;
}

LibraryEntry read_library_entry(std::string_view text, const std::string& file) {
  LibraryEntry e;
  e.file = file;
  // Maps each key to the line it was first given on. It catches repeats, and after the loop it
  // shows which required keys are absent.
  std::map<std::string, int> seen;
  std::optional<std::vector<double>> covers;
  int coversLine = 0;
  bool inPoints = false;
  const std::vector<std::string> lines = text_lines(text);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const int line = static_cast<int>(k) + 1;
    const std::string_view content = trim(lines[k]);
    if (content.empty() || content.front() == '#') continue;
    // Once "points:" has been read, each remaining line that is neither blank nor a comment is a
    // point, so all other keys must come before it.
    if (inPoints) {
      const std::vector<double> p = figures(std::string(content), 2, file, line, "a point");
      const Point point{speed_to_mph(p[0], e.units), sink_to_fpm(p[1], e.units)};
      // Equal speeds are refused as well as falling ones, which gives through() the distinct
      // speeds it requires.
      if (!e.points.empty() && !(point.speed > e.points.back().speed))
        throw InputError(file, line, "the speeds must increase");
      if (!(point.sink < 0.0)) throw InputError(file, line, "the sink must be negative");
      e.points.push_back(point);
      continue;
    }
    // The first colon splits the line, so a value such as a source text may contain colons of its
    // own.
    const std::size_t colon = content.find(':');
    if (colon == std::string_view::npos) throw InputError(file, line, "expected \"key: value\"");
    const std::string key(trim(content.substr(0, colon)));
    const std::string value(trim(content.substr(colon + 1)));
    if (seen.count(key)) throw InputError(file, line, key + " given twice (first on line " + std::to_string(seen[key]) + ")");
    // The figures are read in the entry's units: those come first.
    if ((key == "points" || key == "equation" || key == "covers") && !seen.count("units"))
      throw InputError(file, line, key + ": the units line comes before the figures");
    seen[key] = line;
    // Tabs inside a value are refused too, since trim takes them off the ends only. The "\r" of a
    // Windows line ending is already gone by now.
    if (const char32_t c = first_control(value); c != 0)
      throw InputError(file, line, key + ": a control character (code " + std::to_string(c) + ")");
    if (key == "name") {
      if (!library_name(value))
        throw InputError(file, line,
                         "name: \"" + value + "\" is not a library name: lower-case letters, digits and -, " +
                             "a letter or digit first, at most " + std::to_string(kLongestLibraryName) + " characters");
      e.name = value;
    } else if (key == "wing") {
      const std::optional<std::string> name = utf8_to_cp437(value);
      // The length is taken after conversion to the one-byte code page, so "é", two bytes in
      // UTF-8, counts as one character.
      if (!name || name->size() > 20) throw InputError(file, line, "wing: at most 20 characters the screens can show");
      e.wingName = pad_text(*name, 20);
    } else if (key == "title") {
      e.title = value;
    } else if (key == "source") {
      e.source = value;
    } else if (key == "mass kg") {
      e.massKg = figure(value, file, line, key);
      if (!(e.massKg > 0.0)) throw InputError(file, line, "mass kg: must be more than 0");
    } else if (key == "wing area m2") {
      e.wingAreaM2 = figure(value, file, line, key);
    } else if (key == "units") {
      const std::optional<Units> u = parse_units(value);
      if (!u) throw InputError(file, line, "units: expected mph,fpm, kmh,ms or knots,fpm");
      e.units = *u;
    } else if (key == "points") {
      if (!value.empty()) throw InputError(file, line, "points: the points follow on the lines below");
      inPoints = true;
      e.figuresLine = line;
    } else if (key == "equation") {
      const std::vector<double> c = figures(value, 3, file, line, key);
      // sink = a u^2 + b u + c in the entry's units, u the speed in them.
      const double ku = mph_to_speed(1.0, e.units), ks = sink_to_fpm(1.0, e.units);
      // With u = ku v, the sink in ft/min is ks (a ku² v² + b ku v + c), so a takes ku twice, b
      // once and c not at all. In knots,fpm ku is about 0.869 and ks is 1: a = -1.0797 becomes
      // about -0.815, and b = 52.466 about 45.59.
      e.equation = Parabola{ks * c[0] * ku * ku, ks * c[1] * ku, ks * c[2]};
      e.figuresLine = line;
    } else if (key == "covers") {
      covers = figures(value, 2, file, line, key);
      // The range is judged after the loop, because "covers" may stand before or after "equation";
      // the line is kept for that message.
      coversLine = line;
    } else {
      throw InputError(file, line, "unknown key \"" + key + "\"");
    }
  }

  for (const char* key : {"name", "wing", "title", "source", "mass kg", "units"})
    if (!seen.count(key)) throw InputError(file, 0, std::string("no ") + key + " line");
  // The counts are 0 or 1, so equality means that both were given or neither was.
  if (seen.count("points") == seen.count("equation"))
    throw InputError(file, 0, "either points or an equation, one of them");
  if (e.equation) {
    if (!covers) throw InputError(file, e.figuresLine, "an equation needs the speeds it covers (covers: FROM, TO)");
    e.slowest = speed_to_mph((*covers)[0], e.units);
    e.fastest = speed_to_mph((*covers)[1], e.units);
    if (!(e.slowest > 0.0 && e.fastest > e.slowest))
      throw InputError(file, coversLine, "covers: two speeds, the slower first");
  } else {
    if (covers) throw InputError(file, coversLine, "covers: the points give their speeds themselves");
    if (e.points.size() < 3) throw InputError(file, e.figuresLine, "points: at least three");
    e.slowest = e.points.front().speed;
    e.fastest = e.points.back().speed;
  }
  // More than three points are joined by straight lines and have no single parabola to test, so
  // the bend is checked only for an equation or exactly three points.
  if (e.equation || e.points.size() == 3) {
    const Parabola p = e.equation ? *e.equation : through({e.points[0], e.points[1], e.points[2]});
    if (!p.has_min_sink()) throw InputError(file, e.figuresLine, "the curve bends upward: no speed of least sink");
  }
  return e;
}

std::vector<LibraryEntry> read_library(const std::string& folder, std::vector<std::string>* warnings) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) throw InputError(folder, 0, "no polar library here (" + ec.message() + ")");
  std::vector<fs::path> files;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::path path = it->path();
    if (path.extension() == kLibraryExtension && it->is_regular_file(ec)) files.push_back(path);
  }
  // Directory order is unspecified; sorting makes the order of warnings and the choice between
  // equal names repeatable.
  std::sort(files.begin(), files.end());

  std::vector<LibraryEntry> read;
  auto leave_out = [warnings](const std::string& why) {
    if (warnings) warnings->push_back(why + "; left out");
  };
  FileSystem host;
  host.hostPaths = true;
  for (const fs::path& path : files) {
    try {
      if (fs::file_size(path, ec) > kLargestEntry) throw InputError(path.string(), 0, "too large for a library entry");
      std::vector<std::uint8_t> bytes;
      try {
        // The extra byte reveals a file that grew past the limit after its size was taken.
        bytes = host.read(path.string(), kLargestEntry + 1);
      } catch (const Failure&) {
        // Rethrown as InputError so that the outer catch leaves out this one file and the loop
        // goes on.
        throw InputError(path.string(), 0, "cannot be read");
      }
      if (bytes.size() > kLargestEntry) throw InputError(path.string(), 0, "too large for a library entry");
      read.push_back(read_library_entry(std::string(bytes.begin(), bytes.end()), path.string()));
    } catch (const InputError& e) {
      leave_out(e.what());
    }
  }
  // Of two entries with one name, the one in the file of that name stays
  // (the shipped "class3.wing" over another file's "name: class3").
  auto own_file = [](const LibraryEntry& e) { return fs::path(e.file).stem() == e.name; };
  // Equal names become neighbours with the file of that name first; stability keeps path order
  // among the others. If a.wing and class3.wing both say "name: class3", class3.wing sorts first
  // and a.wing is left out.
  std::stable_sort(read.begin(), read.end(), [&](const LibraryEntry& a, const LibraryEntry& b) {
    return a.name != b.name ? a.name < b.name : own_file(a) && !own_file(b);
  });
  std::vector<LibraryEntry> out;
  for (LibraryEntry& e : read) {
    // Comparing with the last entry kept is enough, because the sort put equal names side by side.
    if (!out.empty() && out.back().name == e.name) {
      // This InputError is not thrown; it is built for its text, so the warning has the same form
      // as the others.
      leave_out(InputError(e.file, 0, "the name " + e.name + " is taken by " + out.back().file).what());
      continue;
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace vx::wing
