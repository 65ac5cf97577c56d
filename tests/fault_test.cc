// Faults and bad input on real files. Every conversion that fails says why,
// naming the file, and loses nothing: the input is as it was, a file already
// standing under the output's name is as it was, and no temporary file
// (".<name>.dumol-XXXXXX") is left beside it. Odd but valid input converts.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/messages.h"
#include "dxf/request_check.h"
#include "dxf/scan_layer.h"
#include "dxf/test_util.h"
#include "dxf/trn_dxf.h"
#include "platform/messages.h"

namespace dumol {
namespace {

namespace fs = std::filesystem;
using testing::crlf;
using testing::names_in;
using testing::read_file;
using testing::write_file;

constexpr char kPrecious[] = "an earlier drawing\r\n";

// While set, fsync() of a folder fails with EIO (see fsync below).
bool fail_folder_fsync = false;
// While set, putting a new file in the place of a file named "out.dxf"
// fails with EIO (see rename and linkat below); moving its backup back does
// not.
bool fail_placing_output = false;

// While set, the calls that store and name files are noted in `noted_calls`,
// in their order (see fsync, rename, renameat and linkat below):
// "file stored INODE", "folder stored INODE", "named" (a file without a
// name given one) and "renamed to NEW_NAME".
bool note_calls = false;
std::vector<std::string> noted_calls;

void note_call(const std::string& call) {
  if (note_calls) noted_calls.push_back(call);
}

std::string inode_of(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 ? std::to_string(info.st_ino) : "(none)";
}

std::string lines(const std::vector<std::string>& list) { return crlf(list); }

const std::string kHead = lines({"  0", "SECTION", "  2", "ENTITIES"});
const std::string kText = lines({"  0", "TEXT", "  8", "WALL", " 10", "1.0", " 20", "2.0", " 40", "2.5", "  1", "ABC"});
const std::string kTail = lines({"  0", "ENDSEC", "  0", "EOF"});

// A drawing of about `bytes` bytes: TEXT entities after "ENTITIES".
std::string drawing_of_size(std::size_t bytes) {
  std::string drawing = kHead;
  while (drawing.size() < bytes) drawing += kText;
  return drawing + kTail;
}

// A folder of its own for each test. File systems the test mounts go on
// folders of their own, made afresh, so that one a crashed run left behind
// stands in nobody's way; they are taken away afterwards.
class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override { folder_ = testing::fresh_folder(); }
  void TearDown() override {
    for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it) {
      ::umount2(it->c_str(), MNT_DETACH);
      std::error_code ignored;
      fs::remove_all(*it, ignored);
    }
  }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }

  // Converts path("in.dxf"), which holds `input_bytes`, into `output`,
  // expecting a failure whose message holds `message_part`; then checks that
  // nothing was lost: an earlier output (a file holding kPrecious) is still
  // there as it was, or, with `keep_backup`, under its backup's name.
  void convert_expecting_failure(const std::string& input_bytes, const std::string& output,
                                 const std::string& message_part, bool keep_backup = false) {
    const bool earlier_output = fs::is_regular_file(output) && read_file(output) == kPrecious;
    Status status = convert(path("in.dxf"), output, keep_backup);
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.message().find(message_part), std::string::npos) << status.message();
    EXPECT_EQ(read_file(path("in.dxf")), input_bytes) << "the input changed";
    if (earlier_output) {
      const bool kept = (fs::is_regular_file(output) && read_file(output) == kPrecious) ||
                        (keep_backup && fs::is_regular_file(output + ".bak") && read_file(output + ".bak") == kPrecious);
      EXPECT_TRUE(kept) << "the earlier output is lost or changed";
    }
    std::string output_folder = fs::path(output).parent_path().string();
    if (!fs::is_directory(output_folder)) return;
    for (const std::string& name : names_in(output_folder)) {
      EXPECT_EQ(name.find(".dumol-"), std::string::npos) << "temporary file left: " << name;
    }
  }

  // Converts `input` into `output` with no change asked for, keeping a
  // replaced output as its backup or not.
  static Status convert(const std::string& input, const std::string& output, bool keep_backup) {
    TrnParam param;
    param.Input = input;
    param.Oname = output;
    ConversionOptions options = testing::fixed_clock_options();
    options.keep_backup = keep_backup;
    return trn_Dxf(param, options);
  }

  // Mounts a file system on a new folder and stores its name in `*target`;
  // false when this machine does not allow it. `source` names the folder that
  // a bind mount shows.
  bool mount_new(std::string* target, const char* type, unsigned long flags, const char* options,
                 const std::string& source = "none") {
    std::string pattern = ::testing::TempDir() + "dumol_mount_XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return false;
    *target = pattern;
    mounts_.push_back(pattern);
    return ::mount(source.c_str(), pattern.c_str(), type, flags, options) == 0;
  }

  std::string folder_;
  std::vector<std::string> mounts_;
};

