#include "dxf/line_writer.h"

#include <cstring>

namespace dumol {
namespace {

constexpr char kLineEnd[] = "\r\n";

}  // namespace

LineWriter::LineWriter(ByteSink* sink, std::size_t buffer_size) : sink_(sink), buffer_(buffer_size) {}

void LineWriter::write_Through(const char* data, std::size_t size) {
  if (status_.ok()) status_ = sink_->write(data, size);
}

void LineWriter::write_line(std::string_view text) {
  if (used_ + text.size() + 2 > buffer_.size()) {
    flush();
    if (text.size() + 2 > buffer_.size()) {
      // A line longer than the buffer goes straight to the sink.
      write_Through(text.data(), text.size());
      write_Through(kLineEnd, 2);
      return;
    }
  }
  if (!text.empty()) std::memcpy(buffer_.data() + used_, text.data(), text.size());
  std::memcpy(buffer_.data() + used_ + text.size(), kLineEnd, 2);
  used_ += text.size() + 2;
}

Status LineWriter::flush() {
  if (used_ > 0) write_Through(buffer_.data(), used_);
  used_ = 0;
  return status_;
}

}  // namespace dumol
