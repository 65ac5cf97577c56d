// The output drawing, written so that nothing is lost on failure.
//
// Lines go to a new file in the destination's folder that has no name
// (O_TMPFILE), so that a process killed at any moment leaves nothing behind:
// the kernel frees a file without a name once it is closed. commit() stores
// it to disk, links it under a temporary name (".<name>.dumol-XXXXXX"),
// renames that over the destination in one step and stores the folder, so
// that the new name survives a power loss too. Until then a file already
// standing under the destination's name is untouched, and an OutputFile
// destroyed without commit() leaves nothing.
//
// Where the file system refuses files without a name (some network and FUSE
// file systems), or when the environment variable DUMOL_NO_TMPFILE is set
// and not empty, the file gets its temporary name from the start; an
// OutputFile destroyed without commit() removes it, and so does
// end_on_interrupt()'s handler. The program removes only temporary files it
// created itself: one that an earlier run left (killed, or a machine that
// lost power) stays where it is.
//
// The new file gets the mode of the file it replaces, or the usual mode of a
// new file (0666 less the umask).
//
// A large file is stored to disk in steps while it is written, by a thread
// of its own, so that commit() waits only for the last step.
#ifndef DUMOL_DXF_OUTPUT_FILE_H_
#define DUMOL_DXF_OUTPUT_FILE_H_

#include <sys/types.h>

#include <functional>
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
  // Makes the written bytes the file `path`, once they are on disk, and
  // stores the folder that names it. When storing the folder fails, the
  // message says the output could not be written although the new file
  // already stands under its name: it may not survive a power loss.
  Status commit();

  // The temporary file's name while the file has one, else empty (for
  // tests). A file without a name gets one only in commit().
  const std::string& temporary_path() const { return temporary_; }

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

  std::string path_;       // the name the user gave, for messages
  std::string target_;     // the file that commit() replaces
  std::string temporary_;  // the temporary name, while the file has one
  int name_slot_ = -1;     // where end_on_interrupt()'s handler finds it
  int fd_ = -1;
  off_t size_ = 0;  // bytes written so far
  std::unique_ptr<WriteBack> write_back_;  // started when the file grows large
};

// True when both names exist and are one file (the same device and inode),
// such as "a.dxf" and "./a.dxf", or two hard links of one file.
bool same_file(const std::string& a, const std::string& b);

// Installs a handler for SIGINT, SIGTERM and SIGHUP that removes every
// temporary file an OutputFile of this process has named and not yet renamed
// (nothing else), writes `message`, the signal's name in brackets and a line
// end to standard error, and ends the process with status 1. `message` must
// stay valid for the life of the process (a string literal).
void end_on_interrupt(const char* message);

}  // namespace dumol

#endif  // DUMOL_DXF_OUTPUT_FILE_H_
