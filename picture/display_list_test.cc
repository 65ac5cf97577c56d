#include "picture/display_list.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "picture/test_util.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

TEST(EllipseArcTest, BoxReachesTheExtremesInsideTheArcOnly) {
  struct Case {
    EllipseArc arc;
    double min_x, min_y, max_x, max_y;
  } cases[] = {
      // A quarter of the unit circle from 45 to 135 degrees: its top, not its sides.
      {{{0, 0}, {1, 0}, {0, 1}, kPi / 4, 3 * kPi / 4}, -std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5), 1},
      // An arc through 0 degrees (from 350 to 370): its right extreme is inside.
      {{{0, 0}, {2, 0}, {0, 2}, 350 * kPi / 180, 370 * kPi / 180},
       2 * std::cos(10 * kPi / 180), -2 * std::sin(10 * kPi / 180), 2, 2 * std::sin(10 * kPi / 180)},
      // A whole ellipse with axes 3 and 1 turned by 90 degrees.
      {{{5, 5}, {0, 3}, {-1, 0}, 0, 2 * kPi}, 4, 2, 6, 8},
      // A whole ellipse turned by 45 degrees: x extreme sqrt((9 + 1) / 2).
      {{{0, 0}, {3 / std::sqrt(2.0), 3 / std::sqrt(2.0)}, {-1 / std::sqrt(2.0), 1 / std::sqrt(2.0)}, 0, 2 * kPi},
       -std::sqrt(5.0), -std::sqrt(5.0), std::sqrt(5.0), std::sqrt(5.0)},
  };
  for (const Case& c : cases) expect_box(c.arc.box(), c.min_x, c.min_y, c.max_x, c.max_y);
}

Box box_of(double min_x, double min_y, double max_x, double max_y) { return Box{min_x, min_y, max_x, max_y}; }

TEST(FitBoxTest, LeavesOutStrayPrimitivesAndKeepsTheDrawing) {
  std::vector<Box> detail;
  for (int i = 0; i < 200; ++i) detail.push_back(box_of(i % 20, i / 20, i % 20 + 1, i / 20 + 1));

  std::vector<Box> stray = detail;
  stray.push_back(box_of(1e20, 1e20, 1e20, 1e20));
  expect_box(fit_box(stray), 0, 0, 20, 10);

  // Survey coordinates: the drawing near 5e6 and a line from the origin.
  std::vector<Box> survey;
  for (const Box& b : detail) survey.push_back(box_of(b.min_x + 5e6, b.min_y + 5e6, b.max_x + 5e6, b.max_y + 5e6));
  survey.push_back(box_of(0, 0, 0, 0));
  expect_box(fit_box(survey), 5e6, 5e6, 5e6 + 20, 5e6 + 10);

  // Detail in one corner and a frame around the whole sheet: the frame stays.
  std::vector<Box> framed = detail;
  framed.push_back(box_of(-50, -50, 5000, 3000));
  expect_box(fit_box(framed), -50, -50, 5000, 3000);

  // Few primitives, all of them kept; one alone (a line, a text's box,
  // a circle's) is kept whole.
  expect_box(fit_box({box_of(0, 0, 1, 1), box_of(100, 50, 101, 51)}), 0, 0, 101, 51);
  expect_box(fit_box({box_of(0, 5, 100, 5)}), 0, 5, 100, 5);
  expect_box(fit_box({box_of(45, 45, 55, 55)}), 45, 45, 55, 55);
  expect_box(fit_box({box_of(45, 45, 55, 55), box_of(45, 45, 55, 55)}), 45, 45, 55, 55);
  EXPECT_TRUE(fit_box({}).empty());
}

// Many boxes, in no order: sorted in pieces and merged when fit_box() may
// be stopped, with the same result; stopped, an empty box.
TEST(FitBoxTest, ManyBoxesGiveTheSameBoxWhetherItMayBeStoppedOrNot) {
  constexpr int kBoxes = 200001;
  std::vector<Box> boxes;
  for (int i = 0; i < kBoxes; ++i) {
    const int k = static_cast<int>((static_cast<long long>(i) * 7919) % kBoxes);
    boxes.push_back(box_of(k % 1000, k / 1000, k % 1000 + 1, k / 1000 + 1));
  }
  boxes[kBoxes / 3] = box_of(1e20, -1e20, 1e20, -1e20);
  int asked = 0;
  expect_box(fit_box(boxes, [&asked] { return ++asked > 0; }), 0, 0, 1000, 201);
  EXPECT_GT(asked, 10);
  expect_box(fit_box(boxes), 0, 0, 1000, 201);
  EXPECT_TRUE(fit_box(boxes, [] { return false; }).empty());
}

