#include "flightlog/split.h"

#include <algorithm>
#include <cmath>

namespace vx::flightlog {

namespace {

constexpr double kEarthRadius = 6371000.0;  // m, the mean radius
constexpr double kPi = 3.14159265358979323846;
constexpr double kRad = kPi / 180.0;

double wrap_degrees(double d) {
  while (d > 180.0) d -= 360.0;
  while (d <= -180.0) d += 360.0;
  return d;
}

// The fixes within `half` seconds of fix i, without crossing a gap.
void window_around(const std::vector<TrackPoint>& t, const std::vector<int>& segment, std::size_t i, double half,
                   std::size_t& from, std::size_t& to) {
  from = i;
  while (from > 0 && segment[from - 1] == segment[i] && t[i].time - t[from - 1].time <= half) --from;
  to = i;
  while (to + 1 < t.size() && segment[to + 1] == segment[i] && t[to + 1].time - t[i].time <= half) ++to;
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

// Runs of fixes of one kind, within one stretch without a gap and within the
// flight.
std::vector<Phase> runs(const std::vector<TrackPoint>& t, const std::vector<int>& segment,
                        const std::vector<char>& kind, char want) {
  std::vector<Phase> out;
  std::size_t i = 0;
  while (i < t.size()) {
    if (kind[i] != want) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j + 1 < t.size() && kind[j + 1] == want && segment[j + 1] == segment[i]) ++j;
    out.push_back(Phase{i, j});
    i = j + 1;
  }
  return out;
}

// The wind of one full turn [from, to]. The circle fit takes each fix's
// velocity from its two neighbours: the shortest chord of the turn, which
// leaves the circle's radius nearly whole.
bool turn_wind(const std::vector<TrackPoint>& t, std::size_t from, std::size_t to, WindEstimate& w) {
  std::vector<double> vx, vy;
  double alt = 0.0;
  for (std::size_t i = from; i <= to; ++i) alt += t[i].altitude;
  // Every chord of the same length, so that all lie on one circle: the
  // turn's first and last fix give no velocity of their own.
  // Chords of about 4 s: at one fix a second, the thousandth of a minute
  // of the positions would weigh 0.9 m/s on a chord of 2 s.
  const double interval = (t[to].time - t[from].time) / static_cast<double>(to - from);
  const std::size_t k = std::max<std::size_t>(1, static_cast<std::size_t>(std::lround(2.0 / interval)));
  for (std::size_t i = from + k; i + k <= to; ++i) {
    double ux, uy;
    if (velocity(t[i - k], t[i + k], ux, uy)) {
      vx.push_back(ux);
      vy.push_back(uy);
    }
  }
  if (!circle_fit(vx, vy, w.east, w.north, w.airspeed, w.residual)) return false;
  // A circle of implausible airspeed or one the velocities hardly follow
  // (a turn flown as an egg, a thermal centred by wide corrections) gives no wind.
  if (w.airspeed < 4.0 || w.airspeed > 60.0 || w.residual > 0.3 * w.airspeed) return false;
  w.time = 0.5 * (t[from].time + t[to].time);
  w.altitude = alt / static_cast<double>(to - from + 1);
  return true;
}

}  // namespace

void displacement(const TrackPoint& from, const TrackPoint& to, double& east, double& north) {
  const double midLat = 0.5 * (from.lat + to.lat) * kRad;
  east = (to.lon - from.lon) * kRad * kEarthRadius * std::cos(midLat);
  north = (to.lat - from.lat) * kRad * kEarthRadius;
}

bool circle_fit(const std::vector<double>& vx, const std::vector<double>& vy, double& east, double& north,
                double& radius, double& residual) {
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
  double ss = 0.0;
  for (std::size_t k = 0; k < n; ++k) {
    const double d = std::hypot(vx[k] - east, vy[k] - north) - radius;
    ss += d * d;
  }
  residual = std::sqrt(ss / n);
  return std::isfinite(east) && std::isfinite(north);
}

Split split_flight(const Log& log) {
  Split s;
  std::vector<TrackPoint>& t = s.track;
  t.reserve(log.fixes.size());
  for (const Fix& f : log.fixes) {
    TrackPoint p;
    p.time = f.time;
    p.lat = f.lat;
    p.lon = f.lon;
    p.altitude = f.altitude;
    t.push_back(p);
  }
  const std::size_t n = t.size();
  std::vector<int> segment(n, 0);
  for (std::size_t i = 1; i < n; ++i)
    segment[i] = segment[i - 1] + (t[i].time - t[i - 1].time > kLargestGap ? 1 : 0);

  // Ground velocity, then the heading unwrapped along each stretch.
  std::vector<double> heading(n, 0.0);
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t a, b;
    window_around(t, segment, i, kVelocityHalfWindow, a, b);
    if (a == b) continue;
    t[i].moving = velocity(t[a], t[b], t[i].vx, t[i].vy);
  }
  for (std::size_t i = 0; i < n; ++i) {
    const double here = std::atan2(t[i].vx, t[i].vy) / kRad;
    if (i == 0 || segment[i] != segment[i - 1]) {
      heading[i] = here;
      continue;
    }
    // Without ground speed the heading means nothing: it is held.
    const bool known = t[i].moving && std::hypot(t[i].vx, t[i].vy) > 1.0;
    const double before = std::atan2(t[i - 1].vx, t[i - 1].vy) / kRad;
    double change = known ? wrap_degrees(here - before) : 0.0;
    // At 4 s a fix a turn moves the heading 80 degrees between fixes, and
    // more on the side into the wind: a step of more than 90 degrees against
    // the way the glider was turning is the turn going on past 180.
    if (i >= 3 && segment[i - 3] == segment[i]) {
      const double turning = heading[i - 1] - heading[i - 3];
      if (std::fabs(change) > 90.0 && turning * change < 0.0 && std::fabs(turning) > 60.0)
        change += turning > 0.0 ? 360.0 : -360.0;
    }
    heading[i] = heading[i - 1] + change;
  }
  for (std::size_t i = 0; i < n; ++i) {
    std::size_t a, b;
    window_around(t, segment, i, kTurnHalfWindow, a, b);
    if (a != b) t[i].turnRate = (heading[b] - heading[a]) / (t[b].time - t[a].time);
  }

