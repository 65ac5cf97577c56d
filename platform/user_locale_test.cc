#include "platform/user_locale.h"

#include <gtest/gtest.h>

#include <regex>

#include "platform/test_util.h"

namespace dumol {
namespace {

TEST(UserLocale, NumberSeparatorsFollowTheLocale) {
  NumberFormat japanese = locale_number_format("ja_JP");
  EXPECT_EQ(japanese.decimal, ".");
  EXPECT_EQ(japanese.group, ",");
  NumberFormat german = locale_number_format("de_DE");
  EXPECT_EQ(german.decimal, ",");
  EXPECT_EQ(german.group, ".");
}

TEST(UserLocale, StampClockWritesShortDateAndTimeWithSeconds) {
  std::string japanese = locale_stamp_clock("ja_JP")();
  EXPECT_TRUE(std::regex_match(japanese, std::regex(R"(\d{4}/\d{2}/\d{2} \d{1,2}:\d{2}:\d{2})"))) << japanese;
  // The short date of the United States has a year of two digits in ICU's
  // data, of four in Windows'.
  std::string english = locale_stamp_clock("en_US")();
  const char* year = testing::kOnWindows ? R"(\d{4})" : R"(\d{2})";
  EXPECT_TRUE(std::regex_match(english, std::regex(std::string(R"(\d{1,2}/\d{1,2}/)") + year + R"( \d{1,2}:\d{2}:\d{2} [AP]M)")))
      << english;
}

}  // namespace
}  // namespace dumol
