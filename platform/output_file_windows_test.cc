// The file layer on Windows (run under wine here): names in Japanese, an
// output replaced only by a complete one, the replaced one kept as a backup,
// the temporary file gone after a failure, one file under two spellings, and the messages for names that
// cannot be an output.
#include <gtest/gtest.h>

#include <windows.h>

#include "platform/byte_io.h"
#include "platform/messages.h"
#include "platform/output_file.h"
#include "platform/test_util.h"
#include "platform/windows_text.h"

namespace dumol {
namespace {

using testing::names_in;
using testing::read_file;
using testing::write_file;

// The smallest drawing.
constexpr char kDrawing[] = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

class OutputFileWindowsTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  const std::string folder_ = testing::fresh_folder();
};

// Copies `input` to `output` through the library's reader and output file,
// as a conversion does.
Status copy_file(const std::string& input, const std::string& output) {
  FileSource source;
  Status status = source.open(input);
  OutputFile file;
  if (status.ok()) status = file.create(output);
  char buffer[4096];
  std::size_t got = 0;
  while (status.ok() && (status = source.read(buffer, sizeof buffer, &got)).ok() && got > 0) {
    status = file.write(buffer, got);
  }
  return status.ok() ? file.commit() : status;
}

TEST_F(OutputFileWindowsTest, JapaneseFolderAndFileNamesForInputAndOutput) {
  const std::string folder = path("図面フォルダ");
  ASSERT_TRUE(CreateDirectoryW(wide_from_utf8(folder).c_str(), nullptr));
  const std::string input = folder + "/入力図面.dxf";
  const std::string output = folder + "/出力図面.dxf";
  write_file(input, kDrawing);
  ASSERT_TRUE(copy_file(input, output).ok());
  EXPECT_EQ(read_file(output), kDrawing);
  EXPECT_EQ(names_in(folder), (std::vector<std::string>{"入力図面.dxf", "出力図面.dxf"}));
  // Read back by the library's own reader, by its Japanese name.
  FileSource source;
  ASSERT_TRUE(source.open(output).ok());
  char buffer[64];
  std::size_t got = 0;
  ASSERT_TRUE(source.read(buffer, sizeof buffer, &got).ok());
  EXPECT_EQ(std::string(buffer, got), kDrawing);
}

// A drawing deep in folders, past Windows' old limit of 260 characters.
TEST_F(OutputFileWindowsTest, NamesLongerThanTheOldLimit) {
  // What the test makes is removed at the end, deepest first, by the long
  // names, which the next run's fresh_folder() could not do.
  struct RemovedAtTheEnd {
    ~RemovedAtTheEnd() {
      for (auto name = names.rbegin(); name != names.rend(); ++name) {
        if (!DeleteFileW(windows_file_name(*name).c_str())) RemoveDirectoryW(windows_file_name(*name).c_str());
      }
    }
    std::vector<std::string> names;
  } made;
  std::string folder = folder_;
  for (int depth = 0; depth < 5; ++depth) {
    folder += "/" + std::string(40, static_cast<char>('a' + depth)) + "図面";
    ASSERT_TRUE(CreateDirectoryW(windows_file_name(folder).c_str(), nullptr)) << depth;
    made.names.push_back(folder);
  }
  const std::string input = folder + "/入力.dxf";
  made.names.push_back(input);
  made.names.push_back(folder + "/出力.dxf");
  ASSERT_GT(wide_from_utf8(input).size(), 260u);
  OutputFile written;
  ASSERT_TRUE(written.create(input).ok());
  ASSERT_TRUE(written.write(kDrawing, sizeof kDrawing - 1).ok());
  ASSERT_TRUE(written.commit().ok());
  ASSERT_TRUE(copy_file(input, folder + "/出力.dxf").ok());
  FileSource source;
  ASSERT_TRUE(source.open(folder + "/出力.dxf").ok());
  char buffer[64];
  std::size_t got = 0;
  ASSERT_TRUE(source.read(buffer, sizeof buffer, &got).ok());
  EXPECT_EQ(std::string(buffer, got), kDrawing);
  EXPECT_TRUE(same_file(input, folder + "/./入力.dxf"));
}

TEST_F(OutputFileWindowsTest, TheEarlierOutputStaysUntilCommitAndNothingElseRemains) {
  const std::string output = path("出力.dxf");
  write_file(output, "earlier");
  OutputFile file;
  ASSERT_TRUE(file.create(output).ok());
  ASSERT_TRUE(file.write("new", 3).ok());
  // The temporary file stands in the destination's folder, the output is
  // untouched.
  EXPECT_EQ(read_file(output), "earlier");
  EXPECT_EQ(names_in(folder_).size(), 2u);
  EXPECT_EQ(file.temporary_path().rfind(folder_ + "/.出力.dxf.dumol-", 0), 0u) << file.temporary_path();
  ASSERT_TRUE(file.commit().ok());
  EXPECT_EQ(read_file(output), "new");
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{"出力.dxf"});
}

