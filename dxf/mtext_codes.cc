#include "dxf/mtext_codes.h"

#include <charconv>

#include "platform/ascii.h"

namespace dumol {
namespace {

// Steps through text a character at a time.
class CharacterCursor {
 public:
  CharacterCursor(std::string_view text, CodePage* page) : text_(text), page_(page) {}
  bool done() const { return at_ >= text_.size(); }
  std::size_t at() const { return at_; }
  // The first byte of the character at the cursor, which it then passes.
  // Every byte of a formatting code is an ASCII character of its own.
  char next() {
    const char first = text_[at_];
    at_ += page_ == nullptr ? 1 : page_->character_size(text_.substr(at_));
    return first;
  }

 private:
  std::string_view text_;
  CodePage* page_;
  std::size_t at_ = 0;
};

// The kind of the code a backslash and `letter` start; nothing when they
// start none.
std::optional<MtextCodeKind> kind_of_letter(char letter) {
  switch (letter) {
    case '\\': case '{': case '}':
      return MtextCodeKind::kEscaped;
    case 'P': case 'N': case 'X': case '~': case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
      return MtextCodeKind::kSwitch;
    case 'H': case 'f': case 'F': case 'C': case 'c': case 'W': case 'Q': case 'T': case 'A': case 'p':
      return MtextCodeKind::kArgument;
    case 'S':
      return MtextCodeKind::kStack;
    default:
      return std::nullopt;
  }
}

// Reads the argument of `code` from `in` up to its ";" or the end; in a
// stack, a backslash takes the character after it as it is.
void read_argument(CharacterCursor& in, MtextCode* code) {
  code->argument_begin = in.at();
  code->argument_end = in.at();
  while (!in.done()) {
    const char c = in.next();
    if (c == ';') {
      code->closed = true;
      return;
    }
    if (c == '\\' && code->kind == MtextCodeKind::kStack && !in.done()) in.next();
    code->argument_end = in.at();
  }
}

}  // namespace

std::vector<MtextCode> mtext_codes(std::string_view content, CodePage* page) {
  std::vector<MtextCode> codes;
  CharacterCursor in(content, page);
  while (!in.done()) {
    const std::size_t begin = in.at();
    const char c = in.next();
    if (c == '{' || c == '}') {
      codes.push_back({c == '{' ? MtextCodeKind::kOpen : MtextCodeKind::kClose, c, begin, in.at()});
      continue;
    }
    if (c != '\\' || in.done()) continue;
    const char letter = in.next();
    const std::optional<MtextCodeKind> kind = kind_of_letter(letter);
    if (!kind) continue;
    MtextCode code{*kind, letter, begin, 0};
    if (code.kind == MtextCodeKind::kArgument || code.kind == MtextCodeKind::kStack) read_argument(in, &code);
    code.end = in.at();
    codes.push_back(code);
  }
  return codes;
}

std::optional<InlineHeight> read_inline_height(std::string_view argument) {
  constexpr std::size_t kMaxDigits = 32;
  const bool relative = !argument.empty() && (argument.back() == 'x' || argument.back() == 'X');
  std::string_view number = relative ? argument.substr(0, argument.size() - 1) : argument;
  if (number.empty() || number.size() > kMaxDigits) return std::nullopt;
  for (char c : number) {
    if (!is_digit(c) && c != '.') return std::nullopt;
  }
  double value = 0;
  auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return InlineHeight{value, relative};
}

}  // namespace dumol
