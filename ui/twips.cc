#include "ui/twips.h"

#include <QRect>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace dumol {
namespace {

// The dynamic property that keeps a control's rectangle in twips.
constexpr char kTwipsProperty[] = "dumol_twips";

QRect pixel_Rect(const QRectF& twips) {
  return QRect(pixels_Of_Twips(twips.left()), pixels_Of_Twips(twips.top()), pixels_Of_Twips(twips.width()),
               pixels_Of_Twips(twips.height()));
}

}  // namespace

double twips_Of_Pixels(int pixels) { return pixels * kTwipsPerPixel; }

int pixels_Of_Twips(double twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

QRectF twips_Rect(const QWidget& control) {
  const QVariant kept = control.property(kTwipsProperty);
  if (kept.isValid()) return kept.toRectF();
  const QRect pixels = control.geometry();
  return QRectF(twips_Of_Pixels(pixels.x()), twips_Of_Pixels(pixels.y()), twips_Of_Pixels(pixels.width()),
                twips_Of_Pixels(pixels.height()));
}

void place_Twips(QWidget& control, const QRectF& rect) {
  control.setProperty(kTwipsProperty, rect);
  control.setGeometry(pixel_Rect(rect));
}

void place_Twips_Self_Sized(QWidget& control, double left, double top) {
  const QSize size = control.sizeHint();
  place_Twips(control, QRectF(left, top, twips_Of_Pixels(size.width()), twips_Of_Pixels(size.height())));
}

double twips_Top(const QWidget& control) { return twips_Rect(control).top(); }

double twips_Height(const QWidget& control) { return twips_Rect(control).height(); }

void set_Twips_Top(QWidget& control, double top) {
  QRectF rect = twips_Rect(control);
  rect.moveTop(top);
  place_Twips(control, rect);
}

QPointF centred_Twips(const QRectF& screen, const QSizeF& window) {
  return QPointF(screen.left() + (screen.width() - window.width()) / 2,
                 screen.top() + (screen.height() - window.height()) / 2);
}

}  // namespace dumol
