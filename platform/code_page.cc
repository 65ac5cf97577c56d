// What both implementations of code_page.h share: the names of code pages
// and the escapes of decoded names.
#include "platform/code_page.h"

#include "platform/ascii.h"
#include "platform/internal/code_page_text.h"

namespace dumol {
namespace {

bool is_hex_digit(char16_t c) { return hex_digit_value(c) >= 0; }

// Replaces each "\U+XXXX" in UTF-16 text by the character it names.
std::u16string decode_escapes(std::u16string text) {
  if (text.find(u"\\U+") == std::u16string::npos) return text;
  std::u16string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text.compare(i, 3, u"\\U+") == 0 && i + 7 <= text.size()) {
      char16_t value = 0;
      bool hex = true;
      for (std::size_t k = i + 3; k < i + 7 && hex; ++k) {
        const int digit = hex_digit_value(text[k]);
        hex = digit >= 0;
        value = static_cast<char16_t>(value * 16 + digit);
      }
      if (hex) {
        out += value;
        i += 7;
        continue;
      }
    }
    out += text[i++];
  }
  return out;
}

// Whether text[at] on would be read as the rest of an escape after a
// backslash: another backslash, or x and two hexadecimal digits. Either
// case of the letters counts, as names are compared in capitals.
bool continues_escape(const std::u16string& text, std::size_t at) {
  if (at >= text.size()) return false;
  char16_t c = text[at];
  return c == u'\\' ||
         ((c == u'x' || c == u'X') && at + 2 < text.size() && is_hex_digit(text[at + 1]) && is_hex_digit(text[at + 2]));
}

// `text` with each of the name's backslashes at `positions` (ascending)
// doubled where it would read as the start of an escape, so that the four
// characters "\xA0" of a name never decode like the byte 0xA0.
std::u16string backslashes_doubled(const std::u16string& text, const std::vector<std::size_t>& positions) {
  if (positions.empty()) return text;
  std::u16string out;
  std::size_t copied = 0;
  for (std::size_t at : positions) {
    if (!continues_escape(text, at + 1)) continue;
    out.append(text, copied, at + 1 - copied);
    out += u'\\';
    copied = at + 1;
  }
  out.append(text, copied, std::u16string::npos);
  return out;
}

}  // namespace

std::string finished_decoding(const std::u16string& text, const std::vector<std::size_t>& name_backslashes) {
  return utf8_from_utf16(decode_escapes(backslashes_doubled(text, name_backslashes)));
}

std::string page_name_upper(std::string_view name) { return ascii_capitals(trim_blanks(name)); }

std::string number_after(const std::string& upper, std::string_view prefix) {
  return upper.compare(0, prefix.size(), prefix) == 0 ? upper.substr(prefix.size()) : std::string();
}

// A drawing's lines are ASCII in their structure (group codes, numbers,
// section names), so its code page reads and writes every printable ASCII
// character as that one byte. In UTF-16, UTF-7 or EBCDIC the names would be
// other characters, and the stamp would put a byte-order mark and NULs, or
// foreign bytes, into the drawing.
bool keeps_ascii(CodePage& page) {
  std::string ascii;
  for (int c = 0x20; c < 0x7f; ++c) ascii += static_cast<char>(c);
  return page.decode(ascii) == ascii && page.encode(ascii) == ascii;
}

std::string chosen_name_decoded(std::string_view name) {
  return utf8_from_utf16(decode_escapes(utf16_from_utf8(name)));
}

}  // namespace dumol
