#include "polar/polar_data_screen.h"

#include <cmath>
#include <string>

#include "console/fields.h"
#include "console/language.h"
#include "console/scales.h"
#include "console/units.h"
#include "console/number_format.h"
#include "console/prompts.h"
#include "frame/menu.h"
#include "model/file_bounds.h"
#include "model/polar.h"

namespace vx {

namespace {

constexpr float kNoSpeed = -1.0f;     // what the speed field gives without an entry
constexpr float kNoSink = -10000.0f;  // four characters cannot make it

// Points 1-20 down the left half from row 4, 21-35 down the right half.
int point_row(int i) { return i <= 20 ? i + 3 : i - 17; }
int point_column(int i) { return i <= 20 ? 1 : 40; }

void draw_table(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(1, 1);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber));
  screen.locate(2, 1);
  screen.print(tr(" Donnees de la polaire du ") + trim_right(d.wingName) + tr("   Charge = "));
  display_quantity(screen, Quantity::mass, d.load);
  screen.print(unit_text(Quantity::mass) + tr(" , Ballast = "));
  display_quantity(screen, Quantity::mass, d.ballast, Separator::LineEnd);
  const std::string headings = unit_text_in(Quantity::speed, 4) + "  " + unit_text(Quantity::climb);
  screen.locate(3, 1);
  screen.print(headings);
  screen.locate(3, 40);
  screen.print(headings);

  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i) {
    screen.locate(point_row(i), point_column(i));
    // Shown with one decimal, the stored speed keeps that rounding: after a
    // ballast shift of 0.25 mph a visit leaves 35.25 as 35.3.
    std::string speed = format_quantity(Quantity::speed, 5.0f, 1.0f, d.speedTable[i]);
    screen.print(speed + format_quantity(Quantity::climb, 7.0f, 0.0f, d.sinkTable[i]));
  }
}

// The first point whose speed agrees with v to the tenth, the hundredth cut;
// 0 when none does. Single products, as the table holds them. In another
// unit than mph the table's points are not round figures: the nearest one.
int point_of_speed(FlightData& d, float v) {
  if (unit_factor(units().speed) != 1.0f) return nearest_speed_point(d, v);
  const float tenths = std::floor(10.0f * v);
  const int n = speed_points(d);
  for (int i = 1; i <= n; ++i)
    if (std::floor(10.0f * d.speedTable[i]) == tenths) return i;
  return 0;
}

// The sink typed, as the table stores it: negative whatever sign was typed;
// 0 (no data) stays a plain 0, never -0.
float stored_sink(float typed) {
  const float sink = from_shown(Quantity::climb, typed);
  return sink == 0.0f ? 0.0f : -std::fabs(sink);
}

}  // namespace

Step polar_data_screen(Session& s) {
  Platform& p = s.platform;
  Display& screen = s.display();
  FlightData& d = s.data;
  for (;;) {
    draw_table(s);
    for (;;) {
      screen.locate(24, 1);
      screen.print(tr(" Corriger quelle vitesse ?"));
      const float v = read_number_field_value(p, 24.0f, 27.0f, 5.0f, kNoSpeed);
      if (v < 0.0f) return go(show_menu);
      const int i = point_of_speed(d, v);
      if (i == 0) {
        p.beep();
        break;  // drawn again, the speed asked again
      }
      screen.locate(24, 1);
      screen.print(std::string(40, ' '));
      if (unit_factor(units().speed) == 1.0f) {
        show_status_value(screen, tr(" inscrire le taux de chute pour Vx = ") + number_text(v) + unit_text(Quantity::speed));
      } else {
        // The point's speed as the table shows it, and the figure typed
        // when that was another.
        const std::string taken = format_quantity_value(Quantity::speed, 4.0f, 1.0f, d.speedTable[i]);
        std::string status = tr(" inscrire le taux de chute pour Vx = ") + taken.substr(taken.find_first_not_of(' ')) + unit_text(Quantity::speed);
        if (taken != format_fixed_value(4.0f, 1.0f, v))
          status += tr(" (inscrit ") + typed_figure(v) + ")";
        show_status_value(screen, status);
      }
      const int row = point_row(i);
      const int column = point_column(i) + 8;
      float sink = read_number_field_value(p, static_cast<float>(row), static_cast<float>(column), 4.0f, kNoSink);
      show_status_value(screen, "");
      // Four digits of m/s or kt hold more than a data file keeps: refused,
      // and the old sink shown again as after Esc.
      if (sink != kNoSink && !fits_data_file_after(d, [&](FlightData& t) { t.sinkTable[i] = stored_sink(sink); })) {
        p.beep();
        sink = kNoSink;
      }
      if (sink == kNoSink) {
        // The field's underscores give way to the value kept; a sink with
        // decimals takes the whole width of its column.
        if (unit_factor(units().climb) == 1.0f) {
          screen.locate(row, column);
          screen.print(format_fixed(4.0f, 0.0f, d.sinkTable[i]));
        } else {
          screen.locate(row, column - 3);
          screen.print(format_quantity_value(Quantity::climb, 7.0f, 0.0f, d.sinkTable[i]));
        }
        continue;
      }
      sink = stored_sink(sink);
      if (sink != d.sinkTable[i]) {
        d.changedFlag = 1.0f;
        // Every cached result rests on the polar, the ring tables too: left
        // current, the ring would go on showing the polar before the change.
        d.staleGoal = 1.0f;
        d.staleXc = 1.0f;
        d.staleBallastGoal = 1.0f;
        d.staleBallastXc = 1.0f;
        d.staleRing = 1.0f;
      }
      d.sinkTable[i] = sink;
      d.minSink = find_min_sink(d);
      break;
    }
  }
}

}  // namespace vx
