/*
 * Shows the conditions of an X-C flight and then its result as two curves against airspeed,
 * distance and minimum altitude. The summary waits for a key: an edit comes back to the summary, a
 * viewing key moves on to the results screen. That screen runs the simulation only when staleXc is
 * nonzero, picks the optimum from the filled tables, and hands over to the trajectory screen when
 * the pending key asked for it. Both screens share menuKey, which carries the last key from one to
 * the next, and s.optimum, which the drawing helpers read.
 */
#include "crosscountry/xc_screen.h"

#include <string>

#include "console/fields.h"
#include "console/language.h"
#include "console/scales.h"
#include "console/units.h"
#include "console/vne_mark.h"
#include "console/number_format.h"
#include "console/parameter_panel.h"
#include "console/prompts.h"
#include "crosscountry/ballast_variation.h"
#include "crosscountry/course_screen.h"
#include "crosscountry/simulation.h"
#include "crosscountry/trajectory_screen.h"
#include "cruise/graph_frames.h"
#include "frame/menu.h"

namespace vx {

namespace {

const std::string kBlankXcRow(79, ' ');

// The distance flown against airspeed, in the window of the distance axis.
void draw_distance_curve(Display& screen, const FlightData& d) {
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    if (d.sinkTable[i] == 0.0f) continue;
    const float time = d.flightTimeTable[i];
    // A dot marks a flight of positive time, even one with no neighbour to join, but not one whose
    // arrival altitude is exactly cloud base.
    if (time > 0.0f && d.arrivalAltitudeTable[i] != d.cloudBase) screen.pset(d.speedTable[i], d.xcDistanceTable[i]);
    // Both ends need some sink and a time of zero or more, so the curve breaks at a speed that
    // cannot be flown. With times 95, -1, 90 and 88 at points 1 to 4, only 3 and 4 are joined.
    if (i != 1 && time >= 0.0f && d.flightTimeTable[i - 1] >= 0.0f && d.sinkTable[i - 1] != 0.0f)
      screen.line(d.speedTable[i], d.xcDistanceTable[i], d.speedTable[i - 1], d.xcDistanceTable[i - 1]);
  }
}

void draw_optimum_mark(Display& screen, const OptimumResults& r) {
  // Half the mark's height is a 25th of the distance range: from 50 to 300 miles it is 10, so the
  // stroke runs from 310 down to 290.
  const float l = (r.optimumDistance - r.minDistance) / 25.0f;
  screen.line(r.optimumSpeed, r.optimumDistance + l, r.optimumSpeed, r.optimumDistance - l);
}

// Keys of the results screen, from menuKey; with a graph on screen the
// optimum mark is drawn again before each further wait.
Step xc_results_key(Session& s, bool withGraph) {
  FlightData& d = s.data;
  Platform& p = s.platform;
  for (;;) {
    switch (first_menu_key(d)) {
      case 'd': enter_start_altitude(p, d); return go(xc_summary_screen);
      case 'n': enter_cloud_base(p, d); return go(xc_summary_screen);
      case 'b': enter_ballast(p, d, 6.0f, 9.0f); return go(xc_summary_screen);
      case 'a': enter_thermal_lift(p, d); return go(xc_summary_screen);
      case 'e': enter_thermal_spacing(p, d); return go(xc_summary_screen);
      case 'v': enter_wind(p, d); return go(xc_summary_screen);
      case 's': enter_air_sink(p, d); return go(xc_summary_screen);
      case 'm': enter_thermal_minutes(p, d); return go(xc_summary_screen);
      // menuKey still holds t or x here, and the trajectory screen reads it to choose between its
      // two views.
      case 't':
      case 'x': return go(xc_trajectory_screen);
      case kEsc: return go(xc_summary_screen);
      default:
        p.beep();
        if (withGraph) draw_optimum_mark(s.display(), s.optimum);
        wait_key(p, d);
    }
  }
}

Step xc_summary_key(Session& s) {
  FlightData& d = s.data;
  Platform& p = s.platform;
  for (;;) {
    switch (first_menu_key(d)) {
      case 'd': enter_start_altitude(p, d); return go(xc_summary_screen);
      case 'n': enter_cloud_base(p, d); return go(xc_summary_screen);
      case 'b': enter_ballast(p, d, 6.0f, 9.0f); return go(xc_summary_screen);
      case 'a': enter_thermal_lift(p, d); return go(xc_summary_screen);
      case 'e': enter_thermal_spacing(p, d); return go(xc_summary_screen);
      case 'v': enter_wind(p, d); return go(xc_summary_screen);
      case 's': enter_air_sink(p, d); return go(xc_summary_screen);
      case 'm': enter_thermal_minutes(p, d); return go(xc_summary_screen);
      case 2:  // Ctrl+B
        d.variationContext = "x";
        return go(ballast_variation_screen);
      case kEsc: return go(show_menu);
      // Even t and x go by way of the results screen, because that is where a stale simulation is
      // rerun; it then passes them on to the trajectory.
      case 'g':
      case ' ':
      case 't':
      case 'x': return go(xc_results_screen);
      default:
        p.beep();
        wait_key(p, d);
    }
  }
}

}  // namespace

