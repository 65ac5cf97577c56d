/*
 * Tests the find-and-replace engine and the splitting of long content into pieces. The table test
 * opens each case's code page, compiles its replacements and runs them over one TEXT string or
 * over a list of MTEXT content pieces. It then compares the pieces written and the number of
 * occurrences replaced. The two further tests check that the splitting never cuts a double-byte
 * character, and that a replacement bringing in a character the code page cannot write fails with
 * a message naming it.
 */
#include "dxf/content_edit.h"

#include <gtest/gtest.h>

#include "platform/messages.h"

namespace dumol {
namespace {

using Pieces = std::vector<std::string>;

// One row of the table: the code page the drawing declares, the replacements applied in order, and
// whether the input is MTEXT content (several pieces) or a TEXT string (only its first piece is
// used).
struct Case {
  const char* name;
  const char* page;
  std::vector<TextReplacement> replacements;
  bool mtext;
  Pieces in;
  Pieces out;  // empty: unchanged
  // Occurrences summed over all replacements: in the third case "a"→"b" counts 1, then "bb"→"cc"
  // counts 2, giving 3.
  std::size_t occurrences;
};

// Longer than a 250-byte chunk, so in the last case the output "<"+200a+" "+200a+">" is cut again:
// 1+200+1+48 = 250 bytes, then the remaining 152 a's and ">".
const std::string kTwoHundredA(200, 'a');

TEST(ContentEdit, ReplacesInTheVisibleText) {
  const Case cases[] = {
      {"literal, every occurrence", "ANSI_1252", {{"P-001", "P-002"}}, false, {"P-001 / P-001"}, {"P-002 / P-002"}, 2},
      {"regular expression with groups", "ANSI_1252", {{"(\\d+)/(\\d+)/(\\d+)", "$3.$2.$1", true}}, false,
       {"2024/05/01"}, {"01.05.2024"}, 1},
      {"replacements in order, each on the last one's result", "ANSI_1252", {{"a", "b"}, {"b", "c"}}, false,
       {"ab"}, {"cc"}, 3},
      {"an empty find replaces nothing", "ANSI_1252", {{"", "x"}}, false, {"ab"}, {}, 0},
      {"nothing matched", "ANSI_1252", {{"Z", "x"}}, true, {"ab", "c"}, {}, 0},
      {"a \\U+ form is its character", "ANSI_1252", {{"\xc3\x84", "x"}}, false, {"A\\U+00C4B"}, {"AxB"}, 1},
      {"a \\U+ form not replaced stays as written, an ASCII one is not text", "ANSI_932",
       {{"B", "\xe3\x82\x82"}, {"U", "u"}}, true, {"A\\U+00e4B\\U+0041U"}, {"A\\U+00e4\x82\xe0\\U+0041u"}, 2},
      {"a character the code page lacks, read from a \\U+ form", "ANSI_1252", {{"\xe6\x96\x87", "x"}}, false,
       {"\\U+6587\\U+5b57"}, {"x\\U+5b57"}, 1},
      {"TEXT: a backslash is a character", "ANSI_1252", {{"C:\\d", "D:\\e"}}, false, {"C:\\dir"}, {"D:\\eir"}, 1},
      {"MTEXT: a match across a chunk boundary", "ANSI_1252", {{"Hello", "Bye"}}, true, {"Hel", "lo!"}, {"Bye!"}, 1},
      {"MTEXT: next to a code, never inside one", "ANSI_1252", {{"H2", "x"}, {"ABC", "X"}}, true, {"\\H2;ABC\\PH2"},
       {"\\H2;X\\Px"}, 2},
      {"MTEXT: a match never spans a code", "ANSI_1252", {{"BC", "x"}}, true, {"AB\\PCD{B}C"}, {}, 0},
      {"MTEXT: escaped characters are not matched", "ANSI_1252", {{"{", "x"}, {"\\", "y"}}, true, {"\\{\\\\"}, {}, 0},
      {"MTEXT: backslash and braces brought in are escaped, a line feed is \\P", "ANSI_1252", {{"a", "{\\}\n"}}, true,
       {"a"}, {"\\{\\\\\\}\\P"}, 1},
      {"MTEXT: regular expression on the visible text", "ANSI_1252", {{"^R(\\d)", "Room $1", true}}, true,
       {"\\fArial;R1"}, {"\\fArial;Room 1"}, 1},
      // ソ (83 5C) and 表 (95 5C) end in a backslash's byte.
      {"Shift-JIS: characters ending in 5C before and after the match", "ANSI_932", {{"A", "B"}}, true,
       {"\x83\x5c" "A\x95\x5c"}, {"\x83\x5c" "B\x95\x5c"}, 1},
      {"Shift-JIS: a code after a 5C character", "ANSI_932", {{"\xe3\x82\xbd", "\xe3\x83\x86"}}, true,
       {"\x95\x5c\\H2;\x83\x5c"}, {"\x95\x5c\\H2;\x83\x65"}, 1},
      {"Shift-JIS: a 5C character in a TEXT", "ANSI_932", {{"\xe8\xa1\xa8", "x"}}, false, {"\x95\x5c\x83\x5c"},
       {"x\x83\x5c"}, 1},
      {"MTEXT: a replacement longer than a chunk is cut again", "ANSI_1252", {{"x", kTwoHundredA}}, true,
       {"<x x>"}, {"<" + kTwoHundredA + " " + std::string(48, 'a'), std::string(152, 'a') + ">"}, 2},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CodePage> page;
    ASSERT_TRUE(CodePage::open(c.page, &page).ok());
    std::unique_ptr<ContentEdit> edit;
    Status compiled = ContentEdit::compile(c.replacements, &edit);
    // A build without a regular expression library refuses to compile; that case is skipped rather
    // than failed.
    if (compiled.message() == kMsgNoRegexLibrary) continue;
    ASSERT_TRUE(compiled.ok()) << c.name << ": " << compiled.message();
    // A successful compile may give no edit at all (the empty find); such a case must expect no
    // change.
    if (edit == nullptr) {
      EXPECT_TRUE(c.out.empty()) << c.name;
      continue;
    }
    Pieces out;
    // A value no case expects, so the test shows that the call sets the count even when it is
    // zero.
    std::size_t occurrences = 99;
    Status status;
    if (c.mtext) {
      status = edit->edit_mtext(std::vector<std::string_view>(c.in.begin(), c.in.end()), page.get(), &out, &occurrences);
    } else {
      std::string edited;
      status = edit->edit_string(c.in.front(), page.get(), &edited, &occurrences);
      // The edited string is kept only when something was replaced, so an unchanged TEXT compares
      // equal to an empty `out`.
      if (occurrences > 0) out = {edited};
    }
    ASSERT_TRUE(status.ok()) << c.name << ": " << status.message();
    EXPECT_EQ(out, c.out) << c.name;
    EXPECT_EQ(occurrences, c.occurrences) << c.name;
  }
}

// "a" plus 300 two-byte characters, cut at 250: byte 249 starts a character, so the first piece
// stops at 249 bytes. The next piece is 250 bytes of whole characters, and the rest is the third
// piece.
TEST(ContentEdit, ChunksNeverSplitADoubleByteCharacter) {
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  std::string content = "a";
  for (int i = 0; i < 300; ++i) content += "\x82\xa0";  // あ
  const Pieces pieces = content_pieces(content, page.get(), 250);
  EXPECT_EQ(pieces, (Pieces{content.substr(0, 249), content.substr(249, 250), content.substr(499)}));
}

// The message quotes the whole replaced string: the replacement followed by the untouched "b". It
// also names the character by its code point, and no pieces may be written.
TEST(ContentEdit, RefusesANewCharacterTheCodePageLacksNamingTextAndCharacter) {
  const struct {
    bool mtext;
    const char* replacement;
    const char* message;
  } cases[] = {
      {true, "\xed\x95\x9c", "置換後の文字列「\xed\x95\x9c" "b」の「\xed\x95\x9c」（U+D55C）は、図面の文字コードでは書けません。"},
      {false, "x\ny", "置換後の文字列「x\nyb」の改行（U+000A）は、図面の文字コードでは書けません。"},
  };
  std::unique_ptr<CodePage> page;
  ASSERT_TRUE(CodePage::open("ANSI_932", &page).ok());
  for (const auto& c : cases) {
    std::unique_ptr<ContentEdit> edit;
    ASSERT_TRUE(ContentEdit::compile({{"a", c.replacement}}, &edit).ok());
    std::size_t occurrences = 99;
    Status status;
    Pieces out;
    std::string edited;
    status = c.mtext ? edit->edit_mtext({"ab"}, page.get(), &out, &occurrences)
                     : edit->edit_string("ab", page.get(), &edited, &occurrences);
    EXPECT_EQ(status.message(), c.message);
    EXPECT_TRUE(out.empty());
  }
}

}  // namespace
}  // namespace dumol
