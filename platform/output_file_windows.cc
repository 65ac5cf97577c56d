// The output file, same_file and end_on_interrupt on Windows.
//
// Windows has no file without a name: the temporary file is named from the
// start, in the destination's folder so that the final move stays on one
// volume and is one step. It is opened with FILE_SHARE_DELETE, so that the
// interrupt handler can delete it while it is still open.
#include <windows.h>

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/internal/system_output_file.h"
#include "platform/messages.h"
#include "platform/output_file.h"
#include "platform/windows_text.h"

namespace dumol {
namespace {

// The temporary files this process has named and not yet moved or
// removed, for the interrupt handler. The handler runs on a thread of its
// own and keeps the lock until the process ends, so a name is removed from
// here in the same locked step as its file is moved into place: a file is
// either moved or deleted, never left behind.
struct TemporaryNames {
  std::mutex mutex;
  std::vector<std::wstring> names;
};

TemporaryNames& temporary_names() {
  static TemporaryNames* names = new TemporaryNames;  // never destroyed: the handler may run at exit
  return *names;
}

void forget_name(const std::wstring& name) {
  std::vector<std::wstring>& names = temporary_names().names;
  names.erase(std::remove(names.begin(), names.end(), name), names.end());
}

const char* interrupt_message = "";

const char* event_name(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT: return "（CTRL_C_EVENT）\n";
    case CTRL_BREAK_EVENT: return "（CTRL_BREAK_EVENT）\n";
    case CTRL_CLOSE_EVENT: return "（CTRL_CLOSE_EVENT）\n";
    case CTRL_LOGOFF_EVENT: return "（CTRL_LOGOFF_EVENT）\n";
    default: return "（CTRL_SHUTDOWN_EVENT）\n";
  }
}

BOOL WINAPI on_console_event(DWORD event) {
  TemporaryNames& temporary = temporary_names();
  temporary.mutex.lock();  // held until the end: no file is moved into place after this
  for (const std::wstring& name : temporary.names) DeleteFileW(name.c_str());
  const HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
  write_text(error, interrupt_message);
  write_text(error, event_name(event));
  ExitProcess(1);
}

// The file `name` opened for its identity only (no reading or writing; a
// folder too), or INVALID_HANDLE_VALUE.
HANDLE open_for_identity(const std::wstring& name) {
  return CreateFileW(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool identity_of(const std::string& path, BY_HANDLE_FILE_INFORMATION* info) {
  const HANDLE handle = open_for_identity(windows_file_name(path));
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool got = GetFileInformationByHandle(handle, info) != 0;
  CloseHandle(handle);
  return got;
}

class WindowsOutputFile final : public SystemOutputFile {
 public:
  ~WindowsOutputFile() override { remove_temporary(); }
  Status create(const std::string& path, Replaced replaced) override;
  Status write(const char* data, std::size_t size) override;
  Status commit() override;

 private:
  // Creates a new file under a temporary name beside the destination and
  // notes the name for the interrupt handler.
  Status open_temporary();
  // Moves the temporary file over the destination, first moving a file
  // that stands there to the backup when one is kept; ERROR_SUCCESS or the
  // error, and whose name it concerns.
  DWORD move_into_place(std::string_view* what, std::string* name);
  void remove_temporary();
  void forget_temporary();
  void close_handle();
  Status fail(std::string_view what, DWORD error);
  Status fail(std::string_view what, const std::string& name, DWORD error);

  std::wstring target_;           // the file that commit() replaces
  std::string backup_target_;     // its backup when one is kept, else empty
  std::wstring wide_temporary_;   // temporary_ for Windows' calls
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

bool is_folder(const std::wstring& name) {
  const DWORD attributes = GetFileAttributesW(name.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Status WindowsOutputFile::create(const std::string& path, Replaced replaced) {
  path_ = path;
  backup_.clear();
  target_ = windows_file_name(path);
  if (path.empty()) return fail(kMsgCannotCreateOutput, ERROR_PATH_NOT_FOUND);
  if (is_folder(target_)) return Status::error(msg_output_not_a_file(path));
  backup_target_ = replaced == Replaced::kKeptAsBackup ? backup_name(path) : std::string();
  if (!backup_target_.empty() && is_folder(windows_file_name(backup_target_))) {
    return Status::error(msg_output_not_a_file(backup_target_));
  }
  return open_temporary();
}

Status WindowsOutputFile::open_temporary() {
  constexpr int kAttempts = 100;
  const std::string pattern = temporary_pattern(path_);
  std::lock_guard<std::mutex> lock(temporary_names().mutex);
  DWORD error = ERROR_FILE_EXISTS;
  for (int attempt = 0; attempt < kAttempts && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS);
       ++attempt) {
    temporary_ = random_name(pattern);
    wide_temporary_ = windows_file_name(temporary_);
    handle_ = CreateFileW(wide_temporary_.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    error = handle_ == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  }
  if (error != ERROR_SUCCESS) {
    temporary_.clear();
    wide_temporary_.clear();
    return fail(kMsgCannotCreateOutput, error);
  }
  temporary_names().names.push_back(wide_temporary_);
  return Status();
}

void WindowsOutputFile::close_handle() {
  if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  handle_ = INVALID_HANDLE_VALUE;
}

void WindowsOutputFile::remove_temporary() {
  close_handle();
  if (temporary_.empty()) return;
  std::lock_guard<std::mutex> lock(temporary_names().mutex);
  DeleteFileW(wide_temporary_.c_str());
  forget_temporary();
}

// With the lock held.
void WindowsOutputFile::forget_temporary() {
  forget_name(wide_temporary_);
  temporary_.clear();
  wide_temporary_.clear();
}

Status WindowsOutputFile::fail(std::string_view what, DWORD error) { return fail(what, path_, error); }

Status WindowsOutputFile::fail(std::string_view what, const std::string& name, DWORD error) {
  remove_temporary();
  return Status::error(msg_file_error(what, name, windows_error_text(error)));
}

Status WindowsOutputFile::write(const char* data, std::size_t size) {
  if (handle_ == INVALID_HANDLE_VALUE) return fail(kMsgCannotWriteOutput, ERROR_INVALID_HANDLE);
  constexpr std::size_t kMaxWrite = std::size_t{1} << 30;  // within a DWORD
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(handle_, data, static_cast<DWORD>(std::min(size, kMaxWrite)), &written, nullptr)) {
      return fail(kMsgCannotWriteOutput, GetLastError());
    }
    data += written;
    size -= written;
  }
  return Status();
}

Status WindowsOutputFile::commit() {
  if (handle_ == INVALID_HANDLE_VALUE) return fail(kMsgCannotWriteOutput, ERROR_INVALID_HANDLE);
  // The data must be on disk before the move makes it the file, or a crash
  // could leave an empty file where the old one stood.
  if (!FlushFileBuffers(handle_)) return fail(kMsgCannotWriteOutput, GetLastError());
  close_handle();
  std::string_view what;
  std::string name;
  const DWORD error = move_into_place(&what, &name);
  return error == ERROR_SUCCESS ? Status() : fail(what, name, error);
}

DWORD WindowsOutputFile::move_into_place(std::string_view* what, std::string* name) {
  // MOVEFILE_WRITE_THROUGH returns once the move, the folder's change, is
  // on disk too.
  constexpr DWORD kReplacing = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  std::lock_guard<std::mutex> lock(temporary_names().mutex);
  const std::wstring backup = windows_file_name(backup_target_);
  const bool keeping = !backup_target_.empty() && GetFileAttributesW(target_.c_str()) != INVALID_FILE_ATTRIBUTES;
  if (keeping && !MoveFileExW(target_.c_str(), backup.c_str(), kReplacing)) {
    *what = kMsgCannotKeepBackup;
    *name = backup_target_;
    return GetLastError();
  }
  if (!MoveFileExW(wide_temporary_.c_str(), target_.c_str(), kReplacing)) {
    const DWORD error = GetLastError();
    if (keeping) MoveFileExW(backup.c_str(), target_.c_str(), MOVEFILE_WRITE_THROUGH);
    *what = kMsgCannotCreateOutput;
    *name = path_;
    return error;
  }
  forget_temporary();
  if (keeping) backup_ = backup_target_;
  return ERROR_SUCCESS;
}

}  // namespace

std::unique_ptr<SystemOutputFile> new_system_output_file() { return std::make_unique<WindowsOutputFile>(); }

std::string replaced_file(const std::string& path) { return path; }

bool same_file(const std::string& a, const std::string& b) {
  BY_HANDLE_FILE_INFORMATION ia{}, ib{};
  if (!identity_of(a, &ia) || !identity_of(b, &ib)) return false;
  return ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
         ia.nFileIndexLow == ib.nFileIndexLow;
}

void end_on_interrupt(const char* message) {
  interrupt_message = message;
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

}  // namespace dumol
