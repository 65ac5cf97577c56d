// Conversions between ICU's UTF-16 strings and the UTF-8 the library hands
// out, for the files that work with ICU.
#ifndef DUMOL_PLATFORM_INTERNAL_ICU_TEXT_H_
#define DUMOL_PLATFORM_INTERNAL_ICU_TEXT_H_

#include <unicode/unistr.h>

#include <string>
#include <string_view>

namespace dumol {

inline icu::UnicodeString from_utf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

inline std::string to_utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace dumol

#endif  // DUMOL_PLATFORM_INTERNAL_ICU_TEXT_H_
