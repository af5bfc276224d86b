#pragma once
// The one record every screen reads and changes, with the work tables and
// the results each program keeps. Every number is a single (float): counters,
// flags and indexes too. Texts are code page 437 bytes.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "atmosphere/air.h"

namespace vx {

constexpr int kSpeedSlots = 35;  // largest speedCount the tables can hold
constexpr int kCycleSlots = 50;  // maxCycles

// Index 0 exists and is never used; loops run 1..speedCount.
using SpeedTable = std::array<float, kSpeedSlots + 1>;
// [speed 0..35][cycle 0..50][quantity 0..3]: 1 distance (miles), 2 altitude (ft), 3 time (min).
using TrajectoryTable =
    std::array<std::array<std::array<float, 4>, kCycleSlots + 1>, kSpeedSlots + 1>;

// A stored single used as a table index: nearest whole number, halves to even.
inline int idx(float v) { return static_cast<int>(std::nearbyint(v)); }

constexpr char kEsc = 27;

struct FlightData {
  // Carried in the working file and the data files.
  float versionNumber = 1.1f;
  float speedCount = 35.0f;
  SpeedTable speedTable{};  // mph
  SpeedTable sinkTable{};   // ft/min, negative; 0 = no data at this speed
  std::string wingName;     // always exactly 20 characters
  float load = 200.0f;      // lb
  float ballast = 0.0f;     // lb
  float vne = 45.0f;        // mph
  float minimumAltitude = 100.0f;  // ft
  float varioDiameter = 4.0f;      // inches
  float ringScale = 44.0f;         // degrees per 1000 ft/min
  float ringProportion = 0.7f;
  float startAltitude = 1000.0f;   // ft
  float cloudBase = 6000.0f;       // ft
  float thermalSpacing = 10.0f;    // miles
  float goalDistance = 60.0f;      // miles
  float thermalLift = 1205.0f;     // ft/min
  float thermalMinutes = 1.0f;     // minutes
  float windSpeed = 0.0f;          // mph, negative = headwind
  float polarWindVertical = 0.0f;  // ft/min, negative = descending
  float polarWindHorizontal = 0.0f;  // mph, negative = headwind
  float changedFlag = 0.0f;
  std::string menuKey;       // one character, or empty
  std::string dataFileName;  // stored in files as 30 characters

  // Not carried: each program starts these afresh.
  float maxCycles = 50.0f;
  float sinkBetweenThermals = 0.0f;  // ft/min, positive = sinking air
  float staleGoal = 1.0f, staleXc = 1.0f, staleBallastGoal = 1.0f,
        staleBallastXc = 1.0f, staleRing = 1.0f;
  std::string screenMode;     // "m", "o", "b", "x" or empty
  std::string operationName;  // names the operation for disk-error messages

  // Results of the polar searches, recomputed where shown.
  float bestGlideIndex = 0.0f;
  float ldMax = 0.0f;
  float ldMaxSpeed = 0.0f;        // mph
  float tangentSlope = 0.0f;      // (ft/min)/mph
  float tangentIntercept = 0.0f;  // ft/min
  float minSink = 0.0f;           // ft/min, negative
  float minSinkSpeed = 0.0f;      // mph

  // Work tables of the analyses; never written to a file.
  SpeedTable speedBackup{}, sinkBackup{}, cruiseSpeedTable{}, entryAltitudeTable{};
  SpeedTable ringClimbTable{}, ringVarioTable{};
  SpeedTable arrivalAltitudeTable{}, flightTimeTable{}, cycleCountTable{}, climbToTable{},
      finalLegCodeTable{}, finalSpeedTable{}, xcDistanceTable{};
  TrajectoryTable trajectoryTop{}, trajectoryBottom{};

  // Final-leg work values of the cross-country simulations.
  float currentAltitude = 0.0f;    // ft
  float remainingDistance = 0.0f;  // miles
  float finalLegCode = 0.0f;
  float finalAltitude = 0.0f;      // ft
  float finalDrift = 0.0f;         // miles
  float finalFirstTime = 0.0f;     // min
  float finalSecondTime = 0.0f;    // min
  float bestFinalTime = 0.0f;      // min
  float bestFinalIndex = 0.0f;

  // Fields added by later screens go below, each with its unit.
  float chosenSpeedIndex = 0.0f;  // the polar point chosen by its speed
  float chosenSpeed = 0.0f;       // mph
  // The cruise speed curve last computed: its optimum and maximum (mph), and
  // the top of the entry-altitude graph (ft).
  float optimumIndex = 1.0f;
  float maximum = 0.0f;
  float maxEntryAltitude = 1.0f;
  // The last best cycle speed search: the point chosen (0 = none feasible)
  // and the average speed of its cycle (mph).
  float bestCycleIndex = 0.0f;
  float bestCycleValue = 0.0f;
  // The ballast variation of the cross-country screens: "b" course to goal,
  // "x" X-C distance; rows 1 to 9 of its table (index 0 unused): ballast
  // (lb), optimum speed (mph, 0 = none), time to goal (min) or distance (miles).
  std::string variationContext;
  std::array<float, 10> ballastValues{}, ballastOptimumSpeed{}, ballastResult{};
  // The air the model flies in; off, the sea-level polar everywhere.
  Air air;
};

// The key of menuKey, or 0 when there is none.
inline char first_menu_key(const FlightData& d) { return d.menuKey.empty() ? '\0' : d.menuKey[0]; }

// Dash patterns that tell curves apart, in order; the last is solid.
constexpr std::array<std::uint16_t, 6> kLineStyles{0, 0x1111, 0x3333, 0xF0F0, 0xF7F7, 0xFFFF};

// Fixed texts shared by many screens.
inline const std::string kUnitFeet = " pieds";
inline const std::string kUnitMiles = " milles";
inline const std::string kUnitMph = " mph";
inline const std::string kUnitFpm = " pi./min.";
inline const std::string kEscapeKey(1, kEsc);
inline const std::string kPromptChooseLine = "  taper la premiere lettre de la ligne choisie";
inline const std::string kMsgOneMoment = "   un instant ...";
inline const std::string kMsgPressKey = "  taper une touche pour continuer";
inline const std::string kWorkFileName = "vlx.vlx";

// A text held at a fixed width (wing name 20, data file name 30): cut, or
// padded on the right with spaces.
std::string pad_text(const std::string& text, std::size_t width);
// The same text without its padding (the trailing spaces).
std::string trim_right(std::string text);
// The text without its spaces at either end.
std::string trim_spaces(std::string text);

// Number of polar points the tables hold: speedCount, within 0..kSpeedSlots.
int speed_points(const FlightData& d);

// Every field to its default, with the default polar of the "Sensor 510 X vg".
void set_defaults(FlightData& d);
void build_default_polar(FlightData& d);

}  // namespace vx
