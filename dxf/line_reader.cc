#include "dxf/line_reader.h"

#include <algorithm>
#include <cstring>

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
      error_ = Status::Error(name_ + " の " + std::to_string(line_number_ + 1) +
                             " 行目が長すぎます（256 MB を超えています）。DXF ファイルではないようです。");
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

Status LineReader::read_Line_At_Buffer_End(std::string_view* line) {
  if (at_end()) return end_Of_Input(*this, "");
  if (!error_.ok()) return error_;
  std::size_t scanned = begin_;
  for (;;) {
    const char* data = buffer_.data();
    std::size_t p = static_cast<std::size_t>(find_Line_End(data + scanned, data + end_) - data);
    if (p < end_) {
      // A CR may be the first half of CR LF: look at the byte behind it,
      // reading more when the CR is the last byte in the buffer.
      if (data[p] == '\r' && p + 1 == end_ && !source_done_) {
        std::size_t offset = p - begin_;
        if (!fill() && !error_.ok()) return error_;
        data = buffer_.data();
        p = begin_ + offset;
      }
      std::size_t after = p + 1;
      if (data[p] == '\r' && after < end_ && data[after] == '\n') ++after;
      *line = std::string_view(data + begin_, p - begin_);
      begin_ = after;
      ++line_number_;
      return Status();
    }
    if (source_done_) {
      // The last line has no line end.
      *line = std::string_view(data + begin_, end_ - begin_);
      begin_ = end_;
      ++line_number_;
      return Status();
    }
    std::size_t offset = p - begin_;
    if (!fill() && !error_.ok()) return error_;
    scanned = begin_ + offset;
  }
}

Status end_Of_Input(const LineReader& reader, std::string_view what) {
  std::string message = reader.name();
  message += " の ";
  message += std::to_string(reader.line_number());
  message += " 行目の後でファイルが終わっています。";
  message += what;
  return Status::Error(std::move(message));
}

}  // namespace dumol
