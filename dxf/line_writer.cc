#include "dxf/line_writer.h"

#include <condition_variable>
#include <mutex>
#include <string_view>
#include <thread>
#include <utility>

namespace dumol {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

}  // namespace

// Writes one block at a time to a sink on a thread of its own.
class BackgroundWrites {
 public:
  explicit BackgroundWrites(ByteSink* sink) : sink_(sink), thread_(&BackgroundWrites::run, this) {}
  BackgroundWrites(const BackgroundWrites&) = delete;
  BackgroundWrites& operator=(const BackgroundWrites&) = delete;
  // Writes the block in hand, then stops the thread.
  ~BackgroundWrites() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }

  // Has the thread write `size` bytes at `data`, which stay untouched until
  // wait() returns. The thread must be idle (see wait()).
  void hand(const char* data, std::size_t size) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      data_ = data;
      size_ = size;
      busy_ = true;
    }
    changed_.notify_all();
  }

  // Waits until the block handed over is written; returns the sink's first
  // failure, or success.
  Status wait() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !busy_; });
    return status_;
  }

 private:
  void run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      changed_.wait(lock, [this] { return busy_ || stop_; });
      if (!busy_) return;
      lock.unlock();
      Status status = sink_->write(data_, size_);
      lock.lock();
      if (status_.ok()) status_ = std::move(status);
      busy_ = false;
      changed_.notify_all();
    }
  }

  ByteSink* const sink_;
  std::mutex mutex_;
  std::condition_variable changed_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  bool busy_ = false;  // a block is handed over and not yet written
  bool stop_ = false;
  Status status_;
  std::thread thread_;  // last: it starts once the rest is set up
};

LineWriter::LineWriter(ByteSink* sink, std::size_t buffer_size, Handing handing)
    : sink_(sink), capacity_(buffer_size), buffer_(new char[buffer_size]), handing_(handing) {}

LineWriter::~LineWriter() = default;

void LineWriter::write_through(const char* data, std::size_t size) {
  if (status_.ok()) status_ = sink_->write(data, size);
}

void LineWriter::wait_for_background() {
  if (background_ == nullptr) return;
  Status status = background_->wait();
  if (status_.ok()) status_ = std::move(status);
}

void LineWriter::hand_block() {
  if (used_ == 0) return;
  if (handing_ == Handing::kInline) {
    write_through(buffer_.get(), used_);
  } else {
    wait_for_background();
    if (status_.ok()) {
      if (background_ == nullptr) {
        written_.reset(new char[capacity_]);
        background_ = std::make_unique<BackgroundWrites>(sink_);
      }
      background_->hand(buffer_.get(), used_);
      buffer_.swap(written_);
    }
  }
  used_ = 0;
}

void LineWriter::write_bytes_through(std::string_view bytes) {
  hand_block();
  if (bytes.size() > capacity_) {
    // More than the buffer holds goes straight to the sink, after the
    // block before it.
    wait_for_background();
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
  hand_block();
  wait_for_background();
  // The thread ends here: a signal that ends the process must find no
  // thread of ours but the caller's, which may hold it back while it puts
  // the output in place (see end_on_interrupt()).
  background_.reset();
  return status_;
}

}  // namespace dumol
