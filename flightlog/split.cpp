#include "flightlog/split.h"

#include <algorithm>
#include <cmath>

namespace vx::flightlog {

// The chords of a track: the velocity from fix j to fix j + span, placed at
// its middle time; none across a gap.
struct TrackChords {
  std::size_t span = 1;
  double leastCircle = kLeastTurnCircle;  // m/s, least_turn_circle of the chords' time
  std::vector<float> vx, vy;  // m/s; both 0 where there is no chord
  bool valid(std::size_t j) const { return j < vx.size() && (vx[j] != 0.0f || vy[j] != 0.0f); }
};

namespace {

constexpr double kEarthRadius = 6371000.0;  // m, the mean radius
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

double wrap_degrees(double d) {
  while (d > 180.0) d -= 360.0;
  while (d <= -180.0) d += 360.0;
  return d;
}

// The velocity between two points, m/s; false when they are the same time.
bool velocity(const TrackPoint& a, const TrackPoint& b, double& vx, double& vy) {
  const double dt = b.time - a.time;
  if (!(dt > 0.0)) return false;
  displacement(a, b, vx, vy);
  vx /= dt;
  vy /= dt;
  return true;
}

// Compass degrees of a velocity east and north.
double bearing(double east, double north) { return std::atan2(east, north) / kRad; }


// Kåsa's centre and radius of circle_fit; false when the points fix no circle.
bool kasa_centre(const std::vector<double>& vx, const std::vector<double>& vy, double& east, double& north,
                 double& radius) {
  const std::size_t n = vx.size();
  if (n < 3) return false;
  // Centred on the mean for a well-conditioned system.
  double mx = 0.0, my = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    mx += vx[k];
    my += vy[k];
  }
  mx /= n;
  my /= n;
  double suu = 0, suv = 0, svv = 0, suz = 0, svz = 0, sz = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const double u = vx[k] - mx, v = vy[k] - my, z = u * u + v * v;
    suu += u * u;
    suv += u * v;
    svv += v * v;
    suz += u * z;
    svz += v * z;
    sz += z;
  }
  // With centred data the constant term separates: z = A u + B v + C, C = mean z.
  const double det = suu * svv - suv * suv;
  if (!(det > 1e-9 * (suu + svv) * (suu + svv)) || !(det > 0.0)) return false;
  const double A = (suz * svv - svz * suv) / det;
  const double B = (svz * suu - suz * suv) / det;
  const double C = sz / n;
  const double cu = A / 2.0, cv = B / 2.0;
  const double r2 = C + cu * cu + cv * cv;
  if (!(r2 > 0.0)) return false;
  east = mx + cu;
  north = my + cv;
  radius = std::sqrt(r2);
  return true;
}

// The RMS distance of the points from a circle.
double circle_residual(const std::vector<double>& vx, const std::vector<double>& vy, double east, double north,
                       double radius) {
  double ss = 0.0;
  for (std::size_t k = 0; k < vx.size(); ++k) {
    const double d = std::hypot(vx[k] - east, vy[k] - north) - radius;
    ss += d * d;
  }
  return std::sqrt(ss / vx.size());
}

// The steps of the air's heading along chords [a, b] under a wind, degrees,
// each in (-180, 180]; a chord about as fast as the wind has no heading and
// steps 0.
double air_step(const TrackChords& c, std::size_t j, double we, double wn) {
  const double ax0 = c.vx[j - 1] - we, ay0 = c.vy[j - 1] - wn, ax1 = c.vx[j] - we, ay1 = c.vy[j] - wn;
  if (std::hypot(ax0, ay0) < 0.5 * kLeastTurnCircle || std::hypot(ax1, ay1) < 0.5 * kLeastTurnCircle) return 0.0;
  return wrap_degrees(bearing(ax1, ay1) - bearing(ax0, ay0));
}

// A circle through the chords [a, b]: its centre (the wind), radius and how
// far the chords go round it, one way (found only when chords_circle says so).
struct Circle {
  double east = 0.0, north = 0.0, radius = 0.0, residual = 0.0;
  double degrees = 0.0;  // signed, positive clockwise
};

