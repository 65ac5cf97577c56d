// The output drawing, written so that nothing is lost on failure.
//
// Lines go to a new temporary file in the destination's folder; commit()
// flushes it to disk and renames it over the destination in one step. Until
// then a file already standing under the destination's name is untouched,
// and an OutputFile destroyed without commit() removes its temporary file.
// The new file gets the mode of the file it replaces, or the usual mode of a
// new file (0666 less the umask).
//
// A large file is stored to disk in steps while it is written, by a thread
// of its own, so that commit() waits only for the last step.
#ifndef DUMOL_DXF_OUTPUT_FILE_H_
#define DUMOL_DXF_OUTPUT_FILE_H_

#include <sys/types.h>

#include <memory>
#include <string>

#include "dxf/byte_io.h"
#include "dxf/status.h"

namespace dumol {

class WriteBack;

class OutputFile : public ByteSink {
 public:
  OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() override;

  // Creates the temporary file beside `path`. Fails, naming `path`, when
  // the folder is missing or not writable or when `path` is a folder, a pipe,
  // a device or anything else but a regular file. When `path` is a symbolic
  // link, the file it points to is the one replaced.
  Status create(const std::string& path);
  Status write(const char* data, std::size_t size) override;
  // Makes the written bytes the file `path`, once they are on disk.
  Status commit();

  // The temporary file's name while one exists, else empty (for tests).
  const std::string& temporary_path() const { return temporary_; }

 private:
  void remove_temporary();
  Status fail(std::string_view what, int error_number);
  // Has the bytes written so far stored meanwhile once the file is large.
  Status store_large_file();

  std::string path_;       // the name the user gave, for messages
  std::string target_;     // the file that commit() replaces
  std::string temporary_;
  int fd_ = -1;
  off_t size_ = 0;  // bytes written so far
  std::unique_ptr<WriteBack> write_back_;  // started when the file grows large
};

// True when both names exist and are one file (the same device and inode),
// such as "a.dxf" and "./a.dxf", or two hard links of one file.
bool same_file(const std::string& a, const std::string& b);

}  // namespace dumol

#endif  // DUMOL_DXF_OUTPUT_FILE_H_
