/*
 * Shows the ring's settings, recomputes its tables when the pilot asks, and presents them as a
 * graph and as a table of figures. Each screen ends by returning the next step instead of calling
 * it, and all of them share the flight data in the session. The ring screen draws the panel, then
 * lets staleRing choose between the question and the graph. A changed ballast or wind goes back
 * through that same entry, so the panel is redrawn and the flag tested again before a graph
 * appears.
 */
#include "ring/ring_screen.h"

#include <cmath>

#include "card/card_print.h"
#include "console/fields.h"
#include "console/fitted_plot.h"
#include "console/language.h"
#include "console/scales.h"
#include "console/units.h"
#include "console/number_format.h"
#include "console/parameter_panel.h"
#include "console/prompts.h"
#include "frame/menu.h"
#include "ring/ring_tables.h"

namespace vx {

namespace {

Step ring_question(Session& s);
Step ring_graph(Session& s);

// The tables are recomputed only after the pilot asks for the graph.
Step ring_question(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  Platform& p = s.platform;
  for (;;) {
    screen.print_at(19, 1, tr("Graphique"));
    wait_key(p, d);
    switch (first_menu_key(d)) {
      // The return goes to ring_screen, not back into this loop, because only that screen redraws
      // the parameter panel with the new value.
      case 'b': enter_ballast(p, d, 6.0f, 9.0f); return go(ring_screen);
      case 'v': enter_wind(p, d); return go(ring_screen);
      case 'g':
      case ' ': {
        screen.print_at(7, 23, tr("climb  croisiere   optimum   vario"));
        screen.new_line();
        std::string wait = tr(kMsgOneMoment);
        show_status(screen, wait);
        // Each line as soon as its speed is found, under the one before.
        const RingProgress progress = [&screen, &d](FlightData& f, float climb, float chosen, int j) {
          // Through the air the search runs on true speeds: the point's own is shown.
          float speed = d.air.on ? d.speedTable[j] : chosen;
          screen.locate(screen.cursor_row(), 23);
          // format_quantity rounds the variable it is given, so f.bestCycleValue keeps the decimal
          // shown, while speed is a local copy and the tables are untouched by it. The last column
          // is the sink less the climb: a sink of -200 with a climb of 300 reads -500.
          screen.print(format_quantity_value(Quantity::climb, 5.0f, 0.0f, climb) + format_quantity(Quantity::speed, 9.0f, 1.0f, f.bestCycleValue) +
                       format_quantity(Quantity::speed, 11.0f, 1.0f, speed) + format_quantity_value(Quantity::climb, 9.0f, 1.0f, f.sinkTable[j] - climb));
          screen.new_line();
        };
        if (d.air.on) {
          // The tables at the ring's altitude, against the polar's own
          // (indicated) speeds, as the panel says.
          FlightData indicated = d;
          indicated.air.speeds = SpeedReading::indicated;
          const FlightData ring = ring_at_altitude(indicated, progress);
          // Just the ring's results come back from the altitude copy. The pilot's choice of speed
          // reading and the polar in d stay as they were, so a further result of the computation
          // would have to be copied here too.
          d.ringClimbTable = ring.ringClimbTable;
          d.ringVarioTable = ring.ringVarioTable;
          d.bestCycleIndex = ring.bestCycleIndex;
          d.bestCycleValue = ring.bestCycleValue;
          d.staleRing = ring.staleRing;
        } else {
          compute_ring_tables(d, progress);
        }
        return go(ring_graph);  // over the progress table, not cleared
      }
      case kEsc: return go(show_menu);
      default: p.beep();
    }
  }
}

Step ring_graph(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  Platform& p = s.platform;
  // The screen was not cleared after the question: the trailing blanks bring this to nine
  // characters, enough to cover "Graphique" at the same place.
  screen.print_at(19, 1, tr("Anneau   "));
  screen.print_at(21, 1, tr("Donnees"));
  show_status_value(screen, " ");
  // Points count from 1, so n is also the index of the last one, whose speed is shown in the
  // corner.
  const int n = speed_points(d);
  screen.print_at(1, 68, tr("S2F") + format_quantity_value(Quantity::speed, 3.0f, 0.0f, d.speedTable[n]) + unit_text(Quantity::speed));
  screen.print_at(24, 46, tr("Vario en montee  (") + scale_title(Quantity::climb, 100.0f, 4));
  const FittedWindow window = plot_fitted_curve(screen, d, d.ringVarioTable, d.speedTable, n, -1.0f);
  draw_ring_graph_marks(screen, d, window);
  for (;;) {
    wait_key(p, d);
    switch (first_menu_key(d)) {
      case 'b': enter_ballast(p, d, 6.0f, 9.0f); return go(ring_screen);
      case 'v': enter_wind(p, d); return go(ring_screen);
      // Space follows the usual path: from the question to the graph, then the data table, then
      // the drawing.
      case ' ':
      case 'd': return go(ring_data_table);
      case 'a': return go(ring_drawing);
      case kEsc: return go(show_menu);
      default: p.beep();
    }
  }
}

}  // namespace

// The sign of the wind only picks the words: -10 mph is written as 10 "de face", converted to the
// unit shown. Only an exact zero gives "nul".
std::string ring_wind_words(const FlightData& d) {
  if (d.windSpeed == 0.0f) return tr("nul");
  return format_quantity_value(Quantity::speed, 3.0f, 0.0f, std::fabs(d.windSpeed)) + unit_text(Quantity::speed) +
         (d.windSpeed < 0.0f ? tr(" de face") : tr(" de dos"));
}

Step ring_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(1, 1);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) + tr("               ANNEAU de MacCREADY"));
  screen.new_line();
  draw_parameter_panel(screen, d, 0.0f);
  if (d.staleRing != 0.0f) return go(ring_question);
  return go(ring_graph);
}

