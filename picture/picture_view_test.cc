#include "picture/picture_view.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dumol