TEST(DisplayListTest, ThinsOutEvenlyWithinTheBudgetAndKeepsTheExtents) {
  DisplayList list(64 * 1024);
  const int offered = 20000;
  for (int i = 0; i < offered; ++i) {
    list.add_path({{double(i), 0}, {double(i), 1}}, 0xFF0000, false, false);
    list.add_arc(DrawArc{{{double(i), 5}, {0.5, 0}, {0, 0.5}, 0, 2 * kPi}, 0x00FF00});
  }
  EXPECT_TRUE(list.thinned());
  EXPECT_LE(list.bytes(), 64u * 1024);
  EXPECT_GT(list.paths().size(), 100u);
  // Spread over the whole drawing, not only its beginning.
  EXPECT_GT(list.points()[list.paths().back().first].x, offered * 0.9);
  for (const DrawPath& path : list.paths()) {
    ASSERT_EQ(path.count, 2u);
    EXPECT_EQ(list.points()[path.first].x, list.points()[path.first + 1].x);
  }
  expect_box(list.extents(), -0.5, 0, offered - 0.5, 5.5);

  DisplayList roomy;
  roomy.add_path({{0, 0}, {1, 1}}, 0, false, false);
  roomy.add_path({{0, 0}, {NAN, INFINITY}}, 0, false, false);
  EXPECT_FALSE(roomy.thinned());
  EXPECT_EQ(roomy.paths().size(), 2u);
  expect_box(roomy.extents(), 0, 0, 1, 1);
}

// Lists that share a budget: the one that adds beyond it is thinned out,
// so that together they stay within it.
TEST(DisplayListTest, ListsSharingABudgetStayWithinItTogether) {
  const std::size_t budget = 64 * 1024;
  DisplayList model(budget);
  for (int i = 0; i < 500; ++i) model.add_path({{double(i), 0}, {double(i), 1}}, 0, false, false);
  const std::size_t model_bytes = model.bytes();
  DisplayList layout = model.sharing_budget();
  for (int i = 0; i < 20000; ++i) layout.add_path({{double(i), 2}, {double(i), 3}}, 0, false, false);
  EXPECT_TRUE(layout.thinned());
  EXPECT_FALSE(model.thinned());
  EXPECT_EQ(model.bytes(), model_bytes);
  EXPECT_LE(model.bytes() + layout.bytes(), budget);
  EXPECT_GT(layout.paths().size(), 100u);
}

// The room the lists sharing a budget hold, written to or not: a drawing
// with many layouts must not take the whole budget's room for each of them
// (address space, and commit charge on Windows).
TEST(DisplayListTest, ListsSharingABudgetHoldLittleMoreRoomThanItTogether) {
  const std::size_t budget = 1 << 20;
  DisplayList model(budget);
  std::vector<DisplayList> layouts(16, model.sharing_budget());
  std::size_t room = 0;
  for (DisplayList* list = &model; list != layouts.data() + layouts.size();
       list = list == &model ? layouts.data() : list + 1) {
    for (int i = 0; i < 5000; ++i) {
      list->add_path({{double(i), 0}}, 0, false, false);
      list->add_arc(DrawArc{{{double(i), 0}, {1, 0}, {0, 1}, 0, kPi}, 0});
      DrawText text;
      text.text = "x";
      list->add_text(text);
    }
    room += list->points().capacity() * sizeof(Vec2) + list->paths().capacity() * sizeof(DrawPath) +
            list->arcs().capacity() * sizeof(DrawArc) + list->texts().capacity() * sizeof(DrawText);
  }
  // Twice the budget made at once, and what vectors grown by doubling hold
  // for at most the budget's primitives.
  EXPECT_LE(room, 4 * budget);
}

// One primitive over the whole budget: a path keeps evenly spaced points and
// both its ends, a text is cut before a whole character, and the list fits.
TEST(DisplayListTest, APrimitiveOverTheWholeBudgetIsMadeSmaller) {
  const std::size_t budget = 4096;
  DisplayList list(budget);
  std::vector<Vec2> points;
  for (int i = 0; i <= 1000; ++i) points.push_back({double(i), double(i % 7)});
  list.add_path(points, 0xFF0000, false, false);
  DrawText text;
  for (int i = 0; i < 2000; ++i) text.text += "\xE5\x9B\xB3";  // 図
  list.add_text(text);
  list.add_arc(DrawArc{{{0, 0}, {1, 0}, {0, 1}, 0, kPi}, 0});
  EXPECT_TRUE(list.thinned());
  EXPECT_LE(list.bytes(), budget);
  ASSERT_EQ(list.paths().size(), 1u);
  const DrawPath& path = list.paths()[0];
  EXPECT_GT(path.count, 2u);
  EXPECT_EQ(list.points()[path.first].x, 0);
  EXPECT_EQ(list.points()[path.first + path.count - 1].x, 1000);
  ASSERT_EQ(list.texts().size(), 1u);
  EXPECT_FALSE(list.texts()[0].text.empty());
  EXPECT_EQ(list.texts()[0].text.size() % 3, 0u);
  expect_box(list.geometry_extents(), -1, 0, 1000, 6);
}