void draw_xc_distance_axis(Display& display, const OptimumResults& r) {
  display.set_window(16.0f, r.minDistance, 55.0f, r.optimumDistance);
  if (unit_factor(units().distance) != 1.0f) {
    // Round steps of the distance shown, three sizes.
    for (const ScaleMark& m : shown_marks(Quantity::distance, {5.0f, 10.0f, 50.0f}, 0.0f, r.optimumDistance))
      display.line(kSpeedAxisColumn, m.at, kSpeedAxisColumn - 0.5f * (m.size + 1), m.at);
  } else {
    // Counting whole steps keeps the multiples of 5 exact for the remainder tests, and
    // kMaxScaleMarks bounds the loop however great the distance.
    for (long long k = 0; k <= kMaxScaleMarks; ++k) {
      const long long whole = 5 * k;
      const float y = static_cast<float>(whole);
      if (y > r.optimumDistance) break;
      // The largest divisor is tested first, since a multiple of 100 also divides by 50 and 10:
      // 200 gets 2.0, 150 gets 1.5, 30 gets 1.0 and 35 gets 0.5.
      const float l = whole % 100 == 0 ? 2.0f : whole % 50 == 0 ? 1.5f : whole % 10 == 0 ? 1.0f : 0.5f;
      display.line(kSpeedAxisColumn, y, kSpeedAxisColumn - l, y);
    }
  }
  display.line(kSpeedAxisColumn, 0.0f, kSpeedAxisColumn, r.optimumDistance, kDotted);
  // This second line starts an 18th of the range above the bottom: for 50 to 410 miles that is 70,
  // so below it the axis stays dotted.
  display.line(kSpeedAxisColumn, r.minDistance + (r.optimumDistance - r.minDistance) / 18.0f, kSpeedAxisColumn,
               r.optimumDistance);
}

Step xc_summary_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(1, 1);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) + tr("                 DISTANCE  X-C"));
  screen.new_line();
  draw_parameter_panel(screen, d, 0.0f);
  // Two empty lines after the panel.
  screen.locate(20, 1);
  screen.print(tr("Graphique : distance parcourue / vitesse entre les thermiques"));
  screen.new_line();
  screen.print(tr("Trajectoire  XC"));
  screen.new_line();
  screen.print(tr("X- Barographe  XC"));
  screen.new_line();
  screen.print(tr("  Variation : <Ctrl>Ballast"));
  show_status_value(screen, tr(kPromptChooseLine) + tr("      <Esc>"));
  // xc_summary_key looks at the stored key before it waits, so a fresh one has to be read first;
  // otherwise the key that led here would act again.
  wait_key(s.platform, d);
  return xc_summary_key(s);
}