TEST_F(OutputFileWindowsTest, AFailureLeavesTheEarlierOutputAndNoTemporaryFile) {
  const std::string output = path("out.dxf");
  write_file(output, "earlier");
  {
    // Given up before commit(), as a conversion that fails part-way.
    OutputFile file;
    ASSERT_TRUE(file.create(output).ok());
    ASSERT_TRUE(file.write("half", 4).ok());
  }
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{"out.dxf"});
  // A replacement that Windows refuses: the output is open in another
  // program that does not let it be deleted (a CAD program showing it).
  const HANDLE held = CreateFileW(wide_from_utf8(output).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  OutputFile file;
  ASSERT_TRUE(file.create(output).ok());
  ASSERT_TRUE(file.write("new", 3).ok());
  Status committed = file.commit();
  EXPECT_FALSE(committed.ok());
  EXPECT_EQ(committed.message().rfind(std::string(kMsgCannotCreateOutput) + ": " + output + "（", 0), 0u)
      << committed.message();
  CloseHandle(held);
  EXPECT_EQ(read_file(output), "earlier");
  EXPECT_EQ(names_in(folder_), std::vector<std::string>{"out.dxf"});
}

// Writes `bytes` to `output`, keeping the replaced file as its backup.
Status write_keeping_backup(const std::string& output, const std::string& bytes, std::string* backup) {
  OutputFile file;
  Status status = file.create(output, Replaced::kKeptAsBackup);
  if (status.ok()) status = file.write(bytes.data(), bytes.size());
  if (status.ok()) status = file.commit();
  *backup = file.backup_path();
  return status;
}

TEST_F(OutputFileWindowsTest, TheReplacedFileIsKeptAsItsBackup) {
  const std::string output = path("出力.dxf");
  std::string backup;
  ASSERT_TRUE(write_keeping_backup(output, "first", &backup).ok());
  EXPECT_EQ(backup, "");
  ASSERT_TRUE(write_keeping_backup(output, "second", &backup).ok());
  EXPECT_EQ(backup, output + ".bak");
  EXPECT_EQ(backup_name(output), output + ".bak");
  EXPECT_EQ(read_file(output + ".bak"), "first");
  ASSERT_TRUE(write_keeping_backup(output, "third", &backup).ok());
  EXPECT_EQ(read_file(output + ".bak"), "second");
  EXPECT_EQ(read_file(output), "third");
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"出力.dxf", "出力.dxf.bak"}));

  // An output open in a program that does not let it be moved: the backup
  // step fails, naming the backup, and everything stays as it was.
  const HANDLE held = CreateFileW(wide_from_utf8(output).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  const Status refused = write_keeping_backup(output, "fourth", &backup);
  CloseHandle(held);
  EXPECT_EQ(refused.message().rfind(std::string(kMsgCannotKeepBackup) + ": " + output + ".bak（", 0), 0u)
      << refused.message();
  EXPECT_EQ(read_file(output), "third");
  EXPECT_EQ(read_file(output + ".bak"), "second");
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"出力.dxf", "出力.dxf.bak"}));
}

TEST_F(OutputFileWindowsTest, SameFileUnderAnotherSpelling) {
  write_file(path("図面.dxf"), "x");
  write_file(path("other.dxf"), "x");
  std::string backslashed = path("図面.dxf");
  for (char& c : backslashed) {
    if (c == '/') c = '\\';
  }
  EXPECT_TRUE(same_file(path("図面.dxf"), backslashed));
  EXPECT_TRUE(same_file(path("図面.dxf"), folder_ + "/./図面.DXF"));  // Windows' names ignore case
  EXPECT_FALSE(same_file(path("図面.dxf"), path("other.dxf")));
  EXPECT_FALSE(same_file(path("図面.dxf"), path("missing.dxf")));
}

TEST_F(OutputFileWindowsTest, NamesThatCannotBeAnOutputOrInputGiveTheMessages) {
  OutputFile file;
  EXPECT_EQ(file.create(folder_).message(), msg_output_not_a_file(folder_));
  const std::string missing = path("no such folder/out.dxf");
  constexpr DWORD kPathNotFound = ERROR_PATH_NOT_FOUND;
  EXPECT_EQ(file.create(missing).message(),
            msg_file_error(kMsgCannotCreateOutput, missing, std::string_view(windows_error_text(kPathNotFound))));
  FileSource source;
  EXPECT_EQ(source.open(folder_).message(),
            msg_file_error(kMsgCannotOpenInput, folder_, std::string_view(kMsgIsAFolder)));
  EXPECT_TRUE(names_in(folder_).empty());
}

}  // namespace
}  // namespace dumol
