#include "dxf/line_writer.h"

#include <gtest/gtest.h>

namespace dumol {
namespace {

TEST(LineWriter, EveryLineEndsInCrLf) {
  StringSink sink;
  LineWriter writer(&sink);
  writer.write_line("  0");
  writer.write_line("");
  writer.write_line(std::string(2 * 1024 * 1024, 'y'));  // longer than the buffer
  writer.write_line("EOF");
  ASSERT_TRUE(writer.flush().ok());
  EXPECT_EQ(sink.bytes(), "  0\r\n\r\n" + std::string(2 * 1024 * 1024, 'y') + "\r\nEOF\r\n");
}

TEST(LineWriter, WholeCrLfLinesGoOutAsTheyStandBetweenSingleLines) {
  for (std::size_t buffer_size : {std::size_t{1}, std::size_t{4}, std::size_t{9}, LineWriter::kDefaultBufferSize}) {
    StringSink sink;
    LineWriter writer(&sink, buffer_size);
    writer.write_line("  0");
    writer.write_crlf_lines("LINE\r\n  8\r\nWALL\r\n");
    writer.write_crlf_lines("");
    writer.write_line("");
    writer.write_crlf_lines(" 10\r\n");
    ASSERT_TRUE(writer.flush().ok());
    EXPECT_EQ(sink.bytes(), "  0\r\nLINE\r\n  8\r\nWALL\r\n\r\n 10\r\n") << "buffer " << buffer_size;
  }
}

// Accepts `limit` bytes, then fails like a full disk.
class FullSink : public ByteSink {
 public:
  explicit FullSink(std::size_t limit) : limit_(limit) {}
  Status write(const char*, std::size_t size) override {
    ++calls;
    if (size > limit_) return Status::error("disk full");
    limit_ -= size;
    return Status();
  }
  int calls = 0;

 private:
  std::size_t limit_;
};

TEST(LineWriter, TheFirstFailureIsKeptAndLaterLinesAreDropped) {
  FullSink sink(10);
  LineWriter writer(&sink);
  for (int i = 0; i < 1'000'000; ++i) writer.write_line("1234567");
  EXPECT_FALSE(writer.ok());
  EXPECT_EQ(writer.status().message(), "disk full");
  int calls = sink.calls;
  writer.write_line("more");
  EXPECT_FALSE(writer.flush().ok());
  EXPECT_EQ(sink.calls, calls);
}

}  // namespace
}  // namespace dumol
