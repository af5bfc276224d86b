#include "flightlog/igc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "wing/input.h"

namespace vx::flightlog {

namespace {

using wing::InputError;

// A B record as written: both altitudes kept until the log says which to use.
struct RawFix {
  double time = 0.0;
  double lat = 0.0, lon = 0.0;
  double pressure = 0.0, gnss = 0.0;
  bool hasGnss = false;
};

// Extra decimals of the minutes of latitude or longitude, from the I record
// (bytes counted from 1, as the format does).
struct Extension {
  int first = 0, last = 0;
};

std::optional<int> digits(std::string_view s) {
  if (s.empty()) return std::nullopt;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
  }
  return v;
}

// An altitude field: five digits, or a minus and four.
std::optional<double> altitude_field(std::string_view s) {
  if (s.size() != 5) return std::nullopt;
  if (s.front() == '-') {
    const std::optional<int> v = digits(s.substr(1));
    if (!v) return std::nullopt;
    return -static_cast<double>(*v);
  }
  const std::optional<int> v = digits(s);
  if (!v) return std::nullopt;
  return static_cast<double>(*v);
}

// Degrees from DD(D)MMmmm, with the extension's further digits of minutes.
std::optional<double> angle_field(std::string_view line, std::size_t at, std::size_t degreeDigits, char positive,
                                  char negative, double largest, const Extension& more) {
  const std::optional<int> deg = digits(line.substr(at, degreeDigits));
  const std::optional<int> thousandths = digits(line.substr(at + degreeDigits, 5));
  const char hemisphere = line[at + degreeDigits + 5];
  if (!deg || !thousandths || (hemisphere != positive && hemisphere != negative)) return std::nullopt;
  double minutes = *thousandths / 1000.0;
  if (more.first > 0 && static_cast<std::size_t>(more.last) <= line.size()) {
    const std::string_view extra = line.substr(more.first - 1, more.last - more.first + 1);
    // An extension is six digits at most.
    static constexpr double kPowersOfTen[] = {1.0, 10.0, 100.0, 1000.0, 1e4, 1e5, 1e6};
    if (const std::optional<int> e = digits(extra)) minutes += *e / (1000.0 * kPowersOfTen[extra.size()]);
  }
  if (minutes >= 60.0) return std::nullopt;
  const double value = *deg + minutes / 60.0;
  if (value > largest) return std::nullopt;
  return hemisphere == positive ? value : -value;
}

// "I" NN, then NN times start byte, end byte, three-letter code.
void read_extensions(std::string_view line, Extension& lat, Extension& lon) {
  const std::optional<int> n = digits(line.substr(1, 2));
  if (!n || line.size() < 3u + 7u * static_cast<std::size_t>(*n)) return;
  for (int k = 0; k < *n; ++k) {
    const std::string_view e = line.substr(3 + 7 * k, 7);
    const std::optional<int> first = digits(e.substr(0, 2)), last = digits(e.substr(2, 2));
    // The fix itself fills bytes 1 to 35; an extension lies after it.
    if (!first || !last || *first < 36 || *last < *first || *last - *first > 5) continue;
    const std::string_view code = e.substr(4, 3);
    if (code == "LAD") lat = {*first, *last};
    if (code == "LOD") lon = {*first, *last};
  }
}

// B HHMMSS DDMMmmmN DDDMMmmmE V PPPPP GGGGG: the GNSS altitude may be missing
// on loggers that write only the pressure.
std::optional<RawFix> b_record(std::string_view line, const Extension& lat, const Extension& lon, bool& invalid) {
  if (line.size() < 30) return std::nullopt;
  const std::optional<int> hh = digits(line.substr(1, 2)), mm = digits(line.substr(3, 2)),
                           ss = digits(line.substr(5, 2));
  if (!hh || !mm || !ss || *hh > 23 || *mm > 59 || *ss > 59) return std::nullopt;
  RawFix f;
  f.time = *hh * 3600.0 + *mm * 60.0 + *ss;
  const std::optional<double> la = angle_field(line, 7, 2, 'N', 'S', 90.0, lat);
  const std::optional<double> lo = angle_field(line, 15, 3, 'E', 'W', 180.0, lon);
  if (!la || !lo) return std::nullopt;
  f.lat = *la;
  f.lon = *lo;
  const char validity = line[24];
  if (validity != 'A' && validity != 'V') return std::nullopt;
  const std::optional<double> p = altitude_field(line.substr(25, 5));
  if (!p) return std::nullopt;
  f.pressure = *p;
  if (line.size() >= 35) {
    const std::optional<double> g = altitude_field(line.substr(30, 5));
    if (g) {
      f.gnss = *g;
      f.hasGnss = true;
    }
  }
  invalid = validity == 'V';
  return f;
}

}  // namespace

