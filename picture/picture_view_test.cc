#include "picture/picture_view.h"

#include <gtest/gtest.h>

#include "picture/test_util.h"
#include "picture/text_plan.h"

namespace dumol {
namespace {

void expect_box(const Box& box, double min_x, double min_y, double max_x, double max_y) {
  EXPECT_DOUBLE_EQ(box.min_x, min_x);
  EXPECT_DOUBLE_EQ(box.min_y, min_y);
  EXPECT_DOUBLE_EQ(box.max_x, max_x);
  EXPECT_DOUBLE_EQ(box.max_y, max_y);
}

// A first view is never a point or a line: a drawing of one point, or of
// one line, is framed.
TEST(FirstViewTest, APointOrALineIsFramed) {
  const DrawingGeometry none;
  struct Case {
    Box fit;
    Box view;
  } cases[] = {
      {Box{10, 20, 30, 40}, Box{10, 20, 30, 40}},
      {Box{5, 5, 5, 5}, Box{4.5, 4.5, 5.5, 5.5}},
      {Box{1e7, 0, 1e7, 0}, Box{1e7 - 5, -5, 1e7 + 5, 5}},  // a millionth of its distance
      {Box{0, 5, 100, 5}, Box{0, -45, 100, 55}},
      {Box{3, 0, 3, 8}, Box{-1, 0, 7, 8}},
      {Box(), Box{-1, -1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fit.min_x);
    const Box view = first_view(none, 0, c.fit, nullptr);
    expect_box(view, c.view.min_x, c.view.min_y, c.view.max_x, c.view.max_y);
  }
}

// A changed text is framed whole where it goes, at its new height and
// angle, not by its insertion point alone: ten characters 1 high at the
// origin, moved 60 up and made 3 times as high, are some 18 wide and 3
// high (across, or up when turned a quarter).
TEST(FirstViewTest, TakesInTheWholeMovedText) {
  using testing::operator+;
  struct Case {
    const char* angle;
    Vec2 far_corner;  // of the moved text, from its insertion point (0, 60)
  } cases[] = {{"0", {18, 63}}, {"90", {-3, 78}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const DrawingGeometry geometry = testing::geometry_of(testing::lf(
        testing::kEntities +
        testing::Lines{"  0", "LINE", "  8", "0", " 10", "0", " 20", "0", " 11", "10", " 21", "10",
                       "  0", "TEXT", "  8", "0", " 10", "0", " 20", "0", " 40", "1", " 50", c.angle, "  1",
                       "ABCDEFGHIJ"} +
        testing::kEnd));
    TrnParam param;
    param.MoveY = 60;
    param.StrH = 3;
    TextPlan plan;
    ASSERT_TRUE(plan_text_changes(geometry, param, EntityTypes(), "", &plan).ok());
    const Box view = first_view(geometry, 0, geometry.list.fit_extents(), &plan);
    EXPECT_LE(view.min_x, std::min(0.0, c.far_corner.x) + 1e-9);
    EXPECT_GE(view.max_x, std::max(10.0, c.far_corner.x) - 1e-9);
    EXPECT_GE(view.max_y, c.far_corner.y - 1e-9);
  }
}

}  // namespace
}  // namespace dumol
