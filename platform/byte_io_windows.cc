// The calls behind FileSource on Windows: the file opened by its
// wide-character name.
#include <windows.h>

#include <algorithm>

#include "platform/internal/system_input_file.h"
#include "platform/messages.h"
#include "platform/windows_text.h"

namespace dumol {
namespace {

HANDLE handle_of(SystemFile file) { return reinterpret_cast<HANDLE>(file); }

}  // namespace

SystemFile open_for_reading(const std::string& path, std::string* reason) {
  const std::wstring name = windows_file_name(path);
  // Windows refuses to open a folder as a file with "access denied", which
  // would send the user looking for a permission: say what it is.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    *reason = kMsgIsAFolder;
    return kNoSystemFile;
  }
  // Others may go on reading, writing, renaming or deleting the file: the
  // input is only read, as a POSIX system allows.
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    *reason = windows_error_text(GetLastError());
    return kNoSystemFile;
  }
  return reinterpret_cast<SystemFile>(handle);
}

bool read_from(SystemFile file, char* buffer, std::size_t capacity, std::size_t* got, std::string* reason) {
  constexpr std::size_t kMaxRead = std::size_t{1} << 30;  // within a DWORD
  DWORD n = 0;
  if (!ReadFile(handle_of(file), buffer, static_cast<DWORD>(std::min(capacity, kMaxRead)), &n, nullptr)) {
    *reason = windows_error_text(GetLastError());
    return false;
  }
  *got = n;
  return true;
}

void close_file(SystemFile file) { CloseHandle(handle_of(file)); }

}  // namespace dumol
