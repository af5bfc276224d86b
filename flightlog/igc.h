#pragma once
// The fixes of a flight log in the logger format of the sport: an A record
// (the logger) first, H and I records, then one B record per fix. Read
// leniently: a line that is no record the fit needs is skipped and counted,
// as real loggers write records of their own; only a text that is no log at
// all is refused.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vx::flightlog {

// A log is a few megabytes for a day at one fix a second; anything this big is
// not one, and is refused before it is read.
constexpr std::size_t kLargestLog = 32u * 1024u * 1024u;

struct Fix {
  double time = 0.0;      // s after midnight UTC of the log's first fix, rising past a day change
  double lat = 0.0;       // degrees, north positive
  double lon = 0.0;       // degrees, east positive
  double altitude = 0.0;  // m, the log's chosen altitude (see Log::altitudeSource)
};

enum class AltitudeSource { pressure, gnss };

struct Log {
  std::string file;
  std::vector<Fix> fixes;  // in time order, one per time
  AltitudeSource altitudeSource = AltitudeSource::pressure;
  int skippedLines = 0;    // lines that are no record used here, or a damaged B record
  int invalidFixes = 0;    // B records the logger marks without a 3D position ("V")
  int reordered = 0;       // fixes out of time order, put back in order
  int repeated = 0;        // fixes of a time already read, left out
  bool dayChange = false;  // the log runs past midnight UTC
};

// Reads the text of a file called `file`. Throws wing::InputError naming the
// file (and the line) for an empty text, one larger than kLargestLog, one
// whose first record is not an A record, one without a fix, and one whose
// fixes have neither a pressure nor a GNSS altitude.
Log read_igc(std::string_view text, const std::string& file);

// Logs read one after another, as a season is: the log given and the
// reader's working buffers keep their room for the next, so that a hundred
// logs are read into the memory of one.
class IgcReader {
 public:
  // As read_igc; the log is the reader's, good until its next read.
  const Log& read(std::string_view text, const std::string& file);

 private:
  Log log_;
  std::vector<float> gnss_;
};

// What a pilot is told about how the log was read, one sentence a line
// ("pressure altitude 0 on every fix: GNSS altitude used"); empty when all
// was plain.
std::vector<std::string> reading_notes(const Log& log);

}  // namespace vx::flightlog
