// The system calls behind FileSource (byte_io.cc), one set for each system:
// byte_io_posix.cc and byte_io_windows.cc. An open file is the number the
// system gives it: a descriptor on POSIX, a HANDLE on Windows.
#ifndef DUMOL_PLATFORM_INTERNAL_SYSTEM_INPUT_FILE_H_
#define DUMOL_PLATFORM_INTERNAL_SYSTEM_INPUT_FILE_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace dumol {

using SystemFile = std::intptr_t;
constexpr SystemFile kNoSystemFile = -1;

// Opens the file `path` (UTF-8) for reading only, so that others may go on
// reading, writing, renaming or deleting it. Returns kNoSystemFile, with
// the system's reason in `*reason`, when it is missing, unreadable or a
// folder.
SystemFile open_for_reading(const std::string& path, std::string* reason);

// Reads up to `capacity` bytes into `buffer` and stores how many in `*got`
// (zero at the end of the file); false, with the system's reason in
// `*reason`, when the read fails.
bool read_from(SystemFile file, char* buffer, std::size_t capacity, std::size_t* got, std::string* reason);

void close_file(SystemFile file);

}  // namespace dumol

#endif  // DUMOL_PLATFORM_INTERNAL_SYSTEM_INPUT_FILE_H_
