/*
 * Builds the preview window around a PreviewCanvas, a LayerPanel and a status area, and keeps them
 * in step with the drawing, the request, the ticked kinds, the choice of texts and the
 * find/replace texts. A drawing is read in the background by loader_, and finish_load takes over
 * its geometry, index and plan. Each change that can alter the plan bumps request_serial_, replans
 * into plan_, hands plan_ to the canvas, relists the pictures that show changes and rewrites the
 * status. A reading begun under an older serial has its plan thrown away and replanned. has_param_
 * stays true once any request has passed, so a later refused one keeps the last valid plan in
 * view.
 */
#include "ui/preview_window.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSplitter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <optional>

#include "dxf/messages.h"
#include "dxf/numeric_text.h"
#include "picture/drawing_index.h"
#include "picture/messages.h"
#include "platform/output_file.h"
#include "ui/drawing_loader.h"
#include "ui/library_text.h"
#include "ui/messages.h"
#include "ui/preview_status.h"
#include "ui/window_locale.h"

namespace dumol {
namespace {

// show_progress maps bytes_read / file_size onto 0..1000.
constexpr int kProgressSteps = 1000;
// A placeholder output name for the checks while the user has chosen none.
constexpr char kNoOutputYet[] = "\x01";
// Settings key read by closed_by_user and written by remember_closed.
constexpr char kClosedKey[] = "preview/closed";
// Settings key for the leads box, read with a default of shown.
constexpr char kLeadsKey[] = "preview/leads";

// Where the conversion keeps the file it replaces, as the conversion names it.
QString backup_of(const QString& output) { return from_library(backup_name(to_library(output))); }

// The choice of the picture shown: as wide as its longest entry where the
// window has the room, else as narrow as some 20 characters, the entry
// shown shortened in the middle, so that its count stays in sight. Each
// entry's tooltip holds it whole.
//
// Its width follows its entries through its size hints alone, which the
// window's layout reads: Qt's AdjustToContents would also resize the box
// itself, 20 ms after its entries change and outside the layout, so that
// for a moment it stood past the window's edge, longer on a busy machine.
class PictureChoice : public QComboBox {
 public:
  // Caps the minimum width: with an X 8 pixels wide, the box may shrink to a 160-pixel text field.
  static constexpr int kLeastLength = 20;  // in widths of an X

  explicit PictureChoice(QWidget* parent) : QComboBox(parent) { view()->setTextElideMode(Qt::ElideMiddle); }

  QSize sizeHint() const override { return box_around(widest_entry()); }

  // The smaller of the widest entry and the cap, so a list of short entries never asks for more
  // than it needs.
  QSize minimumSizeHint() const override {
    return box_around(std::min(widest_entry(), kLeastLength * fontMetrics().horizontalAdvance(QLatin1Char('X'))));
  }

 private:
  int widest_entry() const {
    // An empty box still reserves seven x widths.
    if (count() == 0) return 7 * fontMetrics().horizontalAdvance(QLatin1Char('x'));
    int widest = 0;
    for (int i = 0; i < count(); ++i) widest = std::max(widest, fontMetrics().boundingRect(itemText(i)).width());
    return widest;
  }

  // The box around a text `width` pixels wide, as the style draws it.
  QSize box_around(int width) const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // At least 14 pixels of text height, plus 2.
    const QSize text(width, std::max(fontMetrics().height(), 14) + 2);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, text, this);
  }

 protected:
  // Draws the frame, then the current text shortened in the middle to the edit field's width the
  // style gives.
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect text = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    option.currentText = fontMetrics().elidedText(option.currentText, Qt::ElideMiddle, text.width());
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
  }
};

}  // namespace

// The status area: one fact a line, in a fixed number of lines, so that the
// picture and the layers above never move as it changes. A line longer than
// the room is shortened in the middle, never wrapped (and so never broken
// inside a word); the whole text, with the facts beyond the last line, is
// in its tooltip.
class StatusArea : public QWidget {
 public:
  // Fixed at four lines: the height below and the "more" line depend on it.
  static constexpr int kLines = 4;

