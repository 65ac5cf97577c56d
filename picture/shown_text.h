// Text of a text entity as shown: characters that CodePage::decode() wrote
// read back one at a time, and the "%%" codes of TEXT values (and of the
// text between MTEXT's codes) turned into the characters they stand for.
#ifndef DUMOL_PICTURE_SHOWN_TEXT_H_
#define DUMOL_PICTURE_SHOWN_TEXT_H_

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <utility>

namespace dumol {

// Text written by CodePage::decode() read back as the drawing's
// characters: a backslash of the drawing is "\" (decode() doubles it where
// it would read as an escape), a byte the code page lacks is "\xNN" (one
// character, shown so), any other character is its UTF-8.
class DecodedCharacters {
 public:
  explicit DecodedCharacters(std::string_view text) : text_(text) {}
  bool done() const { return at_ >= text_.size(); }
  // The next character as shown; "\" alone is a backslash. Empty at the end.
  std::string_view peek() const { return step(at_).first; }
  std::string_view next() {
    auto [shown, length] = step(at_);
    at_ += length;
    return shown;
  }

 private:
  // The character at `at` as shown, and the bytes it takes.
  std::pair<std::string_view, std::size_t> step(std::size_t at) const {
    if (at >= text_.size()) return {{}, 0};
    const unsigned char c = static_cast<unsigned char>(text_[at]);
    if (c == '\\' && at + 1 < text_.size()) {
      if (text_[at + 1] == '\\') return {text_.substr(at, 1), 2};
      if ((text_[at + 1] == 'x' || text_[at + 1] == 'X') && at + 3 < text_.size() &&
          std::isxdigit(static_cast<unsigned char>(text_[at + 2])) &&
          std::isxdigit(static_cast<unsigned char>(text_[at + 3]))) {
        return {text_.substr(at, 4), 4};
      }
    }
    std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    length = std::min(length, text_.size() - at);
    return {text_.substr(at, length), length};
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// After a percent sign read from `in`: when another follows, the "%%"
// code ("%%d" °, "%%p" ±, "%%c" ⌀, "%%%" %, "%%nnn" the character numbered
// nnn, "%%u" and "%%o" nothing; any other shown as it is), read and its
// character appended to `out` ("%%" alone at the end as it is).
bool read_percent_code(DecodedCharacters& in, std::string* out);

// The text of a TEXT value, decoded by CodePage::decode(), as shown:
// "%%d", "%%p", "%%c" become °, ±, ⌀, "%%%" a percent sign, "%%nnn" the
// character numbered nnn; "%%u" and "%%o" (underline, overline) are
// dropped. A backslash that decode() doubled is shown once; a byte the code
// page lacks stays "\xNN".
std::string plain_text(std::string_view text);

}  // namespace dumol

#endif  // DUMOL_PICTURE_SHOWN_TEXT_H_
