#include "dxf/line_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dxf/messages.h"

namespace dumol {
namespace {

// No drawing has lines this long; a file that does is not a drawing, and
// reading on would only fill the memory.
constexpr std::size_t kMaxLineSize = std::size_t{256} << 20;

}  // namespace

LineReader::LineReader(std::unique_ptr<ByteSource> source, std::string name, std::size_t buffer_size)
    : source_(std::move(source)), name_(std::move(name)), buffer_(std::max<std::size_t>(buffer_size, 1)) {}

Status LineReader::open(const std::string& path, std::unique_ptr<LineReader>* reader) {
  auto file = std::make_unique<FileSource>();
  Status status = file->open(path);
  if (!status.ok()) return status;
  *reader = std::make_unique<LineReader>(std::move(file), path);
  return Status();
}

bool LineReader::fill() {
  if (source_done_ || !error_.ok()) return false;
  std::size_t unread = end_ - begin_;
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, unread);
    begin_ = 0;
    end_ = unread;
  }
  if (end_ == buffer_.size()) {
    if (buffer_.size() >= kMaxLineSize) {
      error_ = Status::error(msg_line_too_long(name_, line_number_ + 1));
      return false;
    }
    buffer_.resize(buffer_.size() * 2);
  }
  std::size_t got = 0;
  error_ = source_->read(buffer_.data() + end_, buffer_.size() - end_, &got);
  if (!error_.ok()) return false;
  if (got == 0) {
    source_done_ = true;
    return false;
  }
  end_ += got;
  return true;
}

bool LineReader::at_end() {
  if (begin_ < end_) return false;
  if (fill()) return false;
  return error_.ok();
}

Status LineReader::read_line_at_buffer_end(std::string_view* line) {
  std::size_t next = 0;
  while (!line_at(0, line, &next)) {
    if (!fill()) {
      if (!error_.ok()) return error_;
      if (begin_ == end_) return end_of_input(*this, "");
    }
  }
  skip(next, 1);
  return Status();
}

Status LineReader::pass_line(const std::function<void(std::string_view bytes, bool last)>& piece) {
  bool started = false;
  for (;;) {
    std::string_view line;
    std::size_t next = 0;
    if (line_at(0, &line, &next)) {
      if (piece) piece(line, true);
      skip(next, 1);
      return Status();
    }
    // No line end in the buffer, or a CR at its very end that may be the
    // first half of CR LF: what comes before is the line's.
    std::size_t bytes = end_ - begin_;
    if (bytes > 0 && buffer_[end_ - 1] == '\r') --bytes;
    if (bytes > 0) {
      if (piece) piece(std::string_view(buffer_.data() + begin_, bytes), false);
      skip(bytes, 0);
      started = true;
    }
    if (!fill()) {
      if (!error_.ok()) return error_;
      if (begin_ < end_) continue;
      // The last line of the input, without a line end.
      if (!started) return end_of_input(*this, "");
      if (piece) piece(std::string_view(), true);
      skip(0, 1);
      return Status();
    }
  }
}

Status LineReader::read_long_line_cut(std::size_t cap, std::string_view* line, bool* cut) {
  *cut = false;
  for (;;) {
    std::size_t next = 0;
    if (line_at(0, line, &next)) {
      skip(next, 1);
      break;
    }
    // Past cap + 1 bytes without a line end (the last may be the CR of
    // one), the line is longer than `cap`: its start is kept, not the rest.
    if (end_ - begin_ > cap + 1) {
      cut_line_.assign(buffer_.data() + begin_, cap);
      Status status = pass_line(nullptr);
      if (!status.ok()) return status;
      *line = cut_line_;
      *cut = true;
      return Status();
    }
    if (!fill()) {
      // The end of the input or a read error, as read_line() has them.
      Status status = read_line(line);
      if (!status.ok()) return status;
      break;
    }
  }
  if (line->size() > cap) {
    *line = line->substr(0, cap);
    *cut = true;
  }
  return Status();
}

Status LineReader::skip_to(std::uint64_t position) {
  while (position - position_ > end_ - begin_) {
    skip(end_ - begin_, 0);
    if (!fill()) return error_.ok() ? end_of_input(*this, "") : error_;
  }
  skip(static_cast<std::size_t>(position - position_), 0);
  return Status();
}

std::size_t whole_lines_end(std::string_view block) {
  std::size_t end = block.size();
  if (end > 0 && block[end - 1] == '\r') --end;
  while (end > 0 && !is_line_end(block[end - 1])) --end;
  return end;
}

LineSpan line_before(std::string_view block, std::size_t pos) {
  std::size_t end = pos;
  if (is_line_end(block[end - 1])) {
    --end;
    if (block[end] == '\n' && end > 0 && block[end - 1] == '\r') --end;
  }
  std::size_t start = end;
  while (start > 0 && !is_line_end(block[start - 1])) --start;
  return LineSpan{start, end - start};
}