  explicit StatusArea(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("status"));
    // Horizontal size is ignored, so a long line never widens the window.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(kLines * fontMetrics().lineSpacing());
  }

  void set_lines(const QStringList& lines) {
    // Equal lines skip the tooltip and the repaint.
    if (lines == lines_) return;
    lines_ = lines;
    setToolTip(lines_.join(QLatin1Char('\n')));
    update();
  }
  QString text() const { return lines_.join(QLatin1Char('\n')); }

  QSize sizeHint() const override { return QSize(40 * fontMetrics().averageCharWidth(), height()); }
  QSize minimumSizeHint() const override { return QSize(12 * fontMetrics().averageCharWidth(), height()); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics = fontMetrics();
    const auto shown = std::min<qsizetype>(lines_.size(), kLines);
    for (qsizetype i = 0; i < shown; ++i) {
      // With more than four lines, the fourth row says how many remain: with 6 lines, rows 1 to 3
      // are drawn, then msg_more_lines(3).
      const bool more = i == kLines - 1 && lines_.size() > kLines;
      const QString line = more ? msg_more_lines(lines_.size() - i) : lines_[i];
      const QRect room(0, static_cast<int>(i) * metrics.lineSpacing(), width(), metrics.lineSpacing());
      painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(line, Qt::ElideMiddle, width()));
    }
  }

 private:
  QStringList lines_;
};

