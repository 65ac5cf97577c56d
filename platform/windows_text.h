// Text between the library's UTF-8 and Windows' wide-character calls, and
// Windows' own words for its errors. Windows only.
#ifndef DUMOL_PLATFORM_WINDOWS_TEXT_H_
#define DUMOL_PLATFORM_WINDOWS_TEXT_H_

#include <string>
#include <string_view>

namespace dumol {

// UTF-8 as UTF-16 for Windows' "W" calls (file names, console output);
// invalid bytes become U+FFFD.
std::wstring wide_from_utf8(std::string_view text);
// UTF-16 from Windows as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8_from_wide(std::wstring_view text);

// The name for Windows' file calls of the UTF-8 file name `path`. A name
// longer than Windows' old limit of 260 characters (a deep folder on a
// network drive) is made absolute and given the "\\?\" prefix that lifts
// the limit; shorter names stay as they are, relative ones included.
std::wstring windows_file_name(std::string_view path);

// Windows' sentence for the error code `error` (from GetLastError()), in the
// user's language, without its line end: "アクセスが拒否されました。" on a
// Japanese Windows. "Windows error N" when Windows has none.
std::string windows_error_text(unsigned long error);

// Writes UTF-8 `text` to the standard output (or error) handle `handle`: as
// characters (WriteConsoleW) when it is a console, so that Japanese reads
// in any console code page, else as the UTF-8 bytes themselves (a file or a
// pipe). Returns false when the text could not be written.
bool write_text(void* handle, std::string_view text);

}  // namespace dumol

#endif  // DUMOL_PLATFORM_WINDOWS_TEXT_H_
