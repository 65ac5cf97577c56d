/*
 * Checks val_Of against fixed cases and against strtod, read_entry and is_Numeric under separator
 * formats, num_Text's line form and its round trip to 15 significant digits, and that
 * plain_num_text, whenever it takes a text, gives the same line as num_Text(val_Of(text)). The
 * random tests use seeded mt19937_64 engines, so each run sees the same inputs.
 */
#include "dxf/numeric_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include <limits>
#include <random>

namespace dumol {
namespace {

// Blanks are skipped anywhere ("1 e 2" is 100); "&X1" is 0 because only H or O may follow '&';
// "100.300000000000001" has 18 digits, so it skips the 15-digit shortcut and goes to from_chars.
TEST(ValOf, ReadsTheNumberAtTheStart) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"  125.000000", 125}, {"1.5E2", 150},   {"12abc", 12},       {"abc", 0},
      {"1,000", 1},          {"-0.25", -0.25}, {" 1 2", 12},        {"", 0},
      {"+7", 7},             {"1.5d2", 150},   {"2.5e-1x", 0.25},   {"1e", 1},
      {"1e+", 1},            {".5", 0.5},      {"5.", 5},           {".", 0},
      {"-", 0},              {"\t3\n4", 34},   {"&HFF", 255},       {"&o17", 15},
      {"& h 1f", 31},        {"&X1", 0},       {"1 e 2", 100},      {"0.1", 0.1},
      {"100.300000000000001", 100.3},
  };
  for (const auto& c : cases) EXPECT_EQ(val_Of(c.text), c.value) << '"' << c.text << '"';
}