// Builds the two bars, the splitter and the status area, and wires each control to the method that
// replans or redraws.
PreviewWindow::PreviewWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setObjectName(QStringLiteral("preview"));
  setWindowTitle(QString::fromUtf8(kMsgPreviewTitle));
  canvas_ = new PreviewCanvas(this);
  fit_button_ = new QPushButton(QString::fromUtf8(kMsgFit), this);
  fit_button_->setToolTip(QString::fromUtf8(kMsgFitTip));
  picture_choice_ = new PictureChoice(this);
  picture_choice_->setObjectName(QStringLiteral("picture_choice"));
  picture_choice_->setToolTip(QString::fromUtf8(kMsgPictureChoiceTip));
  picture_choice_->setVisible(false);
  // list_pictures blocks this signal while it refills the box, so only the user's choice reaches
  // choose_picture.
  connect(picture_choice_, &QComboBox::currentIndexChanged, this, &PreviewWindow::choose_picture);
  progress_ = new QProgressBar(this);
  progress_->setRange(0, kProgressSteps);
  progress_->setVisible(false);
  // Windows' style asks some 370 pixels for a progress bar, which would widen
  // the window while it reads a drawing: the bar may be as short as a word.
  progress_->setMinimumWidth(8 * progress_->fontMetrics().averageCharWidth());
  status_ = new StatusArea(this);
  auto* bar = new QHBoxLayout;
  bar->addWidget(fit_button_);
  bar->addWidget(new QLabel(QString::fromUtf8(kMsgKindsCaption), this));
  for (EntityType type : kEntityTypes) {
    const std::string_view name = entity_type_name(type);
    // Kind names are taken as Latin-1.
    auto* box = new QCheckBox(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())), this);
    box->setChecked(types_.has(type));
    box->setToolTip(QString::fromUtf8(kMsgKindTip));
    // Indexed by the kind's enum value. type_box reads the boxes back in choose_types and
    // ask_to_check.
    type_boxes_[static_cast<std::size_t>(type)] = box;
    bar->addWidget(box);
    // The toggled box is passed on, so choose_types can re-tick it.
    connect(box, &QCheckBox::toggled, this, [this, box] { choose_types(box); });
  }
  leads_box_ = new QCheckBox(QString::fromUtf8(kMsgLeads), this);
  leads_box_->setToolTip(QString::fromUtf8(kMsgLeadsTip));
  // The canvas is told the stored state before the connect, so the first picture follows it.
  leads_box_->setChecked(QSettings().value(QLatin1String(kLeadsKey), true).toBool());
  canvas_->set_leads_shown(leads_box_->isChecked());
  connect(leads_box_, &QCheckBox::toggled, this, [this](bool shown) {
    canvas_->set_leads_shown(shown);
    QSettings().setValue(QLatin1String(kLeadsKey), shown);
  });
  // Apart from the kinds: it chooses what is drawn, not what is converted.
  auto* apart = new QFrame(this);
  apart->setFrameShape(QFrame::VLine);
  apart->setFrameShadow(QFrame::Sunken);
  bar->addSpacing(bar->spacing());
  bar->addWidget(apart);
  bar->addSpacing(bar->spacing());
  bar->addWidget(leads_box_);
  area_button_ = new QPushButton(QString::fromUtf8(kMsgArea), this);
  area_button_->setCheckable(true);
  area_button_->setToolTip(QString::fromUtf8(kMsgAreaTip));
  // In area mode the canvas reports a drawn rectangle through area_drawn, handled by choose_area.
  connect(area_button_, &QPushButton::toggled, canvas_, &PreviewCanvas::set_area_mode);
  clear_button_ = new QPushButton(QString::fromUtf8(kMsgClearChoice), this);
  clear_button_->setToolTip(QString::fromUtf8(kMsgClearChoiceTip));
  clear_button_->setEnabled(false);
  connect(clear_button_, &QPushButton::clicked, this, &PreviewWindow::clear_choice);
  find_edit_ = new QLineEdit(this);
  find_edit_->setPlaceholderText(QString::fromUtf8(kMsgFind));
  find_edit_->setToolTip(QString::fromUtf8(kMsgFindTip));
  replace_edit_ = new QLineEdit(this);
  replace_edit_->setPlaceholderText(QString::fromUtf8(kMsgReplaceWith));
  replace_edit_->setToolTip(QString::fromUtf8(kMsgReplaceWithTip));
  for (QLineEdit* edit : {find_edit_, replace_edit_}) {
    // Each keystroke in find or replace replans at once.
    connect(edit, &QLineEdit::textChanged, this, [this] { show_new_choice(); });
  }
  bar->addStretch(1);
  // On a row of their own, with the choice of the picture and the progress
  // bar: the bar above is as wide as the window may be beside Form1 on a
  // small screen.
  auto* choice_bar = new QHBoxLayout;
  choice_bar->addWidget(area_button_);
  choice_bar->addWidget(clear_button_);
  choice_bar->addWidget(new QLabel(QString::fromUtf8(kMsgFind), this));
  choice_bar->addWidget(find_edit_);
  choice_bar->addWidget(new QLabel(QString::fromUtf8(kMsgReplaceWith), this));
  choice_bar->addWidget(replace_edit_);
  choice_bar->addWidget(picture_choice_);
  choice_bar->addWidget(progress_, 1);
  // Keeps the buttons together at the left while the progress bar is hidden.
  choice_bar->addStretch(0);
  layers_ = new LayerPanel(this);
  layers_->show_kinds(types_);
  connect(layers_, &LayerPanel::layer_chosen, this, &PreviewWindow::layer_chosen);
  // The picture above, the layers below: beside Form1 on a small screen
  // the window has more height to give than width.
  auto* splitter = new QSplitter(Qt::Vertical, this);
  splitter->addWidget(canvas_);
  splitter->addWidget(layers_);
  // The picture gets three parts of the height for the layers' one.
  splitter->setStretchFactor(0, 3);
  splitter->setStretchFactor(1, 1);
  splitter->setChildrenCollapsible(false);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addLayout(choice_bar);
  layout->addWidget(splitter, 1);
  layout->addWidget(status_);
  // In the picture's lower left corner, so that the status area below has
  // the window's whole width.
  cursor_ = new QLabel(canvas_);
  // A child of the canvas, laid over it. Mouse events pass through to the canvas beneath.
  cursor_->setStyleSheet(QStringLiteral("background: #303030; color: #f0f0f0; padding: 2px;"));
  cursor_->setAttribute(Qt::WA_TransparentForMouseEvents);
  cursor_->setVisible(false);
  // Shown by show_status while the request is refused yet an earlier plan is still drawn.
  stale_mark_ = new QLabel(QString::fromUtf8(kMsgLastValidPicture), canvas_);
  stale_mark_->setObjectName(QStringLiteral("stale_mark"));
  stale_mark_->setStyleSheet(QStringLiteral("background: #303030; color: #ffd060; border: 1px solid #ffd060; padding: 3px;"));
  stale_mark_->move(6, 6);
  stale_mark_->adjustSize();
  stale_mark_->setVisible(false);
  text_info_ = new QLabel(canvas_);
  text_info_->setStyleSheet(QStringLiteral("background: #303030; color: #f0f0f0; border: 1px solid #ff3ec8; padding: 3px;"));
  text_info_->setAttribute(Qt::WA_TransparentForMouseEvents);
  text_info_->setVisible(false);
  connect(canvas_, &PreviewCanvas::cursor_moved, this, &PreviewWindow::point_at);
  connect(canvas_, &PreviewCanvas::cursor_left, this, [this] {
    cursor_->clear();
    cursor_->setVisible(false);
    text_info_->setVisible(false);
  });
  connect(canvas_, &PreviewCanvas::shown_changed, text_info_, &QWidget::hide);
  connect(canvas_, &PreviewCanvas::area_drawn, this, &PreviewWindow::choose_area);
  connect(canvas_, &PreviewCanvas::clicked, this, &PreviewWindow::toggle_pick);
  connect(fit_button_, &QPushButton::clicked, canvas_, &PreviewCanvas::fit);
  connect(&progress_timer_, &QTimer::timeout, this, &PreviewWindow::show_progress);
  resize(720, 660);
}

