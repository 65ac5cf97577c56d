// Byte streams: files read and written, and memory in tests, behind one
// pair of interfaces, so that what reads and writes them runs on either.
#ifndef DUMOL_PLATFORM_BYTE_IO_H_
#define DUMOL_PLATFORM_BYTE_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/status.h"

namespace dumol {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to `capacity` bytes into `buffer` and stores how many in
  // `*got`; zero means the end of the stream.
  virtual Status read(char* buffer, std::size_t capacity, std::size_t* got) = 0;
};

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Writes all `size` bytes or fails.
  virtual Status write(const char* data, std::size_t size) = 0;
};

// A file opened read-only. The file is never opened for writing. Paths are
// UTF-8 on every system (on Windows they are opened by their wide-character
// names, so any name works).
class FileSource : public ByteSource {
 public:
  FileSource();
  FileSource(const FileSource&) = delete;
  FileSource& operator=(const FileSource&) = delete;
  ~FileSource() override;

  // Opens `path` for reading. Fails with a message naming the file when it
  // is missing, unreadable or a folder.
  Status open(const std::string& path);
  Status read(char* buffer, std::size_t capacity, std::size_t* got) override;

 private:
  void close();

  std::string path_;
  // The open file as the system numbers it (see
  // platform/internal/system_input_file.h).
  std::intptr_t file_;
};

// Bytes held in memory; the source keeps a copy.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string bytes) : bytes_(std::move(bytes)) {}
  Status read(char* buffer, std::size_t capacity, std::size_t* got) override;

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// Collects everything written, for tests.
class StringSink : public ByteSink {
 public:
  Status write(const char* data, std::size_t size) override {
    bytes_.append(data, size);
    return Status();
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

}  // namespace dumol

#endif  // DUMOL_PLATFORM_BYTE_IO_H_
