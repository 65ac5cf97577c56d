// The byte streams on every system; the system calls for files are in
// byte_io_posix.cc and byte_io_windows.cc.
#include "platform/byte_io.h"

#include <algorithm>
#include <cstring>

#include "platform/internal/system_input_file.h"
#include "platform/messages.h"

namespace dumol {

// Until open() succeeds, file_ holds kNoSystemFile, so close() and the destructor release nothing.
FileSource::FileSource() : file_(kNoSystemFile) {}
FileSource::~FileSource() { close(); }

void FileSource::close() {
  if (file_ != kNoSystemFile) close_file(file_);
  // Resetting file_ makes a second close(), such as the destructor's after a failed open, do
  // nothing.
  file_ = kNoSystemFile;
}

Status FileSource::open(const std::string& path) {
  // The path is kept before opening so that a later read error can name the file, and close()
  // first releases any file opened before.
  path_ = path;
  close();
  std::string reason;
  file_ = open_for_reading(path, &reason);
  if (file_ == kNoSystemFile) return Status::error(msg_file_error(kMsgCannotOpenInput, path, reason));
  return Status();
}

Status FileSource::read(char* buffer, std::size_t capacity, std::size_t* got) {
  std::string reason;
  if (read_from(file_, buffer, capacity, got, &reason)) return Status();
  *got = 0;
  return Status::error(msg_file_error(kMsgCannotReadInput, path_, reason));
}

Status MemorySource::read(char* buffer, std::size_t capacity, std::size_t* got) {
  *got = std::min(capacity, bytes_.size() - position_);
  // Copies only what is left, e.g. 10 bytes with 4 read and capacity 8 gives 6. At the end `*got`
  // is 0, which marks the end of the stream.
  std::memcpy(buffer, bytes_.data() + position_, *got);
  position_ += *got;
  return Status();
}

}  // namespace dumol
