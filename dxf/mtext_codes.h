// The formatting codes of MTEXT content ("\H2.5;", "\P", "{", "}",
// "\S1/2;", ...), found by stepping through the content a character at a
// time in the drawing's code page. The second byte of a double-byte
// character is never read as a backslash or a brace, though in Shift-JIS
// "ソ" (83 5C) and "表" (95 5C), and in GBK and Big5 many characters, end
// in the backslash's byte: "ソH2;" holds no code, "表\H2;" holds one.
#ifndef DUMOL_DXF_MTEXT_CODES_H_
#define DUMOL_DXF_MTEXT_CODES_H_

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace dumol {

enum class MtextCodeKind {
  kOpen,      // "{": the codes after it hold up to the matching "}"
  kClose,     // "}"
  kEscaped,   // "\\", "\{", "\}": the character after the backslash, shown as it is
  kSwitch,    // a letter alone: "\P", "\N", "\X" (line breaks), "\~" (a fixed space),
              // "\L", "\l", "\O", "\o", "\K", "\k" (lines under, over and through)
  kArgument,  // a letter and its argument up to ";": "\H" (height), "\f", "\F" (font),
              // "\C", "\c" (colour), "\W", "\Q", "\T" (width, slant, spacing), "\A", "\p"
  kStack,     // "\S" and its parts up to ";" ("\S1/2;"), in which a backslash
              // takes the character after it as it is
};

// One code, by its bytes in the content.
struct MtextCode {
  MtextCodeKind kind;
  char letter;             // the character after the backslash, or the brace
  std::size_t begin;       // the code's first byte: the backslash or the brace
  std::size_t end;         // just after its last byte (after the ";" when there is one)
  std::size_t argument_begin = 0;  // kArgument and kStack: the argument's bytes,
  std::size_t argument_end = 0;    // without the ";"
  bool closed = false;             // whether a ";" ends the argument, rather than the content's end

  std::string_view argument(std::string_view content) const {
    return content.substr(argument_begin, argument_end - argument_begin);
  }
};

// The codes of `content`, in order. A backslash before any other character
// (an unknown code, "\U+30A2", "\ソ") is text and takes that character with
// it, as does a backslash at the end. `page` tells how many bytes each
// character takes; with none, each byte is a character, which is right for
// single-byte code pages and UTF-8, where no byte of a longer character is
// one of ASCII's.
std::vector<MtextCode> mtext_codes(std::string_view content, CodePage* page);

// The same codes, of content handed over in pieces as it is read (the
// values of an MTEXT's groups 3 and 1, or parts of one long value): a code
// or a character may run from one piece into the next. Offsets count from
// the content's first byte. Holds no more than one character's bytes.
class MtextCodeReader {
 public:
  using Found = std::function<void(const MtextCode&)>;

  // `page` as for mtext_codes(); it must outlive the reader.
  explicit MtextCodeReader(CodePage* page) : page_(page) {}

  // Reads the next bytes of the content, calling `found` for each code
  // that ends in them, in order.
  void read(std::string_view bytes, const Found& found);
  // Ends the content: a code whose argument no ";" has closed is found then.
  void finish(const Found& found);

  // The code with an argument (kArgument, kStack) that the bytes read so
  // far end in, its argument not yet closed; null when there is none. Its
  // end and argument_end are those of the bytes read so far.
  const MtextCode* open_argument() const;
  // The number of bytes read.
  std::size_t size() const { return size_; }

 private:
  enum class State { kText, kBackslash, kArgument, kStackEscape };
  void step(char first, std::size_t begin, std::size_t end, const Found& found);
  std::size_t rest_of_cut_character(std::string_view bytes);

  CodePage* page_;
  State state_ = State::kText;
  MtextCode code_{MtextCodeKind::kOpen, 0, 0, 0};  // the code being read
  std::size_t size_ = 0;
  // The last character of the bytes read, when the piece may have cut it
  // (see rest_of_cut_character()).
  std::string cut_;
};

// The longest "\H" argument read_inline_height() takes as a number.
inline constexpr std::size_t kMaxInlineHeightSize = 33;

// The height an "\H" code's argument sets: absolute ("2.5", against the
// entity's height) or relative to the height in force ("1.5x").
struct InlineHeight {
  double value;
  bool relative;
};

// The height in `argument` when it is a number (digits with a full stop,
// at most 32 of them: no height needs more) and, for a relative height, an
// "x" or "X"; nothing for any other argument.
std::optional<InlineHeight> read_inline_height(std::string_view argument);

}  // namespace dumol

#endif  // DUMOL_DXF_MTEXT_CODES_H_
