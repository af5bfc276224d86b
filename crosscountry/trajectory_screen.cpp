#include "crosscountry/trajectory_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "console/fields.h"
#include "console/language.h"
#include "console/scales.h"
#include "console/units.h"
#include "console/vne_mark.h"
#include "console/number_format.h"
#include "console/parameter_panel.h"
#include "console/prompts.h"
#include "crosscountry/course_screen.h"
#include "crosscountry/xc_screen.h"
#include "cruise/graph_frames.h"

namespace vx {

namespace {

// Dash patterns handed to draw_trajectory as singles: the chosen speed's
// path dotted, the optimum's solid (-1 holds all sixteen bits).
constexpr float kChosenPattern = 21845.0f;  // &H5555
constexpr float kSolidPattern = -1.0f;
constexpr std::uint16_t kActivityEnd = 0xF0F0;

// One key lower-cased, kept out of menuKey: menuKey says which view is shown.
char read_local_key(Platform& p) {
  const int key = p.read_key();
  char ch = key > 0 && key < 256 ? static_cast<char>(key) : '\0';
  if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return ch;
}

bool showing_trajectory(const FlightData& d) { return d.menuKey == "t"; }

// Rows 1 to 18, the same on both versions but for the title's end.
void trajectory_title_and_panel(Session& s, const std::string& what) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(1, 23);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) +
               (showing_trajectory(d) ? tr("   TRAJECTOIRE  ") : tr("   BAROGRAPHE  ")) + what);
  screen.new_line();
  screen.print(tr("                                                   Altitude   (") + scale_title(Quantity::altitude, 500.0f, 5));
  screen.new_line();
  draw_parameter_panel(screen, d, 3.0f);
  // An empty line after the panel.
  screen.locate(19, 1);
}

// The keys both versions share; back and summary are the screens of the
// simulation shown, tableAllowed whether "d" opens the data table.
Step trajectory_keys(Session& s, ScreenFn self, ScreenFn results, ScreenFn summary, bool tableAllowed) {
  FlightData& d = s.data;
  Platform& p = s.platform;
  if (!s.statusNote.empty()) {
    show_status_value(s.display(), s.statusNote);
    s.statusNote.clear();
  }
  for (;;) {
    switch (read_local_key(p)) {
      case 'v':
        // A refused speed leaves the screen as it was, drawn again.
        s.statusNote = choose_speed(p, d, 21.0f, 15.0f);
        return go(self);
      case 't':
        if (d.menuKey == "x") {
          d.menuKey = "t";
          return go(self);
        }
        break;
      case 'x':
        if (d.menuKey == "t") {
          d.menuKey = "x";
          return go(self);
        }
        break;
      case 'g':
        d.menuKey = "g";
        return go(results);
      case 'd':
        if (tableAllowed) return go(trajectory_table_screen);
        break;
      case kEsc:
        return go(summary);
      default:
        break;
    }
    p.beep();
  }
}

// The table's cursor to the start of the next print zone, as after a number.
void next_zone(Display& screen) {
  const int column = screen.cursor_column();
  if (column >= kLastPrintZone) {
    screen.new_line();
    return;
  }
  screen.locate(screen.cursor_row(), (column - 1) / kPrintZoneWidth * kPrintZoneWidth + kPrintZoneWidth + 1);
}

// Rows of one stored point: distance, altitude and time, each in its zone.
void print_point_row(Display& screen, const std::array<float, 4>& point) {
  display_quantity(screen, Quantity::distance, point[1], Separator::NextZone);
  display_quantity(screen, Quantity::altitude, point[2], Separator::NextZone);
  display_number(screen, point[3], Separator::LineEnd);
}

