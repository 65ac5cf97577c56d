// The preview's reading of a drawing, on a thread of its own: the geometry,
// the index of each picture, the texts on each layer and the first plan of
// the request entered, all made away from the window's thread, so that a
// drawing of hundreds of megabytes never freezes the window.
#ifndef DUMOL_UI_DRAWING_LOADER_H_
#define DUMOL_UI_DRAWING_LOADER_H_

#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "dxf/entity_types.h"
#include "dxf/request.h"
#include "picture/drawing_geometry.h"
#include "picture/drawing_index.h"
#include "picture/text_plan.h"
#include "platform/status.h"
#include "ui/background_job.h"

class QObject;

namespace dumol {

// What a reading is asked and what it makes; the window takes it once the
// reading's thread has ended.
struct DrawingReading {
  QString file;
  std::uint64_t file_size = 1;  // in bytes, at least 1
  // The request entered when the reading began, planned there too: the
  // first plan of a large drawing, its memory new, takes a third of a
  // second. Taken unless the request changed meanwhile (request_serial).
  bool has_param = false;
  TrnParam param;
  EntityTypes types;
  std::uint64_t request_serial = 0;

  std::atomic<bool> abandoned{false};
  // Abandoned, and a check within a step of the reading saw it.
  std::atomic<bool> stopped{false};
  std::atomic<std::uint64_t> bytes_read{0};
  Status status;
  std::shared_ptr<DrawingGeometry> geometry = std::make_shared<DrawingGeometry>();
  DrawingIndex index;  // of the model space
  // The index of each picture, null for the model space's.
  std::vector<std::shared_ptr<const DrawingIndex>> picture_indexes;
  std::vector<LayerTexts> layers;
  bool planned = false;  // `plan` is of the request asked
  TextPlan plan;
};

// Reads one drawing at a time for a window: a new reading abandons the
// last, which stops at its next check and is never handed back.
class DrawingLoader {
 public:
  // Readings are handed back on the thread of `receiver`, which owns this
  // loader.
  explicit DrawingLoader(QObject* receiver) : receiver_(receiver) {}
  DrawingLoader(const DrawingLoader&) = delete;
  DrawingLoader& operator=(const DrawingLoader&) = delete;
  // Abandons the reading under way and waits for every reading to end.
  ~DrawingLoader();

  // Abandons the reading under way and starts `reading`; when it ends,
  // `done` gets it, unless another was started meanwhile.
  void start(std::shared_ptr<DrawingReading> reading, std::function<void(DrawingReading&)> done);
  // The reading under way, or null.
  const DrawingReading* current() const { return current_.get(); }
  // Whether a reading, an abandoned one too, has not ended yet.
  bool running() const { return jobs_.running(); }
  // How many abandoned readings ended at one of the checks within a step
  // (the reading of the file, the index of a picture), rather than running
  // the step to its end.
  int stopped() const { return stopped_; }

 private:
  QObject* receiver_;
  std::shared_ptr<DrawingReading> current_;
  int stopped_ = 0;
  BackgroundJobs jobs_;  // the readings not yet ended, abandoned ones too
};

}  // namespace dumol

#endif  // DUMOL_UI_DRAWING_LOADER_H_
