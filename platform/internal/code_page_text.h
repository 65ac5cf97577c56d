// What the two implementations of code_page.h share: code_page_icu.cc (ICU,
// on Linux) and code_page_windows.cc (Windows' own tables) read a drawing's
// bytes into UTF-16 each its own way, and code_page.cc finishes the text
// alike for both. Each implementation also gives the UTF-8 conversions the
// shared code uses.
#ifndef DUMOL_PLATFORM_INTERNAL_CODE_PAGE_TEXT_H_
#define DUMOL_PLATFORM_INTERNAL_CODE_PAGE_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace dumol {

// UTF-8 and UTF-16 into each other; invalid UTF-8 and unpaired surrogates
// become U+FFFD. By the system's library.
std::u16string utf16_from_utf8(std::string_view text);
std::string utf8_from_utf16(std::u16string_view text);

// The result of CodePage::decode(), in UTF-8, from the `text` a code page
// read, in which each invalid byte already stands as its "\xNN" escape and
// `name_backslashes` (ascending) are the indexes of the backslashes that
// were bytes of the name.
std::string finished_decoding(const std::u16string& text, const std::vector<std::size_t>& name_backslashes);

// A drawing's code page name as compared: trimmed, in ASCII capitals.
std::string page_name_upper(std::string_view name);
// What follows `prefix` in `upper`, or "" when `upper` does not start with it.
std::string number_after(const std::string& upper, std::string_view prefix);

// Whether `page` reads and writes every printable ASCII character as that
// one byte, as a drawing's code page must.
bool keeps_ascii(CodePage& page);

}  // namespace dumol

#endif  // DUMOL_PLATFORM_INTERNAL_CODE_PAGE_TEXT_H_
