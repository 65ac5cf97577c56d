/*
 * Checks that PairReader, reading at the read position, and pair_at(), looking ahead in the
 * buffer, find the same pairs for each case through buffers of 1, 7 and 4096 bytes, so that lines
 * split across reads come out alike. The other tests check that a code line without a value fails
 * as the end of input, that lines longer than the cap are cut and give no code, and that pairs
 * read through a HeadReader let it see the entities start.
 */
#include "dxf/group_pairs.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dxf/test_util.h"

namespace dumol {
namespace {

using Pairs = std::vector<std::pair<int, std::string>>;

struct PairCase {
  const char* name;
  std::string bytes;
  Pairs pairs;
  bool crlf;  // every line ends in CR LF
};

// The pairs as PairReader hands them out, through a buffer of `buffer_size`.
Pairs read_pairs(const std::string& bytes, std::size_t buffer_size) {
  LineReader in(std::make_unique<MemorySource>(bytes), "x.dxf", buffer_size);
  PairReader reader(in);
  Pairs pairs;
  while (!reader.at_end()) {
    int code = -1, peeked = -1;
    std::string_view value;
    // peek_code() must not move the read position, so the code it gives must equal the code
    // read_code() then gives for the same line.
    EXPECT_TRUE(reader.peek_code("", &peeked).ok());
    EXPECT_TRUE(reader.read_code("", &code).ok());
    EXPECT_EQ(peeked, code);
    Status status = reader.read_value("", &value);
    EXPECT_TRUE(status.ok()) << status.message();
    // Stops at the first failure instead of reading on past it.
    if (!status.ok()) break;
    pairs.emplace_back(code, value);
  }
  return pairs;
}

// The pairs as pair_at() finds them in the buffer, read in as needed, and
// whether all of them were found to end in CR LF.
Pairs buffered_pairs(const std::string& bytes, std::size_t buffer_size, bool* crlf) {
  LineReader in(std::make_unique<MemorySource>(bytes), "x.dxf", buffer_size);
  Pairs pairs;
  *crlf = true;
  BufferedPair pair;
  for (std::size_t offset = 0;; offset = pair.next) {
    while (!pair_at(in, offset, &pair) && !in.input_ended()) EXPECT_TRUE(in.read_more().ok());
    // Once the input has ended, false means no whole pair starts at this offset, so every pair has
    // been taken.
    if (!pair_at(in, offset, &pair)) break;
    pairs.emplace_back(pair.code, std::string(pair.value));
    *crlf = *crlf && pair.crlf;
  }
  return pairs;
}

class GroupPairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(GroupPairs, ReadAtTheReadPositionAndInTheBufferAlike) {
  const PairCase& c = GetParam();
  // The 1-byte and 7-byte buffers split lines, and CR LF pairs, across reads, while 4096 bytes
  // holds each case at once.
  for (std::size_t buffer_size : {std::size_t{1}, std::size_t{7}, std::size_t{4096}}) {
    SCOPED_TRACE(buffer_size);
    EXPECT_EQ(read_pairs(c.bytes, buffer_size), c.pairs);
    // Starts false, so an equal result shows that buffered_pairs() set the flag itself.
    bool crlf = false;
    EXPECT_EQ(buffered_pairs(c.bytes, buffer_size, &crlf), c.pairs);
    EXPECT_EQ(crlf, c.crlf);
  }
}

// crlf counts four line-end bytes per pair. For "  0\r\nTEXT\r\n", next is 11, and 3 + 4 + 4 is
// 11. For "  1\r\nABC", next is 8 against 10, so that case expects false.
INSTANTIATE_TEST_SUITE_P(
    Cases, GroupPairs,
    ::testing::Values(
        PairCase{"ThreeWideCrLf", "  0\r\nTEXT\r\n 10\r\n1.5\r\n100\r\nAcDbText\r\n",
                 {{0, "TEXT"}, {10, "1.5"}, {100, "AcDbText"}}, true},
        PairCase{"BareAndFourWideCodes", "0\r\nTEXT\r\n  70\r\n1\r\n1071\r\n7\r\n",
                 {{0, "TEXT"}, {70, "1"}, {1071, "7"}}, true},
        PairCase{"LoneLfAndLoneCr", "  8\nWALL\n 40\r2.5\r", {{8, "WALL"}, {40, "2.5"}}, false},
        PairCase{"OneLineNotInCrLf", "  8\r\nWALL\n 40\r\n2.5\r\n", {{8, "WALL"}, {40, "2.5"}}, false},
        PairCase{"LastValueWithoutLineEnd", "  1\r\nABC", {{1, "ABC"}}, false},
        // Blanks around a code count, tabs and letters do not: such a
        // line is no code, and its value is still its value.
        PairCase{"NoCodes", "\t8\r\nWALL\r\n1O\r\nx\r\n-5\r\ny\r\n 8 x\r\nz\r\n",
                 {{-1, "WALL"}, {-1, "x"}, {-1, "y"}, {-1, "z"}}, true},
        PairCase{"EmptyValue", "  1\r\n\r\n  0\r\nEOF\r\n", {{1, ""}, {0, "EOF"}}, true}),
    [](const ::testing::TestParamInfo<PairCase>& row) { return row.param.name; });

TEST(PairReader, ACodeLineWithoutValueIsTheEndOfInputAfterIt) {
  LineReader in(std::make_unique<MemorySource>("  8\r\nWALL\r\n 10\r\n"), "x.dxf");
  PairReader reader(in);
  int code = -1;
  std::string_view value;
  ASSERT_TRUE(reader.read_code("", &code).ok());
  ASSERT_TRUE(reader.read_value("", &value).ok());
  ASSERT_TRUE(reader.read_code("", &code).ok());
  EXPECT_EQ(code, 10);
  Status status = reader.read_value("値がありません。", &value);
  ASSERT_FALSE(status.ok());
  EXPECT_EQ(status.message(), msg_ended_after_line("x.dxf", 3, "値がありません。"));
  // At the end, a peek fails as well.
  EXPECT_FALSE(reader.peek_code("", &code).ok());
}

TEST(PairReader, LinesLongerThanTheCapAreCutAndNoCode) {
  const std::string long_value(100, 'a');
  // The 8-byte buffer has to grow past the 16-byte cap. The 100-byte value is cut to 16 bytes, and
  // the code line of 20 blanks and "10" is 22 bytes, wider than the cap, so it gives no code.
  LineReader in(std::make_unique<MemorySource>("  1\r\n" + long_value + "\r\n" + std::string(20, ' ') + "10\r\nx\r\n"),
                "x.dxf", 8);
  PairReader reader(in, nullptr, 16);
  int code = -1;
  std::string_view value;
  ASSERT_TRUE(reader.read_code("", &code).ok());
  EXPECT_EQ(code, 1);
  ASSERT_TRUE(reader.read_value("", &value).ok());
  EXPECT_TRUE(reader.line_cut());
  EXPECT_EQ(value, long_value.substr(0, 16));
  // The peek sees the over-wide line as -1 and leaves it to read_code(), which agrees.
  ASSERT_TRUE(reader.peek_code("", &code).ok());
  EXPECT_EQ(code, -1);
  ASSERT_TRUE(reader.read_code("", &code).ok());
  EXPECT_EQ(code, -1);
  EXPECT_TRUE(reader.line_cut());
  ASSERT_TRUE(reader.read_value("", &value).ok());
  EXPECT_EQ(value, "x");
  // The flag belongs to each line: the short value after the cut code line clears it.
  EXPECT_FALSE(reader.line_cut());
  EXPECT_TRUE(reader.at_end());
}

TEST(PairReader, ThroughTheHeadReaderTheEndOfTheHeadIsSeen) {
  LineReader in(std::make_unique<MemorySource>("  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nTEXT\r\n"), "x.dxf");
  HeadReader head(in);
  PairReader reader(in, &head);
  int code = -1;
  std::string_view value;
  // The SECTION and ENTITIES pairs bring the head reader to its end, after which the TEXT pair is
  // read from the LineReader directly.
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(reader.read_code("", &code).ok());
    ASSERT_TRUE(reader.read_value("", &value).ok());
  }
  EXPECT_EQ(head.end(), HeadReader::End::kEntities);
  ASSERT_TRUE(reader.read_code("", &code).ok());
  ASSERT_TRUE(reader.read_value("", &value).ok());
  EXPECT_EQ(value, "TEXT");
}

}  // namespace
}  // namespace dumol
