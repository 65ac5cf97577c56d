// The curves of a drawing as points: arcs given by a bulge, arcs of
// ellipses, B-splines; and the angles of an arc as the display list keeps
// them. Arcs are flattened in steps of kArcStep.
#ifndef DUMOL_PICTURE_CURVES_H_
#define DUMOL_PICTURE_CURVES_H_

#include <cstddef>
#include <utility>
#include <vector>

#include "picture/plane.h"

namespace dumol {

// A step of 5 degrees strays from the arc by 0.1 % of its radius.
constexpr double kArcStep = 5 * kDegree;

// Points of a polyline through `vertices` (point, bulge to the next: the
// tangent of a quarter of the arc's angle, positive counter-clockwise);
// a closed one also bends back to its first vertex. Its arcs take fewer
// steps when the whole would have more than `max_points` points; every
// vertex is kept.
std::vector<Vec2> bulged_points(const std::vector<std::pair<Vec2, double>>& vertices, bool closed,
                                std::size_t max_points);

// The points of a B-spline of `degree` with `knots` and control points
// `controls` (weights in `weights`, or all 1), by de Boor's algorithm; empty
// when the knots do not fit the points.
std::vector<Vec2> spline_points(int degree, const std::vector<double>& knots, const std::vector<Vec2>& controls,
                                std::vector<double> weights);

// Appends the points of an arc of an ellipse (centre, axes u and v) from
// `start` to `end` radians, counter-clockwise, or clockwise when
// `clockwise`, in at most `max_steps` steps; nothing when an angle is not
// finite.
void add_ellipse_arc(Vec2 centre, Vec2 u, Vec2 v, double start, double end, bool clockwise, std::size_t max_steps,
                     std::vector<Vec2>* points);

// The angles of a counter-clockwise arc from `start` to `end` (radians) as
// DrawArc keeps them: *from in [0, 2 pi), *to above it by at most a turn
// (a whole turn when the two are a whole number of turns apart). False when
// an angle is not finite.
bool arc_angles(double start, double end, double* from, double* to);

}  // namespace dumol

#endif  // DUMOL_PICTURE_CURVES_H_
