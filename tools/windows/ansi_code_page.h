// Which ANSI code page a test program under wine was meant to run with.
// ctest runs each Windows test twice: under wine's default locale (ANSI code
// page 1252) and under a Japanese one (932, what dumol's users have, where
// Qt's 8-bit file names and every "A" call of Windows speak Shift-JIS), and
// names the code page in DUMOL_ANSI_CODE_PAGE. Each program checks it, so
// that a Japanese run whose locale did not take effect fails instead of
// repeating the default one. Windows only.
#ifndef DUMOL_TOOLS_WINDOWS_ANSI_CODE_PAGE_H_
#define DUMOL_TOOLS_WINDOWS_ANSI_CODE_PAGE_H_

#include <windows.h>

#include <cstdlib>
#include <string>

namespace dumol {

// Empty when the program runs with the ANSI code page its run names, or the
// run names none (a program started by hand); else what differs.
inline std::string ansi_code_page_mismatch() {
  const char* meant = std::getenv("DUMOL_ANSI_CODE_PAGE");
  if (meant == nullptr) return std::string();
  const std::string actual = std::to_string(GetACP());
  return actual == meant ? std::string() : "the ANSI code page is " + actual + ", not " + meant + " as the run meant";
}

}  // namespace dumol

#endif  // DUMOL_TOOLS_WINDOWS_ANSI_CODE_PAGE_H_
