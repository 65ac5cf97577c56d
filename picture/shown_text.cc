#include "picture/shown_text.h"

namespace dumol {
namespace {

// Appends the UTF-8 of code point `c`.
void append_utf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// After "%%" at `in`: the special character it writes, appended to `out`
// ("%%d" °, "%%p" ±, "%%c" ⌀, "%%%" %, "%%nnn" the character numbered
// nnn, "%%u" and "%%o" nothing); any other code is shown as it is.
void append_percent_code(DecodedCharacters& in, std::string* out) {
  const std::string_view code = in.next();
  const char c = code.size() == 1 ? static_cast<char>(code[0] | 0x20) : '\0';
  if (c == 'd') return append_utf8(out, U'\u00B0');
  if (c == 'p') return append_utf8(out, U'\u00B1');
  if (c == 'c') return append_utf8(out, U'\u2300');
  if (c == 'u' || c == 'o') return;
  if (code == "%") return out->push_back('%');
  if (code.size() == 1 && std::isdigit(static_cast<unsigned char>(code[0]))) {
    std::string digits(code);
    while (digits.size() < 3 && in.peek().size() == 1 && std::isdigit(static_cast<unsigned char>(in.peek()[0]))) {
      digits += in.next();
    }
    const int number = std::stoi(digits);
    if (digits.size() == 3 && number > 0) return append_utf8(out, static_cast<char32_t>(number));
    *out += "%%";
    *out += digits;
    return;
  }
  *out += "%%";
  out->append(code);
}

}  // namespace

bool read_percent_code(DecodedCharacters& in, std::string* out) {
  if (in.peek() != "%") return false;
  in.next();
  if (in.done()) {
    *out += "%%";
  } else {
    append_percent_code(in, out);
  }
  return true;
}

std::string plain_text(std::string_view text) {
  std::string out;
  DecodedCharacters in(text);
  while (!in.done()) {
    const std::string_view c = in.next();
    if (c != "%" || !read_percent_code(in, &out)) out.append(c);
  }
  return out;
}

}  // namespace dumol
