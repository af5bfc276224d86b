/*
 * Shows the average speed over climb-and-glide cycles against airspeed, as a chain of steps.
 * cruise_base computes and draws the curve for the present conditions; cruise_key acts on the key,
 * going back to cruise_base after a changed condition or on to cruise_variation_pass, which draws
 * five curves for one condition. cruise_key expects its key already in menuKey, so the steps that
 * go to it call wait_key first. Session carries the chosen variation, the pass flag and the second
 * pass's range between steps.
 */
#include "cruise/cruise_screen.h"

#include "console/fields.h"
#include "console/language.h"
#include "console/units.h"
#include "console/vne_mark.h"
#include "console/number_format.h"
#include "console/parameter_panel.h"
#include "console/prompts.h"
#include "cruise/cruise_speed.h"
#include "cruise/graph_frames.h"
#include "frame/menu.h"

namespace vx {

namespace {

Step cruise_key(Session& s);
Step cruise_variation_pass(Session& s);

void cruise_title_and_panel(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(1, 1);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) +
               (s.is_voli42() ? "               " : "             ") + tr("VITESSE DE CROISIERE  moyenne par cycle (") +
               unit_text(Quantity::speed) + " )");
  screen.new_line();
  draw_parameter_panel(screen, d, 0.0f);
}

// The curve of cruiseSpeedTable with its optimum lines.
void draw_base_graph(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  const int n = speed_points(d);
  draw_speed_frame(screen, d, 0.0f, d.maximum + 3.0f);
  // A cruise speed of 0 means no cycle at that point, so a segment needs both of its ends: one
  // failed point leaves a gap of two segments.
  for (int i = 2; i <= n; ++i)
    if (d.cruiseSpeedTable[i] != 0.0f && d.cruiseSpeedTable[i - 1] != 0.0f)
      screen.line(d.speedTable[i], d.cruiseSpeedTable[i], d.speedTable[i - 1], d.cruiseSpeedTable[i - 1]);
  const float v = d.speedTable[idx(d.optimumIndex)];
  screen.line(v, 0.0f, v, d.maximum, 0x1010);
  screen.line(v, d.maximum, 54.0f, d.maximum, 0x1010);
}

Step cruise_base(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  cruise_title_and_panel(s);
  screen.locate(23, 1);
  screen.print(tr("+  variations"));
  // Fills maximum, optimumIndex and the tables that the text below and draw_base_graph read, so it
  // comes before both.
  compute_cruise_speeds(d);
  if (d.maximum > 0.0f) {
    const int opt = idx(d.optimumIndex);
    screen.locate(19, 10);
    screen.print(tr("Optimum"));
    // The values themselves are formatted: they keep the one-decimal rounding.
    screen.locate(20, 6);
    screen.print(tr("V.air") + format_quantity(Quantity::speed, 5.0f, 1.0f, d.speedTable[opt]) + unit_text(Quantity::speed));
    mark_above_vne(screen, d, 20, d.speedTable[opt]);
    screen.locate(21, 6);
    screen.print(tr("V.sol") + format_quantity(Quantity::speed, 5.0f, 1.0f, d.maximum) + unit_text(Quantity::speed));
    screen.locate(22, 1);
    screen.print(tr("Minimum "));
    if (d.entryAltitudeTable[opt] > 0.0f) screen.print(format_quantity(Quantity::altitude, 7.0f, 1.0f, d.entryAltitudeTable[opt]) + unit_text(Quantity::altitude));
  } else {
    screen.locate(19, 9);
    screen.print(tr("VOL THERMIQUE SOUTENU IMPOSSIBLE"));
  }
  draw_base_graph(s);
  wait_key(s.platform, d);
  return go(cruise_key);
}

void draw_entry_altitude_graph(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  const int n = speed_points(d);
  screen.locate(2, 30);
  screen.print(tr("  ....Altitude d'entree des thermiques..."));
  // This frame sets the window its curve is plotted in. draw_base_graph then sets the speed
  // window, so the altitude curve has to be finished first.
  draw_entry_altitude_frame(screen, d, 0.0f, d.maxEntryAltitude);
  // Tests cruiseSpeedTable and not the altitude, because compute_cruise_speeds leaves an old
  // altitude in place where a cycle did not get that far.
  for (int i = 2; i <= n; ++i)
    if (d.cruiseSpeedTable[i] != 0.0f && d.cruiseSpeedTable[i - 1] != 0.0f)
      screen.line(d.speedTable[i], d.entryAltitudeTable[i], d.speedTable[i - 1], d.entryAltitudeTable[i - 1], 0x1111);
  draw_base_graph(s);
}

// Gives the index into kVariations, so the numbers follow that array's order. A control key
// arrives as its letter's place in the alphabet, Ctrl+E as 5; -1 means no variation key.
int variation_of_key(char key) {
  switch (key) {
    case 2: return 0;   // Ctrl+B ballast
    case 14: return 1;  // Ctrl+N cloud base
    case 1: return 2;   // Ctrl+A lift
    case 5: return 3;   // Ctrl+E spacing
    case 22: return 4;  // Ctrl+V wind
    case 19: return 5;  // Ctrl+S air sink
    default: return -1;
  }
}

