#include "picture/entity_text.h"

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "picture/test_util.h"
#include "platform/code_page.h"

namespace dumol {
namespace {

using namespace testing;  // test_util.h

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

// The direction an MTEXT is drawn in: its direction vector, else the one of
// its embedded columns, else 50 in degrees; never its insertion point, nor
// the insertion point its embedded columns repeat in their 11/21.
TEST(MtextDirectionTest, AsCadProgramsReadIt) {
  struct Case {
    const char* name;
    Lines groups;
    double degrees;
    bool mirrored;
  } cases[] = {
      {"insertion point far from the origin", {}, 0, false},
      {"11/21 only", {" 11", "0", " 21", "1", " 31", "0"}, 90, false},
      {"50 only", {" 50", "30"}, 30, false},
      {"11/21 before 50", {" 50", "10", " 11", "1", " 21", "1"}, 45, false},
      {"embedded columns", {" 50", "0", "101", "Embedded Object", " 70", "1", " 10", "1", " 20", "0", " 11", "40.45",
                            " 21", "115", " 40", "0"}, 0, false},
      {"11/21 before the embedded columns'", {" 11", "0", " 21", "-1", "101", "Embedded Object", " 10", "1", " 20", "0",
                                               " 11", "40.45", " 21", "115"}, -90, false},
      {"embedded direction", {"101", "Embedded Object", " 10", "0", " 20", "1", " 11", "40.45", " 21", "115"}, 90,
       false},
      {"seen from below, 50", {"210", "0", "220", "0", "230", "-1", " 50", "30"}, 150, true},
      {"seen from below, 11/21", {"210", "0", "220", "0", "230", "-1", " 11", "1", " 21", "0"}, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Lines mtext = Lines{"  0", "MTEXT", "  8", "0", " 10", "40.45", " 20", "115", " 40", "2.5", " 71", "1"} +
                        c.groups + Lines{"  1", "AB"};
    const DrawingGeometry g = geometry_of(lf(kEntities + mtext + kEnd));
    ASSERT_EQ(g.list.texts().size(), 1u);
    const TextPlace& place = g.list.texts()[0].place;
    EXPECT_NEAR(std::remainder(place.rotation - c.degrees * kDegree, 2 * kPi), 0, 1e-9);
    EXPECT_EQ(place.mirrored, c.mirrored);
    expect_point(place.at, 40.45, 115);
    EXPECT_NEAR(g.texts[0].fields.rotation, c.degrees, 1e-9);
  }
  // An MTEXT without its own insertion point takes its columns'.
  const Lines bare = {"  0", "MTEXT", "  8", "0", " 40", "2.5", "101", "Embedded Object", " 10", "1", " 20", "0",
                      " 11", "7", " 21", "8", "  1", "AB"};
  expect_point(geometry_of(lf(kEntities + bare + kEnd)).list.texts()[0].place.at, 7, 8);
}

}  // namespace
}  // namespace dumol