Step ring_data_table(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  Platform& p = s.platform;
  screen.clear();
  screen.locate(1, 1);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) + tr("       donnees        ANNEAU DE MacCREADY"));
  screen.new_line();
  screen.print_at(2, 1, tr(" climb    S2F   vario   degre"));
  screen.print_at(2, 43, tr(" climb     S2F   vario   degre"));
  screen.print_at(3, 1, unit_text_in(Quantity::climb, 9) + unit_text_in(Quantity::speed, 4) + "   " + unit_text(Quantity::climb));
  screen.print_at(3, 43, unit_text_in(Quantity::climb, 9) + " " + unit_text_in(Quantity::speed, 4) + "   " + unit_text(Quantity::climb));
  screen.print_at(23, 1, tr("Graphique"));
  screen.print_at(24, 1, tr("Anneau"));
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    // A point without a sink leaves its row blank, since the row follows from i: point 19 stands
    // on row 22, point 20 on row 4 of the right column. The last figure is the angle on the ring:
    // a vario of -500 at 44 degrees per 1000 gives 22.0.
    if (d.sinkTable[i] == 0.0f) continue;
    // Two columns: points 1 to 19 on the left, 20 on at the right.
    if (i < 20) screen.locate(i + 3, 1);
    else screen.locate(i - 16, 44);
    // The speed itself is formatted, so it keeps its one-decimal rounding.
    screen.print(format_quantity_value(Quantity::climb, 5.0f, 0.0f, d.ringClimbTable[i]) + format_quantity(Quantity::speed, 9.0f, 1.0f, d.speedTable[i]) +
                 format_quantity_value(Quantity::climb, 7.0f, 0.0f, d.ringVarioTable[i]) +
                 format_fixed_value(8.0f, 1.0f, -d.ringVarioTable[i] * d.ringScale / 1000.0f));
  }
  // While the table is shown, print-screen also writes the cockpit card.
  PrintOffer offer(p, card_print_offer(d));
  // The settings and the prompt are written again after each key that is not accepted. Leaving the
  // loop returns from the function, which also ends the life of the print offer.
  for (;;) {
    screen.print_at(23, 42, tr("  vent ") + ring_wind_words(d));
    screen.print_at(20, 40, "  " + d.wingName);
    screen.print_at(21, 40, tr("   charge ") + format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.load) + (unit_text(Quantity::mass) + "."));
    screen.print_at(22, 42, tr("  ballast ") + format_quantity_value(Quantity::mass, 3.0f, 0.0f, d.ballast) + (unit_text(Quantity::mass) + "."));
    std::string prompt = tr(kPromptChooseLine);
    show_status(screen, prompt);
    wait_key(p, d);
    switch (first_menu_key(d)) {
      // Escape steps back to the ring screen here, whereas on that screen it leads to the menu.
      case 'g':
      case kEsc: return go(ring_screen);
      case 'a':
      case ' ': return go(ring_drawing);
      default: p.beep();
    }
  }
}

}  // namespace vx
