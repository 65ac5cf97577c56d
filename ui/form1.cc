#include "ui/form1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QTreeView>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "dxf/scan_layer.h"
#include "dxf/trn_dxf.h"
#include "platform/output_file.h"
#include "ui/drawing_drop.h"
#include "ui/faces.h"
#include "ui/library_text.h"
#include "ui/layer_panel.h"
#include "ui/messages.h"
#include "ui/preview_window.h"
#include "ui/twips.h"
#include "ui/window_locale.h"

namespace dumol {
namespace {

// The client area, in twips.
constexpr double kFormWidth = 4380;
constexpr double kFormHeight = 3945;
// A 9-point font: the sizes of the window were made for it.
constexpr double kFontHeight = 180;

// The file types in Qt's form, "display text(pattern)". On Windows, where
// the list comes from, "*.*" is every file, names without a dot included;
// Qt spells that "*".
QStringList name_filters(const QString& file_types) {
  const QStringList parts = file_types.split(QLatin1Char('|'));
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    const QString& pattern = parts[i + 1];
    QString display = parts[i];
    const QString bracketed = QLatin1Char('(') + pattern + QLatin1Char(')');
    if (display.endsWith(bracketed)) display.chop(bracketed.size());
    const QString qt_pattern = pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern;
    filters << display + QLatin1Char('(') + qt_pattern + QLatin1Char(')');
  }
  return filters;
}

QFont window_font() {
  QFont font(window_faces());
  font.setPixelSize(pixels_of_twips(kFontHeight));
  return font;
}

template <typename Control>
Control* new_control(QWidget* form, const char* name) {
  auto* control = new Control(form);
  control->setObjectName(QLatin1String(name));
  return control;
}

QLabel* new_label(QWidget* form, const char* name, const QString& caption, double left, double top) {
  auto* label = new_control<QLabel>(form, name);
  label->setText(caption);
  place_twips_self_sized(*label, left, top);
  return label;
}

QLineEdit* new_text_box(QWidget* form, const char* name, const QString& text, const QRectF& place) {
  auto* box = new_control<QLineEdit>(form, name);
  box->setText(text);
  place_twips(*box, place);
  return box;
}

template <typename Button>
Button* new_button(QWidget* form, const char* name, const QString& caption, const QRectF& place) {
  auto* button = new_control<Button>(form, name);
  button->setText(caption);
  place_twips(*button, place);
  return button;
}

// Enter in the file dialog's name box, while the completer lists matching
// names, closes the dialog but not the list: the completer hides its list
// after a key only when the box has lost the focus, and a box in a dialog
// that has just closed still has it. Left open, the list would cover Form1
// and swallow the next click. No other popup can be open when a modal dialog
// has just closed.
void hide_popup_left_open() {
  if (QWidget* popup = QApplication::activePopupWidget()) popup->hide();
}

// Where the size the user last gave the file dialog is kept between runs.
constexpr char kCdgSizeKey[] = "file_dialog/size";

// In the file dialog's detail view, the name takes the width the dialog
// leaves it, and the size, type and date columns are as wide as their texts,
// so that none of them is cut in the middle however wide the dialog is made.
// Qt's own first widths are made for short English texts and stay put.
void fit_detail_columns(QFileDialog& dialog) {
  auto* details = dialog.findChild<QTreeView*>();
  if (!details) return;
  QHeaderView* header = details->header();
  header->setSectionResizeMode(QHeaderView::ResizeToContents);
  header->setSectionResizeMode(0, QHeaderView::Stretch);
}

// The size the file dialog opens with: the one the user last gave it, else
// one that shows a usual file name of some 40 characters whole, with its
// size, type and date beside it and the places list on the left (some 120
// average characters across), and some 15 files (36 lines down); never
// larger than the screen.
QSize cdg_size(const QFileDialog& dialog, const QScreen& screen) {
  QSize size = QSettings().value(QLatin1String(kCdgSizeKey)).toSize();
  if (!size.isValid()) {
    const QFontMetrics metrics(dialog.font());
    size = QSize(120 * metrics.averageCharWidth(), 36 * metrics.height()).expandedTo(dialog.sizeHint());
  }
  return size.boundedTo(screen.availableGeometry().size());
}

// The wait cursor, while the window does not respond because a file is read
// or written.
class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

QString absolute(const QString& file) { return QFileInfo(file).absoluteFilePath(); }

// A name for an output beside `input` that no file has yet: NAME_out.dxf,
// else NAME_out2.dxf, NAME_out3.dxf, ...
QString unused_name_beside(const QString& input) {
  const QFileInfo info(input);
  const QString stem = info.dir().filePath(info.completeBaseName() + QStringLiteral("_out"));
  const QString suffix = QLatin1Char('.') + (info.suffix().isEmpty() ? QStringLiteral("dxf") : info.suffix());
  QString name = stem + suffix;
  for (int n = 2; QFileInfo::exists(name); ++n) name = stem + QString::number(n) + suffix;
  return name;
}

// The layer box's list opens as wide as its longest name, so that long
// names that differ only at their ends (those of external references) are
// told apart; never wider than the screen, where a name is shortened in
// the middle.
void fit_drop_down(QComboBox& box) {
  QAbstractItemView* list = box.view();
  list->setTextElideMode(Qt::ElideMiddle);
  const int widest =
      list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width() + 2 * list->frameWidth();
  list->setMinimumWidth(std::min(widest, box.screen()->availableGeometry().width()));
}

// The frame around `window`, which is shown.
QMargins frame_margins(const QWidget& window) {
  const QRect inner = window.geometry(), outer = window.frameGeometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                  outer.bottom() - inner.bottom());
}

}  // namespace