PreviewWindow::~PreviewWindow() = default;

// Copies the current request, kinds and serial into the reading, so finish_load can tell whether
// the plan made in the background still fits.
void PreviewWindow::load(const QString& file) {
  auto reading = std::make_shared<DrawingReading>();
  const QFileInfo info(file);
  reading->file = file;
  // At least 1, so show_progress never divides by zero for an empty file.
  reading->file_size = static_cast<std::uint64_t>(std::max<qint64>(info.size(), 1));
  reading->has_param = has_param_;
  reading->param = param_;
  reading->types = types_;
  reading->request_serial = request_serial_;
  loader_.start(reading, [this](DrawingReading& done) { finish_load(done); });
  setWindowTitle(info.fileName());
  forget_drawing();
  progress_->setValue(0);
  progress_->setVisible(true);
  // Progress is polled every 100 ms until finish_load stops it.
  progress_timer_.start(100);
  show_status();
}

// Drops everything tied to the drawing shown. A held choice bumps the serial, since a plan made
// with it no longer applies.
void PreviewWindow::forget_drawing() {
  geometry_.reset();
  shown_file_.clear();
  load_error_.clear();
  if (!choice_.empty()) {
    choice_ = TextChoice();
    ++request_serial_;
  }
  clear_button_->setEnabled(false);
  plan_ = TextPlan();
  seen_ = ChangesSeen();
  canvas_->set_drawing(nullptr, DrawingIndex(), nullptr);
  picture_indexes_.clear();
  list_pictures();
  layers_->set_layers({});
  conversion_.clear();
  text_info_->setVisible(false);
}

void PreviewWindow::show_progress() {
  const DrawingReading* reading = loader_.current();
  if (reading == nullptr) return;
  // For example, 250 of 1000 bytes gives 250. The min keeps it at 1000 if bytes_read passes the
  // size.
  progress_->setValue(static_cast<int>(
      std::min<std::uint64_t>(reading->bytes_read * kProgressSteps / reading->file_size, kProgressSteps)));
}

