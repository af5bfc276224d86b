/*
 * Repeats the course or X-C simulation for nine ballasts on a shifted polar and shows the optimum
 * speed and time or distance of each. Results still valid for the current variationContext go
 * straight to the table; otherwise rows are written as the runs finish, then the table is redrawn
 * with its curves. The polar in FlightData is overwritten during the runs and put back at the end,
 * but the per-speed result tables are not.
 */
#include "crosscountry/ballast_variation.h"

#include <span>

#include "console/fields.h"
#include "console/fitted_plot.h"
#include "console/language.h"
#include "console/scales.h"
#include "console/units.h"
#include "console/number_format.h"
#include "console/parameter_panel.h"
#include "crosscountry/course_screen.h"
#include "crosscountry/simulation.h"
#include "crosscountry/xc_screen.h"
#include "model/polar.h"

namespace vx {

namespace {

bool for_course(const FlightData& d) { return d.variationContext == "b"; }

// Rows 1 to 9 run from 40 below the present ballast to 40 above it, with row 5 the present one: a
// ballast of 100 gives 60 for row 1 and 140 for row 9.
float row_ballast(const FlightData& d, int k) { return d.ballast + 10.0f * static_cast<float>(k) - 50.0f; }

void ballast_title_and_panel(Session& s, const std::string& spacing) {
  Display& screen = s.display();
  FlightData& d = s.data;
  screen.clear();
  screen.locate(1, 1);
  screen.print(tr(" VOLIREX") + format_fixed(4.0f, 1.0f, d.versionNumber) + spacing + tr("VARIATION DU BALLAST"));
  screen.new_line();
  draw_parameter_panel(screen, d, 2.0f);
  screen.locate(6, 1);
  screen.print(std::string(40, ' '));  // the panel's ballast line goes
  screen.new_line();
}

// No new_line follows the second header, so the cursor stays on row 15 and the first write_row
// lands on row 16.
void headers(Display& screen, const std::string& first, const std::string& second) {
  screen.locate(14, 45);
  screen.print(first);
  screen.locate(15, 45);
  screen.print(second);
}

// One row of the table on the row below the cursor; the stored values are
// formatted themselves and keep the rounding they are shown with.
void write_row(Display& screen, FlightData& d, int k) {
  screen.locate(screen.cursor_row() + 1, 45);
  float ballast = row_ballast(d, k);
  screen.print(format_quantity(Quantity::mass, 5.0f, 0.0f, ballast));
  // The optimum searches leave the speed at 0 when they find none; the stored result then comes
  // from entry 0 of its table and is not printed.
  if (d.ballastOptimumSpeed[k] == 0.0f) {
    screen.print(for_course(d) ? tr("  but inatteignable") : tr(" inatteignable"));
  } else if (for_course(d)) {
    screen.print(format_quantity(Quantity::speed, 13.0f, 1.0f, d.ballastOptimumSpeed[k]) + format_fixed(10.0f, 2.0f, d.ballastResult[k]));
  } else {
    screen.print(format_quantity(Quantity::speed, 12.0f, 1.0f, d.ballastOptimumSpeed[k]) + format_quantity(Quantity::distance, 11.0f, 2.0f, d.ballastResult[k]));
  }
}

struct RowWriter {
  Display& screen;
  FlightData& d;
};

void write_computed_row(void* context, int k) {
  auto* w = static_cast<RowWriter*>(context);
  write_row(w->screen, w->d, k);
}

Step back_to_summary(Session& s) {
  return go(for_course(s.data) ? course_summary_screen : xc_summary_screen);
}

Step show_table(Session& s) {
  Display& screen = s.display();
  FlightData& d = s.data;
  ballast_title_and_panel(s, "                 ");
  if (for_course(d))
    headers(screen, tr("ballast,  V optimum__  temps...."), headings_row({{unit_name(Quantity::mass), 5}, {unit_name(Quantity::speed), 16}, {tr("minutes"), 29}}));
  else
    headers(screen, tr("ballast,   V optimum_ distance...."), headings_row({{unit_name(Quantity::mass), 5}, {unit_name(Quantity::speed), 17}, {unit_name(Quantity::distance), 28}}));
  for (int k = 1; k <= 9; ++k) {
    d.ballastValues[k] = row_ballast(d, k);
    write_row(screen, d, k);
  }
  show_status_value(screen, tr("  taper une touche pour continuer"));
  plot_series_fitted(screen, d.ballastValues, d.ballastOptimumSpeed, 9, 0xFFFF);
  plot_series_fitted(screen, d.ballastValues, d.ballastResult, 9, 0x1111);
  s.platform.read_key();  // only dismisses the table
  return back_to_summary(s);
}

}  // namespace

void compute_ballast_variation(FlightData& d, OptimumResults& r, float slope, void (*row_done)(void*, int),
                               void* context) {
  const bool course = for_course(d);
  const int n = speed_points(d);
  // Each row shifts from these copies, not from the previous row's tables, or the shifts would add
  // up.
  d.speedBackup = d.speedTable;
  d.sinkBackup = d.sinkTable;
  d.minSink = find_min_sink(d);
  for (int k = 1; k <= 9; ++k) {
    const float bk = row_ballast(d, k);
    d.ballastValues[k] = bk;
    // The shift of a ballast change from the present polar, ballast itself untouched.
    const float dv = 0.5f * (bk - d.ballast) / 10.0f;
    // The polar slides along its best-glide tangent, which keeps the still-air best glide ratio.
    // Row 9 has 40 more ballast, so dv is 2.0 and dw twice the slope; row 5 gets 0 for both and
    // repeats the present polar.
    const float dw = dv * slope;
    for (int i = 1; i <= n; ++i) {
      d.speedTable[i] = d.speedBackup[i] + dv;
      // A sink of 0 marks a speed without polar data, which the simulations reject by that value;
      // shifting it would make it look flyable.
      d.sinkTable[i] = d.sinkBackup[i] != 0.0f ? d.sinkBackup[i] + dw : 0.0f;
    }
    if (course) {
      simulate_course_to_goal(d, nullptr);
      find_course_optimum(d, r);
    } else {
      simulate_xc_distance(d, nullptr);
      find_xc_optimum(d, r);
    }
    const int best = idx(r.optimumIndex);
    d.ballastOptimumSpeed[k] = r.optimumSpeed;
    d.ballastResult[k] = course ? d.flightTimeTable[best] : d.xcDistanceTable[best];
    if (row_done) row_done(context, k);
  }
  // The per-speed tables now hold a shifted polar's results.
  if (course) {
    // One set of row arrays serves both contexts, so filling it for the course makes the X-C rows
    // stale. The simulation has just cleared staleGoal, so it is raised again here.
    d.staleBallastGoal = 0.0f;
    d.staleBallastXc = 1.0f;
    d.staleGoal = 1.0f;
  } else {
    d.staleBallastXc = 0.0f;
    d.staleBallastGoal = 1.0f;
    d.staleXc = 1.0f;
  }
  d.speedTable = d.speedBackup;
  d.sinkTable = d.sinkBackup;
  // The simulations set minSink from the shifted polar, so it is found again once the tables are
  // restored.
  d.minSink = find_min_sink(d);
}

void plot_series_fitted(Display& display, const std::array<float, 10>& xs, const std::array<float, 10>& ys,
                        int n, std::uint16_t pattern) {
  const FittedWindow w = fit_graph_window(display, std::span<const float>(xs), std::span<const float>(ys), n);
  const float m = (w.graphTop - w.graphBottom) / 100.0f;
  for (int k = 1; k <= n; ++k) {
    display.line(xs[k], ys[k] - m, xs[k], ys[k] + m);
    // The last point has no successor: with n at 9, k + 1 would index past the ten-element arrays.
    if (k < n) display.line(xs[k], ys[k], xs[k + 1], ys[k + 1], pattern);
  }
}

Step ballast_variation_screen(Session& s) {
  FlightData& d = s.data;
  const bool course = for_course(d);
  if ((course && d.staleBallastGoal == 0.0f) || (!course && d.staleBallastXc == 0.0f)) return show_table(s);

  Display& screen = s.display();
  ballast_title_and_panel(s, "                   ");
  show_status_value(screen, tr(kMsgOneMoment));
  // The panel has just found the still-air best glide of the present polar:
  // its slope shifts every row, whatever the simulations do to it.
  const float slope = d.tangentSlope;
  if (course)
    headers(screen, tr("ballast   V optimum    temps"), headings_row({{unit_name(Quantity::mass), 5}, {unit_name(Quantity::speed), 16}, {tr("minutes"), 29}}));
  else
    headers(screen, tr("ballast   V optimum  distance"), headings_row({{unit_name(Quantity::mass), 4}, {unit_name(Quantity::speed), 17}, {unit_name(Quantity::distance), 28}}));
  RowWriter writer{screen, d};
  // Needs the cursor where headers left it. Afterwards s.optimum holds the optimum of row 9, not
  // of the present ballast.
  compute_ballast_variation(d, s.optimum, slope, write_computed_row, &writer);
  return show_table(s);
}

}  // namespace vx