void place_beside(QWidget& window, const QRect& frame, const QMargins& margins, const QRect& screen) {
  constexpr int kGap = 8;
  const int room_right = screen.right() - frame.right() - kGap, room_left = frame.left() - kGap - screen.left();
  const int extra = margins.left() + margins.right();
  const int width = std::min(window.width(), std::max(room_right, room_left) - extra);
  const int height = std::min(window.height(), screen.height() - 2 * kGap - margins.top() - margins.bottom());
  window.resize(std::max(width, window.minimumSizeHint().width()), std::max(height, window.minimumSizeHint().height()));
  const QSize outer = window.size().grownBy(margins);
  window.move(room_right >= room_left ? frame.right() + kGap : frame.left() - kGap - outer.width(),
              std::max(screen.top(), std::min(frame.top(), screen.bottom() - kGap - outer.height())));
}

Form1::Form1(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Form1"));
  setWindowTitle(QStringLiteral("dumol"));
  setFont(window_font());
  setFixedSize(pixels_of_twips(kFormWidth), pixels_of_twips(kFormHeight));
  create_controls();
  set_focus_order();
  centre_on_screen();
  line_up_labels();
}

Form1::~Form1() {
  if (scan_) QGuiApplication::restoreOverrideCursor();
}

void Form1::create_controls() {
  lbl_Input = new_label(this, "lbl_Input", QString::fromUtf8(kMsgInputCaption), 120, 120);
  txt_Input = new_text_box(this, "txt_Input", QString(), QRectF(120, 360, 3375, 375));
  cmd_Br = new_button<QPushButton>(this, "cmd_Br", QString::fromUtf8(kMsgBrowse), QRectF(3600, 360, 735, 375));
  lbl_Oname = new_label(this, "lbl_Oname", QString::fromUtf8(kMsgOutputCaption), 120, 840);
  txt_Oname = new_text_box(this, "txt_Oname", QString(), QRectF(120, 1080, 3375, 375));
  cmd_Obr = new_button<QPushButton>(this, "cmd_Obr", QString::fromUtf8(kMsgBrowse), QRectF(3600, 1080, 735, 375));
  lbl_Att = new_label(this, "lbl_Att", QString::fromUtf8(kMsgLayerCaption), 240, 1800);
  cmb_Layer = new_control<QComboBox>(this, "cmb_Layer");
  cmb_Layer->setEditable(true);
  // Only a layer scan fills the list; a name typed into the box stays text.
  cmb_Layer->setInsertPolicy(QComboBox::NoInsert);
  // The box is as high as its font makes it.
  place_twips(*cmb_Layer, QRectF(1200, 1800, 2535, twips_of_pixels(cmb_Layer->sizeHint().height())));
  cmd_Layer =
      new_button<QPushButton>(this, "cmd_Layer", QString::fromUtf8(kMsgLayerCaption), QRectF(2880, 2160, 975, 375));
  cmd_Layer->setVisible(false);
  lbl_X = new_label(this, "lbl_X", QString::fromUtf8(kMsgMoveXCaption), 240, 2400);
  txt_X = new_text_box(this, "txt_X", QStringLiteral("0"), QRectF(1200, 2280, 1215, 375));
  Check1 = new_button<QCheckBox>(this, "Check1", QString::fromUtf8(kMsgFixedSize), QRectF(2880, 2520, 1215, 495));
  lbl_Y = new_label(this, "lbl_Y", QString::fromUtf8(kMsgMoveYCaption), 240, 3000);
  txt_Y = new_text_box(this, "txt_Y", QStringLiteral("0"), QRectF(1200, 2880, 1215, 375));
  cmd_Trn = new_button<QPushButton>(this, "cmd_Trn", QString::fromUtf8(kMsgConvert), QRectF(2880, 3240, 1215, 495));
  lbl_strH = new_label(this, "lbl_strH", QString::fromUtf8(kMsgHeightCaption), 240, 3600);
  txt_StrH = new_text_box(this, "txt_StrH", QStringLiteral("1"), QRectF(1200, 3480, 1215, 375));

  Cdg = new_control<QFileDialog>(this, "Cdg");
  Cdg->setOption(QFileDialog::DontUseNativeDialog);
  fit_detail_columns(*Cdg);
  Cdg->resize(cdg_size(*Cdg, *screen()));

  connect(cmd_Br, &QPushButton::clicked, this, &Form1::cmd_Br_Click);
  connect(cmd_Obr, &QPushButton::clicked, this, &Form1::cmd_Obr_Click);
  connect(cmd_Layer, &QPushButton::clicked, this, &Form1::cmd_Layer_Click);
  connect(cmd_Trn, &QPushButton::clicked, this, &Form1::cmd_Trn_Click);

  // Every edit of the request redraws the preview and renews its status line.
  for (QLineEdit* box : {txt_X, txt_Y, txt_StrH}) connect(box, &QLineEdit::textChanged, this, &Form1::update_preview);
  for (QLineEdit* box : {txt_Input, txt_Oname}) connect(box, &QLineEdit::textChanged, this, &Form1::update_preview);
  connect(cmb_Layer, &QComboBox::editTextChanged, this, &Form1::update_preview);
  connect(Check1, &QCheckBox::toggled, this, &Form1::update_preview);
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_P), this), &QShortcut::activated, this, &Form1::show_preview);

  // A drawing dropped onto the window, or its preview, is chosen as 参照 chooses it.
  drop_ = new DrawingDrop(this);
  drop_->watch(this);
  connect(drop_, &DrawingDrop::dropped, this, &Form1::choose_input);
}

