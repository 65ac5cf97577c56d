// The curves of a drawing: arcs of ellipses kept as curves (arcs given by a
// bulge, arcs of hatch boundaries, circles and ellipses), paths that bend
// along such arcs, and their flattening into points at a tolerance; and
// B-splines, which become points as they are read.
#ifndef DUMOL_PICTURE_CURVES_H_
#define DUMOL_PICTURE_CURVES_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "picture/plane.h"

namespace dumol {

// An arc of an ellipse: centre + u cos(t) + v sin(t) for t from `start` to
// `end` (radians, end > start; 2 pi apart for a whole one). A circle has u
// and v at right angles and of equal length; any affine map of the drawing
// (block scale, rotation, mirroring) maps u and v and keeps the form.
struct EllipseArc {
  Vec2 centre;
  Vec2 u;
  Vec2 v;
  double start = 0;
  double end = 0;

  Vec2 at(double t) const;
  Box box() const;  // the arc's exact extent
  // The arc mapped by `map`.
  EllipseArc mapped(const Affine& map) const;
};

// The arc of an ellipse (centre, axes u and v) from `start` to `end`
// radians, counter-clockwise; when `clockwise`, as a hatch boundary keeps
// a clockwise arc, the angles count clockwise from u (v is turned round).
// Equal angles make a whole turn. False when an angle is not finite.
bool ellipse_arc(Vec2 centre, Vec2 u, Vec2 v, double start, double end, bool clockwise, EllipseArc* arc);

// The arc from `from` to `to` with `bulge` (the tangent of a quarter of its
// angle, positive counter-clockwise); false when the bulge makes a straight
// segment (zero, not finite, or the two points one).
bool bulge_arc(Vec2 from, Vec2 to, double bulge, EllipseArc* arc);

// A segment of a path that is an arc: the one from point `after` of the
// path to the next, or, after the last point, back to the first.
struct PathBend {
  std::uint32_t after = 0;
  EllipseArc arc;
};

// The points of a path and the arcs among them, in the order of `after`.
struct PathShape {
  std::vector<Vec2> points;
  std::vector<PathBend> bends;

  // Appends `arc` as a segment from the path's last point (its start is
  // appended first when the path is empty or ends elsewhere) to its end.
  void add_arc(const EllipseArc& arc);
  // Maps every point and arc by `map`.
  void map(const Affine& map);
};

// How many items a long computation makes between two questions to its
// `keep_going` (a millisecond of work or less).
constexpr std::size_t kAskEvery = std::size_t{1} << 14;

// A polyline through `vertices` (point, bulge to the next); a closed one
// also bends back to its first vertex. `keep_going`, when given, is asked
// every kAskEvery vertices; when it says no, the path ends there.
PathShape bulged_path(const std::vector<std::pair<Vec2, double>>& vertices, bool closed,
                      const std::function<bool()>& keep_going = {});

// The steps that flatten `arc` so that no point of it strays more than
// `tolerance` from the straight segments, at most `max_steps`, at least 1.
std::size_t arc_steps(const EllipseArc& arc, double tolerance, std::size_t max_steps);

// Appends the points of `arc` in `steps` equal steps of t, without its
// start.
void add_arc_points(const EllipseArc& arc, std::size_t steps, std::vector<Vec2>* points);

// The axes of the ellipse with conjugate half diameters u and v: the half
// lengths rx >= ry >= 0 and the angle of the rx axis (radians).
void principal_axes(Vec2 u, Vec2 v, double* rx, double* ry, double* rotation);

// The points of a B-spline of `degree` with `knots` and control points
// `controls` (weights in `weights`, or all 1), by de Boor's algorithm; empty
// when the knots do not fit the points.
std::vector<Vec2> spline_points(int degree, const std::vector<double>& knots, const std::vector<Vec2>& controls,
                                std::vector<double> weights);

// The angles of a counter-clockwise arc from `start` to `end` (radians) as
// EllipseArc keeps them: *from in [0, 2 pi), *to above it by at most a turn
// (a whole turn when the two are a whole number of turns apart). False when
// an angle is not finite.
bool arc_angles(double start, double end, double* from, double* to);

}  // namespace dumol

#endif  // DUMOL_PICTURE_CURVES_H_
