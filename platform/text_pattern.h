// Regular expressions over text, in ICU's dialect on every system: ICU
// itself on Linux, and on Windows the ICU that Windows 10 (1903) and later
// ship as icu.dll, loaded when first needed. Where a system has no such
// library, compile() says so; literal text needs no pattern.
#ifndef DUMOL_PLATFORM_TEXT_PATTERN_H_
#define DUMOL_PLATFORM_TEXT_PATTERN_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace dumol {

class TextPattern {
 public:
  // Compiles `pattern` (UTF-8) with the `replacement` each match is
  // replaced by, in which "$1" and "${name}" stand for the groups' text
  // and a backslash takes the character after it as it is. Fails with the
  // library's reason when the pattern does not compile, when the
  // replacement names a group the pattern lacks, or when the system has no
  // regular expressions.
  static Status compile(std::string_view pattern, std::string_view replacement, std::unique_ptr<TextPattern>* out);
  ~TextPattern();
  TextPattern(const TextPattern&) = delete;
  TextPattern& operator=(const TextPattern&) = delete;

  // Replaces every match in `*text` (UTF-8) and sets `*count` to the number
  // of matches; `*text` stays as it is when there is none. Fails (with
  // `*text` as it was) when the library gives up on the text, as on a
  // pattern that backtracks without end.
  Status replace_all(std::string* text, std::size_t* count);

 private:
  struct Compiled;
  explicit TextPattern(std::unique_ptr<Compiled> compiled);
  std::unique_ptr<Compiled> compiled_;
};

}  // namespace dumol

#endif  // DUMOL_PLATFORM_TEXT_PATTERN_H_
