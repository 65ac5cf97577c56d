#include "dxf/line_writer.h"

#include <string_view>

namespace dumol {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

LineWriter::LineWriter(ByteSink* sink, std::size_t buffer_size) : sink_(sink), buffer_(buffer_size) {}

void LineWriter::write_Through(const char* data, std::size_t size) {
  if (status_.ok()) status_ = sink_->write(data, size);
}

void LineWriter::write_Bytes_Through(std::string_view bytes) {
  flush();
  if (bytes.size() > buffer_.size()) {
    // More than the buffer holds goes straight to the sink.
    write_Through(bytes.data(), bytes.size());
    return;
  }
  write_Bytes(bytes);
}

void LineWriter::write_Line_Through(std::string_view text) {
  write_Bytes(text);
  write_Bytes(kLineEnd);
}

Status LineWriter::flush() {
  if (used_ > 0) write_Through(buffer_.data(), used_);
  used_ = 0;
  return status_;
}

}  // namespace dumol
