#pragma once
// The UTC date of a flight log, from its HFDTE header ("HFDTE010726" or
// "HFDTEDATE:010726,01"): the day of its first fix. The fixes themselves
// carry only the time of day, so logs are known to be of one day by this.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx::flightlog {

struct LogDate {
  int year = 0, month = 0, day = 0;
  bool operator==(const LogDate&) const = default;
};

// The date of the first HFDTE record of a log's text that holds a valid one;
// none when no header says (the header comes before the fixes: a B record
// ends the search).
std::optional<LogDate> igc_date(std::string_view text);

// "2026-07-01".
std::string date_text(const LogDate& d);

// The one day of logs read from `files` with `dates` (one each, in order):
// the date they share, none when none has one. Throws wing::InputError
// naming two logs of different days. A log without a date is taken as of the
// others' day, said in `notes`.
std::optional<LogDate> one_day(const std::vector<std::string>& files, const std::vector<std::optional<LogDate>>& dates,
                               std::vector<std::string>& notes);

}  // namespace vx::flightlog
