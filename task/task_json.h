#pragma once
// The task analysis as the tools give it: the task read, its route, the
// wind over each leg and the quickest flight (or the one with the speeds
// asked), as a JSON member and as a table a person reads.

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/units.h"
#include "model/flight_data.h"
#include "task/flight.h"
#include "task/route.h"
#include "task/task.h"

namespace vx::task {

// What the pilot asks, in the data's units (mph, ft).
struct TaskRequest {
  double windFrom = 0.0;   // degrees true
  float windSpeed = 0.0f;  // mph
  float reserve = 0.0f;    // ft over the goal
  std::optional<int> start;       // minutes after 00:00 UTC; else the first gate, else noon
  std::vector<float> legSpeeds;   // mph per leg; empty: the quickest
};

// A request that does not fit the task (leg speeds not one per leg, or not
// speeds of the polar): the tool's usage error.
class TaskRequestError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// The start when neither a gate nor --start gives one: 12:00 UTC.
constexpr int kNoonMinutes = 12 * 60;

struct TaskAnswer {
  Task task;
  Route route;
  std::vector<FlightLeg> legs;
  TaskPlan plan;
  int start = kNoonMinutes;  // minutes after 00:00 UTC
  float goalHeight = 0.0f;   // ft, the goal over the takeoff
  float reserve = 0.0f;      // ft
  double windFrom = 0.0;     // degrees true
  float windSpeed = 0.0f;    // mph
};

TaskAnswer answer_task(const FlightData& d, const Task& task, const TaskRequest& request);

// "WIND FROM/SPEED" as degrees and a speed in the shown unit; nullopt when
// malformed (direction 0 to 360, speed 0 or more).
struct WindText {
  double from;
  float speed;
};
std::optional<WindText> parse_wind(const std::string& text);
// "HH:MM" as minutes after 00:00.
std::optional<int> parse_clock(const std::string& text);
// The wind and the start as the pilot types them (`wind` "FROM/SPEED", its
// speed in units of `speedFactor` a mph; `start` "HH:MM" UTC) into a
// request: the refusal, naming the option, or none.
std::optional<std::string> take_wind_and_start(TaskRequest& r, const std::optional<std::string>& wind,
                                               const std::optional<std::string>& start, float speedFactor);

// The member `task`; with `shown`, each figure in a unit of its own beside
// it ("speed_kmh", "arrivalAltitude_m") where that unit differs.
nlohmann::ordered_json task_json(const TaskAnswer& a, const FlightData& d, const UnitChoice* shown);

// The same as a table, in the units of display.
std::string task_text(const TaskAnswer& a, const FlightData& d);

}  // namespace vx::task