// On failure only load_error_ is set; the drawing stays forgotten from load.
void PreviewWindow::finish_load(DrawingReading& reading) {
  progress_timer_.stop();
  progress_->setVisible(false);
  load_error_ = reading.status.ok() ? std::string() : reading.status.message();
  if (reading.status.ok()) {
    geometry_ = reading.geometry;
    shown_file_ = reading.file;
    // The background plan is used only if it was made and no plan input changed meanwhile.
    // Otherwise the current request, kinds and choice are planned again.
    if (reading.planned && reading.request_serial == request_serial_) {
      plan_ = std::move(reading.plan);
    } else {
      replan();
    }
    // The canvas keeps a pointer to plan_, which later replans refill in place.
    canvas_->set_drawing(geometry_, std::move(reading.index), &plan_);
    picture_indexes_ = std::move(reading.picture_indexes);
    list_pictures();
    layers_->set_layers(reading.layers);
    layers_->highlight(from_library(layer_));
  }
  // A report of an earlier conversion no longer describes the drawing just read.
  conversion_.clear();
  show_status();
  emit loaded();
}

void PreviewWindow::set_field_captions(const QString& move_x, const QString& move_y, const QString& height) {
  captions_[0] = move_x;
  captions_[1] = move_y;
  captions_[2] = height;
}

// Reads the request entered. wrong_numbers and height_note see it as entered, not the copy with a
// placeholder output.
void PreviewWindow::set_request(const EnteredRequest& request) {
  EnteredRequest checked_request = request;
  if (checked_request.output.empty()) checked_request.output = kNoOutputYet;
  const Status checked = check_request(checked_request, window_number_format(), &param_);
  request_error_ = checked.message();
  wrong_numbers_ = wrong_numbers(request);
  height_note_ = height_note(request);
  output_ = from_library(request.output);
  layer_ = request.layer;
  layers_->highlight(from_library(layer_));
  conversion_.clear();
  types_note_.clear();
  // Another input than the drawing shown: the choice was made in that one.
  const bool choice_gone = !choice_.empty() && from_library(request.input) != shown_file_;
  if (choice_gone) {
    choice_ = TextChoice();
    clear_button_->setEnabled(false);
  }
  // A refused request replans only when its input dropped the choice. Otherwise the last valid
  // plan stays shown.
  if (checked.ok() || choice_gone) {
    has_param_ = has_param_ || checked.ok();
    ++request_serial_;
    replan();
    canvas_->set_plan(&plan_);
    list_pictures();
  }
  show_status();
}

// captions_ holds move x, move y and height, in the order of texts, as set_field_captions stores
// them.
QStringList PreviewWindow::wrong_numbers(const EnteredRequest& request) const {
  const std::string* const texts[] = {&request.move_x, &request.move_y, &request.height};
  QStringList wrong;
  for (std::size_t i = 0; i < std::size(texts); ++i) {
    if (is_Numeric(*texts[i], window_number_format())) continue;
    wrong << msg_not_a_number(captions_[i], from_library(*texts[i]));
  }
  return wrong;
}

// An unreadable height gets no note here (wrong_numbers words it); only zero or a negative value
// does.
QString PreviewWindow::height_note(const EnteredRequest& request) {
  const std::optional<double> height = read_entry(request.height, window_number_format());
  if (!height || *height > 0) return QString();
  return msg_height_not_positive(from_library(request.height), request.fixed_size);
}

// Names the backup when the output exists, else says the file is new.
QString PreviewWindow::output_note() const {
  if (output_.isEmpty()) return QString();
  return QFileInfo::exists(output_) ? msg_replaces_output(output_, backup_of(output_)) : msg_new_output(output_);
}

// No note when the layer is declared, nor when the plan changes some text on it anyway.
QString PreviewWindow::missing_layer_note() const {
  if (!geometry_ || declares_layer(*geometry_, layer_, "")) return QString();
  // A layer that is not in the table, yet holds text the request changes.
  for (EntityType type : kEntityTypes) {
    if (plan_.counts.changed(type) > 0) return QString();
  }
  return msg_no_such_layer(from_library(layer_));
}

// One pair, only when find is not empty; the replacement may be empty.
std::vector<TextReplacement> PreviewWindow::replacements() const {
  if (find_edit_->text().isEmpty()) return {};
  return {TextReplacement{find_edit_->text().toStdString(), replace_edit_->text().toStdString()}};
}

