/*
 * Finds the coefficients of a parabola, exactly from three points or by least squares from more,
 * and the speed of best glide on one. The least-squares route works in speeds shifted by their
 * mean and shifts the result back, so both routes give coefficients of the plain speed.
 */
#include "wing/fit.h"

#include <cmath>
#include <set>
#include <utility>

namespace vx::wing {

std::optional<double> Parabola::best_glide_speed() const {
  if (a == 0.0) return std::nullopt;
  // With a = -0.5 and c = -800 the square is 1600 and the speed 40; when c is zero or differs in
  // sign from a, no speed is given.
  const double square = c / a;
  if (!(square > 0.0)) return std::nullopt;
  return std::sqrt(square);
}

Parabola through(const std::array<Point, 3>& p) {
  // Divided differences (Newton's form), then expanded.
  const double d01 = (p[1].sink - p[0].sink) / (p[1].speed - p[0].speed);
  const double d02 = (p[2].sink - p[0].sink) / (p[2].speed - p[0].speed);
  Parabola out;
  // For (1, -1), (2, -4), (3, -9) the slopes are -3 and -4, so a = -1, b = 0 and c = 0; two equal
  // speeds would divide by zero.
  out.a = (d02 - d01) / (p[2].speed - p[1].speed);
  out.b = d01 - out.a * (p[0].speed + p[1].speed);
  out.c = p[0].sink - (out.a * p[0].speed + out.b) * p[0].speed;
  return out;
}

std::optional<Parabola> least_squares(const std::vector<Point>& points) {
  // A set, so that repeated speeds count once: three unknowns need three different speeds.
  std::set<double> speeds;
  for (const Point& p : points) speeds.insert(p.speed);
  if (speeds.size() < 3) return std::nullopt;

  // Normal equations in u = v - mean, which keeps them well conditioned.
  double mean = 0.0;
  for (const Point& p : points) mean += p.speed;
  mean /= static_cast<double>(points.size());
  double m[3][4] = {};
  for (const Point& p : points) {
    const double u = p.speed - mean;
    const double row[3] = {u * u, u, 1.0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += row[i] * row[j];
      m[i][3] += row[i] * p.sink;
    }
  }
  // Gaussian elimination with partial pivoting.
  for (int col = 0; col < 3; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 3; ++r)
      if (std::fabs(m[r][col]) > std::fabs(m[pivot][col])) pivot = r;
    if (m[pivot][col] == 0.0) return std::nullopt;
    if (pivot != col)
      for (int j = 0; j < 4; ++j) std::swap(m[col][j], m[pivot][j]);
    for (int r = col + 1; r < 3; ++r) {
      const double f = m[r][col] / m[col][col];
      for (int j = col; j < 4; ++j) m[r][j] -= f * m[col][j];
    }
  }
  double x[3];
  for (int i = 2; i >= 0; --i) {
    double s = m[i][3];
    for (int j = i + 1; j < 3; ++j) s -= m[i][j] * x[j];
    x[i] = s / m[i][i];
  }
  // sink = A u^2 + B u + C with u = v - mean.
  Parabola out;
  out.a = x[0];
  // Expanding A (v - mean)^2 gives -2 A mean for b and A mean^2 for c.
  out.b = x[1] - 2.0 * x[0] * mean;
  out.c = x[0] * mean * mean - x[1] * mean + x[2];
  return out;
}

}  // namespace vx::wing