// The lines of a text one at a time, without their line ends, a leading
// byte-order mark left out: a log of a million fixes is not copied line by line.
class Lines {
 public:
  explicit Lines(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") text_.remove_prefix(3);
  }
  bool next(std::string_view& line) {
    if (start_ >= text_.size()) return false;
    std::size_t end = text_.find('\n', start_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(start_, end - start_);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start_ = end + 1;
    ++number_;
    return true;
  }
  int number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t start_ = 0;
  int number_ = 0;
};

namespace {

// The log of a text into `log`, its fixes' room and that of `gnss` kept.
void read_igc_into(std::string_view text, const std::string& file, Log& log, std::vector<float>& gnss) {
  {
    std::vector<Fix> room = std::move(log.fixes);
    room.clear();
    log = Log{};
    log.fixes = std::move(room);
  }
  if (text.size() > kLargestLog)
    throw InputError(file, 0, "larger than " + std::to_string(kLargestLog / (1024 * 1024)) +
                                  " MiB, more than a flight log holds");
  Lines lines(text);
  log.file = file;
  std::string_view line;
  bool any = false;
  while (!any && lines.next(line)) any = !wing::trim(line).empty();
  if (!any) throw InputError(file, 0, "empty file");
  if (line[0] != 'A') throw InputError(file, lines.number(), "not an IGC flight log: its first record is not an A record");

  // The fixes as they come, the altitude the log does not use beside them
  // (NaN where the record has none), so that a log of a million fixes is
  // held once and not twice.
  std::size_t records = 0;
  for (std::size_t at = text.find("\nB"); at != std::string_view::npos; at = text.find("\nB", at + 1)) ++records;
  std::vector<Fix>& fixes = log.fixes;
  gnss.clear();
  fixes.reserve(records);
  gnss.reserve(records);
  Extension lat, lon;
  double dayOffset = 0.0, last = -1.0;
  while (lines.next(line)) {
    if (line.empty()) continue;
    if (line[0] == 'I') {
      read_extensions(line, lat, lon);
      continue;
    }
    if (line[0] != 'B') {
      // H, L, C, G and the loggers' own records carry nothing the fit needs.
      if (std::string_view("HLCGDEFJKA").find(line[0]) == std::string_view::npos) ++log.skippedLines;
      continue;
    }
    bool invalid = false;
    std::optional<RawFix> f = b_record(line, lat, lon, invalid);
    if (!f) {
      ++log.skippedLines;
      continue;
    }
    if (invalid) {
      ++log.invalidFixes;
      continue;
    }
    // A clock that goes back by more than half a day has passed midnight UTC;
    // a smaller step back is a fix out of order.
    f->time += dayOffset;
    if (last >= 0.0 && f->time < last - 43200.0) {
      dayOffset += 86400.0;
      f->time += 86400.0;
      log.dayChange = true;
    }
    if (f->time < last) ++log.reordered;
    last = std::max(last, f->time);
    fixes.push_back(Fix{f->time, f->lat, f->lon, f->pressure});
    gnss.push_back(f->hasGnss ? static_cast<float>(f->gnss) : std::numeric_limits<float>::quiet_NaN());
  }
  if (fixes.empty()) throw InputError(file, 0, "no fix: the log has no valid B record");

  if (log.reordered > 0) {
    // Stable, so that of two fixes of one time the first read is kept.
    std::vector<std::uint32_t> order(fixes.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = static_cast<std::uint32_t>(k);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return fixes[a].time < fixes[b].time; });
    std::vector<Fix> sorted(fixes.size());
    std::vector<float> sortedGnss(fixes.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
      sorted[k] = fixes[order[k]];
      sortedGnss[k] = gnss[order[k]];
    }
    fixes.swap(sorted);
    gnss.swap(sortedGnss);
  }
  std::size_t kept = 0;
  for (std::size_t k = 0; k < fixes.size(); ++k) {
    if (kept > 0 && fixes[kept - 1].time == fixes[k].time) {
      ++log.repeated;
      continue;
    }
    fixes[kept] = fixes[k];
    gnss[kept] = gnss[k];
    ++kept;
  }
  fixes.resize(kept);
  gnss.resize(kept);

  // Loggers without a sensor write pressure altitude 0 on every fix; the
  // pressure is the smoother of the two, so it is used whenever it is there.
  const bool pressure = std::any_of(fixes.begin(), fixes.end(), [](const Fix& f) { return f.altitude != 0.0; });
  const bool hasGnss = std::any_of(gnss.begin(), gnss.end(), [](float g) { return !std::isnan(g) && g != 0.0f; });
  if (!pressure && !hasGnss)
    throw InputError(file, 0, "no altitude: every fix has pressure and GNSS altitude 0 or missing");
  log.altitudeSource = pressure ? AltitudeSource::pressure : AltitudeSource::gnss;
  if (!pressure)
    for (std::size_t k = 0; k < fixes.size(); ++k) fixes[k].altitude = std::isnan(gnss[k]) ? 0.0 : gnss[k];
}

}  // namespace

Log read_igc(std::string_view text, const std::string& file) {
  Log log;
  std::vector<float> gnss;
  read_igc_into(text, file, log, gnss);
  if (log.fixes.size() < log.fixes.capacity() / 2) log.fixes.shrink_to_fit();
  return log;
}

const Log& IgcReader::read(std::string_view text, const std::string& file) {
  read_igc_into(text, file, log_, gnss_);
  return log_;
}

std::vector<std::string> reading_notes(const Log& log) {
  std::vector<std::string> out;
  auto count = [](int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); };
  if (log.altitudeSource == AltitudeSource::gnss) out.push_back("no pressure altitude: GNSS altitude used");
  if (log.invalidFixes > 0)
    out.push_back(count(log.invalidFixes, "fix", "fixes") + " without a 3D position left out");
  if (log.reordered > 0) out.push_back(count(log.reordered, "fix", "fixes") + " out of time order put back in order");
  if (log.repeated > 0) out.push_back(count(log.repeated, "repeated fix", "repeated fixes") + " left out");
  if (log.skippedLines > 0) out.push_back(count(log.skippedLines, "line", "lines") + " not understood, skipped");
  if (log.dayChange) out.push_back("the log runs past midnight UTC");
  return out;
}

}  // namespace vx::flightlog
