/*
 * Runs the course to goal as two screens: a summary with the conditions, the direct final leg and
 * a menu, and a results page with the optimum speed and its graphs. A screen draws itself, waits
 * for a key and hands over to its key loop, which returns the next screen as a Step instead of
 * calling it. Both work on the session's FlightData, which holds conditions, tables and the
 * pending key. A nonzero staleGoal makes the results screen simulate and search for the optimum
 * before it draws. A changed condition leads back to the summary, which redraws from a cleared
 * screen.
 */
#include "crosscountry/course_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/fields.h"
#include "console/language.h"
#include "console/scales.h"
#include "console/units.h"
#include "console/number_format.h"
#include "console/parameter_panel.h"
#include "console/prompts.h"
#include "crosscountry/ballast_variation.h"
#include "crosscountry/optimum.h"
#include "crosscountry/simulation.h"
#include "crosscountry/trajectory_screen.h"
#include "cruise/graph_frames.h"
#include "frame/menu.h"
#include "console/vne_mark.h"

namespace vx {

namespace {

const std::string kBlankRow(79, ' ');

// The direct final leg from the start, as both course screens show it: its
// speed and time, and the altitude to climb to first when it names one
// (climbTo, given by the caller). Leaves the final-leg work values of the
// best speed in place.
float direct_final_leg(Display& screen, FlightData& d) {
  // Must run before d.bestFinalTime is printed, since that time belongs to the leg found here. A
  // speed of 0 means no direct leg: nothing is printed, and callers test the returned value before
  // adding to the row.
  const float v = best_final_leg(d, d.startAltitude, d.goalDistance);
  if (v != 0.0f) {
    screen.print(tr(" finale : "));
    display_quantity(screen, Quantity::speed, v);
    screen.print(unit_text(Quantity::speed) + tr(" en") + format_fixed(9.0f, 2.0f, d.bestFinalTime) + tr(" minutes "));
  }
  return v;
}

// Prints nothing when the climb is not above the start or equals the cloud base. Otherwise it ends
// the row, so a caller that still needs the row of the speed must save it first. The altitude
// loses its fraction in feet before conversion: 3200.7 becomes 3200.
void climb_first_to(Display& screen, const FlightData& d, float climbTo) {
  if (climbTo > d.startAltitude && climbTo != d.cloudBase) {
    screen.print(tr("en remontant a"));
    display_quantity(screen, Quantity::altitude, std::floor(climbTo));
    screen.print(unit_text(Quantity::altitude));
    screen.new_line();
  }
}

// The time to goal against airspeed, over the altitude graph: its scale on
// the 54 mph column, the curve and the optimum mark.
void draw_time_graph(Display& screen, const FlightData& d, const OptimumResults& r) {
  const int n = speed_points(d);
  // Replaces the window the altitude graph was drawn in, so anything plotted in altitude has to be
  // on screen before this call.
  screen.set_window(d.speedTable[1], r.optimumTime - 5.0f, 55.0f, r.maxFlightTime);
  // First mark at a multiple of 10 at or below the axis start: an optimum of 47 minutes gives 37,
  // then 30, and marks at 30, 35, 40 and so on.
  const float t0 = 10.0f * std::floor(std::floor(r.optimumTime - 10.0f) / 10.0f);
  const float end = r.maxFlightTime + 10.0f;
  // Each mark is computed from k, so rounding errors do not add up. The bound on k ends the loop
  // even if the times are too large, or not numbers, for the test on end to do so.
  for (long long k = 0; k <= kMaxScaleMarks; ++k) {
    const float y = t0 + 5.0f * static_cast<float>(k);
    if (y > end) break;
    const float length = std::llround(y) % 10 == 0 ? 1.0f : 0.5f;
    screen.line(kSpeedAxisColumn, y, kSpeedAxisColumn - length, y);
  }
  screen.line(kSpeedAxisColumn, r.optimumTime - 10.0f, kSpeedAxisColumn, end);

  for (int i = 1; i <= n; ++i) {
    // A negative time breaks the curve on both sides of its point. A time of exactly 0 gets no dot
    // but is still joined to its neighbours.
    const float time = d.flightTimeTable[i];
    if (time > 0.0f) screen.pset(d.speedTable[i], time);
    if (i < n && time >= 0.0f && d.flightTimeTable[i + 1] >= 0.0f)
      screen.line(d.speedTable[i], time, d.speedTable[i + 1], d.flightTimeTable[i + 1]);
  }

  // Half the height of the optimum mark, a 25th of the time range: from 40 to 90 minutes it is 2,
  // so the mark runs from 38 to 42.
  const float l = (r.maxFlightTime - r.optimumTime) / 25.0f;
  screen.line(r.optimumSpeed, r.optimumTime + l, r.optimumSpeed, r.optimumTime - l);
}

// Keys of the results screen, from menuKey: the conditions go back to the
// summary after their prompt.
Step course_results_key(Session& s) {
  FlightData& d = s.data;
  Platform& p = s.platform;
  for (;;) {
    switch (first_menu_key(d)) {
      case 'd': enter_start_altitude(p, d); return go(course_summary_screen);
      case 'n': enter_cloud_base(p, d); return go(course_summary_screen);
      case 'a': enter_thermal_lift(p, d); return go(course_summary_screen);
      case 'e': enter_thermal_spacing(p, d); return go(course_summary_screen);
      case 'v': enter_wind(p, d); return go(course_summary_screen);
      case 's': enter_air_sink(p, d); return go(course_summary_screen);
      // Here g changes the goal distance; on the summary g opens the results and p changes the
      // distance.
      case 'g': enter_goal_distance(p, d); return go(course_summary_screen);
      case 'b': enter_ballast(p, d, 6.0f, 9.0f); return go(course_summary_screen);
      case 't':
      case 'x': return go(course_trajectory_screen);
      case kEsc: return go(course_summary_screen);
      default:
        p.beep();
        wait_key(p, d);
    }
  }
}

Step course_summary_key(Session& s) {
  FlightData& d = s.data;
  Platform& p = s.platform;
  for (;;) {
    switch (first_menu_key(d)) {
      case kEsc: return go(show_menu);
      case 2:  // Ctrl+B
        // Set before leaving, because the variation screen reads it to know which summary it
        // serves.
        d.variationContext = "b";
        return go(ballast_variation_screen);
      case 'g':
      case ' ': return go(course_results_screen);
      case 't':
      case 'x':
        // Stale results are computed first; the results screen then goes on
        // to the graph asked for without drawing itself.
        return go(d.staleGoal == 0.0f ? course_trajectory_screen : course_results_screen);
      case 'd': enter_start_altitude(p, d); return go(course_summary_screen);
      case 'n': enter_cloud_base(p, d); return go(course_summary_screen);
      case 'a': enter_thermal_lift(p, d); return go(course_summary_screen);
      case 'e': enter_thermal_spacing(p, d); return go(course_summary_screen);
      case 'v': enter_wind(p, d); return go(course_summary_screen);
      case 's': enter_air_sink(p, d); return go(course_summary_screen);
      case 'p': enter_goal_distance(p, d); return go(course_summary_screen);
      case 'b': enter_ballast(p, d, 6.0f, 9.0f); return go(course_summary_screen);
      default:
        p.beep();
        wait_key(p, d);
    }
  }
}

}  // namespace

// An altitude equal to the cloud base counts as no value: it gets no dot and no line on either
// side. Lines run back to the previous point, so a zero sink there also breaks the curve. With
// skipNoData, a point whose own sink is zero is left out entirely; without it, such a point can
// still be drawn.
void draw_min_altitude_curve(Display& display, const FlightData& d, bool skipNoData) {
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    if (skipNoData && d.sinkTable[i] == 0.0f) continue;
    const float speed = d.speedTable[i];
    const float altitude = d.arrivalAltitudeTable[i];
    if (d.flightTimeTable[i] > 0.0f && altitude != d.cloudBase) display.pset(speed, altitude);
    if (i != 1 && altitude != d.cloudBase && d.arrivalAltitudeTable[i - 1] != d.cloudBase &&
        d.sinkTable[i - 1] != 0.0f)
      display.line(speed, altitude, d.speedTable[i - 1], d.arrivalAltitudeTable[i - 1], kDotted);
  }
}