void Form1::set_focus_order() {
  QWidget* const order[] = {txt_Input, cmd_Br, txt_X, txt_Y, txt_StrH, txt_Oname, cmd_Obr, cmd_Trn, Check1, cmb_Layer};
  for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
  txt_Input->setFocus();
}

void Form1::centre_on_screen() {
  // The platform window is made now, so that the frame it gets (where the
  // platform knows it before the window is shown) counts in the outer size.
  create();
  const QRect screen_pixels = screen()->geometry();
  const QRectF screen_twips(twips_of_pixels(screen_pixels.x()), twips_of_pixels(screen_pixels.y()),
                            twips_of_pixels(screen_pixels.width()), twips_of_pixels(screen_pixels.height()));
  const QSize outer = frameGeometry().size();
  const QPointF corner =
      centred_twips(screen_twips, QSizeF(twips_of_pixels(outer.width()), twips_of_pixels(outer.height())));
  move(pixels_of_twips(corner.x()), pixels_of_twips(corner.y()));
}

void Form1::line_up_labels() {
  set_Lbl_cnt(*cmb_Layer, *lbl_Att);
  set_Lbl_cnt(*txt_X, *lbl_X);
  set_Lbl_cnt(*txt_Y, *lbl_Y);
  set_Lbl_cnt(*txt_StrH, *lbl_strH);
}

void Form1::set_Lbl_cnt(const QWidget& ctl_A, QWidget& ctl_B) {
  const double top_a = twips_top(ctl_A);
  const double height_a = twips_height(ctl_A);
  const double height_b = twips_height(ctl_B);
  set_twips_top(ctl_B, top_a + (height_a - height_b) / 2);
}

void Form1::cmd_Br_Click() {
  const QString name = show_cdg(QFileDialog::AcceptOpen, cdg_file_name_);
  if (!name.isEmpty()) choose_input(name);
}

