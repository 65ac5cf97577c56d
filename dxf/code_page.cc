#include "dxf/code_page.h"

#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "dxf/ascii.h"
#include "dxf/icu_text.h"
#include "dxf/messages.h"

namespace dumol {
namespace {

std::string trimmed(std::string_view text) { return std::string(trim_blanks(text)); }

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// ICU's name for a drawing's code page name. ANSI_xxx are the Windows code
// pages; DOSxxx the DOS ones, of which the East Asian four are the Windows
// pages again. Any other name is handed to ICU as it stands.
std::string icu_name(std::string_view name) {
  std::string upper = ascii_upper(trimmed(name));
  auto number_after = [&](std::string_view prefix) {
    return upper.compare(0, prefix.size(), prefix) == 0 ? upper.substr(prefix.size()) : std::string();
  };
  if (upper == "UTF8" || upper == "UTF-8") return "UTF-8";
  if (std::string n = number_after("ANSI_"); !n.empty()) return n == "932" ? "windows-31j" : "windows-" + n;
  if (std::string n = number_after("DOS"); !n.empty()) {
    if (n == "932") return "windows-31j";
    if (n == "936" || n == "949" || n == "950") return "windows-" + n;
    return "ibm-" + n;
  }
  return trimmed(name);
}

// Replaces each "\U+XXXX" in UTF-16 text by the character it names.
icu::UnicodeString decode_escapes(const icu::UnicodeString& text) {
  if (text.indexOf(u"\\U+") < 0) return text;
  icu::UnicodeString out;
  int32_t i = 0;
  while (i < text.length()) {
    if (text.compare(i, 3, u"\\U+") == 0 && i + 7 <= text.length()) {
      char16_t value = 0;
      bool hex = true;
      for (int32_t k = i + 3; k < i + 7 && hex; ++k) {
        char16_t c = text.charAt(k);
        int digit = (c >= u'0' && c <= u'9') ? c - u'0'
                  : (c >= u'A' && c <= u'F') ? c - u'A' + 10
                  : (c >= u'a' && c <= u'f') ? c - u'a' + 10 : -1;
        hex = digit >= 0;
        value = static_cast<char16_t>(value * 16 + digit);
      }
      if (hex) {
        out.append(value);
        i += 7;
        continue;
      }
    }
    out.append(text.charAt(i++));
  }
  return out;
}

bool is_hex_digit(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

// Whether text[at] on would be read as the rest of an escape after a
// backslash: another backslash, or x and two hexadecimal digits. Either
// case of the letters counts, as names are compared in capitals.
bool continues_escape(const icu::UnicodeString& text, int32_t at) {
  if (at >= text.length()) return false;
  char16_t c = text.charAt(at);
  return c == u'\\' ||
         ((c == u'x' || c == u'X') && at + 2 < text.length() && is_hex_digit(text.charAt(at + 1)) &&
          is_hex_digit(text.charAt(at + 2)));
}

// `text` with each of the name's backslashes at `positions` (ascending)
// doubled where it would read as the start of an escape, so that the four
// characters "\xA0" of a name never decode like the byte 0xA0.
icu::UnicodeString backslashes_doubled(const icu::UnicodeString& text, const std::vector<int32_t>& positions) {
  if (positions.empty()) return text;
  icu::UnicodeString out;
  int32_t copied = 0;
  for (int32_t at : positions) {
    if (!continues_escape(text, at + 1)) continue;
    out.append(text, copied, at + 1 - copied);
    out.append(u'\\');
    copied = at + 1;
  }
  out.append(text, copied, text.length() - copied);
  return out;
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

}  // namespace

Status CodePage::open(std::string_view name, std::unique_ptr<CodePage>* page) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(icu_name(name).c_str(), &error);
  if (U_FAILURE(error) || converter == nullptr) {
    return Status::error(msg_unknown_code_page(name));
  }
  // A character the code page lacks is written as "?", which every code page
  // has, rather than as its own substitute (0xFCFC in Shift-JIS).
  error = U_ZERO_ERROR;
  ucnv_setSubstChars(converter, "?", 1, &error);
  // Bytes that are not valid in the code page are read as "\xNN" escapes
  // rather than as U+FFFD: two layers whose names differ only in such
  // bytes stay two names, and choosing one never converts the other.
  error = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_ESCAPE, UCNV_ESCAPE_C, nullptr, nullptr, &error);
  std::unique_ptr<CodePage> opened(new CodePage(converter));
  if (!keeps_ascii(*opened)) return Status::error(msg_unknown_code_page(name));
  *page = std::move(opened);
  return Status();
}

CodePage::~CodePage() { ucnv_close(converter_); }

std::string CodePage::decode(std::string_view bytes) {
  // Converted a piece at a time: with the escapes, the text may be four
  // times as long as the bytes, and UnicodeString's own conversion was seen
  // never to return on such an input (in UTF-32). The offsets of the source
  // bytes tell a backslash of the name from one that starts an escape.
  ucnv_reset(converter_);
  icu::UnicodeString text;
  std::vector<int32_t> name_backslashes;
  const char* source = bytes.data();
  const char* const end = source + bytes.size();
  UErrorCode error;
  do {
    UChar piece[256];
    int32_t offsets[256];
    UChar* target = piece;
    const char* piece_source = source;
    error = U_ZERO_ERROR;
    ucnv_toUnicode(converter_, &target, piece + 256, &source, end, offsets, true, &error);
    const int32_t produced = static_cast<int32_t>(target - piece);
    for (int32_t k = 0; k < produced; ++k) {
      if (piece[k] == u'\\' && offsets[k] >= 0 && offsets[k] < source - piece_source &&
          piece_source[offsets[k]] == '\\') {
        name_backslashes.push_back(text.length() + k);
      }
    }
    text.append(piece, produced);
  } while (error == U_BUFFER_OVERFLOW_ERROR);
  return to_utf8(decode_escapes(backslashes_doubled(text, name_backslashes)));
}

std::string CodePage::encode(std::string_view text) {
  icu::UnicodeString unicode = from_utf8(text);
  UErrorCode error = U_ZERO_ERROR;
  ucnv_reset(converter_);
  int32_t size = unicode.extract(nullptr, 0, converter_, error);
  std::string out(static_cast<std::size_t>(size), '\0');
  error = U_ZERO_ERROR;
  ucnv_reset(converter_);
  unicode.extract(out.data(), size, converter_, error);
  return out;
}

void HeaderCodePage::see(std::string_view line) {
  // A header variable is three lines: "9", its name, then a group code line
  // and the value.
  switch (awaiting_) {
    case Awaiting::kVersionCode: awaiting_ = Awaiting::kVersion; return;
    case Awaiting::kPageCode: awaiting_ = Awaiting::kPage; return;
    case Awaiting::kVersion: version_ = ascii_upper(trimmed(line)); awaiting_ = Awaiting::kNothing; return;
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
  return to_utf8(decode_escapes(from_utf8(name)));
}

std::string upper_case(std::string_view text) {
  icu::UnicodeString unicode = from_utf8(text);
  return to_utf8(unicode.toUpper(icu::Locale::getRoot()));
}

}  // namespace dumol
