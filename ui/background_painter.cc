#include "ui/background_painter.h"

#include <QPainter>
#include <QPolygonF>
#include <QVector>
#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/picture_painting.h"

namespace dumol {
namespace {

// Curves are drawn as straight steps that stray from them by at most this
// many pixels: smooth at any zoom.
constexpr double kCurveTolerance = 0.25;
// The steps of one arc at most, and once the picture has taken
// kStepBudget steps: an arc far larger than the view (a bulge of 1e300
// makes one) cannot hold up the painting.
constexpr std::size_t kMaxArcSteps = 1024;
constexpr std::size_t kStepBudget = std::size_t{1} << 22;
constexpr std::size_t kStepsPastBudget = 8;
// A dash pattern whose repeat is shorter than this many pixels is drawn
// solid; so is a stroke that would take more than kMostRepeats of it.
constexpr double kFinestDashes = 4;
constexpr double kMostRepeats = 20000;

// The dashes of a pattern on the screen: empty for a solid line.
struct ScreenDashes {
  QVector<qreal> lengths;
  qreal offset = 0;
  double period = 0;
};

// Paints one picture: the paths and arcs as strokes gathered by colour,
// then the texts; what lies outside the view is skipped.
class BasePainter {
 public:
  BasePainter(const DrawingGeometry& geometry, const DrawingIndex& index, const BaseView& base)
      : list_(geometry.picture(base.picture)),
        index_(index),
        base_(base),
        view_(base.view),
        visible_(base.view.visible()),
        tolerance_(kCurveTolerance / (base.view.scale * base.pixel_ratio)) {
    for (const LinePattern& pattern : list_.patterns()) {
      ScreenDashes dashes;
      double offset = 0;
      for (double length : dash_lengths(pattern, view_.scale, 1, kFinestDashes, &offset)) {
        dashes.lengths.push_back(length);
        dashes.period += length;
      }
      dashes.offset = offset;
      dashes_.push_back(std::move(dashes));
    }
  }

  QImage paint() {
    // At the screen's pixel density, so that a high-DPI screen shows it as
    // sharp as a picture painted on the widget itself.
    QImage image(view_.size * base_.pixel_ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(base_.pixel_ratio);
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(0, 0), view_.size), kBackground);
    // Smooth lines and curves, as a CAD program draws them.
    painter.setRenderHint(QPainter::Antialiasing);
    StrokeBatch strokes;
    paint_paths(painter, strokes);
    paint_arcs(strokes);
    strokes.draw(painter);
    paint_dashed(painter);
    paint_texts(painter);
    return image;
  }

 private:
  bool changed(const DrawText& text) const {
    const auto entity = static_cast<std::size_t>(text.entity);
    return text.entity >= 0 && entity < base_.changed.size() && base_.changed[entity];
  }

  // The most steps the next arc may take.
  std::size_t max_steps() const { return steps_taken_ < kStepBudget ? kMaxArcSteps : kStepsPastBudget; }

  void paint_paths(QPainter& painter, StrokeBatch& strokes) {
    std::vector<Vec2> world;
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
      world.clear();
      list_.flatten(path, tolerance_, max_steps(), &world);
      steps_taken_ += world.size();
      points.clear();
      for (Vec2 p : world) points.push_back(view_.to_screen(p));
      if (path.filled) {
        painter.setPen(colour(path.rgb));
        painter.setBrush(colour(path.rgb));
        painter.drawPolygon(points.data(), static_cast<int>(points.size()));
        painter.setBrush(Qt::NoBrush);
        continue;
      }
      if (path.closed) points.push_back(points.front());
      stroke(argb, path.pattern, points, strokes);
    }
  }

  // Lines through `points` in `argb`, dashed by `pattern` unless its dashes
  // are too fine to see on them.
  void stroke(std::uint32_t argb, std::uint32_t pattern, const std::vector<QPointF>& points, StrokeBatch& strokes) {
    const ScreenDashes& dashes = dashes_[pattern < dashes_.size() ? pattern : kSolid];
    if (!dashes.lengths.empty()) {
      double length = 0;
      for (std::size_t k = 1; k < points.size(); ++k) length += QLineF(points[k - 1], points[k]).length();
      if (length < kMostRepeats * dashes.period) {
        dashed_[(std::uint64_t{pattern} << 32) | argb].emplace_back(points.begin(), points.end());
        return;
      }
    }
    for (std::size_t k = 1; k < points.size(); ++k) strokes.add(argb, points[k - 1], points[k]);
  }

  // The dashed strokes, a pen for each colour and pattern; each starts its
  // pattern anew.
  void paint_dashed(QPainter& painter) const {
    for (const auto& [key, lines] : dashed_) {
      const ScreenDashes& dashes = dashes_[key >> 32];
      QPen pen(QColor::fromRgba(static_cast<std::uint32_t>(key)), 0);
      pen.setCapStyle(Qt::FlatCap);
      pen.setDashPattern(dashes.lengths);
      pen.setDashOffset(dashes.offset);
      painter.setPen(pen);
      for (const QPolygonF& line : lines) painter.drawPolyline(line);
    }
  }

  void paint_arcs(StrokeBatch& strokes) {
    std::vector<Vec2> world;
    std::vector<QPointF> points;
    for (const DrawArc& arc : list_.arcs()) {
      const Box box = arc.box();
      if (!box.intersects(visible_)) continue;
      const std::uint32_t argb = kOpaque | arc.rgb;
      const double pixels = std::max(box.max_x - box.min_x, box.max_y - box.min_y) * view_.scale;
      if (pixels < 1) {
        strokes.add_dot(argb, view_.to_screen(arc.centre));
        continue;
      }
      world.assign(1, arc.at(arc.start));
      add_arc_points(arc, arc_steps(arc, tolerance_, max_steps()), &world);
      steps_taken_ += world.size();
      points.clear();
      for (Vec2 p : world) points.push_back(view_.to_screen(p));
      stroke(argb, arc.pattern, points, strokes);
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
  const double tolerance_;  // in drawing units
  std::size_t steps_taken_ = 0;
  std::vector<ScreenDashes> dashes_;  // one for each DisplayList::patterns()
  // Dashed strokes by pattern (the high 32 bits) and colour.
  std::unordered_map<std::uint64_t, std::vector<QPolygonF>> dashed_;
};

}  // namespace

QImage paint_base_picture(const DrawingGeometry& geometry, const DrawingIndex& index, const BaseView& base) {
  return BasePainter(geometry, index, base).paint();
}

void BackgroundPainter::start(std::shared_ptr<const DrawingGeometry> geometry,
                              std::shared_ptr<const DrawingIndex> index, const BaseView& base, QObject* receiver,
                              std::function<void(Painting&)> done) {
  if (jobs_.running()) return;
  auto painting = std::make_shared<Painting>(Painting{std::move(geometry), std::move(index), base, QImage()});
  jobs_.start(
      [painting] { painting->image = paint_base_picture(*painting->geometry, *painting->index, painting->base); },
      receiver, [painting, done = std::move(done)] { done(*painting); }, QThread::LowPriority);
}

}  // namespace dumol
