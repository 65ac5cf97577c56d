// The canvas of the preview window: a drawing and where a plan puts its
// changed texts, with zoom and pan.
#ifndef DUMOL_UI_PREVIEW_CANVAS_H_
#define DUMOL_UI_PREVIEW_CANVAS_H_

#include <QImage>
#include <QPointF>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>

#include "picture/drawing_geometry.h"
#include "picture/drawing_index.h"
#include "picture/plane.h"
#include "picture/text_picker.h"
#include "picture/text_plan.h"
#include "ui/background_painter.h"
#include "ui/canvas_view.h"

namespace dumol {

// Draws a display list with a plan's highlights: dark background, the
// drawing's colours (dimmed while a text is highlighted), wheel zoom around
// the cursor, pan by dragging; a drag with Shift (or any drag in the area
// mode) draws a rectangle instead, and a click is told. The area of the
// plan's choice is framed in the picture that holds it. What
// lies outside the widget is skipped; text too small to read is drawn as a
// stroke of its length. Everything but the changed texts' new places is kept
// as an image for the view, the widget's size and the set of changed texts,
// so that a change of move or height, on a picture of 100,000 texts, redraws
// only those within a frame. A large drawing's image is painted in the
// background, so that the window never waits for it: meanwhile the last
// image is shown moved and scaled to the new view (nothing, for a new
// drawing), with the changed texts over it.
class PreviewCanvas : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewCanvas(QWidget* parent = nullptr);

  // Shows `geometry` (null: nothing, with an empty index), whose index is
  // `index`, fitted to the widget; `plan` (may be null) must stay valid
  // until the next call of either function.
  void set_drawing(std::shared_ptr<const DrawingGeometry> geometry, DrawingIndex index, const TextPlan* plan);
  void set_plan(const TextPlan* plan);
  // Whether the lines from the changed texts' places to where they go are
  // drawn (they are in a new canvas).
  void set_leads_shown(bool shown);
  bool leads_shown() const { return leads_shown_; }
  // Shows picture `picture` of the drawing (a layout, or 0 for the model
  // space, whose index is the one set_drawing() took), indexed by `index`,
  // fitted to the widget.
  void show_picture(std::size_t picture, std::shared_ptr<const DrawingIndex> index);
  std::size_t picture() const { return picture_; }
  // Fits the picture's extents (stray primitives left out) and the places
  // where the plan puts its changed texts to the widget (see first_view()).
  void fit();
  // The extents of the picture shown (stray primitives left out), empty
  // without a drawing.
  Box extents() const { return index_ ? index_->fit : Box(); }
  // The part of the drawing the widget shows.
  Box visible() const { return view().visible(); }

  // Where the world point `p` is drawn, in widget pixels, and the world
  // point drawn at the widget point `pixel`.
  QPointF to_screen(Vec2 p) const { return view().to_screen(p); }
  Vec2 to_world(QPointF pixel) const { return view().to_world(pixel); }
  // Pixels per drawing unit.
  double scale() const { return scale_; }
  // The text entity drawn at the widget point `pixel`, or within a few
  // pixels of it (see TextPicker::text_at()), if any.
  std::optional<PickedText> text_under(QPointF pixel) const;
  // Whether a drag with the left button draws a rectangle, as one with
  // Shift always does, rather than moving the picture (the middle button
  // moves it always).
  void set_area_mode(bool on);
  bool area_mode() const { return area_mode_; }
  // The name of the layout of picture `picture`, decoded as the picture
  // shows it (empty for the model space): what an area drawn in it names.
  std::string picture_layout(std::size_t picture) const;

  // Whether the picture of the drawing shown is the one of the current view
  // (false while it is painted in the background).
  bool picture_ready() const { return base_valid_ && base_view_ == wanted_base(); }

 signals:
  // The mouse moved to the widget point `pixel`, a button held or not.
  void cursor_moved(QPointF pixel);
  // The mouse left the canvas.
  void cursor_left();
  // Another drawing or plan is shown: what was found under the cursor may
  // be gone.
  void shown_changed();
  // A rectangle was drawn with the corners `a` and `b`, in drawing units of
  // the picture shown (in any order).
  void area_drawn(Vec2 a, Vec2 b);
  // The left button was pressed and released at the widget point `pixel`,
  // the mouse moved no more than a click allows.
  void clicked(QPointF pixel);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  CanvasView view() const { return {scale_, centre_, size()}; }
  BaseView wanted_base() const;
  // Makes the kept image the one of the current view: at once for a small
  // drawing, else by starting to paint it in the background.
  void refresh_base();
  void start_painting(const BaseView& wanted);
  // The kept image, moved and scaled from the view it was painted for.
  void draw_base(QPainter& painter) const;
  // The changed texts at their new places, highlighted as
  // picture/picture_style.h says, with a lead from the old ones.
  void paint_moved(QPainter& painter, const Box& visible) const;
  // Notes whether the plan changes a text the drawing shows: then the rest
  // of the drawing is dimmed.
  void note_highlighting();
  // Frames the area of the plan's choice when it is one of the picture
  // shown, and the rectangle being drawn.
  void paint_areas(QPainter& painter) const;

  std::shared_ptr<const DrawingGeometry> geometry_;
  const TextPlan* plan_ = nullptr;
  std::shared_ptr<const DrawingIndex> index_;  // of the picture shown
  std::shared_ptr<const DrawingIndex> model_index_;
  std::size_t picture_ = 0;
  double scale_ = 1;  // pixels per drawing unit
  Vec2 centre_;       // the world point at the widget's centre
  // The press of the button held, where the mouse last was, whether it has
  // moved beyond a click since, and whether it draws a rectangle.
  QPointF press_at_;
  QPointF drag_from_;
  bool dragged_ = false;
  bool drawing_area_ = false;
  bool area_mode_ = false;
  bool fitted_ = false;
  bool leads_shown_ = true;
  bool highlighting_ = false;  // the plan changes a text the drawing shows
  QImage base_;  // everything but the changed texts' new places
  BaseView base_view_;
  bool base_valid_ = false;  // base_ is of the drawing shown
  // Paints base_ for a large drawing; the canvas, when destroyed, waits
  // for a picture it is painting.
  BackgroundPainter painter_;
  // Finds the text under the cursor; made at the first search after a
  // change of drawing or plan.
  mutable std::unique_ptr<TextPicker> picker_;
};

}  // namespace dumol

#endif  // DUMOL_UI_PREVIEW_CANVAS_H_