// The error is cleared first, so an early return never leaves an old one. Without a drawing or a
// passed request, plan_ stays as it is.
void PreviewWindow::replan() {
  replace_error_.clear();
  if (!geometry_ || !has_param_) return;
  // Into the last plan, reusing its memory; a plan that fails leaves it, or
  // stops at a replaced text the drawing cannot hold, which is said.
  const Status planned = plan_text_changes(*geometry_, param_, types_, "", &plan_, choice_, replacements());
  if (!planned.ok()) replace_error_ = planned.message();
}

// Rebuilds the kinds from all boxes, not only the toggled one.
void PreviewWindow::choose_types(QCheckBox* box) {
  EntityTypes chosen = EntityTypes::none();
  for (EntityType type : kEntityTypes) {
    if (type_box(type)->isChecked()) chosen.add(type);
  }
  // A conversion changes some kind: the last box ticked stays ticked.
  if (chosen.empty()) {
    // Re-ticking emits toggled again. That call finds the kind ticked and applies it, so this one
    // just returns.
    box->setChecked(true);
    return;
  }
  types_ = chosen;
  layers_->show_kinds(types_);
  show_new_choice();
}

// Picture 0 is always listed; another is listed only with changes, or while it is the current one
// and a choice is held. With changes seen as 5, 0, 3, the entries are pictures 0 and 2.
void PreviewWindow::list_pictures() {
  seen_ = geometry_ ? count_changes_seen(*geometry_, plan_) : ChangesSeen();
  const QSignalBlocker blocker(picture_choice_);
  picture_choice_->clear();
  for (std::size_t i = 0; i < seen_.by_picture.size(); ++i) {
    // The layout shown stays while a choice is made in it.
    const bool kept = i == canvas_->picture() && !choice_.empty();
    if (i > 0 && seen_.by_picture[i] == 0 && !kept) continue;
    // Picture 0 has no name.
    const QString name = i == 0 ? QString() : from_library(std::string(geometry_->picture_name(i)));
    const QString entry = msg_picture_choice(name, seen_.by_picture[i]);
    picture_choice_->addItem(entry, QVariant::fromValue<qulonglong>(i));
    picture_choice_->setItemData(picture_choice_->count() - 1, entry, Qt::ToolTipRole);
    if (i == canvas_->picture()) picture_choice_->setCurrentIndex(picture_choice_->count() - 1);
  }
  picture_choice_->updateGeometry();  // its width follows its entries
  // Hidden when there is only picture 0.
  picture_choice_->setVisible(picture_choice_->count() > 1);
  // If the current picture dropped out of the list, the canvas falls back to picture 0 with no
  // index.
  if (picture_choice_->currentIndex() < 0 || picture_choice_->currentData().toULongLong() != canvas_->picture()) {
    picture_choice_->setCurrentIndex(0);
    canvas_->show_picture(0, nullptr);
  }
}

// Entry -1 arrives when the box empties. Pictures beyond picture_indexes_ (empty before a load)
// are ignored.
void PreviewWindow::choose_picture(int entry) {
  if (entry < 0) return;
  const auto picture = static_cast<std::size_t>(picture_choice_->itemData(entry).toULongLong());
  if (picture < picture_indexes_.size()) canvas_->show_picture(picture, picture_indexes_[picture]);
}

// A backup line is added only when the conversion kept one.
void PreviewWindow::show_conversion(const ConversionCounts& counts, EntityTypes types, const QString& output) {
  conversion_ = QStringList{from_library(msg_converted(counts, types)), msg_written(output)};
  if (!counts.backup.empty()) conversion_ << from_library(msg_backup_kept(counts.backup));
  show_status();
}

// Counts are exact only for the file shown, with a passed request, and when no chosen kind has
// uncounted texts; otherwise null.
const ConversionCounts* PreviewWindow::planned_counts(const QString& input) const {
  if (!geometry_ || !has_param_ || !request_error_.empty() || input != shown_file_) return nullptr;
  for (EntityType type : kEntityTypes) {
    if (types_.has(type) && plan_.uncounted.total(type) > 0) return nullptr;
  }
  return &plan_.counts;
}

