#include "picture/hatch_shapes.h"

#include <algorithm>
#include <utility>

namespace dumol {
namespace {

// A polyline path, read where `g` stands behind its flags: whether it has
// bulges (72), whether it is closed (73, always drawn closed), its vertices
// (93 of them).
PathShape polyline_path(GroupCursor& g) {
  const bool bulges = g.next(72) != 0;
  g.next(73);
  const int count = std::clamp(group_int(g.next(93)), 0, 1 << 22);
  std::vector<std::pair<Vec2, double>> vertices;
  double x = 0, bulge = 0;
  for (int k = 0; k < count && g.next_is(10, &x); ++k) {
    vertices.push_back({{x, g.next(20)}, bulges && g.next_is(42, &bulge) ? bulge : 0});
  }
  return bulged_path(vertices, true);
}

// One edge of a boundary path, of type `type`, read where `g` stands and
// appended to `shape`.
void add_hatch_edge(int type, GroupCursor& g, PathShape* shape) {
  std::vector<Vec2>* points = &shape->points;
  EllipseArc arc;
  if (type == 1) {  // line
    Vec2 from{g.next(10), g.next(20)};
    Vec2 to{g.next(11), g.next(21)};
    points->push_back(from);
    points->push_back(to);
  } else if (type == 2) {  // circular arc
    Vec2 centre{g.next(10), g.next(20)};
    double r = g.next(40), start = g.next(50) * kDegree, end = g.next(51) * kDegree;
    if (ellipse_arc(centre, {r, 0}, {0, r}, start, end, g.next(73, 1) == 0, &arc)) shape->add_arc(arc);
  } else if (type == 3) {  // elliptic arc
    Vec2 centre{g.next(10), g.next(20)};
    Vec2 major{g.next(11), g.next(21)};
    double ratio = g.next(40), start = g.next(50) * kDegree, end = g.next(51) * kDegree;
    if (ellipse_arc(centre, major, ratio * Vec2{-major.y, major.x}, start, end, g.next(73, 1) == 0, &arc)) {
      shape->add_arc(arc);
    }
  } else if (type == 4) {  // spline
    int degree = group_int(g.next(94));
    g.next(73);
    const std::size_t knot_count = static_cast<std::size_t>(std::clamp(group_int(g.next(95)), 0, 1 << 16));
    const std::size_t control_count = static_cast<std::size_t>(std::clamp(group_int(g.next(96)), 0, 1 << 16));
    std::vector<double> knots, weights;
    std::vector<Vec2> controls;
    double value = 0;
    for (std::size_t k = 0; k < knot_count && g.next_is(40, &value); ++k) knots.push_back(value);
    for (std::size_t k = 0; k < control_count && g.next_is(10, &value); ++k) {
      controls.push_back({value, g.next(20)});
      if (g.next_is(42, &value)) weights.push_back(value);
    }
    std::vector<Vec2> curve = spline_points(degree, knots, controls, weights);
    points->insert(points->end(), curve.begin(), curve.end());
  }
}

}  // namespace

HatchBoundary hatch_boundary(GroupCursor& g, std::size_t max_points, const std::function<bool()>& keep_going) {
  HatchBoundary boundary;
  const int paths = std::clamp(group_int(g.next(91)), 0, 1 << 16);
  // The points the paths may still take: beyond them the hatch is cut.
  std::size_t points_left = max_points;
  for (int p = 0; p < paths && !g.done(); ++p) {
    const int flags = group_int(g.next(92));
    PathShape shape;
    if ((flags & 2) != 0) {
      shape = polyline_path(g);
    } else {
      const int edges = std::clamp(group_int(g.next(93)), 0, 1 << 22);
      // Room at once for the points and arcs of its edges, as far as the
      // hatch may take them: they are not copied as they grow.
      shape.points.reserve(std::min(2 * static_cast<std::size_t>(edges), points_left));
      shape.bends.reserve(std::min(static_cast<std::size_t>(edges), points_left));
      for (int k = 0; k < edges && !g.done(); ++k) {
        if ((k + 1) % kAskEvery == 0 && keep_going && !keep_going()) {
          boundary.stopped = true;
          return boundary;
        }
        if (shape.points.size() >= points_left) {
          boundary.cut = true;
          break;
        }
        add_hatch_edge(group_int(g.next(72)), g, &shape);
      }
    }
    points_left -= std::min(points_left, shape.points.size());
    if (!shape.points.empty()) boundary.loops.push_back(std::move(shape));
  }
  return boundary;
}

std::vector<PatternLine> hatch_pattern(GroupCursor& g) {
  std::vector<PatternLine> pattern;
  const int families = std::clamp(group_int(g.next(78)), 0, 1 << 10);
  for (int f = 0; f < families && !g.done(); ++f) {
    PatternLine line;
    line.angle = g.next(53) * kDegree;
    line.base = {g.next(43), g.next(44)};
    line.offset = {g.next(45), g.next(46)};
    const int dashes = std::clamp(group_int(g.next(79)), 0, 1 << 10);
    double dash = 0;
    for (int k = 0; k < dashes && g.next_is(49, &dash); ++k) line.dashes.push_back(dash);
    pattern.push_back(std::move(line));
  }
  return pattern;
}

std::vector<std::vector<Vec2>> flat_loops(const std::vector<PathShape>& loops) {
  std::vector<std::vector<Vec2>> flat;
  for (const PathShape& loop : loops) flat.push_back(flat_loop(loop, 256));
  return flat;
}

}  // namespace dumol
