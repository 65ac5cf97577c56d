/*
 * Tests TextPattern through compile() and replace_all(). One table checks each replaced text and
 * match count, and a second checks the exact messages for patterns and replacements that do not
 * compile. Each test is skipped instead of failed where compile() reports kMsgNoRegexLibrary.
 */
#include "platform/text_pattern.h"

#include <gtest/gtest.h>

#include "platform/messages.h"

namespace dumol {
namespace {

// The pattern compiled, or the test skipped where the system has no
// regular expressions (a Windows without icu.dll, as wine may be).
std::unique_ptr<TextPattern> compiled(const char* pattern, const char* replacement) {
  std::unique_ptr<TextPattern> out;
  Status status = TextPattern::compile(pattern, replacement, &out);
  // Only the missing-library message leads to a skip; any other failure is reported by the
  // expectation below.
  if (status.message() == kMsgNoRegexLibrary) return nullptr;
  EXPECT_TRUE(status.ok()) << status.message();
  return out;
}

TEST(TextPattern, ReplacesEveryMatchAndCountsThem) {
  // In the first row, "P-(\d+)" matches twice and "$1" takes "12", then "7", giving "Q-12 and Q-7"
  // with a count of 2.
  const struct {
    const char* pattern;
    const char* replacement;
    const char* text;
    const char* result;
    std::size_t count;
  } cases[] = {
      {"P-(\\d+)", "Q-$1", "P-12 and P-7", "Q-12 and Q-7", 2},
      {"(?<y>\\d{4})/(\\d\\d)", "$2.${y}", "2024/05", "05.2024", 1},
      {"壁", "かべ", "壁と壁", "かべとかべ", 2},
      {"x", "\\$1", "axb", "a$1b", 1},
      {"\\bno\\b", "yes", "nothing", "nothing", 0},
      {"😀", "[$0]", "a😀b", "a[😀]b", 1},  // outside the 16-bit plane
  };
  for (const auto& c : cases) {
    std::unique_ptr<TextPattern> pattern = compiled(c.pattern, c.replacement);
    if (pattern == nullptr) GTEST_SKIP() << kMsgNoRegexLibrary;
    std::string text = c.text;
    // Starts at 99, so the row without a match shows that replace_all() resets the count to 0.
    std::size_t count = 99;
    ASSERT_TRUE(pattern->replace_all(&text, &count).ok()) << c.pattern;
    EXPECT_EQ(text, c.result) << c.pattern;
    EXPECT_EQ(count, c.count) << c.pattern;
  }
}

TEST(TextPattern, RefusesWhatDoesNotCompileWithTheLibrarysReason) {
  const struct {
    const char* pattern;
    const char* replacement;
    const char* message;
  } cases[] = {
      {"(a", "b", "正規表現「(a」を解釈できません（U_REGEX_MISMATCHED_PAREN、3 文字目）。"},
      {"(a)", "$2", "置換文字列「$2」を解釈できません（U_INDEX_OUTOFBOUNDS_ERROR）。"},
      {"a", "${name}", "置換文字列「${name}」を解釈できません（U_REGEX_INVALID_CAPTURE_GROUP_NAME）。"},
  };
  for (const auto& c : cases) {
    std::unique_ptr<TextPattern> pattern;
    Status status = TextPattern::compile(c.pattern, c.replacement, &pattern);
    if (status.message() == kMsgNoRegexLibrary) GTEST_SKIP() << kMsgNoRegexLibrary;
    EXPECT_EQ(status.message(), c.message);
    EXPECT_EQ(pattern, nullptr);
  }
}

}  // namespace
}  // namespace dumol