TEST_F(FaultTest, BadInputFailsNamingFileAndLineAndLosesNothing) {
  const struct {
    const char* name;
    std::string bytes;
    std::string message_part;  // with the file's name in front
    std::string scan_part;     // the layer scan's message, or "" when it succeeds
  } cases[] = {
      {"empty", "", msg_no_entities(""), msg_ended_after_line("", 0, kMsgEmptyFile)},
      {"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0\x02\x00", 24), msg_binary_drawing(""), msg_binary_drawing("")},
      {"cut off in the head", lines({"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1"}), msg_no_entities(""),
       ""},
      {"cut off in the layer table", lines({"  0", "SECTION", "  2", "TABLES", "  0", "LAYER", "  5", "1F"}),
       msg_no_entities(""), msg_ended_after_line("", 8, kMsgLayerCutOff)},
      {"directly after ENTITIES", kHead, msg_ended_after_line("", 4, kMsgNothingAfterEntities), ""},
      {"inside a TEXT entity", kHead + kText, msg_ended_after_line("", 16, msg_entity_cut_off("TEXT")), ""},
      {"between code and value in TEXT", kHead + lines({"  0", "TEXT", "  8"}), msg_ended_after_line("", 7, ""), ""},
      {"between code and value", kHead + lines({"  0", "LINE", "  8"}),
       msg_ended_after_line("", 7, kMsgCodeWithoutValue), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(path("in.dxf"), c.bytes);
    write_file(path("out.dxf"), kPrecious);
    convert_expecting_failure(c.bytes, path("out.dxf"), path("in.dxf") + c.message_part);
    std::vector<std::string> names = {"kept"};
    Status scan = scan_Layer(path("in.dxf"), &names);
    if (c.scan_part.empty()) {
      EXPECT_TRUE(scan.ok()) << scan.message();
    } else {
      EXPECT_NE(scan.message().find(path("in.dxf") + c.scan_part), std::string::npos) << scan.message();
      EXPECT_EQ(names, std::vector<std::string>{"kept"});
    }
  }
}

TEST_F(FaultTest, InputThatIsAFolderIsRefusedByName) {
  fs::create_directories(path("plan.dxf"));
  write_file(path("out.dxf"), kPrecious);
  TrnParam param;
  param.Input = path("plan.dxf");
  param.Oname = path("out.dxf");
  Status status = trn_Dxf(param, testing::fixed_clock_options());
  EXPECT_NE(status.message().find(msg_file_error(kMsgCannotOpenInput, path("plan.dxf"), EISDIR)), std::string::npos) << status.message();
  std::vector<std::string> names;
  EXPECT_NE(scan_Layer(path("plan.dxf"), &names).message().find(kMsgCannotOpenInput), std::string::npos);
  EXPECT_EQ(read_file(path("out.dxf")), kPrecious);
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"out.dxf", "plan.dxf"}));
}

