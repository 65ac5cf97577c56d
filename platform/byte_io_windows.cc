// FileSource on Windows: the file opened by its wide-character name.
#include <windows.h>

#include <algorithm>

#include "platform/byte_io.h"
#include "platform/messages.h"
#include "platform/windows_text.h"

namespace dumol {

struct FileSource::SystemFile {
  explicit SystemFile(HANDLE opened) : handle(opened) {}
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;
  ~SystemFile() { CloseHandle(handle); }

  const HANDLE handle;
};

FileSource::FileSource() = default;
FileSource::~FileSource() = default;

Status FileSource::open(const std::string& path) {
  path_ = path;
  file_.reset();
  const std::wstring name = windows_file_name(path);
  // Windows refuses to open a folder as a file with "access denied", which
  // would send the user looking for a permission: say what it is.
  const DWORD attributes = GetFileAttributesW(name.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return Status::error(msg_file_error(kMsgCannotOpenInput, path, std::string_view(kMsgIsAFolder)));
  }
  // Others may go on reading, writing, renaming or deleting the file: the
  // input is only read, as a POSIX system allows.
  const HANDLE handle = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return Status::error(msg_file_error(kMsgCannotOpenInput, path, windows_error_text(GetLastError())));
  }
  file_ = std::make_unique<SystemFile>(handle);
  return Status();
}

Status FileSource::read(char* buffer, std::size_t capacity, std::size_t* got) {
  constexpr std::size_t kMaxRead = std::size_t{1} << 30;  // within a DWORD
  DWORD n = 0;
  if (!ReadFile(file_->handle, buffer, static_cast<DWORD>(std::min(capacity, kMaxRead)), &n, nullptr)) {
    *got = 0;
    return Status::error(msg_file_error(kMsgCannotReadInput, path_, windows_error_text(GetLastError())));
  }
  *got = n;
  return Status();
}

}  // namespace dumol
