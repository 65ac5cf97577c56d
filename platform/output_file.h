// An output file, written so that nothing is lost on failure.
//
// The bytes go to a new file in the destination's folder that has no name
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
//
// On Windows (output_file_windows.cc, the above being output_file_posix.cc)
// every file has a name: the temporary file ".<name>.dumol-XXXXXX" is made
// in the destination's folder from the start, stored with FlushFileBuffers()
// and moved over the destination in one step (MoveFileExW, replacing it and
// writing through). An OutputFile destroyed without commit() removes it, and
// so does end_on_interrupt()'s handler; one left by a process killed
// outright stays. Paths are UTF-8 on every system and opened by their
// wide-character names on Windows. The new file has the usual attributes of
// a new file.
#ifndef DUMOL_PLATFORM_OUTPUT_FILE_H_
#define DUMOL_PLATFORM_OUTPUT_FILE_H_

#include <memory>
#include <string>

#include "platform/byte_io.h"
#include "platform/status.h"

namespace dumol {

class SystemOutputFile;  // platform/internal/system_output_file.h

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
  // tests). A file without a name gets one only in commit(). The reference
  // stays valid until the next call of create() or commit().
  const std::string& temporary_path() const;

 private:
  // The file being written, as this system writes it:
  // output_file_posix.cc or output_file_windows.cc.
  std::unique_ptr<SystemOutputFile> file_;
};

// True when both names exist and are one file, such as "a.dxf" and
// "./a.dxf", or two hard links of one file: the same device and inode on
// POSIX, the same volume serial number and file index on Windows.
bool same_file(const std::string& a, const std::string& b);

// Installs a handler for SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C,
// Ctrl+Break and the console's closing, by SetConsoleCtrlHandler) that
// removes every temporary file an OutputFile of this process has named and
// not yet renamed (nothing else), writes `message`, the signal's name in
// brackets and a line end to standard error, and ends the process with
// status 1. `message` must stay valid for the life of the process (a string
// literal).
void end_on_interrupt(const char* message);

}  // namespace dumol

#endif  // DUMOL_PLATFORM_OUTPUT_FILE_H_
