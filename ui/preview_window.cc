#include "ui/preview_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <atomic>
#include <cmath>
#include <unordered_map>

#include "dxf/messages.h"
#include "picture/svg_writer.h"
#include "ui/window_locale.h"

namespace dumol {
namespace {

constexpr double kPi = 3.14159265358979323846;
const QColor kBackground(30, 30, 30);
const QColor kHighlight(255, 212, 0);
// Text lower than this many pixels is drawn as a stroke, not as glyphs.
constexpr double kSmallestGlyphs = 4;
// The em of a font is about 1.4 times its capitals' height, which is what a
// drawing's text height measures.
constexpr double kFontPerHeight = 1.4;
constexpr double kLineSpacing = 5.0 / 3.0;
constexpr int kProgressSteps = 1000;
// A placeholder output name for the checks while the user has chosen none.
constexpr char kNoOutputYet[] = "\x01";
constexpr char kClosedKey[] = "preview/closed";
constexpr char kEntityTypesKey[] = "preview/entity_types";

QColor colour(std::uint32_t rgb) { return QColor::fromRgb(rgb); }

QFont drawing_font() {
  // Japanese faces first, as in Form1; then one with the Hangul and the
  // simplified Chinese characters that the IPA faces lack; sans-serif
  // covers the rest.
  return QFont(QStringList{QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                           QStringLiteral("IPAPGothic"), QStringLiteral("WenQuanYi Micro Hei"),
                           QStringLiteral("sans-serif")});
}

}  // namespace

PreviewCanvas::PreviewCanvas(QWidget* parent) : QWidget(parent) {
  setMinimumSize(200, 150);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);
}

PreviewCanvas::~PreviewCanvas() {
  if (painter_thread_ == nullptr) return;
  painter_thread_->wait();
  delete painter_thread_;
}

DrawingIndex index_drawing(const DrawingGeometry& geometry) {
  const DisplayList& list = geometry.list;
  DrawingIndex index;
  index.path_boxes.reserve(list.paths().size());
  for (const DrawPath& path : list.paths()) {
    Box box;
    for (std::uint32_t i = 0; i < path.count; ++i) box.add(list.points()[path.first + i]);
    index.path_boxes.push_back(box);
  }
  index.text_boxes.reserve(list.texts().size());
  index.text_sizes.reserve(list.texts().size());
  for (const DrawText& text : list.texts()) {
    if (text.source >= 0) {
      index.sourced.push_back({static_cast<std::uint32_t>(index.text_sizes.size()),
                               static_cast<std::uint32_t>(text.source), text.place.at});
    }
    index.text_sizes.push_back(measure_text(text.text));
    index.text_boxes.push_back(estimated_text_box(text.place, index.text_sizes.back()));
  }
  index.fit = list.fit_extents();
  return index;
}

void PreviewCanvas::set_drawing(std::shared_ptr<const DrawingGeometry> geometry, DrawingIndex index,
                                const TextPlan* plan) {
  geometry_ = std::move(geometry);
  index_ = std::make_shared<const DrawingIndex>(std::move(index));
  plan_ = plan;
  base_valid_ = false;
  fit();
}

void PreviewCanvas::set_plan(const TextPlan* plan) {
  plan_ = plan;
  update();
}

void PreviewCanvas::fit() {
  Box box = index_ ? index_->fit : Box();
  if (box.empty()) box = Box{-1, -1, 1, 1};
  double width = std::max(box.max_x - box.min_x, 1e-9), height = std::max(box.max_y - box.min_y, 1e-9);
  // A margin of 5 % on each side.
  scale_ = 0.9 * std::min(this->width() / width, this->height() / height);
  if (!(scale_ > 0) || !std::isfinite(scale_)) scale_ = 1;
  centre_ = {(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2};
  fitted_ = true;
  update();
}

void PreviewCanvas::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (fitted_) fit();
}

void PreviewCanvas::wheelEvent(QWheelEvent* event) {
  // Zoom around the cursor: the world point under it stays under it.
  const QPointF at = event->position();
  const Vec2 before = view().to_world(at);
  const double factor = std::pow(1.2, event->angleDelta().y() / 120.0);
  scale_ = std::clamp(scale_ * factor, 1e-300, 1e300);
  const Vec2 after = view().to_world(at);
  centre_ = centre_ + (before - after);
  fitted_ = false;
  update();
}