TEST_F(FaultTest, OutputThatCannotBeCreatedIsRefusedByName) {
  fs::create_directories(path("folder.dxf"));
  ASSERT_EQ(::mkfifo(path("pipe.dxf").c_str(), 0644), 0);
  write_file(path("in.dxf"), drawing_of_size(100));
  const struct {
    const char* name;
    std::string output;
  } cases[] = {
      {"folder missing", path("no/such/folder/out.dxf")},
      {"name is a folder", path("folder.dxf")},
      // Renaming over it would leave a plain file where the pipe was (or,
      // for the superuser, where /dev/null was).
      {"name is a pipe", path("pipe.dxf")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    convert_expecting_failure(drawing_of_size(100), c.output, std::string(kMsgCannotCreateOutput) + ": " + c.output);
  }
  EXPECT_TRUE(fs::is_fifo(path("pipe.dxf")));
}

TEST_F(FaultTest, OutputFolderNotWritable) {
  std::string locked = path("locked");
  fs::create_directories(locked);
  write_file(path("in.dxf"), drawing_of_size(100));
  write_file(locked + "/out.dxf", kPrecious);
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(locked.c_str(), 0555), 0);
  } else {
    // Permissions do not bind the superuser; a read-only mount does.
    std::string view;
    if (!mount_new(&view, nullptr, MS_BIND, nullptr, locked) ||
        ::mount("none", view.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) {
      GTEST_SKIP() << "running as root where mounting is not allowed";
    }
    locked = view;
  }
  convert_expecting_failure(drawing_of_size(100), locked + "/out.dxf", std::string(kMsgCannotCreateOutput) + ": " + locked + "/out.dxf");
  ::chmod(locked.c_str(), 0755);
}

// A disk that fills while the output is written: a tmpfs of 64 KB where the
// machine allows mounting, and everywhere a limit on the size of the files
// this process writes. The drawing is larger than the writer's buffer, so the
// failure comes in the middle of the conversion, not at its end.
TEST_F(FaultTest, FullDiskPartWayLeavesTheEarlierOutput) {
  const std::string input = drawing_of_size(3 << 20);
  write_file(path("in.dxf"), input);
  std::string full;
  if (mount_new(&full, "tmpfs", 0, "size=64k")) {
    write_file(full + "/out.dxf", kPrecious);
    for (bool keep_backup : {false, true}) {
      convert_expecting_failure(input, full + "/out.dxf", std::string(kMsgCannotWriteOutput) + ": " + full + "/out.dxf",
                                keep_backup);
    }
    EXPECT_EQ(names_in(full), std::vector<std::string>{"out.dxf"});
  }

  write_file(path("out.dxf"), kPrecious);
  rlimit old_limit{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  rlimit limit = old_limit;
  limit.rlim_cur = 1 << 20;
  auto old_handler = ::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails with EFBIG
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  // With the output written without a name, and under its temporary name as
  // where a file system refuses files without a name.
  for (const char* named : {"", "1"}) {
    for (bool keep_backup : {false, true}) {
      SCOPED_TRACE(std::string(*named ? "named temporary file" : "file without a name") +
                   (keep_backup ? ", backup kept" : ""));
      ::setenv("DUMOL_NO_TMPFILE", named, 1);
      convert_expecting_failure(input, path("out.dxf"), std::string(kMsgCannotWriteOutput) + ": " + path("out.dxf"),
                                keep_backup);
    }
  }
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"in.dxf", "out.dxf"}));
  ::unsetenv("DUMOL_NO_TMPFILE");
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);
}

