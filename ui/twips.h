// Places and sizes in twips (1/1440 inch), mapped to Qt's logical pixels at
// 96 dots per inch: 15 twips are one pixel.
//
// A control's place and size in twips are kept with the control, fractions
// included, and rounded to whole pixels only when the control is placed, so
// that a label moved by half a pixel's worth of twips keeps the half for the
// next computation.
#ifndef DUMOL_UI_TWIPS_H_
#define DUMOL_UI_TWIPS_H_

#include <QPointF>
#include <QRectF>
#include <QSizeF>

class QWidget;

namespace dumol {

constexpr double kTwipsPerPixel = 15.0;

double twips_of_pixels(int pixels);
// Rounded to the nearest pixel, halves away from zero.
int pixels_of_twips(double twips);

// The control's place (in its parent) and size in twips: the ones last given
// by place_twips() or set_twips_top(), else its geometry in pixels.
QRectF twips_rect(const QWidget& control);

// Places the control at `rect` (twips) and keeps `rect` with it.
void place_twips(QWidget& control, const QRectF& rect);
// Places the control at `left`, `top` (twips) with the size it asks for
// itself, such as a label fitting its caption.
void place_twips_self_sized(QWidget& control, double left, double top);

double twips_top(const QWidget& control);
double twips_height(const QWidget& control);
// Moves the control vertically; its Left, Width and Height stay.
void set_twips_top(QWidget& control, double top);

// The top left corner, in twips, that centres a window of outer size
// `window` on `screen`. A window larger than the screen gets a negative
// corner, which is kept.
QPointF centred_twips(const QRectF& screen, const QSizeF& window);

}  // namespace dumol

#endif  // DUMOL_UI_TWIPS_H_
