#pragma once
// The polar a pilot flies, measured from the straight glides of one or many
// logs of the same wing.
//
// Each glide is cut into windows of kWindow seconds. In each, the airspeed is
// the ground velocity (the displacement over the window) less the wind found
// in the circling, and the sink the least-squares slope of the altitude. Both
// are brought to sea level in the standard atmosphere (speed and sink times
// the root of the density ratio), the form in which polars are published:
// a wing flown at 2000 m glides as at sea level but 10 % faster and steeper.
//
// The air between thermals rises and sinks. One window holds that motion as
// well as the wing's sink; over many windows at one speed it comes out. The
// windows are gathered in bins of kBinWidth mph, each moved along a first
// fit to its bin's mean speed; each bin's sink is the mean of its windows
// within kOutlier robust standard deviations of their median (a thermal
// crossed in a glide is lift only, and goes; the air's rising and sinking
// stay, and cancel), one glide counting for kGlideShare windows of a bin at
// most, and the parabola is fitted to the bins by least squares, each bin
// weighted by its seconds so counted.

#include <string>
#include <vector>

#include "flightlog/igc.h"
#include "flightlog/split.h"
#include "model/flight_data.h"
#include "wing/fit.h"

namespace vx::flightlog {

// The units of the logs' figures.
constexpr double kMphPerMs = 3600.0 / 1609.344;
constexpr double kFeetPerMetre = 1.0 / 0.3048;
constexpr double kMetresPerMile = 1609.344;

// 20 s: at 15 m/s a window spans 300 m, long enough for a logger's 1 m steps
// of altitude to weigh a few ft/min in the slope, short enough that a glide
// of a minute gives three windows.
// Fixes further apart than 5 s make the windows longer: four intervals.
constexpr double kWindow = 20.0;
constexpr double kWindowFixes = 4.0;
constexpr double kBinWidth = 2.0;         // mph
constexpr double kBinSeconds = 100.0;     // a bin is used with five windows or more
constexpr double kOutlier = 3.0;          // robust standard deviations
constexpr double kGlideShare = 3.0;       // windows of one glide in a bin, at most
constexpr double kLeastSpread = 5.0;      // ft/min: below, a logger's steps
constexpr double kLeastGlideSeconds = 300.0;
// What a refusal names as its cause: fixes too far apart for any turn, no
// glide near a hang glider's trim (its least sink lies at 18 to 28 mph), the
// speeds of a sailplane, or glides at too few speeds.
constexpr double kLongestInterval = 10.0;   // s
constexpr double kSlowestUsefulGlide = 30.0;  // mph
constexpr double kSailplaneSpeeds = 45.0;     // mph
constexpr double kNarrowestSpread = 8.0;      // mph
// A window whose two halves differ by more than this in airspeed trades
// height for speed: left out.
constexpr double kSteadyMph = 3.0;
// A wing between 4 and 90 m/s, sinking or rising less than 10 m/s: outside,
// a fault of the log rather than flight.
constexpr double kSlowestAir = 4.0, kFastestAir = 90.0, kLargestRate = 10.0;

// One window of a glide, at sea level: mph and ft/min (negative down).
struct GlideSample {
  double speed = 0.0;
  double sink = 0.0;
  double seconds = 0.0;
  std::size_t log = 0;
  std::size_t glide = 0;  // of the log's glides
  double window = kWindow;  // s, the log's window
};

// The density of the standard atmosphere at a pressure altitude in m, as a
// share of sea level's.
double density_ratio(double altitude);

// The window of a log with fixes `interval` s apart.
double window_seconds(double interval);

struct SpeedBin {
  double speed = 0.0;   // mph, the mean of its windows
  double sink = 0.0;    // ft/min, the mean without outliers
  double spread = 0.0;  // ft/min, of its windows (1.4826 x the median absolute deviation)
  double seconds = 0.0;
  int windows = 0;
  double weight = 0.0;  // s: what the bin counts for in the fit, each glide's share held
};

struct LogSummary {
  std::string file;
  int fixes = 0;
  std::vector<std::string> notes;  // how it was read
  int circling = 0;                // circling phases of a full turn or more
  double circlingSeconds = 0.0;
  int glides = 0;                  // straight glides
  double glideSeconds = 0.0;       // of the windows used
  int winds = 0;                   // turns that gave a wind
  double interval = 0.0;           // s, the typical time between fixes
};

struct Analysis {
  bool fitted = false;
  std::string refusal;  // without it: why the logs give no polar, and what would help
  std::vector<LogSummary> logs;
  int fixes = 0;
  int glides = 0;
  int windows = 0;
  double window = kWindow;  // s, the longest of the logs' windows
  double glideSeconds = 0.0;
  std::vector<WindEstimate> winds;  // of every log
  double windEast = 0.0, windNorth = 0.0;  // their mean, m/s
  std::vector<SpeedBin> bins;  // those used, slowest first
  wing::Parabola polar;        // mph, ft/min, sea level
  double ldMax = 0.0, ldMaxSpeed = 0.0;      // ratio, mph
  double minSink = 0.0, minSinkSpeed = 0.0;  // ft/min (negative), mph
  double residual = 0.0;  // ft/min, RMS of the bins' sinks about the curve, by seconds
  double slowest = 0.0, fastest = 0.0;  // mph, the speeds the bins cover
};

// The windows of one log's glides.
std::vector<GlideSample> glide_samples(const Split& split, std::size_t log);

// The bins of the samples with kBinSeconds or more, slowest first; with a
// curve, each window's sink is first moved along it to its bin's mean speed.
std::vector<SpeedBin> speed_bins(const std::vector<GlideSample>& samples, const wing::Parabola* slope);

// The fit of logs of one wing. When they give no polar (fixes too far apart,
// only circling, no full turn for the wind, too few straight seconds, fewer
// than three bins, or a curve with no least sink or no best glide) the
// analysis is not `fitted` and says why and what would help, with the counts,
// winds and bins it found.
Analysis analyse_logs(const std::vector<Log>& logs);

// The same, throwing wing::InputError naming the logs with the refusal.
Analysis fit_logs(const std::vector<Log>& logs);

// The fit of logs given one at a time, as a season is read: each is split
// and its windows taken as it comes, and need not be kept, so that a hundred
// logs are fitted in the memory of one. The analysis is analyse_logs's of
// the logs in the order added.
class SeasonFit {
 public:
  void add(const Log& log);
  // The analysis of the logs added; the fit starts again empty.
  Analysis analysis();
  // The same, throwing wing::InputError naming the logs with the refusal.
  Analysis fit();
  // How the logs added are named in a message, as logs_name names them.
  std::string name() const;

 private:
  Analysis analysis_;
  std::vector<GlideSample> samples_;
  int circling_ = 0;
  double interval_ = 0.0;
  FlightSplitter splitter_;
};

// The wind's speed (mph) and the direction it blows from (degrees, 0 north,
// 90 east) of a velocity of the air east and north in m/s.
double wind_mph(double east, double north);
double wind_from_degrees(double east, double north);

// The fitted polar into a wing's table through the writer of every import,
// over the speeds the bins cover, at a load in lb: a log holds no weight, so
// the polar is taken as flown at it and not moved. A best glide beyond the
// table is refused, or with `clip` a warning. The rest of `d` stays. Throws
// wing::InputError naming `source`; returns the warnings.
std::vector<std::string> import_fitted(FlightData& d, const Analysis& a, double loadLb, bool clip,
                                       const std::string& source);

// How the logs are named in a message: "a.igc", or "a.igc and 2 more logs".
std::string logs_name(const std::vector<Log>& logs);

}  // namespace vx::flightlog
