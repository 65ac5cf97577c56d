/*
 * Converts between twips and pixels, and keeps each control's exact twips rectangle as a dynamic
 * property on the widget. place_twips stores the rectangle and sets a rounded pixel geometry.
 * twips_rect reads the stored rectangle back, or falls back to the geometry. The other setters go
 * through these two.
 */
#include "ui/twips.h"

#include <QRect>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace dumol {
namespace {

// The dynamic property that keeps a control's rectangle in twips.
constexpr char kTwipsProperty[] = "dumol_twips";

// Each value is rounded on its own: a width of 22.5 twips is 1.5 pixels and becomes 2.
QRect pixel_rect(const QRectF& twips) {
  return QRect(pixels_of_twips(twips.left()), pixels_of_twips(twips.top()), pixels_of_twips(twips.width()),
               pixels_of_twips(twips.height()));
}

}  // namespace

double twips_of_pixels(int pixels) { return pixels * kTwipsPerPixel; }

int pixels_of_twips(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

QRectF twips_rect(const QWidget& control) {
  const QVariant kept = control.property(kTwipsProperty);
  // A kept rectangle wins over the current geometry, so its fractions survive later moves.
  if (kept.isValid()) return kept.toRectF();
  const QRect pixels = control.geometry();
  return QRectF(twips_of_pixels(pixels.x()), twips_of_pixels(pixels.y()), twips_of_pixels(pixels.width()),
                twips_of_pixels(pixels.height()));
}

void place_twips(QWidget& control, const QRectF& rect) {
  control.setProperty(kTwipsProperty, rect);
  control.setGeometry(pixel_rect(rect));
}

void place_twips_self_sized(QWidget& control, double left, double top) {
  const QSize size = control.sizeHint();
  place_twips(control, QRectF(left, top, twips_of_pixels(size.width()), twips_of_pixels(size.height())));
}

double twips_top(const QWidget& control) { return twips_rect(control).top(); }

double twips_height(const QWidget& control) { return twips_rect(control).height(); }

// It reads through twips_rect, so a control never placed in twips starts from its pixel geometry.
void set_twips_top(QWidget& control, double top) {
  QRectF rect = twips_rect(control);
  rect.moveTop(top);
  place_twips(control, rect);
}

QPointF centred_twips(const QRectF& screen, const QSizeF& window) {
  return QPointF(screen.left() + (screen.width() - window.width()) / 2,
                 screen.top() + (screen.height() - window.height()) / 2);
}

}  // namespace dumol