  // The flight: from a minute after the first movement to a minute before the last.
  double start = 0.0, end = -1.0;
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    if (!t[i].moving || std::hypot(t[i].vx, t[i].vy) <= kMovingSpeed) continue;
    if (!any) start = t[i].time;
    end = t[i].time;
    any = true;
  }
  start += kGroundMargin;
  end -= kGroundMargin;

  std::vector<char> kind(n, ' ');
  for (std::size_t i = 0; i < n; ++i) {
    if (!t[i].moving || t[i].time < start || t[i].time > end) continue;
    const double rate = std::fabs(t[i].turnRate);
    if (rate >= kCirclingRate) kind[i] = 'c';
    else if (rate <= kStraightRate) kind[i] = 's';
  }

  for (const Phase& p : runs(t, segment, kind, 'c')) {
    if (std::fabs(heading[p.last] - heading[p.first]) < 360.0) continue;
    s.circling.push_back(p);
    // The wind of each turn on its own: a climb crosses the heights the
    // glides before and after it fly through, and the wind changes with
    // height. The turn's ends are left out, where the speed settles.
    std::size_t a = p.first, b = p.last;
    while (a < b && t[a].time < t[p.first].time + kGlideTrim) ++a;
    while (b > a && t[b].time > t[p.last].time - kGlideTrim) --b;
    std::size_t from = a;
    while (from < b) {
      std::size_t to = from;
      while (to < b && (std::fabs(heading[to] - heading[from]) < 360.0 || to - from + 1 < kTurnFixes)) ++to;
      if (std::fabs(heading[to] - heading[from]) < 360.0 || to - from + 1 < kTurnFixes) break;
      s.winds.push_back(WindEstimate{});
      if (!turn_wind(t, from, to, s.winds.back())) s.winds.pop_back();
      from = to + 1;
    }
  }

  for (const Phase& p : runs(t, segment, kind, 's')) {
    Phase g = p;
    while (g.first < g.last && t[g.first].time < t[p.first].time + kGlideTrim) ++g.first;
    while (g.last > g.first && t[g.last].time > t[p.last].time - kGlideTrim) --g.last;
    if (g.last > g.first) s.glides.push_back(g);
  }
  return s;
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
  double m[3][3] = {}, re[3] = {}, rn[3] = {};
  for (const WindEstimate& w : winds) {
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
