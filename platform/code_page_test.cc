#include "platform/code_page.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/test_util.h"

namespace dumol {
namespace {

TEST(CodePage, DecodesTheDrawingsOwnNames) {
  const struct {
    const char* page;
    std::string bytes;
    const char* text;
  } cases[] = {
      {"ANSI_932", "\x95\xb6\x8e\x9a", "文字"},
      {"DOS932", "\xb1\xb2", "ｱｲ"},  // half-width katakana
      {"ANSI_936", "\xd6\xd0\xce\xc4", "中文"},
      {"ANSI_1252", "Stra\xdf" "e", "Straße"},
      {"ANSI_1250", "\x8a", "Š"},
      {"DOS850", "\x80", "Ç"},
      {"UTF-8", "\xe5\xa3\x81", "壁"},
      {"Shift_JIS", "\x95\xc7", "壁"},
      {"ANSI_1252", "A\\U+00C4\\U+00e4B\\U+12", "AÄäB\\U+12"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CodePage> page;
    ASSERT_TRUE(CodePage::open(c.page, &page).ok()) << c.page;
    EXPECT_EQ(page->decode(c.bytes), c.text) << c.page;
  }
}

// Each invalid byte reads as its value, so that different bytes never read
// alike: 0xA0 and 0xFD are not Shift-JIS, nor 0x81 without a second byte,
// nor 0xFF in UTF-8.
TEST(CodePage, InvalidBytesBecomeTheirHexadecimalEscape) {
  const struct {
    const char* page;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"ANSI_932", "A\xa0\xfd", "A\\xA0\\xFD"},
      {"ANSI_932", std::string("\x95\xc7\x81", 3), "壁\\x81"},
      {"ANSI_932", std::string("A\x81\0B", 4), std::string("A\\x81\0B", 7)},
      {"UTF-8", "\xe5\xa3\x81\xff", "壁\\xFF"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CodePage> page;
    ASSERT_TRUE(CodePage::open(c.page, &page).ok());
    EXPECT_EQ(page->decode(c.bytes), c.text) << c.page << " " << c.bytes;
  }
}

// A character is never split: the second byte of a double-byte character
// may be one of ASCII's, a backslash's 5C among them, and still belongs to
// it. A byte the code page cannot pair with the next one stands alone.
TEST(CodePage, TellsHowManyBytesTheFirstCharacterTakes) {
  const struct {
    const char* page;
    std::string bytes;
    std::size_t size;
  } cases[] = {
      {"ANSI_932", "\x83\x5c" "H2;", 2},  // ソ
      {"ANSI_932", "\x95\x5c\x5c", 2},    // 表, then a backslash
      {"ANSI_932", "\xb1\x5c", 1},         // half-width ｱ, then a backslash
      {"ANSI_932", "\x81\x20", 1},         // 20 cannot follow 81
      {"ANSI_932", "\x81", 1},              // cut off by the end
      {"ANSI_932", "\x5c\x83", 1},
      {"ANSI_936", "\x81\x5c", 2},         // GBK 乗
      {"ANSI_950", "\xb3\x5c", 2},         // Big5 許
      {"ANSI_950", "\xa5\x5c", 2},         // Big5 功
      {"ANSI_1252", "\xdf\x5c", 1},
      {"UTF-8", "\xe5\xa3\x81\x5c", 3},   // 壁
      {"UTF-8", "\xe5\x5c\x5c", 1},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CodePage> page;
    ASSERT_TRUE(CodePage::open(c.page, &page).ok()) << c.page;
    EXPECT_EQ(page->character_size(c.bytes), c.size) << c.page << " " << c.bytes;
  }
}

TEST(CodePage, ANamesOwnBackslashNeverReadsAsAnEscape) {
  // A name holding the four characters "\xA0" must not decode like the
  // byte 0xA0, which Shift-JIS lacks: its backslash is doubled where it
  // would start an escape, and only there.
  const struct {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"\xa0", "\\xA0"},            // the byte
      {"\\xA0", "\\\\xA0"},        // the four characters
      {"\\xa0", "\\\\xa0"},        // the same in small letters
      {"\\\xa0", "\\\\\\xA0"},    // a backslash, then the byte
      {"\\\\", "\\\\\\"},        // two backslashes: the first would start an escape
      {"a\\b\\", "a\\b\\"},      // backslashes that start nothing
      {"\x83\x5cxA0", "\u30bdxA0"},  // "ソ" ends in the byte 0x5C; it is no backslash
      {"\\U+00C4", "\u00c4"},        // still a character the code page lacks
  };
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  for (const auto& c : cases) EXPECT_EQ(page->decode(c.bytes), c.text) << ::testing::PrintToString(c.bytes);
}

TEST(CodePage, EncodesTheStamp) {
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  EXPECT_EQ(page->encode("2026/12/13 午後"), "2026/12/13 \x8c\xdf\x8c\xe3");
  ASSERT_TRUE(CodePage::open("ANSI_1252", &page).ok());
  EXPECT_EQ(page->encode("13.12.26 ä"), "13.12.26 \xe4");
  EXPECT_EQ(page->encode("2:41 午後"), "2:41 ??");
}

TEST(CodePage, UnknownNamesAreRefused) {
  std::unique_ptr<CodePage> page;
  EXPECT_FALSE(CodePage::open("ANSI_99999", &page).ok());
}

TEST(CodePage, PagesThatChangeAsciiAreRefused) {
  // In UTF-16 "WALL" would read as two CJK characters, and the stamp would
  // bring a byte-order mark and NULs into the drawing.
  std::unique_ptr<CodePage> page;
  for (const char* name : {"UTF-16", "UTF-16BE", "UTF-32", "ibm-037", "UTF-7"}) {
    EXPECT_FALSE(CodePage::open(name, &page).ok()) << name;
  }
  for (const char* name : {"ANSI_932", "ANSI_936", "ANSI_1252", "DOS850", "UTF-8", "Shift_JIS"}) {
    EXPECT_TRUE(CodePage::open(name, &page).ok()) << name;
  }
}

TEST(UpperCase, UnicodeCapitalsWithoutLanguageRules) {
  EXPECT_EQ(upper_case("wall-a1"), "WALL-A1");
  EXPECT_EQ(upper_case("ヂ"), "ヂ");
  EXPECT_EQ(upper_case("ａｂｃ"), "ＡＢＣ");
  EXPECT_EQ(upper_case("i"), "I");
  EXPECT_EQ(upper_case("ä"), "Ä");
}

// Where ICU's tables and Windows' own differ (measured for every byte and
// capital: the table of docs/windows.md), each build checks its own column. On
// Windows, the Windows answer is what a Windows user gets: the one the CAD
// program that wrote the drawing gave. Some are wine's answers (its tables
// follow Microsoft's published mapping files), not yet checked on a real
// Windows: the refused FF of the East Asian pages above all.
TEST(CodePage, WindowsAndIcuTablesDifferWhereMeasured) {
  const struct {
    const char* page;
    std::string bytes;
    std::string windows;
    std::string icu;
  } decoded[] = {
      // Shift-JIS control bytes: ICU swaps three of them, as IBM's tables do.
      {"ANSI_932", "A\x1a", "A\x1a", "A\x1c"},
      {"ANSI_932", "A\x1c", "A\x1c", "A\x7f"},
      {"ANSI_932", "A\x7f", "A\x7f", "A\x1a"},
      {"ANSI_932", "A\x80", "A\u0080", "A\\x80"},
      // The user-defined area (F040..F9FC): private-use characters in both.
      {"ANSI_932", "\xf0\x40\xf9\xfc", "\ue000\ue757", "\ue000\ue757"},
      // FF in the Korean and Chinese pages: refused by Windows, a private-use
      // character in ICU.
      {"ANSI_949", "A\xff", "A\\xFF", "A\uf8f7"},
      {"ANSI_936", "A\xff", "A\\xFF", "A\uf8f5"},
      {"ANSI_950", "A\xff", "A\\xFF", "A\uf8f8"},
      {"ANSI_1253", "A\xaa", "A\\xAA", "A\u00aa"},
  };
  for (const auto& c : decoded) {
    std::unique_ptr<CodePage> page;
    ASSERT_TRUE(CodePage::open(c.page, &page).ok()) << c.page;
    EXPECT_EQ(page->decode(c.bytes), testing::kOnWindows ? c.windows : c.icu) << c.page << " " << ::testing::PrintToString(c.bytes);
  }
  // Windows' capitals keep a character's length and leave µ (MICRO SIGN)
  // alone: a layer "straße" is not the layer "STRASSE" there.
  const struct {
    const char* text;
    const char* windows;
    const char* icu;
  } capitals[] = {
      {"straße", "STRAßE", "STRASSE"},
      {"µm", "µM", "ΜM"},
      {"ı", "ı", "I"},
  };
  for (const auto& c : capitals) EXPECT_EQ(upper_case(c.text), testing::kOnWindows ? c.windows : c.icu) << c.text;
  // Names that ICU knows but that carry no Windows code page number are
  // unknown on Windows; those that carry one are Windows' page.
  const struct {
    const char* name;
    bool windows;
    bool icu;
  } names[] = {{"ISO-8859-1", false, true}, {"EUC-JP", false, true}, {"cp1252", true, true}, {"ibm-850", true, true}};
  for (const auto& c : names) {
    std::unique_ptr<CodePage> page;
    EXPECT_EQ(CodePage::open(c.name, &page).ok(), testing::kOnWindows ? c.windows : c.icu) << c.name;
  }
}

// What either table refuses reads as "\xNN", one escape a byte, and what
// follows a cut character is read anew.
TEST(CodePage, InvalidSequencesBecomeEscapesAlikeInEitherTable) {
  const struct {
    const char* page;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"ANSI_932", "\x85\x40", "\\x85\\x40"},  // a pair with no character
      {"ANSI_932", "\x81 A", "\\x81 A"},        // a lead byte before a blank
      {"ANSI_932", "\x82", "\\x82"},            // a lead byte at the end
      {"UTF-8", "\xe3\x81" "A", "\\xE3\\x81A"},  // a character cut short
      {"UTF-8", "\xed\xa0\x80", "\\xED\\xA0\\x80"},  // a surrogate
  };
  for (const auto& c : cases) {
    std::unique_ptr<CodePage> page;
    ASSERT_TRUE(CodePage::open(c.page, &page).ok()) << c.page;
    EXPECT_EQ(page->decode(c.bytes), c.text) << c.page << " " << ::testing::PrintToString(c.bytes);
  }
}

}  // namespace
}  // namespace dumol
