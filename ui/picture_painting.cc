/*
 * Puts a drawing's strokes and text on a QPainter. StrokeBatch::draw sets one pen per colour, then
 * draws all of that colour's lines, and afterwards its dots, with one call each. draw_glyphs sizes
 * the font from the text height times the view's scale. It then moves, rotates and scales the
 * painter's frame to the anchor and aligns each line within that frame. reference_metrics and
 * drawn_width measure text at a fixed height, so that a width comes out in text heights.
 * text_stroke turns the box of a text too small to read into a short line along the text's
 * direction.
 */
#include "ui/picture_painting.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <cmath>

#include "ui/faces.h"
#include "ui/library_text.h"

namespace dumol {

QFont drawing_font() { return QFont(drawing_faces()); }

void StrokeBatch::draw(QPainter& painter, qreal width) const {
  for (const auto& [argb, lines] : lines_) {
    // A width of 0, the default of draw(), is Qt's cosmetic pen: one pixel wide whatever the
    // painter's transform.
    painter.setPen(QPen(QColor::fromRgba(argb), width));
    painter.drawLines(lines.data(), static_cast<int>(lines.size()));
  }
  for (const auto& [argb, dots] : dots_) {
    painter.setPen(QColor::fromRgba(argb));
    painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
  }
}

void draw_glyphs(QPainter& painter, QFont font, QPointF at, const TextPlace& place, const std::string& text,
                 double scale, const QColor& pen, bool bold) {
  const double height = place.height * scale;
  // The pixel size stays between 1 and 4000: a text 0.001 units high still gets a 1-pixel font,
  // and a huge zoom does not ask for an enormous one.
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(height * kFontPerHeight, 4000.0)))));
  font.setBold(bold);
  const QFontMetricsF metrics(font);
  const QStringList lines = from_library(text).split(QLatin1Char('\n'));
  // step is the distance between baselines. block is the distance from the first baseline to the
  // last, so three lines of height 10 span 2 * 10 * kLineSpacing.
  const double step = height * kLineSpacing, block = static_cast<double>(lines.size() - 1) * step;
  double first = 0;  // the first line's baseline below the anchor
  // Top hangs the cap height below the anchor, Middle centres the block of cap heights on it,
  // Bottom lifts the last line's descent to it, and Baseline puts the last baseline on it.
  switch (place.valign) {
    case VAlign::kTop: first = metrics.capHeight(); break;
    case VAlign::kMiddle: first = metrics.capHeight() / 2 - block / 2; break;
    case VAlign::kBottom: first = -metrics.descent() - block; break;
    case VAlign::kBaseline: first = -block; break;
  }
  painter.save();
  painter.translate(at);
  // The rotation is taken in radians and turned into degrees; it is negated because the painter's
  // Y runs down the screen.
  painter.rotate(-place.rotation * 180 / kPi);
  // With a fit width, each line gets its own horizontal scale below, so the width factor is left
  // out here. A mirrored place flips Y.
  painter.scale(place.fit_width > 0 ? 1 : place.width_factor, place.mirrored ? -1 : 1);
  painter.setFont(font);
  painter.setPen(pen);
  if (place.vertical) {
    // Each character centred in its cell; the frame's Y points down.
    for (const StackedCharacter& c : stacked_characters(place, text)) {
      const QString character = from_library(c.text);
      const QPointF centre(c.centre.x * height, -c.centre.y * height);
      // Half the advance left and half of ascent minus descent down put the glyph's middle on the
      // cell's centre.
      painter.drawText(centre + QPointF(-metrics.horizontalAdvance(character) / 2,
                                        (metrics.ascent() - metrics.descent()) / 2),
                       character);
    }
    painter.restore();
    return;
  }
  for (int i = 0; i < lines.size(); ++i) {
    const double width = metrics.horizontalAdvance(lines[i]);
    double left = 0;
    if (place.fit_width > 0 && width > 0) {
      painter.save();
      painter.scale(place.fit_width * scale / width, 1);
      painter.drawText(QPointF(0, first + i * step), lines[i]);
      painter.restore();
      continue;
    }
    if (place.halign == HAlign::kCentre) left = -width / 2;
    if (place.halign == HAlign::kRight) left = -width;
    painter.drawText(QPointF(left, first + i * step), lines[i]);
  }
  painter.restore();
}

QFontMetricsF reference_metrics(QFont font, bool bold) {
  font.setPixelSize(static_cast<int>(std::lround(kReferenceHeight * kFontPerHeight)));
  font.setBold(bold);
  return QFontMetricsF(font);
}

double drawn_width(const QFontMetricsF& reference, const std::string& text) {
  double widest = 0;
  for (const QString& line : from_library(text).split(QLatin1Char('\n'))) {
    widest = std::max(widest, reference.horizontalAdvance(line));
  }
  // A widest line of 250 pixels at the reference height of 100 gives 2.5 text heights.
  return widest / kReferenceHeight;
}

QLineF text_stroke(const Box& box, const TextPlace& place, const CanvasView& view) {
  const double c = std::cos(place.rotation), s = std::sin(place.rotation);
  // The box's extent along the text's direction, around its centre.
  const Vec2 centre{(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2};
  // At rotation 0 this is half the box's width. At 45 degrees, |s||c| is 0.5, so half the text
  // height is taken off the summed extents, since the text's own height widened the box across its
  // direction.
  const double half = (std::fabs(c) * (box.max_x - box.min_x) + std::fabs(s) * (box.max_y - box.min_y)) / 2 -
                      place.height * (std::fabs(s) * std::fabs(c));
  // At least half a pixel each way, so the stroke is never shorter than one pixel.
  const double least = 0.5 / view.scale;
  const Vec2 along{c * std::max(half, least), s * std::max(half, least)};
  return QLineF(view.to_screen(centre - along), view.to_screen(centre + along));
}

}  // namespace dumol
