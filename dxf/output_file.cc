#include "dxf/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace dumol {
namespace {

constexpr char kCreateFailed[] = "出力ファイルを作成できません";
constexpr char kWriteFailed[] = "出力ファイルに書き込めません";

std::string folder_of(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string base_name(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The temporary file's name beside `target`: ".<name>.dumol-XXXXXX", with
// <name> cut short where the whole would pass the 255 bytes a file name may
// have (a name of 82 Japanese characters is 250 bytes in UTF-8), at the start
// of a UTF-8 character.
std::string temporary_pattern(const std::string& target) {
  constexpr char kSuffix[] = ".dumol-XXXXXX";
  const std::size_t kept = NAME_MAX - 1 - (sizeof kSuffix - 1);
  std::string name = base_name(target);
  if (name.size() > kept) {
    std::size_t cut = kept;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) --cut;
    name.resize(cut);
  }
  return folder_of(target) + "/." + name + kSuffix;
}

mode_t new_file_mode() {
  mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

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

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() { remove_temporary(); }

void OutputFile::remove_temporary() {
  write_back_.reset();
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

Status OutputFile::fail(std::string_view what, int error_number) {
  remove_temporary();
  return Status::error(file_error_message(what, path_, error_number));
}

Status OutputFile::create(const std::string& path) {
  path_ = path;
  target_ = path;
  if (path.empty()) return Status::error(file_error_message(kCreateFailed, path, ENOENT));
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
    if (S_ISDIR(info.st_mode)) return fail(kCreateFailed, EISDIR);
    // The rename would put a plain file in the place of a pipe, a device or
    // a socket (for the superuser even /dev/null): only a regular file is
    // replaced.
    if (!S_ISREG(info.st_mode)) {
      return Status::error(std::string(kCreateFailed) + ": " + path + "（通常のファイルではありません）");
    }
    mode = info.st_mode & 07777;
  }
  std::string pattern = temporary_pattern(target_);
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) return fail(kCreateFailed, errno);
  temporary_ = name.data();
  if (::fchmod(fd_, mode) != 0) return fail(kCreateFailed, errno);
  return Status();
}

Status OutputFile::write(const char* data, std::size_t size) {
  if (fd_ < 0) return Status::error(file_error_message(kWriteFailed, path_, EBADF));
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(kWriteFailed, errno);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
    size_ += n;
  }
  return store_large_file();
}

Status OutputFile::store_large_file() {
  if (size_ < WriteBack::kStep) return Status();
  if (write_back_ == nullptr) write_back_ = std::make_unique<WriteBack>(fd_);
  int error_number = write_back_->written(size_);
  return error_number == 0 ? Status() : fail(kWriteFailed, error_number);
}

Status OutputFile::commit() {
  if (fd_ < 0) return Status::error(file_error_message(kWriteFailed, path_, EBADF));
  // The data must be on disk before the rename makes it the file, or a crash
  // could leave an empty file where the old one stood.
  if (write_back_ != nullptr) {
    int error_number = write_back_->finish();
    write_back_.reset();
    if (error_number != 0) return fail(kWriteFailed, error_number);
  }
  if (::fsync(fd_) != 0) return fail(kWriteFailed, errno);
  int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return fail(kWriteFailed, errno);
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) return fail(kCreateFailed, errno);
  temporary_.clear();
  return Status();
}

}  // namespace dumol
