#include "ui/preview_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <atomic>

#include "dxf/messages.h"
#include "picture/drawing_index.h"
#include "picture/messages.h"
#include "ui/library_text.h"
#include "ui/window_locale.h"

namespace dumol {
namespace {

constexpr int kProgressSteps = 1000;
// A placeholder output name for the checks while the user has chosen none.
constexpr char kNoOutputYet[] = "\x01";
constexpr char kClosedKey[] = "preview/closed";
constexpr char kEntityTypesKey[] = "preview/entity_types";

}  // namespace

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

void PreviewWindow::load(const QString& file) {
  if (job_) job_->abandoned = true;
  auto job = std::make_shared<LoadJob>();
  const QFileInfo info(file);
  job->file_size = static_cast<std::uint64_t>(std::max<qint64>(info.size(), 1));
  job->has_param = has_param_;
  job->param = param_;
  job->types = types_;
  job->request_serial = request_serial_;
  job_ = job;
  setWindowTitle(info.fileName());
  QThread* thread = QThread::create([job, path = to_library(file)] {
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
  QSettings().setValue(QLatin1String(kEntityTypesKey), from_library(entity_types_text(types_)));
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
  if (!parse_entity_types(to_library(stored), &types).ok()) return EntityTypes();
  return types;
}

void PreviewWindow::show_conversion(const ConversionCounts& counts, EntityTypes types, const QString& output) {
  conversion_ = QStringLiteral("変換しました。") + from_library(msg_converted(counts, types)) +
                QStringLiteral("出力: ") + output;
  show_status();
}

void PreviewWindow::show_status() {
  QStringList parts;
  if (job_) parts << QStringLiteral("図面を読み込んでいます…");
  if (!load_error_.empty()) parts << from_library(load_error_);
  if (geometry_ && has_param_) parts << from_library(msg_would_change(plan_));
  if (!request_error_.empty()) {
    parts << from_library(request_error_) + QStringLiteral("（前の表示のままです）");
  }
  if (!conversion_.isEmpty()) parts << conversion_;
  if (geometry_) {
    for (const std::string& note : geometry_->notes) parts << from_library(note);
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