// Notes on kinds other than TEXT and on a held choice. set_request and show_new_choice clear them.
void PreviewWindow::ask_to_check() {
  QStringList others;
  for (EntityType type : kEntityTypes) {
    if (type != EntityType::kText && types_.has(type)) others << type_box(type)->text();
  }
  QStringList notes;
  if (!others.isEmpty()) notes << msg_confirm_kinds(others);
  if (!choice_.empty()) notes << QString::fromUtf8(kMsgConfirmChoice);
  types_note_ = notes;
  show_status();
}

void PreviewWindow::choose_area(Vec2 a, Vec2 b) {
  TextChoice choice = choice_;
  // The area is taken in the layout of the picture shown.
  choice.set_area(make_area(a.x, a.y, b.x, b.y, canvas_->picture_layout(canvas_->picture())));
  set_choice(choice);
}

// Clicking a picked text unpicks it. binary_search relies on places() being sorted.
void PreviewWindow::toggle_pick(QPointF pixel) {
  const std::optional<PickedText> picked = canvas_->text_under(pixel);
  if (!picked) return;
  const TextMarks marks = text_marks(*geometry_, picked->entity);
  TextChoice choice = choice_;
  const bool picked_before = std::binary_search(choice.places().begin(), choice.places().end(), marks.place);
  if (picked_before) {
    choice.unpick_place(marks.place);
  } else {
    choice.pick_place(marks.place);
  }
  set_choice(choice);
}

void PreviewWindow::clear_choice() {
  if (!choice_.empty()) set_choice(TextChoice());
}

// Ignored without a drawing or while one is read, so a choice never belongs to a drawing being
// replaced.
void PreviewWindow::set_choice(const TextChoice& choice) {
  if (!geometry_ || loading()) return;
  choice_ = choice;
  clear_button_->setEnabled(!choice_.empty());
  show_new_choice();
}

void PreviewWindow::show_new_choice() {
  ++request_serial_;
  conversion_.clear();
  types_note_.clear();
  replan();
  canvas_->set_plan(&plan_);
  list_pictures();
  show_status();
}

// Places are 1-based indexes into texts and plan_.changed. Counts picks of a ticked kind the plan
// leaves unchanged, such as those off the request's layer.
std::size_t PreviewWindow::picks_not_on_layer() const {
  std::size_t count = 0;
  for (std::size_t place : choice_.places()) {
    const std::size_t i = place - 1;
    if (i < plan_.changed.size() && types_.has(geometry_->texts[i].type) && !plan_.changed[i]) ++count;
  }
  return count;
}

// The layout name comes from the picture whose layout matches the area. Picture 0 is not searched,
// so an area there has no name. Decimals follow the extents.
QString PreviewWindow::choice_note() const {
  if (choice_.empty() || !geometry_) return QString();
  QString layout;
  if (choice_.has_area()) {
    for (std::size_t i = 1; i < geometry_->pictures(); ++i) {
      if (canvas_->picture_layout(i) == choice_.area().layout) layout = from_library(std::string(geometry_->picture_name(i)));
    }
  }
  return msg_choice(choice_, layout, decimals_for(canvas_->extents()));
}

namespace {

std::vector<std::string> library_lines(const QStringList& texts) {
  std::vector<std::string> converted;
  for (const QString& text : texts) converted.push_back(to_library(text));
  return converted;
}

}  // namespace

// Gathers every fact in UTF-8 and lets status_lines choose and order them.
void PreviewWindow::show_status() {
  stale_mark_->setVisible(!request_error_.empty() && has_param_);
  StatusFacts facts;
  facts.reading = loading();
  facts.load_error = load_error_;
  facts.request_error = request_error_;
  facts.wrong_numbers = library_lines(wrong_numbers_);
  facts.to_check = library_lines(types_note_);
  facts.chosen = !choice_.empty();
  facts.choice = to_library(choice_note());
  facts.conversion = library_lines(conversion_);
  // Plan lines exist only after a drawing is read and some request has passed.
  if (geometry_ && has_param_) {
    facts.plan = plan_lines(*geometry_, plan_, seen_, param_, types_, planned_counts(shown_file_), picks_not_on_layer(),
                            replace_error_);
  }
  facts.missing_layer = to_library(missing_layer_note());
  facts.height = to_library(height_note_);
  facts.output = to_library(output_note());
  if (geometry_) facts.drawing_notes = geometry_->notes;
  QStringList lines;
  for (const std::string& line : status_lines(facts)) lines << from_library(line);
  status_->set_lines(lines);
}

