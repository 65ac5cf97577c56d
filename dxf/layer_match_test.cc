#include "dxf/layer_match.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/code_page.h"

namespace dumol {
namespace {

TEST(LayerMatch, ANameChosenFromTheListMatchesItselfAndNoOther) {
  // Names whose backslashes would read as the escape of a byte that
  // Shift-JIS lacks.
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  // Chosen from the list, each name matches itself and no other.
  const std::string names[] = {"\xa0", "\\xA0", "\\\xa0", "\\\\xA0"};
  for (const std::string& chosen : names) {
    LayerMatch match(page->decode(chosen), page.get());
    for (const std::string& name : names) EXPECT_EQ(match.matches(name), name == chosen) << chosen << " / " << name;
  }
}

TEST(LayerMatch, DecodesAndComparesInCapitals) {
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  LayerMatch wall("Wall", page.get());
  EXPECT_TRUE(wall.matches("WALL"));
  EXPECT_TRUE(wall.matches("wall"));
  EXPECT_FALSE(wall.matches("WALL "));
  EXPECT_FALSE(wall.matches("WAL"));
  EXPECT_TRUE(wall.matches("wall"));  // answered from the last name
  LayerMatch japanese("壁ａ", page.get());
  EXPECT_TRUE(japanese.matches("\x95\xc7\x82\x60"));  // "壁Ａ"
  EXPECT_FALSE(japanese.matches("\x95\xc7"));
  LayerMatch every("", page.get());
  EXPECT_TRUE(every.matches("anything"));
}

TEST(LayerMatch, ANameWithControlCharactersMatchesAsTheListShowsIt) {
  // ICU's Shift-JIS table reads 0x1A, 0x1C and 0x7F as U+001C, U+007F and
  // U+001A; the name chosen from the list is the decoded one.
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  for (const char* raw : {"A\x1a", "\x1c", "B\x7f", "\x01"}) {
    LayerMatch listed(page->decode(raw), page.get());
    EXPECT_TRUE(listed.matches(raw)) << static_cast<int>(raw[std::strlen(raw) - 1]);
  }
}

TEST(LayerMatch, RemembersAnswersButNeverMixesThemUp) {
  // More names than it remembers, in turns, so that answers are dropped
  // and found again.
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  LayerMatch match("n7", page.get());
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 40; ++i) {
      std::string name = "N" + std::to_string(i * 7 % 40);
      EXPECT_EQ(match.matches(name), name == "N7") << name << " in round " << round;
    }
  }
}

}  // namespace
}  // namespace dumol
