#include "picture/drawing_index.h"

#include <string>

#include <gtest/gtest.h>

#include "picture/test_util.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

// A drawing of a line, a TEXT a request may change, the same TEXT in paper
// space (kept, not drawn) and an MTEXT: the index boxes what the list
// holds and knows which of its texts belong to which text entity.
TEST(DrawingIndexTest, BoxesThePrimitivesAndFindsTheChangeableTexts) {
  const Lines entities = {
      "  0", "LINE", "  8", "0", " 10", "1", " 20", "2", " 11", "5", " 21", "-3",
      "  0", "TEXT", "  8", "0", " 67", "1", " 10", "0", " 20", "0", " 40", "1", "  1", "paper",
      "  0", "TEXT", "  8", "0", " 10", "10", " 20", "20", " 40", "2", "  1", "ABCDE",
      "  0", "MTEXT", "  8", "0", " 10", "-4", " 20", "6", " 40", "1", "  1", "x"};
  const DrawingGeometry g = geometry_of(lf(kEntities + entities + kEnd));
  ASSERT_EQ(g.list.paths().size(), 1u);
  ASSERT_EQ(g.list.texts().size(), 2u);
  const DrawingIndex index = index_drawing(g);
  ASSERT_EQ(index.path_boxes.size(), 1u);
  expect_box(index.path_boxes[0], 1, -3, 5, 2);
  ASSERT_EQ(index.text_boxes.size(), 2u);
  ASSERT_EQ(index.text_sizes.size(), 2u);
  // Five narrow characters 2 high: 6 wide.
  expect_box(index.text_boxes[0], 10, 20, 16, 22);
  EXPECT_EQ(index.text_sizes[1].longest, 1);
  ASSERT_EQ(index.changeable.size(), 2u);
  EXPECT_EQ(index.changeable[0].text, 0u);
  EXPECT_EQ(index.changeable[0].entity, 1u);  // behind the one in paper space
  expect_point(index.changeable[0].at, 10, 20);
  EXPECT_EQ(index.changeable[1].text, 1u);
  EXPECT_EQ(index.changeable[1].entity, 2u);
  expect_point(index.changeable[1].at, -4, 6);
  const Box fit = g.list.fit_extents();
  expect_box(index.fit, fit.min_x, fit.min_y, fit.max_x, fit.max_y);
}

}  // namespace
}  // namespace dumol
