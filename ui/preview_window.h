// The preview beside Form1: the drawing's model space, and where the text
// entities that the entered request changes will go, redrawn at every edit.
// It holds the choice of the kinds of text entity (TEXT, MTEXT, ATTRIB)
// that Form1's conversion changes.
#ifndef DUMOL_UI_PREVIEW_WINDOW_H_
#define DUMOL_UI_PREVIEW_WINDOW_H_

#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dxf/entity_types.h"
#include "dxf/request_check.h"
#include "picture/drawing_geometry.h"
#include "picture/text_plan.h"

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QThread;

namespace dumol {

// A text of the display list that a request may change: its index in the
// list, its text entity's (DrawText::source), and where it stands (kept
// here too: a redraw reads it for every changed text, the list's entry
// only for those large enough to show their glyphs).
struct SourcedText {
  std::uint32_t text = 0;
  std::uint32_t source = 0;
  Vec2 at;
};

// What the canvas keeps of a drawing to cull and fit it: the box of each
// path and of each text of the display list, the size of each text (to box
// it at another place), the texts a request may change (so that a redraw on
// a change of request need not look at the others), and the box a first
// view fits.
struct DrawingIndex {
  std::vector<Box> path_boxes;
  std::vector<Box> text_boxes;
  std::vector<TextSize> text_sizes;
  std::vector<SourcedText> sourced;
  Box fit;
};
DrawingIndex index_drawing(const DrawingGeometry& geometry);

// How the canvas sees the drawing: pixels per drawing unit, the world point
// at the middle, and the size in pixels.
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

  bool operator==(const BaseView& o) const {
    return view == o.view && pixel_ratio == o.pixel_ratio && changed == o.changed;
  }
};

// Draws a display list with a plan's highlights: dark background, the
// drawing's colours, wheel zoom around the cursor, pan by dragging. What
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
  // Waits for a picture being painted in the background.
  ~PreviewCanvas() override;

  // Shows `geometry` (null: nothing, with an empty index), whose index is
  // `index`, fitted to the widget; `plan` (may be null) must stay valid
  // until the next call of either function.
  void set_drawing(std::shared_ptr<const DrawingGeometry> geometry, DrawingIndex index, const TextPlan* plan);
  void set_plan(const TextPlan* plan);
  // Fits the drawing's extents (stray primitives left out) to the widget.
  void fit();

  // Where the world point `p` is drawn, in widget pixels.
  QPointF to_screen(Vec2 p) const { return view().to_screen(p); }
  // Whether the picture of the drawing shown is the one of the current view
  // (false while it is painted in the background).
  bool picture_ready() const { return base_valid_ && base_view_ == wanted_base(); }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Painting;

  CanvasView view() const { return {scale_, centre_, size()}; }
  BaseView wanted_base() const;
  // Makes the kept image the one of the current view: at once for a small
  // drawing, else by starting to paint it in the background.
  void refresh_base();
  void start_painting(const BaseView& wanted);
  // The kept image, moved and scaled from the view it was painted for.
  void draw_base(QPainter& painter) const;
  // The changed texts at their new places, with a lead from the old ones.
  void paint_moved(QPainter& painter, const Box& visible) const;

  std::shared_ptr<const DrawingGeometry> geometry_;
  const TextPlan* plan_ = nullptr;
  std::shared_ptr<const DrawingIndex> index_;
  double scale_ = 1;  // pixels per drawing unit
  Vec2 centre_;       // the world point at the widget's centre
  QPointF drag_from_;
  bool fitted_ = false;
  QImage base_;  // everything but the changed texts' new places
  BaseView base_view_;
  bool base_valid_ = false;  // base_ is of the drawing shown
  QThread* painter_thread_ = nullptr;  // painting an image in the background
};

// The preview window. It reads a drawing in the background (a new file
// abandons the reading of the last), then answers each request at once from
// what it read.
class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWindow(QWidget* parent = nullptr);
  ~PreviewWindow() override;

  // Starts reading `path` (UTF-8 file name as the file system spells it,
  // `title` the name shown); the picture of the last file stays until the
  // new one is read.
  void load(const std::string& path, const QString& title);
  // Checks `request` as Form1 would (an empty output name does not count
  // against it: the preview writes nothing) and, when it passes, shows what
  // it does; else keeps the last picture and says why.
  void set_request(const EnteredRequest& request);
  // Says how a conversion of the entities of `types` went: its counts and
  // where the output went.
  void show_conversion(const ConversionCounts& counts, EntityTypes types, const QString& output);

  // The kinds of text entity a conversion changes: the boxes' choice, at
  // least one, remembered between runs; TEXT alone until one is made.
  static EntityTypes chosen_entity_types();
  // The box that chooses `type`.
  QCheckBox* type_box(EntityType type) const { return type_boxes_[static_cast<std::size_t>(type)]; }

  bool loading() const { return job_ != nullptr; }
  QString status_text() const;
  const TextPlan& plan() const { return plan_; }
  const DrawingGeometry* geometry() const { return geometry_.get(); }
  PreviewCanvas* canvas() const { return canvas_; }

  // Whether the user closed the preview, remembered between runs.
  static bool closed_by_user();
  static void remember_closed(bool closed);

 signals:
  void loaded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  struct LoadJob;
  void finish_load(const std::shared_ptr<LoadJob>& job);
  void show_progress();
  void replan();
  void show_status();
  // Takes the boxes' choice of entity types: remembers it and plans anew.
  void choose_types();
  void keep_one_type();

  PreviewCanvas* canvas_ = nullptr;
  QPushButton* fit_button_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  std::array<QCheckBox*, std::size(kEntityTypes)> type_boxes_{};
  QTimer progress_timer_;

  std::shared_ptr<LoadJob> job_;  // the reading under way, if any
  std::vector<QThread*> threads_; // readings not yet ended, abandoned ones too
  std::shared_ptr<DrawingGeometry> geometry_;
  std::string load_error_;
  TrnParam param_;            // the last request that passed the checks
  bool has_param_ = false;
  EntityTypes types_;         // the chosen kinds of text entity
  std::uint64_t request_serial_ = 0;  // counts the changes of param_ and types_
  std::string request_error_; // why the entered request is not shown
  TextPlan plan_;
  QString conversion_;        // what the last conversion did
};

}  // namespace dumol

#endif  // DUMOL_UI_PREVIEW_WINDOW_H_
