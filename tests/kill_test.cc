// A real dumol-batch conversion, stopped by SIGKILL, SIGTERM and SIGINT at
// moments found by watching its output: as soon as it has the output open,
// half-way through writing it, once it is all written, and once the output's
// name stands for another file (or for none). Each time the output is the
// earlier file or the complete new one, the input is as it was, and the
// output's folder holds nothing else; with --backup the earlier output may
// stand under out.dxf.bak instead, and is never lost. A conversion that sees
// the signal says so and ends with status 1. A signal that was ignored when
// the conversion started (SIGHUP under nohup) stays ignored.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "dxf/test_util.h"

extern char** environ;

namespace dumol {
namespace {

using testing::read_file;

constexpr char kEarlier[] = "an earlier drawing\r\n";
constexpr char kOlderBackup[] = "an older backup\r\n";

// About 4 MB of TEXT and LINE entities in CR LF lines: long enough to be
// caught part-way, short enough for a quick test. The conversion asks for a
// layer that no entity is on, so that no stamp (with today's date) makes one
// run's output differ from another's.
const std::string& drawing() {
  static const std::string bytes = [] {
    const std::string entities = testing::crlf({"  0", "TEXT", "  8", "WALL", " 10", "12.5", " 20", "3.25", " 40", "2.5", "  1",
                                       "\x93\xfa\x96\x7b", "  0", "LINE", "  8", "0", " 10", "0.0", " 20", "0.0", " 11",
                                       "100.0", " 21", "50.0"});
    std::string text = testing::crlf({"  0", "SECTION", "  2", "ENTITIES"});
    while (text.size() < (4u << 20)) text += entities;
    return text + testing::crlf({"  0", "ENDSEC", "  0", "EOF"});
  }();
  return bytes;
}

// What the watcher sees of a running conversion.
struct Progress {
  bool output_open = false;    // the process has a file open in the output's folder
  off_t written = 0;           // that file's size
  off_t complete = 0;          // the size of the complete output
  bool output_renamed = false;  // the output's name stands for another file now
};

struct Moment {
  const char* name;
  bool (*reached)(const Progress&);
  // Comes long before the conversion ends; a later one may be missed by a
  // watcher that the machine runs too seldom.
  bool always_caught;
};

const Moment kMoments[] = {
    {"output opened", [](const Progress& p) { return p.output_open; }, true},
    {"half written", [](const Progress& p) { return p.written >= p.complete / 2; }, true},
    {"all written", [](const Progress& p) { return p.written >= p.complete; }, false},
    {"renamed", [](const Progress& p) { return p.output_renamed; }, false},
};

const struct {
  int number;
  const char* message;  // what the conversion says, or nullptr for SIGKILL
} kSignals[] = {
    {SIGKILL, nullptr},
    {SIGTERM, "dumol-batch: 中断しました（SIGTERM）"},
    {SIGINT, "dumol-batch: 中断しました（SIGINT）"},
};

ino_t inode_of(const std::string& file) {
  struct stat info {};
  return ::stat(file.c_str(), &info) == 0 ? info.st_ino : 0;
}

// Run with the named temporary file (as on a file system that refuses files
// without a name) or without, and with --backup or without.
class KillTest : public ::testing::TestWithParam<std::tuple<bool, bool>> {
 protected:
  void SetUp() override {
    const std::string root = testing::fresh_folder();
    input_ = root + "/in/plan.dxf";
    reference_ = root + "/in/reference.dxf";
    output_folder_ = root + "/out";
    output_ = output_folder_ + "/out.dxf";
    log_ = root + "/stderr.txt";
    std::filesystem::create_directories(root + "/in");
    std::filesystem::create_directories(output_folder_);
    testing::write_file(input_, drawing());
    for (char** entry = environ; *entry != nullptr; ++entry) {
      if (std::strncmp(*entry, "DUMOL_NO_TMPFILE=", 17) != 0) environment_.push_back(*entry);
    }
    if (named()) environment_.push_back(const_cast<char*>("DUMOL_NO_TMPFILE=1"));
    environment_.push_back(nullptr);
  }

  static bool named() { return std::get<0>(GetParam()); }
  static bool with_backup() { return std::get<1>(GetParam()); }

