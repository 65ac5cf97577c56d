// FileSource on POSIX systems.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/byte_io.h"
#include "platform/messages.h"

namespace dumol {

struct FileSource::SystemFile {
  explicit SystemFile(int descriptor) : fd(descriptor) {}
  SystemFile(const SystemFile&) = delete;
  SystemFile& operator=(const SystemFile&) = delete;
  ~SystemFile() { ::close(fd); }

  const int fd;
};

FileSource::FileSource() = default;
FileSource::~FileSource() = default;

Status FileSource::open(const std::string& path) {
  path_ = path;
  file_.reset();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status::error(msg_file_error(kMsgCannotOpenInput, path, errno));
  file_ = std::make_unique<SystemFile>(fd);
  // A folder opens fine on POSIX and only fails at the first read; say so now.
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    return Status::error(msg_file_error(kMsgCannotOpenInput, path, EISDIR));
  }
  return Status();
}

Status FileSource::read(char* buffer, std::size_t capacity, std::size_t* got) {
  for (;;) {
    ssize_t n = ::read(file_->fd, buffer, capacity);
    if (n >= 0) {
      *got = static_cast<std::size_t>(n);
      return Status();
    }
    if (errno != EINTR) {
      *got = 0;
      return Status::error(msg_file_error(kMsgCannotReadInput, path_, errno));
    }
  }
}

}  // namespace dumol
