// LineReader over arbitrary bytes hands out exactly the lines a plain
// splitter finds, whether the bytes come in one read, in small pieces (so
// that a CR LF is split between two reads), or stop with a read error.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include "dxf/line_reader.h"
#include "fuzz/fuzz_util.h"

namespace dumol {
namespace {

// Hands the bytes out in pieces of 1, 2, 3, 5, 8 and 13 bytes in turn, and
// fails with a read error from byte `fail_at` on.
class PieceSource : public ByteSource {
 public:
  PieceSource(std::string_view bytes, std::size_t fail_at) : bytes_(bytes), fail_at_(fail_at) {}
  Status read(char* buffer, std::size_t capacity, std::size_t* got) override {
    static const std::size_t kPieces[] = {1, 2, 3, 5, 8, 13};
    *got = 0;
    if (position_ >= fail_at_ && position_ < bytes_.size()) return Status::error("read error");
    std::size_t piece = std::min({capacity, kPieces[reads_++ % 6], bytes_.size() - position_, fail_at_ - position_});
    std::copy_n(bytes_.data() + position_, piece, buffer);
    position_ += piece;
    *got = piece;
    return Status();
  }

 private:
  std::string_view bytes_;
  std::size_t fail_at_;
  std::size_t position_ = 0;
  std::size_t reads_ = 0;
};

// Reads every line and checks each against the plain split.
void check_reads_all(LineReader& reader, const std::vector<std::string_view>& expected) {
  std::string_view line;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    FUZZ_CHECK(!reader.at_end());
    FUZZ_CHECK(reader.read_line(&line).ok());
    FUZZ_CHECK(line == expected[i]);
    FUZZ_CHECK(reader.line_number() == i + 1);
  }
  FUZZ_CHECK(reader.at_end());
  Status past_end = reader.read_line(&line);
  FUZZ_CHECK(!past_end.ok());
  FUZZ_CHECK(past_end.message().find("fuzz.dxf") != std::string::npos);
}

// With a read error part-way, every line handed out is a whole line of the
// file, and then the error comes, again on every later read.
void check_read_error(std::string_view bytes, const std::vector<std::string_view>& expected) {
  LineReader reader(std::make_unique<PieceSource>(bytes, bytes.size() / 2), "fuzz.dxf", 4);
  std::string_view line;
  std::size_t i = 0;
  for (; reader.read_line(&line).ok(); ++i) {
    FUZZ_CHECK(i < expected.size());
    FUZZ_CHECK(line == expected[i]);
  }
  FUZZ_CHECK(!reader.read_line(&line).ok());
  FUZZ_CHECK(!reader.at_end() || i == expected.size());
}

}  // namespace
}  // namespace dumol

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace dumol;
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> expected = fuzz::split_lines(bytes);

  // Buffers of a few bytes, so that lines cross the buffer's end and make it
  // grow.
  LineReader whole(std::make_unique<MemorySource>(std::string(bytes)), "fuzz.dxf", 1 + size % 16);
  check_reads_all(whole, expected);
  LineReader pieces(std::make_unique<PieceSource>(bytes, bytes.size()), "fuzz.dxf", 2);
  check_reads_all(pieces, expected);
  check_read_error(bytes, expected);
  return 0;
}
