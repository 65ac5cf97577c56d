#include "picture/filled_areas.h"

#include <algorithm>
#include <cmath>

#include "picture/curves.h"

namespace dumol {
namespace {

// How far a mitre may reach, in widths of the band.
constexpr double kMitreLimit = 4;
// Points of the pattern's lines and loops' edges met at most, and dashes
// and gaps walked at most, for a hatch of any size: a few tenths of a
// second each.
constexpr double kMaxPatternWork = 5e7;

double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
Vec2 unit(Vec2 v) {
  const double size = length(v);
  return size > 0 ? (1 / size) * v : Vec2{};
}
Vec2 left_of(Vec2 direction) { return {-direction.y, direction.x}; }

// One segment of a wide polyline: its points, widths and the unit normals
// (to the left of its way) at each point.
struct WideSegment {
  std::vector<Vec2> points;
  std::vector<Vec2> normals;
  double start_width = 0;
  double end_width = 0;
};

// Arcs are flattened in steps that stray from them by a thousandth of
// their size at most.
void add_flat_arc(const EllipseArc& arc, std::size_t max_steps, std::vector<Vec2>* points) {
  const double size = std::max(length(arc.u), length(arc.v));
  add_arc_points(arc, arc_steps(arc, 1e-3 * size, max_steps), points);
}

WideSegment wide_segment(const WideVertex& from, Vec2 to, std::size_t max_steps) {
  WideSegment segment;
  segment.points = {from.at};
  segment.start_width = from.start_width;
  segment.end_width = from.end_width;
  EllipseArc arc;
  if (!bulge_arc(from.at, to, from.bulge, &arc)) {
    segment.points.push_back(to);
    const Vec2 normal = left_of(unit(to - from.at));
    segment.normals = {normal, normal};
    return segment;
  }
  add_flat_arc(arc, max_steps, &segment.points);
  // The normals of an arc run through its centre; the middle of an arc runs
  // along its chord, which tells their side.
  const Vec2 middle = arc.at((arc.start + arc.end) / 2);
  const double side = dot(left_of(to - from.at), middle - arc.centre) > 0 ? 1 : -1;
  for (Vec2 p : segment.points) segment.normals.push_back(side * unit(p - arc.centre));
  return segment;
}

// The polygon of `segment`: its left side out, its right side back.
std::vector<Vec2> band_of(const WideSegment& segment) {
  const std::size_t n = segment.points.size();
  std::vector<Vec2> left, right;
  for (std::size_t k = 0; k < n; ++k) {
    const double share = n > 1 ? static_cast<double>(k) / static_cast<double>(n - 1) : 0;
    const double half = (segment.start_width + (segment.end_width - segment.start_width) * share) / 2;
    left.push_back(segment.points[k] + half * segment.normals[k]);
    right.push_back(segment.points[k] - half * segment.normals[k]);
  }
  left.insert(left.end(), right.rbegin(), right.rend());
  return left;
}

// Turns the normals where `first` ends and `second` starts into the mitre
// of their corner, scaled so that the band keeps its width along both.
void mitre(WideSegment* first, WideSegment* second) {
  const Vec2 a = first->normals.back(), b = second->normals.front();
  const Vec2 middle = unit(a + b);
  const double along = dot(middle, a);
  if (!(along > 1 / kMitreLimit)) return;
  first->normals.back() = second->normals.front() = (1 / along) * middle;
}

// An edge of a loop, from its lower end to its upper end.
struct Edge {
  Vec2 low;
  Vec2 high;
  double x_at(double y) const { return low.x + (y - low.y) * (high.x - low.x) / (high.y - low.y); }
};

template <typename Visit>
void for_each_edge(const std::vector<std::vector<Vec2>>& loops, Visit visit) {
  for (const std::vector<Vec2>& loop : loops) {
    for (std::size_t k = 0; k < loop.size(); ++k) {
      const Vec2 a = loop[k], b = loop[(k + 1) % loop.size()];
      if (finite(a) && finite(b)) visit(a, b);
    }
  }
}

// The places along the line through `at` in `direction` (a unit vector)
// where it crosses the loops, in order: between the first and second it is
// inside, between the second and third outside, and so on. An edge counts
// when its ends lie on different sides, an end on the line counting as
// below it, so that a line through a vertex crosses once or not at all.
std::vector<double> crossings(const std::vector<std::pair<Vec2, Vec2>>& edges, Vec2 at, Vec2 direction) {
  std::vector<double> places;
  for (const auto& [a, b] : edges) {
    const double side_a = cross(direction, a - at), side_b = cross(direction, b - at);
    if ((side_a > 0) == (side_b > 0)) continue;
    places.push_back(dot(a - at, direction) + side_a / (side_a - side_b) * dot(b - a, direction));
  }
  std::sort(places.begin(), places.end());
  return places;
}

// The dashes of `dashes` (period `period`) along the line through `at` in
// `direction`, within [from, to], each added to `pieces`.
// The dashes of one line of a pattern between `from` and `to`; each dash
// and gap walked is a step of `*work`, and none is walked past
// kMaxPatternWork steps.
void add_dashes(Vec2 at, Vec2 direction, double from, double to, const std::vector<double>& dashes, double period,
                std::size_t max_pieces, std::vector<std::pair<Vec2, Vec2>>* pieces, PatternWork* work) {
  const double start = std::floor(from / period) * period;
  const double periods = std::min(std::ceil((to - start) / period) + 1, static_cast<double>(max_pieces));
  for (double p = 0; p < periods && pieces->size() < max_pieces; ++p) {
    if (static_cast<double>(work->steps) >= kMaxPatternWork) {
      work->thinned = true;
      return;
    }
    work->steps += dashes.size();
    double position = start + p * period;
    for (double dash : dashes) {
      const double end = position + std::fabs(dash);
      const bool shows = dash > 0 ? end > from && position < to : dash == 0 && position >= from && position <= to;
      if (shows) {
        pieces->push_back({at + std::max(position, from) * direction, at + std::min(end, to) * direction});
      }
      position = end;
    }
  }
}

}  // namespace

std::vector<Vec2> flat_loop(const PathShape& shape, std::size_t max_steps) {
  std::vector<Vec2> points;
  auto bend = shape.bends.begin();
  for (std::size_t i = 0; i < shape.points.size(); ++i) {
    points.push_back(shape.points[i]);
    if (bend == shape.bends.end() || bend->after != i) continue;
    add_flat_arc(bend->arc, max_steps, &points);
    // The arc ends on the next point, which follows (or, closing, is the first).
    points.pop_back();
    ++bend;
  }
  return points;
}

std::vector<std::vector<Vec2>> wide_polyline(const std::vector<WideVertex>& vertices, bool closed,
                                             std::size_t max_points) {
  const std::size_t n = vertices.size();
  if (n < 2) return {};
  const std::size_t count = closed ? n : n - 1;
  const std::size_t per_segment = std::max<std::size_t>(2, max_points / count);
  std::vector<WideSegment> segments;
  for (std::size_t k = 0; k < count; ++k) {
    const Vec2 to = vertices[(k + 1) % n].at;
    if (length(to - vertices[k].at) > 0) segments.push_back(wide_segment(vertices[k], to, per_segment));
  }
  for (std::size_t k = 0; k + 1 < segments.size(); ++k) mitre(&segments[k], &segments[k + 1]);
  if (closed && segments.size() > 1) mitre(&segments.back(), &segments.front());
  std::vector<std::vector<Vec2>> bands;
  for (const WideSegment& segment : segments) bands.push_back(band_of(segment));
  return bands;
}

std::vector<std::array<Vec2, 4>> even_odd_trapezoids(const std::vector<std::vector<Vec2>>& loops,
                                                     std::size_t max_trapezoids, std::size_t* work) {
  std::vector<Edge> edges;
  std::vector<double> heights;
  for_each_edge(loops, [&](Vec2 a, Vec2 b) {
    heights.push_back(a.y);
    if (a.y != b.y) edges.push_back(a.y < b.y ? Edge{a, b} : Edge{b, a});
  });
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.low.y < b.low.y; });
  std::size_t steps = heights.size() + edges.size();
  auto counted = [work, &steps](std::vector<std::array<Vec2, 4>> made) {
    if (work != nullptr) *work += steps;
    return made;
  };

  std::vector<std::array<Vec2, 4>> trapezoids;
  std::vector<Edge> active;
  std::vector<std::pair<double, const Edge*>> across;
  std::size_t next = 0;
  for (std::size_t band = 0; band + 1 < heights.size(); ++band) {
    const double y0 = heights[band], y1 = heights[band + 1], middle = (y0 + y1) / 2;
    while (next < edges.size() && edges[next].low.y <= y0) active.push_back(edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [y0](const Edge& e) { return e.high.y <= y0; }),
                 active.end());
    across.clear();
    for (const Edge& e : active) across.push_back({e.x_at(middle), &e});
    steps += across.size();
    std::sort(across.begin(), across.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t k = 0; k + 1 < across.size(); k += 2) {
      if (trapezoids.size() >= max_trapezoids) return counted({});
      const Edge& left = *across[k].second;
      const Edge& right = *across[k + 1].second;
      trapezoids.push_back({Vec2{left.x_at(y0), y0}, Vec2{right.x_at(y0), y0}, Vec2{right.x_at(y1), y1},
                            Vec2{left.x_at(y1), y1}});
    }
  }
  return counted(std::move(trapezoids));
}