Step xc_results_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  OptimumResults& r = s.optimum;

  if (d.staleXc != 0.0f) {
    // The summary stays on screen with the live minimum-altitude curve over it.
    show_status_value(screen, "");
    screen.locate(20, 1);
    for (int k = 0; k < 3; ++k) {
      screen.print(kBlankXcRow);
      screen.new_line();
    }
    screen.print(kBlankXcRow);
    // The greatest arrival altitude is not known until the run is over, so the live curve is
    // scaled to cloud base; the final frame further down uses the value found.
    draw_altitude_frame(screen, d, d.cloudBase);
    simulate_xc_distance(d, &screen);
    find_xc_optimum(d, r);
  }
  const char key = first_menu_key(d);
  // Without an optimum the key is ignored and the screen goes on to explain. If only the cycle
  // limit was hit, the trajectory screen sets menuKey to g before returning here, so the two do
  // not pass control back and forth endlessly.
  if (r.optimumSpeed != 0.0f && (key == 't' || key == 'x')) return go(xc_trajectory_screen);

  screen.clear();
  screen.locate(1, 1);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) +
               tr("                                DISTANCE  X-C      (") + scale_title(Quantity::distance, 5.0f, 4));
  screen.new_line();
  screen.print(tr("                                        ...ALTITUDE MINIMUM...(") + scale_title(Quantity::altitude, 500.0f, 4));
  screen.new_line();
  draw_parameter_panel(screen, d, 0.0f);
  // An empty line after the panel.
  screen.locate(19, 1);

  if (r.cycleLimitHit == 1.0f) {
    // No results at all, even where other speeds flew.
    screen.print(tr(" X - C  INCALCULABLE car besoin de plus que "));
    display_number(screen, d.maxCycles);
    screen.print(tr(" cycles"));
    screen.new_line();
    wait_key(s.platform, d);
    return xc_results_key(s, false);
  }
  if (r.optimumSpeed == 0.0f) {
    screen.new_line();
    screen.print(tr("   X - C  IMPOSSIBLE "));
    screen.new_line();
    wait_key(s.platform, d);
    return xc_results_key(s, false);
  }

  const int o = idx(r.optimumIndex);
  // The cycles shown are the climbs: a flight that ended on the ground
  // (code 0) climbed in every cycle.
  screen.print(tr("  optimum ") + format_quantity(Quantity::distance, 9.0f, 2.0f, r.optimumDistance) + unit_text(Quantity::distance) + " @ " +
               format_quantity(Quantity::speed, 4.0f, 1.0f, r.optimumSpeed) + unit_text(Quantity::speed) + tr("  en ") +
               format_fixed(6.0f, 1.0f, d.flightTimeTable[o]) + tr(" minutes  (") +
               format_fixed_value(3.0f, 0.0f, d.cycleCountTable[o] - d.finalLegCodeTable[o]) +
               tr_count(" cycles )", d.cycleCountTable[o] - d.finalLegCodeTable[o]));
  mark_above_vne(screen, d, screen.cursor_row(), r.optimumSpeed);
  screen.new_line();
  // The final speed is shown only where it differs from the speed between thermals; the row is
  // ended either way, so the layout below does not shift.
  if (d.finalSpeedTable[o] != d.speedTable[o])
    screen.print(tr("                    finale @ ") + format_quantity(Quantity::speed, 4.0f, 1.0f, d.finalSpeedTable[o]) + unit_text(Quantity::speed));
  screen.new_line();

  draw_altitude_frame(screen, d, r.maxArrivalAltitudeXc);
  draw_min_altitude_curve(screen, d, true);
  // Sets the window to miles, so the distance curve and the optimum mark must follow it.
  draw_xc_distance_axis(screen, r);
  draw_distance_curve(screen, d);
  draw_optimum_mark(screen, r);
  wait_key(s.platform, d);
  return xc_results_key(s, true);
}

}  // namespace vx
