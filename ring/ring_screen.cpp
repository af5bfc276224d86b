#include "ring/ring_screen.h"

#include <cmath>

#include "card/card_print.h"
#include "console/fields.h"
#include "console/fitted_plot.h"
#include "console/number_format.h"
#include "console/parameter_panel.h"
#include "console/prompts.h"
#include "frame/menu.h"
#include "ring/ring_tables.h"

namespace vx {

namespace {

Step ring_question(Session& s);
Step ring_graph(Session& s);

char key_of(const FlightData& d) { return d.menuKey.empty() ? '\0' : d.menuKey[0]; }

void put(Display& screen, int row, int column, const std::string& text) {
  screen.locate(row, column);
  screen.print(text);
}

// The tables are recomputed only after the pilot asks for the graph.
Step ring_question(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  Platform& p = s.platform;
  for (;;) {
    put(screen, 19, 1, "Graphique");
    wait_key(p, d);
    switch (key_of(d)) {
      case 'b': enter_ballast(p, d, 6.0f, 9.0f); return go(ring_screen);
      case 'v': enter_wind(p, d); return go(ring_screen);
      case 'g':
      case ' ': {
        put(screen, 7, 23, "climb  croisiere   optimum   vario");
        screen.new_line();
        std::string wait = kMsgOneMoment;
        show_status(screen, wait);
        // Each line as soon as its speed is found, under the one before.
        compute_ring_tables(d, [&screen](FlightData& f, float climb, float speed, int j) {
          screen.locate(screen.cursor_row(), 23);
          screen.print(format_fixed_value(5.0f, 0.0f, climb) + format_fixed(9.0f, 1.0f, f.bestCycleValue) +
                       format_fixed(11.0f, 1.0f, speed) + format_fixed_value(9.0f, 1.0f, f.sinkTable[j] - climb));
          screen.new_line();
        });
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
  put(screen, 19, 1, "Anneau   ");
  put(screen, 21, 1, "Donnees");
  show_status_value(screen, " ");
  const int n = speed_points(d);
  put(screen, 1, 68, "S2F" + format_fixed_value(3.0f, 0.0f, d.speedTable[n]) + kUnitMph);
  put(screen, 24, 46, "Vario en montee  ( 100" + kUnitFpm + " )");
  const FittedWindow window = plot_fitted_curve(screen, d, d.ringVarioTable, d.speedTable, n, -1.0f);
  draw_ring_graph_marks(screen, d, window);
  for (;;) {
    wait_key(p, d);
    switch (key_of(d)) {
      case 'b': enter_ballast(p, d, 6.0f, 9.0f); return go(ring_screen);
      case 'v': enter_wind(p, d); return go(ring_screen);
      case ' ':
      case 'd': return go(ring_data_table);
      case 'a': return go(ring_drawing);
      case kEsc: return go(show_menu);
      default: p.beep();
    }
  }
}

}  // namespace

std::string ring_wind_words(const FlightData& d) {
  if (d.windSpeed == 0.0f) return "nul";
  return format_fixed_value(3.0f, 0.0f, std::fabs(d.windSpeed)) + kUnitMph +
         (d.windSpeed < 0.0f ? " de face" : " de dos");
}

Step ring_screen(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(1, 1);
  screen.print(" VOLIREX" + format_fixed(4.0f, 1.0f, d.versionNumber) + "               ANNEAU de MacCREADY");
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
  screen.print(" VOLIREX" + format_fixed(4.0f, 1.0f, d.versionNumber) + "       donnees        ANNEAU DE MacCREADY");
  screen.new_line();
  put(screen, 2, 1, " climb    S2F   vario   degre");
  put(screen, 2, 43, " climb     S2F   vario   degre");
  put(screen, 3, 1, kUnitFpm + kUnitMph + "   " + kUnitFpm);
  put(screen, 3, 43, kUnitFpm + " " + kUnitMph + "   " + kUnitFpm);
  put(screen, 23, 1, "Graphique");
  put(screen, 24, 1, "Anneau");
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    if (d.sinkTable[i] == 0.0f) continue;
    // Two columns: points 1 to 19 on the left, 20 on at the right.
    if (i < 20) screen.locate(i + 3, 1);
    else screen.locate(i - 16, 44);
    // The speed itself is formatted, so it keeps its one-decimal rounding.
    screen.print(format_fixed_value(5.0f, 0.0f, d.ringClimbTable[i]) + format_fixed(9.0f, 1.0f, d.speedTable[i]) +
                 format_fixed_value(7.0f, 0.0f, d.ringVarioTable[i]) +
                 format_fixed_value(8.0f, 1.0f, -d.ringVarioTable[i] * d.ringScale / 1000.0f));
  }
  // While the table is shown, print-screen also writes the cockpit card.
  PrintOffer offer(p, card_print_offer(d));
  for (;;) {
    put(screen, 23, 42, "  vent " + ring_wind_words(d));
    put(screen, 20, 40, "  " + d.wingName);
    put(screen, 21, 40, "   charge " + format_fixed_value(3.0f, 0.0f, d.load) + " lb.");
    put(screen, 22, 42, "  ballast " + format_fixed_value(3.0f, 0.0f, d.ballast) + " lb.");
    std::string prompt = kPromptChooseLine;
    show_status(screen, prompt);
    wait_key(p, d);
    switch (key_of(d)) {
      case 'g':
      case kEsc: return go(ring_screen);
      case 'a':
      case ' ': return go(ring_drawing);
      default: p.beep();
    }
  }
}

}  // namespace vx
