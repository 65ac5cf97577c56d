// An output file, written so that nothing is lost on failure.
//
// The bytes go to a new file in the destination's folder that has no name
// (O_TMPFILE), so that a process killed at any moment leaves nothing behind:
// the kernel frees a file without a name once it is closed. commit() stores
// it to disk and gives it the destination's name in one step, then stores
// the folder, so that the new name survives a power loss too. Until then a
// file already standing under the destination's name is untouched, and an
// OutputFile destroyed without commit() leaves nothing.
//
// The system cannot link a file without a name over an existing one, so to
// replace a file commit() links the new one under a hidden name first,
// ".<name>.dumol-pid-<process id>", and renames that over the destination.
// A process killed outright between those two calls (microseconds) leaves
// the hidden name; the next commit() that replaces a file of the same name
// removes such a name whose process has ended (or that is its own).
// A new destination and a replaced file kept as a backup (see Replaced)
// get the new file without any hidden name.
//
// Where the file system refuses files without a name (some network and FUSE
// file systems), or when the environment variable DUMOL_NO_TMPFILE is set
// and not empty, the file gets a temporary name from the start,
// ".<name>.dumol-XXXXXX" (six letters and digits at random); an OutputFile
// destroyed without commit() removes it, and so does end_on_interrupt()'s
// handler. Such a file that an earlier run left (killed outright, or a
// machine that lost power) stays where it is: no run can tell whether
// another one is still writing it.
//
// The new file gets the mode of the file it replaces, or the usual mode of a
// new file (0666 less the umask).
//
// A large file is stored to disk in steps while it is written, by a thread
// of its own, so that commit() waits only for the last step.
//
// On Windows (output_file_windows.cc, the above being output_file_posix.cc)
// every file has a name: the temporary file ".<name>.dumol-XXXXXX" is made in
// the destination's folder from the start, stored with FlushFileBuffers() and
// moved over the destination in one step (MoveFileExW, replacing it and
// writing through); a file kept as a backup is first moved to its
// backup_name() the same way. An OutputFile destroyed without commit()
// removes it, and so does end_on_interrupt()'s handler; one left by a process
// killed outright stays. Paths are UTF-8 on every system and opened by their
// wide-character names on Windows. The new file has the usual attributes of a
// new file.
#ifndef DUMOL_PLATFORM_OUTPUT_FILE_H_
#define DUMOL_PLATFORM_OUTPUT_FILE_H_

#include <memory>
#include <string>

#include "platform/byte_io.h"
#include "platform/status.h"

namespace dumol {

class SystemOutputFile;  // platform/internal/system_output_file.h

// What commit() does with a file that stands under the destination's name.
//
// kKeptAsBackup: the replaced file is moved to backup_name() (an earlier
// backup there is replaced), and the new file then takes the destination's
// name; both changes are stored with the folder in commit(). At every
// moment the replaced file stands under one of the two names. When the new
// file cannot take the name, the replaced file is moved back, and the
// earlier backup is lost.
enum class Replaced { kDropped, kKeptAsBackup };

class OutputFile : public ByteSink {
 public:
  OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() override;

  // Creates the temporary file beside `path`. Fails, naming `path`, when
  // the folder is missing or not writable or when `path` is a folder, a pipe,
  // a device or anything else but a regular file. When `path` is a symbolic
  // link, the file it points to is the one replaced. With kKeptAsBackup it
  // fails too when the backup's name is a folder or anything else but a
  // regular file or a symbolic link.
  Status create(const std::string& path, Replaced replaced = Replaced::kDropped);
  Status write(const char* data, std::size_t size) override;
  // Makes the written bytes the file `path`, once they are on disk, and
  // stores the folder that names it. When storing the folder fails, the
  // message says the output could not be written although the new file
  // already stands under its name: it may not survive a power loss.
  Status commit();
  // After commit(): the backup that holds the replaced file, or empty when
  // none was made (nothing stood under the name, or kDropped).
  const std::string& backup_path() const;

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

// The name of the backup of the file `output` (see Replaced): the whole
// name with ".bak" added ("plan.dxf.bak": "plan.bak" would be one name for
// "plan.dxf" and "plan.dwg"). When `output` is a symbolic link, beside the
// file it points to, which is the one replaced.
std::string backup_name(const std::string& output);

// Installs a handler for SIGINT, SIGTERM and SIGHUP (on Windows: Ctrl+C,
// Ctrl+Break and the console's closing, by SetConsoleCtrlHandler) that
// removes every temporary file an OutputFile of this process has named and
// not yet renamed (nothing else), writes `message`, the signal's name in
// brackets and a line end to standard error, and ends the process with
// status 1. `message` must stay valid for the life of the process (a string
// literal). A signal that is ignored when it is called (SIGHUP under
// nohup) stays ignored.
void end_on_interrupt(const char* message);

}  // namespace dumol

#endif  // DUMOL_PLATFORM_OUTPUT_FILE_H_
