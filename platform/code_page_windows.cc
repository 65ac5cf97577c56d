// CodePage and upper_case by Windows' own tables: the ones the CAD
// programs that wrote the drawings read and wrote them with.
#include <windows.h>

#include <charconv>

#include "platform/code_page.h"
#include "platform/internal/code_page_text.h"
#include "platform/messages.h"
#include "platform/windows_text.h"

namespace dumol {
namespace {

// Windows' number for a code page name, or 0 when it has none: a drawing's
// own names (ANSI_932, DOS850, UTF-8), and the names of other programs that
// carry the number (windows-1252, cp850, ibm-850) or name Shift-JIS.
UINT windows_code_page(std::string_view name) {
  const std::string upper = page_name_upper(name);
  if (upper == "UTF8" || upper == "UTF-8") return CP_UTF8;
  if (upper == "SHIFT_JIS" || upper == "SJIS" || upper == "WINDOWS-31J" || upper == "MS932") return 932;
  for (std::string_view prefix : {"ANSI_", "DOS", "WINDOWS-", "CP", "IBM-"}) {
    const std::string number = number_after(upper, prefix);
    UINT value = 0;
    const char* end = number.data() + number.size();
    if (!number.empty() && std::from_chars(number.data(), end, value).ptr == end) return value;
  }
  return 0;
}

std::u16string utf16_of(const std::wstring& text) { return std::u16string(text.begin(), text.end()); }
std::wstring wide_of(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

// Whether `byte` may follow a lead byte in the double-byte `code_page`.
// A lead byte followed by any other byte is invalid alone, and the byte
// after it is read anew, as ICU does: a cut character never swallows the
// ASCII after it.
bool is_trail_byte(UINT code_page, unsigned char byte) {
  switch (code_page) {
    case 932: return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
    case 949: return (byte >= 0x41 && byte <= 0x5A) || (byte >= 0x61 && byte <= 0x7A) || (byte >= 0x81 && byte <= 0xFE);
    case 950: return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
    default: return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
  }
}

// How many bytes the character starting with `byte` should have in UTF-8.
std::size_t utf8_length(unsigned char byte) {
  if (byte >= 0xC2 && byte <= 0xDF) return 2;
  if (byte >= 0xE0 && byte <= 0xEF) return 3;
  if (byte >= 0xF0 && byte <= 0xF4) return 4;
  return 1;
}

// How many bytes the character at the start of `bytes` (not empty) takes
// in `code_page`: a UTF-8 character as its first byte says, when as many
// continuation bytes follow; a lead byte with a byte that may follow it;
// else one byte.
std::size_t character_length(UINT code_page, std::string_view bytes) {
  const unsigned char byte = static_cast<unsigned char>(bytes[0]);
  if (code_page == CP_UTF8) {
    const std::size_t length = utf8_length(byte);
    if (length > bytes.size()) return 1;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(bytes[k]) & 0xC0) != 0x80) return 1;
    }
    return length;
  }
  const bool pair = IsDBCSLeadByteEx(code_page, byte) && bytes.size() > 1 &&
                    is_trail_byte(code_page, static_cast<unsigned char>(bytes[1]));
  return pair ? 2 : 1;
}

// `bytes` decoded in `code_page`, or false when Windows finds a byte invalid.
bool decoded_strictly(UINT code_page, std::string_view bytes, std::wstring* text) {
  const int length = static_cast<int>(bytes.size());
  const int size = MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
  if (size <= 0) return false;
  text->resize(static_cast<std::size_t>(size));
  return MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, bytes.data(), length, text->data(), size) == size;
}

void append_escape(std::u16string* text, unsigned char byte) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  *text += u"\\x";
  *text += kHex[byte >> 4];
  *text += kHex[byte & 0xF];
}

}  // namespace

struct CodePage::Converter {
  explicit Converter(UINT number) : code_page(number) {}
  const UINT code_page;
};

CodePage::CodePage(std::unique_ptr<Converter> converter) : converter_(std::move(converter)) {}
CodePage::~CodePage() = default;

Status CodePage::open(std::string_view name, std::unique_ptr<CodePage>* page) {
  const UINT code_page = windows_code_page(name);
  if (code_page == 0 || !IsValidCodePage(code_page)) return Status::error(msg_unknown_code_page(name));
  std::unique_ptr<CodePage> opened(new CodePage(std::make_unique<Converter>(code_page)));
  if (!keeps_ascii(*opened)) return Status::error(msg_unknown_code_page(name));
  *page = std::move(opened);
  return Status();
}

std::string CodePage::decode(std::string_view bytes) {
  // Windows refuses a text with an invalid byte as a whole, so such a text
  // is read again a character at a time: each character that Windows
  // refuses becomes its bytes' "\xNN" escapes, as the header promises.
  const UINT code_page = converter_->code_page;
  std::u16string text;
  std::vector<std::size_t> name_backslashes;
  std::wstring piece;
  if (bytes.empty()) return std::string();
  if (decoded_strictly(code_page, bytes, &piece)) {
    text = utf16_of(piece);
    for (std::size_t at = text.find(u'\\'); at != std::u16string::npos; at = text.find(u'\\', at + 1)) {
      name_backslashes.push_back(at);
    }
    return finished_decoding(text, name_backslashes);
  }
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t length = character_length(code_page, bytes.substr(i));
    const bool lone_lead = code_page != CP_UTF8 && length == 1 &&
                           IsDBCSLeadByteEx(code_page, static_cast<unsigned char>(bytes[i]));
    if (!lone_lead && decoded_strictly(code_page, bytes.substr(i, length), &piece)) {
      if (piece == L"\\") name_backslashes.push_back(text.size());
      text += utf16_of(piece);
      i += length;
      continue;
    }
    // A UTF-8 character cut short: its first byte alone is invalid, and the
    // rest are read anew.
    if (code_page == CP_UTF8) length = 1;
    for (std::size_t k = 0; k < length; ++k) append_escape(&text, static_cast<unsigned char>(bytes[i + k]));
    i += length;
  }
  return finished_decoding(text, name_backslashes);
}

std::string CodePage::encode(std::string_view text) {
  const UINT code_page = converter_->code_page;
  const std::wstring wide = wide_from_utf8(text);
  if (wide.empty()) return std::string();
  // No "best fit" (a character the code page lacks written as a similar
  // one): such a character becomes "?", as with ICU. UTF-8 lacks nothing
  // and takes neither.
  const bool utf8 = code_page == CP_UTF8;
  const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
  const char* question_mark = utf8 ? nullptr : "?";
  const int length = static_cast<int>(wide.size());
  const int size = WideCharToMultiByte(code_page, flags, wide.data(), length, nullptr, 0, question_mark, nullptr);
  std::string out(static_cast<std::size_t>(std::max(size, 0)), '\0');
  WideCharToMultiByte(code_page, flags, wide.data(), length, out.data(), size, question_mark, nullptr);
  return out;
}

std::size_t CodePage::character_size(std::string_view bytes) {
  return character_length(converter_->code_page, bytes);
}

std::u16string utf16_from_utf8(std::string_view text) { return utf16_of(wide_from_utf8(text)); }

std::string utf8_from_utf16(std::u16string_view text) { return utf8_from_wide(wide_of(text)); }

std::string upper_case(std::string_view text) {
  const std::wstring wide = wide_from_utf8(text);
  if (wide.empty()) return std::string();
  // Windows' capitals never change a text's length.
  std::wstring upper(wide.size(), L'\0');
  const int length = static_cast<int>(wide.size());
  LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), length, upper.data(), length, nullptr, nullptr, 0);
  return utf8_from_wide(upper);
}

}  // namespace dumol
