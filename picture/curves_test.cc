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

// The greatest distance from `arc` to the straight steps that flatten it
// into `steps` steps, sampled.
double greatest_stray(const EllipseArc& arc, std::size_t steps) {
  std::vector<Vec2> points{arc.at(arc.start)};
  add_arc_points(arc, steps, &points);
  double most = 0;
  const double step = (arc.end - arc.start) / static_cast<double>(steps);
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    const Vec2 a = points[i], b = points[i + 1], chord = b - a;
    for (int k = 1; k < 16; ++k) {
      const Vec2 p = arc.at(arc.start + step * (static_cast<double>(i) + k / 16.0));
      const Vec2 d = p - a;
      most = std::max(most, std::fabs(chord.x * d.y - chord.y * d.x) / length(chord));
    }
  }
  return most;
}

// A bulge of 1 is a half circle, counter-clockwise; -1 the other way.
TEST(BulgedPathTest, BulgesBecomeArcsBetweenTheirVertices) {
  const PathShape left = bulged_path({{{0, 0}, 1}, {{2, 0}, 0}}, false);
  ASSERT_EQ(left.points.size(), 2u);
  ASSERT_EQ(left.bends.size(), 1u);
  const EllipseArc& down = left.bends[0].arc;
  EXPECT_EQ(left.bends[0].after, 0u);
  expect_point(down.at(down.start), 0, 0);
  expect_point(down.at(down.end), 2, 0);
  expect_point(down.at((down.start + down.end) / 2), 1, -1);
  const EllipseArc up = bulged_path({{{0, 0}, -1}, {{2, 0}, 0}}, false).bends[0].arc;
  expect_point(up.at(up.start), 0, 0);
  expect_point(up.at(up.end), 2, 0);
  expect_point(up.at((up.start + up.end) / 2), 1, 1);
  // Straight segments bend nowhere; the closing bulge bends back to the
  // first vertex.
  EXPECT_TRUE(bulged_path({{{0, 0}, 0}, {{1, 0}, 0}, {{1, 1}, 0}}, true).bends.empty());
  const PathShape closed = bulged_path({{{0, 0}, 0}, {{2, 0}, 1}}, true);
  ASSERT_EQ(closed.bends.size(), 1u);
  EXPECT_EQ(closed.bends[0].after, 1u);
  const EllipseArc& back = closed.bends[0].arc;
  expect_point(back.at(back.end), 0, 0);
  expect_point(back.at((back.start + back.end) / 2), 1, 1);
  // A bulge of 1e300, near a whole turn, is one arc however many there are.
  std::vector<std::pair<Vec2, double>> vertices;
  for (int i = 0; i < 1000; ++i) vertices.push_back({{static_cast<double>(i), 0}, 1e300});
  const PathShape many = bulged_path(vertices, false);
  EXPECT_EQ(many.points.size(), 1000u);
  EXPECT_EQ(many.bends.size(), 999u);
}

// A hatch's clockwise arc counts its angles clockwise: 0 to 90 runs from
// 0 down to -90 degrees.
TEST(EllipseArcTest, AClockwiseArcCountsItsAnglesClockwise) {
  EllipseArc arc;
  ASSERT_TRUE(ellipse_arc({0, 0}, {2, 0}, {0, 2}, 0, kPi / 2, true, &arc));
  EXPECT_NEAR(arc.end - arc.start, kPi / 2, 1e-12);
  expect_point(arc.at(arc.start), 2, 0);
  expect_point(arc.at(arc.end), 0, -2);
  expect_point(arc.at((arc.start + arc.end) / 2), std::sqrt(2.0), -std::sqrt(2.0));
  EXPECT_FALSE(ellipse_arc({0, 0}, {2, 0}, {0, 2}, NAN, 1, false, &arc));
}

// Flattened within the tolerance at a far and a near zoom, in more steps
// when nearer, a turned ellipse as a circle.
TEST(ArcStepsTest, StepsStayWithinTheToleranceAtEveryZoom) {
  const double s = std::sqrt(0.5);
  const EllipseArc arcs[] = {
      {{0, 0}, {10, 0}, {0, 10}, 0, 2 * kPi},
      {{5, 5}, {30 * s, 30 * s}, {-2 * s, 2 * s}, 1, 4},
      {{0, 0}, {1, 0}, {1, 1}, 0, kPi},  // axes not at right angles
  };
  for (const EllipseArc& arc : arcs) {
    std::size_t coarse = 0;
    for (double tolerance : {0.5, 0.001}) {
      const std::size_t steps = arc_steps(arc, tolerance, 100000);
      EXPECT_LE(greatest_stray(arc, steps), tolerance) << tolerance;
      EXPECT_GT(steps, coarse);
      coarse = steps;
    }
    EXPECT_EQ(arc_steps(arc, 1e-12, 50), 50u);
  }
  // A circle of 10 units seen 2 pixels wide is a few steps, not 96.
  EXPECT_LE(arc_steps(arcs[0], 0.25 * 10, 1000), 6u);
}

TEST(PrincipalAxesTest, HalfAxesAndTheirAngle) {
  struct Case {
    Vec2 u, v;
    double rx, ry, degrees;
  } cases[] = {
      {{3, 0}, {0, 1}, 3, 1, 0},
      {{0, 3}, {-1, 0}, 3, 1, 90},
      {{2, 0}, {0, -1}, 2, 1, 0},  // mirrored
      {{1, 0}, {1, 1}, (std::sqrt(5.0) + 1) / 2, (std::sqrt(5.0) - 1) / 2, std::atan((std::sqrt(5.0) - 1) / 2) / kDegree},
      {{2, 2}, {-2, 2}, std::sqrt(8.0), std::sqrt(8.0), -1},  // a circle: any angle
  };
  for (const Case& c : cases) {
    double rx = 0, ry = 0, rotation = 0;
    principal_axes(c.u, c.v, &rx, &ry, &rotation);
    EXPECT_NEAR(rx, c.rx, 1e-12);
    EXPECT_NEAR(ry, c.ry, 1e-12);
    if (c.degrees < 0) continue;
    const double turned = std::remainder(rotation / kDegree - c.degrees, 180);
    EXPECT_NEAR(turned, 0, 1e-9) << c.u.x << " " << c.u.y;
  }
}

}  // namespace
}  // namespace dumol
