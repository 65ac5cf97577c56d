// The output file, same_file and end_on_interrupt on POSIX systems.
#include "platform/output_file.h"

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
  Status create(const std::string& path) override;
  Status write(const char* data, std::size_t size) override;
  Status commit() override;

 private:
  // Opens a file without a name in the destination's folder; false when
  // the file system refuses, or a named temporary file is asked for.
  bool open_unnamed();
  // Makes a file under a new temporary name beside the destination with
  // `make(name)`, which returns 0 or the errno (EEXIST: the name is taken,
  // try another), and notes the name for the interrupt handler. Fails,
  // naming the destination and `what` it was doing.
  Status give_temporary_name(const std::function<int(const char*)>& make, std::string_view what);
  Status store_folder();
  void remove_temporary();
  void forget_temporary();
  Status fail(std::string_view what, int error_number);
  // Has the bytes written so far stored meanwhile once the file is large.
  Status store_large_file();

  std::string target_;   // the file that commit() replaces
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

Status PosixOutputFile::fail(std::string_view what, int error_number) {
  remove_temporary();
  return Status::error(msg_file_error(what, path_, error_number));
}

Status PosixOutputFile::create(const std::string& path) {
  path_ = path;
  target_ = path;
  if (path.empty()) return Status::error(msg_file_error(kMsgCannotCreateOutput, path, ENOENT));
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved != nullptr) {
      target_ = resolved;
      std::free(resolved);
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
    Status named = give_temporary_name(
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

Status PosixOutputFile::give_temporary_name(const std::function<int(const char*)>& make, std::string_view what) {
  constexpr int kAttempts = 100;
  InterruptsHeld held;
  const std::string pattern = temporary_pattern(target_);
  const int slot = claim_slot(pattern);
  std::string name;
  int error_number = EEXIST;
  for (int attempt = 0; attempt < kAttempts && error_number == EEXIST; ++attempt) {
    name = random_name(pattern);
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
  if (temporary_.empty()) {
    Status named = give_temporary_name([this](const char* name) { return link_descriptor(fd_, name); }, kMsgCannotCreateOutput);
    if (!named.ok()) return named;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(kMsgCannotCreateOutput, errno);
  forget_temporary();
  Status stored = store_folder();
  if (!stored.ok()) return stored;
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(kMsgCannotWriteOutput, errno);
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
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) ::sigaction(signal_number, &action, nullptr);
}

}  // namespace dumol
