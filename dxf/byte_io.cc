/*
 * Provides two byte sources for reading a drawing: FileSource reads a file through POSIX calls and
 * retries reads that a signal interrupts, while MemorySource hands out an in-memory buffer from
 * its position onward. Each read reports its byte count in `*got`, which is 0 at the end.
 */
#include "dxf/byte_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dumol {

FileSource::~FileSource() {
  // A failed open leaves fd_ negative, so there is nothing to close then.
  if (fd_ >= 0) ::close(fd_);
}

Status FileSource::open(const std::string& path) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return Status::error(file_error_message(kMsgCannotOpenInput, path, errno));
  // A folder opens fine on POSIX and only fails at the first read; say so now.
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISDIR(info.st_mode)) {
    // The folder's descriptor stays in fd_ and is closed by the destructor.
    return Status::error(file_error_message(kMsgCannotOpenInput, path, EISDIR));
  }
  return Status();
}

Status FileSource::read(char* buffer, std::size_t capacity, std::size_t* got) {
  for (;;) {
    // A read interrupted by a signal before any byte arrives fails with EINTR and is simply asked
    // again.
    ssize_t n = ::read(fd_, buffer, capacity);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return Status();
    }
    if (errno != EINTR) {
      *got = 0;
      return Status::error(file_error_message(kMsgCannotReadInput, path_, errno));
    }
  }
}

Status MemorySource::read(char* buffer, std::size_t capacity, std::size_t* got) {
  *got = std::min(capacity, bytes_.size() - position_);
  // Here position_ only grows by what was copied, so it never passes the end; at the end `*got` is
  // 0 and nothing is copied.
  std::memcpy(buffer, bytes_.data() + position_, *got);
  position_ += *got;
  return Status();
}

}  // namespace dumol
