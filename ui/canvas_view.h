// How the preview's canvas sees a drawing: the view of the moment, and the
// view a kept picture of the drawing was painted for.
#ifndef DUMOL_UI_CANVAS_VIEW_H_
#define DUMOL_UI_CANVAS_VIEW_H_

#include <QPointF>
#include <QSize>
#include <QtGlobal>
#include <cstdint>
#include <vector>

#include "picture/plane.h"

namespace dumol {

// Pixels per drawing unit, the world point at the middle, and the size in
// pixels.
struct CanvasView {
  double scale = 1;
  Vec2 centre;
  QSize size;

  QPointF to_screen(Vec2 p) const {
    return QPointF(size.width() / 2.0 + (p.x - centre.x) * scale, size.height() / 2.0 - (p.y - centre.y) * scale);
  }
  Vec2 to_world(QPointF p) const {
    return {centre.x + (p.x() - size.width() / 2.0) / scale, centre.y - (p.y() - size.height() / 2.0) / scale};
  }
  // The part of the drawing the view shows.
  Box visible() const {
    Box box;
    box.add(to_world(QPointF(0, 0)));
    box.add(to_world(QPointF(size.width(), size.height())));
    return box;
  }
  bool operator==(const CanvasView& o) const {
    return scale == o.scale && centre.x == o.centre.x && centre.y == o.centre.y && size == o.size;
  }
};

// What a kept picture of the drawing shows: the view, at a pixel ratio, with
// the texts a plan changes (an entry per DrawingGeometry::texts) drawn faint.
struct BaseView {
  CanvasView view;
  qreal pixel_ratio = 1;
  std::vector<std::uint8_t> changed;
  std::size_t picture = 0;  // the model space or a layout (DrawingGeometry::picture())

  bool operator==(const BaseView& o) const {
    return view == o.view && pixel_ratio == o.pixel_ratio && changed == o.changed && picture == o.picture;
  }
};

}  // namespace dumol

#endif  // DUMOL_UI_CANVAS_VIEW_H_
