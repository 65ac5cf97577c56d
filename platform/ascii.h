// Character tests and trimming on the ASCII structure of a drawing's lines
// and of the numbers the user types; bytes outside ASCII are never digits
// or blanks.
#ifndef DUMOL_PLATFORM_ASCII_H_
#define DUMOL_PLATFORM_ASCII_H_

#include <string>
#include <string_view>

namespace dumol {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The value of `c` as a hexadecimal digit, in either case, or -1; for
// characters of any width.
inline int hex_digit_value(char32_t c) {
  if (c >= U'0' && c <= U'9') return static_cast<int>(c - U'0');
  if (c >= U'A' && c <= U'F') return static_cast<int>(c - U'A') + 10;
  if (c >= U'a' && c <= U'f') return static_cast<int>(c - U'a') + 10;
  return -1;
}

// `c` in capitals when it is an ASCII letter, whatever the C locale says
// (the window's process runs under the user's locale).
inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// `text` with its ASCII letters in capitals; every other byte as it is.
inline std::string ascii_capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

// Whether `text` in ASCII capitals is `capitals`.
inline bool equals_in_ascii_capitals(std::string_view text, std::string_view capitals) {
  if (text.size() != capitals.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (ascii_upper(text[i]) != capitals[i]) return false;
  }
  return true;
}

// `text` without the characters of `blanks` at either end; by default the
// blank and the tab.
inline std::string_view trim_blanks(std::string_view text, std::string_view blanks = " \t") {
  std::size_t first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return std::string_view();
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace dumol

#endif  // DUMOL_PLATFORM_ASCII_H_
