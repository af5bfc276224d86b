/*
 * Draws one debrief as a page of lines and texts, placed in millimetres with y growing downward.
 * The profile's times and altitudes first fix the two axes; x_of and y_of then place the trace,
 * the hatched thermals and the glide speeds on them. Altitudes come in metres, pass through feet
 * and end in the unit shown, which is also the unit of the ticks. The day's column is written
 * beside the plot, top to bottom, by moving one shared y.
 */
#include "flightlog/barograph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/units.h"
#include "flightlog/fit.h"
#include "wing/units.h"

namespace vx::flightlog {

namespace {

constexpr double kFtPerM = 1.0 / 0.3048;
constexpr double kMphPerMs = 3600.0 / 1609.344;
// A4 across; the plot's box and the column of the day beside it, mm.
constexpr double kWidth = 297.0, kHeight = 210.0;
// The box ends at x = 225 and y = 175, which leaves 10 mm before the day's column and 35 mm below
// for the hours and the legend.
constexpr double kLeft = 25.0, kTop = 25.0, kPlotWidth = 200.0, kPlotHeight = 150.0;
constexpr double kDayX = 235.0;
constexpr double kHatch = 1.5;  // mm between the hatching lines of a thermal

std::string figure(double v, int decimals) {
  char b[48];
  std::snprintf(b, sizeof b, "%.*f", decimals, v);
  return b;
}

// The unit's symbol ("ft/min"), the same in every language.
std::string symbol(Quantity q) { return unit_symbol(units().of(q)); }

// A figure in ft, ft/min or mph in the units shown, with its unit.
std::string shown(Quantity q, double imperial, int decimals) {
  return figure(to_shown(q, static_cast<float>(imperial)), shown_decimals(q, decimals)) + " " + symbol(q);
}

}  // namespace

Page barograph_page(const Debrief& d) {
  Page page;
  page.width = kWidth;
  page.height = kHeight;
  page.title = d.file + " - barograph";
  // Without two points there is no span to scale, and front() and back() below need a profile that
  // is not empty; the page keeps its size and title.
  if (d.profile.size() < 2) return page;
  const double t0 = d.profile.front().first, t1 = d.profile.back().first;
  double low = d.profile.front().second, high = low;
  for (const auto& [time, alt] : d.profile) {
    low = std::min(low, alt);
    high = std::max(high, alt);
  }
  // The altitude axis in steps of a round number of the unit shown.
  const double lowFt = low * kFtPerM, highFt = high * kFtPerM;
  // At least 1, so that a flat trace still gives log10 a positive number.
  const double span = std::max(1.0, static_cast<double>(to_shown(Quantity::altitude, static_cast<float>(highFt - lowFt))));
  // The power of ten at or below a quarter of the span, so the span is 4 to 40 steps; the factor
  // 1, 2 or 5 then brings it to 4 to 10 units. A span of 3000 gives a step of 100, 30 steps, and
  // so a unit of 500.
  const double step = std::pow(10.0, std::floor(std::log10(span / 4.0)));
  const double unit = step * (span / step > 20 ? 5.0 : span / step > 8 ? 2.0 : 1.0);
  // Rounded outward to whole units so the trace stays inside the box: with a unit of 500, 1234 to
  // 4234 becomes 1000 to 4500.
  const double bottom = std::floor(to_shown(Quantity::altitude, static_cast<float>(lowFt)) / unit) * unit;
  const double top = std::ceil(to_shown(Quantity::altitude, static_cast<float>(highFt)) / unit) * unit;
  auto x_of = [&](double time) { return kLeft + kPlotWidth * (time - t0) / std::max(t1 - t0, 1.0); };
  auto y_of = [&](double metres) {
    const double v = to_shown(Quantity::altitude, static_cast<float>(metres * kFtPerM));
    return kTop + kPlotHeight * (1.0 - (v - bottom) / std::max(top - bottom, 1e-9));
  };

  page.texts.push_back({d.file, {kLeft, 15.0}, PrintFont::sansBold, 12.0});
  // The box, the altitude ticks and the hours.
  const PagePoint corners[] = {{kLeft, kTop}, {kLeft + kPlotWidth, kTop}, {kLeft + kPlotWidth, kTop + kPlotHeight},
                               {kLeft, kTop + kPlotHeight}};
  for (int k = 0; k < 4; ++k) page.lines.push_back({corners[k], corners[(k + 1) % 4], 0.3});
  // The small margin keeps the top tick when repeated additions of a fractional unit land just
  // above it.
  for (double v = bottom; v <= top + 1e-9; v += unit) {
    const double y = kTop + kPlotHeight * (1.0 - (v - bottom) / std::max(top - bottom, 1e-9));
    page.lines.push_back({{kLeft - 2.0, y}, {kLeft, y}, 0.2});
    page.labels.push_back({figure(v, 0), {kLeft - 2.5, y}, -1.0, 0.0});
  }
  page.texts.push_back({symbol(Quantity::altitude), {kLeft - 12.0, kTop - 3.0}, PrintFont::sans, 8.0});
  // Whole hours only: a trace from 10:15 starts its ticks at 11:00, and one that crosses no hour
  // has none.
  for (double h = std::ceil(t0 / 3600.0) * 3600.0; h <= t1; h += 3600.0) {
    page.lines.push_back({{x_of(h), kTop + kPlotHeight}, {x_of(h), kTop + kPlotHeight + 2.0}, 0.2});
    page.labels.push_back({clock_text(h).substr(0, 5), {x_of(h), kTop + kPlotHeight + 2.5}, 0.0, 1.0});
  }
  page.texts.push_back({"UTC", {kLeft + kPlotWidth - 8.0, kTop + kPlotHeight + 12.0}, PrintFont::sans, 8.0});

  // The thermals hatched from the floor to the trace, their climb above.
  for (const DebriefThermal& th : d.thermals) {
    // The altitude of the first point at or after the time, without interpolation; the binary
    // search needs the profile in time order.
    auto alt_at = [&](double time) {
      const auto it = std::lower_bound(d.profile.begin(), d.profile.end(), time,
                                       [](const std::pair<double, double>& p, double t) { return p.first < t; });
      return it == d.profile.end() ? d.profile.back().second : it->second;
    };
    for (double x = x_of(th.start); x <= x_of(th.end); x += kHatch) {
      // x_of turned round. Over a flight of 18000 s a millimetre is 90 s, so the hatching samples
      // the trace every 135 s.
      const double time = t0 + (x - kLeft) / kPlotWidth * (t1 - t0);
      page.lines.push_back({{x, kTop + kPlotHeight}, {x, y_of(alt_at(time))}, 0.1});
    }
    page.labels.push_back({shown(Quantity::climb, th.climb * wing::kFpmPerMs, 0),
                           {0.5 * (x_of(th.start) + x_of(th.end)), y_of(th.exitAltitude) - 1.0}, 0.0, -1.0, 6.0});
  }
  // The trace.
  for (std::size_t k = 1; k < d.profile.size(); ++k)
    page.lines.push_back({{x_of(d.profile[k - 1].first), y_of(d.profile[k - 1].second)},
                          {x_of(d.profile[k].first), y_of(d.profile[k].second)}, 0.35});
  // Each glide: flown, and advised when judged, under its middle.
  for (const DebriefGlide& g : d.glides) {
    const double x = 0.5 * (x_of(g.start) + x_of(g.end));
    // The airspeed is held in m/s and needs the factor; the advised speed is in mph already.
    std::string text = shown(Quantity::speed, g.airspeed * kMphPerMs, 0);
    if (g.judged) text += " / " + shown(Quantity::speed, g.advisedSpeed, 0) + (g.reachLimited ? "*" : "");
    page.labels.push_back({text, {x, kTop + kPlotHeight - 4.0}, 0.0, -1.0, 6.0});
  }
  page.texts.push_back({"glides: speed flown / advised (* the speed that reaches the next thermal)",
                        {kLeft, kTop + kPlotHeight + 20.0}, PrintFont::sans, 8.0});

  // The day beside the plot.
  double y = kTop + 4.0;
  // Each call writes a name, its figure 4 mm lower, and moves y down 11 mm, so the order of the
  // calls is the order on the page.
  auto line = [&](const std::string& name, const DayFigure& f, Quantity q, double decimals) {
    page.texts.push_back({name, {kDayX, y}, PrintFont::sansBold, 8.0});
    page.texts.push_back({f.known ? shown(q, f.value, static_cast<int>(decimals)) : std::string("-"), {kDayX, y + 4.0},
                          PrintFont::sans, 8.0});
    y += 11.0;
  };
  page.texts.push_back({"The day", {kDayX, kTop - 3.0}, PrintFont::sansBold, 10.0});
  line("thermal lift", d.day.thermalLift, Quantity::climb, 0);
  line("climb", d.day.climb, Quantity::climb, 0);
  line("cloud base above takeoff", d.day.cloudBase, Quantity::altitude, 0);
  line("thermal spacing", d.day.thermalSpacing, Quantity::distance, 1);
  line("sink between thermals", d.day.sinkBetweenThermals, Quantity::climb, 0);
  line("wind speed", d.day.windSpeed, Quantity::speed, 0);
  page.texts.push_back({"wind from", {kDayX, y}, PrintFont::sansBold, 8.0});
  page.texts.push_back({d.day.windFrom.known ? figure(d.day.windFrom.value, 0) + " deg" : std::string("-"),
                        {kDayX, y + 4.0}, PrintFont::sans, 8.0});
  y += 11.0;
  if (d.totals.known) {
    page.texts.push_back({"minutes lost gliding", {kDayX, y}, PrintFont::sansBold, 8.0});
    page.texts.push_back({figure(d.totals.minutesLostGliding, 1), {kDayX, y + 4.0}, PrintFont::sans, 8.0});
    y += 11.0;
    page.texts.push_back({"effective MacCready", {kDayX, y}, PrintFont::sansBold, 8.0});
    page.texts.push_back({d.totals.hasMacCready ? shown(Quantity::climb, d.totals.effectiveMacCready, 0) : "-",
                          {kDayX, y + 4.0}, PrintFont::sans, 8.0});
  }
  return page;
}

}  // namespace vx::flightlog
