// The part of a drawing's picture (its model space or a layout) that a first
// view shows, the same in the window and the SVG picture.
#ifndef DUMOL_PICTURE_PICTURE_VIEW_H_
#define DUMOL_PICTURE_PICTURE_VIEW_H_

#include <cstddef>

#include "picture/drawing_geometry.h"
#include "picture/plane.h"
#include "picture/text_plan.h"

namespace dumol {

// The box a first view of picture `picture` of `geometry` fits: `fit` (its
// list's fit_extents()), with the room the changed texts drawn there take
// where `plan` (may be null) puts them, at their new height and angle. A box that is a point, or thinner than a
// millionth of its length, is widened around its middle into a square as
// wide as it is long, and a point into one of 1 drawing unit (or a
// millionth of its distance from the origin, when that is more), so that
// a drawing of one entity or one point is framed; an empty box is the
// square from (-1, -1) to (1, 1).
Box first_view(const DrawingGeometry& geometry, std::size_t picture, const Box& fit, const TextPlan* plan);

}  // namespace dumol

#endif  // DUMOL_PICTURE_PICTURE_VIEW_H_
