#include "platform/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/messages.h"
#include "platform/test_util.h"

namespace dumol {
namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing::fresh_folder(); }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  static std::string read(const std::string& file) { return testing::read_file(file); }
  std::vector<std::string> names() const { return testing::names_in(folder_); }
  std::string folder_;
};

// The file without a name, and the named temporary file that stands in for
// it where a file system refuses files without a name.
class OutputFileModeTest : public OutputFileTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    OutputFileTest::SetUp();
    if (named()) ::setenv("DUMOL_NO_TMPFILE", "1", 1);
  }
  void TearDown() override { ::unsetenv("DUMOL_NO_TMPFILE"); }
  static bool named() { return GetParam(); }
};

INSTANTIATE_TEST_SUITE_P(Temporary, OutputFileModeTest, ::testing::Values(false, true),
                         [](const auto& mode) { return mode.param ? "Named" : "Unnamed"; });

TEST_P(OutputFileModeTest, NothingReachesTheNameBeforeCommit) {
  std::ofstream(path("out.dxf")) << "old";
  ::chmod(path("out.dxf").c_str(), 0640);
  // Left by an earlier run that was killed: not this run's to remove.
  const std::string leftover = ".out.dxf.dumol-Ab12Cd";
  std::ofstream(path(leftover)) << "partial";
  const std::vector<std::string> before = {leftover, "out.dxf"};
  std::string temporary;
  {
    OutputFile file;
    ASSERT_TRUE(file.create(path("out.dxf")).ok());
    ASSERT_TRUE(file.write("new", 3).ok());
    temporary = file.temporary_path();
    if (named()) {
      EXPECT_EQ(temporary.rfind(path(".out.dxf.dumol-"), 0), 0u) << temporary;
      EXPECT_EQ(read(temporary), "new");
      EXPECT_EQ(names().size(), 3u);
    } else {
      EXPECT_EQ(temporary, "");
      EXPECT_EQ(names(), before);
    }
    EXPECT_EQ(read(path("out.dxf")), "old");
  }
  EXPECT_EQ(read(path("out.dxf")), "old");
  EXPECT_EQ(names(), before);

  OutputFile file;
  ASSERT_TRUE(file.create(path("out.dxf")).ok());
  ASSERT_TRUE(file.write("new", 3).ok());
  ASSERT_TRUE(file.commit().ok());
  EXPECT_EQ(read(path("out.dxf")), "new");
  EXPECT_EQ(file.temporary_path(), "");
  EXPECT_EQ(names(), before);
  EXPECT_EQ(read(path(leftover)), "partial");
  struct stat info {};
  ASSERT_EQ(::stat(path("out.dxf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);  // the replaced file's mode

  const mode_t umask_before = ::umask(0027);
  OutputFile fresh;
  ASSERT_TRUE(fresh.create(path("new.dxf")).ok());
  ASSERT_TRUE(fresh.commit().ok());
  ::umask(umask_before);
  ASSERT_EQ(::stat(path("new.dxf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);  // 0666 less the umask
  EXPECT_EQ(read(path("new.dxf")), "");
}

TEST_P(OutputFileModeTest, ASymbolicLinkKeepsPointingAtTheReplacedFile) {
  std::ofstream(path("real.dxf")) << "old";
  ASSERT_EQ(::symlink(path("real.dxf").c_str(), path("link.dxf").c_str()), 0);
  OutputFile file;
  ASSERT_TRUE(file.create(path("link.dxf")).ok());
  ASSERT_TRUE(file.write("new", 3).ok());
  ASSERT_TRUE(file.commit().ok());
  EXPECT_EQ(read(path("real.dxf")), "new");
  struct stat info {};
  ASSERT_EQ(::lstat(path("link.dxf").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// Writes `bytes` to `name` as a conversion does, keeping a replaced file as
// a backup or not.
Status write_output(const std::string& name, const std::string& bytes, Replaced replaced, std::string* backup) {
  OutputFile file;
  Status status = file.create(name, replaced);
  if (status.ok()) status = file.write(bytes.data(), bytes.size());
  if (status.ok()) status = file.commit();
  *backup = file.backup_path();
  return status;
}

TEST_P(OutputFileModeTest, TheReplacedFileIsKeptAsItsBackup) {
  std::string backup;
  // Nothing to replace: no backup, and an earlier one stays.
  std::ofstream(path("out.dxf.bak")) << "oldest";
  ASSERT_TRUE(write_output(path("out.dxf"), "first", Replaced::kKeptAsBackup, &backup).ok());
  EXPECT_EQ(backup, "");
  EXPECT_EQ(read(path("out.dxf.bak")), "oldest");
  ASSERT_EQ(::unlink(path("out.dxf.bak").c_str()), 0);

  // The bytes of the replaced file, with their mode, one backup at a time.
  const std::string replaced("old\r\n\0\x82\xa0", 8);
  std::ofstream(path("out.dxf"), std::ios::binary) << replaced;
  ::chmod(path("out.dxf").c_str(), 0640);
  ASSERT_TRUE(write_output(path("out.dxf"), "second", Replaced::kKeptAsBackup, &backup).ok());
  EXPECT_EQ(backup, path("out.dxf.bak"));
  EXPECT_EQ(backup_name(path("out.dxf")), path("out.dxf.bak"));
  EXPECT_TRUE(read(path("out.dxf.bak")) == replaced);
  EXPECT_EQ(read(path("out.dxf")), "second");
  struct stat info {};
  ASSERT_EQ(::stat(path("out.dxf.bak").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  ASSERT_TRUE(write_output(path("out.dxf"), "third", Replaced::kKeptAsBackup, &backup).ok());
  EXPECT_EQ(read(path("out.dxf.bak")), "second");
  EXPECT_EQ(read(path("out.dxf")), "third");

  // Not asked for: the earlier backup stays as it was.
  ASSERT_TRUE(write_output(path("out.dxf"), "fourth", Replaced::kDropped, &backup).ok());
  EXPECT_EQ(backup, "");
  EXPECT_EQ(read(path("out.dxf.bak")), "second");
  EXPECT_EQ(names(), (std::vector<std::string>{"out.dxf", "out.dxf.bak"}));
}

TEST_F(OutputFileTest, TheBackupOfALinkedFileIsBesideIt) {
  std::ofstream(path("real.dxf")) << "old";
  ASSERT_EQ(::symlink(path("real.dxf").c_str(), path("link.dxf").c_str()), 0);
  EXPECT_EQ(backup_name(path("link.dxf")), path("real.dxf.bak"));
  std::string backup;
  ASSERT_TRUE(write_output(path("link.dxf"), "new", Replaced::kKeptAsBackup, &backup).ok());
  EXPECT_EQ(backup, path("real.dxf.bak"));
  EXPECT_EQ(read(path("real.dxf.bak")), "old");
  EXPECT_EQ(read(path("link.dxf")), "new");
}

TEST_F(OutputFileTest, ABackupNameThatIsAFolderIsRefusedByName) {
  std::ofstream(path("out.dxf")) << "old";
  std::filesystem::create_directory(path("out.dxf.bak"));
  OutputFile file;
  EXPECT_EQ(file.create(path("out.dxf"), Replaced::kKeptAsBackup).message(), msg_output_not_a_file(path("out.dxf.bak")));
  EXPECT_EQ(read(path("out.dxf")), "old");
}

// A process killed between linking its file without a name under
// ".<name>.dumol-pid-<id>" and renaming it leaves that name; the next
// replacement of the same name removes the ones whose process has ended,
// and nothing else.
TEST_F(OutputFileTest, ReplacingRemovesTheLinksOfEndedProcesses) {
  const pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ASSERT_GT(ended, 0);
  ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
  const std::string running = std::to_string(::getppid());
  const std::vector<std::string> left = {
      ".out.dxf.dumol-pid-" + std::to_string(ended), ".out.dxf.dumol-pid-" + std::to_string(::getpid())};
  const std::vector<std::string> kept = {
      ".other.dxf.dumol-pid-" + std::to_string(ended),  // another output's
      ".out.dxf.dumol-Ab12Cd",                          // a named temporary file
      ".out.dxf.dumol-pid-" + running,                  // a running process's
      ".out.dxf.dumol-pid-12x",
  };
  for (const auto& name : left) std::ofstream(path(name)) << "complete";
  for (const auto& name : kept) std::ofstream(path(name)) << "kept";
  std::ofstream(path("out.dxf")) << "old";
  std::string backup;
  ASSERT_TRUE(write_output(path("out.dxf"), "new", Replaced::kDropped, &backup).ok());
  EXPECT_EQ(read(path("out.dxf")), "new");
  std::vector<std::string> expected = kept;
  expected.push_back("out.dxf");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
}

// A large file is stored to disk in steps by a second thread while it is
// written; the bytes must come out whole and in order, and a file given up
// must leave nothing behind.
TEST_F(OutputFileTest, ALargeFileStoredInStepsIsWholeOrGone) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  constexpr int kChunks = 150;  // over two steps of 64 MB
  auto chunk_of = [](int i) { return std::string(kChunk, static_cast<char>('A' + i % 26)); };
  {
    OutputFile file;
    ASSERT_TRUE(file.create(path("gone.dxf")).ok());
    for (int i = 0; i < kChunks; ++i) ASSERT_TRUE(file.write(chunk_of(i).data(), kChunk).ok());
  }
  EXPECT_EQ(names(), std::vector<std::string>{});

  OutputFile file;
  ASSERT_TRUE(file.create(path("large.dxf")).ok());
  for (int i = 0; i < kChunks; ++i) ASSERT_TRUE(file.write(chunk_of(i).data(), kChunk).ok());
  ASSERT_TRUE(file.commit().ok());
  std::string bytes = read(path("large.dxf"));
  ASSERT_EQ(bytes.size(), kChunks * kChunk);
  for (int i = 0; i < kChunks; ++i) {
    ASSERT_EQ(bytes.compare(i * kChunk, kChunk, chunk_of(i)), 0) << "chunk " << i;
  }
}

TEST_F(OutputFileTest, FoldersAndMissingFoldersAreRefusedByName) {
  OutputFile file;
  Status status = file.create(folder_);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find(std::string(kMsgCannotCreateOutput) + ": " + folder_), std::string::npos) << status.message();
  EXPECT_FALSE(file.create(path("missing/out.dxf")).ok());
  EXPECT_FALSE(file.create("").ok());
}

TEST_F(OutputFileTest, SameFileByIdentity) {
  std::ofstream(path("a.dxf")) << "a";
  ASSERT_EQ(::link(path("a.dxf").c_str(), path("b.dxf").c_str()), 0);
  EXPECT_TRUE(same_file(path("a.dxf"), folder_ + "/./a.dxf"));
  EXPECT_TRUE(same_file(path("a.dxf"), path("b.dxf")));
  EXPECT_FALSE(same_file(path("a.dxf"), path("missing.dxf")));
}

}  // namespace
}  // namespace dumol
