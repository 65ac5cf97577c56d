// The kept picture of a drawing (see BaseView): everything but the changed
// texts' new places, painted at once for a small drawing or, for a large
// one, on a thread of its own so that the window never waits for it.
#ifndef DUMOL_UI_BACKGROUND_PAINTER_H_
#define DUMOL_UI_BACKGROUND_PAINTER_H_

#include <QImage>
#include <QObject>
#include <functional>
#include <memory>

#include "picture/drawing_geometry.h"
#include "picture/drawing_index.h"
#include "ui/background_job.h"
#include "ui/canvas_view.h"

namespace dumol {

// The picture base.picture of `geometry` (indexed by `index`) for `base`. Reads only what
// it is given, so that any thread may call it.
QImage paint_base_picture(const DrawingGeometry& geometry, const DrawingIndex& index, const BaseView& base);

// Paints one picture at a time on a thread of its own; its destruction
// waits for a picture being painted.
class BackgroundPainter {
 public:
  // A picture to paint: the drawing, its index and the view, and the image
  // once it is painted.
  struct Painting {
    std::shared_ptr<const DrawingGeometry> geometry;
    std::shared_ptr<const DrawingIndex> index;
    BaseView base;
    QImage image;
  };

  // Starts painting `base` of `geometry`, unless a picture is being
  // painted; `done` gets the painting on the thread of `receiver` (which
  // owns this painter), unless `receiver` is gone by then.
  void start(std::shared_ptr<const DrawingGeometry> geometry, std::shared_ptr<const DrawingIndex> index,
             const BaseView& base, QObject* receiver, std::function<void(Painting&)> done);

 private:
  BackgroundJobs jobs_;  // the painting, if one is under way
};

}  // namespace dumol

#endif  // DUMOL_UI_BACKGROUND_PAINTER_H_
