/*
 * A widget that shows one picture of a drawing with zoom, pan, area drawing and clicks, and the
 * plan's changed texts over it. set_drawing and show_picture replace the geometry or index, drop
 * the kept image and the text picker, and refit. Each paint first checks the kept image against
 * wanted_base(), which covers the view, pixel ratio, set of changed texts and picture. A small
 * picture is repainted at once; a large one is repainted by painter_ in the background, while the
 * old image is drawn moved and scaled. Over the image go a veil when a changed text is shown, the
 * changed texts at their new places, and the area frames. press_at_, drag_from_, dragged_ and
 * drawing_area_ are set on a press and read through the moves and the release.
 */
#include "ui/preview_canvas.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "dxf/layer_match.h"
#include "dxf/text_choice.h"
#include "picture/picture_style.h"
#include "picture/picture_view.h"
#include "ui/picture_painting.h"

namespace dumol {
namespace {

// A drawing of fewer primitives than this is painted at once, on the
// window's thread: it takes less than a frame.
constexpr std::size_t kPaintedAtOnce = 20000;
// How near the cursor a text is found, in pixels.
constexpr double kPickPixels = 4;
// How far the mouse may move, each way, between the press and the release
// of a click, in pixels; a drag moves the picture only beyond it.
constexpr double kClickPixels = 4;

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 150);
  // Each paint covers the whole widget, with the background or with an image of the widget's size,
  // so Qt need not erase it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // Mouse tracking makes cursor_moved fire with no button held.
  setMouseTracking(true);
}

void PreviewCanvas::set_drawing(std::shared_ptr<const DrawingGeometry> geometry, DrawingIndex index,
                                const TextPlan* plan) {
  geometry_ = std::move(geometry);
  // The model space's index is also kept in model_index_, so that show_picture(0) can return to it
  // without an index.
  index_ = model_index_ = std::make_shared<const DrawingIndex>(std::move(index));
  picture_ = 0;
  plan_ = plan;
  base_valid_ = false;
  picker_.reset();
  emit shown_changed();
  note_highlighting();
  fit();
}

void PreviewCanvas::show_picture(std::size_t picture, std::shared_ptr<const DrawingIndex> index) {
  // A picture out of range, or no drawing, leaves everything as it was.
  if (!geometry_ || picture >= geometry_->pictures()) return;
  picture_ = picture;
  // For picture 0, `index` is ignored and the index from set_drawing is used.
  index_ = picture == 0 ? model_index_ : std::move(index);
  base_valid_ = false;
  picker_.reset();
  emit shown_changed();
  note_highlighting();
  fit();
}

void PreviewCanvas::set_plan(const TextPlan* plan) {
  // base_ is not invalidated here: the set of changed texts is part of wanted_base(), so the next
  // paint repaints it only if that set differs.
  plan_ = plan;
  picker_.reset();
  emit shown_changed();
  note_highlighting();
  update();
}

void PreviewCanvas::fit() {
  // Without a drawing or index, the box from -1 to 1 is fitted.
  const Box box = geometry_ && index_ ? first_view(*geometry_, picture_, index_->fit, plan_) : Box{-1, -1, 1, 1};
  const double width = box.max_x - box.min_x, height = box.max_y - box.min_y;
  // A margin of 5 % on each side.
  scale_ = 0.9 * std::min(this->width() / width, this->height() / height);
  // A box of zero width or height gives an infinite scale, or NaN if the widget is also empty;
  // either falls back to 1.
  if (!(scale_ > 0) || !std::isfinite(scale_)) scale_ = 1;
  centre_ = {(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2};
  fitted_ = true;
  update();
}

void PreviewCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A resize refits only while the user has not zoomed or panned since the last fit.
  if (fitted_) fit();
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
  // Zoom around the cursor: the world point under it stays under it.
  const QPointF at = event->position();
  const Vec2 before = view().to_world(at);
  // One wheel notch (120) zooms by 1.2, and a notch the other way by 1 / 1.2.
  const double factor = std::pow(1.2, event->angleDelta().y() / 120.0);
  // The clamp keeps the scale positive and finite however many notches come.
  scale_ = std::clamp(scale_ * factor, 1e-300, 1e300);
  const Vec2 after = view().to_world(at);
  centre_ = centre_ + (before - after);
  fitted_ = false;
  update();
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event) {
  press_at_ = drag_from_ = event->position();
  dragged_ = false;
  // Decided at the press: the whole drag draws a rectangle if the left button went down in area
  // mode or with Shift.
  drawing_area_ = event->button() == Qt::LeftButton && (area_mode_ || (event->modifiers() & Qt::ShiftModifier));
}

void PreviewCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() & (Qt::LeftButton | Qt::MiddleButton)) {
    const QPointF from_press = event->position() - press_at_;
    // Once the mouse moves beyond kClickPixels on either axis, it counts as dragged even if it
    // comes back.
    dragged_ = dragged_ || std::max(std::fabs(from_press.x()), std::fabs(from_press.y())) > kClickPixels;
    if (drawing_area_) {
      drag_from_ = event->position();
      update();
    } else if (dragged_) {
      const QPointF moved = event->position() - drag_from_;
      drag_from_ = event->position();
      // The pixel move is divided by the scale, with Y negated, and taken off the centre, so the
      // picture moves with the mouse.
      centre_ = centre_ - Vec2{moved.x() / scale_, -moved.y() / scale_};
      fitted_ = false;
      update();
    }
  }
  emit cursor_moved(event->position());
}

void PreviewCanvas::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // exchange always clears drawing_area_. A rectangle counts only after a real drag; without a
  // drag, the release is a click.
  const bool drew_area = std::exchange(drawing_area_, false) && dragged_;
  if (drew_area) {
    update();
    emit area_drawn(to_world(press_at_), to_world(event->position()));
  } else if (!dragged_) {
    emit clicked(event->position());
  }
}

void PreviewCanvas::set_area_mode(bool on) {
  area_mode_ = on;
  setCursor(on ? Qt::CrossCursor : Qt::ArrowCursor);
}

std::string PreviewCanvas::picture_layout(std::size_t picture) const {
  if (picture == 0 || !geometry_ || picture >= geometry_->pictures()) return std::string();
  // Layouts start at picture 1, so their index is one less.
  return geometry_->layouts[picture - 1].name;
}

void PreviewCanvas::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  emit cursor_left();
}

std::optional<PickedText> PreviewCanvas::text_under(QPointF pixel) const {
  if (!geometry_ || !index_) return std::nullopt;
  if (!picker_) picker_ = std::make_unique<TextPicker>(geometry_->picture(picture_), *index_, plan_);
  // The pick radius is kPickPixels in drawing units: 4 pixels at scale 2 is 2 units.
  return picker_->text_at(view().to_world(pixel), kPickPixels / scale_);
}

BaseView PreviewCanvas::wanted_base() const {
  BaseView base{view(), devicePixelRatioF(), {}, picture_};
  if (plan_ != nullptr) base.changed = plan_->changed;
  return base;
}

void PreviewCanvas::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (!geometry_) {
    painter.fillRect(rect(), kBackground);
    return;
  }
  refresh_base();
  draw_base(painter);
  // The background colour at kVeilOpacity over the whole image dims the drawing under the
  // highlighted texts.
  if (highlighting_) painter.fillRect(rect(), QColor::fromRgba((kBackgroundRgb & 0xFFFFFF) | alpha(kVeilOpacity)));
  paint_moved(painter, view().visible());
  paint_areas(painter);
}

void PreviewCanvas::refresh_base() {
  BaseView wanted = wanted_base();
  if (base_valid_ && base_view_ == wanted) return;
  const DisplayList& list = geometry_->picture(picture_);
  // Paths, arcs and texts together: at 20,000 or more, the image is painted in the background and
  // the old one is kept meanwhile.
  if (list.paths().size() + list.arcs().size() + list.texts().size() >= kPaintedAtOnce) {
    start_painting(wanted);
    return;
  }
  base_ = paint_base_picture(*geometry_, *index_, wanted);
  base_view_ = std::move(wanted);
  base_valid_ = true;
}

// One image is painted at a time; when it is done, a paint of the widget
// asks for the next if the view has changed meanwhile. An image of a
// drawing other than the one shown is dropped.
void PreviewCanvas::start_painting(const BaseView& wanted) {
  painter_.start(geometry_, index_, wanted, this, [this](BackgroundPainter::Painting& painting) {
    // An image of a geometry no longer shown is dropped. update() runs either way, so the next
    // paint checks the view again and may start the next image.
    if (painting.geometry == geometry_) {
      base_ = std::move(painting.image);
      base_view_ = std::move(painting.base);
      base_valid_ = true;
    }
    update();
  });
}

void PreviewCanvas::draw_base(QPainter& painter) const {
  const CanvasView& from = base_view_.view;
  const CanvasView to = view();
  if (base_valid_ && from == to) {
    painter.drawImage(QPointF(0, 0), base_);
    return;
  }
  painter.fillRect(rect(), kBackground);
  // No image yet, as for a new drawing: only the background.
  if (!base_valid_) return;
  // The world point at the image's middle goes where the current view shows
  // it, and the image is scaled by the change of zoom.
  const double zoom = to.scale / from.scale;
  painter.save();
  // Going from 2 to 4 pixels per unit doubles the image around its middle's new place.
  painter.translate(to.to_screen(from.centre));
  painter.scale(zoom, zoom);
  painter.drawImage(QPointF(-from.size.width() / 2.0, -from.size.height() / 2.0), base_);
  painter.restore();
}