// Title, conditions and column heads of every page of the data table.
void table_heading(Display& screen, FlightData& d) {
  screen.clear();
  screen.locate(1, 1);
  screen.print(tr("         DONNEES de la TRAJECTOIRE  @ "));
  display_quantity(screen, Quantity::speed, d.chosenSpeed);
  screen.print(unit_text(Quantity::speed));
  // The flag tells which simulation filled the tables.
  if (d.staleGoal != 0.0f) {
    screen.print(tr("   X-C en "));
    display_number(screen, d.thermalMinutes);
    screen.print(tr(" minutes d'activite"));
  } else {
    screen.print(tr("    BUT "));
    display_quantity(screen, Quantity::distance, d.goalDistance);
    screen.print(unit_text(Quantity::distance));
  }
  screen.new_line();

  std::string conditions = tr("Ascendance ") + format_quantity_value(Quantity::climb, 5.0f, 0.0f, d.thermalLift) + unit_text(Quantity::climb) +
                           tr(" Espace de ") + format_quantity_value(Quantity::distance, 3.0f, 0.0f, d.thermalSpacing) + unit_text(Quantity::distance) + tr(".Vent ");
  if (d.windSpeed != 0.0f)
    conditions += format_quantity_value(Quantity::speed, 3.0f, 0.0f, std::fabs(d.windSpeed)) + unit_text(Quantity::speed);
  else
    conditions += tr("nul");
  if (d.windSpeed < 0.0f) conditions += tr(" de face");
  if (d.windSpeed > 0.0f) conditions += tr(" de dos");
  conditions += tr(".Sink ");
  if (d.sinkBetweenThermals != 0.0f)
    conditions += format_quantity_value(Quantity::climb, 5.0f, 0.0f, d.sinkBetweenThermals) + unit_text(Quantity::climb);
  else
    conditions += tr("nul");
  if (d.sinkBetweenThermals < 0.0f) conditions += tr(" UP");
  screen.print(conditions);
  screen.new_line();

  screen.print(tr(" cycle       distance     altitude        temps"));
  screen.new_line();
  screen.print(headings_row({{unit_name(Quantity::distance), 19}, {unit_name(Quantity::altitude), 33}, {tr("minutes"), 48}}));
  screen.new_line();
}

}  // namespace

Step course_trajectory_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  OptimumResults& r = s.optimum;
  if (r.optimumSpeed == 0.0f) {
    // No speed reaches the goal: nothing to show.
    s.platform.beep();
    return go(course_summary_screen);
  }
  const int o = idx(r.optimumIndex);
  const int c = idx(d.chosenSpeedIndex);
  trajectory_title_and_panel(s, tr("course au but"));

  screen.print(tr("   Optimum  @ ") + format_quantity(Quantity::speed, 4.0f, 1.0f, r.optimumSpeed) + unit_text(Quantity::speed) + tr(" en") +
               format_fixed(8.0f, 1.0f, d.flightTimeTable[o]) + tr(" minutes  ("));
  display_number(screen, r.optimumCycles);
  screen.print(tr_count(" cycles)", r.optimumCycles));
  mark_above_vne(screen, d, screen.cursor_row(), r.optimumSpeed);
  screen.new_line();
  screen.new_line();

  screen.print(tr(" Vitesse .... ") + format_quantity(Quantity::speed, 4.0f, 1.0f, d.chosenSpeed) + unit_text(Quantity::speed));
  const float time = d.flightTimeTable[c];
  if (time == -1.0f) {
    screen.print(tr("    BUT INATTEIGNABLE @ cette vitesse"));
    screen.new_line();
  } else {
    // A straight final glide after several cycles uses no climb in the last
    // thermal; one straight from the start still counts its one cycle.
    float cycles = d.cycleCountTable[c];
    if (cycles != 1.0f && d.finalLegCodeTable[c] == 2.0f) cycles -= 1.0f;
    screen.print(tr("  en") + format_fixed_value(8.0f, 1.0f, time) + tr(" minutes  ("));
    display_number(screen, cycles);
    screen.print(tr_count(" cycles)    ", cycles));
    screen.new_line();
    screen.print(tr("               derniere glissade de "));
    display_quantity(screen, Quantity::altitude, std::floor(d.climbToTable[c]));
    screen.print(unit_text(Quantity::altitude));
    if (d.finalSpeedTable[c] != 0.0f) {
      screen.print(" @ " + format_quantity(Quantity::speed, 4.0f, 1.0f, d.finalSpeedTable[c]) + unit_text(Quantity::speed));
      mark_above_vne(screen, d, screen.cursor_row(), d.finalSpeedTable[c]);
    }
    screen.new_line();
    screen.print(tr(" D"));
  }

  if (showing_trajectory(d))
    draw_distance_frame(screen, d, d.goalDistance);
  else
    draw_time_frame(screen, d, r.maxFlightTime);
  if (d.flightTimeTable[c] > 0.0f) draw_trajectory(screen, d, d.chosenSpeedIndex, kChosenPattern, kChosenPattern);
  draw_trajectory(screen, d, r.optimumIndex, kSolidPattern, kSolidPattern);

  return trajectory_keys(s, course_trajectory_screen, course_results_screen, course_summary_screen,
                         d.flightTimeTable[c] > 0.0f);
}