bool chords_circle(const TrackChords& c, std::size_t a, std::size_t b, double leastDegrees, Circle& k,
                   std::vector<double>& ux, std::vector<double>& uy) {
  ux.clear();
  uy.clear();
  for (std::size_t j = a; j <= b; ++j) {
    if (!c.valid(j)) continue;
    ux.push_back(c.vx[j]);
    uy.push_back(c.vy[j]);
  }
  // The circle's own bounds first: most stretches are glides, whose
  // velocities fix no circle, and need no bearings.
  if (kasa_centre(ux, uy, k.east, k.north, k.radius) && std::isfinite(k.east) && std::isfinite(k.north) &&
      k.radius >= c.leastCircle && k.radius < 60.0 &&
      (k.residual = circle_residual(ux, uy, k.east, k.north, k.radius)) <= kTurnFollowed * k.radius) {
    double sum = 0.0, plus = 0.0, minus = 0.0;
    double before = bearing(ux[0] - k.east, uy[0] - k.north);
    for (std::size_t m = 1; m < ux.size(); ++m) {
      const double here = bearing(ux[m] - k.east, uy[m] - k.north);
      const double step = wrap_degrees(here - before);
      before = here;
      sum += step;
      if (step > kTurningStep) plus += step;
      if (step < -kTurningStep) minus -= step;
    }
    k.degrees = sum;
    const double way = sum > 0.0 ? plus : minus, other = sum > 0.0 ? minus : plus;
    if (std::fabs(sum) >= leastDegrees && way >= kOneWay * (way + other)) return true;
  }
  // A turn of about twice the chords' time leaves them opposite, to and fro
  // about the wind: no circle to fit, and no telling which way it turns.
  if (ux.size() < 3) return false;
  double mx = 0.0, my = 0.0;
  for (std::size_t m = 0; m < ux.size(); ++m) {
    mx += ux[m] / ux.size();
    my += uy[m] / ux.size();
  }
  // The steps about the mean, given up as soon as too few could be opposite.
  const std::size_t steps = ux.size() - 1;
  const double needed = kOneWay * static_cast<double>(steps);
  double opposite = 0.0, degrees = 0.0;
  double before = bearing(ux[0] - mx, uy[0] - my);
  for (std::size_t m = 1; m < ux.size(); ++m) {
    const double here = bearing(ux[m] - mx, uy[m] - my);
    const double step = std::fabs(wrap_degrees(here - before));
    before = here;
    degrees += step;
    if (step >= kOppositeStep) ++opposite;
    if (opposite + static_cast<double>(steps - m) < needed) return false;
  }
  if (!(degrees >= leastDegrees)) return false;
  double radius = 0.0;
  for (std::size_t m = 0; m < ux.size(); ++m) radius += std::hypot(ux[m] - mx, uy[m] - my) / ux.size();
  double ss = 0.0;
  for (std::size_t m = 0; m < ux.size(); ++m) {
    const double d = std::hypot(ux[m] - mx, uy[m] - my) - radius;
    ss += d * d;
  }
  k = Circle{mx, my, radius, std::sqrt(ss / ux.size()), degrees};
  return opposite >= needed && radius >= c.leastCircle && k.residual <= kTurnFollowed * radius && radius < 60.0;
}

// The least step between chords `seconds` apart that goes on turning: the
// circling rate, but no more than kAliasedStep, as a turn of 9 s logged every
// 8 s shows 40 degrees a fix.
double least_turn(double seconds) { return std::min(kCirclingRate * seconds, kAliasedStep); }

// The turn of a step of the air's heading in a phase's direction, degrees:
// a step against it counts nothing, but a half turn between chords counts
// whichever way it shows.
double turned(double step, int direction) {
  const double d = direction * step;
  if (d >= 0.0) return d;
  return d <= -kOppositeStep ? 360.0 + d : 0.0;
}

