#include "dxf/line_writer.h"

#include <string_view>

namespace dumol {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

LineWriter::LineWriter(ByteSink* sink, std::size_t buffer_size) : sink_(sink), buffer_(buffer_size) {}

void LineWriter::write_through(const char* data, std::size_t size) {
  if (status_.ok()) status_ = sink_->write(data, size);
}

void LineWriter::write_bytes_through(std::string_view bytes) {
  flush();
  if (bytes.size() > buffer_.size()) {
    // More than the buffer holds goes straight to the sink.
    write_through(bytes.data(), bytes.size());
    return;
  }
  write_bytes(bytes);
}

void LineWriter::write_line_through(std::string_view text) {
  write_bytes(text);
  write_bytes(kLineEnd);
}

Status LineWriter::flush() {
  if (used_ > 0) write_through(buffer_.data(), used_);
  used_ = 0;
  return status_;
}

}  // namespace dumol