void PreviewCanvas::mousePressEvent(QMouseEvent* event) { drag_from_ = event->position(); }

void PreviewCanvas::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & (Qt::LeftButton | Qt::MiddleButton))) return;
  const QPointF moved = event->position() - drag_from_;
  drag_from_ = event->position();
  centre_ = centre_ - Vec2{moved.x() / scale_, -moved.y() / scale_};
  fitted_ = false;
  update();
}

namespace {

// Lines gathered by colour (0xAARRGGBB) and drawn with one call for each:
// a pen change and a call for every line of a large drawing would take
// longer than a frame.
class StrokeBatch {
 public:
  void add(std::uint32_t argb, QPointF a, QPointF b) { lines_[argb].emplace_back(a, b); }
  void add(std::uint32_t argb, const QLineF& line) { lines_[argb].push_back(line); }
  void add_dot(std::uint32_t argb, QPointF p) { dots_[argb].push_back(p); }
  void draw(QPainter& painter, qreal width = 0) const {
    for (const auto& [argb, lines] : lines_) {
      painter.setPen(QPen(QColor::fromRgba(argb), width));
      painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
    for (const auto& [argb, dots] : dots_) {
      painter.setPen(QColor::fromRgba(argb));
      painter.drawPoints(dots.data(), static_cast<int>(dots.size()));
    }
  }

 private:
  std::unordered_map<std::uint32_t, std::vector<QLineF>> lines_;
  std::unordered_map<std::uint32_t, std::vector<QPointF>> dots_;
};

constexpr std::uint32_t kOpaque = 0xFF000000;
constexpr std::uint32_t kFaint = 0x5A000000;
// A drawing of fewer primitives than this is painted at once, on the
// window's thread: it takes less than a frame.
constexpr std::size_t kPaintedAtOnce = 20000;

Box visible_box(const CanvasView& view) {
  Box visible;
  visible.add(view.to_world(QPointF(0, 0)));
  visible.add(view.to_world(QPointF(view.size.width(), view.size.height())));
  return visible;
}

// Draws `text` at `place` with glyphs, scaled to the view.
void draw_glyphs(QPainter& painter, QFont font, QPointF at, const TextPlace& place, const std::string& text,
                 double scale, const QColor& pen, bool bold) {
  const double height = place.height * scale;
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(std::min(height * kFontPerHeight, 4000.0)))));
  font.setBold(bold);
  const QFontMetricsF metrics(font);
  const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
  const double step = height * kLineSpacing, block = static_cast<double>(lines.size() - 1) * step;
  double first = 0;  // the first line's baseline below the anchor
  switch (place.valign) {
    case VAlign::kTop: first = metrics.capHeight(); break;
    case VAlign::kMiddle: first = metrics.capHeight() / 2 - block / 2; break;
    case VAlign::kBottom: first = -metrics.descent() - block; break;
    case VAlign::kBaseline: first = -block; break;
  }
  painter.save();
  painter.translate(at);
  painter.rotate(-place.rotation * 180 / kPi);
  painter.scale(place.fit_width > 0 ? 1 : place.width_factor, place.mirrored ? -1 : 1);
  painter.setFont(font);
  painter.setPen(pen);
  if (place.vertical) {
    // Each character centred in its cell; the frame's Y points down.
    for (const StackedCharacter& c : stacked_characters(place, text)) {
      const QString character = QString::fromStdString(c.text);
      const QPointF centre(c.centre.x * height, -c.centre.y * height);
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
    if (place.halign == HAlign::kCenter) left = -width / 2;
    if (place.halign == HAlign::kRight) left = -width;
    painter.drawText(QPointF(left, first + i * step), lines[i]);
  }
  painter.restore();
}

// A text too small to read: a stroke along its estimated box's middle.
QLineF text_stroke(const Box& box, const TextPlace& place, const CanvasView& view) {
  const double c = std::cos(place.rotation), s = std::sin(place.rotation);
  // The box's extent along the text's direction, around its centre.
  const Vec2 centre{(box.min_x + box.max_x) / 2, (box.min_y + box.max_y) / 2};
  const double half = (std::fabs(c) * (box.max_x - box.min_x) + std::fabs(s) * (box.max_y - box.min_y)) / 2 -
                      place.height * (std::fabs(s) * std::fabs(c));
  const double least = 0.5 / view.scale;
  const Vec2 along{c * std::max(half, least), s * std::max(half, least)};
  return QLineF(view.to_screen(centre - along), view.to_screen(centre + along));
}

