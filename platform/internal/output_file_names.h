// The names OutputFile gives its temporary files, alike on every system
// (output_file_posix.cc, output_file_windows.cc). Paths are UTF-8.
#ifndef DUMOL_PLATFORM_INTERNAL_OUTPUT_FILE_NAMES_H_
#define DUMOL_PLATFORM_INTERNAL_OUTPUT_FILE_NAMES_H_

#include <string>

namespace dumol {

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

#endif  // DUMOL_PLATFORM_INTERNAL_OUTPUT_FILE_NAMES_H_
