// What both implementations of code_page.h share: the header's code page,
// the choice of a drawing's code page, and the escapes of decoded names.
#include "dxf/code_page.h"

#include "dxf/ascii.h"
#include "dxf/code_page_text.h"

namespace dumol {
namespace {

std::string trimmed(std::string_view text) { return std::string(trim_blanks(text)); }

std::string ascii_capitals(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = ascii_upper(c);
  return out;
}

int hex_digit_value(char16_t c) {
  return (c >= u'0' && c <= u'9') ? c - u'0'
       : (c >= u'A' && c <= u'F') ? c - u'A' + 10
       : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : -1;
}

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

std::string page_name_upper(std::string_view name) { return ascii_capitals(trimmed(name)); }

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

void HeaderCodePage::see(std::string_view line) {
  // A header variable is three lines: "9", its name, then a group code line
  // and the value.
  switch (awaiting_) {
    case Awaiting::kVersionCode: awaiting_ = Awaiting::kVersion; return;
    case Awaiting::kPageCode: awaiting_ = Awaiting::kPage; return;
    case Awaiting::kVersion: version_ = ascii_capitals(trimmed(line)); awaiting_ = Awaiting::kNothing; return;
    case Awaiting::kPage: page_ = trimmed(line); awaiting_ = Awaiting::kNothing; return;
    case Awaiting::kNothing: break;
  }
  if (line.empty() || line.front() != '$') return;
  std::string name = trimmed(line);
  if (name == "$ACADVER") awaiting_ = Awaiting::kVersionCode;
  if (name == "$DWGCODEPAGE") awaiting_ = Awaiting::kPageCode;
}

std::string HeaderCodePage::code_page() const {
  // Version names are "AC1009", "AC1015", ... "AC1032": same length, so
  // they compare as texts.
  if (version_.size() == 6 && version_.compare(0, 2, "AC") == 0 && version_ >= "AC1021") return "UTF-8";
  if (!page_.empty()) return page_;
  return "ANSI_932";
}

Status open_drawing_code_page(std::string_view chosen, const HeaderCodePage& header,
                              std::unique_ptr<CodePage>* page) {
  if (!chosen.empty()) return CodePage::open(chosen, page);
  if (CodePage::open(header.code_page(), page).ok()) return Status();
  return CodePage::open("ANSI_932", page);
}

std::string chosen_name_decoded(std::string_view name) {
  return utf8_from_utf16(decode_escapes(utf16_from_utf8(name)));
}

}  // namespace dumol