std::size_t find_line(std::string_view block, std::size_t* from, std::size_t to, std::string_view text, char rare) {
  LineTexts texts(rare);
  texts.add(text);
  std::size_t which = 0;
  return find_any_line(block, from, to, texts, &which);
}

std::size_t find_any_line(std::string_view block, std::size_t* from, std::size_t to, const LineTexts& texts,
                          std::size_t* which) {
  while (*from < to) {
    const void* hit = std::memchr(block.data() + *from, texts.rare_, to - *from);
    if (hit == nullptr) break;
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - block.data());
    *from = at + 1;
    // Every `rare` byte is a hit, so its first place in a text is enough.
    for (std::size_t i = 0; i < texts.count_; ++i) {
      const std::string_view text = texts.texts_[i];
      if (at <= texts.rare_at_[i]) continue;
      std::size_t start = at - texts.rare_at_[i], end = start + text.size();
      // The first byte first: a compare is a call.
      if (end <= to && is_line_end(block[start - 1]) && block[start] == text.front() &&
          block.compare(start, text.size(), text) == 0 &&
          (end == to || is_line_end(block[end]))) {
        *which = i;
        return start;
      }
    }
  }
  *from = to;
  return std::string_view::npos;
}

namespace {

// GCC's vector extension, on any machine. Unsigned, so that the counters
// may wrap; a comparison gives 0xff where it holds.
using Block = unsigned char __attribute__((vector_size(32)));
constexpr std::size_t kBlockSize = sizeof(Block);

// The sum of the bytes of `counts`, each at most 255, eight at a time.
std::size_t sum_of_bytes(const Block& counts) {
  std::uint64_t words[kBlockSize / 8];
  std::memcpy(words, &counts, sizeof words);
  std::size_t sum = 0;
  for (std::uint64_t word : words) {
    word = (word & 0x00ff00ff00ff00ffu) + ((word >> 8) & 0x00ff00ff00ff00ffu);
    sum += static_cast<std::size_t>((word * 0x0001000100010001u) >> 48);
  }
  return sum;
}

bool any_byte_set(const Block& bytes) {
  std::uint64_t words[kBlockSize / 8];
  std::memcpy(words, &bytes, sizeof words);
  return (words[0] | words[1] | words[2] | words[3]) != 0;
}

}  // namespace

// On x86 built twice, for processors with AVX2 (one instruction tests 32
// bytes) and for all others (two), and chosen when the program starts;
// other processors have one build, and so has Windows, whose programs
// cannot choose a function when they start (no ifunc).
#if (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
#define DUMOL_AVX2_CLONE __attribute__((target_clones("avx2", "default")))
#else
#define DUMOL_AVX2_CLONE
#endif
DUMOL_AVX2_CLONE LineCount count_lines(std::string_view bytes) {
  LineCount count;
  // A CR not followed by LF, or an LF not after a CR, is a lone line end.
  bool lone = !bytes.empty() && bytes[0] == '\n';
  // Per-byte counters, added up before any of them can overflow.
  Block crs = {}, mismatches = {};
  auto take_block = [&](const char* here_bytes, const char* next_bytes) {
    Block here, next;
    std::memcpy(&here, here_bytes, kBlockSize);
    std::memcpy(&next, next_bytes, kBlockSize);
    Block cr = Block(here == '\r');
    crs -= cr;
    mismatches |= cr ^ Block(next == '\n');
  };
  auto add_up = [&] {
    count.lines += sum_of_bytes(crs);
    lone = lone || any_byte_set(mismatches);
    crs = Block{};
    mismatches = Block{};
  };
  std::size_t at = 0;
  while (bytes.size() - at > kBlockSize) {
    for (int round = 0; round < 255 && bytes.size() - at > kBlockSize; ++round, at += kBlockSize) {
      take_block(bytes.data() + at, bytes.data() + at + 1);
    }
    add_up();
  }
  if (at < bytes.size()) {
    // The last bytes, padded with NULs, which are neither CR nor LF.
    char last[kBlockSize + 1] = {};
    std::memcpy(last, bytes.data() + at, bytes.size() - at);
    take_block(last, last + 1);
    add_up();
  }
  if (!lone) return count;
  count = LineCount{0, false};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = bytes[i];
    count.lines += c == '\r' || (c == '\n' && (i == 0 || bytes[i - 1] != '\r'));
  }
  return count;
}

Status end_of_input(const LineReader& reader, std::string_view what) {
  return Status::error(msg_ended_after_line(reader.name(), reader.line_number(), what));
}

}  // namespace dumol