Step course_summary_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(1, 1);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) +
               tr("                                   Temps au BUT   ( 5 minutes)"));
  screen.new_line();
  screen.print(tr("                                        ...Altitude minimum...(") + scale_title(Quantity::altitude, 500.0f, 5));
  screen.new_line();
  draw_parameter_panel(screen, d, 0.0f);

  screen.locate(18, 1);
  if (const float v = direct_final_leg(screen, d); v != 0.0f) {
    // Taken before climb_first_to, which may move to the next row, so that the Vne mark lands
    // beside the speed.
    const int row = screen.cursor_row();
    climb_first_to(screen, d, d.finalAltitude);
    mark_above_vne(screen, d, row, v);
  }

  screen.locate(21, 1);
  screen.print(tr("Graphique : temps au but , altitude minimum  /  Vitesse entre les thermiques"));
  screen.new_line();
  screen.print(tr("Trajectoire  course au but"));
  screen.new_line();
  screen.print(tr("X- Barographe  course au but"));
  screen.new_line();
  screen.print(tr("  Variation : <Ctrl>Ballast"));
  show_status_value(screen, tr(kPromptChooseLine) + tr("      <Esc>"));
  wait_key(s.platform, d);
  return course_summary_key(s);
}

Step course_results_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  OptimumResults& r = s.optimum;

  if (d.staleGoal != 0.0f) {
    // The summary stays on screen with the live minimum-altitude curve over it.
    show_status_value(screen, "");
    screen.locate(21, 1);
    screen.print(kBlankRow);
    screen.new_line();
    screen.print(kBlankRow);
    screen.new_line();
    screen.print(kBlankRow);
    // The frame comes first because the simulation draws its curve over it as it runs; the optimum
    // is then sought in the finished results.
    draw_altitude_frame(screen, d, d.cloudBase);
    simulate_course_to_goal(d, &screen);
    find_course_optimum(d, r);
  }
  const char key = first_menu_key(d);
  if (key == 't' || key == 'x') return go(course_trajectory_screen);

  screen.clear();
  screen.locate(1, 1);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) +
               tr("                                   Temps au BUT    ( 5 minutes)"));
  screen.new_line();
  screen.print(tr("                                         ...Altitude minimum...(") + scale_title(Quantity::altitude, 500.0f, 5));
  screen.new_line();
  draw_parameter_panel(screen, d, 0.0f);

  // A zero optimum speed means no speed reached the goal. Leaving here keeps optimumIndex and the
  // graph scales from being used without a result.
  if (r.optimumSpeed == 0.0f) {
    screen.locate(19, 1);
    screen.print(tr("         BUT INATTEIGNABLE en "));
    display_number(screen, d.maxCycles);
    screen.print(tr(" cycles"));
    screen.new_line();
    wait_key(s.platform, d);
    return course_results_key(s);
  }

  const int o = idx(r.optimumIndex);
  screen.locate(20, 1);
  // format_quantity rounds r.optimumSpeed itself in mph, whatever unit is shown, so the Vne test
  // and the graph's optimum mark below use the rounded speed.
  screen.print(tr(" vitesse optimum ") + format_quantity(Quantity::speed, 4.0f, 1.0f, r.optimumSpeed) + unit_text(Quantity::speed));
  mark_above_vne(screen, d, 20, r.optimumSpeed);
  screen.new_line();
  screen.print(tr(" temps minimum =") + format_fixed(9.0f, 2.0f, r.optimumTime) + tr(" minutes"));
  screen.new_line();
  display_number(screen, r.optimumCycles);
  // The last glide starts at the last thermal before the goal, or at the
  // start for a flight of one cycle.
  const int cycles = idx(d.cycleCountTable[o]);
  // With 4 cycles the last glide starts at the bottom of slot 3: a 50 mile goal and a bottom at
  // 41.5 miles leave 8.5. The clamp keeps the slot within the table.
  const float lastGlide =
      cycles == 1 ? d.goalDistance : d.goalDistance - d.trajectoryBottom[o][std::clamp(cycles - 1, 0, kCycleSlots)][1];
  screen.print(tr_count(" cycles.  Derniere glissade de ", r.optimumCycles) + format_quantity_value(Quantity::distance, 5.0f, 1.0f, lastGlide) + unit_text(Quantity::distance));
  if (d.finalSpeedTable[o] != 0.0f) {
    screen.print(" @ " + format_quantity(Quantity::speed, 4.0f, 1.0f, d.finalSpeedTable[o]) + unit_text(Quantity::speed));
    // Has to precede new_line, as the cursor still tells which row holds this speed.
    mark_above_vne(screen, d, screen.cursor_row(), d.finalSpeedTable[o]);
    screen.new_line();
  }
  if (const float v = direct_final_leg(screen, d); v != 0.0f) {
    const int row = screen.cursor_row();
    climb_first_to(screen, d, r.optimumClimbTo);
    mark_above_vne(screen, d, row, v);
  }

  draw_altitude_frame(screen, d, r.maxArrivalAltitude);
  draw_min_altitude_curve(screen, d, false);
  draw_time_graph(screen, d, r);
  wait_key(s.platform, d);
  return course_results_key(s);
}

}  // namespace vx