// The wind of one or more full turns on chords [a, b]: the circle's centre,
// and the speed flown from its radius, a chord through a turn being shorter
// than the path by sin(x)/x of half the turn between its ends.
bool turn_wind(const std::vector<TrackPoint>& t, const TrackChords& c, std::size_t a, std::size_t b, double degrees,
               std::vector<double>& ux, std::vector<double>& uy, WindEstimate& w) {
  // The turn was counted under the phase's wind; about its own centre it may
  // come a little short.
  Circle k;
  if (!chords_circle(c, a, b, 300.0, k, ux, uy)) return false;
  const double from = t[a].time, to = t[b + c.span].time;
  double alt = 0.0;
  for (std::size_t i = a; i <= b + c.span; ++i) alt += t[i].altitude;
  w.time = 0.5 * (from + to);
  w.altitude = alt / static_cast<double>(b + c.span - a + 1);
  w.east = k.east;
  w.north = k.north;
  w.residual = k.residual;
  // Half the turn between a chord's ends, in radians, as the chords see it.
  const double chordSeconds = (to - from) / static_cast<double>(b - a + c.span) * static_cast<double>(c.span);
  const double half = 0.5 * std::fabs(degrees) * kRad * chordSeconds / std::max(to - from - chordSeconds, 1e-9);
  w.airspeed = half > 1e-6 && half < 0.5 * kPi ? k.radius * half / std::sin(half) : k.radius;
  return true;
}

}  // namespace

double least_turn_circle(double chordSeconds) {
  const double half = std::min(kPi, kPi * chordSeconds / kShortestTurn);
  const double shortened = half > 1e-9 ? std::sin(half) / half : 1.0;
  return std::max(kLeastTurnCircle, kLeastTurnAirspeed * shortened);
}

void displacement(const TrackPoint& from, const TrackPoint& to, double& east, double& north) {
  const double midLat = 0.5 * (from.lat + to.lat) * kRad;
  east = (to.lon - from.lon) * kRad * kEarthRadius * std::cos(midLat);
  north = (to.lat - from.lat) * kRad * kEarthRadius;
}

bool circle_fit(const std::vector<double>& vx, const std::vector<double>& vy, double& east, double& north,
                double& radius, double& residual) {
  if (!kasa_centre(vx, vy, east, north, radius)) return false;
  residual = circle_residual(vx, vy, east, north, radius);
  return std::isfinite(east) && std::isfinite(north);
}

// What a split works in beside the split itself.
struct SplitWork {
  std::vector<double> steps;
  TrackChords chords;
  std::vector<float> step;
  std::vector<char> circling, kind;
  std::vector<WindEstimate> found;
  std::vector<double> ux, uy, runSteps;
};

namespace {

// The split of a log into `s`, every vector's room, and that of `w`, kept.
void split_into(const Log& log, Split& s, SplitWork& w) {
  std::vector<TrackPoint>& t = s.track;
  const std::size_t n = log.fixes.size();
  t.assign(n, TrackPoint{});
  s.interval = Split{}.interval;
  s.circling.clear();
  s.glides.clear();
  s.winds.clear();
  for (std::size_t i = 0; i < n; ++i) {
    const Fix& f = log.fixes[i];
    t[i].time = f.time;
    t[i].lat = f.lat;
    t[i].lon = f.lon;
    t[i].altitude = static_cast<float>(f.altitude);
  }
  if (n < 2) return;
  // A break before fix i: too long a wait for the track to go on through it.
  auto joined = [&](std::size_t i) { return t[i].time - t[i - 1].time <= kLargestGap; };

  // The typical interval: the median step, of at most some thousands of them.
  {
    std::vector<double>& steps = w.steps;
    steps.clear();
    const std::size_t stride = std::max<std::size_t>(1, n / 4096);
    for (std::size_t i = 1; i < n; i += stride)
      if (joined(i)) steps.push_back(t[i].time - t[i - 1].time);
    if (!steps.empty()) {
      std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
      s.interval = steps[steps.size() / 2];
    }
  }

  // Each fix's ground velocity over the fixes either side.
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t a = i > 0 && joined(i) ? i - 1 : i, b = i + 1 < n && joined(i + 1) ? i + 1 : i;
    double vx, vy;
    if (a != b && velocity(t[a], t[b], vx, vy)) {
      t[i].vx = static_cast<float>(vx);
      t[i].vy = static_cast<float>(vy);
    }
  }