// The key in menuKey, as the base screen takes it.
Step cruise_key(Session& s) {
  FlightData& d = s.data;
  Platform& p = s.platform;
  // A continue handles the newly waited key on the same drawing; leaving the switch by break means
  // the key was refused, which beeps and waits again.
  for (;;) {
    const char key = first_menu_key(d);
    switch (key) {
      case '+':
        s.display().locate(23, 1);
        s.display().print(tr("+  variations <Ctrl><B>allast <Ctrl><A>scendance <Ctrl><V>ent <Ctrl><S>ink"));
        wait_key(p, d);
        continue;
      case 'n': enter_cloud_base(p, d); return go(cruise_base);
      case 'b': enter_ballast(p, d, 6.0f, 9.0f); return go(cruise_base);
      case 'a': enter_thermal_lift(p, d); return go(cruise_base);
      case 'e': enter_thermal_spacing(p, d); return go(cruise_base);
      case 'v': enter_wind(p, d); return go(cruise_base);
      case 's': enter_air_sink(p, d); return go(cruise_base);
      case 'm':
        if (d.maximum > 0.0f) {
          draw_entry_altitude_graph(s);
          wait_key(p, d);
          continue;
        }
        break;
      case kEsc: return go(show_menu);
      default: {
        int v = variation_of_key(key);
        if (v >= 0) {
          s.cruiseVariation = v;
          s.secondPass = false;
          return go(cruise_variation_pass);
        }
      }
    }
    p.beep();
    wait_key(p, d);
  }
}

// One pass of a variation: the first with its own range, the second
// ("r") rescaled to the curves found.
Step cruise_variation_pass(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  const Variation v = kVariations[s.cruiseVariation];
  const VariationLayout layout = variation_layout(v);
  const bool second = s.secondPass;

  cruise_title_and_panel(s);
  float greatest_shown = s.passGreatest;
  if (second) {
    screen.locate(2, 60);
    screen.print(tr(" max.=") + format_quantity(Quantity::speed, 5.0f, 1.0f, greatest_shown) + unit_text(Quantity::speed));
  }
  const VariationRun run = run_variation(d, v);
  // Window units now match the 80 by 25 text grid with y counted upwards, so 24.8 - r lies just
  // under text row r. Each underline takes its curve's line style and starts 10 columns after the
  // last: 8 for the value, 2 for the comma.
  screen.set_window(0.0f, 0.0f, 80.0f, 25.0f);
  const float r = static_cast<float>(layout.row), c = static_cast<float>(layout.column);
  for (int k = 0; k <= 4; ++k)
    screen.line(c + 10.0f * k + 1.0f, 24.8f - r, c + 10.0f * k + 7.0f, 24.8f - r, kLineStyles[k + 1]);
  screen.locate(layout.row, layout.column);
  for (int k = 1; k <= 5; ++k) screen.print(format_quantity_value(layout.quantity, 8.0f, 1.0f, run.values[k]) + (k < 5 ? " ," : ""));
  screen.print(layout.unit);
  if (v == Variation::thermalLift && language() != "fr") {
    // The panel's net climb above, for each lift: the same less the minimum sink.
    screen.locate(layout.row - 1, layout.column);
    // The lowest lift is -minSink, so its net climb prints as 0: with minSink -150 and lifts 150
    // to 750 this row runs from 0 to 600.
    for (int k = 1; k <= 5; ++k)
      screen.print(format_quantity_value(layout.quantity, 8.0f, 1.0f, run.values[k] + d.minSink) + (k < 5 ? " ," : ""));
    screen.print(layout.unit);
  }
  // With the air off, climb and glide times grow in step with the spacing and do not depend on
  // cloud base, so the average stays the same; what changes is whether the entry altitude clears
  // minimumAltitude.
  if (v == Variation::cloudBase || v == Variation::thermalSpacing) {
    screen.locate(22, 1);
    screen.print(tr("    cette variation n'affecte que la plage de vitesse/air possible"));
  }
  if (!second) {
    screen.locate(23, 1);
    screen.print(tr("Redessiner"));
  }
  const float bottom = second ? s.passBottom : 0.0f;
  const float top = second ? s.passTop : variation_first_top(d, v);
  draw_speed_frame(screen, d, bottom, top);

  const int n = speed_points(d);
  for (int k = 1; k <= 5; ++k) {
    const VariationCurve& curve = run.curves[k];
    for (int i = 2; i <= n; ++i)
      if (d.sinkBackup[i] != 0.0f && d.sinkBackup[i - 1] != 0.0f && curve.cruise[i] * curve.cruise[i - 1] != 0.0f)
        screen.line(curve.speed[i], curve.cruise[i], curve.speed[i - 1], curve.cruise[i - 1], kLineStyles[k]);
    // The curve's optimum, marked across it.
    const CurveOptimum& best = run.optima[k];
    // A fortieth of the frame on each side of the optimum: a frame of 0 to 80 gives h = 2 and a
    // mark 4 high.
    const float h = (top - bottom) / 40.0f;
    const float x = curve.speed[best.index];
    screen.line(x, best.maximum + h, x, best.maximum - h);
  }

  wait_key(s.platform, d);
  // run_variation left the fifth curve in cruiseSpeedTable, optimumIndex and maximum; cruise_base
  // computes them afresh.
  if (d.menuKey == kEscapeKey) return go(cruise_base);
  if (!second && d.menuKey == "r") {
    // The second pass computes the curves again and takes just its range from here. Without a
    // feasible speed the range is 1000000 to 2, which draw_speed_frame shows as 0 to 2.
    s.passBottom = run.smallest;
    s.passTop = run.greatest + 2.0f;
    s.passGreatest = run.greatest;
    s.secondPass = true;
    return go(cruise_variation_pass);
  }
  return go(cruise_key);
}

}  // namespace

Step cruise_screen(Session& s) { return cruise_base(s); }

}  // namespace vx
