#pragma once
// The flight against the optimum: the phases of a log (each thermal, each
// glide between thermals), the day in the model's terms (lift, cloud base,
// spacing, sink between thermals, wind), and each glide set beside the speed
// the model advises for the climb found next, with the minutes it cost.
//
// The phases come from the one split every analysis of a log shares; the
// advised speeds from the MacCready search of the ring; the minutes from the
// model's cycle: a glide and the climb that makes up its height.

#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "flightlog/igc.h"
#include "flightlog/split.h"
#include "model/flight_data.h"

namespace vx::flightlog {

// A circling phase is a thermal when it gains this much at this rate; short
// turns that gain less (a turn to look, a 360 in sink) are told apart.
constexpr double kThermalGain = 50.0;   // m
constexpr double kThermalClimb = 0.2;   // m/s
// The best climb of a thermal over this long.
constexpr double kBestClimbSeconds = 30.0;
// A glide's airspeed is measured over pieces of about this long: shorter,
// a logger's metres of noise lengthen the path.
constexpr double kAirPiece = 10.0;  // s
// The cloud base: this quantile of the thermals' exit altitudes.
constexpr double kCloudBaseQuantile = 0.8;

struct DebriefThermal {
  std::size_t first = 0, last = 0;  // fixes
  double start = 0.0, end = 0.0;    // s after midnight UTC
  double entryAltitude = 0.0, exitAltitude = 0.0;  // m
  double gain = 0.0;       // m
  double climb = 0.0;      // m/s, gain over time
  double best30 = 0.0;     // m/s, the best kBestClimbSeconds
  int direction = 0;       // +1 clockwise, -1 counter-clockwise
  double turns = 0.0;
  bool hasWind = false;
  double windEast = 0.0, windNorth = 0.0;  // m/s, the mean of its turns
  double driftEast = 0.0, driftNorth = 0.0;  // m, from its start to its end
  double turnAirspeed = 0.0;  // m/s, true, of its turns
  bool hasTurnSink = false;   // with a wing
  double turnSink = 0.0;      // ft/min, negative: the wing's in the turn
};

// A circling phase that gained too little to be a thermal.
struct DebriefTurn {
  double start = 0.0, end = 0.0;  // s after midnight UTC
  double gain = 0.0;              // m
  double turns = 0.0;
};

struct DebriefGlide {
  std::size_t first = 0, last = 0;  // fixes: the end of one thermal (or the launch) to the start of the next
  double start = 0.0, end = 0.0;    // s after midnight UTC
  double distance = 0.0;            // m over the ground, start to end
  double along = 0.0;               // m along the course line
  double heightLost = 0.0;          // m
  double airspeed = 0.0;            // m/s, displacement less wind
  double ldGround = 0.0, ldAir = 0.0;
  double windAlong = 0.0;           // m/s, the wind's component along the glide (positive behind)
  double windAcross = 0.0;          // m/s, across it (positive from the left)
  bool hasAirMotion = false;
  double airMotion = 0.0;           // ft/min, the air's mean vertical motion (positive rising)
  int nextThermal = -1;             // index into thermals, -1 after the last
  // Against the optimum (with a wing and a next thermal):
  bool judged = false;
  double advisedSpeed = 0.0;        // mph
  bool reachLimited = false;        // the advised speed would not reach the next thermal: the speed that does
  double minutesLost = 0.0;         // negative when it gained
};

// A figure of the day with its spread and the phases behind it.
struct DayFigure {
  bool known = false;
  double value = 0.0;
  double spread = 0.0;
  int count = 0;
};

struct DebriefDay {
  DayFigure thermalLift;       // ft/min: the air's, the model's lift (climb less the wing's sink in the turn)
  DayFigure climb;             // ft/min: the glider's, by height gained
  DayFigure cloudBase;         // ft above the takeoff
  DayFigure thermalSpacing;    // miles, median and half the interquartile range
  DayFigure sinkBetweenThermals;  // ft/min, positive sinking
  DayFigure windSpeed;         // mph
  DayFigure windFrom;          // degrees
  DayFigure thermalMinutes;    // minutes, first to last climb
  DayFigure startAltitude;     // ft above the takeoff: the first thermal's exit
  double windAlongCourse = 0.0;  // mph, the day's wind along the course line (negative: headwind)
  double windEast = 0.0, windNorth = 0.0;  // m/s, the air's mean velocity over the ground
  double takeoffAltitude = 0.0;  // m
  double straightDistance = 0.0; // miles, first to last fix of the flight
};

struct DebriefTotals {
  bool known = false;
  double minutesLostGliding = 0.0;
  double minutesLostClimbing = 0.0;   // in climbs weaker than the day's mean
  double achievedSpeed = 0.0;         // mph along the course, first climb to last glide's end
  bool hasMacCready = false;
  double effectiveMacCready = 0.0;    // ft/min: the setting whose cycle speed equals the achieved
  double cruiseEfficiency = 0.0;      // achieved over the cycle speed at the day's climb
};

struct Debrief {
  std::string file;
  double interval = 0.0;  // s between fixes
  double courseEast = 0.0, courseNorth = 0.0;  // the course line, launch to landing, as a unit vector
  std::vector<DebriefThermal> thermals;
  std::vector<DebriefTurn> turns;
  std::vector<DebriefGlide> glides;
  DebriefDay day;
  DebriefTotals totals;
  bool hasWing = false;
  // The air the wing's polar was compared in, at each glide's and thermal's
  // altitude: with `on` the one chosen (its offset), else the standard
  // troposphere.
  Air air;
  std::vector<std::string> notes;
  // The altitude against time for a barograph: a fix every kProfileSeconds.
  std::vector<std::pair<double, double>> profile;  // s after midnight UTC, m
};

constexpr double kProfileSeconds = 10.0;

// The logs of one day (a flight cut in two, several pilots' flights): each
// flight's phases, glides and totals, and the day over all of them: its
// thermals, spacing and sink from every log, its wind from every log's turns,
// each glide flown under the wind of every log's turns near it in time and
// height. The takeoff, course line and straight distance of the day are those
// of the log that starts first; each flight's totals are against the day's
// climb, sink and wind.
struct DayDebrief {
  std::vector<Debrief> flights;  // in the order of the logs
  DebriefDay day;
  std::string date;                // "YYYY-MM-DD" of the logs' headers, empty when none says
  std::vector<std::string> notes;  // on the logs together
};

// What is being done, for a long log's progress: the log's index and its step.
enum class DebriefStep { phases, glides };
using DebriefProgress = std::function<void(std::size_t log, DebriefStep step)>;

// Throws wing::InputError naming the first log with no flight.
DayDebrief debrief_day(const std::vector<Log>& logs, const FlightData* wing, const DebriefProgress& progress = {});

// The debrief of one log, with a wing (speeds and sinks of its table, Vne,
// minimum altitude) or without one: then the air's motion, the advised
// speeds and the totals stay unknown. Throws wing::InputError naming the log
// when it holds no flight (no circling and no glide).
Debrief debrief_flight(const Log& log, const FlightData* wing);

// The model's conditions of the day into `d`: thermal lift, cloud base,
// spacing, sink between thermals, the wind along the course line, thermal
// minutes and start altitude where the log knows them, and the straight
// distance as the goal; the names of the fields set, in that order. The
// caller checks the result against what the programs accept.
std::vector<std::string> set_conditions(FlightData& d, const Debrief& b);

// The polar's sink at an airspeed, ft/min, on the table's line between its
// points with data; none outside them.
std::optional<double> table_sink(const FlightData& d, double mph);

// The model's advised speed (mph) for a net climb (ft/min), with a wind
// along the glide (mph, positive behind) and the air's vertical motion
// (ft/min, positive rising), no faster than the wing's Vne; 0 when no speed
// gives a cycle.
double advised_speed(const FlightData& d, double climb, double wind, double airMotion);

// "HH:MM:SS" of seconds after midnight UTC.
std::string clock_text(double seconds);

}  // namespace vx::flightlog
