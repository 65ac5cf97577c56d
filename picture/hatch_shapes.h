// The shapes of a HATCH, read from its groups in its own object
// coordinates: the boundary paths its edges and polylines make, and the
// line families of its pattern. What fills them and what draws them is
// the painter's.
#ifndef DUMOL_PICTURE_HATCH_SHAPES_H_
#define DUMOL_PICTURE_HATCH_SHAPES_H_

#include <cstddef>
#include <functional>
#include <vector>

#include "picture/curves.h"
#include "picture/entity_data.h"
#include "picture/filled_areas.h"
#include "picture/plane.h"

namespace dumol {

// The boundary paths of a hatch, as read.
struct HatchBoundary {
  // Each path that has points, in file order: a polyline path (92 & 2)
  // through its vertices (10, bulges 42 when 72 is not 0) and closed; any
  // other as the run of its edges (93 of them, each of type 72): a line
  // (1) as its two ends, a circular (2) or elliptic (3) arc as a bend to its end, a
  // spline (4) as its points; an edge of another type adds nothing.
  std::vector<PathShape> loops;
  // Whether the edges of a path were cut, the paths having `max_points`
  // points already.
  bool cut = false;
  // Whether `keep_going` said no: the paths are then incomplete.
  bool stopped = false;
};
// The boundary paths of a hatch (91 of them), read where `g` stands;
// `keep_going`, when given, is asked after every kAskEvery edges of a path.
HatchBoundary hatch_boundary(GroupCursor& g, std::size_t max_points, const std::function<bool()>& keep_going = {});

// The line families of a hatch's pattern (78 of them), read where `g`
// stands, behind the boundary paths: each its angle (53, degrees), base
// point (43, 44), offset (45, 46) and dashes (79 of them, 49).
std::vector<PatternLine> hatch_pattern(GroupCursor& g);

// The loops of a hatch as points, each arc in 256 steps at most, for
// filling and patterns.
std::vector<std::vector<Vec2>> flat_loops(const std::vector<PathShape>& loops);

}  // namespace dumol

#endif  // DUMOL_PICTURE_HATCH_SHAPES_H_
