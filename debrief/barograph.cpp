#include "debrief/barograph.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/language.h"
#include "console/units.h"
#include "debrief/debrief_words.h"
#include "flightlog/fit.h"
#include "flightlog/report.h"
#include "platform/cp437.h"
#include "wing/units.h"

namespace vx::flightlog {

namespace {

// A4 across; the plot's box and the column of the day beside it, mm.
constexpr double kBaroWidth = 297.0, kBaroHeight = 210.0;
constexpr double kBaroLeft = 25.0, kBaroTop = 25.0, kBaroPlotWidth = 200.0, kBaroPlotHeight = 150.0;
constexpr double kBaroDayX = 235.0;
constexpr double kBaroHatch = 1.5;  // mm between the hatching lines of a thermal

// The unit's symbol ("ft/min"), the same in every language.
std::string unit_of(Quantity q) { return debrief_unit(q); }

// A figure in ft, ft/min or mph in the units shown, with its unit.
std::string with_unit(Quantity q, double imperial, int decimals) { return debrief_quantity(q, imperial, decimals); }

}  // namespace

Page barograph_page(const Debrief& d) {
  Page page;
  page.width = kBaroWidth;
  page.height = kBaroHeight;
  page.title = d.file + " - " + debrief_said(tr("barogramme"));
  if (d.profile.size() < 2) return page;
  const double t0 = d.profile.front().first, t1 = d.profile.back().first;
  double low = d.profile.front().second, high = low;
  for (const auto& [time, alt] : d.profile) {
    low = std::min(low, alt);
    high = std::max(high, alt);
  }
  // The altitude axis in steps of a round number of the unit shown.
  const double lowFt = low * kFeetPerMetre, highFt = high * kFeetPerMetre;
  const double span = std::max(1.0, static_cast<double>(to_shown(Quantity::altitude, static_cast<float>(highFt - lowFt))));
  const double step = std::pow(10.0, std::floor(std::log10(span / 4.0)));
  const double unit = step * (span / step > 20 ? 5.0 : span / step > 8 ? 2.0 : 1.0);
  const double bottom = std::floor(to_shown(Quantity::altitude, static_cast<float>(lowFt)) / unit) * unit;
  const double top = std::ceil(to_shown(Quantity::altitude, static_cast<float>(highFt)) / unit) * unit;
  auto x_of = [&](double time) { return kBaroLeft + kBaroPlotWidth * (time - t0) / std::max(t1 - t0, 1.0); };
  auto y_of = [&](double metres) {
    const double v = to_shown(Quantity::altitude, static_cast<float>(metres * kFeetPerMetre));
    return kBaroTop + kBaroPlotHeight * (1.0 - (v - bottom) / std::max(top - bottom, 1e-9));
  };

  page.texts.push_back({d.file, {kBaroLeft, 15.0}, PrintFont::sansBold, 12.0});
  // The box, the altitude ticks and the hours.
  const PagePoint corners[] = {{kBaroLeft, kBaroTop}, {kBaroLeft + kBaroPlotWidth, kBaroTop}, {kBaroLeft + kBaroPlotWidth, kBaroTop + kBaroPlotHeight},
                               {kBaroLeft, kBaroTop + kBaroPlotHeight}};
  for (int k = 0; k < 4; ++k) page.lines.push_back({corners[k], corners[(k + 1) % 4], 0.3});
  for (double v = bottom; v <= top + 1e-9; v += unit) {
    const double y = kBaroTop + kBaroPlotHeight * (1.0 - (v - bottom) / std::max(top - bottom, 1e-9));
    page.lines.push_back({{kBaroLeft - 2.0, y}, {kBaroLeft, y}, 0.2});
    page.labels.push_back({figure_text(v, 0), {kBaroLeft - 2.5, y}, -1.0, 0.0});
  }
  page.texts.push_back({unit_of(Quantity::altitude), {kBaroLeft - 12.0, kBaroTop - 3.0}, PrintFont::sans, 8.0});
  for (double h = std::ceil(t0 / 3600.0) * 3600.0; h <= t1; h += 3600.0) {
    page.lines.push_back({{x_of(h), kBaroTop + kBaroPlotHeight}, {x_of(h), kBaroTop + kBaroPlotHeight + 2.0}, 0.2});
    page.labels.push_back({clock_text(h).substr(0, 5), {x_of(h), kBaroTop + kBaroPlotHeight + 2.5}, 0.0, 1.0});
  }
  page.texts.push_back({"UTC", {kBaroLeft + kBaroPlotWidth - 8.0, kBaroTop + kBaroPlotHeight + 12.0}, PrintFont::sans, 8.0});

  // The thermals hatched from the floor to the trace, their climb above.
  for (const DebriefThermal& th : d.thermals) {
    // On the trace: between the profile's points about the time.
    auto alt_at = [&](double time) {
      const auto it = std::lower_bound(d.profile.begin(), d.profile.end(), time,
                                       [](const std::pair<double, double>& p, double t) { return p.first < t; });
      if (it == d.profile.end()) return d.profile.back().second;
      if (it == d.profile.begin() || !(it->first > (it - 1)->first)) return it->second;
      const auto& before = *(it - 1);
      return before.second + (it->second - before.second) * (time - before.first) / (it->first - before.first);
    };
    for (double x = x_of(th.start); x <= x_of(th.end); x += kBaroHatch) {
      const double time = t0 + (x - kBaroLeft) / kBaroPlotWidth * (t1 - t0);
      page.lines.push_back({{x, kBaroTop + kBaroPlotHeight}, {x, y_of(alt_at(time))}, 0.1});
    }
    // Over the middle of the climb, inside the box.
    page.labels.push_back({with_unit(Quantity::climb, th.climb * wing::kFpmPerMs, 0),
                           {0.5 * (x_of(th.start) + x_of(th.end)), std::max(y_of(th.exitAltitude) - 1.0, kBaroTop + 4.0)},
                           0.0, -1.0, 6.0});
  }
  // The trace.
  for (std::size_t k = 1; k < d.profile.size(); ++k)
    page.lines.push_back({{x_of(d.profile[k - 1].first), y_of(d.profile[k - 1].second)},
                          {x_of(d.profile[k].first), y_of(d.profile[k].second)}, 0.35});
  // Each glide: flown, and advised when judged, under its middle; one row
  // up for every other glide, so that short glides side by side stay apart.
  for (std::size_t k = 0; k < d.glides.size(); ++k) {
    const DebriefGlide& g = d.glides[k];
    const double x = 0.5 * (x_of(g.start) + x_of(g.end));
    std::string text = with_unit(Quantity::speed, g.airspeed * kMphPerMs, 0);
    if (g.judged) text += " / " + with_unit(Quantity::speed, g.advisedSpeed, 0) + (g.reachLimited ? "*" : "");
    page.labels.push_back({text, {x, kBaroTop + kBaroPlotHeight - (k % 2 ? 8.0 : 4.0)}, 0.0, -1.0, 6.0});
  }
  page.texts.push_back({debrief_said(tr(cp437("planés : vitesse volée / conseillée (* la vitesse qui atteint le thermique suivant)"))),
                        {kBaroLeft, kBaroTop + kBaroPlotHeight + 20.0}, PrintFont::sans, 8.0});

  // The day beside the plot.
  double y = kBaroTop + 4.0;
  auto line = [&](const std::string& name, const std::string& value) {
    page.texts.push_back({name, {kBaroDayX, y}, PrintFont::sansBold, 8.0});
    page.texts.push_back({value.empty() ? std::string("-") : value, {kBaroDayX, y + 4.0}, PrintFont::sans, 8.0});
    y += 11.0;
  };
  page.texts.push_back({debrief_said(tr(cp437("La journée"))), {kBaroDayX, kBaroTop - 3.0}, PrintFont::sansBold, 10.0});
  for (const DayRow& r : debrief_day_rows(d.day)) line(r.name, r.value);
  if (d.totals.known) {
    line(debrief_said(tr(cp437("minutes perdues en planés"))), figure_text(d.totals.minutesLostGliding, 1));
    line(debrief_said(tr("MacCready effectif")),
         d.totals.hasMacCready ? with_unit(Quantity::climb, d.totals.effectiveMacCready, 0) : "");
  }
  return page;
}

Page day_barograph_page(const DayDebrief& d) {
  Debrief first = d.flights.front();
  first.day = d.day;
  return barograph_page(first);
}

}  // namespace vx::flightlog
