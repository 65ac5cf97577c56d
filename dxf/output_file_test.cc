/*
 * Tests OutputFile and same_file on files in the test's folder. The old file keeps its bytes until
 * commit(), and a file destroyed without commit() leaves no temporary file behind. commit() keeps
 * the replaced file's mode and leaves a symbolic link pointing at the replaced file. A file
 * written past the write-back step comes out whole. A folder, a missing folder and an empty name
 * are refused.
 */
#include "dxf/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "dxf/test_util.h"

namespace dumol {
namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  // SetUp runs before every test, so each test builds its names on the folder that fresh_folder()
  // gives it then.
  void SetUp() override { folder_ = testing::fresh_folder(); }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  static std::string read(const std::string& file) { return testing::read_file(file); }
  static bool exists(const std::string& file) { return ::access(file.c_str(), F_OK) == 0; }
  std::string folder_;
};

TEST_F(OutputFileTest, NothingReachesTheNameBeforeCommit) {
  std::ofstream(path("out.dxf")) << "old";
  ::chmod(path("out.dxf").c_str(), 0640);
  std::string temporary;
  {
    OutputFile file;
    ASSERT_TRUE(file.create(path("out.dxf")).ok());
    temporary = file.temporary_path();
    EXPECT_TRUE(exists(temporary));
    ASSERT_TRUE(file.write("new", 3).ok());
    EXPECT_EQ(read(path("out.dxf")), "old");
  }
  EXPECT_EQ(read(path("out.dxf")), "old");
  EXPECT_FALSE(exists(temporary));

  OutputFile file;
  ASSERT_TRUE(file.create(path("out.dxf")).ok());
  ASSERT_TRUE(file.write("new", 3).ok());
  ASSERT_TRUE(file.commit().ok());
  EXPECT_EQ(read(path("out.dxf")), "new");
  struct stat info {};
  ASSERT_EQ(::stat(path("out.dxf").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);  // the replaced file's mode
}

TEST_F(OutputFileTest, ASymbolicLinkKeepsPointingAtTheReplacedFile) {
  std::ofstream(path("real.dxf")) << "old";
  ASSERT_EQ(::symlink(path("real.dxf").c_str(), path("link.dxf").c_str()), 0);
  OutputFile file;
  ASSERT_TRUE(file.create(path("link.dxf")).ok());
  ASSERT_TRUE(file.write("new", 3).ok());
  ASSERT_TRUE(file.commit().ok());
  EXPECT_EQ(read(path("real.dxf")), "new");
  struct stat info {};
  ASSERT_EQ(::lstat(path("link.dxf").c_str(), &info), 0);
  // rename() replaced the link's target, real.dxf, not the link itself, so link.dxf is still a
  // link.
  EXPECT_TRUE(S_ISLNK(info.st_mode));
}

// A large file is stored to disk in steps by a second thread while it is
// written; the bytes must come out whole and in order, and a file given up
// must leave nothing behind.
TEST_F(OutputFileTest, ALargeFileStoredInStepsIsWholeOrGone) {
  constexpr std::size_t kChunk = std::size_t{1} << 20;
  constexpr int kChunks = 150;  // over two steps of 64 MB
  // Neighbouring chunks hold different letters, so a chunk that is lost, repeated or out of order
  // fails the compare below.
  auto chunk_of = [](int i) { return std::string(kChunk, static_cast<char>('A' + i % 26)); };
  std::string temporary;
  {
    OutputFile file;
    ASSERT_TRUE(file.create(path("gone.dxf")).ok());
    temporary = file.temporary_path();
    for (int i = 0; i < kChunks; ++i) ASSERT_TRUE(file.write(chunk_of(i).data(), kChunk).ok());
  }
  EXPECT_FALSE(exists(temporary));
  EXPECT_FALSE(exists(path("gone.dxf")));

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
  // The folder exists and is a directory, so create() fails with EISDIR before any temporary file
  // is made.
  Status status = file.create(folder_);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.message().find("出力ファイルを作成できません: " + folder_), std::string::npos) << status.message();
  // There is no folder to make the temporary file in, so mkostemp() fails.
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