void PreviewCanvas::paint_moved(QPainter& painter, const Box& visible) const {
  if (plan_ == nullptr) return;
  const CanvasView view = this->view();
  const std::uint32_t highlight = kHighlight.rgba(), halo = kBackground.rgba();
  const std::uint32_t lead = (highlight & 0xFFFFFF) | alpha(kLeadOpacity);
  StrokeBatch leads, halos, strokes;
  std::vector<const ChangeableText*> readable;
  for (const ChangeableText& changeable : index_->changeable) {
    // Texts the plan leaves alone, or whose entity lies past the plan's flags, are skipped.
    if (changeable.entity >= plan_->changed.size() || !plan_->changed[changeable.entity]) continue;
    const TextPlace& place = plan_->moved[changeable.entity];
    if (!drawable(place)) continue;
    const Box box = estimated_text_box(place, index_->text_sizes[changeable.text]);
    if (!box.intersects(visible)) continue;
    if (leads_shown_) leads.add(lead, view.to_screen(changeable.at), view.to_screen(place.at));
    // A text 1.5 units high at scale 2 is 3 pixels, below kSmallestGlyphs, so it becomes a stroke.
    if (place.height * scale_ < kSmallestGlyphs) {
      const QLineF stroke = text_stroke(box, place, view);
      halos.add(halo, stroke);
      strokes.add(highlight, stroke);
    } else {
      readable.push_back(&changeable);
    }
  }
  // Leads go first, under the rest. The 6-pixel halos under the 2-pixel strokes outline each
  // stroke in the background colour.
  leads.draw(painter, 1);
  halos.draw(painter, 6);
  strokes.draw(painter, 2);
  const QFont font = drawing_font();
  const QFontMetricsF reference = reference_metrics(font, true);
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const ChangeableText* changeable : readable) {
    const TextPlace& place = plan_->moved[changeable->entity];
    // A text the plan replaces shows its new string; otherwise the picture's own string is shown.
    const std::string& text = plan_->replaced[changeable->entity] ? plan_->replaced_text[changeable->entity]
                                                                  : geometry_->picture(picture_).texts()[changeable->text].text;
    // Framed as wide as its glyphs are drawn, which the estimate may not be.
    TextSize size = index_->text_sizes[changeable->text];
    if (!place.vertical) size.width = std::max(size.width, drawn_width(reference, text));
    const TextFrame frame = text_frame(place, size, kHighlightMargin);
    QPointF corners[4];
    for (std::size_t k = 0; k < frame.size(); ++k) corners[k] = view.to_screen(frame[k]);
    painter.setPen(kHighlight);
    painter.setBrush(QColor::fromRgba((kBackgroundRgb & 0xFFFFFF) | alpha(kPlateOpacity)));
    painter.drawPolygon(corners, 4);
    painter.setBrush(Qt::NoBrush);
    draw_glyphs(painter, font, view.to_screen(place.at), place, text, scale_, kHighlight, true);
  }
}

void PreviewCanvas::paint_areas(QPainter& painter) const {
  QPen pen(colour(kAreaRgb));
  pen.setStyle(Qt::DashLine);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  if (plan_ != nullptr && plan_->choice.has_area()) {
    const TextArea& area = plan_->choice.area();
    // Framed only when the area's layout is the picture's, with (x1, y2) and (x2, y1) as the
    // corners.
    if (same_layout(picture_layout(picture_), area.layout)) painter.drawRect(QRectF(to_screen({area.x1, area.y2}), to_screen({area.x2, area.y1})));
  }
  // normalized() because the drag may go in any direction from the press.
  if (drawing_area_ && dragged_) painter.drawRect(QRectF(press_at_, drag_from_).normalized());
}

void PreviewCanvas::set_leads_shown(bool shown) {
  leads_shown_ = shown;
  update();
}

void PreviewCanvas::note_highlighting() {
  // True as soon as one changeable text of the shown index is changed by the plan.
  highlighting_ = false;
  if (plan_ == nullptr || !index_) return;
  for (const ChangeableText& changeable : index_->changeable) {
    if (changeable.entity < plan_->changed.size() && plan_->changed[changeable.entity]) {
      highlighting_ = true;
      return;
    }
  }
}

}  // namespace dumol
