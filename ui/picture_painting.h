// The pieces of the preview's picture put on a QPainter, shared by the kept
// picture of a drawing and the changed texts drawn over it: lines gathered
// by colour, text as glyphs or, too small to read, as a stroke.
#ifndef DUMOL_UI_PICTURE_PAINTING_H_
#define DUMOL_UI_PICTURE_PAINTING_H_

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QLineF>
#include <QPainter>
#include <QPointF>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "picture/picture_style.h"
#include "picture/plane.h"
#include "picture/text_place.h"
#include "ui/canvas_view.h"

namespace dumol {

const QColor kBackground = QColor::fromRgb(kBackgroundRgb);
const QColor kHighlight = QColor::fromRgb(kHighlightRgb);
// Text lower than this many pixels is drawn as a stroke, not as glyphs.
constexpr double kSmallestGlyphs = 4;
// The alpha of `opacity` (0 to 1) in a colour 0xAARRGGBB.
constexpr std::uint32_t alpha(double opacity) { return static_cast<std::uint32_t>(opacity * 255 + 0.5) << 24; }

// Alphas of a colour 0xAARRGGBB: drawn as it is, and faint.
constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kFaint = alpha(kFaintOpacity);

inline QColor colour(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

// The font of the drawing's text, in the faces ui/faces.h chooses.
QFont drawing_font();

// Lines gathered by colour (0xAARRGGBB) and drawn with one call for each:
// a pen change and a call for every line of a large drawing would take
// longer than a frame.
class StrokeBatch {
 public:
  void add(std::uint32_t argb, QPointF a, QPointF b) { lines_[argb].emplace_back(a, b); }
  void add(std::uint32_t argb, const QLineF& line) { lines_[argb].push_back(line); }
  void add_dot(std::uint32_t argb, QPointF p) { dots_[argb].push_back(p); }
  void draw(QPainter& painter, qreal width = 0) const;

 private:
  std::unordered_map<std::uint32_t, std::vector<QLineF>> lines_;
  std::unordered_map<std::uint32_t, std::vector<QPointF>> dots_;
};

// Draws `text` at `place` with glyphs of `font`, `at` its place on the
// screen, scaled to the view's `scale`.
void draw_glyphs(QPainter& painter, QFont font, QPointF at, const TextPlace& place, const std::string& text,
                 double scale, const QColor& pen, bool bold);

// The width of `text`'s widest line as draw_glyphs() draws it, in text
// heights at width factor 1, measured with `reference`: the metrics of the
// font drawn at kReferenceHeight pixels of text height.
constexpr double kReferenceHeight = 100;
QFontMetricsF reference_metrics(QFont font, bool bold);
double drawn_width(const QFontMetricsF& reference, const std::string& text);

// A text too small to read: a stroke along the middle of its estimated
// `box`.
QLineF text_stroke(const Box& box, const TextPlace& place, const CanvasView& view);

}  // namespace dumol

#endif  // DUMOL_UI_PICTURE_PAINTING_H_
