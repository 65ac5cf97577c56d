// Helpers shared by the libraries' tests: files, folders and the answers
// that are each system's own.
#ifndef DUMOL_PLATFORM_TEST_UTIL_H_
#define DUMOL_PLATFORM_TEST_UTIL_H_

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "platform/messages.h"

// The one place where the library's tests tell the systems apart: a few
// answers are the system's own (its words for an error, its locale data,
// its code-page tables), and each test that meets one names both.
#ifdef _WIN32
#include "platform/windows_text.h"
#endif

namespace dumol::testing {

#ifdef _WIN32
inline constexpr bool kOnWindows = true;
#else
inline constexpr bool kOnWindows = false;
#endif

// The message for a missing file `path`: strerror(ENOENT) as the reason on
// POSIX, Windows' sentence for ERROR_FILE_NOT_FOUND on Windows.
inline std::string missing_file_message(std::string_view what, const std::string& path) {
#ifdef _WIN32
  constexpr unsigned long kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND, without all of <windows.h>
  return msg_file_error(what, path, std::string_view(windows_error_text(kFileNotFound)));
#else
  return msg_file_error(what, path, ENOENT);
#endif
}

// The whole content of `file` (a UTF-8 name, as the library's), or "" when
// it cannot be read.
inline std::string read_file(const std::string& file) {
  std::ifstream in(std::filesystem::u8path(file), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void write_file(const std::string& file, const std::string& bytes) {
  std::ofstream(std::filesystem::u8path(file), std::ios::binary) << bytes;
}

// The names in `folder`, hidden ones included, sorted, in UTF-8.
inline std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::u8path(folder))) {
    names.push_back(entry.path().filename().u8string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// An empty folder under the test's temporary folder, named after the
// running test and this process, so that two test runs on one machine (two
// checkouts, or ctest -j) never share one; whatever an earlier process of
// the same number left there is removed.
inline std::string fresh_folder() {
  std::string folder = ::testing::TempDir() + "dumol_" + ::testing::UnitTest::GetInstance()->current_test_suite()->name() +
                       "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                       std::to_string(::getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace dumol::testing

#endif  // DUMOL_PLATFORM_TEST_UTIL_H_
