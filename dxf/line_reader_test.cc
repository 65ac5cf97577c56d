/*
 * Checks that LineReader and count_lines() agree on what a line is. The parameterized cases feed
 * each mix of CR LF, lone CR and lone LF three ways: from a MemorySource in one block, from a
 * DripSource one byte per read, and through buffers of 1 to 64 bytes. read_line(), pass_line() and
 * read_line_cut() must yield the same lines, line numbers and final position(). Standalone tests
 * cover lines longer than the default buffer, skip_to(), an endless line, the end-of-input message
 * and open failures.
 */
#include "dxf/line_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "dxf/messages.h"
#include "dxf/test_util.h"
#include "platform/messages.h"

namespace dumol {
namespace {

// Hands out its bytes one at a time, so that every line end falls on a
// buffer boundary at some point.
class DripSource : public ByteSource {
 public:
  explicit DripSource(std::string bytes) : bytes_(std::move(bytes)) {}
  // Gives one byte while the caller has room and bytes remain; otherwise it reports 0 bytes with
  // success.
  Status read(char* buffer, std::size_t capacity, std::size_t* got) override {
    *got = (capacity > 0 && position_ < bytes_.size()) ? 1 : 0;
    if (*got) buffer[0] = bytes_[position_++];
    return Status();
  }

