// Character tests and trimming on the ASCII structure of a drawing's lines
// and of the numbers the user types; bytes outside ASCII are never digits
// or blanks.
#ifndef DUMOL_PLATFORM_ASCII_H_
#define DUMOL_PLATFORM_ASCII_H_

#include <string>
#include <string_view>

namespace dumol {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// `c` in capitals when it is an ASCII letter, whatever the C locale says
// (the window's process runs under the user's locale).
inline char ascii_upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// `text` with its ASCII letters in capitals; every other byte as it is.
inline std::string ascii_capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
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
