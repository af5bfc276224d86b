/*
 * Sets a finished TaskAnswer out as text rows and places them inside a cut line on a single page.
 * All rows are built before anything is drawn, because their number gives the card its height. The
 * flight itself is read from the answer; the final glide's heights are worked out here by
 * final_glide_height_from. Leg k is described by entry k of the answer's legs, the route's legs,
 * the flight's legs and the plan's speeds together, and it ends at turnpoint k + 1, so these lists
 * must stay in step.
 */
#include "task/task_card.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "atmosphere/air_column.h"
#include "console/language.h"
#include "platform/cp437.h"

namespace vx::task {

namespace {

constexpr double kCardLeft = 30.0, kCardTop = 30.0;  // mm: the card's corner, clear of the ruler
constexpr double kCardWidth = 160.0;                 // mm
constexpr double kRowPoints = 8.0;
constexpr double kRowStep = 4.2;  // mm between rows
constexpr double kInner = 4.0;    // mm inside the cut line

// UTF-8 of a catalogue text (code page 437 both ways).
std::string utf8(const std::string& shown) { return cp437_to_utf8(shown); }

// A cell of `width` characters, right aligned (UTF-8 counted by characters).
std::string right(const std::string& s, std::size_t width) {
  std::size_t chars = 0;
  // Bytes of the form 10xxxxxx continue a character, so "é", two bytes long, counts as one column.
  for (unsigned char c : s) chars += (c & 0xC0) != 0x80;
  // A text already wider than its cell comes back whole: a figure is never cut, but it shifts the
  // rest of its row.
  return chars >= width ? s : std::string(width - chars, ' ') + s;
}
// Pads like right() but also cuts, so a long turnpoint name cannot move the columns after it.
std::string left(const std::string& s, std::size_t width) {
  std::size_t chars = 0;
  std::string out;
  for (unsigned char c : s) {
    // The cut falls only on a byte that starts a character; the continuation bytes of the last one
    // kept still go in.
    if ((c & 0xC0) != 0x80 && chars == width) break;
    chars += (c & 0xC0) != 0x80;
    out.push_back(static_cast<char>(c));
  }
  return chars >= width ? out : out + std::string(width - chars, ' ');
}
std::string figure(double v, int decimals) {
  char t[32];
  std::snprintf(t, sizeof t, "%.*f", decimals, v);
  // With no decimals -0.3 prints as "-0", which a calm leg's wind could show; it becomes "0".
  return std::string(t) == "-0" ? "0" : t;
}

}  // namespace

float final_glide_height_from(const TaskAnswer& a, const FlightData& d, std::size_t from, int j) {
  // Index 0 is not a point of the polar, and a sink of exactly 0 marks a point without data.
  if (j < 1 || j > speed_points(d) || d.sinkTable[j] == 0.0f) return -1.0f;
  // Sinks in the table are negative and the sinking air is a positive figure, so -400 less 100
  // gives -500 ft/min. A total of 0 or more never comes down and has no glide to measure.
  const float sink = d.sinkTable[j] - d.sinkBetweenThermals;
  if (sink >= 0.0f) return -1.0f;
  // With the air model on, the ground covered per foot depends on the height, so the legs must be
  // taken from the goal backwards, each starting from the height the next one needs. Without it
  // each leg has a fixed slope and the order does not matter.
  if (d.air.on) {
    // Through the air: back from the goal, leg by leg, each in its own wind.
    double z = a.goalHeight + a.reserve;
    // The test comes before the decrement, so the unsigned p stops after leg `from`, even when
    // that is 0.
    for (std::size_t p = a.legs.size(); p-- > from;) {
      const LegWind& w = a.legs[p].wind;
      // Crab's false asks for a plain glide, which holds the leg's crosswind alone, without making
      // good the drift of a climb.
      const AirColumn air(d, w.tailwind, d.thermalLift, d.sinkBetweenThermals, 0.0, std::max(d.cloudBase, 1.0f),
                          kAirBand, Crab{w.crosswind, false});
      if (!air.glides(j)) return -1.0f;
      // ground_sum gives the ground a glide from z down to 0 would cover; adding the leg's length
      // and asking for the height with that larger sum gives the height at the leg's start.
      const std::optional<double> top = air.height_where(j, 0.0, air.ground_sum(j, 0.0, z) + a.legs[p].distance);
      if (!top) return -1.0f;
      z = *top;
    }
    return checked(static_cast<float>(z));
  }
  float height = a.goalHeight + a.reserve;
  for (std::size_t p = from; p < a.legs.size(); ++p) {
    const float ground = track_ground_speed(d.speedTable[j], a.legs[p].wind);
    // Also catches the -1 of a crosswind the wing cannot hold.
    if (!(ground > 0.0f)) return -1.0f;
    // Feet per minute times 60 over mph is feet per mile: sinking 400 ft/min at 40 mph over the
    // ground costs 600 ft a mile, so 3000 ft for 5 miles.
    height += -60.0f * sink / ground * a.legs[p].distance;
  }
  return height;
}

TaskCardPrint layout_task_card(const TaskAnswer& a, const FlightData& d, Paper paper, const UnitChoice& u) {
  TaskCardPrint out;
  Page& page = out.page;
  page.width = paper == Paper::a4 ? 210.0 : 8.5 * kMmPerInch;
  page.height = paper == Paper::a4 ? 297.0 : 11.0 * kMmPerInch;
  page.title = utf8(tr(cp437("Carte de manche")));
  const float sf = unit_factor(u.speed), af = unit_factor(u.altitude), df = unit_factor(u.distance);
  const std::string su = unit_symbol(u.speed), au = unit_symbol(u.altitude), du = unit_symbol(u.distance);
  const TaskFlight& f = a.plan.flight;
  // The route is in metres while the unit factors start from miles. f.stoppedAt is in miles
  // already and must not pass through here.
  const auto miles = [](double metres) { return metres / kMetresPerMile; };

  std::vector<std::string>& rows = out.rows;
  rows.push_back("VOLIREX  " + utf8(tr(cp437("Carte de manche"))) + "  " + figure(miles(a.route.optimised) * df, 1) + " " + du +
                 "  (" + utf8(tr(cp437("centres"))) + " " + figure(miles(a.route.centres) * df, 1) + ")");
  rows.push_back(utf8(tr(cp437("vent du"))) + " " + figure(a.windFrom, 0) + "\u00B0 " + figure(a.windSpeed * sf, 0) + " " + su +
                 "  " + utf8(tr(cp437("départ"))) + " " + clock_text(a.start) + " UTC  " + utf8(tr(cp437("réserve"))) + " " +
                 figure(a.reserve * af, 0) + " " + au);
  rows.push_back("");
  rows.push_back(left(utf8(tr(cp437("balise"))), 12) + right(utf8(tr(cp437("cap"))), 5) + right(utf8(tr(cp437("dist."))), 7) +
                 right(utf8(tr(cp437("cumul"))), 7) + right(utf8(tr(cp437("face"))), 6) + right(utf8(tr(cp437("travers"))), 8) +
                 right(utf8(tr(cp437("vitesse"))), 8) + right("min", 6) + right(utf8(tr(cp437("heure"))), 7));
  rows.push_back(left("", 12) + right("\u00B0", 5) + right(du, 7) + right(du, 7) + right(su, 6) + right(su, 8) +
                 right(su, 8) + right("", 6) + right("UTC", 7));
  for (std::size_t k = 0; k < a.legs.size(); ++k) {
    const RouteLeg& r = a.route.legs[k];
    const LegPassage& p = f.legs[k];
    // Passage times run from the start of the flight, so a leg's minutes are the difference:
    // passages at 20 and 35 give 15.
    const float before = k == 0 ? 0.0f : f.legs[k - 1].time;
    // The wind column shows headwind, hence the changed sign: 10 from behind prints as -10. The
    // crosswind is printed without its side.
    rows.push_back(left(a.task.turnpoints[k + 1].name, 12) + right(figure(r.bearing, 0), 5) +
                   right(figure(miles(r.distance) * df, 1), 7) + right(figure(miles(r.cumulative) * df, 1), 7) +
                   right(figure(-a.legs[k].wind.tailwind * sf, 0), 6) +
                   right(figure(std::fabs(a.legs[k].wind.crosswind) * sf, 0), 8) +
                   right(figure(d.speedTable[a.plan.speeds[k]] * sf, 0), 8) +
                   right(p.reached ? figure(p.time - before, 0) : "-", 6) +
                   right(p.reached ? clock_text(a.start + p.time) : "-", 7));
  }
  rows.push_back("");
  if (f.reachable) {
    rows.push_back(utf8(tr(cp437("but en"))) + " " + figure(f.time, 0) + " min  " + clock_text(a.start + f.time) + " UTC");
  } else {
    rows.push_back(utf8(tr(cp437("but hors d'atteinte : arrêt à"))) + " " + figure(f.stoppedAt * df, 1) + " " + du);
  }
  // The final glide's heights over the takeoff from the last turnpoints,
  // at the plan's final-glide speed (or the last leg's without one).
  int j = a.plan.speeds.back();
  // The match is exact; when no table speed equals the final one, j keeps the last leg's index.
  for (int i = 1; i <= speed_points(d); ++i)
    if (f.finalSpeed != 0.0f && d.speedTable[i] == f.finalSpeed) j = i;
  rows.push_back(utf8(tr(cp437("FINALE à"))) + " " + figure(d.speedTable[j] * sf, 0) + " " + su + " : " +
                 utf8(tr(cp437("hauteur sur le décollage"))) + " (" + au + ")");
  const std::size_t n = a.legs.size();
  // The last three legs' starting points: with 5 legs, turnpoints 2, 3 and 4. The test on n keeps
  // the unsigned subtraction from wrapping on a short task.
  for (std::size_t from = n > 3 ? n - 3 : 0; from < n; ++from) {
    const float h = final_glide_height_from(a, d, from, j);
    rows.push_back("  " + left(a.task.turnpoints[from].name, 12) + right(h >= 0.0f ? figure(h * af, 0) : "-", 8));
  }

  // The card: a cut line round its rows, in the fixed-width font.
  const double height = 2.0 * kInner + kRowStep * static_cast<double>(rows.size());
  const PagePoint corners[] = {{kCardLeft, kCardTop},
                               {kCardLeft + kCardWidth, kCardTop},
                               {kCardLeft + kCardWidth, kCardTop + height},
                               {kCardLeft, kCardTop + height}};
  for (int c = 0; c < 4; ++c) page.lines.push_back({corners[c], corners[(c + 1) % 4], kThinStroke, true});
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // A blank row draws nothing but keeps its place in the spacing.
    if (rows[r].empty()) continue;
    // The heading is recognised by its opening words, so they must stay the same as where that row
    // is built.
    const bool title = r == 0 || rows[r].rfind(utf8(tr(cp437("FINALE à"))), 0) == 0;
    // The first row lands at 30 + 4 + 4.2 - 1 = 37.2 mm, each later one 4.2 mm further.
    page.texts.push_back({rows[r], {kCardLeft + kInner, kCardTop + kInner + kRowStep * static_cast<double>(r + 1) - 1.0},
                          title ? PrintFont::sansBold : PrintFont::mono, kRowPoints});
  }
  return out;
}

}  // namespace vx::task
