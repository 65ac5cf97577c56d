#include "picture/hatch_shapes.h"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "picture/test_util.h"

namespace dumol {
namespace {

using testing::expect_point;
using testing::expect_points;

using testing::Groups;
using testing::operator+;

RawEntity hatch_of(const Groups& groups) { return testing::entity_of("HATCH", groups); }

// The edges of a boundary path, as the groups of their type (72) and data.
Groups line_edge(Vec2 from, Vec2 to) { return {{72, 1}, {10, from.x}, {20, from.y}, {11, to.x}, {21, to.y}}; }
Groups arc_edge(Vec2 centre, double radius, double start, double end, bool counter_clockwise) {
  return {{72, 2}, {10, centre.x}, {20, centre.y}, {40, radius}, {50, start}, {51, end}, {73, counter_clockwise ? 1.0 : 0.0}};
}

// A bend's arc: where it starts, passes half way and ends.
struct ExpectedBend {
  std::uint32_t after;
  Vec2 start, middle, end;
};

struct BoundaryCase {
  const char* name;
  Groups groups;
  std::vector<std::vector<Vec2>> points;  // of each loop
  std::vector<std::vector<ExpectedBend>> bends;
};

// Lines add both their ends; an arc starting where the path ends adds its
// end and a bend; a polyline path takes its vertices and bulges.
TEST(HatchBoundaryTest, EdgesAndPolylinePathsMakeLoops) {
  const BoundaryCase cases[] = {
      {"line, counter-clockwise arc, line, then a polyline path with a bulge",
       Groups{{91, 2}, {92, 1}, {93, 3}} + line_edge({0, 0}, {10, 0}) + arc_edge({10, 5}, 5, -90, 90, true) +
           line_edge({10, 10}, {0, 10}) + Groups{{97, 0}, {92, 2}, {72, 1}, {73, 1}, {93, 3}, {10, 20}, {20, 0},
                                                  {42, 0}, {10, 30}, {20, 0}, {42, 1}, {10, 30}, {20, 10}, {42, 0}},
       {{{0, 0}, {10, 0}, {10, 10}, {10, 10}, {0, 10}}, {{20, 0}, {30, 0}, {30, 10}}},
       {{{1, {10, 0}, {15, 5}, {10, 10}}}, {{1, {30, 0}, {35, 5}, {30, 10}}}}},
      {"a clockwise arc counts its angles clockwise and runs through the other side",
       Groups{{91, 1}, {92, 1}, {93, 1}} + arc_edge({10, 5}, 5, 90, 270, false),
       {{{10, 0}, {10, 10}}},
       {{{0, {10, 0}, {5, 5}, {10, 10}}}}},
      {"an elliptic arc: its major axis (11, 21) and ratio (40)",
       Groups{{91, 1}, {92, 1}, {93, 1}, {72, 3}, {10, 0}, {20, 0}, {11, 4}, {21, 0}, {40, 0.5}, {50, 0}, {51, 180},
              {73, 1}},
       {{{4, 0}, {-4, 0}}},
       {{{0, {4, 0}, {0, 2}, {-4, 0}}}}},
      {"a polyline path without bulges (72 = 0) reads no 42, and closes",
       Groups{{91, 1}, {92, 2}, {72, 0}, {73, 0}, {93, 3}, {10, 0}, {20, 0}, {10, 4}, {20, 0}, {10, 4}, {20, 3}},
       {{{0, 0}, {4, 0}, {4, 3}}},
       {{}}},
      {"paths without points are left out; an edge of an unknown type adds nothing",
       Groups{{91, 2}, {92, 1}, {93, 1}, {72, 9}, {92, 1}, {93, 1}} + line_edge({1, 2}, {3, 4}),
       {{{1, 2}, {3, 4}}},
       {{}}},
  };
  for (const BoundaryCase& c : cases) {
    SCOPED_TRACE(c.name);
    const RawEntity e = hatch_of(c.groups);
    GroupCursor g(e);
    const HatchBoundary boundary = hatch_boundary(g, 1000);
    EXPECT_FALSE(boundary.cut);
    EXPECT_FALSE(boundary.stopped);
    ASSERT_EQ(boundary.loops.size(), c.points.size());
    for (std::size_t k = 0; k < c.points.size(); ++k) {
      SCOPED_TRACE(k);
      const PathShape& loop = boundary.loops[k];
      expect_points(loop.points, c.points[k]);
      ASSERT_EQ(loop.bends.size(), c.bends[k].size());
      for (std::size_t b = 0; b < loop.bends.size(); ++b) {
        const ExpectedBend& expected = c.bends[k][b];
        const EllipseArc& arc = loop.bends[b].arc;
        EXPECT_EQ(loop.bends[b].after, expected.after);
        expect_point(arc.at(arc.start), expected.start.x, expected.start.y);
        expect_point(arc.at((arc.start + arc.end) / 2), expected.middle.x, expected.middle.y);
        expect_point(arc.at(arc.end), expected.end.x, expected.end.y);
      }
    }
  }
}

// Once the paths hold `max_points`, the edges of the paths on are left
// out and the boundary says it was cut; polyline paths are not cut.
TEST(HatchBoundaryTest, EdgesBeyondTheLimitAreCut) {
  const RawEntity e = hatch_of(Groups{{91, 3}, {92, 1}, {93, 2}} + line_edge({0, 0}, {1, 0}) +
                               line_edge({1, 0}, {1, 1}) + Groups{{92, 1}, {93, 1}} + line_edge({5, 5}, {6, 6}) +
                               Groups{{92, 2}, {72, 0}, {73, 1}, {93, 2}, {10, 7}, {20, 7}, {10, 8}, {20, 8}});
  GroupCursor g(e);
  const HatchBoundary boundary = hatch_boundary(g, 3);
  EXPECT_TRUE(boundary.cut);
  ASSERT_EQ(boundary.loops.size(), 2u);
  expect_points(boundary.loops[0].points, {{0, 0}, {1, 0}, {1, 0}, {1, 1}});
  expect_points(boundary.loops[1].points, {{7, 7}, {8, 8}});
}

// A path of many edges asks whether to go on every kAskEvery edges, and
// stops when told no.
TEST(HatchBoundaryTest, StopsWhenToldNo) {
  Groups groups = {{91, 1}, {92, 1}, {93, 2 * static_cast<double>(kAskEvery)}};
  const Groups edge = line_edge({0, 0}, {1, 1});
  for (std::size_t k = 0; k < 2 * kAskEvery; ++k) groups.insert(groups.end(), edge.begin(), edge.end());
  const RawEntity e = hatch_of(groups);
  for (bool answer : {true, false}) {
    SCOPED_TRACE(answer);
    int asked = 0;
    GroupCursor g(e);
    const HatchBoundary boundary = hatch_boundary(g, 1 << 20, [&] {
      ++asked;
      return answer;
    });
    EXPECT_EQ(boundary.stopped, !answer);
    EXPECT_EQ(asked, answer ? 2 : 1);
    EXPECT_EQ(boundary.loops.size(), answer ? 1u : 0u);
  }
}

// The pattern is read behind the boundary, from the same cursor: each
// family's angle in radians, its base, offset and dashes.
TEST(HatchPatternTest, FamiliesFollowTheBoundary) {
  const RawEntity e = hatch_of(Groups{{91, 1}, {92, 1}, {93, 1}} + line_edge({0, 0}, {1, 1}) +
                               Groups{{97, 0}, {75, 0}, {76, 1}, {52, 0}, {41, 1}, {77, 0}, {78, 2},
                                      // A solid line at 45 degrees.
                                      {53, 45}, {43, 1}, {44, 2}, {45, -0.5}, {46, 0.5}, {79, 0},
                                      // Dashed across: 2 drawn, 1 gap, a dot; the fourth dash is missing.
                                      {53, 90}, {43, 0}, {44, 0}, {45, -3}, {46, 0}, {79, 4}, {49, 2}, {49, -1},
                                      {49, 0}, {98, 1}, {10, 9}, {20, 9}});
  GroupCursor g(e);
  ASSERT_EQ(hatch_boundary(g, 100).loops.size(), 1u);
  const std::vector<PatternLine> pattern = hatch_pattern(g);
  ASSERT_EQ(pattern.size(), 2u);
  EXPECT_NEAR(pattern[0].angle, 0.7853981633974483, 1e-15);
  expect_point(pattern[0].base, 1, 2);
  expect_point(pattern[0].offset, -0.5, 0.5);
  EXPECT_TRUE(pattern[0].dashes.empty());
  EXPECT_NEAR(pattern[1].angle, 1.5707963267948966, 1e-15);
  expect_point(pattern[1].offset, -3, 0);
  EXPECT_EQ(pattern[1].dashes, (std::vector<double>{2, -1, 0}));
}

// A hatch without pattern groups has no pattern.
TEST(HatchPatternTest, NoneWithoutFamilies) {
  const RawEntity e = hatch_of({{70, 1}, {91, 0}});
  GroupCursor g(e);
  EXPECT_TRUE(hatch_boundary(g, 100).loops.empty());
  EXPECT_TRUE(hatch_pattern(g).empty());
}

}  // namespace
}  // namespace dumol
