// The output file, same_file and end_on_interrupt on POSIX systems.
#include "platform/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/internal/system_output_file.h"
#include "platform/messages.h"

namespace dumol {
namespace {

mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Links the open file without a name `fd` under `name`; returns 0 or the
// errno. Linking the descriptor itself needs a privilege
// (CAP_DAC_READ_SEARCH); its entry under /proc does not.
int link_descriptor(int fd, const char* name) {
  const std::string entry = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, entry.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST) return EEXIST;
  return ::linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0 ? 0 : errno;
}

// The beginning of the hidden name that a file without a name is linked
// under to replace `target` (see output_file.h), the process id following.
// Room is kept for ten digits, so that every process cuts a long name alike.
std::string link_prefix(const std::string& target) {
  constexpr char kIdRoom[] = "0123456789";
  std::string name = hidden_name(target, std::string(".dumol-pid-") + kIdRoom);
  name.resize(name.size() - (sizeof kIdRoom - 1));
  return name;
}

// True when `text` is a process id that names no running process, or this
// one.
bool ended_or_own_process(std::string_view text) {
  if (text.empty() || text.size() > 10) return false;
  long long id = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    id = id * 10 + (c - '0');
  }
  if (id <= 0 || id > INT_MAX) return false;
  const pid_t pid = static_cast<pid_t>(id);
  return pid == ::getpid() || (::kill(pid, 0) != 0 && errno == ESRCH);
}

// Removes the hidden names beside `target` that a process killed between
// its link and its rename left (see link_prefix()).
void sweep_link_names(const std::string& target) {
  const std::string folder = folder_of(target);
  const std::string prefix = link_prefix(target).substr(folder.size() + 1);
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    std::string_view name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) == 0 && ended_or_own_process(name.substr(prefix.size()))) {
      ::unlinkat(::dirfd(listing), entry->d_name, 0);
    }
  }
  ::closedir(listing);
}

bool named_temporary_asked_for() {
  const char* value = std::getenv("DUMOL_NO_TMPFILE");
  return value != nullptr && *value != '\0';
}

// The temporary names this process has given and not yet renamed or
// removed, kept where the signal handler can read them: in fixed storage (a
// handler may not allocate) under lock-free states (nor lock). A slot is
// claimed while its name is being made, named once the file stands under it,
// and taken by the handler that removes it.
enum SlotState : int { kFree, kClaimed, kNamed, kTaken };
struct NameSlot {
  std::atomic<int> state{kFree};
  char path[PATH_MAX];
};
constexpr int kNameSlots = 4;
NameSlot name_slots[kNameSlots];

// A claimed slot's index, or -1 when all are in use or `path` does not fit
// (the handler then cannot remove that file).
int claim_slot(const std::string& path) {
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kNameSlots; ++i) {
    int expected = kFree;
    if (name_slots[i].state.compare_exchange_strong(expected, kClaimed)) return i;
  }
  return -1;
}

void free_slot(int slot) {
  if (slot < 0) return;
  int state = name_slots[slot].state.load();
  while (state != kTaken && !name_slots[slot].state.compare_exchange_weak(state, kFree)) {
  }
  // The handler, on another thread, is removing the name and ending the
  // process.
  if (state == kTaken) {
    for (;;) ::pause();
  }
}

// Holds SIGINT, SIGTERM and SIGHUP back from this thread while it lives: a
// thread that has claimed a slot must not run the handler, which waits for
// the slot to be named.
class InterruptsHeld {
 public:
  InterruptsHeld() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&interrupts, signal_number);
    pthread_sigmask(SIG_BLOCK, &interrupts, &before_);
  }
  ~InterruptsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  InterruptsHeld(const InterruptsHeld&) = delete;
  InterruptsHeld& operator=(const InterruptsHeld&) = delete;

 private:
  sigset_t before_;
};

const char* interrupt_message = "";

void write_to_standard_error(const char* text) { (void)!::write(STDERR_FILENO, text, std::strlen(text)); }