// The new name lives in the folder: until the folder is stored, a power loss
// can take the new output away again, so a folder that cannot be stored
// fails the conversion. (The new file already stands under its name, and
// a kept earlier output under its backup's.)
TEST_F(FaultTest, FolderNotStoredAfterTheRenameFailsTheConversion) {
  write_file(path("in.dxf"), drawing_of_size(100));
  for (bool keep_backup : {false, true}) {
    SCOPED_TRACE(keep_backup ? "backup kept" : "no backup");
    write_file(path("out.dxf"), kPrecious);
    fail_folder_fsync = true;
    Status status = convert(path("in.dxf"), path("out.dxf"), keep_backup);
    fail_folder_fsync = false;
    EXPECT_NE(status.message().find(std::string(kMsgCannotWriteOutput) + ": " + path("out.dxf")), std::string::npos) << status.message();
    EXPECT_NE(read_file(path("out.dxf")), kPrecious);
    if (keep_backup) {
      EXPECT_EQ(read_file(path("out.dxf.bak")), kPrecious);
      EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"in.dxf", "out.dxf", "out.dxf.bak"}));
    } else {
      EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"in.dxf", "out.dxf"}));
    }
  }
}

// The earlier output is renamed to its backup before the new file takes its
// name; when that fails, it is renamed back (the earlier backup is gone).
TEST_F(FaultTest, NewFileNotPlacedAfterTheBackupStepLeavesTheEarlierOutput) {
  write_file(path("in.dxf"), drawing_of_size(100));
  for (const char* named : {"", "1"}) {
    SCOPED_TRACE(*named ? "named temporary file" : "file without a name");
    ::setenv("DUMOL_NO_TMPFILE", named, 1);
    write_file(path("out.dxf"), kPrecious);
    write_file(path("out.dxf.bak"), "an older backup");
    fail_placing_output = true;
    Status status = convert(path("in.dxf"), path("out.dxf"), true);
    fail_placing_output = false;
    EXPECT_NE(status.message().find(std::string(kMsgCannotCreateOutput) + ": " + path("out.dxf")), std::string::npos) << status.message();
    EXPECT_EQ(read_file(path("out.dxf")), kPrecious);
    EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"in.dxf", "out.dxf"}));
  }
  ::unsetenv("DUMOL_NO_TMPFILE");
}

// The backup step would replace a file named like the output's backup: when
// that is the input, the conversion is refused and the input stays.
TEST_F(FaultTest, InputThatIsTheOutputsBackupIsRefused) {
  const std::string input = drawing_of_size(100);
  write_file(path("out.dxf.bak"), input);
  write_file(path("out.dxf"), kPrecious);
  EXPECT_EQ(convert(path("out.dxf.bak"), path("out.dxf"), true).message(), kMsgInputIsBackup);
  EXPECT_EQ(read_file(path("out.dxf.bak")), input);
  EXPECT_EQ(read_file(path("out.dxf")), kPrecious);
}

// The output's bytes are on disk before the rename makes them the output,
// and the folder, which holds the new name, is stored after it: with the
// output written without a name (given a temporary name once stored, where
// the file system allows such files) and under its temporary name.
TEST_F(FaultTest, OutputIsStoredThenRenamedThenItsFolderStored) {
  write_file(path("in.dxf"), drawing_of_size(100));
  int probe = ::open(folder_.c_str(), O_TMPFILE | O_WRONLY, 0600);
  const bool unnamed_files = probe >= 0;
  if (probe >= 0) ::close(probe);
  for (const char* named : {"", "1"}) {
    SCOPED_TRACE(*named ? "named temporary file" : "file without a name");
    write_file(path("out.dxf"), kPrecious);
    TrnParam param;
    param.Input = path("in.dxf");
    param.Oname = path("out.dxf");
    ::setenv("DUMOL_NO_TMPFILE", named, 1);
    noted_calls.clear();
    note_calls = true;
    Status status = trn_Dxf(param, testing::fixed_clock_options());
    note_calls = false;
    ::unsetenv("DUMOL_NO_TMPFILE");
    ASSERT_TRUE(status.ok()) << status.message();
    std::vector<std::string> expected = {"file stored " + inode_of(path("out.dxf")), "renamed to " + path("out.dxf"),
                                         "folder stored " + inode_of(folder_)};
    if (!*named && unnamed_files) expected.insert(expected.begin() + 1, "named");
    EXPECT_EQ(noted_calls, expected);
  }
}