// Out of range, is_overflow picks the sign of the decimal exponent: "123456789e-400" counts 9
// whole digits, giving 9 - 400 = -391, so 0; "0.000001e-400" counts five zeros after the point,
// giving -5 - 400, so 0 too.
TEST(ValOf, OutOfRangeGivesInfinityOrZero) {
  EXPECT_EQ(val_Of("1e400"), std::numeric_limits<double>::infinity());
  EXPECT_EQ(val_Of("-1e400"), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(val_Of("123456789e-400"), 0.0);
  EXPECT_EQ(val_Of("0.000001e-400"), 0.0);
  // Four hundred nines fail the fixed-format from_chars in plain_decimal_value, then reach
  // to_double with a magnitude of 400, which gives infinity.
  EXPECT_EQ(val_Of(std::string(400, '9')), std::numeric_limits<double>::infinity());
}

// 203 digits, far past 15, so from_chars does the rounding.
TEST(ValOf, LongNumbersAreCorrectlyRounded) {
  std::string text = "0." + std::string(200, '0') + "1";
  EXPECT_EQ(val_Of(text), 1e-201);
}

// As the cases show, a format's first string is the decimal separator and its second the group
// separator. "1,0000" is refused because a fourth digit follows the group, and ",5" because no
// digit comes before a group.
TEST(ReadEntry, TakesTheUsersNumberConventions) {
  const NumberFormat japanese{".", ","};
  const NumberFormat german{",", "."};
  const struct {
    const char* text;
    const NumberFormat& format;
    std::optional<double> value;
  } cases[] = {
      {"", japanese, std::nullopt},      {"   ", japanese, std::nullopt},
      {"0", japanese, 0.0},              {" -2.5 ", japanese, -2.5},
      {"1e3", japanese, 1000.0},         {"abc", japanese, std::nullopt},
      {"1,000", japanese, 1000.0},       {"1,000.5", japanese, 1000.5},
      {"1,5", german, 1.5},              {"1.000,5", german, 1000.5},
      {"1.5", german, std::nullopt},     {",5", japanese, std::nullopt},
      {"1,", japanese, std::nullopt},    {"+.5", japanese, 0.5},
      {"1e", japanese, std::nullopt},    {"1e400", japanese, std::nullopt},
      {"12abc", japanese, std::nullopt}, {"1 2", japanese, std::nullopt},
      {"2.5D1", japanese, 25.0},         {"\t4\t", japanese, 4.0},
      {"1,5", japanese, std::nullopt},   {"1,0000", japanese, std::nullopt},
      {"12,345,678", japanese, 12345678.0}, {"1,234.5e1", japanese, 12345.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_entry(c.text, c.format), c.value) << '"' << c.text << '"';
    EXPECT_EQ(is_Numeric(c.text, c.format), c.value.has_value()) << '"' << c.text << '"';
  }
}

// Separators are compared as whole strings, so a multi-byte group mark advances by its full size.
TEST(ReadEntry, MultiByteSeparators) {
  const NumberFormat french{",", "\u202f"};  // narrow no-break space between groups
  EXPECT_EQ(read_entry("1\u202f000,25", french), 1000.25);
}

// 100.1 + 0.2 is not exactly 100.3, but rounding to 15 digits gives it. 1e300 lies outside
// round_by_scaling's range, so to_chars rounds it.
TEST(FormattedNumber, WritesOutputValueLines) {
  const struct {
    double value;
    const char* line;
  } cases[] = {
      {0, " 0 "},           {-0.0, " 0 "},           {1, " 1 "},
      {-12.75, "-12.75 "},  {12.5, " 12.5 "},         {125.5, " 125.5 "},
      {-3, "-3 "},          {100.1 + 0.2, " 100.3 "}, {0.5, " 0.5 "},
      {-0.25, "-0.25 "},    {0.00001, " 0.00001 "},   {0.000001, " 1E-06 "},
      {1e15, " 1E+15 "},    {-2.5e20, "-2.5E+20 "},   {999999999999999.0, " 999999999999999 "},
      {1e300, " 1E+300 "},  {1.0 / 3, " 0.333333333333333 "},
      {123456789.123456789, " 123456789.123457 "},
      {0.1 + 0.2, " 0.3 "},
  };
  for (const auto& c : cases) EXPECT_EQ(num_Text(c.value).view(), c.line) << c.value;
}

// "%.14e" writes 15 correctly rounded significant digits. Reading num_Text's line back with val_Of
// must give the same double that strtod gives for that text.
TEST(FormattedNumber, ReadsBackAsTheValueRoundedTo15Digits) {
  std::mt19937_64 random(20261213);
  auto any_double = [&] {
    // Every bit pattern, subnormals included; infinities and NaNs are skipped below.
    std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  };
  // Coordinates as a drawing holds them, moved: the plain decimal range.
  auto plain_range = [&] {
    double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
    // A mantissa in [-10, 10) times 10^-6 to 10^14, sometimes shifted by 10, which stays mostly
    // inside the plain decimal range.
    return mantissa * std::pow(10.0, static_cast<int>(random() % 21) - 6) + (random() % 2 ? 10.0 : 0.0);
  };
  // 16 digits ending in 5: the 15-digit rounding falls on or next to a tie.
  auto near_tie = [&] {
    // A 15-digit number with a 5 after it is 16 digits, with the point placed after 1 to 16 of
    // them, so the 15th digit sits on or next to a half.
    std::string text = std::to_string(random() % 900000000000000 + 100000000000000) + "5";
    text.insert(static_cast<std::size_t>(random() % 16 + 1), ".");
    return std::strtod(text.c_str(), nullptr);
  };
  for (const auto& next : std::vector<std::function<double()>>{any_double, plain_range, near_tie}) {
    for (int i = 0; i < 100000; ++i) {
      double value = next();
      if (!std::isfinite(value)) continue;
      char expected[64];
      std::snprintf(expected, sizeof expected, "%.14e", value);
      ASSERT_EQ(val_Of(num_Text(value).view()), std::strtod(expected, nullptr)) << expected;
    }
  }
}

// "1234567890.123456" keeps 5 fraction digits and leaves "6", read as a tail of 600; that lies
// between 387 and 612, so it is refused. " 1" is refused because a blank is neither a sign nor a
// digit.
TEST(PlainNumText, PlainDecimalsTakeTheFormWithoutBeingRead) {
  const struct {
    const char* text;
    const char* line;  // nullptr: not taken
  } cases[] = {
      {"125.000000", " 125 "}, {"-12.75", "-12.75 "}, {"-0.0", " 0 "},       {"+.50", " 0.5 "},
      {"007", " 7 "},          {"5.", " 5 "},         {"0.00001", " 0.00001 "}, {"999999999999999", " 999999999999999 "},
      {"0.000001", nullptr},   {"1000000000000000", nullptr}, {"1234567890.123456", nullptr},
      {"1e3", nullptr},        {" 1", nullptr},       {"", nullptr},         {"-", nullptr},
      {".", nullptr},          {"1.2.3", nullptr},    {"&H1F", nullptr},
  };
  for (const auto& c : cases) {
    FormattedNumber out;
    bool taken = plain_num_text(c.text, &out);
    EXPECT_EQ(taken, c.line != nullptr) << '"' << c.text << '"';
    if (taken && c.line != nullptr) {
      EXPECT_EQ(out.view(), c.line) << '"' << c.text << '"';
    }
  }
}

// Up to 19 digits drawn with zeros weighted, a point in three texts of four, and a sign in one of
// three. Only texts that plain_num_text takes are compared.
TEST(PlainNumText, SameLineAsReadingAndWritingTheNumber) {
  std::mt19937_64 random(20261215);
  const char digits[] = "0000123456789";  // zeros often, for leading and trailing ones
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    for (std::size_t n = random() % 20; n > 0; --n) text += digits[random() % (sizeof digits - 1)];
    if (random() % 4 != 0) text.insert(random() % (text.size() + 1), ".");
    if (random() % 3 == 0) text.insert(0, random() % 2 ? "-" : "+");
    FormattedNumber out;
    if (plain_num_text(text, &out)) {
      ASSERT_EQ(out.view(), num_Text(val_Of(text)).view()) << '"' << text << '"';
    }
  }
}