std::vector<std::pair<Vec2, Vec2>> pattern_pieces(const std::vector<std::vector<Vec2>>& loops,
                                                  const std::vector<PatternLine>& pattern, std::size_t max_pieces,
                                                  PatternWork* work) {
  *work = PatternWork();
  std::vector<std::pair<Vec2, Vec2>> edges;
  Box box;
  for_each_edge(loops, [&](Vec2 a, Vec2 b) {
    edges.push_back({a, b});
    box.add(a);
  });
  if (box.empty() || edges.empty()) return {};
  const Vec2 corners[4] = {{box.min_x, box.min_y}, {box.max_x, box.min_y}, {box.max_x, box.max_y},
                           {box.min_x, box.max_y}};
  const double diagonal = length(corners[2] - corners[0]);

  // The lines of each family that cross the box: k from first to last.
  struct Family {
    const PatternLine* line;
    Vec2 direction;
    double first = 0, last = -1, period = 0;
  };
  std::vector<Family> families;
  double pieces_wanted = 0, crossing_work = 0;
  for (const PatternLine& line : pattern) {
    Family family{&line, {std::cos(line.angle), std::sin(line.angle)}};
    const Vec2 normal = left_of(family.direction);
    const double step = dot(line.offset, normal);
    if (!(std::fabs(step) > 0) || !std::isfinite(step) || !finite(line.base)) continue;
    double low = INFINITY, high = -INFINITY;
    for (Vec2 corner : corners) {
      const double place = dot(corner - line.base, normal) / step;
      low = std::min(low, place);
      high = std::max(high, place);
    }
    family.first = std::ceil(low);
    family.last = std::floor(high);
    for (double dash : line.dashes) family.period += std::fabs(dash);
    const double lines = family.last - family.first + 1;
    if (!(lines > 0)) continue;
    const double per_line =
        family.period > 0 ? std::ceil(diagonal / family.period + 1) * static_cast<double>(line.dashes.size()) : 1;
    pieces_wanted += lines * per_line;
    crossing_work += lines * static_cast<double>(edges.size());
    families.push_back(family);
  }
  const double every = std::max({1.0, std::ceil(pieces_wanted / static_cast<double>(max_pieces)),
                                 std::ceil(crossing_work / kMaxPatternWork)});
  work->thinned = every > 1;

  std::vector<std::pair<Vec2, Vec2>> pieces;
  for (const Family& family : families) {
    const PatternLine& line = *family.line;
    const double lines = family.last - family.first + 1;
    for (double k = 0; k < lines && pieces.size() < max_pieces; k += every) {
      const Vec2 at = line.base + (family.first + k) * line.offset;
      const std::vector<double> places = crossings(edges, at, family.direction);
      work->steps += edges.size();
      for (std::size_t i = 0; i + 1 < places.size(); i += 2) {
        if (family.period > 0) {
          add_dashes(at, family.direction, places[i], places[i + 1], line.dashes, family.period, max_pieces, &pieces,
                     work);
        } else if (pieces.size() < max_pieces) {
          pieces.push_back({at + places[i] * family.direction, at + places[i + 1] * family.direction});
        }
      }
    }
  }
  return pieces;
}

}  // namespace dumol
