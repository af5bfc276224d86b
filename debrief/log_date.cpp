/*
 * Finds the day of a log from the text of its header and checks that several logs share it.
 * igc_date walks the lines until a date record parses or a fix begins, with igc_ddmmyy reading the
 * six digits. one_day then compares the dates found, one for each file, and uses date_text for its
 * messages.
 */
#include "debrief/log_date.h"

#include <cstdio>

#include "wing/input.h"

namespace vx::flightlog {

namespace {

// DDMMYY at the start of `s`.
std::optional<LogDate> igc_ddmmyy(std::string_view s) {
  // Six characters must be there before the pairs are read: "010726" gives v = {1, 7, 26}, hence
  // 2026-07-01. Whatever follows, such as ",01" or a carriage return, is not looked at.
  if (s.size() < 6) return std::nullopt;
  int v[3];
  for (int k = 0; k < 3; ++k) {
    const char a = s[2 * k], b = s[2 * k + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    v[k] = (a - '0') * 10 + (b - '0');
  }
  if (v[0] < 1 || v[0] > 31 || v[1] < 1 || v[1] > 12) return std::nullopt;
  // Two digits of the year: loggers of the format began in the 1990s.
  return LogDate{v[2] < 80 ? 2000 + v[2] : 1900 + v[2], v[1], v[0]};
}

}  // namespace

std::optional<LogDate> igc_date(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) continue;
    if (line[0] == 'B') break;
    // HFDTE or HPDTE, as older loggers wrote it.
    if (line.size() < 5 || line[0] != 'H' || line.substr(2, 3) != "DTE") continue;
    std::string_view rest = line.substr(5);
    if (rest.substr(0, 5) == "DATE:") rest.remove_prefix(5);
    else if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos && colon < 12)
      rest.remove_prefix(colon + 1);
    // A record whose digits are no date does not end the search; a later one may still give it.
    if (const std::optional<LogDate> d = igc_ddmmyy(rest)) return d;
  }
  return std::nullopt;
}

std::string date_text(const LogDate& d) {
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d", d.year, d.month, d.day);
  return b;
}

std::optional<LogDate> one_day(const std::vector<std::string>& files, const std::vector<std::optional<LogDate>>& dates,
                               std::vector<std::string>& notes) {
  std::optional<LogDate> day;
  std::size_t dated = 0;
  for (std::size_t k = 0; k < dates.size(); ++k) {
    if (!dates[k]) continue;
    if (!day) {
      day = dates[k];
      dated = k;
    } else if (!(*dates[k] == *day)) {
      throw wing::InputError(files[k], 0,
                             "a flight of " + date_text(*dates[k]) + " and " + files[dated] + " of " + date_text(*day) +
                                 ": only the logs of one day are debriefed together");
    }
  }
  // Reached only once no two dates differ, so a refusal leaves `notes` as it was. A single log
  // without a date gets no note.
  if (day && dates.size() > 1)
    for (std::size_t k = 0; k < dates.size(); ++k)
      if (!dates[k]) notes.push_back(files[k] + ": no date in its header, taken as of " + date_text(*day));
  return day;
}

}  // namespace vx::flightlog
