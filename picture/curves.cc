/*
 * Builds and flattens elliptical arcs written as centre + cos t·u + sin t·v for t from start to
 * end; the arcs built here end after they start. ellipse_arc and bulge_arc turn clockwise arcs
 * into that form by flipping v, so later steps need not know the direction. PathShape ties each
 * arc to the index of the point it starts from; arc_steps and add_arc_points turn an arc into
 * points, and spline_points samples a weighted B-spline.
 */
#include "picture/curves.h"

#include <algorithm>
#include <cmath>

namespace dumol {
namespace {

constexpr int kSplineSamplesPerSpan = 8;
constexpr std::size_t kMaxSplinePoints = 4096;

}  // namespace

Vec2 EllipseArc::at(double t) const { return centre + std::cos(t) * u + std::sin(t) * v; }

Box EllipseArc::box() const {
  Box box;
  box.add(at(start));
  box.add(at(end));
  // x(t) = cx + ux cos t + vx sin t is extreme where tan t = vx / ux, at
  // that angle and half a turn on; the same for y. An arc spans at most one
  // turn, so at most three such angles fall on it.
  for (double axis : {std::atan2(v.x, u.x), std::atan2(v.y, u.y)}) {
    // The first such angle not before start: axis 0 and start 1 give t = π.
    double t = axis + kPi * std::ceil((start - axis) / kPi);
    for (int i = 0; i < 3 && t <= end; ++i, t += kPi) box.add(at(t));
  }
  return box;
}

// u and v are directions, so only the linear part moves them; the angles stay as they were.
EllipseArc EllipseArc::mapped(const Affine& map) const {
  return EllipseArc{map.apply(centre), map.linear(u), map.linear(v), start, end};
}

bool ellipse_arc(Vec2 centre, Vec2 u, Vec2 v, double start, double end, bool clockwise, EllipseArc* arc) {
  // A clockwise arc's angles count clockwise: along -v.
  if (clockwise) v = -1 * v;
  double sweep = std::fmod(end - start, 2 * kPi);
  // A zero or negative sweep wraps a full turn, so equal angles give the whole ellipse; start
  // 1.5π, end 0.5π sweep π. A NaN stays NaN and fails below.
  if (!(sweep > 0)) sweep += 2 * kPi;
  if (!std::isfinite(sweep) || !std::isfinite(start)) return false;
  *arc = EllipseArc{centre, u, v, start, start + sweep};
  return true;
}

bool bulge_arc(Vec2 from, Vec2 to, double bulge, EllipseArc* arc) {
  const double angle = 4 * std::atan(bulge);
  const Vec2 chord = to - from;
  const double half = length(chord) / 2;
  if (!(std::fabs(bulge) > 1e-9) || !(half > 0) || !std::isfinite(angle) || !std::isfinite(half)) return false;
  const Vec2 left = (1 / (2 * half)) * Vec2{-chord.y, chord.x};
  // The centre lies off the chord's midpoint by half / tan(angle / 2), left for a positive bulge:
  // from (0, 0) to (2, 0) with bulge 1 it is at about (1, 0), radius 1.
  const Vec2 centre = from + 0.5 * chord + (half / std::tan(angle / 2)) * left;
  const double radius = length(from - centre);
  const double start = std::atan2(from.y - centre.y, from.x - centre.x);
  if (!std::isfinite(radius) || !finite(centre)) return false;
  // A negative bulge turns clockwise: the same circle with v turned round.
  const Vec2 u{radius, 0}, v{0, angle > 0 ? radius : -radius};
  // With v flipped, the point at angle start is reached at -start.
  const double t = angle > 0 ? start : -start;
  *arc = EllipseArc{centre, u, v, t, t + std::fabs(angle)};
  return true;
}

void PathShape::add_arc(const EllipseArc& arc) {
  const Vec2 from = arc.at(arc.start);
  // An arc starting where the path already is shares that point.
  if (points.empty() || points.back().x != from.x || points.back().y != from.y) points.push_back(from);
  bends.push_back(PathBend{static_cast<std::uint32_t>(points.size() - 1), arc});
  points.push_back(arc.at(arc.end));
}

void PathShape::map(const Affine& map) {
  for (Vec2& p : points) p = map.apply(p);
  for (PathBend& bend : bends) bend.arc = bend.arc.mapped(map);
}

PathShape bulged_path(const std::vector<std::pair<Vec2, double>>& vertices, bool closed,
                      const std::function<bool()>& keep_going) {
  PathShape shape;
  // Room for a bend at each vertex at once: a long path's bends are not
  // copied as they grow (memory not written to costs nothing).
  shape.points.reserve(vertices.size());
  shape.bends.reserve(vertices.size());
  EllipseArc arc;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // When keep_going says stop, the path built so far is returned.
    if ((i + 1) % kAskEvery == 0 && keep_going && !keep_going()) break;
    shape.points.push_back(vertices[i].first);
    const bool last = i + 1 == vertices.size();
    // Only a closed path's last vertex has a segment, back to vertex 0, for its bulge.
    if (last && !closed) break;
    const Vec2 next = vertices[last ? 0 : i + 1].first;
    if (bulge_arc(vertices[i].first, next, vertices[i].second, &arc)) {
      shape.bends.push_back(PathBend{static_cast<std::uint32_t>(i), arc});
    }
  }
  return shape;
}

