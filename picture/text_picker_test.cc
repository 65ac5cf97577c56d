#include "picture/text_picker.h"

#include <random>

#include <gtest/gtest.h>

#include "picture/box_grid.h"
#include "picture/test_util.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

// The grid finds what looking at every box finds, for boxes of every size,
// some far beyond its bounds, some empty, and areas anywhere.
TEST(BoxGridTest, FindsWhatEveryBoxWouldTell) {
  std::mt19937 random(7);
  std::uniform_real_distribution<double> place(-100, 100), size(0, 5);
  std::vector<Box> boxes;
  for (int i = 0; i < 2000; ++i) {
    const double x = place(random), y = place(random);
    boxes.push_back({x, y, x + size(random), y + size(random)});
  }
  boxes.push_back({-1e6, -1e6, 1e6, 1e6});  // covers everything
  boxes.push_back({1e20, 1e20, 1e20, 1e20});  // far beyond the bounds
  boxes.push_back({-5, 3, 5, 3});              // no height
  boxes.push_back(Box());                      // empty: never found
  const BoxGrid grid(boxes, Box{-100, -100, 100, 100});
  std::vector<Box> areas = {{1e20, 1e20, 1e20, 1e20}, {0, 3, 0, 3}, {-1e30, -1e30, 1e30, 1e30}, Box()};
  for (int i = 0; i < 500; ++i) {
    const double x = place(random) * 1.2, y = place(random) * 1.2, side = size(random) * (i % 10 == 0 ? 20 : 1);
    areas.push_back({x, y, x + side, y + side});
  }
  for (const Box& area : areas) {
    std::vector<std::uint32_t> expected;
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
      if (!boxes[i].empty() && boxes[i].intersects(area)) expected.push_back(i);
    }
    ASSERT_EQ(grid.meeting(area), expected) << area.min_x << " " << area.min_y << " " << area.max_x;
  }
}

// Three TEXTs 2 high: A at (0, 0) "ABCDE" (6 wide), turned 45 degrees;
// B at (20, 0); C at (40, 0). A request moves the texts of layer A by 20:
// onto B.
TEST(TextPickerTest, FindsTheTextWhereThePictureShowsIt) {
  const Lines entities = {
      "  0", "TEXT", "  8", "A", " 10", "0", " 20", "0", " 40", "2", " 50", "45", "  1", "ABCDE",
      "  0", "TEXT", "  8", "B", " 10", "20", " 20", "0", " 40", "2", "  1", "ABCDE",
      "  0", "TEXT", "  8", "B", " 10", "40", " 20", "0", " 40", "2", "  1", "ABCDE"};
  const DrawingGeometry g = geometry_of(lf(kEntities + entities + kEnd));
  const DrawingIndex index = index_drawing(g);
  TrnParam param;
  param.Layer = "A";
  param.MoveX = 20;
  TextPlan plan;
  ASSERT_TRUE(plan_text_changes(g, param, EntityTypes(), "", &plan).ok());
  const TextPicker picker(g.list, index, &plan);
  struct Case {
    Vec2 at;
    int entity;  // -1: none
    bool moved;
  };
  const double half = 3 / std::sqrt(2.0);  // the middle of A, 3 along its direction
  const Case cases[] = {
      {{half, half}, 0, false},            // A where it stands
      {{4, 0.5}, -1, false},               // in A's box, not in its turned frame
      {{20 + half, half}, 0, true},        // A where it goes, over B
      {{25, 1}, 1, false},                 // B, beside A's new place
      {{45, 1}, 2, false},                 // C
      {{45, 2.9}, 2, false},               // C, within the tolerance above its frame
      {{45, 4.5}, -1, false},              // above C, beyond it
      {{100, 100}, -1, false},
  };
  for (const Case& c : cases) {
    const std::optional<PickedText> picked = picker.text_at(c.at, 0.5);
    SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y);
    ASSERT_EQ(picked.has_value(), c.entity >= 0);
    if (!picked) continue;
    EXPECT_EQ(picked->entity, static_cast<std::uint32_t>(c.entity));
    EXPECT_EQ(picked->moved, c.moved);
  }
  // Without a plan, A is where it stands only.
  EXPECT_FALSE(TextPicker(g.list, index, nullptr).text_at({20 + half, half}, 0.5)->moved);
}

}  // namespace
}  // namespace dumol
