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

// The choice's layout name is UTF-8 as the user typed it or the picture
// showed it; the group 410 of the entity is the drawing's bytes.
TEST(LayoutMatch, DecodesTheLayoutNameAndComparesInCapitals) {
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  const std::string sjis_layout1 = "\x83\x8c\x83\x43\x83\x41\x83\x45\x83\x67" "1";  // レイアウト1
  const struct {
    const char* chosen;
    bool paper_space;
    std::string layout_line;
    bool matches;
  } cases[] = {
      {"レイアウト1", true, sjis_layout1, true},
      {"レイアウト1", true, "Layout1", false},
      {"ア", true, "\x83\x41", true},
      {"ア", true, "\x83\x61", false},  // ヂ: equal to ア in ASCII capitals of the bytes
      {"ａ", true, "\x82\x60", true},   // full-width a and A
      {"layout1", true, "LAYOUT1", true},
      {"Layout1", true, "", true},      // no name: the active layout, taken to be the chosen one
      {"Layout1", false, "Layout1", false},
      {"", false, "", true},            // the model space
      {"model", false, "", true},
      {"", true, "", false},
      {"Model", true, "MODEL", true},
  };
  for (const auto& c : cases) {
    LayoutMatch match(c.chosen, page.get());
    EXPECT_EQ(match.matches(c.paper_space, c.layout_line), c.matches) << c.chosen << " / " << c.layout_line;
    EXPECT_EQ(match.matches(c.paper_space, c.layout_line), c.matches) << c.chosen << " again";
  }
}

TEST(LayoutMatch, DecodedNamesNameTheSameLayoutInCapitals) {
  EXPECT_TRUE(same_layout("", "Model"));
  EXPECT_TRUE(same_layout("model", "MODEL"));
  EXPECT_TRUE(same_layout("ａ", "Ａ"));
  EXPECT_TRUE(same_layout("レイアウト1", "レイアウト1"));
  EXPECT_FALSE(same_layout("ア", "ヂ"));
  EXPECT_FALSE(same_layout("Layout1", ""));
}

}  // namespace
}  // namespace dumol