  TrackChords& c = w.chords;
  c.span = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(kChordSeconds / s.interval)));
  c.leastCircle = least_turn_circle(static_cast<double>(c.span) * s.interval);
  const std::size_t chords = n > c.span ? n - c.span : 0;
  c.vx.assign(chords, 0.0f);
  c.vy.assign(chords, 0.0f);
  {
    std::size_t lastGap = 0;  // the latest fix with a break before it
    for (std::size_t j = 0; j < chords; ++j) {
      // No break within (j, j + span].
      for (std::size_t i = std::max(lastGap + 1, j + 1); i <= j + c.span; ++i)
        if (!joined(i)) lastGap = i;
      if (lastGap > j) continue;
      double vx, vy;
      if (velocity(t[j], t[j + c.span], vx, vy) && (vx != 0.0 || vy != 0.0)) {
        c.vx[j] = static_cast<float>(vx);
        c.vy[j] = static_cast<float>(vy);
      }
    }
  }
  auto chord_time = [&](std::size_t j) { return 0.5 * (t[j].time + t[j + c.span].time); };

  // The turn of the track over the ground, for straight flight: the sum of
  // the steps of heading between chords within the window about each fix.
  {
    std::vector<float>& step = w.step;
    step.assign(chords, 0.0f);
    // Each chord's heading once, carried to the next step.
    bool headed = false;
    double before = 0.0;
    for (std::size_t j = 0; j < chords; ++j) {
      const bool here = c.valid(j) && std::hypot(c.vx[j], c.vy[j]) > 1.0;
      const double heading = here ? bearing(c.vx[j], c.vy[j]) : 0.0;
      if (here && headed) step[j] = static_cast<float>(wrap_degrees(heading - before));
      headed = here;
      before = heading;
    }
    std::size_t lo = 0, hi = 0;  // chords (lo, hi] summed
    double sum = 0.0;
    for (std::size_t i = 0; i < n && chords > 0; ++i) {
      while (hi + 1 < chords && chord_time(hi + 1) <= t[i].time + kTurnHalfWindow) sum += step[++hi];
      while (lo < hi && chord_time(lo) < t[i].time - kTurnHalfWindow) sum -= step[++lo];
      if (hi > lo) t[i].turnRate = static_cast<float>(sum / (chord_time(hi) - chord_time(lo)));
    }
  }

  // The flight: from a minute after the first movement to a minute before the
  // last. A log that begins or ends in the air (a flight cut in two, a logger
  // started late) has no ground at that end, and loses nothing there.
  double start = 0.0, end = -1.0;
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (std::hypot(t[i].vx, t[i].vy) <= kMovingSpeed) continue;
    if (!any) start = t[i].time;
    end = t[i].time;
    any = true;
  }
  if (n > 0 && std::hypot(t.front().vx, t.front().vy) <= kMovingSpeed) start += kGroundMargin;
  if (n > 0 && std::hypot(t.back().vx, t.back().vy) <= kMovingSpeed) end -= kGroundMargin;

  // Stretches of the track tried for a circle, a quarter of their length
  // apart; the chords of each that is one circle are circling.
  std::vector<char>& circling = w.circling;
  circling.assign(chords, 0);
  std::vector<WindEstimate>& found = w.found;  // each circling stretch's centre, in time order
  found.clear();
  std::vector<double>& ux = w.ux;
  std::vector<double>& uy = w.uy;
  const double window = std::max(kCirclingWindow, kCirclingChords * c.span * s.interval);
  {
    std::size_t a = 0;
    while (a < chords) {
      if (!c.valid(a)) {
        ++a;
        continue;
      }
      std::size_t b = a;
      while (b + 1 < chords && c.valid(b + 1) && chord_time(b + 1) < chord_time(a) + window) ++b;
      Circle k;
      if (b >= a + 5 && chords_circle(c, a, b, 360.0, k, ux, uy)) {
        // From the first chord that turns about the circle to the last: a
        // glide's chords at the window's ends stay still on it.
        const int direction = k.degrees >= 0.0 ? 1 : -1;
        auto turns_into = [&](std::size_t m) {
          return turned(air_step(c, m, k.east, k.north), direction) >= least_turn(chord_time(m) - chord_time(m - 1));
        };
        std::size_t first = a + 1, last = b;
        while (first < b && !turns_into(first)) ++first;
        while (last > first && !turns_into(last)) --last;
        std::fill(circling.begin() + (first - 1), circling.begin() + last + 1, 1);
        found.push_back(WindEstimate{chord_time(a), 0.0, k.east, k.north, k.radius, k.residual});
      }
      if (b + 1 < chords && !c.valid(b + 1)) {
        a = b + 1;
        continue;
      }
      std::size_t next = a + 1;
      while (next < b && chord_time(next) < chord_time(a) + window / 4.0) ++next;
      a = next;
    }
  }

  // Each run of circling chords, its ends followed on while the air's
  // heading under the run's wind turns on its way; then the full turns and
  // the wind of each.
  std::size_t nearest = 0;
  std::size_t j = 0;
  std::vector<double>& runSteps = w.runSteps;
  while (j < chords) {
    if (!circling[j]) {
      ++j;
      continue;
    }
    std::size_t a = j, b = j;
    while (b + 1 < chords && circling[b + 1]) ++b;
    j = b + 1;
    double we = 0.0, wn = 0.0;
    int count = 0;
    while (nearest < found.size() && found[nearest].time < chord_time(a) - window) ++nearest;
    for (std::size_t m = nearest; m < found.size() && found[m].time <= chord_time(b); ++m) {
      we += found[m].east;
      wn += found[m].north;
      ++count;
    }
    if (count == 0) continue;
    we /= count;
    wn /= count;
    // The run's steps under its wind, once for its direction and its turn.
    runSteps.clear();
    for (std::size_t m = a + 1; m <= b; ++m)
      if (c.valid(m) && c.valid(m - 1)) runSteps.push_back(air_step(c, m, we, wn));
    int direction = 1;
    {
      double sum = 0.0;
      for (double step : runSteps) sum += step;
      direction = sum >= 0.0 ? 1 : -1;
    }
    auto turning_on = [&](std::size_t m) {  // the step into chord m
      if (!c.valid(m) || !c.valid(m - 1)) return false;
      const double step = turned(air_step(c, m, we, wn), direction), least = least_turn(chord_time(m) - chord_time(m - 1));
      return step >= least && step <= 360.0 - least;
    };
    while (a > 0 && turning_on(a) && chord_time(a - 1) >= start) --a;
    while (b + 1 < chords && turning_on(b + 1) && !circling[b + 1]) ++b;
    j = std::max(j, b + 1);
    // Within the flight only, and its turns counted there.
    while (a < b && t[a].time < start) ++a;
    while (b > a && t[b + c.span].time > end) --b;
    if (b <= a) continue;
    double degrees = 0.0;
    for (std::size_t m = a + 1; m <= b; ++m)
      if (c.valid(m) && c.valid(m - 1)) degrees += turned(air_step(c, m, we, wn), direction);
    Phase p{a, b + c.span, direction, 0.0};
    // Runs that the following on has joined are one phase.
    if (!s.circling.empty() && s.circling.back().last >= p.first) {
      s.circling.back().last = std::max(s.circling.back().last, p.last);
      s.circling.back().turns += std::fabs(degrees) / 360.0;
      continue;
    }
    p.turns = std::fabs(degrees) / 360.0;
    if (p.turns < 1.0) continue;
    s.circling.push_back(p);
  }

  // The wind of each turn on its own: a climb crosses the heights the glides
  // before and after it fly through, and the wind changes with height. The
  // phase's ends are left out, where the speed settles.
  for (const Phase& p : s.circling) {
    std::size_t a = p.first, b = p.last - c.span;
    while (a < b && t[a].time < t[p.first].time + kGlideTrim) ++a;
    while (b > a && t[b + c.span].time > t[p.last].time - kGlideTrim) --b;
    double we = 0.0, wn = 0.0;
    int count = 0;
    const auto near = std::lower_bound(found.begin(), found.end(), t[p.first].time - window,
                                       [](const WindEstimate& w, double time) { return w.time < time; });
    for (auto f = near; f != found.end() && f->time <= t[p.last].time; ++f) {
      we += f->east;
      wn += f->north;
      ++count;
    }
    if (count == 0) continue;
    we /= count;
    wn /= count;
    // Pieces of one turn each, as the phase's mean rate gives it, of
    // kTurnChords at least; a piece that fits no circle (a turn near twice
    // the fix interval shows its chords nearly opposite) is taken with the
    // next, up to three turns.
    const double degrees = 360.0 * p.turns;
    const double turn = std::fabs(degrees) > 0.0 ? 360.0 * (t[p.last].time - t[p.first].time) / std::fabs(degrees)
                                                 : window;
    std::size_t from = a;
    while (from + kTurnChords <= b) {
      WindEstimate w;
      std::size_t to = from + kTurnChords - 1;
      bool found = false;
      for (double length = turn; !found && length <= 3.0 * turn + 1e-9; length += 0.5 * turn) {
        to = std::max(to, from + kTurnChords - 1);
        while (to < b && chord_time(to + 1) <= chord_time(from) + length) ++to;
        if (to > b) break;
        found = turn_wind(t, c, from, to, std::fabs(degrees) * (chord_time(to) - chord_time(from)) /
                                               std::max(t[p.last].time - t[p.first].time, 1e-9),
                          ux, uy, w);
      }
      if (found) s.winds.push_back(w);
      from = to + 1;
    }
  }

  // Straight: turning little over the ground, in the flight, away from circling.
  std::vector<char>& kind = w.kind;
  kind.assign(n, ' ');
  for (std::size_t i = 0; i < n; ++i)
    if (t[i].moving() && t[i].time >= start && t[i].time <= end && std::fabs(t[i].turnRate) <= kStraightRate)
      kind[i] = 's';
  for (const Phase& p : s.circling)
    for (std::size_t i = p.first; i <= p.last; ++i) kind[i] = 'c';
  std::size_t i = 0;
  while (i < n) {
    if (kind[i] != 's') {
      ++i;
      continue;
    }
    std::size_t last = i;
    while (last + 1 < n && kind[last + 1] == 's' && joined(last + 1)) ++last;
    Phase g{i, last, 0, 0.0};
    while (g.first < g.last && t[g.first].time < t[i].time + kGlideTrim) ++g.first;
    while (g.last > g.first && t[g.last].time > t[last].time - kGlideTrim) --g.last;
    if (g.last > g.first) s.glides.push_back(g);
    i = last + 1;
  }
}

}  // namespace