Step xc_trajectory_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  OptimumResults& r = s.optimum;
  if (r.optimumSpeed == 0.0f || r.cycleLimitHit == 1.0f) {
    // The results screen says why there is no flight to show.
    d.menuKey = "g";
    return go(xc_results_screen);
  }
  const int o = idx(r.optimumIndex);
  const int c = idx(d.chosenSpeedIndex);
  trajectory_title_and_panel(s, "XC");

  screen.print(tr("    optimum   ") + format_quantity(Quantity::speed, 4.0f, 1.0f, r.optimumSpeed) + unit_text(Quantity::speed) + "  " +
               format_quantity(Quantity::distance, 9.0f, 2.0f, r.optimumDistance) + unit_text(Quantity::distance) + tr("  en ") +
               format_fixed(6.0f, 1.0f, d.flightTimeTable[o]) + tr(" minutes  (") +
               format_fixed_value(3.0f, 0.0f, d.cycleCountTable[o] - d.finalLegCodeTable[o]) +
               tr_count(" cycles)", d.cycleCountTable[o] - d.finalLegCodeTable[o]));
  screen.new_line();
  screen.new_line();

  screen.print(tr("Vitesse ....  ") + format_quantity(Quantity::speed, 4.0f, 1.0f, d.chosenSpeed) + unit_text(Quantity::speed));
  if (d.flightTimeTable[c] < 0.0f) {
    screen.print(tr(" IMPOSSIBLE "));
    screen.new_line();
  } else {
    screen.print("  " + format_quantity(Quantity::distance, 9.0f, 2.0f, d.xcDistanceTable[c]) + unit_text(Quantity::distance) + tr("  en ") +
                 format_fixed(6.0f, 1.0f, d.flightTimeTable[c]) + tr(" minutes  (") +
                 format_fixed_value(3.0f, 0.0f, d.cycleCountTable[c] - d.finalLegCodeTable[c]) +
                 tr_count(" cycles)", d.cycleCountTable[c] - d.finalLegCodeTable[c]));
    screen.new_line();
    if (d.finalSpeedTable[c] != d.speedTable[c])
      screen.print(tr("     finale @ ") + format_quantity(Quantity::speed, 4.0f, 1.0f, d.finalSpeedTable[c]) + unit_text(Quantity::speed));
    screen.new_line();
    screen.print("D");
    screen.new_line();

    if (showing_trajectory(d)) {
      draw_distance_frame(screen, d, r.optimumDistance);
    } else {
      draw_time_frame(screen, d, r.maxFlightTime);
    }
    draw_trajectory(screen, d, d.chosenSpeedIndex, kChosenPattern, kChosenPattern);
    draw_trajectory(screen, d, r.optimumIndex, kSolidPattern, kSolidPattern);
    // The end of the thermal activity, wherever the time scale puts it.
    if (!showing_trajectory(d)) screen.line(d.thermalMinutes, 0.0f, d.thermalMinutes, d.cloudBase, kActivityEnd);
  }

  return trajectory_keys(s, xc_trajectory_screen, xc_results_screen, xc_summary_screen, true);
}

Step trajectory_table_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  Platform& p = s.platform;
  const int c = std::clamp(idx(d.chosenSpeedIndex), 0, kSpeedSlots);
  const auto& top = d.trajectoryTop[c];
  const auto& bottom = d.trajectoryBottom[c];

  table_heading(screen, d);
  // The start point is not stored: distance 0 at the start altitude, time 0.
  screen.print("               0");
  next_zone(screen);
  display_quantity(screen, Quantity::altitude, d.startAltitude, Separator::NextZone);
  display_number(screen, 0.0f, Separator::LineEnd);

  bool leftEarly = false;
  const int cycles = std::min(idx(d.cycleCountTable[c]), kCycleSlots);
  for (int k = 1; k <= cycles; ++k) {
    if (k % 9 == 0) {
      // A page holds nine cycles, the first one eight and the start row.
      show_status_value(screen, tr(kMsgPressKey));
      const int key = p.read_key();
      show_status_value(screen, "");
      if (key == kKeyEsc) {
        leftEarly = true;
        break;
      }
      table_heading(screen, d);
    }
    display_number(screen, static_cast<float>(k), Separator::NextZone);
    print_point_row(screen, top[k]);
    next_zone(screen);
    print_point_row(screen, bottom[k]);
  }
  if (!leftEarly) {
    show_status_value(screen, tr(kMsgPressKey));
    p.read_key();
  }
  // The same view (menuKey) of the simulation that filled the tables.
  return go(d.staleGoal != 0.0f ? xc_trajectory_screen : course_trajectory_screen);
}

}  // namespace vx
