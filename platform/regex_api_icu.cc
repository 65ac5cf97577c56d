// The regular expressions of the ICU that is linked, on Linux.
#include <unicode/uregex.h>
#include <unicode/utypes.h>

#include "platform/internal/regex_api.h"

namespace dumol {
namespace {

// RegexApi passes ICU's error code as an int and the text as char16_t; these casts give ICU back
// its own types, relying on the size assertion below.
UErrorCode* icu_status(int* status) { return reinterpret_cast<UErrorCode*>(status); }
const UChar* icu_text(const char16_t* text) { return reinterpret_cast<const UChar*>(text); }
URegularExpression* icu_regex(void* regex) { return static_cast<URegularExpression*>(regex); }

static_assert(sizeof(UErrorCode) == sizeof(int), "UErrorCode is held as an int");
// replaced() in text_pattern.cc retries with a larger buffer when it sees
// RegexApi::kBufferOverflow, so that value must equal ICU's code.
static_assert(U_BUFFER_OVERFLOW_ERROR == RegexApi::kBufferOverflow, "ICU's code for a short buffer");

const RegexApi kIcuApi = {
    [](const char16_t* pattern, std::int32_t length, std::int32_t* error_offset, int* status) -> void* {
      // uregex_open reports the position of a syntax error in parse_error, and its offset is
      // passed on for compile()'s message.
      UParseError parse_error{};
      URegularExpression* regex = uregex_open(icu_text(pattern), length, 0, &parse_error, icu_status(status));
      *error_offset = parse_error.offset;
      return regex;
    },
    [](void* regex) { uregex_close(icu_regex(regex)); },
    [](void* regex, const char16_t* text, std::int32_t length, int* status) {
      // ICU does not copy the text, so the caller's buffer must outlive the searches and the
      // replacement on it.
      uregex_setText(icu_regex(regex), icu_text(text), length, icu_status(status));
    },
    [](void* regex, int* status) -> bool { return uregex_findNext(icu_regex(regex), icu_status(status)) != 0; },
    [](void* regex, const char16_t* replacement, std::int32_t length, char16_t* out, std::int32_t capacity,
       int* status) {
      // When capacity is too small, ICU sets the overflow code and returns the full length needed.
      return uregex_replaceAll(icu_regex(regex), icu_text(replacement), length, reinterpret_cast<UChar*>(out),
                               capacity, icu_status(status));
    },
    [](int status) { return u_errorName(static_cast<UErrorCode>(status)); },
};

}  // namespace

// With ICU linked in, `why` is never written and the result is never null.
const RegexApi* system_regex_api(std::string*) { return &kIcuApi; }

}  // namespace dumol
