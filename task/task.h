#pragma once
// A task as the pilot is given it: a takeoff, then turnpoint cylinders in
// the order they are to be flown, the last one the goal. Read from an
// .xctsk file (JSON), its QR text ("XCTSK:" then a compact JSON) or a plain
// list of the pilot's own. Geometry in the task's own units: degrees and
// metres.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace vx::task {

enum class EarthModel { wgs84, faiSphere };
enum class TurnpointKind { takeoff, turnpoint, sss, ess };
enum class GoalKind { cylinder, line };

struct Turnpoint {
  std::string name;
  double lat = 0.0, lon = 0.0;  // degrees
  double radius = 0.0;          // m; 0 for a point the route goes through
  double elevation = 0.0;       // m above sea level
  bool hasElevation = false;
  TurnpointKind kind = TurnpointKind::turnpoint;
};

struct Task {
  std::vector<Turnpoint> turnpoints;  // the first is the takeoff
  EarthModel earth = EarthModel::wgs84;
  GoalKind goal = GoalKind::cylinder;
  std::optional<int> firstGate;  // minutes after 00:00 UTC, the first start gate
  std::optional<int> deadline;   // minutes after 00:00 UTC, the goal's
  bool elapsedTime = false;      // an elapsed-time start rather than a race
};

// The most a task file may hold, and the most turnpoints, takeoff included.
constexpr std::size_t kLargestTaskFile = 1u << 20;
constexpr std::size_t kMostTurnpoints = 30;
// The largest cylinder a task may have (m).
constexpr double kLargestRadius = 200000.0;

// The task of a text, its form told by its content: "XCTSK:" opens the QR
// text, "{" an .xctsk, anything else is the plain list. Bad input raises
// wing::InputError, one line naming `file`, the turnpoint and the field.
Task parse_task(std::string_view text, const std::string& file);
Task parse_xctsk(std::string_view text, const std::string& file);
Task parse_qr_task(std::string_view text, const std::string& file);
// One turnpoint a line: name, latitude, longitude, radius (m), elevation
// (m, optional); "#" starts a comment. The first line is the takeoff.
Task parse_plain_task(std::string_view text, const std::string& file);

// The file read with its size bound, then parsed.
Task read_task_file(const FileSystem& files, const std::string& path);

// The polyline code of the QR form: whole numbers, each zig-zagged and
// written five bits to a character from '?' on. decode gives nullopt for a
// broken code (a character out of range, a number cut short or too large).
std::optional<std::vector<long long>> decode_polyline(std::string_view code);
std::string encode_polyline(const std::vector<long long>& values);

// The task as an .xctsk (version 1), for the pilot's instrument.
std::string write_xctsk(const Task& task);

// "HH:MM" from minutes after 00:00 (wrapped to the day).
std::string clock_text(double minutes);

}  // namespace vx::task
