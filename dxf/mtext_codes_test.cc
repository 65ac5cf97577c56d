#include "dxf/mtext_codes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dumol {
namespace {

// The codes of `content` written out, "|" between them: each code's
// bytes, then its argument in brackets, and "…" when no ";" closes it.
std::string codes_shown(const std::string& content, CodePage* page) {
  std::string shown;
  for (const MtextCode& code : mtext_codes(content, page)) {
    if (!shown.empty()) shown += "|";
    shown += content.substr(code.begin, code.end - code.begin);
    if (code.kind == MtextCodeKind::kArgument || code.kind == MtextCodeKind::kStack) {
      shown += "[" + std::string(code.argument(content)) + "]";
      if (!code.closed) shown += "…";
    }
  }
  return shown;
}

struct CodesCase {
  const char* page;
  std::string content;
  std::string codes;
};

const CodesCase kCodesCases[] = {
      // Shift-JIS: ソ is 83 5C, 表 95 5C; ｿ (DD) is a character of one byte.
    {"ANSI_932", "\x83\x5cH2;\x83\x65\x83\x58\x83\x67", ""},   // ソH2;テスト
      {"ANSI_932", "\x95\x5c\\H2;abc", "\\H2;[2]"},               // 表\H2;abc
      {"ANSI_932", "\x95\x5c\\\\H2;", "\\\\"},                   // 表\\H2;
      {"ANSI_932", "{\\C1;\x83\x5c}\\P\xdd\\P", "{|\\C1;[1]|}|\\P|\\P"},
      {"ANSI_932", "\\S\x95\x5c^1;\\L", "\\S\x95\x5c^1;[\x95\x5c^1]|\\L"},
      {"ANSI_932", "\\f\x83\x5c|b1;x", "\\f\x83\x5c|b1;[\x83\x5c|b1]"},
      {"ANSI_932", "\\\x83\x5cH2;", ""},                          // a backslash before ソ is text
      // GBK: 乗 is 81 5C; Big5: 許 is B3 5C, 功 A5 5C.
      {"ANSI_936", "\x81\x5c{\x81\x5c}\\H1.5x;", "{|}|\\H1.5x;[1.5x]"},
      {"ANSI_950", "\xb3\x5cP\xa5\x5c\\P", "\\P"},
      // One byte a character: a backslash takes the character after it.
      {"ANSI_1252", "\xdf\\H2;\\\\H3;\\{x\\}", "\\H2;[2]|\\\\|\\{|\\}"},
      {"UTF-8", "\xe5\xa3\x81\\O\\Z\\U+30A2\\S1#2\\;3;\\o", "\\O|\\S1#2\\;3;[1#2\\;3]|\\o"},
      {"UTF-8", "\\H2\\P", "\\H2\\P[2\\P]…"},  // no ";": the argument runs to the end
      {"UTF-8", "ab\\", ""},
};

TEST(MtextCodes, AreFoundByCharacterInTheCodePage) {
  for (const auto& c : kCodesCases) {
    std::unique_ptr<CodePage> page;
    ASSERT_TRUE(CodePage::open(c.page, &page).ok()) << c.page;
    EXPECT_EQ(codes_shown(c.content, page.get()), c.codes) << c.page << " " << c.content;
  }
}

// Every field of each code, for comparing.
std::string listed(const std::vector<MtextCode>& codes) {
  std::string list;
  for (const MtextCode& c : codes) {
    list += std::to_string(static_cast<int>(c.kind)) + c.letter + " " + std::to_string(c.begin) + "-" +
            std::to_string(c.end) + " [" + std::to_string(c.argument_begin) + "-" + std::to_string(c.argument_end) +
            (c.closed ? "];" : "]") + "\n";
  }
  return list;
}

// Content read in pieces, cut anywhere (inside a double-byte character, a
// code or its argument), gives the codes of the whole.
TEST(MtextCodes, AreTheSameInPiecesCutAnywhere) {
  for (const auto& c : kCodesCases) {
    std::unique_ptr<CodePage> page;
    ASSERT_TRUE(CodePage::open(c.page, &page).ok()) << c.page;
    const std::string whole = listed(mtext_codes(c.content, page.get()));
    for (std::size_t first = 0; first <= c.content.size(); ++first) {
      for (std::size_t second = first; second <= c.content.size(); ++second) {
        std::vector<MtextCode> found;
        const MtextCodeReader::Found keep = [&found](const MtextCode& code) { found.push_back(code); };
        MtextCodeReader reader(page.get());
        reader.read(std::string_view(c.content).substr(0, first), keep);
        reader.read(std::string_view(c.content).substr(first, second - first), keep);
        reader.read(std::string_view(c.content).substr(second), keep);
        reader.finish(keep);
        EXPECT_EQ(listed(found), whole) << c.page << " " << c.content << " cut at " << first << " and " << second;
      }
    }
  }
}

TEST(MtextCodes, InlineHeightIsANumberOrARelativeOne) {
  const struct {
    const char* argument;
    bool number;
    double value;
    bool relative;
  } cases[] = {
      {"2.5", true, 2.5, false}, {".5", true, 0.5, false}, {"1.5x", true, 1.5, true}, {"2X", true, 2, true},
      {"", false, 0, false},     {"x", false, 0, false},   {"1.2.3", false, 0, false}, {"1e2", false, 0, false},
      {"-1", false, 0, false},   {" 2", false, 0, false},
      {"123456789012345678901234567890123", false, 0, false},  // longer than any height
  };
  for (const auto& c : cases) {
    const std::optional<InlineHeight> height = read_inline_height(c.argument);
    ASSERT_EQ(height.has_value(), c.number) << c.argument;
    if (!height) continue;
    EXPECT_EQ(height->value, c.value) << c.argument;
    EXPECT_EQ(height->relative, c.relative) << c.argument;
  }
}

}  // namespace
}  // namespace dumol
