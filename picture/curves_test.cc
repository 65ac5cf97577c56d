#include "picture/curves.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "picture/test_util.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

TEST(ArcAnglesTest, StartWithinATurnAndEndAboveItByAtMostOne) {
  struct Case {
    double start, end, from, to;
  } cases[] = {
      {0, kPi / 2, 0, kPi / 2},
      {-kPi / 2, kPi / 2, 3 * kPi / 2, 5 * kPi / 2},  // through 0
      {kPi, kPi / 2, kPi, 5 * kPi / 2},               // the long way round
      {0, 2 * kPi, 0, 2 * kPi},                       // a whole circle
      {1, 1, 1, 1 + 2 * kPi},                         // equal angles: a whole turn
      {5 * kPi / 2, -kPi / 2, kPi / 2, 3 * kPi / 2},  // beyond a turn and below 0
  };
  for (const Case& c : cases) {
    double from = 0, to = 0;
    ASSERT_TRUE(arc_angles(c.start, c.end, &from, &to)) << c.start << " " << c.end;
    EXPECT_NEAR(from, c.from, 1e-12) << c.start << " " << c.end;
    EXPECT_NEAR(to, c.to, 1e-12) << c.start << " " << c.end;
  }
  double from = 0, to = 0;
  EXPECT_FALSE(arc_angles(NAN, 1, &from, &to));
  EXPECT_FALSE(arc_angles(0, INFINITY, &from, &to));
}

// A bulge of 1 is a half circle, counter-clockwise; -1 the other way.
TEST(BulgedPointsTest, BulgesBendBetweenVerticesAndAClosedOneBendsBack) {
  const std::vector<Vec2> left = bulged_points({{{0, 0}, 1}, {{2, 0}, 0}}, false, 1000);
  ASSERT_GT(left.size(), 30u);
  expect_point(left.front(), 0, 0);
  expect_point(left.back(), 2, 0);
  expect_point(left[left.size() / 2], 1, -1);
  for (Vec2 p : left) EXPECT_NEAR(length(p - Vec2{1, 0}), 1, 1e-9);
  const std::vector<Vec2> right = bulged_points({{{0, 0}, -1}, {{2, 0}, 0}}, false, 1000);
  expect_point(right[right.size() / 2], 1, 1);
  // Straight segments add only their end; the closing bulge adds the way
  // back to the first vertex.
  EXPECT_EQ(bulged_points({{{0, 0}, 0}, {{1, 0}, 0}, {{1, 1}, 0}}, true, 1000).size(), 3u);
  const std::vector<Vec2> closed = bulged_points({{{0, 0}, 0}, {{2, 0}, 1}}, true, 1000);
  expect_point(closed.back(), 0, 0);
  expect_point(closed[1 + (closed.size() - 1) / 2], 1, 1);
}

// Past the limit the arcs grow coarser; every vertex stays.
TEST(BulgedPointsTest, ManyArcsShareThePointsOfTheLimit) {
  std::vector<std::pair<Vec2, double>> vertices;
  for (int i = 0; i < 1000; ++i) vertices.push_back({{static_cast<double>(i), 0}, 1e300});
  const std::vector<Vec2> points = bulged_points(vertices, false, 3000);
  EXPECT_LE(points.size(), 3000u);
  for (int i = 0; i < 1000; i += 111) {
    EXPECT_TRUE(std::any_of(points.begin(), points.end(), [i](Vec2 p) { return p.x == i && p.y == 0; })) << i;
  }
  expect_point(points.back(), 999, 0);
}

}  // namespace
}  // namespace dumol