// Paints the kept image of a drawing (see BaseView): everything but the
// changed texts' new places. Reads only what it is given, so that any
// thread may use it.
class BasePainter {
 public:
  BasePainter(const DrawingGeometry& geometry, const DrawingIndex& index, const BaseView& base)
      : list_(geometry.list), index_(index), base_(base), view_(base.view), visible_(visible_box(base.view)) {}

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
    const auto source = static_cast<std::size_t>(text.source);
    return text.source >= 0 && source < base_.changed.size() && base_.changed[source];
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
        strokes.add_dot(argb, view_.to_screen(arc.center));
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

BaseView PreviewCanvas::wanted_base() const {
  BaseView base{view(), devicePixelRatioF(), {}};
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
  paint_moved(painter, visible_box(view()));
}

void PreviewCanvas::refresh_base() {
  BaseView wanted = wanted_base();
  if (base_valid_ && base_view_ == wanted) return;
  const DisplayList& list = geometry_->list;
  if (list.paths().size() + list.arcs().size() + list.texts().size() >= kPaintedAtOnce) {
    start_painting(wanted);
    return;
  }
  base_ = BasePainter(*geometry_, *index_, wanted).paint();
  base_view_ = std::move(wanted);
  base_valid_ = true;
}

// One image is painted at a time; when it is done, a paint of the widget
// asks for the next if the view has changed meanwhile. An image of a
// drawing no longer shown is dropped.
struct PreviewCanvas::Painting {
  std::shared_ptr<const DrawingGeometry> geometry;
  std::shared_ptr<const DrawingIndex> index;
  BaseView base;
  QImage image;
};

void PreviewCanvas::start_painting(const BaseView& wanted) {
  if (painter_thread_ != nullptr) return;
  auto painting = std::make_shared<Painting>(Painting{geometry_, index_, wanted, QImage()});
  painter_thread_ = QThread::create(
      [painting] { painting->image = BasePainter(*painting->geometry, *painting->index, painting->base).paint(); });
  connect(painter_thread_, &QThread::finished, this, [this, painting] {
    painter_thread_->deleteLater();
    painter_thread_ = nullptr;
    if (painting->geometry == geometry_) {
      base_ = std::move(painting->image);
      base_view_ = std::move(painting->base);
      base_valid_ = true;
    }
    update();
  });
  painter_thread_->start(QThread::LowPriority);
}

void PreviewCanvas::draw_base(QPainter& painter) const {
  const CanvasView& from = base_view_.view;
  const CanvasView to = view();
  if (base_valid_ && from == to) {
    painter.drawImage(QPointF(0, 0), base_);
    return;
  }
  painter.fillRect(rect(), kBackground);
  if (!base_valid_) return;
  // The world point at the image's middle goes where the current view shows
  // it, and the image is scaled by the change of zoom.
  const double zoom = to.scale / from.scale;
  painter.save();
  painter.translate(to.to_screen(from.centre));
  painter.scale(zoom, zoom);
  painter.drawImage(QPointF(-from.size.width() / 2.0, -from.size.height() / 2.0), base_);
  painter.restore();
}

void PreviewCanvas::paint_moved(QPainter& painter, const Box& visible) const {
  if (plan_ == nullptr) return;
  const CanvasView view = this->view();
  const QFont font = drawing_font();
  const std::uint32_t highlight = kHighlight.rgba(), lead = (highlight & 0xFFFFFF) | 0x8C000000;
  StrokeBatch strokes;
  painter.setRenderHint(QPainter::TextAntialiasing);
  for (const SourcedText& sourced : index_->sourced) {
    if (sourced.source >= plan_->changed.size() || !plan_->changed[sourced.source]) continue;
    const TextPlace& place = plan_->moved[sourced.source];
    if (!drawable(place)) continue;
    const Box box = estimated_text_box(place, index_->text_sizes[sourced.text]);
    if (!box.intersects(visible)) continue;
    strokes.add(lead, view.to_screen(sourced.at), view.to_screen(place.at));
    if (place.height * scale_ < kSmallestGlyphs) {
      strokes.add(highlight, text_stroke(box, place, view));
    } else {
      const std::string& text = geometry_->list.texts()[sourced.text].text;
      draw_glyphs(painter, font, view.to_screen(place.at), place, text, scale_, kHighlight, true);
    }
  }
  strokes.draw(painter, 2);
}

struct PreviewWindow::LoadJob {
  std::atomic<bool> abandoned{false};
  std::atomic<std::uint64_t> bytes_read{0};
  std::uint64_t file_size = 0;
  std::shared_ptr<DrawingGeometry> geometry = std::make_shared<DrawingGeometry>();
  DrawingIndex index;
  Status status;
  // The request entered when the reading began, planned here too: the
  // first plan of a large drawing, its memory new, takes a third of a
  // second. Taken unless the request changed meanwhile.
  bool has_param = false;
  TrnParam param;
  EntityTypes types;
  std::uint64_t request_serial = 0;
  bool planned = false;
  TextPlan plan;
};

PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("preview"));
  setWindowTitle(QStringLiteral("プレビュー"));
  canvas_ = new PreviewCanvas(this);
  fit_button_ = new QPushButton(QStringLiteral("全体表示"), this);
  fit_button_->setToolTip(QStringLiteral("図面全体を表示します（F キー）"));
  progress_ = new QProgressBar(this);
  progress_->setRange(0, kProgressSteps);
  progress_->setVisible(false);
  // Windows' style asks some 370 pixels for a progress bar, which would widen
  // the window while it reads a drawing: the bar may be as short as a word.
  progress_->setMinimumWidth(8 * progress_->fontMetrics().averageCharWidth());
  status_ = new QLabel(this);
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  auto* bar = new QHBoxLayout;
  bar->addWidget(fit_button_);
  bar->addWidget(new QLabel(QStringLiteral("変換する図形:"), this));
  types_ = chosen_entity_types();
  for (EntityType type : kEntityTypes) {
    const std::string_view name = entity_type_name(type);
    auto* box = new QCheckBox(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), this);
    box->setChecked(types_.has(type));
    type_boxes_[static_cast<std::size_t>(type)] = box;
    bar->addWidget(box);
    connect(box, &QCheckBox::toggled, this, &PreviewWindow::choose_types);
  }
  keep_one_type();
  bar->addWidget(progress_, 1);
  // Keeps the boxes together at the left while the progress bar is hidden.
  bar->addStretch(0);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(canvas_, 1);
  layout->addWidget(status_);
  connect(fit_button_, &QPushButton::clicked, canvas_, &PreviewCanvas::fit);
  connect(&progress_timer_, &QTimer::timeout, this, &PreviewWindow::show_progress);
  resize(720, 540);
}

