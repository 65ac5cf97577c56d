// CodePage and upper_case by ICU, on Linux.
#include <unicode/locid.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <algorithm>

#include "platform/code_page.h"
#include "platform/ascii.h"
#include "platform/internal/code_page_text.h"
#include "platform/internal/icu_text.h"
#include "platform/messages.h"

namespace dumol {
namespace {

// ICU's name for a drawing's code page name. ANSI_xxx are the Windows code
// pages; DOSxxx the DOS ones, of which the East Asian four are the Windows
// pages again. Any other name is handed to ICU as it stands.
std::string icu_name(std::string_view name) {
  const std::string upper = page_name_upper(name);
  if (upper == "UTF8" || upper == "UTF-8") return "UTF-8";
  if (std::string n = number_after(upper, "ANSI_"); !n.empty()) return n == "932" ? "windows-31j" : "windows-" + n;
  if (std::string n = number_after(upper, "DOS"); !n.empty()) {
    if (n == "932") return "windows-31j";
    if (n == "936" || n == "949" || n == "950") return "windows-" + n;
    return "ibm-" + n;
  }
  return std::string(trim_blanks(name));
}

}  // namespace

struct CodePage::Converter {
  explicit Converter(UConverter* opened) : converter(opened) {}
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  ~Converter() { ucnv_close(converter); }

  UConverter* const converter;
};

CodePage::CodePage(std::unique_ptr<Converter> converter) : converter_(std::move(converter)) {}
CodePage::~CodePage() = default;

Status CodePage::open(std::string_view name, std::unique_ptr<CodePage>* page) {
  UErrorCode error = U_ZERO_ERROR;
  UConverter* converter = ucnv_open(icu_name(name).c_str(), &error);
  if (U_FAILURE(error) || converter == nullptr) {
    return Status::error(msg_unknown_code_page(name));
  }
  std::unique_ptr<CodePage> opened(new CodePage(std::make_unique<Converter>(converter)));
  // A character the code page lacks is written as "?", which every code page
  // has, rather than as its own substitute (0xFCFC in Shift-JIS).
  error = U_ZERO_ERROR;
  ucnv_setSubstChars(converter, "?", 1, &error);
  // Bytes that are not valid in the code page are read as "\xNN" escapes
  // rather than as U+FFFD: two layers whose names differ only in such
  // bytes stay two names, and choosing one never converts the other.
  error = U_ZERO_ERROR;
  ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_ESCAPE, UCNV_ESCAPE_C, nullptr, nullptr, &error);
  if (!keeps_ascii(*opened)) return Status::error(msg_unknown_code_page(name));
  *page = std::move(opened);
  return Status();
}

std::string CodePage::decode(std::string_view bytes) {
  // Converted a piece at a time: with the escapes, the text may be four
  // times as long as the bytes, and UnicodeString's own conversion does
  // not return on such an input (in UTF-32). The offsets of the source
  // bytes tell a backslash of the name from one that starts an escape.
  UConverter* const converter = converter_->converter;
  ucnv_reset(converter);
  std::u16string text;
  std::vector<std::size_t> name_backslashes;
  const char* source = bytes.data();
  const char* const end = source + bytes.size();
  UErrorCode error;
  do {
    UChar piece[256];
    int32_t offsets[256];
    UChar* target = piece;
    const char* piece_source = source;
    error = U_ZERO_ERROR;
    ucnv_toUnicode(converter, &target, piece + 256, &source, end, offsets, true, &error);
    const int32_t produced = static_cast<int32_t>(target - piece);
    for (int32_t k = 0; k < produced; ++k) {
      if (piece[k] == u'\\' && offsets[k] >= 0 && offsets[k] < source - piece_source &&
          piece_source[offsets[k]] == '\\') {
        name_backslashes.push_back(text.size() + static_cast<std::size_t>(k));
      }
    }
    text.append(piece, static_cast<std::size_t>(produced));
  } while (error == U_BUFFER_OVERFLOW_ERROR);
  return finished_decoding(text, name_backslashes);
}

std::string CodePage::encode(std::string_view text) {
  UConverter* const converter = converter_->converter;
  icu::UnicodeString unicode = from_utf8(text);
  UErrorCode error = U_ZERO_ERROR;
  ucnv_reset(converter);
  int32_t size = unicode.extract(nullptr, 0, converter, error);
  std::string out(static_cast<std::size_t>(size), '\0');
  error = U_ZERO_ERROR;
  ucnv_reset(converter);
  unicode.extract(out.data(), size, converter, error);
  return out;
}

std::size_t CodePage::character_size(std::string_view bytes) {
  // ASCII is one character in every code page a drawing is written in
  // (open() refuses the others), and most of a drawing's text is ASCII.
  if (static_cast<unsigned char>(bytes.front()) < 0x80) return 1;
  UConverter* const converter = converter_->converter;
  ucnv_resetToUnicode(converter);
  const char* source = bytes.data();
  UErrorCode error = U_ZERO_ERROR;
  ucnv_getNextUChar(converter, &source, bytes.data() + bytes.size(), &error);
  return std::max<std::size_t>(1, static_cast<std::size_t>(source - bytes.data()));
}

std::u16string utf16_from_utf8(std::string_view text) {
  const icu::UnicodeString unicode = from_utf8(text);
  return std::u16string(unicode.getBuffer(), static_cast<std::size_t>(unicode.length()));
}

std::string utf8_from_utf16(std::u16string_view text) {
  return to_utf8(icu::UnicodeString(text.data(), static_cast<int32_t>(text.size())));
}

std::string upper_case(std::string_view text) {
  icu::UnicodeString unicode = from_utf8(text);
  return to_utf8(unicode.toUpper(icu::Locale::getRoot()));
}

}  // namespace dumol
