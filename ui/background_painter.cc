#include "ui/background_painter.h"

#include <QPainter>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "ui/picture_painting.h"

namespace dumol {
namespace {

// Paints one picture: the paths and arcs as strokes gathered by colour,
// then the texts; what lies outside the view is skipped.
class BasePainter {
 public:
  BasePainter(const DrawingGeometry& geometry, const DrawingIndex& index, const BaseView& base)
      : list_(geometry.list), index_(index), base_(base), view_(base.view), visible_(base.view.visible()) {}

  QImage paint() const {
    // At the screen's pixel density, so that a high-DPI screen shows it as
    // sharp as a picture painted on the widget itself.
    QImage image(view_.size * base_.pixel_ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(base_.pixel_ratio);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), view_.size), kBackground);
    StrokeBatch strokes;
    paint_paths(painter, strokes);
    paint_arcs(strokes);
    strokes.draw(painter);
    paint_texts(painter);
    return image;
  }

 private:
  bool changed(const DrawText& text) const {
    const auto entity = static_cast<std::size_t>(text.entity);
    return text.entity >= 0 && entity < base_.changed.size() && base_.changed[entity];
  }

  void paint_paths(QPainter& painter, StrokeBatch& strokes) const {
    std::vector<QPointF> points;
    for (std::size_t i = 0; i < list_.paths().size(); ++i) {
      const Box& box = index_.path_boxes[i];
      if (!box.intersects(visible_)) continue;
      const DrawPath& path = list_.paths()[i];
      const std::uint32_t argb = kOpaque | path.rgb;
      // Smaller than a pixel: a dot.
      if ((box.max_x - box.min_x) * view_.scale < 1 && (box.max_y - box.min_y) * view_.scale < 1) {
        strokes.add_dot(argb, view_.to_screen({box.min_x, box.min_y}));
        continue;
      }
      points.clear();
      for (std::uint32_t k = 0; k < path.count; ++k) points.push_back(view_.to_screen(list_.points()[path.first + k]));
      if (path.filled) {
        painter.setPen(colour(path.rgb));
        painter.setBrush(colour(path.rgb));
        painter.drawPolygon(points.data(), static_cast<int>(points.size()));
        painter.setBrush(Qt::NoBrush);
        continue;
      }
      if (path.closed) points.push_back(points.front());
      for (std::size_t k = 1; k < points.size(); ++k) strokes.add(argb, points[k - 1], points[k]);
    }
  }

  void paint_arcs(StrokeBatch& strokes) const {
    for (const DrawArc& arc : list_.arcs()) {
      const Box box = arc.box();
      if (!box.intersects(visible_)) continue;
      const std::uint32_t argb = kOpaque | arc.rgb;
      const double pixels = std::max(box.max_x - box.min_x, box.max_y - box.min_y) * view_.scale;
      if (pixels < 1) {
        strokes.add_dot(argb, view_.to_screen(arc.centre));
        continue;
      }
      // About one segment for every 4 pixels of the arc's size, 8 to 256 a turn.
      const double turn = (arc.end - arc.start) / (2 * kPi);
      const int segments = std::max(2, static_cast<int>(std::clamp(pixels / 4, 8.0, 256.0) * turn));
      QPointF last = view_.to_screen(arc.at(arc.start));
      for (int k = 1; k <= segments; ++k) {
        QPointF next = view_.to_screen(arc.at(arc.start + (arc.end - arc.start) * k / segments));
        strokes.add(argb, last, next);
        last = next;
      }
    }
  }

  // Every text where the drawing has it, the changed ones faint; small text
  // as strokes, gathered by colour.
  void paint_texts(QPainter& painter) const {
    const QFont font = drawing_font();
    StrokeBatch strokes;
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (std::size_t i = 0; i < list_.texts().size(); ++i) {
      const DrawText& text = list_.texts()[i];
      if (!drawable(text.place) || !index_.text_boxes[i].intersects(visible_)) continue;
      const std::uint32_t argb = (changed(text) ? kFaint : kOpaque) | text.rgb;
      if (text.place.height * view_.scale < kSmallestGlyphs) {
        strokes.add(argb, text_stroke(index_.text_boxes[i], text.place, view_));
        continue;
      }
      draw_glyphs(painter, font, view_.to_screen(text.place.at), text.place, text.text, view_.scale,
                  QColor::fromRgba(argb), false);
    }
    strokes.draw(painter);
  }

  const DisplayList& list_;
  const DrawingIndex& index_;
  const BaseView& base_;
  const CanvasView& view_;
  const Box visible_;
};

}  // namespace

QImage paint_base_picture(const DrawingGeometry& geometry, const DrawingIndex& index, const BaseView& base) {
  return BasePainter(geometry, index, base).paint();
}

BackgroundPainter::~BackgroundPainter() {
  if (thread_ == nullptr) return;
  thread_->wait();
  delete thread_;
}

void BackgroundPainter::start(std::shared_ptr<const DrawingGeometry> geometry,
                              std::shared_ptr<const DrawingIndex> index, const BaseView& base, QObject* receiver,
                              std::function<void(Painting&)> done) {
  if (thread_ != nullptr) return;
  auto painting = std::make_shared<Painting>(Painting{std::move(geometry), std::move(index), base, QImage()});
  thread_ = QThread::create([painting] {
    painting->image = paint_base_picture(*painting->geometry, *painting->index, painting->base);
  });
  QObject::connect(thread_, &QThread::finished, receiver, [this, painting, done = std::move(done)] {
    thread_->deleteLater();
    thread_ = nullptr;
    done(*painting);
  });
  thread_->start(QThread::LowPriority);
}

}  // namespace dumol