PreviewWindow::~PreviewWindow() {
  if (job_) job_->abandoned = true;
  for (QThread* thread : threads_) {
    thread->wait();
    delete thread;
  }
}

void PreviewWindow::load(const std::string& path, const QString& title) {
  if (job_) job_->abandoned = true;
  auto job = std::make_shared<LoadJob>();
  job->file_size = static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(QString::fromStdString(path)).size(), 1));
  job->has_param = has_param_;
  job->param = param_;
  job->types = types_;
  job->request_serial = request_serial_;
  job_ = job;
  setWindowTitle(title);
  QThread* thread = QThread::create([job, path] {
    GeometryOptions options;
    options.progress = [&job](std::uint64_t bytes) {
      job->bytes_read = bytes;
      return !job->abandoned.load();
    };
    job->status = read_drawing_geometry(path, options, job->geometry.get());
    // What the canvas needs of a drawing, made here rather than in the
    // window's thread: for millions of primitives it takes seconds.
    if (!job->status.ok() || job->abandoned) return;
    job->index = index_drawing(*job->geometry);
    if (job->has_param) {
      job->planned = plan_text_changes(*job->geometry, job->param, job->types, "", &job->plan).ok();
    }
  });
  threads_.push_back(thread);
  connect(thread, &QThread::finished, this, [this, thread, job] {
    threads_.erase(std::find(threads_.begin(), threads_.end(), thread));
    thread->deleteLater();
    if (job == job_) finish_load(job);
  });
  progress_->setValue(0);
  progress_->setVisible(true);
  progress_timer_.start(100);
  show_status();
  thread->start(QThread::LowPriority);
}

