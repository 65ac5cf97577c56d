// TextPattern by ICU's regular expressions, as each system gives them
// (see internal/regex_api.h). ICU works in UTF-16.
#include "platform/text_pattern.h"

#include <limits>

#include "platform/internal/code_page_text.h"
#include "platform/internal/regex_api.h"
#include "platform/messages.h"

namespace dumol {
namespace {

bool failed(int status) { return status > 0; }

// The regular expression of `pattern`, or null with ICU's error code and the
// offset it gives in `*status` and `*offset`.
void* open_regex(const RegexApi& api, const std::u16string& pattern, int* status, std::int32_t* offset) {
  *status = 0;
  *offset = -1;
  void* regex = api.open(pattern.data(), static_cast<std::int32_t>(pattern.size()), offset, status);
  if (failed(*status) && regex != nullptr) {
    api.close(regex);
    return nullptr;
  }
  return regex;
}

// `text` with every match of `regex` replaced by `replacement` (see
// uregex_replaceAll), or ICU's error code.
int replaced(const RegexApi& api, void* regex, const std::u16string& replacement, std::u16string* text) {
  std::u16string out(text->size() + replacement.size() + 16, u'\0');
  for (;;) {
    int status = 0;
    const std::int32_t size = api.replace_all(regex, replacement.data(), static_cast<std::int32_t>(replacement.size()),
                                              out.data(), static_cast<std::int32_t>(out.size()), &status);
    if (status == RegexApi::kBufferOverflow) {
      out.assign(static_cast<std::size_t>(size), u'\0');
      continue;
    }
    if (failed(status)) return status;
    out.resize(static_cast<std::size_t>(size));
    *text = std::move(out);
    return 0;
  }
}

// ICU looks at the replacement only when a match is replaced. Tried on the
// pattern with an empty alternative, which matches the empty text, its
// groups not taking part: a group the pattern lacks is found before any
// drawing is read. A pattern whose own syntax does not allow the
// wrapping (an "(?x)" comment running to its end) is left to the
// conversion.
int replacement_error(const RegexApi& api, const std::u16string& pattern, const std::u16string& replacement) {
  int status = 0;
  std::int32_t offset = 0;
  void* regex = open_regex(api, u"(?:" + pattern + u")|", &status, &offset);
  if (regex == nullptr) return 0;
  const char16_t empty[1] = {u'\0'};
  api.set_text(regex, empty, 0, &status);
  std::u16string text;
  status = failed(status) ? status : replaced(api, regex, replacement, &text);
  api.close(regex);
  return status;
}

}  // namespace

struct TextPattern::Compiled {
  Compiled(const RegexApi& system_api, void* opened, std::u16string replaced_by)
      : api(system_api), regex(opened), replacement(std::move(replaced_by)) {}
  Compiled(const Compiled&) = delete;
  Compiled& operator=(const Compiled&) = delete;
  ~Compiled() { api.close(regex); }

  const RegexApi& api;
  void* const regex;
  const std::u16string replacement;
};

TextPattern::TextPattern(std::unique_ptr<Compiled> compiled) : compiled_(std::move(compiled)) {}
TextPattern::~TextPattern() = default;

Status TextPattern::compile(std::string_view pattern, std::string_view replacement,
                            std::unique_ptr<TextPattern>* out) {
  std::string why;
  const RegexApi* api = system_regex_api(&why);
  if (api == nullptr) return Status::error(why);
  const std::u16string pattern16 = utf16_from_utf8(pattern);
  std::u16string replacement16 = utf16_from_utf8(replacement);
  int status = 0;
  std::int32_t offset = 0;
  void* regex = open_regex(*api, pattern16, &status, &offset);
  if (regex == nullptr) return Status::error(msg_bad_pattern(pattern, api->error_name(status), offset));
  auto compiled = std::make_unique<Compiled>(*api, regex, std::move(replacement16));
  status = replacement_error(*api, pattern16, compiled->replacement);
  if (failed(status)) return Status::error(msg_bad_replacement(replacement, api->error_name(status)));
  out->reset(new TextPattern(std::move(compiled)));
  return Status();
}

Status TextPattern::replace_all(std::string* text, std::size_t* count) {
  *count = 0;
  const RegexApi& api = compiled_->api;
  void* const regex = compiled_->regex;
  std::u16string text16 = utf16_from_utf8(*text);
  if (text16.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    return Status::error(msg_pattern_failed("U_INDEX_OUTOFBOUNDS_ERROR"));
  }
  int status = 0;
  api.set_text(regex, text16.data(), static_cast<std::int32_t>(text16.size()), &status);
  std::size_t matches = 0;
  while (!failed(status) && api.find_next(regex, &status)) ++matches;
  if (!failed(status) && matches > 0) status = replaced(api, regex, compiled_->replacement, &text16);
  if (failed(status)) return Status::error(msg_pattern_failed(api.error_name(status)));
  if (matches == 0) return Status();
  *text = utf8_from_utf16(text16);
  *count = matches;
  return Status();
}

}  // namespace dumol
