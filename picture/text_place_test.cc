#include "picture/text_place.h"

#include <vector>

#include <gtest/gtest.h>

#include "picture/test_util.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

TEST(EstimatedTextBoxTest, FollowsJustificationRotationAndWideCharacters) {
  TextPlace place;
  place.at = {10, 20};
  place.height = 2;
  // Five narrow characters: 5 * 0.6 * 2 = 6 wide.
  expect_box(estimated_text_box(place, "ABCDE"), 10, 20, 16, 22);
  place.halign = HAlign::kRight;
  place.valign = VAlign::kTop;
  expect_box(estimated_text_box(place, "ABCDE"), 4, 18, 10, 20);
  // Two wide characters count a full height each.
  place.halign = HAlign::kLeft;
  place.valign = VAlign::kBaseline;
  place.rotation = kPi / 2;
  expect_box(estimated_text_box(place, "図面"), 8, 20, 10, 24);
}

// Two lines drawn top to bottom, attached top left at (10, 20), 3 high:
// the first line is the right column, each character in a cell 1.4 heights
// high, the columns 5/3 heights apart.
TEST(StackedCharactersTest, ColumnsRunRightToLeftFromTheAttachment) {
  TextPlace place;
  place.at = {10, 20};
  place.height = 3;
  place.vertical = true;
  place.valign = VAlign::kTop;
  const std::vector<StackedCharacter> characters = stacked_characters(place, "図面\nA");
  ASSERT_EQ(characters.size(), 3u);
  EXPECT_EQ(characters[0].text, "図");
  EXPECT_EQ(characters[1].text, "面");
  EXPECT_EQ(characters[2].text, "A");
  const double column = 5.0 / 3.0;
  const Vec2 expected[] = {{1.5 * column, -0.7}, {1.5 * column, -2.1}, {0.5 * column, -0.7}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(characters[i].centre.x, expected[i].x, 1e-12) << i;
    EXPECT_NEAR(characters[i].centre.y, expected[i].y, 1e-12) << i;
  }
  // Its box: two columns wide, two cells high, below and right of the point.
  expect_box(estimated_text_box(place, "図面\nA"), 10, 20 - 2 * 1.4 * 3, 10 + 2 * column * 3, 20);
  // Attached bottom right, the block stands above and left of it.
  place.halign = HAlign::kRight;
  place.valign = VAlign::kBottom;
  expect_box(estimated_text_box(place, "図面\nA"), 10 - 2 * column * 3, 20, 10, 20 + 2 * 1.4 * 3);
  EXPECT_NEAR(stacked_characters(place, "図面\nA")[0].centre.x, -0.5 * column, 1e-12);
}

}  // namespace
}  // namespace dumol