 private:
  std::string bytes_;
  std::size_t position_ = 0;
};

// Stops at the first failed read as well as at at_end(). A read error leaves at_end() false, so
// without the break the loop would repeat the same failure forever.
std::vector<std::string> read_all(LineReader& reader) {
  std::vector<std::string> lines;
  while (!reader.at_end()) {
    std::string_view line;
    Status status = reader.read_line(&line);
    EXPECT_TRUE(status.ok()) << status.message();
    if (!status.ok()) break;
    lines.emplace_back(line);
  }
  return lines;
}

// `name` becomes the test name's suffix through the lambda given to INSTANTIATE_TEST_SUITE_P.
struct LineCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> lines;
};

class LineEnds : public ::testing::TestWithParam<LineCase> {};

// The drip reader sees every line end split from its line at some read, so a CR whose LF is not
// read yet must be held back. After the last line, line_number() equals the number of lines.
TEST_P(LineEnds, ReadLineForLineInOneBlockAndByteByByte) {
  const LineCase& c = GetParam();
  LineReader whole(std::make_unique<MemorySource>(c.bytes), "x.dxf");
  EXPECT_EQ(read_all(whole), c.lines);
  LineReader drip(std::make_unique<DripSource>(c.bytes), "x.dxf");
  EXPECT_EQ(read_all(drip), c.lines);
  EXPECT_TRUE(drip.at_end());
  EXPECT_EQ(drip.line_number(), c.lines.size());
}

// pass_line() hands out the same lines in pieces, each piece the bytes read
// so far, through buffers smaller than a line.
TEST_P(LineEnds, PassLineInPiecesThroughSmallBuffers) {
  const LineCase& c = GetParam();
  // Buffers of 1, 2 and 3 bytes are shorter than most lines, so pass_line() must hand out pieces
  // before it reaches the line end; 64 holds each short line whole.
  for (std::size_t buffer_size : {1, 2, 3, 64}) {
    LineReader reader(std::make_unique<MemorySource>(c.bytes), "x.dxf", buffer_size);
    std::vector<std::string> lines;
    while (!reader.at_end()) {
      std::string line;
      bool ended = false;
      Status status = reader.pass_line([&](std::string_view bytes, bool last) {
        // `last` must come exactly once per line, on its final piece; a piece after it fails here.
        EXPECT_FALSE(ended);
        line += bytes;
        ended = last;
      });
      ASSERT_TRUE(status.ok()) << status.message();
      EXPECT_TRUE(ended);
      lines.push_back(line);
      EXPECT_EQ(reader.line_number(), lines.size());
    }
    EXPECT_EQ(lines, c.lines) << "buffer of " << buffer_size;
    EXPECT_EQ(reader.position(), c.bytes.size());
    // At end, pass_line() must fail with the message for the last line number; the empty callback
    // is enough because the expected result is that failure.
    EXPECT_EQ(reader.pass_line({}).message(), msg_ended_after_line("x.dxf", c.lines.size(), ""));
  }
}

// read_line_cut() hands out the same lines, each cut to the cap, through
// buffers smaller and larger than a line, and leaves the reader where
// read_line() would.
TEST_P(LineEnds, ReadLineCutKeepsTheStartOfLongLines) {
  const LineCase& c = GetParam();
  for (std::size_t cap : {1, 2, 3, 100}) {
    for (std::size_t buffer_size : {1, 2, 3, 64}) {
      LineReader reader(std::make_unique<MemorySource>(c.bytes), "x.dxf", buffer_size);
      std::vector<std::string> lines;
      while (!reader.at_end()) {
        std::string_view line;
        bool cut = false;
        Status status = reader.read_line_cut(cap, &line, &cut);
        ASSERT_TRUE(status.ok()) << status.message();
        const std::string& expected = c.lines[lines.size()];
        // `cut` is expected exactly when the full line is longer than the cap. With cap 100 in
        // LongLines, the 300 a's come back as 100 a's with `cut` true, while "  0" comes back
        // whole with `cut` false.
        EXPECT_EQ(cut, expected.size() > cap) << expected;
        lines.emplace_back(line);
        EXPECT_EQ(reader.line_number(), lines.size());
      }
      std::vector<std::string> expected;
      // substr(0, cap) leaves shorter lines whole, so `expected` is each line at most `cap` bytes
      // long.
      for (const std::string& line : c.lines) expected.push_back(line.substr(0, cap));
      EXPECT_EQ(lines, expected) << "cap " << cap << ", buffer of " << buffer_size;
      EXPECT_EQ(reader.position(), c.bytes.size());
      std::string_view line;
      bool cut = false;
      EXPECT_EQ(reader.read_line_cut(cap, &line, &cut).message(), msg_ended_after_line("x.dxf", c.lines.size(), ""));
    }
  }
}

// LfCrIsTwoLineEnds shows that LF followed by CR is two line ends, with an empty line between
// them. CrAtTheVeryEnd shows that a final CR ends the last line and adds no empty line. Empty
// yields no lines at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineEnds,
    ::testing::Values(
        LineCase{"CrLf", "  0\r\nTEXT\r\n", {"  0", "TEXT"}},
        LineCase{"LoneCr", "  0\rTEXT\r", {"  0", "TEXT"}},
        LineCase{"LoneLf", "  0\nTEXT\n", {"  0", "TEXT"}},
        LineCase{"Mixed", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        LineCase{"LfCrIsTwoLineEnds", "a\n\rb", {"a", "", "b"}},
        LineCase{"EmptyLines", "\r\n\r\nx\r\n", {"", "", "x"}},
        LineCase{"LastLineWithoutEnd", "0\nEOF", {"0", "EOF"}},
        LineCase{"CrAtTheVeryEnd", "x\r", {"x"}},
        LineCase{"LongLines", std::string(300, 'a') + "\r\n" + std::string(101, 'b') + "\r" + std::string(102, 'c'),
                 {std::string(300, 'a'), std::string(101, 'b'), std::string(102, 'c')}},
        LineCase{"NulAndHighBytes", std::string("a\0b\r\n\x83\x61\r\n", 8), {std::string("a\0b", 3), "\x83\x61"}},
        LineCase{"Empty", "", {}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(LineReader, LineEndsAtEveryByteOfAWord) {
  // Lines of 0 to 19 bytes, so that each kind of line end falls on every
  // position of an eight-byte block; the lines hold bytes one bit away from
  // CR and LF, which must not be taken for them.
  const std::string near_misses = "\x8d\x8a\x0c\x0e\x0b\x09\x1d\x2a";
  for (const char* line_end : {"\r\n", "\r", "\n"}) {
    std::string bytes;
    std::vector<std::string> lines;
    for (std::size_t length = 0; length < 20; ++length) {
      std::string line;
      // Starting the pattern at `length` shifts which near-miss byte sits next to each line end
      // from line to line.
      for (std::size_t i = 0; i < length; ++i) line += near_misses[(i + length) % near_misses.size()];
      lines.push_back(line);
      bytes += line + line_end;
    }
    LineReader reader(std::make_unique<MemorySource>(bytes), "x.dxf");
    // A leading LF means the LF case; otherwise a second byte means CR LF, and none means a lone
    // CR.
    EXPECT_EQ(read_all(reader), lines) << "line end " << (line_end[0] == '\n' ? "LF" : line_end[1] ? "CR LF" : "CR");
  }
}

// count_lines() counts line ends, not lines: "a\r\nb" counts 1. crlf_only starts true, so input
// with no line end at all ("empty") keeps it true.
TEST(CountLines, CountsEveryKindOfLineEndAndTellsWhetherAllAreCrLf) {
  const struct {
    const char* name;
    std::string bytes;
    std::size_t lines;
    bool crlf_only;
  } cases[] = {
      {"empty", "", 0, true},
      {"CR LF", "  0\r\nTEXT\r\n", 2, true},
      {"empty lines", "\r\n\r\n", 2, true},
      {"lone CR", "a\rb\r\n", 2, false},
      {"lone LF", "a\nb\r\n", 2, false},
      {"LF first", "\na\r\n", 2, false},
      {"LF CR", "a\n\r", 2, false},
      {"last line without end", "a\r\nb", 1, true},
      {"many empty lines", [] {
         std::string bytes;
         for (int i = 0; i < 10000; ++i) bytes += "\r\n";
         return bytes;
       }(), 10000, true},
  };
  for (const auto& c : cases) {
    LineCount count = count_lines(c.bytes);
    EXPECT_EQ(count.lines, c.lines) << c.name;
    EXPECT_EQ(count.crlf_only, c.crlf_only) << c.name;
  }
}

TEST(CountLines, LongRunsWithOneOddLineEndAnywhere) {
  // Lines of 0 to 40 bytes, about 40 kB: line ends fall on every byte of
  // the 16-byte blocks, and the per-byte counters overflow if not added up.
  std::vector<std::string> lines;
  // Lengths run through i * 7 % 41, covering 0 to 40 (for i = 6, 42 % 41 = 1). The bytes cycle
  // through 'a' to 'z'.
  for (std::size_t i = 0; i < 2000; ++i) lines.emplace_back(i * 7 % 41, static_cast<char>('a' + i % 26));
  // The odd line end is placed on the first, second, an early, a middle and the last line.
  for (std::size_t odd : {std::size_t{0}, std::size_t{1}, std::size_t{7}, std::size_t{500}, std::size_t{1999}}) {
    for (const char* odd_end : {"\r\n", "\r", "\n"}) {
      std::string bytes;
      for (std::size_t i = 0; i < lines.size(); ++i) bytes += lines[i] + (i == odd ? odd_end : "\r\n");
      LineCount count = count_lines(bytes);
      EXPECT_EQ(count.lines, lines.size()) << odd << " " << odd_end;
      // Only a CR LF in the odd place leaves every line end CR LF.
      EXPECT_EQ(count.crlf_only, odd_end[1] == '\n') << odd << " " << (odd_end[0] == '\r' ? "CR" : "LF");
    }
  }
}

TEST(LineReader, LineLongerThanTheBufferComesWhole) {
  // About 3 MB, twelve times the 256 KB default buffer, so the buffer must grow. This stays far
  // below the 256 MB refusal limit.
  std::string long_line(3 * 1024 * 1024 + 7, 'x');
  LineReader reader(std::make_unique<MemorySource>("a\r\n" + long_line + "\r\nb"), "x.dxf");
  EXPECT_EQ(read_all(reader), (std::vector<std::string>{"a", long_line, "b"}));
}

TEST(LineReader, SkipToAPlaceOfTheInput) {
  // "a\r\n" is 3 bytes, so offset 3 starts "bcdefgh". Its CR LF ends at 11, so 12 starts "ij", and
  // the input is 16 bytes. Reading "bcdefgh" already leaves the reader at 12, so skip_to(12) moves
  // nothing.
  const std::string bytes = "a\r\nbcdefgh\r\nij\r\n";
  for (std::size_t buffer_size : {1, 4, 64}) {
    LineReader reader(std::make_unique<MemorySource>(bytes), "x.dxf", buffer_size);
    ASSERT_TRUE(reader.skip_to(3).ok());
    std::string_view line;
    ASSERT_TRUE(reader.read_line(&line).ok());
    EXPECT_EQ(line, "bcdefgh");
    ASSERT_TRUE(reader.skip_to(12).ok());
    ASSERT_TRUE(reader.read_line(&line).ok());
    EXPECT_EQ(line, "ij");
    // Position 17 lies past the input's end, so skip_to() must fail.
    EXPECT_FALSE(reader.skip_to(bytes.size() + 1).ok());
  }
}

// Endless bytes without a line end.
class EndlessSource : public ByteSource {
 public:
  Status read(char* buffer, std::size_t capacity, std::size_t* got) override {
    // Fills every read to capacity with 'x' and never ends or sends a line end, so only the
    // reader's line-length limit can stop read_line().
    std::memset(buffer, 'x', capacity);
    *got = capacity;
    return Status();
  }
};

TEST(LineReader, AnEndlessLineIsRefusedNotReadIntoMemory) {
  LineReader reader(std::make_unique<EndlessSource>(), "noise.dxf");
  std::string_view line;
  Status status = reader.read_line(&line);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find(msg_line_too_long("noise.dxf", 1)), std::string::npos) << status.message();
}

TEST(LineReader, ReadingAtEndIsTheEndOfInputFailureWithFileAndLine) {
  LineReader reader(std::make_unique<MemorySource>("a\r\nb\r\n"), "plan.dxf");
  read_all(reader);
  std::string_view line;
  Status status = reader.read_line(&line);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("plan.dxf"), std::string::npos) << status.message();
  EXPECT_NE(status.message().find(msg_ended_after_line("plan.dxf", 2, "")), std::string::npos) << status.message();
}

TEST(LineReader, OpenFailuresNameTheFile) {
  std::unique_ptr<LineReader> reader;
  Status missing = LineReader::open("/nonexistent/plan.dxf", &reader);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.message().find("/nonexistent/plan.dxf"), std::string::npos);
  // A failed open must leave `reader` null.
  EXPECT_EQ(reader, nullptr);
  // A directory exists but is not a readable input file, so the failure must carry
  // kMsgCannotOpenInput.
  Status folder = LineReader::open("/tmp", &reader);
  EXPECT_FALSE(folder.ok());
  EXPECT_NE(folder.message().find(kMsgCannotOpenInput), std::string::npos);
}

}  // namespace
}  // namespace dumol