std::size_t arc_steps(const EllipseArc& arc, double tolerance, std::size_t max_steps) {
  double rx = 0, ry = 0, rotation = 0;
  principal_axes(arc.u, arc.v, &rx, &ry, &rotation);
  // A step of angle a strays from an arc of radius r by r (1 - cos(a / 2)).
  const double step = tolerance >= rx ? kPi : 2 * std::acos(1 - tolerance / rx);
  const double steps = std::ceil((arc.end - arc.start) / std::min(step, kPi));
  if (!(steps >= 1)) return 1;
  return steps >= static_cast<double>(max_steps) ? std::max<std::size_t>(max_steps, 1)
                                                  : static_cast<std::size_t>(steps);
}

void add_arc_points(const EllipseArc& arc, std::size_t steps, std::vector<Vec2>* points) {
  const double sweep = arc.end - arc.start;
  // The start point is not added, only those after it, ending exactly at arc.end.
  for (std::size_t i = 1; i < steps; ++i) {
    points->push_back(arc.at(arc.start + sweep * static_cast<double>(i) / static_cast<double>(steps)));
  }
  points->push_back(arc.at(arc.end));
}

void principal_axes(Vec2 u, Vec2 v, double* rx, double* ry, double* rotation) {
  // The singular values of the matrix with columns u and v.
  const double e = (u.x + v.y) / 2, f = (u.x - v.y) / 2, g = (u.y + v.x) / 2, h = (u.y - v.x) / 2;
  const double q = std::hypot(e, h), r = std::hypot(f, g);
  *rx = q + r;
  *ry = std::fabs(q - r);
  *rotation = (std::atan2(g, f) + std::atan2(h, e)) / 2;
}

std::vector<Vec2> spline_points(int degree, const std::vector<double>& knots, const std::vector<Vec2>& controls,
                                std::vector<double> weights) {
  std::vector<Vec2> points;
  const std::size_t n = controls.size(), p = static_cast<std::size_t>(degree);
  // Degree 1 to 11, more controls than the degree and n + p + 1 knots, or no points.
  if (degree < 1 || degree > 11 || n <= p || knots.size() != n + p + 1) return points;
  if (!std::is_sorted(knots.begin(), knots.end())) return points;
  if (weights.size() != n) weights.assign(n, 1.0);
  std::size_t spans = n - p;
  // At most 8 samples a span, fewer when spans are many: 1000 spans give 4, keeping the total near
  // 4096.
  int per_span = static_cast<int>(std::clamp<std::size_t>(kMaxSplinePoints / spans, 1, kSplineSamplesPerSpan));
  struct H {
    double x, y, w;
  };
  std::vector<H> d(p + 1);
  for (std::size_t span = p; span < n; ++span) {
    double t0 = knots[span], t1 = knots[span + 1];
    if (!(t1 > t0)) continue;
    // Each span but the last stops one sample short, since its end is the next span's start.
    int last = span + 1 == n ? per_span : per_span - 1;
    for (int s = 0; s <= last; ++s) {
      double t = t0 + (t1 - t0) * s / per_span;
      // Points are blended as (x w, y w, w) and divided by w at the end, which is how the weights
      // act.
      for (std::size_t j = 0; j <= p; ++j) {
        const Vec2& c = controls[span - p + j];
        double w = weights[span - p + j];
        d[j] = {c.x * w, c.y * w, w};
      }
      for (std::size_t r = 1; r <= p; ++r) {
        // j counts down so d[j - 1] still holds the previous level when d[j] is replaced.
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

bool arc_angles(double start, double end, double* from, double* to) {
  *from = std::fmod(start, 2 * kPi);
  *to = std::fmod(end, 2 * kPi);
  if (!std::isfinite(*from) || !std::isfinite(*to)) return false;
  // fmod leaves both in (-2π, 2π); to may need two turns to pass from, and equal angles give a
  // full turn.
  if (*from < 0) *from += 2 * kPi;
  while (*to <= *from) *to += 2 * kPi;
  return true;
}

}  // namespace dumol
