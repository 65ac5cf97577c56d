#include "picture/mtext_content.h"

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "picture/shown_text.h"
#include "platform/code_page.h"

namespace dumol {
namespace {

// MTEXT content, in Shift-JIS, and what is drawn of it.
TEST(MtextContentTest, CodesAreReadAndNotShown) {
  struct Case {
    const char* content;
    const char* shown;
  } cases[] = {
      {"a\\Pb^Jc\\Nd", "a\nb\nc\nd"},
      {"%%d%%c%%p%%%", "\xC2\xB0\xE2\x8C\x80\xC2\xB1%"},
      {"%%uU%%u%%oO%%o%%176", "UO\xC2\xB0"},
      {"5%% %%", "5%% %%"},
      {"{\\fArial|b1|i0|c0|p34;\\C1;red} \\H0.875x;\\W0.8;\\Q15;\\T1.1;\\A1;\\pxqc;x", "red x"},
      {"\\Lu\\l\\Oo\\o\\Kk\\k", "uok"},
      {"\\S1/2;+\\S1#4; \\S+0.1^-0.2;mm \\S2^;", "1/2+1/4 +0.1/-0.2mm 2"},
      {"\\S1\\^2^3;", "1^2/3"},
      {"a\\~b", "a\xC2\xA0" "b"},
      {"\\{x\\} \\\\P", "{x} \\P"},
      {"^ ^Ia^Mb", "^ ab"},
      // A byte the code page lacks is a character, not a code up to ";".
      {"a\xa0" "b;c", "a\\xA0b;c"},
      // ソ (83 5C) and 表 (95 5C) end in a backslash's byte and start no code.
      {"\x83\x5cH2;\x95\x5cP\x95\x5c\\P", "ソH2;表P表\n"},
      {"\\Zq \\", "\\Zq \\"},
  };
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  for (const Case& c : cases) {
    EXPECT_EQ(mtext_content(c.content, page.get(), 1).text, c.shown) << c.content;
  }
  EXPECT_EQ(plain_text("%%D%%p%%C %%u\\\\xA0%%%%"), "\xC2\xB0\xC2\xB1\xE2\x8C\x80 \\xA0%%");
}

// The height most characters are drawn at, inline heights nested in braces.
TEST(MtextContentTest, InlineHeights) {
  struct Case {
    const char* content;
    double height;
    double scale;
  } cases[] = {{"{\\H2x;ab}cde", 1, 1},   {"{\\H2x;abcd}e", 1, 2},   {"\\H0.875x;{\\H2x;ab}", 1, 1.75},
               {"\\H5;abc", 2.5, 2},      {"\\H5;abc", 0, 1},        {"\\Hx;\\H-1x;\\H1e999x;abc", 1, 1},
               {"{\\H3x;a}{\\H3x;b}c", 1, 3}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(mtext_content(c.content, nullptr, c.height).scale, c.scale) << c.content;
  }
}

// Wrapping at the reference width: narrow characters 0.6 heights wide, wide
// ones 1, each at its own inline height.
TEST(MtextContentTest, WrapsAtTheReferenceWidth) {
  struct Case {
    const char* content;
    double height;
    double width;
    const char* shown;
  } cases[] = {
      {"aaa bbb ccc", 1, 4.5, "aaa bbb\nccc"},
      {"aaa bbb ccc", 1, 2, "aaa\nbbb\nccc"},
      {"aaa  bbb", 2, 4, "aaa\nbbb"},
      {"aaa bbb ccc", 1, 0, "aaa bbb ccc"},
      {"aaaaaaaaaa b", 1, 2, "aaaaaaaaaa\nb"},
      {"aaa\\Pbbb ccc", 1, 4.5, "aaa\nbbb ccc"},
      {"\xE5\x9B\xB3\xE9\x9D\xA2\xE5\x9B\xB3\xE9\x9D\xA2\xE5\x9B\xB3", 1, 2.5,
       "\xE5\x9B\xB3\xE9\x9D\xA2\n\xE5\x9B\xB3\xE9\x9D\xA2\n\xE5\x9B\xB3"},
      {"ab\xE5\x9B\xB3\xE9\x9D\xA2", 1, 2.3, "ab\xE5\x9B\xB3\n\xE9\x9D\xA2"},
      {"a\\~b c", 1, 1.5, "a\xC2\xA0" "b\nc"},
      {"aaa bbb", 1, 5, "aaa bbb"},
      {"\\H2x;aaa bbb", 1, 5, "aaa\nbbb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mtext_content(c.content, nullptr, c.height, c.width).text, c.shown) << c.content << " " << c.width;
  }
}

}  // namespace
}  // namespace dumol