// Bends stay with their path through thinning: each arc still runs from
// its point to the next.
TEST(DisplayListTest, ABentPathKeepsItsArcsThroughThinning) {
  DisplayList list(64 * 1024);
  for (int i = 0; i < 3000; ++i) {
    const double x = i;
    // Three paths for every two turns: thinning keeps bent ones too.
    if (i % 2 == 0) list.add_path({{x, 0}, {x, 1}}, 0, false, false);
    list.add_path(bulged_path({{{x, 0}, 1}, {{x + 1, 0}, 0}, {{x + 1, 1}, -0.5}}, i % 2 == 0), 0, i % 2 == 0, false);
  }
  ASSERT_TRUE(list.thinned());
  std::size_t bent = 0;
  for (const DrawPath& path : list.paths()) {
    for (std::uint32_t k = 0; k < path.bend_count; ++k) {
      const PathBend& bend = list.bends()[path.first_bend + k];
      ASSERT_LT(bend.after, path.count);
      const Vec2 from = list.points()[path.first + bend.after];
      const Vec2 to = list.points()[path.first + (bend.after + 1 == path.count ? 0 : bend.after + 1)];
      EXPECT_NEAR(length(bend.arc.at(bend.arc.start) - from), 0, 1e-9);
      EXPECT_NEAR(length(bend.arc.at(bend.arc.end) - to), 0, 1e-9);
      ++bent;
    }
  }
  EXPECT_GT(bent, 100u);
}

// A path flattened at two zooms: its points lie on the arc, more of them
// nearer; its box is the arc's.
TEST(DisplayListTest, APathFlattensItsArcsAtTheTolerance) {
  DisplayList list;
  list.add_path(bulged_path({{{0, 0}, 1}, {{2, 0}, 0}, {{2, 3}, 0}}, false), 0, false, false);
  list.add_path(bulged_path({{{0, 0}, 0}, {{2, 0}, 1}}, true), 0, true, false);
  ASSERT_EQ(list.paths().size(), 2u);
  expect_box(list.path_box(list.paths()[0]), 0, -1, 2, 3);
  std::size_t coarse = 0;
  for (double tolerance : {0.1, 0.001}) {
    std::vector<Vec2> points;
    list.flatten(list.paths()[0], tolerance, 1000, &points);
    ASSERT_GT(points.size(), coarse + 2);
    coarse = points.size() - 2;
    expect_point(points.front(), 0, 0);
    expect_point(points[points.size() - 2], 2, 0);
    expect_point(points.back(), 2, 3);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) EXPECT_NEAR(length(points[i] - Vec2{1, 0}), 1, 1e-9);
  }
  // The closing arc goes back up to the first point, which is not repeated.
  std::vector<Vec2> closed;
  list.flatten(list.paths()[1], 0.01, 1000, &closed);
  ASSERT_GT(closed.size(), 4u);
  expect_point(closed[1], 2, 0);
  EXPECT_GT(closed[closed.size() / 2].y, 0.5);
  EXPECT_GT(length(closed.back() - Vec2{0, 0}), 0.01);
}

// Read from a drawing, a bulge and a hatch's arc edges stay arcs.
TEST(DisplayListTest, BulgesAndHatchArcsAreReadAsArcs) {
  const DrawingGeometry g = geometry_of(lf(kEntities + Lines{
      "0", "LWPOLYLINE", "8", "0", "90", "2", "70", "0", "10", "0", "20", "0", "42", "1", "10", "2", "20", "0",
      "0", "HATCH", "8", "0", "2", "SOLID", "70", "1", "91", "1", "92", "1", "93", "2",
      "72", "2", "10", "5", "20", "0", "40", "1", "50", "0", "51", "180", "73", "1",
      "72", "1", "10", "4", "20", "0", "11", "6", "21", "0",
  } + kEnd));
  ASSERT_EQ(g.list.paths().size(), 2u);
  EXPECT_EQ(g.list.paths()[0].bend_count, 1u);
  EXPECT_EQ(g.list.paths()[1].bend_count, 1u);
  expect_box(g.list.path_box(g.list.paths()[0]), 0, -1, 2, 0);
  expect_box(g.list.path_box(g.list.paths()[1]), 4, 0, 6, 1);
}

}  // namespace
}  // namespace dumol