void PreviewWindow::show_progress() {
  if (!job_) return;
  progress_->setValue(static_cast<int>(std::min<std::uint64_t>(job_->bytes_read * kProgressSteps / job_->file_size,
                                                                kProgressSteps)));
}

void PreviewWindow::finish_load(const std::shared_ptr<LoadJob>& job) {
  job_.reset();
  progress_timer_.stop();
  progress_->setVisible(false);
  load_error_ = job->status.ok() ? std::string() : job->status.message();
  if (job->status.ok()) {
    geometry_ = job->geometry;
    if (job->planned && job->request_serial == request_serial_) {
      plan_ = std::move(job->plan);
    } else {
      replan();
    }
    canvas_->set_drawing(geometry_, std::move(job->index), &plan_);
  }
  conversion_.clear();
  show_status();
  emit loaded();
}

void PreviewWindow::set_request(const EnteredRequest& request) {
  EnteredRequest checked_request = request;
  if (checked_request.output.empty()) checked_request.output = kNoOutputYet;
  const Status checked = check_request(checked_request, window_number_format(), &param_);
  request_error_ = checked.message();
  if (checked.ok()) {
    has_param_ = true;
    ++request_serial_;
    replan();
    canvas_->set_plan(&plan_);
  }
  show_status();
}

void PreviewWindow::replan() {
  if (!geometry_ || !has_param_) return;
  // Into the last plan, reusing its memory; a plan that fails leaves it.
  plan_text_changes(*geometry_, param_, types_, "", &plan_);
}

void PreviewWindow::choose_types() {
  EntityTypes chosen = EntityTypes::none();
  for (EntityType type : kEntityTypes) {
    if (type_box(type)->isChecked()) chosen.add(type);
  }
  keep_one_type();
  if (chosen.empty()) return;
  types_ = chosen;
  ++request_serial_;
  QSettings().setValue(QLatin1String(kEntityTypesKey), QString::fromStdString(entity_types_text(types_)));
  replan();
  canvas_->set_plan(&plan_);
  show_status();
}

// The last box left ticked cannot be cleared: a conversion changes some kind.
void PreviewWindow::keep_one_type() {
  int ticked = 0;
  for (const QCheckBox* box : type_boxes_) ticked += box->isChecked() ? 1 : 0;
  for (QCheckBox* box : type_boxes_) box->setEnabled(ticked != 1 || !box->isChecked());
}

EntityTypes PreviewWindow::chosen_entity_types() {
  EntityTypes types;
  const QString stored = QSettings().value(QLatin1String(kEntityTypesKey)).toString();
  if (!parse_entity_types(stored.toStdString(), &types).ok()) return EntityTypes();
  return types;
}

void PreviewWindow::show_conversion(const ConversionCounts& counts, EntityTypes types, const QString& output) {
  conversion_ = QStringLiteral("変換しました。") + QString::fromStdString(msg_converted(counts, types)) +
                QStringLiteral("出力: ") + output;
  show_status();
}

void PreviewWindow::show_status() {
  QStringList parts;
  if (job_) parts << QStringLiteral("図面を読み込んでいます…");
  if (!load_error_.empty()) parts << QString::fromStdString(load_error_);
  if (geometry_ && has_param_) parts << QString::fromStdString(plan_caption(plan_));
  if (!request_error_.empty()) {
    parts << QString::fromStdString(request_error_) + QStringLiteral("（前の表示のままです）");
  }
  if (!conversion_.isEmpty()) parts << conversion_;
  if (geometry_) {
    for (const std::string& note : geometry_->notes) parts << QString::fromStdString(note);
  }
  status_->setText(parts.join(QLatin1Char('\n')));
}

QString PreviewWindow::status_text() const { return status_->text(); }

// Kept beside Form1's settings (the application's name and organisation).
bool PreviewWindow::closed_by_user() { return QSettings().value(QLatin1String(kClosedKey), false).toBool(); }

void PreviewWindow::remember_closed(bool closed) { QSettings().setValue(QLatin1String(kClosedKey), closed); }

void PreviewWindow::closeEvent(QCloseEvent* event) {
  remember_closed(true);
  QWidget::closeEvent(event);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F || event->key() == Qt::Key_Home) {
    canvas_->fit();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace dumol
