// The areas a picture fills, as shapes the display list holds: the band of
// a polyline with widths, the inside of a hatch's loops, and the lines of a
// hatch's pattern within them. Loops combine by the even-odd rule, as CAD
// programs fill hatches: an island inside a loop is a hole, an island in
// the hole is filled again.
#ifndef DUMOL_PICTURE_FILLED_AREAS_H_
#define DUMOL_PICTURE_FILLED_AREAS_H_

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

#include "picture/curves.h"
#include "picture/plane.h"

namespace dumol {

// A vertex of a polyline with widths: the widths where the segment from it
// starts and ends, and the segment's bulge (see bulge_arc()).
struct WideVertex {
  Vec2 at;
  double start_width = 0;
  double end_width = 0;
  double bulge = 0;
};

// The points of the closed path `shape`, its arcs flattened in at most
// `max_steps` steps each.
std::vector<Vec2> flat_loop(const PathShape& shape, std::size_t max_steps);

// The band a polyline with widths covers: a closed polygon for each of its
// segments, whose width runs from the segment's start width to its end
// width; where two segments meet, they meet in a mitre (cut off at four
// times the width, as a sharp corner would reach too far). Arcs take fewer
// steps when the whole would have more than `max_points` points.
std::vector<std::vector<Vec2>> wide_polyline(const std::vector<WideVertex>& vertices, bool closed,
                                             std::size_t max_points);

// The inside of `loops` (each closed, its last point joined to its first)
// by the even-odd rule, as trapezoids between the heights of their
// vertices: four corners each, bottom left, bottom right, top right, top
// left (a corner may repeat). Empty when more than `max_trapezoids` would
// be needed. `*work`, when given, grows by the edges sorted and the
// crossings looked through, made trapezoids or not.
std::vector<std::array<Vec2, 4>> even_odd_trapezoids(const std::vector<std::vector<Vec2>>& loops,
                                                     std::size_t max_trapezoids, std::size_t* work = nullptr);

// One line family of a hatch pattern, as the hatch keeps it (scaled and
// turned already): lines at `angle` (radians) through `base`, repeated at
// every multiple of `offset`, dashed by `dashes` (a length above zero is
// drawn, below zero is a gap, zero is a dot; none: a solid line), each
// line's dashes counted from its own point base + k offset.
struct PatternLine {
  double angle = 0;
  Vec2 base;
  Vec2 offset;
  std::vector<double> dashes;
};

// What drawing a hatch's pattern took: whether lines were left out, and
// its steps (edges looked at for crossings, dashes and gaps walked).
struct PatternWork {
  bool thinned = false;
  std::size_t steps = 0;
};

// The pieces of the pattern's lines inside `loops` (even-odd), as pairs of
// ends (a dot's ends are the same point). When they would be more than
// `max_pieces`, only every second (third, ...) line of each family is
// drawn, so that the pattern shows thinner instead of not at all; the
// dashes and gaps walked have a limit too (a pattern of nothing but gaps
// walks without making a piece), past which the pieces stop. `*work`
// says whether either happened, and the steps taken.
std::vector<std::pair<Vec2, Vec2>> pattern_pieces(const std::vector<std::vector<Vec2>>& loops,
                                                  const std::vector<PatternLine>& pattern, std::size_t max_pieces,
                                                  PatternWork* work);

}  // namespace dumol

#endif  // DUMOL_PICTURE_FILLED_AREAS_H_