Split split_flight(const Log& log) {
  Split s;
  SplitWork w;
  split_into(log, s, w);
  return s;
}

FlightSplitter::FlightSplitter() : work_(std::make_unique<SplitWork>()) {}
FlightSplitter::~FlightSplitter() = default;

const Split& FlightSplitter::split(const Log& log) {
  split_into(log, split_, *work_);
  return split_;
}

void wind_at(const std::vector<WindEstimate>& winds, double time, double altitude, double& east, double& north) {
  east = north = 0.0;
  if (winds.empty()) return;
  // A plane in time and height through the turns near by, each weighted by
  // its distance: the wind of a glide below the turns follows the change
  // with height and time the climbs show, where an average would hold it at
  // the turns' own. Within one climb time and height go together and the
  // plane is ill-posed: its slopes are held back a little (a ridge), so that
  // such turns give their mean rather than a guess.
  // Turns further than kWindReach time scales away weigh nothing; the
  // estimates are in time order, so only those near are visited.
  double m[3][3] = {}, re[3] = {}, rn[3] = {};
  const auto near = std::lower_bound(winds.begin(), winds.end(), time - kWindReach * kWindTimeScale,
                                     [](const WindEstimate& w, double t) { return w.time < t; });
  for (auto it = near; it != winds.end() && it->time <= time + kWindReach * kWindTimeScale; ++it) {
    const WindEstimate& w = *it;
    const double dt = (w.time - time) / kWindTimeScale, dh = (w.altitude - altitude) / kWindHeightScale;
    const double weight = std::exp(-0.5 * (dt * dt + dh * dh));
    const double row[3] = {1.0, dt, dh};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c < 3; ++c) m[r][c] += weight * row[r] * row[c];
      re[r] += weight * row[r] * w.east;
      rn[r] += weight * row[r] * w.north;
    }
  }
  if (!(m[0][0] > 1e-12)) {
    // Far from every turn: the mean of all.
    for (const WindEstimate& w : winds) {
      east += w.east / winds.size();
      north += w.north / winds.size();
    }
    return;
  }
  m[1][1] += kWindRidge * m[0][0];
  m[2][2] += kWindRidge * m[0][0];
  // The plane's value here is its first coefficient (Cramer's rule).
  auto det3 = [](const double a[3][3]) {
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
  };
  const double d = det3(m);
  double a[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) a[r][c] = m[r][c];
  for (int r = 0; r < 3; ++r) a[r][0] = re[r];
  east = det3(a) / d;
  for (int r = 0; r < 3; ++r) a[r][0] = rn[r];
  north = det3(a) / d;
}

}  // namespace vx::flightlog
