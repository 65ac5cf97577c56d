#include "ui/drawing_loader.h"

#include <utility>

#include "ui/library_text.h"

namespace dumol {
namespace {

// Makes what `reading` asks, asking about every millisecond whether it was
// abandoned, and ending there if so.
void read(DrawingReading& reading, const std::string& path) {
  const auto keep_going = [&reading] {
    if (!reading.abandoned) return true;
    reading.stopped = true;
    return false;
  };
  GeometryOptions options;
  options.progress = [&reading, &keep_going](std::uint64_t bytes) {
    reading.bytes_read = bytes;
    return keep_going();
  };
  reading.status = read_drawing_geometry(path, options, reading.geometry.get());
  // What the canvas needs of a drawing, made here rather than in the
  // window's thread: for millions of primitives it takes seconds, asking
  // as the reading does whether to go on.
  if (!reading.status.ok() || reading.abandoned) return;
  reading.index = index_drawing(*reading.geometry, 0, keep_going);
  reading.picture_indexes.push_back(nullptr);
  for (std::size_t i = 1; i < reading.geometry->pictures() && !reading.abandoned; ++i) {
    reading.picture_indexes.push_back(
        std::make_shared<const DrawingIndex>(index_drawing(*reading.geometry, i, keep_going)));
  }
  if (reading.abandoned) return;
  count_texts_by_layer(*reading.geometry, "", &reading.layers);
  if (reading.abandoned) return;
  if (reading.has_param) {
    reading.planned = plan_text_changes(*reading.geometry, reading.param, reading.types, "", &reading.plan).ok();
  }
}

}  // namespace

DrawingLoader::~DrawingLoader() {
  if (current_) current_->abandoned = true;
}

void DrawingLoader::start(std::shared_ptr<DrawingReading> reading, std::function<void(DrawingReading&)> done) {
  if (current_) current_->abandoned = true;
  current_ = reading;
  jobs_.start([reading, path = to_library(reading->file)] { read(*reading, path); }, receiver_,
              [this, reading, done = std::move(done)] {
                if (reading->stopped) ++stopped_;
                if (reading != current_) return;
                current_.reset();
                done(*reading);
              },
              QThread::LowPriority);
}

}  // namespace dumol
