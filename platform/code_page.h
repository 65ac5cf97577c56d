// The code page of a drawing's text, and the Unicode work done on names.
//
// Lines stay bytes everywhere; text is decoded only where it is compared or
// shown (layer names, the preview's texts), and encoded only for the stamp
// written into the file.
//
// The tables are ICU's on Linux (code_page_icu.cc) and Windows' own on
// Windows (code_page_windows.cc: MultiByteToWideChar, WideCharToMultiByte,
// LCMapStringEx), the ones the CAD programs that wrote the drawings use
// there. The two differ in a few bytes and capitals (the table of docs/windows.md);
// code_page.cc holds what they share.
#ifndef DUMOL_PLATFORM_CODE_PAGE_H_
#define DUMOL_PLATFORM_CODE_PAGE_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/status.h"

namespace dumol {

class CodePage {
 public:
  // Opens the converter for `name`: a drawing's own code page name as its
  // header gives it ("ANSI_932", "ANSI_1252", "DOS850", "UTF-8", ...), or any
  // name ICU knows ("Shift_JIS", "windows-1252"); on Windows, of the names
  // besides a drawing's own, those that name a Windows code page number
  // ("windows-1252", "cp850", "ibm-850", "Shift_JIS"). Fails on an unknown
  // name, and on a code page that does not keep ASCII as it is (UTF-16,
  // EBCDIC), which no drawing can be written in.
  static Status open(std::string_view name, std::unique_ptr<CodePage>* page);
  ~CodePage();
  CodePage(const CodePage&) = delete;
  CodePage& operator=(const CodePage&) = delete;

  // `bytes` as UTF-8. Each byte that is not valid in the code page becomes
  // the four characters "\xNN" (NN its value in capital hexadecimal), and a
  // backslash of the text that would read as the start of such an escape
  // (before "x" or "X" and two hexadecimal digits, or before another
  // backslash) is doubled: so an invalid byte never decodes like other
  // bytes, nor in capitals like other bytes in capitals. "\U+XXXX" escapes
  // (four hexadecimal digits) become their character, as drawings write
  // characters their code page lacks; they alone decode like other bytes.
  std::string decode(std::string_view bytes);
  // UTF-8 `text` in the code page; characters it lacks become "?".
  std::string encode(std::string_view text);

  // How many bytes the code page reads as the first character of `bytes`,
  // which is not empty: 2 for a double-byte character of Shift-JIS, GBK,
  // Big5 and the like, whose second byte may be one of ASCII's ("ソ" is
  // 83 5C, the second a backslash's byte); 1 for ASCII, and for a byte the
  // code page reads alone as invalid (decode()'s "\xNN"), such as a first
  // byte at the end or before a byte that cannot follow it.
  std::size_t character_size(std::string_view bytes);

 private:
  // The system's converter: in code_page_icu.cc or code_page_windows.cc.
  struct Converter;
  explicit CodePage(std::unique_ptr<Converter> converter);
  std::unique_ptr<Converter> converter_;
};

// A name as the user chose it from decoded names, or typed it (UTF-8), in
// decode()'s form: its "\U+XXXX" escapes become their character, and the
// rest, backslashes included, is taken as decode() wrote it.
std::string chosen_name_decoded(std::string_view name);

// `text` (UTF-8) in capitals by Unicode's rules, with no language's
// special cases: "wall" and "Wall" give "WALL", "ヂ" stays "ヂ". ICU's
// rules on Linux ("ß" gives "SS"), Windows' invariant locale on Windows (a
// character keeps its length: "ß" stays).
std::string upper_case(std::string_view text);

}  // namespace dumol

#endif  // DUMOL_PLATFORM_CODE_PAGE_H_