// Only async-signal-safe calls here.
void on_interrupt(int signal_number) {
  static std::atomic<bool> ending{false};
  // A second signal on another thread waits for the first one's exit.
  if (ending.exchange(true)) {
    for (;;) ::pause();
  }
  for (NameSlot& slot : name_slots) {
    int state = slot.state.load();
    // A claimed slot is being named by another thread, which holds these
    // signals back and is done in a moment.
    while (state == kClaimed || (state == kNamed && !slot.state.compare_exchange_weak(state, kTaken))) {
      if (state == kClaimed) state = slot.state.load();
    }
    if (state == kNamed) ::unlink(slot.path);
  }
  write_to_standard_error(interrupt_message);
  write_to_standard_error(signal_number == SIGINT ? "（SIGINT）\n" : signal_number == SIGTERM ? "（SIGTERM）\n" : "（SIGHUP）\n");
  ::_exit(1);
}

// Stores a growing file to disk in steps while it is being written. A disk
// takes about as long to store a large output as the conversion takes to
// write it, so a store left wholly to commit() would nearly double the time
// of a large conversion; done in steps meanwhile, it overlaps it.
// fdatasync() waits for the disk, hence the thread.
class WriteBack {
 public:
  // Stores the bytes of the file behind `fd` in steps of this many bytes.
  static constexpr off_t kStep = off_t{64} << 20;

  explicit WriteBack(int fd) : fd_(fd), thread_(&WriteBack::run, this) {}
  WriteBack(const WriteBack&) = delete;
  WriteBack& operator=(const WriteBack&) = delete;
  ~WriteBack() {
    if (thread_.joinable()) finish();
  }

  // The file has grown to `size` bytes. Returns the errno of the first
  // failed store, or 0.
  int written(off_t size) {
    std::lock_guard<std::mutex> lock(mutex_);
    written_ = size;
    if (written_ - stored_ >= kStep && !storing_) {
      storing_ = true;
      wake_.notify_one();
    }
    return error_;
  }

  // Waits for a store under way and stops the thread. Returns the errno of
  // the first failed store, or 0. The caller must heed it: the kernel
  // reports a failure to write a page back to one fdatasync() only, so a
  // failure that this thread saw, a later fsync() does not.
  int finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    return error_;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || storing_; });
      if (stop_) return;
      off_t size = written_;
      lock.unlock();
      int result = ::fdatasync(fd_);
      int error_number = errno;
      lock.lock();
      if (result != 0 && error_ == 0) error_ = error_number;
      stored_ = size;
      storing_ = false;
    }
  }

  const int fd_;
  std::mutex mutex_;
  std::condition_variable wake_;
  off_t written_ = 0;
  off_t stored_ = 0;      // bytes on disk
  bool storing_ = false;  // a store is asked for or under way
  bool stop_ = false;
  int error_ = 0;
  std::thread thread_;  // last: it starts once the rest is set up
};

class PosixOutputFile final : public SystemOutputFile {
 public:
  ~PosixOutputFile() override { remove_temporary(); }
  Status create(const std::string& path, Replaced replaced) override;
  Status write(const char* data, std::size_t size) override;
  Status commit() override;

 private:
  // Opens a file without a name in the destination's folder; false when
  // the file system refuses, or a named temporary file is asked for.
  bool open_unnamed();
  // Makes a file under a temporary name beside the destination, the next
  // of `next_name()`, with `make(name)`, which returns 0 or the errno
  // (EEXIST: the name is taken, try another), and notes the name for the
  // interrupt handler. Fails, naming the destination and `what` it was
  // doing.
  Status give_temporary_name(const std::function<std::string()>& next_name,
                             const std::function<int(const char*)>& make, std::string_view what);
  // Gives the stored file the destination's name, first moving a file
  // that stands there to the backup when one is kept.
  Status put_in_place();
  // Gives the stored file the destination's name: renames its temporary
  // name over it, or links it there when no file stands there, else links
  // it under a hidden name and renames that.
  Status take_target_name();
  Status rename_temporary();
  Status store_folder();
  void remove_temporary();
  void forget_temporary();
  Status fail(std::string_view what, int error_number);
  Status fail(std::string_view what, const std::string& name, int error_number);
  // Has the bytes written so far stored meanwhile once the file is large.
  Status store_large_file();

