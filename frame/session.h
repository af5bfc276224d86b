#pragma once
// A running program of the system: its own FlightData, the platform, and the
// screens it moves through. A screen draws, takes its keys and returns the
// next screen; one loop runs them, so the stack never grows.

#include <span>
#include <string>

#include "model/flight_data.h"
#include "model/optimum_results.h"
#include "platform/platform.h"
#include "platform/program.h"

namespace vx {

enum class ProgramId { voli40, voli41, voli42 };

struct Session;
struct Step;
using ScreenFn = Step (*)(Session&);

// What a screen leads to: another screen, a hand-over, or the end.
struct Step {
  ScreenFn next = nullptr;
  std::string hand_over_to;  // a program name
  bool quit = false;
};

inline Step go(ScreenFn screen) { return Step{screen, "", false}; }

// One letter of a program's menu: the screen it opens in this program, or
// null when the other program carries it out (the key then hands over).
struct MenuItem {
  char key;
  ScreenFn screen;
};
using MenuTable = std::span<const MenuItem>;

struct Session {
  Session(Platform& p, ProgramId id, MenuTable items = {}) : platform(p), program(id), menu(items) {}
  Platform& platform;
  ProgramId program;
  MenuTable menu;  // the letters of this program's menu; empty for a screen run alone
  FlightData data;
  int failureNumber = 0;  // the failure the error handler reports
  // The data file the recovery was reading, for the handler to name when it
  // is missing; cleared by the handler.
  std::string failureFile;
  // Set while the menu draws itself: a failure then would only bring the
  // pilot back to the same failure, so the handler leads to the quit
  // sequence instead.
  bool drawingMenu = false;

  // The cruise speed screen between its steps: the variation shown (its
  // index in kVariations) and the second pass's range (mph).
  int cruiseVariation = 0;
  bool secondPass = false;
  float passBottom = 0.0f, passTop = 0.0f, passGreatest = 0.0f;

  // The last optimum search of the course or X-C results screens, read by
  // the trajectory screens until the next search.
  OptimumResults optimum;

  // A line for the status row of the next screen drawn (what a prompt did
  // that the pilot did not type), shown once.
  std::string statusNote;

  Display& display() { return platform.display(); }
  FileSystem& files() { return platform.files(); }
  bool is_voli42() const { return program == ProgramId::voli42; }
};

// Runs screens from `first` until one hands over or quits; failures go to the
// error handler and then the menu, a close request to the quit sequence.
ProgramExit run_screens(Session& session, ScreenFn first);

}  // namespace vx
