// The calls behind FileSource on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/internal/system_input_file.h"

namespace dumol {

SystemFile open_for_reading(const std::string& path, std::string* reason) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    *reason = std::strerror(errno);
    return kNoSystemFile;
  }
  // A folder opens fine on POSIX and fails only at the first read: say so
  // at the opening.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    *reason = std::strerror(EISDIR);
    return kNoSystemFile;
  }
  return fd;
}

bool read_from(SystemFile file, char* buffer, std::size_t capacity, std::size_t* got, std::string* reason) {
  for (;;) {
    const ssize_t n = ::read(static_cast<int>(file), buffer, capacity);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return true;
    }
    if (errno != EINTR) {
      *reason = std::strerror(errno);
      return false;
    }
  }
}

void close_file(SystemFile file) { ::close(static_cast<int>(file)); }

}  // namespace dumol