  std::string target_;   // the file that commit() replaces
  std::string backup_target_;  // its backup when one is kept, else empty
  int name_slot_ = -1;   // where end_on_interrupt()'s handler finds it
  int fd_ = -1;
  off_t size_ = 0;  // bytes written so far
  std::unique_ptr<WriteBack> write_back_;  // started when the file grows large
};

void PosixOutputFile::remove_temporary() {
  write_back_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  forget_temporary();
}

void PosixOutputFile::forget_temporary() {
  free_slot(name_slot_);
  name_slot_ = -1;
  temporary_.clear();
}

Status PosixOutputFile::fail(std::string_view what, int error_number) { return fail(what, path_, error_number); }

Status PosixOutputFile::fail(std::string_view what, const std::string& name, int error_number) {
  remove_temporary();
  return Status::error(msg_file_error(what, name, error_number));
}

Status PosixOutputFile::create(const std::string& path, Replaced replaced) {
  path_ = path;
  backup_.clear();
  if (path.empty()) return Status::error(msg_file_error(kMsgCannotCreateOutput, path, ENOENT));
  target_ = replaced_file(path);
  struct stat info {};
  backup_target_.clear();
  if (replaced == Replaced::kKeptAsBackup) {
    backup_target_ = backup_name(path);
    if (::lstat(backup_target_.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISLNK(info.st_mode)) {
      return Status::error(msg_output_not_a_file(backup_target_));
    }
  }
  mode_t mode = new_file_mode();
  if (::stat(target_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return fail(kMsgCannotCreateOutput, EISDIR);
    // The rename would put a plain file in the place of a pipe, a device or
    // a socket (for the superuser even /dev/null): only a regular file is
    // replaced.
    if (!S_ISREG(info.st_mode)) {
      return Status::error(msg_output_not_a_file(path));
    }
    mode = info.st_mode & 07777;
  }
  if (!open_unnamed()) {
    const std::string pattern = temporary_pattern(target_);
    Status named = give_temporary_name(
        [&pattern] { return random_name(pattern); },
        [this](const char* name) {
          fd_ = ::open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
          return fd_ >= 0 ? 0 : errno;
        },
        kMsgCannotCreateOutput);
    if (!named.ok()) return named;
  }
  if (::fchmod(fd_, mode) != 0) return fail(kMsgCannotCreateOutput, errno);
  return Status();
}

bool PosixOutputFile::open_unnamed() {
  if (named_temporary_asked_for()) return false;
  // Any failure falls back to the named file, which reports it if it has
  // the same cause (a missing or read-only folder).
  fd_ = ::open(folder_of(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  return fd_ >= 0;
}

Status PosixOutputFile::give_temporary_name(const std::function<std::string()>& next_name,
                                            const std::function<int(const char*)>& make, std::string_view what) {
  constexpr int kAttempts = 100;
  InterruptsHeld held;
  std::string name = next_name();
  const int slot = claim_slot(name);
  int error_number = EEXIST;
  for (int attempt = 0; attempt < kAttempts && error_number == EEXIST; ++attempt) {
    if (attempt > 0) name = next_name();
    if (slot >= 0) std::memcpy(name_slots[slot].path, name.c_str(), name.size() + 1);
    error_number = make(name.c_str());
  }
  if (error_number != 0) {
    free_slot(slot);
    return fail(what, error_number);
  }
  temporary_ = name;
  name_slot_ = slot;
  if (slot >= 0) name_slots[slot].state.store(kNamed);
  return Status();
}

Status PosixOutputFile::write(const char* data, std::size_t size) {
  if (fd_ < 0) return Status::error(msg_file_error(kMsgCannotWriteOutput, path_, EBADF));
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(kMsgCannotWriteOutput, errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    size_ += n;
  }
  return store_large_file();
}

Status PosixOutputFile::store_large_file() {
  if (size_ < WriteBack::kStep) return Status();
  if (write_back_ == nullptr) write_back_ = std::make_unique<WriteBack>(fd_);
  int error_number = write_back_->written(size_);
  return error_number == 0 ? Status() : fail(kMsgCannotWriteOutput, error_number);
}

Status PosixOutputFile::commit() {
  if (fd_ < 0) return Status::error(msg_file_error(kMsgCannotWriteOutput, path_, EBADF));
  // The data must be on disk before the rename makes it the file, or a crash
  // could leave an empty file where the old one stood.
  if (write_back_ != nullptr) {
    int error_number = write_back_->finish();
    write_back_.reset();
    if (error_number != 0) return fail(kMsgCannotWriteOutput, error_number);
  }
  if (::fsync(fd_) != 0) return fail(kMsgCannotWriteOutput, errno);
  Status placed = put_in_place();
  if (!placed.ok()) return placed;
  Status stored = store_folder();
  if (!stored.ok()) return stored;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(kMsgCannotWriteOutput, errno);
  return Status();
}

Status PosixOutputFile::put_in_place() {
  // Both steps, or the one, are taken before the handler runs on this
  // thread.
  InterruptsHeld held;
  struct stat info {};
  if (backup_target_.empty() || ::stat(target_.c_str(), &info) != 0) return take_target_name();
  if (::rename(target_.c_str(), backup_target_.c_str()) != 0) {
    return fail(kMsgCannotKeepBackup, backup_target_, errno);
  }
  Status named = take_target_name();
  if (!named.ok()) {
    ::rename(backup_target_.c_str(), target_.c_str());
    return named;
  }
  backup_ = backup_target_;
  return Status();
}

Status PosixOutputFile::take_target_name() {
  if (!temporary_.empty()) return rename_temporary();
  const int error_number = link_descriptor(fd_, target_.c_str());
  if (error_number == 0) return Status();
  if (error_number != EEXIST) return fail(kMsgCannotCreateOutput, error_number);
  sweep_link_names(target_);
  const std::string name = link_prefix(target_) + std::to_string(::getpid());
  Status named = give_temporary_name([&name] { return name; },
                                     [this](const char* link) { return link_descriptor(fd_, link); },
                                     kMsgCannotCreateOutput);
  return named.ok() ? rename_temporary() : named;
}

Status PosixOutputFile::rename_temporary() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(kMsgCannotCreateOutput, errno);
  forget_temporary();
  return Status();
}

// The rename is a change to the folder: until the folder is on disk, a power
// loss can undo it.
Status PosixOutputFile::store_folder() {
  int folder = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) {
    // A folder that may be written but not read cannot be opened; storing
    // its whole file system stores it too.
    if (errno == EACCES && ::syncfs(fd_) == 0) return Status();
    return fail(kMsgCannotWriteOutput, errno);
  }
  int result = ::fsync(folder);
  int error_number = errno;
  ::close(folder);
  return result == 0 ? Status() : fail(kMsgCannotWriteOutput, error_number);
}

}  // namespace

std::unique_ptr<SystemOutputFile> new_system_output_file() { return std::make_unique<PosixOutputFile>(); }

std::string replaced_file(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (resolved == nullptr) return path;
  std::string file = resolved;
  std::free(resolved);
  return file;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void end_on_interrupt(const char* message) {
  interrupt_message = message;
  struct sigaction action {};
  action.sa_handler = on_interrupt;
  sigemptyset(&action.sa_mask);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    // Ignored by whoever started the program (nohup, a shell's background
    // job): that choice stands.
    struct sigaction before {};
    if (::sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace dumol
