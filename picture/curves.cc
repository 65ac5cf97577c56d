#include "picture/curves.h"

#include <algorithm>
#include <cmath>

namespace dumol {
namespace {

constexpr int kSplineSamplesPerSpan = 8;
constexpr std::size_t kMaxSplinePoints = 4096;

// The points of the arc from `from` to `to` with `bulge`, `from` left out.
void add_bulge_arc(Vec2 from, Vec2 to, double bulge, std::vector<Vec2>* points) {
  double angle = 4 * std::atan(bulge);
  Vec2 chord = to - from;
  double half = length(chord) / 2;
  if (!(std::fabs(bulge) > 1e-9) || !(half > 0) || !std::isfinite(angle)) {
    points->push_back(to);
    return;
  }
  Vec2 left = (1 / (2 * half)) * Vec2{-chord.y, chord.x};
  Vec2 centre = from + 0.5 * chord + (half / std::tan(angle / 2)) * left;
  double radius = length(from - centre), start = std::atan2(from.y - centre.y, from.x - centre.x);
  int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(angle) / kArcStep)));
  for (int i = 1; i < steps; ++i) {
    double a = start + angle * i / steps;
    points->push_back(centre + radius * Vec2{std::cos(a), std::sin(a)});
  }
  points->push_back(to);
}

}  // namespace

std::vector<Vec2> bulged_points(const std::vector<std::pair<Vec2, double>>& vertices, bool closed) {
  std::vector<Vec2> points;
  if (vertices.empty()) return points;
  points.push_back(vertices[0].first);
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
    add_bulge_arc(vertices[i].first, vertices[i + 1].first, vertices[i].second, &points);
  }
  if (closed && vertices.size() > 1 && vertices.back().second != 0) {
    add_bulge_arc(vertices.back().first, vertices.front().first, vertices.back().second, &points);
  }
  return points;
}

std::vector<Vec2> spline_points(int degree, const std::vector<double>& knots, const std::vector<Vec2>& controls,
                                std::vector<double> weights) {
  std::vector<Vec2> points;
  const std::size_t n = controls.size(), p = static_cast<std::size_t>(degree);
  if (degree < 1 || degree > 11 || n <= p || knots.size() != n + p + 1) return points;
  if (!std::is_sorted(knots.begin(), knots.end())) return points;
  if (weights.size() != n) weights.assign(n, 1.0);
  std::size_t spans = n - p;
  int per_span = static_cast<int>(std::clamp<std::size_t>(kMaxSplinePoints / spans, 1, kSplineSamplesPerSpan));
  struct H {
    double x, y, w;
  };
  std::vector<H> d(p + 1);
  for (std::size_t span = p; span < n; ++span) {
    double t0 = knots[span], t1 = knots[span + 1];
    if (!(t1 > t0)) continue;
    int last = span + 1 == n ? per_span : per_span - 1;
    for (int s = 0; s <= last; ++s) {
      double t = t0 + (t1 - t0) * s / per_span;
      for (std::size_t j = 0; j <= p; ++j) {
        const Vec2& c = controls[span - p + j];
        double w = weights[span - p + j];
        d[j] = {c.x * w, c.y * w, w};
      }
      for (std::size_t r = 1; r <= p; ++r) {
        for (std::size_t j = p; j >= r; --j) {
          std::size_t i = span - p + j;
          double denominator = knots[i + p + 1 - r] - knots[i];
          double alpha = denominator > 0 ? (t - knots[i]) / denominator : 0;
          d[j] = {(1 - alpha) * d[j - 1].x + alpha * d[j].x, (1 - alpha) * d[j - 1].y + alpha * d[j].y,
                  (1 - alpha) * d[j - 1].w + alpha * d[j].w};
        }
      }
      if (d[p].w != 0) points.push_back({d[p].x / d[p].w, d[p].y / d[p].w});
    }
  }
  return points;
}

void add_ellipse_arc(Vec2 centre, Vec2 u, Vec2 v, double start, double end, bool clockwise,
                     std::vector<Vec2>* points) {
  if (clockwise) {
    start = -start;
    end = -end;
  }
  double sweep = clockwise ? start - end : end - start;
  sweep = std::fmod(sweep, 2 * kPi);
  if (!(sweep > 0)) sweep += 2 * kPi;
  if (!std::isfinite(sweep)) return;
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kArcStep)));
  for (int i = 0; i <= steps; ++i) {
    double t = start + (clockwise ? -sweep : sweep) * i / steps;
    points->push_back(centre + std::cos(t) * u + std::sin(t) * v);
  }
}

bool arc_angles(double start, double end, double* from, double* to) {
  *from = std::fmod(start, 2 * kPi);
  *to = std::fmod(end, 2 * kPi);
  if (!std::isfinite(*from) || !std::isfinite(*to)) return false;
  if (*from < 0) *from += 2 * kPi;
  while (*to <= *from) *to += 2 * kPi;
  return true;
}

}  // namespace dumol