  pid_t start_conversion(const std::string& output) {
    std::vector<std::string> args = {DUMOL_BATCH, "--layer", "NO_SUCH_LAYER", "--move-x", "5", input_, output};
    if (with_backup()) args.insert(args.begin() + 1, "--backup");
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = -1;
    EXPECT_EQ(::posix_spawn(&pid, DUMOL_BATCH, &actions, nullptr, argv.data(), environment_.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
  }

  Progress watch(pid_t pid, ino_t earlier_inode) const {
    Progress progress;
    progress.complete = complete_size_;
    progress.output_renamed = inode_of(output_) != earlier_inode;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* listing = ::opendir(fds.c_str());
    if (listing == nullptr) return progress;
    while (const dirent* entry = ::readdir(listing)) {
      const std::string fd = fds + "/" + entry->d_name;
      char target[4096];
      ssize_t size = ::readlink(fd.c_str(), target, sizeof target - 1);
      if (size <= 0 || std::string(target, size).rfind(output_folder_ + "/", 0) != 0) continue;
      struct stat info {};
      if (::stat(fd.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      progress.output_open = true;
      progress.written = info.st_size;
    }
    ::closedir(listing);
    return progress;
  }

  // Runs a conversion and sends `signal_number` once `moment` is reached;
  // returns the wait status, and whether the signal reached a running
  // conversion.
  int run_until(const Moment& moment, int signal_number, bool* signalled) {
    const ino_t earlier_inode = inode_of(output_);
    const pid_t pid = start_conversion(output_);
    int status = 0;
    *signalled = false;
    const timespec pause{0, 100'000};
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (moment.reached(watch(pid, earlier_inode))) {
        *signalled = ::kill(pid, signal_number) == 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        return status;
      }
      ::nanosleep(&pause, nullptr);
    }
    return status;
  }

  std::string input_, reference_, output_folder_, output_, log_;
  off_t complete_size_ = 0;
  std::vector<char*> environment_;
};

INSTANTIATE_TEST_SUITE_P(Temporary, KillTest, ::testing::Combine(::testing::Bool(), ::testing::Bool()),
                         [](const auto& mode) {
                           return std::string(std::get<0>(mode.param) ? "Named" : "Unnamed") +
                                  (std::get<1>(mode.param) ? "Backup" : "");
                         });

TEST_P(KillTest, KilledAtAnyMomentLeavesTheOldOutputOrTheNewOneAndNothingElse) {
  int status = 0;
  ASSERT_EQ(::waitpid(start_conversion(reference_), &status, 0) > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  const std::string complete = read_file(reference_);
  ASSERT_FALSE(complete.empty());
  complete_size_ = static_cast<off_t>(complete.size());
  const std::string backup = output_ + ".bak";
  for (const auto& sig : kSignals) {
    // SIGKILL cannot be caught: a named temporary file stays behind, which is
    // why the output has no name where the file system allows it.
    if (named() && sig.number == SIGKILL) continue;
    for (const Moment& moment : kMoments) {
      SCOPED_TRACE(std::string(strsignal(sig.number)) + " when " + moment.name);
      testing::write_file(output_, kEarlier);
      if (with_backup()) testing::write_file(backup, kOlderBackup);
      bool signalled = false;
      status = run_until(moment, sig.number, &signalled);
      const bool finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;

      EXPECT_TRUE(read_file(input_) == drawing()) << "the input changed";
      const bool has_output = std::filesystem::exists(output_);
      const std::string output = read_file(output_);
      std::vector<std::string> names = testing::names_in(output_folder_);
      if (with_backup()) {
        // Before the backup step, between its two renames (SIGKILL only:
        // the others wait for the second), or after both.
        const std::string kept = read_file(backup);
        const bool before = output == kEarlier && kept == kOlderBackup;
        const bool between = !has_output && kept == kEarlier && sig.message == nullptr;
        const bool after = output == complete && kept == kEarlier;
        EXPECT_TRUE(before || between || after) << "output of " << output.size() << " bytes, backup of " << kept.size();
        if (finished) {
          EXPECT_TRUE(after);
        }
        names.erase(std::remove(names.begin(), names.end(), "out.dxf.bak"), names.end());
        if (between) names.push_back("out.dxf");
      } else {
        EXPECT_TRUE(output == kEarlier || output == complete) << "output of " << output.size() << " bytes";
        if (finished) {
          EXPECT_TRUE(output == complete);
        }
        // Killed in the microseconds between linking the complete file under
        // its hidden name and renaming it, SIGKILL leaves that name, which the
        // next replacement of the output removes.
        if (sig.message == nullptr && names.size() == 2 && names[0].rfind(".out.dxf.dumol-pid-", 0) == 0) {
          EXPECT_TRUE(read_file(output_folder_ + "/" + names[0]) == complete) << "an incomplete file left behind";
          names.erase(names.begin());
        }
      }
      EXPECT_EQ(names, std::vector<std::string>{"out.dxf"});

      if (moment.always_caught) {
        EXPECT_TRUE(signalled && !finished) << "the conversion ended before the moment was caught";
      }
      if (finished) continue;
      if (sig.message == nullptr) {
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
      } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_NE(read_file(log_).find(sig.message), std::string::npos) << read_file(log_);
      }
    }
  }
  ASSERT_EQ(::waitpid(start_conversion(output_), &status, 0) > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  std::vector<std::string> expected = {"out.dxf"};
  if (with_backup()) expected.push_back("out.dxf.bak");
  EXPECT_EQ(testing::names_in(output_folder_), expected) << "a hidden name left behind";
}

// Started as by nohup, with SIGHUP ignored, a conversion that is sent SIGHUP
// half-way goes on to its end.
class IgnoredSignalTest : public KillTest {};

INSTANTIATE_TEST_SUITE_P(Unnamed, IgnoredSignalTest, ::testing::Values(std::make_tuple(false, false)));

TEST_P(IgnoredSignalTest, StaysIgnored) {
  int status = 0;
  ASSERT_EQ(::waitpid(start_conversion(reference_), &status, 0) > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0);
  complete_size_ = static_cast<off_t>(read_file(reference_).size());
  testing::write_file(output_, kEarlier);
  // The child inherits the ignored signal, as under nohup.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  ASSERT_EQ(::sigaction(SIGHUP, &ignore, &before), 0);
  bool signalled = false;
  status = run_until(kMoments[1], SIGHUP, &signalled);
  ::sigaction(SIGHUP, &before, nullptr);
  EXPECT_TRUE(signalled) << "the conversion ended before it was half written";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << ": " << read_file(log_);
  EXPECT_TRUE(read_file(output_) == read_file(reference_));
  EXPECT_EQ(testing::names_in(output_folder_), std::vector<std::string>{"out.dxf"});
}

}  // namespace
}  // namespace dumol
