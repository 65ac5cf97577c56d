#include "dxf/text_marks.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace dumol {
namespace {

// The marks of an entity of `type` made of `pairs`, read as the conversion
// and the picture read them: each pair with its role in the part in hand.
TextMarks read_marks(EntityType type, const std::vector<std::pair<int, std::string>>& pairs, TextMarkReader* reader) {
  TextPart part = first_part(type);
  for (const auto& [code, value] : pairs) {
    const GroupRole role = group_role(part, code);
    reader->take(code, role, value);
    if (role == GroupRole::kEmbedded) part = embedded_part(type);
  }
  return reader->marks(7);
}

TEST(TextMarkReader, TheFirstOfEachMarkCounts) {
  TextMarkReader reader;
  const TextMarks marks = read_marks(EntityType::kText,
                                     {{5, "1A"}, {5, "2B"}, {10, "1.5"}, {20, "-2"}, {10, "9"}, {67, "1.5"},
                                      {410, "レイアウト1"}, {410, "Layout2"}, {11, "8"}, {21, "8"}},
                                     &reader);
  EXPECT_EQ(marks.handle, 0x1Au);
  EXPECT_EQ(marks.place, 7u);
  EXPECT_EQ(marks.x, 1.5);
  EXPECT_EQ(marks.y, -2);
  EXPECT_TRUE(marks.paper_space);  // 67 is read by its integer part
  EXPECT_EQ(marks.layout, "レイアウト1");

  reader.clear();
  const TextMarks none = read_marks(EntityType::kText, {{5, "xyz"}, {67, "0"}}, &reader);
  EXPECT_EQ(none.handle, 0u);  // no hexadecimal number
  EXPECT_EQ(none.x, 0);
  EXPECT_FALSE(none.paper_space);
  EXPECT_EQ(none.layout, "");
}

TEST(TextMarkReader, AnMtextWithoutItsOwnPointStandsAtItsColumnsPoint) {
  TextMarkReader reader;
  const std::vector<std::pair<int, std::string>> columns = {{101, "Embedded Object"}, {10, "5"}, {11, "3"},
                                                            {21, "4"}};
  TextMarks marks = read_marks(EntityType::kMtext, columns, &reader);
  EXPECT_EQ(marks.x, 3);
  EXPECT_EQ(marks.y, 4);

  reader.clear();
  std::vector<std::pair<int, std::string>> own = {{10, "1"}, {20, "2"}};
  own.insert(own.end(), columns.begin(), columns.end());
  marks = read_marks(EntityType::kMtext, own, &reader);
  EXPECT_EQ(marks.x, 1);
  EXPECT_EQ(marks.y, 2);
}

}  // namespace
}  // namespace dumol