// Any sink: the first failure ends the conversion and is its message.
TEST(FaultSink, FailingPartWayEndsTheConversionWithItsMessage) {
  class FailingSink : public ByteSink {
   public:
    Status write(const char*, std::size_t size) override {
      written_ += size;
      return written_ > 1000 ? Status::error("disk full") : Status();
    }
    std::size_t written_ = 0;
  } sink;
  auto in = testing::memory_reader(drawing_of_size(1 << 20));
  LineWriter out(&sink, 256);
  Status status = convert_lines(*in, out, TrnParam{}, testing::fixed_clock_options());
  EXPECT_EQ(status.message(), "disk full");
  EXPECT_FALSE(in->at_end()) << "the conversion went on reading after the output failed";
}

TEST_F(FaultTest, OddButValidInputConverts) {
  const std::string long_value(5 << 20, 'x');
  const struct {
    const char* name;
    std::string input;
    std::string layer;
    std::string expected;  // the output
  } cases[] = {
      {"a line of 5 MB", lines({"999", long_value}) + kHead + lines({"  0", "TEXT", "  8", "0", "  1", long_value}) + kTail,
       "", lines({"999", long_value}) + kHead + lines({"  0", "TEXT", "  8", "0", "  1", long_value}) + kTail},
      {"NUL bytes", kHead + crlf({"  0", "TEXT", "  8", std::string("W\0LL", 4), " 10", "1", "  1", std::string("a\0b", 3)}) + kTail,
       "wall", kHead + crlf({"  0", "TEXT", "  8", std::string("W\0LL", 4), " 10", " 1 ", "  1", std::string("a\0b", 3)}) + kTail},
      // 0xA0 and a lone lead byte are not Shift-JIS; the bytes stay as they
      // were, and the name the scan lists (the bytes' values) chooses the layer.
      {"invalid Shift-JIS layer", kHead + lines({"  0", "TEXT", "  8", "\xa0\x81", " 10", "1"}) + kTail, "\\xA0\\x81",
       kHead + lines({"  0", "TEXT", "  8", "\xa0\x81", " 10", " 2 "}) + kTail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    write_file(path("in.dxf"), c.input);
    TrnParam param;
    param.Input = path("in.dxf");
    param.Oname = path("out.dxf");
    param.Layer = c.layer;
    param.MoveX = 1;
    Status status = trn_Dxf(param, testing::fixed_clock_options());
    ASSERT_TRUE(status.ok()) << status.message();
    EXPECT_TRUE(read_file(path("out.dxf")) == c.expected);  // not printed: megabytes
  }
  std::vector<std::string> names;
  write_file(path("in.dxf"), lines({"  0", "LAYER", "  2", "\xa0\x81", "  0", "LAYER", "  2", std::string("N\0L", 3)}));
  ASSERT_TRUE(scan_Layer(path("in.dxf"), &names).ok());
  EXPECT_EQ(names, (std::vector<std::string>{"\\xA0\\x81", std::string("N\0L", 3)}));
}

// The temporary file beside the output has a longer name than the output; a
// name near the limit of 255 bytes must still do.
TEST_F(FaultTest, OutputNameOfAlmost255BytesConverts) {
  std::string name;
  for (int i = 0; i < 82; ++i) name += "図";
  name += ".dxf";  // 250 bytes
  write_file(path("in.dxf"), drawing_of_size(100));
  TrnParam param;
  param.Input = path("in.dxf");
  param.Oname = path(name);
  Status status = trn_Dxf(param, testing::fixed_clock_options());
  EXPECT_TRUE(status.ok()) << status.message();
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"in.dxf", name}));
}