QString PreviewWindow::status_text() const { return status_->text(); }

QWidget* PreviewWindow::status_area() const { return status_; }

QString PreviewWindow::cursor_text() const { return cursor_->text(); }

// Shows the world point under the cursor bottom-left, and the text under it, if any, beside the
// cursor.
void PreviewWindow::point_at(QPointF pixel) {
  if (!geometry_) return;
  // As many decimals as tell one pixel from the next.
  const double pixel_size = 1 / canvas_->scale();
  // At 20 pixels a unit, a pixel is 0.05: -log10 gives 1.3, rounded up to 2 decimals, kept within
  // 0 to 10.
  const int decimals = static_cast<int>(std::clamp(std::ceil(-std::log10(pixel_size)), 0.0, 10.0));
  cursor_->setText(msg_cursor_at(canvas_->to_world(pixel), decimals));
  cursor_->adjustSize();
  cursor_->move(0, canvas_->height() - cursor_->height());
  cursor_->setVisible(true);
  const std::optional<PickedText> picked = canvas_->text_under(pixel);
  if (picked) {
    show_text_info(*picked, pixel);
  } else {
    text_info_->setVisible(false);
  }
}

// The numbers after the change are given only for a text the plan changes, with the replaced text
// added when it was replaced.
void PreviewWindow::show_text_info(const PickedText& picked, QPointF pixel) {
  const TextEntity& entity = geometry_->texts[picked.entity];
  const bool changed = picked.entity < plan_.changed.size() && plan_.changed[picked.entity];
  std::optional<TextNumbers> after;
  if (changed) after = TextNumbers{plan_.fields[picked.entity].insert, plan_.fields[picked.entity].height};
  const std::string_view type = entity_type_name(entity.type);
  QString info = msg_text_info(QString::fromLatin1(type.data(), static_cast<qsizetype>(type.size())),
                               from_library(text_layer_name(*geometry_, picked.entity, "")),
                               TextNumbers{entity.fields.insert, entity.fields.height}, after);
  if (changed && plan_.replaced[picked.entity]) {
    info += msg_text_replaced(from_library(plan_.original_text[picked.entity]),
                              from_library(plan_.replaced_text[picked.entity]));
  }
  text_info_->setText(info);
  text_info_->adjustSize();
  // Below and to the right of the cursor, or where the canvas has room.
  constexpr int kAway = 16;
  QPoint at = pixel.toPoint() + QPoint(kAway, kAway);
  // Flips left or up when the label would pass the canvas edge, then clamps at 0.
  if (at.x() + text_info_->width() > canvas_->width()) at.rx() = pixel.toPoint().x() - kAway - text_info_->width();
  if (at.y() + text_info_->height() > canvas_->height()) at.ry() = pixel.toPoint().y() - kAway - text_info_->height();
  text_info_->move(std::max(at.x(), 0), std::max(at.y(), 0));
  text_info_->setVisible(true);
  text_info_->raise();
}

// Kept beside Form1's settings (the application's name and organisation).
bool PreviewWindow::closed_by_user() { return QSettings().value(QLatin1String(kClosedKey), false).toBool(); }

void PreviewWindow::remember_closed(bool closed) { QSettings().setValue(QLatin1String(kClosedKey), closed); }

// Records that the user closed the window, and drops any choice.
void PreviewWindow::closeEvent(QCloseEvent* event) {
  remember_closed(true);
  // No choice is kept out of sight.
  clear_choice();
  QWidget::closeEvent(event);
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
  // F and Home fit the drawing, and Esc clears the choice; other keys go to QWidget.
  if (event->key() == Qt::Key_F || event->key() == Qt::Key_Home) {
    canvas_->fit();
    return;
  }
  if (event->key() == Qt::Key_Escape) {
    clear_choice();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace dumol
