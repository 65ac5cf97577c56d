#include "picture/curves.h"

#include <algorithm>
#include <cmath>

namespace dumol {
namespace {

constexpr int kSplineSamplesPerSpan = 8;
constexpr std::size_t kMaxSplinePoints = 4096;

// Whether a bulge makes an arc (else a straight segment).
bool bends(double bulge) { return std::fabs(bulge) > 1e-9; }

// The steps of an arc of `sweep` radians, at most `max_steps`.
std::size_t arc_steps(double sweep, std::size_t max_steps) {
  const double natural = std::max(1.0, std::ceil(std::fabs(sweep) / kArcStep));
  return std::clamp<std::size_t>(static_cast<std::size_t>(natural), 1, std::max<std::size_t>(max_steps, 1));
}

// The points of the arc from `from` to `to` with `bulge`, `from` left out,
// in at most `max_steps` steps.
void add_bulge_arc(Vec2 from, Vec2 to, double bulge, std::size_t max_steps, std::vector<Vec2>* points) {
  double angle = 4 * std::atan(bulge);
  Vec2 chord = to - from;
  double half = length(chord) / 2;
  if (!bends(bulge) || !(half > 0) || !std::isfinite(angle)) {
    points->push_back(to);
    return;
  }
  Vec2 left = (1 / (2 * half)) * Vec2{-chord.y, chord.x};
  Vec2 centre = from + 0.5 * chord + (half / std::tan(angle / 2)) * left;
  double radius = length(from - centre), start = std::atan2(from.y - centre.y, from.x - centre.x);
  const std::size_t steps = arc_steps(angle, max_steps);
  for (std::size_t i = 1; i < steps; ++i) {
    double a = start + angle * static_cast<double>(i) / static_cast<double>(steps);
    points->push_back(centre + radius * Vec2{std::cos(a), std::sin(a)});
  }
  points->push_back(to);
}

}  // namespace

std::vector<Vec2> bulged_points(const std::vector<std::pair<Vec2, double>>& vertices, bool closed,
                                std::size_t max_points) {
  std::vector<Vec2> points;
  if (vertices.empty()) return points;
  // The points beyond the vertices, shared evenly by the arcs.
  const std::size_t arcs = static_cast<std::size_t>(std::count_if(
      vertices.begin(), vertices.end(), [](const std::pair<Vec2, double>& v) { return bends(v.second); }));
  const std::size_t spare = max_points > vertices.size() ? max_points - vertices.size() : 0;
  const std::size_t max_steps = arcs == 0 ? 1 : 1 + spare / arcs;
  points.push_back(vertices[0].first);
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
    add_bulge_arc(vertices[i].first, vertices[i + 1].first, vertices[i].second, max_steps, &points);
  }
  if (closed && vertices.size() > 1 && vertices.back().second != 0) {
    add_bulge_arc(vertices.back().first, vertices.front().first, vertices.back().second, max_steps, &points);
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

void add_ellipse_arc(Vec2 centre, Vec2 u, Vec2 v, double start, double end, bool clockwise, std::size_t max_steps,
                     std::vector<Vec2>* points) {
  if (clockwise) {
    start = -start;
    end = -end;
  }
  double sweep = clockwise ? start - end : end - start;
  sweep = std::fmod(sweep, 2 * kPi);
  if (!(sweep > 0)) sweep += 2 * kPi;
  if (!std::isfinite(sweep)) return;
  const std::size_t steps = arc_steps(sweep, max_steps);
  for (std::size_t i = 0; i <= steps; ++i) {
    double t = start + (clockwise ? -sweep : sweep) * static_cast<double>(i) / static_cast<double>(steps);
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
