/*
 * Converts text between UTF-8 and UTF-16 by calling each Windows conversion twice: once to learn
 * the length, once to fill a buffer of exactly that length. The other functions build on these two
 * conversions to lengthen file names, word error codes and write output. No state is shared
 * between calls.
 */
#include "platform/windows_text.h"

#include <windows.h>

namespace dumol {

std::wstring wide_from_utf8(std::string_view text) {
  if (text.empty()) return std::wstring();
  const int length = static_cast<int>(text.size());
  // With a null buffer the call returns the needed length in wide characters; no terminator is
  // counted because the input length is given.
  const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), size);
  return wide;
}

std::string utf8_from_wide(std::wstring_view text) {
  if (text.empty()) return std::string();
  const int length = static_cast<int>(text.size());
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), length, utf8.data(), size, nullptr, nullptr);
  return utf8;
}

std::wstring windows_file_name(std::string_view path) {
  std::wstring name = wide_from_utf8(path);
  if (name.size() < MAX_PATH || name.rfind(L"\\\\?\\", 0) == 0) return name;
  const DWORD size = GetFullPathNameW(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::wstring full(size, L'\0');
  // The size from the first call includes the terminating null, while this call returns the length
  // without it, so the resize drops the null.
  full.resize(GetFullPathNameW(name.c_str(), size, full.data(), nullptr));
  // "\\server\share\..." becomes "\\?\UNC\server\share\...".
  if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

std::string windows_error_text(unsigned long error) {
  wchar_t* buffer = nullptr;
  const DWORD size = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                    nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  if (size == 0 || buffer == nullptr) return "Windows error " + std::to_string(error);
  std::wstring text(buffer, size);
  // FORMAT_MESSAGE_ALLOCATE_BUFFER makes Windows allocate the text, which must be freed with
  // LocalFree once it is copied.
  LocalFree(buffer);
  while (!text.empty() && (text.back() == L' ' || text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
  return utf8_from_wide(text);
}

bool write_text(void* handle, std::string_view text) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only for a console handle, which picks the wide-character path.
  if (GetConsoleMode(handle, &mode)) {
    const std::wstring wide = wide_from_utf8(text);
    DWORD written = 0;
    return wide.empty() || WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
  }
  while (!text.empty()) {
    DWORD written = 0;
    // WriteFile may write fewer bytes than asked, so the written prefix is dropped and the rest is
    // written again.
    if (!WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) return false;
    text.remove_prefix(written);
  }
  return true;
}

}  // namespace dumol