void Form1::choose_input(const QString& name) {
  // The file dialog opens next in the drawing's folder, with its name.
  cdg_file_name_ = QFileInfo(name).absoluteFilePath();
  cdg_holds_input_ = true;
  txt_Input->setText(name);
  cmd_Layer_Click();
}

void Form1::cmd_Obr_Click() {
  // Never the input itself, which the conversion would refuse.
  const QString name =
      show_cdg(QFileDialog::AcceptSave, cdg_holds_input_ ? unused_name_beside(cdg_file_name_) : cdg_file_name_);
  if (!name.isEmpty()) txt_Oname->setText(name);
}

// What a layer scan is asked and what it finds; the window reads it once
// the scan's thread has ended.
struct Form1::LayerScan {
  QString input;
  std::string path;
  Status status;
  std::vector<std::string> names;
};

// The scan runs in the background, so that a drawing of hundreds of
// megabytes does not freeze the window. A scan of an earlier choice runs to
// its end, but what it finds is never shown: the list and the preview
// always belong to the input last chosen.
void Form1::cmd_Layer_Click() {
  // The busy cursor stays from the first choice to the end of the last scan.
  if (!scan_) QGuiApplication::setOverrideCursor(Qt::BusyCursor);
  // A conversion asked for during the scan of another input is not made.
  convert_after_scan_ = false;
  auto scan = std::make_shared<LayerScan>();
  scan->input = txt_Input->text();
  scan->path = to_library(scan->input);
  scan_ = scan;
  scans_.start([scan] { scan->status = scan_Layer(scan->path, &scan->names); }, this, [this, scan] {
    if (scan == scan_) finish_scan(*scan);
  });
}

void Form1::finish_scan(const LayerScan& scan) {
  scan_.reset();
  QGuiApplication::restoreOverrideCursor();
  const bool convert = std::exchange(convert_after_scan_, false);
  // Closed during the scan: nothing more to show.
  if (!isVisible()) return;
  if (!scan.status.ok()) {
    show_message(from_library(scan.status.message()));
    return;
  }
  fill_layer_list(scan.names);
  open_preview(scan.input);
  if (convert) cmd_Trn_Click();
}

void Form1::cmd_Trn_Click() {
  // Pressed while the layers of a new input are being scanned: the
  // conversion waits for the list, as it converts the layer the list shows.
  if (scanning()) {
    convert_after_scan_ = true;
    return;
  }
  TrnParam param;
  const Status checked = check_request(entered_request(), window_number_format(), &param);
  if (!checked.ok()) {
    show_message(from_library(checked.message()));
    return;
  }
  // The kinds of text entity to change are chosen in the preview, TEXT alone
  // without one. Kinds besides TEXT are converted only while they are in
  // view: else the preview is shown, saying so, and nothing is converted.
  // So is a choice of text by area or clicks, which the preview holds
  // while it is open.
  const EntityTypes types = preview_ != nullptr ? preview_->entity_types() : EntityTypes();
  const TextChoice choice = preview_ != nullptr ? preview_->text_choice() : TextChoice();
  const std::vector<TextReplacement> replacements =
      preview_ != nullptr ? preview_->replacements() : std::vector<TextReplacement>();
  if ((types != EntityTypes() || !choice.empty() || !replacements.empty()) && !preview_in_view()) {
    show_preview();
    preview_->ask_to_check();
    return;
  }
  if (!confirm_conversion(param, types)) return;
  Status status;
  ConversionCounts counts;
  {
    cmd_Trn->setEnabled(false);
    WaitCursor wait;
    status = trn_Dxf(param,
                     ConversionOptions{window_stamp_clock(), std::string(), types, /*keep_backup=*/true, choice,
                                       replacements},
                     &counts);
    cmd_Trn->setEnabled(true);
  }
  if (!status.ok()) {
    show_message(from_library(status.message()));
    return;
  }
  last_input_ = absolute(txt_Input->text());
  last_output_ = absolute(txt_Oname->text());
  if (preview_ != nullptr) preview_->show_conversion(counts, types, txt_Oname->text());
}

