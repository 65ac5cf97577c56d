// The few functions of ICU's regular expressions (its C interface, uregex)
// that text_pattern.cc uses, as the system gives them: linked on Linux
// (regex_api_icu.cc), loaded from Windows' icu.dll (regex_api_windows.cc).
// Error codes are ICU's UErrorCode values: 0 is success, a positive value a
// failure.
#ifndef DUMOL_PLATFORM_INTERNAL_REGEX_API_H_
#define DUMOL_PLATFORM_INTERNAL_REGEX_API_H_

#include <cstdint>
#include <string>

namespace dumol {

struct RegexApi {
  static constexpr int kBufferOverflow = 15;  // U_BUFFER_OVERFLOW_ERROR

  // uregex_open, the parse error's offset in `*error_offset`.
  void* (*open)(const char16_t* pattern, std::int32_t length, std::int32_t* error_offset, int* status);
  void (*close)(void* regex);
  void (*set_text)(void* regex, const char16_t* text, std::int32_t length, int* status);
  bool (*find_next)(void* regex, int* status);
  std::int32_t (*replace_all)(void* regex, const char16_t* replacement, std::int32_t length, char16_t* out,
                              std::int32_t capacity, int* status);
  const char* (*error_name)(int status);
};

// The system's functions, or null with the reason in `*why` when it has none.
const RegexApi* system_regex_api(std::string* why);

}  // namespace dumol

#endif  // DUMOL_PLATFORM_INTERNAL_REGEX_API_H_
