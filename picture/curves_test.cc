#include "picture/curves.h"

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
  const std::vector<Vec2> left = bulged_points({{{0, 0}, 1}, {{2, 0}, 0}}, false);
  ASSERT_GT(left.size(), 30u);
  expect_point(left.front(), 0, 0);
  expect_point(left.back(), 2, 0);
  expect_point(left[left.size() / 2], 1, -1);
  for (Vec2 p : left) EXPECT_NEAR(length(p - Vec2{1, 0}), 1, 1e-9);
  const std::vector<Vec2> right = bulged_points({{{0, 0}, -1}, {{2, 0}, 0}}, false);
  expect_point(right[right.size() / 2], 1, 1);
  // Straight segments add only their end; the closing bulge adds the way
  // back to the first vertex.
  EXPECT_EQ(bulged_points({{{0, 0}, 0}, {{1, 0}, 0}, {{1, 1}, 0}}, true).size(), 3u);
  const std::vector<Vec2> closed = bulged_points({{{0, 0}, 0}, {{2, 0}, 1}}, true);
  expect_point(closed.back(), 0, 0);
  expect_point(closed[1 + (closed.size() - 1) / 2], 1, 1);
}

}  // namespace
}  // namespace dumol