bool Form1::confirm_conversion(const TrnParam& param, EntityTypes types) {
  const ConversionCounts* counts = preview_ != nullptr ? preview_->planned_counts(txt_Input->text()) : nullptr;
  // Replacing text changes the texts wherever they stay.
  const bool replacing = preview_ != nullptr && !preview_->replacements().empty();
  const QString unchanged = replacing ? QString() : from_library(msg_changes_nothing(param, counts, types));
  if (!unchanged.isEmpty() && !ask(msg_confirm_unchanged(unchanged), QString::fromUtf8(kMsgWriteCopy))) return false;
  const QString output = txt_Oname->text();
  const bool written_last = absolute(output) == last_output_ && absolute(txt_Input->text()) == last_input_;
  if (!QFileInfo::exists(output) || written_last) return true;
  const QString backup = from_library(backup_name(to_library(output)));
  return ask(msg_confirm_replace(output, backup, QFileInfo::exists(backup)), QString::fromUtf8(kMsgReplace));
}

void Form1::open_preview(const QString& input) {
  const bool first = preview_ == nullptr;
  if (first) {
    preview_ = new PreviewWindow(this);
    preview_->set_field_captions(lbl_X->text(), lbl_Y->text(), lbl_strH->text());
    drop_->watch(preview_);
    connect(preview_, &PreviewWindow::layer_chosen, this, &Form1::choose_layer);
    // Not yet shown, the preview gets the frame Form1 has, so that it is
    // placed whole on the screen, frame included.
    place_beside(*preview_, frameGeometry(), frame_margins(*this), screen()->availableGeometry());
  }
  // The request first, so that the reading plans it too.
  update_preview();
  preview_->load(input);
  if (!first || !PreviewWindow::closed_by_user()) show_preview();
}

void Form1::show_preview() {
  if (preview_ == nullptr) return;
  PreviewWindow::remember_closed(false);
  // A minimised window stays so when shown.
  preview_->setWindowState(preview_->windowState() & ~Qt::WindowMinimized);
  preview_->show();
  preview_->raise();
}

bool Form1::preview_in_view() const {
  return preview_ != nullptr && preview_->isVisible() && !preview_->isMinimized();
}

void Form1::update_preview() {
  if (preview_ != nullptr) preview_->set_request(entered_request());
}

QString Form1::show_cdg(QFileDialog::AcceptMode mode, const QString& proposal) {
  Cdg->setNameFilters(name_filters(QString::fromUtf8(kMsgFileTypes)));
  Cdg->setDefaultSuffix(QStringLiteral("dxf"));
  Cdg->setAcceptMode(mode);
  Cdg->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  Cdg->selectFile(proposal);
  const int result = Cdg->exec();
  hide_popup_left_open();
  QSettings().setValue(QLatin1String(kCdgSizeKey), Cdg->size());
  // A cancelled dialog reports no name, and keeps the one it opened with.
  if (result != QDialog::Accepted) return QString();
  cdg_file_name_ = Cdg->selectedFiles().value(0);
  cdg_holds_input_ = false;
  return cdg_file_name_;
}

void Form1::choose_layer(const QString& name) {
  const int listed = cmb_Layer->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
  if (listed >= 0) cmb_Layer->setCurrentIndex(listed);
  cmb_Layer->setEditText(name);
}

void Form1::fill_layer_list(const std::vector<std::string>& names) {
  QStringList sorted;
  for (const std::string& name : names) sorted << from_library(name);
  std::stable_sort(sorted.begin(), sorted.end(), layer_order());
  cmb_Layer->clear();
  cmb_Layer->addItems(sorted);
  fit_drop_down(*cmb_Layer);
  cmb_Layer->setEditText(sorted.value(0));
}

EnteredRequest Form1::entered_request() const {
  EnteredRequest request;
  request.input = to_library(txt_Input->text());
  request.output = to_library(txt_Oname->text());
  request.layer = to_library(cmb_Layer->currentText());
  request.move_x = to_library(ascii_digits(txt_X->text()));
  request.move_y = to_library(ascii_digits(txt_Y->text()));
  request.height = to_library(ascii_digits(txt_StrH->text()));
  request.fixed_size = Check1->isChecked();
  return request;
}

void Form1::show_message(const QString& text) {
  QMessageBox box(QMessageBox::Warning, QStringLiteral("dumol"), text, QMessageBox::Ok, this);
  box.exec();
}

bool Form1::ask(const QString& text, const QString& go_on) {
  QMessageBox box(QMessageBox::Question, QStringLiteral("dumol"), text, QMessageBox::NoButton, this);
  QPushButton* yes = box.addButton(go_on, QMessageBox::AcceptRole);
  box.setDefaultButton(box.addButton(QString::fromUtf8(kMsgCancel), QMessageBox::RejectRole));
  box.exec();
  return box.clickedButton() == yes;
}

}  // namespace dumol