// One file under two names would be replaced by its own conversion: the
// request check and the conversion both refuse it, and the file stays whole.
TEST_F(FaultTest, OneFileUnderTwoNamesIsRefused) {
  const std::string input = drawing_of_size(100);
  write_file(path("in.dxf"), input);
  ASSERT_EQ(::symlink(path("in.dxf").c_str(), path("link.dxf").c_str()), 0);
  ASSERT_EQ(::link(path("in.dxf").c_str(), path("hard.dxf").c_str()), 0);
  const std::string cwd = fs::current_path().string();
  fs::current_path(folder_);
  const struct {
    const char* name;
    std::string input;
    std::string output;
  } cases[] = {
      {"relative and absolute", "in.dxf", path("in.dxf")},
      {"absolute and relative", path("in.dxf"), "in.dxf"},
      {"symbolic link as output", path("in.dxf"), path("link.dxf")},
      {"symbolic link as input", "link.dxf", "in.dxf"},
      {"hard link", path("hard.dxf"), path("in.dxf")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EnteredRequest request{c.input, c.output, "", "1", "1", "2", false};
    TrnParam param;
    EXPECT_EQ(check_request(request, NumberFormat{}, &param).message(), kMsgSameName);
    param.Input = c.input;
    param.Oname = c.output;
    param.MoveX = 1;
    EXPECT_EQ(trn_Dxf(param, testing::fixed_clock_options()).message(), kMsgSameName);
    EXPECT_EQ(read_file(path("in.dxf")), input);
  }
  fs::current_path(cwd);
  EXPECT_EQ(names_in(folder_), (std::vector<std::string>{"hard.dxf", "in.dxf", "link.dxf"}));
}

}  // namespace
}  // namespace dumol

// No file system can be asked to fail the fsync() of a folder or the
// naming of a file, nor tells in which order files were stored and named,
// so this test program stands in for the C library's fsync(), rename(),
// renameat() and linkat(): the program's own definitions come first when
// the library's calls are linked.
extern "C" int fsync(int fd) {
  struct stat info {};
  const bool known = ::fstat(fd, &info) == 0;
  if (dumol::fail_folder_fsync && known && S_ISDIR(info.st_mode)) {
    errno = EIO;
    return -1;
  }
  int result = static_cast<int>(::syscall(SYS_fsync, fd));
  if (result == 0 && known) {
    dumol::note_call((S_ISDIR(info.st_mode) ? "folder stored " : "file stored ") + std::to_string(info.st_ino));
  }
  return result;
}

namespace {

bool names_output(const char* name) {
  const std::string_view text = name;
  return text.size() >= 8 && text.substr(text.size() - 8) == "/out.dxf";
}

bool names_backup(const char* name) {
  const std::string_view text = name;
  return text.size() >= 4 && text.substr(text.size() - 4) == ".bak";
}

// While fail_placing_output is set: whether a call that names `to` as
// `from` puts a new file in the place of "out.dxf", and so fails.
bool fails_placing(const char* from, const char* to) {
  if (!dumol::fail_placing_output || !names_output(to) || (from != nullptr && names_backup(from))) return false;
  errno = EIO;
  return true;
}

// The C library's definition of `name`, which this program's hides.
template <typename Function>
Function* library_function(const char* name) {
  return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int rename(const char* from, const char* to) {
  static auto* library_rename = library_function<int(const char*, const char*)>("rename");
  if (fails_placing(from, to)) return -1;
  int result = library_rename(from, to);
  if (result == 0) dumol::note_call(std::string("renamed to ") + to);
  return result;
}

extern "C" int renameat(int from_folder, const char* from, int to_folder, const char* to) {
  static auto* library_renameat = library_function<int(int, const char*, int, const char*)>("renameat");
  int result = library_renameat(from_folder, from, to_folder, to);
  if (result == 0) dumol::note_call(std::string("renamed to ") + to);
  return result;
}

extern "C" int linkat(int from_folder, const char* from, int to_folder, const char* to, int flags) {
  static auto* library_linkat = library_function<int(int, const char*, int, const char*, int)>("linkat");
  if (fails_placing(nullptr, to)) return -1;
  int result = library_linkat(from_folder, from, to_folder, to, flags);
  if (result == 0) dumol::note_call("named");
  return result;
}
