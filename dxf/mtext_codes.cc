#include "dxf/mtext_codes.h"

#include <algorithm>
#include <charconv>

#include "platform/ascii.h"

namespace dumol {
namespace {

// The most bytes a character takes in any code page a drawing is written in.
constexpr std::size_t kMaxCharacterSize = 4;

bool is_ascii(char byte) { return static_cast<unsigned char>(byte) < 0x80; }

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

}  // namespace

std::vector<MtextCode> mtext_codes(std::string_view content, CodePage* page) {
  std::vector<MtextCode> codes;
  const MtextCodeReader::Found keep = [&codes](const MtextCode& code) { codes.push_back(code); };
  MtextCodeReader reader(page);
  reader.read(content, keep);
  reader.finish(keep);
  return codes;
}

void MtextCodeReader::read(std::string_view bytes, const Found& found) {
  if (bytes.empty()) return;  // a character cut before stays cut
  std::size_t at = cut_.empty() ? 0 : rest_of_cut_character(bytes);
  while (at < bytes.size()) {
    const std::string_view rest = bytes.substr(at);
    const std::size_t size = page_ == nullptr ? 1 : page_->character_size(rest);
    step(rest.front(), size_ + at, size_ + at + size, found);
    // A character that reaches the piece's end may go on in the next one:
    // a double-byte character's first byte is a character of one byte
    // when nothing follows it. Every byte a code is made of is ASCII.
    if (size == rest.size() && !is_ascii(rest.front())) cut_.assign(rest);
    at += size;
  }
  size_ += bytes.size();
}

// The bytes at the start of `bytes` that belong to the character cut_
// holds, which the last piece ended in; a code being read takes them in
// its argument, as it took the character's first bytes.
std::size_t MtextCodeReader::rest_of_cut_character(std::string_view bytes) {
  std::string joined = cut_;
  joined.append(bytes.substr(0, kMaxCharacterSize));
  const std::size_t size = page_->character_size(joined);
  const std::size_t rest = size > cut_.size() ? std::min(size - cut_.size(), bytes.size()) : 0;
  cut_.clear();
  if (open_argument() != nullptr && code_.argument_end == size_) code_.argument_end = code_.end = size_ + rest;
  return rest;
}

void MtextCodeReader::step(char first, std::size_t begin, std::size_t end, const Found& found) {
  switch (state_) {
    case State::kText:
      if (first == '{' || first == '}') {
        found({first == '{' ? MtextCodeKind::kOpen : MtextCodeKind::kClose, first, begin, end});
      } else if (first == '\\') {
        state_ = State::kBackslash;
        code_.begin = begin;
      }
      return;
    case State::kBackslash: {
      state_ = State::kText;
      const std::optional<MtextCodeKind> kind = kind_of_letter(first);
      if (!kind) return;  // text, and the character after it with it
      code_ = MtextCode{*kind, first, code_.begin, end};
      if (code_.kind == MtextCodeKind::kArgument || code_.kind == MtextCodeKind::kStack) {
        code_.argument_begin = code_.argument_end = end;
        state_ = State::kArgument;
      } else {
        found(code_);
      }
      return;
    }
    case State::kArgument:
      if (first == ';') {
        code_.closed = true;
        code_.end = end;
        state_ = State::kText;
        found(code_);
        return;
      }
      // In a stack, a backslash takes the character after it as it is.
      if (first == '\\' && code_.kind == MtextCodeKind::kStack) state_ = State::kStackEscape;
      code_.argument_end = code_.end = end;
      return;
    case State::kStackEscape:
      code_.argument_end = code_.end = end;
      state_ = State::kArgument;
      return;
  }
}

void MtextCodeReader::finish(const Found& found) {
  // A backslash at the end is text; an argument no ";" closes runs to the end.
  if (open_argument() != nullptr) found(code_);
  state_ = State::kText;
  cut_.clear();
}

const MtextCode* MtextCodeReader::open_argument() const {
  return state_ == State::kArgument || state_ == State::kStackEscape ? &code_ : nullptr;
}

std::optional<InlineHeight> read_inline_height(std::string_view argument) {
  constexpr std::size_t kMaxDigits = kMaxInlineHeightSize - 1;  // and an "x"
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