// Beyond 15 significant digits the ones after the 15th decide the rounding
// where they are clearly on one side of a half; near a half the double the
// text reads as may fall on either side, and the text is left to val_Of.
TEST(PlainNumText, LongDecimalsAreRoundedByTheDigitsAfterThe15th) {
  // "1.00000000000000387" keeps 14 fraction digits, and its tail 387 rounds down.
  // "999999999999999.9" has a tail of 900, but carrying into fifteen nines fails, so it is
  // refused. In "00000123456789012345.12" the leading zeros are dropped before the digits are
  // counted.
  const struct {
    const char* text;
    const char* line;  // nullptr: not taken
  } cases[] = {
      {"12345.678901234567", " 12345.6789012346 "},
      {"-12345.678901234527", "-12345.6789012345 "},
      {"1.00000000000000387", " 1 "},
      {"1.00000000000000612", " 1.00000000000001 "},
      {"1.00000000000000388", nullptr},
      {"1.00000000000000611", nullptr},
      {"1.000000000000005", nullptr},
      {"-0.19999999999999999", "-0.2 "},
      {"19.999999999999999", " 20 "},
      {"0.99999999999999999", " 1 "},
      {"0.00001234567890123452", " 0.0000123456789012345 "},
      {"123456789012345.7", " 123456789012346 "},
      {"999999999999999.9", nullptr},
      {"00000123456789012345.12", " 123456789012345 "},
  };
  auto line_of = [](const char* text) {
    FormattedNumber out;
    return plain_num_text(text, &out) ? std::string(out.view()) : std::string("(not taken)");
  };
  for (const auto& c : cases) {
    EXPECT_EQ(line_of(c.text), c.line != nullptr ? c.line : "(not taken)") << '"' << c.text << '"';
    if (c.line != nullptr) {
      EXPECT_EQ(num_Text(val_Of(c.text)).view(), c.line) << '"' << c.text << '"';
    }
  }
  // Tails at the edges of those taken, at every place of the point.
  std::mt19937_64 random(20261216);
  // Tails just inside and just outside 387 and 612. Only the first three digits are read, so
  // "3879" counts as 387.
  const char* const tails[] = {"386", "387", "3879", "4999", "5001", "612", "6120", "613", "0", "9999"};
  int taken = 0;
  for (int i = 0; i < 100000; ++i) {
    std::string text = std::to_string(random() % 900000000000000 + 100000000000000) + tails[random() % 10];
    for (std::size_t n = random() % 4; n > 0; --n) text += static_cast<char>('0' + random() % 10);
    text.insert(random() % (text.size() + 1), ".");
    if (random() % 3 == 0) text.insert(0, "0.000" + std::string(random() % 3, '0'));
    if (random() % 2 == 0) text.insert(0, "-");
    FormattedNumber out;
    if (plain_num_text(text, &out)) {
      ++taken;
      ASSERT_EQ(out.view(), num_Text(val_Of(text)).view()) << '"' << text << '"';
    }
  }
  // Most texts must be taken, so the equality check above is not met only by refusals.
  EXPECT_GT(taken, 40000);
}

// Value lines are looked at eight bytes at a time: a byte that ends the
// number is found at every place, whatever it is (bytes of Shift-JIS text
// included), before and after the point.
TEST(ValOf, StopsAtTheFirstByteThatCannotContinueTheNumber) {
  // Bytes just below and above '0'..'9', the same with the high bit set, other high bytes, NUL and
  // a comma: each must stop the eight-byte digit scan at the right place.
  const char enders[] = {'/', ':', '\x80', '\xaf', '\xb0', '\xb9', '\xba', '\xff', '\0', ','};
  std::mt19937_64 random(20261217);
  for (std::size_t length = 1; length <= 20; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (char ender : enders) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('0' + random() % 10);
        text[at] = ender;
        // The point goes at or before the ender, so the ender still marks where the number stops.
        const std::size_t point = random() % (at + 1);
        if (random() % 2) text.insert(point, ".");
        const std::string number = text.substr(0, text.find(ender));
        const std::string shown = "\"" + number + "\" then byte " + std::to_string(static_cast<unsigned char>(ender));
        ASSERT_EQ(val_Of(text), std::strtod(number.c_str(), nullptr)) << shown;
        FormattedNumber out;
        // A byte after the number leaves text unread, so plain_num_text must refuse.
        ASSERT_FALSE(plain_num_text(text, &out)) << shown;
      }
    }
  }
}

TEST(ValOf, PlainDecimalsAreCorrectlyRounded) {
  // Up to 15 digits take a shortcut, more the general reader; both must
  // agree with strtod.
  std::mt19937_64 random(20261214);
  for (int i = 0; i < 100000; ++i) {
    // Prefixes of 1 to 19 digits cover both the exact-integer shortcut of up to 15 digits and the
    // from_chars path.
    std::string text = std::to_string(random() % 10000000000000000000u).substr(0, random() % 19 + 1);
    text.insert(random() % (text.size() + 1), ".");
    if (random() % 2) text.insert(0, "-");
    ASSERT_EQ(val_Of(text), std::strtod(text.c_str(), nullptr)) << text;
  }
}

}  // namespace
}  // namespace dumol
