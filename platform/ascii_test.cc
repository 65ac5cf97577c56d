#include "platform/ascii.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace dumol {
namespace {

// The edges of the ranges: the letters' first and last, and their
// neighbours ('@' and '[' beside the capitals, '`' and '{' beside the small
// letters), digits, and bytes from 0x80 on, which Latin-1 or Shift-JIS read
// as letters or digits and which stay as they are.
TEST(Ascii, CapitalsOnlyOfTheAsciiSmallLetters) {
  const struct {
    char c;
    char upper;
  } cases[] = {
      {'a', 'A'},       {'m', 'M'},       {'z', 'Z'},       {'`', '`'},       {'{', '{'},
      {'A', 'A'},       {'Z', 'Z'},       {'@', '@'},       {'[', '['},       {'0', '0'},
      {'\0', '\0'},     {'\x7f', '\x7f'}, {'\x80', '\x80'}, {'\xaa', '\xaa'}, {'\xe0', '\xe0'},
      {'\xe1', '\xe1'}, {'\xfa', '\xfa'}, {'\xff', '\xff'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ascii_upper(c.c), c.upper) << "byte " << static_cast<int>(static_cast<unsigned char>(c.c));
  }
  EXPECT_EQ(ascii_capitals("az`{AZ@[09 Stra\xdf" "e \xe0\xe1 文字"), "AZ`{AZ@[09 STRA\xdf" "E \xe0\xe1 文字");
  EXPECT_EQ(ascii_capitals(std::string_view("a\0z", 3)), std::string("A\0Z", 3));
  EXPECT_EQ(ascii_capitals(""), "");
}

TEST(Ascii, EqualInCapitalsOnlyByTheAsciiLetters) {
  const struct {
    std::string_view text;
    std::string_view capitals;
    bool equal;
  } cases[] = {
      {"wall", "WALL", true},    {"Walz", "WALZ", true},   {"WALL", "WALL", true},
      {"", "", true},            {"wall", "WAL", false},   {"wal", "WALL", false},
      {"`{", "@[", false},       {"@[", "`{", false},      {"wall", "wall", false},
      {"stra\xdf" "e", "STRA\xdf" "E", true},               {"\xe0", "\xc0", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(equals_in_ascii_capitals(c.text, c.capitals), c.equal) << c.text << " / " << c.capitals;
  }
}

TEST(Ascii, DigitsAreTheTenAsciiOnes) {
  for (char c : {'0', '5', '9'}) EXPECT_TRUE(is_digit(c)) << c;
  // '/' and ':' stand beside the digits; 0xB2, 0xB3 and 0xB9 are Latin-1's
  // superscript digits, which some C locales call digits.
  for (char c : {'/', ':', 'a', 'O', ' ', '\0', '\xb2', '\xb3', '\xb9', '\xff'}) {
    EXPECT_FALSE(is_digit(c)) << "byte " << static_cast<int>(static_cast<unsigned char>(c));
  }
}

TEST(Ascii, HexadecimalDigitsInEitherCase) {
  const struct {
    char32_t c;
    int value;
  } cases[] = {
      {U'0', 0},  {U'9', 9},   {U'A', 10}, {U'F', 15}, {U'a', 10}, {U'f', 15},
      {U'/', -1}, {U':', -1},  {U'@', -1}, {U'G', -1}, {U'`', -1}, {U'g', -1},
      {U'\0', -1}, {0xFF10, -1}, {0xFF21, -1},  // the full-width 0 and A
      {0x10030, -1}, {0x10041, -1},             // 0 and A beyond 16 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hex_digit_value(c.c), c.value) << "U+" << std::hex << static_cast<unsigned long>(c.c);
  }
}

TEST(Ascii, TrimsOnlyTheGivenBlanksAtEitherEnd) {
  const struct {
    std::string_view text;
    std::string_view blanks;
    std::string_view trimmed;
  } cases[] = {
      {"", " \t", ""},
      {" \t \t", " \t", ""},
      {"x", " \t", "x"},
      {" \t a \t b \t ", " \t", "a \t b"},
      {"\r\n x \r\n", " \t", "\r\n x \r\n"},
      {"\xe3\x80\x80x\xe3\x80\x80", " \t", "\xe3\x80\x80x\xe3\x80\x80"},  // the ideographic space is no blank
      {"__a_b__", "_", "a_b"},
      {" \r\n12\r\n", " \r\n", "12"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(trim_blanks(c.text, c.blanks), c.trimmed) << "\"" << c.text << "\"";
  }
  EXPECT_EQ(trim_blanks(" \t x \t "), "x");
}

}  // namespace
}  // namespace dumol
