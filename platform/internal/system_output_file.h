// What OutputFile (output_file.cc) shares with the two systems' files: the
// part of an output file that each system writes its own way
// (output_file_posix.cc, output_file_windows.cc), and the temporary names
// both give. Paths are UTF-8.
#ifndef DUMOL_PLATFORM_INTERNAL_SYSTEM_OUTPUT_FILE_H_
#define DUMOL_PLATFORM_INTERNAL_SYSTEM_OUTPUT_FILE_H_

#include <cstddef>
#include <memory>
#include <string>

#include "platform/output_file.h"
#include "platform/status.h"

namespace dumol {

// The file being written: the state of one OutputFile and the system calls
// on it.
class SystemOutputFile {
 public:
  SystemOutputFile() = default;
  SystemOutputFile(const SystemOutputFile&) = delete;
  SystemOutputFile& operator=(const SystemOutputFile&) = delete;
  // Removes the temporary file unless commit() succeeded.
  virtual ~SystemOutputFile() = default;

  // OutputFile's calls of the same names (see output_file.h).
  virtual Status create(const std::string& path, Replaced replaced) = 0;
  virtual Status write(const char* data, std::size_t size) = 0;
  virtual Status commit() = 0;
  const std::string& temporary_path() const { return temporary_; }
  const std::string& backup_path() const { return backup_; }

 protected:
  std::string path_;       // the name the user gave, for messages
  std::string temporary_;  // the temporary name, while the file has one
  std::string backup_;     // the backup, once commit() made one
};

// This system's SystemOutputFile, before create().
std::unique_ptr<SystemOutputFile> new_system_output_file();

// The folder that holds `path`: "." for a bare name.
std::string folder_of(const std::string& path);

// The file that an output named `path` replaces: the file a symbolic link
// points to (on POSIX), else `path` itself.
std::string replaced_file(const std::string& path);

// A hidden name beside `target`: "<folder>/.<name><suffix>", with <name>
// cut short where the whole would pass the 255 bytes a file name may have
// (a name of 82 Japanese characters is 250 bytes in UTF-8), at the start of
// a UTF-8 character.
std::string hidden_name(const std::string& target, const std::string& suffix);

// The suffix of the names that a file without a name is linked under to
// replace a file (see output_file.h), before the process id.
inline constexpr char kLinkSuffix[] = ".dumol-pid-";

// The pattern of the temporary file's name beside `target`:
// hidden_name() with the suffix ".dumol-XXXXXX".
std::string temporary_pattern(const std::string& target);

// A name from `pattern` with its trailing "XXXXXX" replaced by letters and
// digits drawn at random.
std::string random_name(const std::string& pattern);

}  // namespace dumol

#endif  // DUMOL_PLATFORM_INTERNAL_SYSTEM_OUTPUT_FILE_H_
