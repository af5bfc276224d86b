#include "polar/polar_screen_keys.h"

#include "console/fields.h"
#include "console/language.h"
#include "console/units.h"
#include "console/number_format.h"
#include "console/prompts.h"
#include "frame/menu.h"
#include "model/file_bounds.h"
#include "model/polar.h"
#include "polar/ground_glide.h"
#include "polar/polar_plot.h"

namespace vx {

namespace {

constexpr char kCtrlB = 2;

// Rising air at least as strong as the glider's least sink leaves no glide
// to draw. The least sink is taken from the polar as it is now: on the first
// visit after a start nothing has computed it yet, and a rising wind handed
// over in the working file would be dropped against a stale 0.
void settle_vertical_wind(FlightData& d) {
  d.minSink = find_min_sink(d);
  if (!(d.polarWindVertical < -d.minSink)) d.polarWindVertical = 0.0f;
}

// The wing without ballast drawn over the screen, then the ballast put back.
// Both shifts pass through apply_ballast, so the stale flags are set and the
// table comes back up to the rounding of single values.
template <typename Overlay>
bool compare_without_ballast(FlightData& d, Overlay overlay) {
  if (d.ballast == 0.0f) return false;
  const float noted = d.ballast;
  apply_ballast(d, 0.0f);
  overlay();
  apply_ballast(d, noted);
  return true;
}

}  // namespace

Step polar_plot_keys(Session& s) {
  FlightData& d = s.data;
  Platform& p = s.platform;
  Display& screen = s.display();
  settle_vertical_wind(d);
  screen.clear();
  draw_polar_plot(screen, d, PlotForm::full);
  for (;;) {
    wait_key(p, d);
    switch (first_menu_key(d)) {
      case kEsc:
        // The best-glide results describe still air again.
        find_best_glide(d, 0.0f, 0.0f);
        return go(show_menu);
      case 'b':
        enter_ballast(p, d, 14.0f, 10.0f);
        return go(polar_plot_keys);
      case 'h':
        enter_polar_wind_horizontal(p, d);
        return go(polar_plot_keys);
      case 'v':
        enter_polar_wind_vertical(p, d);
        return go(polar_plot_keys);
      case 's':
      case kCtrlB:
        if (compare_without_ballast(d, [&] {
              find_best_glide(d, d.polarWindHorizontal, d.polarWindVertical);
              draw_polar_plot(screen, d, PlotForm::overlay);
            }))
          continue;
        p.beep();
        continue;
      default:
        p.beep();
    }
  }
}

Step ground_glide_keys(Session& s) {
  FlightData& d = s.data;
  Platform& p = s.platform;
  Display& screen = s.display();
  settle_vertical_wind(d);
  screen.clear();
  draw_ground_glide(screen, d, PlotForm::full);
  for (;;) {
    wait_key(p, d);
    switch (first_menu_key(d)) {
      case kEsc:
        return go(show_menu);
      case 'b':
        enter_ballast(p, d, 14.0f, 9.0f);
        return go(ground_glide_keys);
      case 's':
      case kCtrlB:
        if (compare_without_ballast(d, [&] { draw_ground_glide(screen, d, PlotForm::overlay); })) continue;
        p.beep();
        continue;
      case 'v':
        // This screen's own entry: no 5000 limit, and Esc puts the shown
        // value back instead of redrawing.
        for (;;) {
          show_status_value(screen, tr(" inscrire la vitesse VERTICALE du vent ( - descendant )  en") + unit_text(Quantity::climb));
          float v = read_number_field_value(p, 17.0f, 10.0f, 5.0f, -100000.0f);
          if (v == -100000.0f) {
            screen.locate(17, 10);
            screen.print(format_quantity_value(Quantity::climb, 5.0f, 0.0f, d.polarWindVertical));
            break;
          }
          v = from_shown(Quantity::climb, v);
          d.minSink = find_min_sink(d);
          if (v < -d.minSink && fits_data_file_after(d, [&](FlightData& t) { t.polarWindVertical = v; })) {
            d.polarWindVertical = v;
            return go(ground_glide_keys);
          }
          p.beep();
        }
        continue;
      default:
        p.beep();
    }
  }
}

}  // namespace vx
