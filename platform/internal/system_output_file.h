// What OutputFile (output_file.cc) shares with the two systems' files: the
// part of an output file that each system writes its own way
// (output_file_posix.cc, output_file_windows.cc), and the temporary names
// both give. Paths are UTF-8.
#ifndef DUMOL_PLATFORM_INTERNAL_SYSTEM_OUTPUT_FILE_H_
#define DUMOL_PLATFORM_INTERNAL_SYSTEM_OUTPUT_FILE_H_

#include <cstddef>
#include <memory>
#include <string>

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
  virtual Status create(const std::string& path) = 0;
  virtual Status write(const char* data, std::size_t size) = 0;
  virtual Status commit() = 0;
  const std::string& temporary_path() const { return temporary_; }

 protected:
  std::string path_;       // the name the user gave, for messages
  std::string temporary_;  // the temporary name, while the file has one
};

// This system's SystemOutputFile, before create().
std::unique_ptr<SystemOutputFile> new_system_output_file();

// The folder that holds `path`: "." for a bare name.
std::string folder_of(const std::string& path);

// The pattern of the temporary file's name beside `target`:
// "<folder>/.<name>.dumol-XXXXXX", with <name> cut short where the whole
// would pass the 255 bytes a file name may have (a name of 82 Japanese
// characters is 250 bytes in UTF-8), at the start of a UTF-8 character.
std::string temporary_pattern(const std::string& target);

// A name from `pattern` with its trailing "XXXXXX" replaced by letters and
// digits drawn at random.
std::string random_name(const std::string& pattern);

}  // namespace dumol

#endif  // DUMOL_PLATFORM_INTERNAL_SYSTEM_OUTPUT_FILE_H_
