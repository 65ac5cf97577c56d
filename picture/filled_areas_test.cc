#include "picture/filled_areas.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "picture/test_util.h"

namespace dumol {
namespace {

using testing::expect_point;
using testing::expect_points;

std::vector<Vec2> square(double low, double high) { return {{low, low}, {high, low}, {high, high}, {low, high}}; }

double area(const std::array<Vec2, 4>& p) {
  double twice = 0;
  for (std::size_t k = 0; k < 4; ++k) twice += p[k].x * p[(k + 1) % 4].y - p[(k + 1) % 4].x * p[k].y;
  return twice / 2;
}

// Each segment is a band of its widths, left side out and right side back;
// at a corner both bands meet in the same mitre.
TEST(WidePolylineTest, SegmentsAreBandsThatMeetInMitres) {
  const auto corner = wide_polyline({{{0, 0}, 2, 2}, {{10, 0}, 2, 2}, {{10, 10}, 2, 2}}, false, 100);
  ASSERT_EQ(corner.size(), 2u);
  expect_points(corner[0], {{0, 1}, {9, 1}, {11, -1}, {0, -1}});
  expect_points(corner[1], {{9, 1}, {9, 10}, {11, 10}, {11, -1}});

  const auto taper = wide_polyline({{{0, 0}, 0, 4}, {{10, 0}}}, false, 100);
  ASSERT_EQ(taper.size(), 1u);
  expect_points(taper[0], {{0, 0}, {10, 2}, {10, -2}, {0, 0}});

  // A half circle below its chord from (0, 0) to (2, 0), 0.2 wide: its
  // sides are arcs of radius 0.9 and 1.1.
  const auto arc = wide_polyline({{{0, 0}, 0.2, 0.2, 1}, {{2, 0}}}, false, 100);
  ASSERT_EQ(arc.size(), 1u);
  ASSERT_GT(arc[0].size(), 8u);
  for (Vec2 p : arc[0]) {
    const double radius = length(p - Vec2{1, 0});
    EXPECT_TRUE(std::fabs(radius - 0.9) < 1e-9 || std::fabs(radius - 1.1) < 1e-9) << radius;
    EXPECT_LE(p.y, 1e-9);
  }
  // A closed polyline mitres its last corner with its first.
  const auto closed = wide_polyline({{{0, 0}, 2, 2}, {{10, 0}, 2, 2}, {{10, 10}, 2, 2}, {{0, 10}, 2, 2}}, true, 100);
  ASSERT_EQ(closed.size(), 4u);
  expect_point(closed[0][0], 1, 1);
  expect_point(closed[3][1], 1, 1);
}

// Loops fill by the even-odd rule: a hole in a square, an island in the hole.
TEST(EvenOddTrapezoidsTest, HolesAndIslands) {
  struct Case {
    std::vector<std::vector<Vec2>> loops;
    double area;
  } cases[] = {
      {{square(0, 10)}, 100},
      {{square(0, 10), square(4, 6)}, 96},
      {{square(0, 10), square(2, 8), square(4, 6)}, 68},
      {{{{0, 0}, {10, 0}, {5, 10}}}, 50},  // a triangle: its apex a band of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.area);
    double total = 0;
    for (const auto& trapezoid : even_odd_trapezoids(c.loops, 1000)) {
      EXPECT_GE(area(trapezoid), 0);
      total += area(trapezoid);
    }
    EXPECT_NEAR(total, c.area, 1e-9);
  }
  EXPECT_TRUE(even_odd_trapezoids({square(0, 10), square(4, 6)}, 2).empty());
}

// Pattern lines cross the loops where the fill would be; dashes count from
// each line's own point; too many pieces thin out the lines.
TEST(PatternPiecesTest, LinesDashesAndThinning) {
  const PatternLine across{0, {0, 0.5}, {0, 1}, {}};
  PatternWork work;
  work.thinned = true;
  auto pieces = pattern_pieces({square(0, 10), square(4, 6)}, {across}, 1000, &work);
  EXPECT_FALSE(work.thinned);
  ASSERT_EQ(pieces.size(), 12u);  // ten lines, two of them cut by the hole
  expect_point(pieces[0].first, 0, 0.5);
  expect_point(pieces[0].second, 10, 0.5);
  expect_point(pieces[4].first, 0, 4.5);
  expect_point(pieces[4].second, 4, 4.5);
  expect_point(pieces[5].first, 6, 4.5);

  // Dashes of 1 with gaps of 1, each line shifted by 1.5 along itself;
  // dots (0) with gaps of 2.
  const PatternLine dashed{0, {0, 0.5}, {1.5, 1}, {1, -1}};
  pieces = pattern_pieces({square(0, 10)}, {dashed}, 1000, &work);
  ASSERT_FALSE(pieces.empty());
  expect_point(pieces[0].first, 0, 0.5);
  expect_point(pieces[0].second, 1, 0.5);
  expect_point(pieces[5].first, 0, 1.5);  // the second line's dash from -0.5 to 0.5, cut at 0
  expect_point(pieces[5].second, 0.5, 1.5);
  const PatternLine dotted{kPi / 2, {0.5, 0}, {1, 0}, {0, -2}};
  pieces = pattern_pieces({square(0, 10)}, {dotted}, 1000, &work);
  ASSERT_FALSE(pieces.empty());
  expect_point(pieces[0].first, 0.5, 0);
  expect_point(pieces[0].second, 0.5, 0);
  expect_point(pieces[1].first, 0.5, 2);

  pieces = pattern_pieces({square(0, 10)}, {across}, 5, &work);
  EXPECT_TRUE(work.thinned);
  ASSERT_EQ(pieces.size(), 5u);
  expect_point(pieces[1].first, 0, 2.5);  // every second line
}

}  // namespace
}  // namespace dumol
