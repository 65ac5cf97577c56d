// Writes an output drawing one text line at a time. Every line is followed
// by CR LF, whatever line end it had when it was read.
//
// Lines are gathered in one large buffer and handed to the sink in big
// blocks. A failed write is kept: later lines are dropped and status()
// reports the first failure, so the caller checks once, not per line.
//
// A writer may hand its blocks to a thread of its own (Handing), which
// writes one block while the next fills: a large output then costs the
// thread that makes the lines little more than the copy into the buffer,
// and the system's work of writing the file runs on another processor. The
// sink sees the same blocks in the same order either way.
#ifndef DUMOL_DXF_LINE_WRITER_H_
#define DUMOL_DXF_LINE_WRITER_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/byte_io.h"
#include "platform/status.h"

namespace dumol {

class BackgroundWrites;  // line_writer.cc

// Who hands the blocks to the sink.
enum class Handing {
  kInline,        // the writer's caller, in the call that fills a block
  kInBackground,  // a thread of the writer's own, started with the first
                  // full block (a small output never starts it); the sink
                  // is then called on that thread, one block at a time
};

class LineWriter {
 public:
  static constexpr std::size_t kDefaultBufferSize = 1 << 20;

  // Writes to `sink`, which must outlive the writer, in blocks of up to
  // `buffer_size` bytes (tiny ones let tests reach the buffer's edges).
  // In the background the writer holds two such buffers.
  explicit LineWriter(ByteSink* sink, std::size_t buffer_size = kDefaultBufferSize,
                      Handing handing = Handing::kInline);
  LineWriter(const LineWriter&) = delete;
  LineWriter& operator=(const LineWriter&) = delete;
  // Waits for a block being written in the background.
  ~LineWriter();

  // Writes `text` and CR LF.
  void write_line(std::string_view text) {
    // The usual case, a line that fits after the buffered ones, without a call.
    if (text.size() + 2 > capacity_ - used_) return write_line_through(text);
    char* out = buffer_.get() + used_;
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\r';
    out[text.size() + 1] = '\n';
    used_ += text.size() + 2;
  }

  // Writes `text`, the start of a line whose rest follows: more starts,
  // then the end by write_line().
  void write_line_start(std::string_view text) { write_bytes(text); }

  // Writes `lines`, whole lines that already end in CR LF, as they stand:
  // many lines in one copy.
  void write_crlf_lines(std::string_view lines) { write_bytes(lines); }

  // Hands everything buffered to the sink and waits until it is written,
  // ending the background thread; returns status().
  Status flush();

  // False once a write failed. In the background a failure is seen when
  // the next block is handed over, or by flush().
  bool ok() const { return status_.ok(); }
  // The first failure of the sink, or success.
  const Status& status() const { return status_; }

 private:
  // Hands the buffered lines to the sink, or to the background thread.
  void hand_block();
  // Waits for the background thread's block, keeping its failure.
  void wait_for_background();
  void write_through(const char* data, std::size_t size);
  // Writes `bytes` after the buffered ones.
  void write_bytes(std::string_view bytes) {
    // The usual case, bytes that fit after the buffered ones, without a call.
    if (bytes.size() > capacity_ - used_) return write_bytes_through(bytes);
    if (!bytes.empty()) std::memcpy(buffer_.get() + used_, bytes.data(), bytes.size());
    used_ += bytes.size();
  }
  // write_bytes() for bytes that do not fit: flushes first.
  void write_bytes_through(std::string_view bytes);
  // write_line() for a line that does not fit after the buffered ones.
  void write_line_through(std::string_view text);

  ByteSink* sink_;
  // The buffers' bytes are left as the allocator gives them: only the
  // `used_` written ones are read, and clearing a large buffer first would
  // cost about as much as filling it.
  const std::size_t capacity_;  // of each buffer
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  Status status_;
  const Handing handing_;
  std::unique_ptr<char[]> written_;  // the block the background thread has
  std::unique_ptr<BackgroundWrites> background_;
};

}  // namespace dumol

#endif  // DUMOL_DXF_LINE_WRITER_H_
