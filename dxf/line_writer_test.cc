/*
 * Checks LineWriter against sinks in memory, running most cases once inline and once in the
 * background. It checks that every line gains a CRLF ending, that text already in CRLF lines
 * passes through unchanged at any buffer size, that background blocks keep their order, and that a
 * failing sink's first error is kept while later lines are dropped.
 */
#include "dxf/line_writer.h"

#include <gtest/gtest.h>

namespace dumol {
namespace {

constexpr Handing kHandings[] = {Handing::kInline, Handing::kInBackground};

TEST(LineWriter, EveryLineEndsInCrLf) {
  for (Handing handing : kHandings) {
    StringSink sink;
    LineWriter writer(&sink, LineWriter::kDefaultBufferSize, handing);
    writer.write_line("  0");
    writer.write_line("");
    writer.write_line(std::string(2 * 1024 * 1024, 'y'));  // longer than the buffer
    writer.write_line("EOF");
    ASSERT_TRUE(writer.flush().ok());
    EXPECT_EQ(sink.bytes(), "  0\r\n\r\n" + std::string(2 * 1024 * 1024, 'y') + "\r\nEOF\r\n");
  }
}

TEST(LineWriter, WholeCrLfLinesGoOutAsTheyStandBetweenSingleLines) {
  for (Handing handing : kHandings) {
    // Buffers of 1, 4 and 9 bytes are smaller than the 17-byte LINE…WALL piece, so that piece is
    // split over many buffer fills.
    for (std::size_t buffer_size : {std::size_t{1}, std::size_t{4}, std::size_t{9}, LineWriter::kDefaultBufferSize}) {
      StringSink sink;
      LineWriter writer(&sink, buffer_size, handing);
      writer.write_line("  0");
      writer.write_crlf_lines("LINE\r\n  8\r\nWALL\r\n");
      // An empty CRLF piece adds nothing, unlike write_line(""), which adds a bare CRLF.
      writer.write_crlf_lines("");
      writer.write_line("");
      writer.write_crlf_lines(" 10\r\n");
      ASSERT_TRUE(writer.flush().ok());
      EXPECT_EQ(sink.bytes(), "  0\r\nLINE\r\n  8\r\nWALL\r\n\r\n 10\r\n") << "buffer " << buffer_size;
    }
  }
}

// In the background, many blocks reach the sink in the order written, each
// after the one before it, while both buffers are reused.
TEST(LineWriter, BlocksWrittenInTheBackgroundKeepTheirOrder) {
  StringSink sink;
  std::string expected;
  {
    LineWriter writer(&sink, 64, Handing::kInBackground);
    // A 64-byte buffer fills after a handful of lines, so 20,000 lines make many blocks; the long
    // line goes in at i = 0, 997, …, 19940, 21 times.
    for (int i = 0; i < 20000; ++i) {
      const std::string line = std::to_string(i);
      writer.write_line(line);
      expected += line + "\r\n";
      if (i % 997 == 0) {
        writer.write_crlf_lines(std::string(100, 'x') + "\r\n");  // longer than a block
        expected += std::string(100, 'x') + "\r\n";
      }
    }
    ASSERT_TRUE(writer.flush().ok());
  }
  EXPECT_EQ(sink.bytes(), expected);
}

// Accepts `limit` bytes, then fails like a full disk.
class FullSink : public ByteSink {
 public:
  explicit FullSink(std::size_t limit) : limit_(limit) {}
  Status write(const char*, std::size_t size) override {
    // Each call is counted, failed or not, so the test can tell whether the writer writes again
    // after a failure.
    ++calls;
    // A write bigger than what is left fails and leaves the limit as it was.
    if (size > limit_) return Status::error("disk full");
    limit_ -= size;
    return Status();
  }
  int calls = 0;

 private:
  std::size_t limit_;
};

TEST(LineWriter, TheFirstFailureIsKeptAndLaterLinesAreDropped) {
  for (Handing handing : kHandings) {
    FullSink sink(10);
    LineWriter writer(&sink, LineWriter::kDefaultBufferSize, handing);
    // Each line is 9 bytes with its CRLF, so the 10-byte limit is passed long before the loop
    // ends.
    for (int i = 0; i < 1'000'000; ++i) writer.write_line("1234567");
    EXPECT_FALSE(writer.ok());
    EXPECT_EQ(writer.status().message(), "disk full");
    int calls = sink.calls;
    writer.write_line("more");
    EXPECT_FALSE(writer.flush().ok());
    // No write reaches the sink after the first failure, not even on flush.
    EXPECT_EQ(sink.calls, calls);
  }
}

}  // namespace
}  // namespace dumol
