// The window as its user meets it: controls and places, the file dialog,
// the message box and the conversion, driven by clicks and typing.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <string>
#include <vector>

#include "ui/form1.h"
#include "dxf/scan_layer.h"
#include "ui/library_text.h"
#include "ui/preview_window.h"
#include "ui/test_fonts.h"
#include "ui/test_settings.h"
#include "ui/test_wait.h"
#include "ui/twips.h"

#ifdef _WIN32
#include "tools/windows/ansi_code_page.h"
#endif

namespace dumol {
namespace {

using testing::kHangGuardMs;

// The four messages of the request checks.
const QString kNoInput = QStringLiteral("入力ファイル名がありません");
const QString kNoOutput = QStringLiteral("出力ファイル名がありませんん");
const QString kSameName = QStringLiteral("入力ファイル名と出力ファイル名が同じです。");
const QString kBadNumber = QStringLiteral("入力された数値が不正です。");

// A drawing declaring the layers WALL, 0, 壁 and DOOR (壁 in Shift-JIS, the
// code page a drawing without a header is read in), with one TEXT on 壁 and
// one on WALL.
const QByteArray kLayersHead =
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n 70\r\n4\r\n"
    "  0\r\nLAYER\r\n  2\r\nWALL\r\n 70\r\n0\r\n"
    "  0\r\nLAYER\r\n  2\r\n0\r\n 70\r\n0\r\n"
    "  0\r\nLAYER\r\n  2\r\n\x95\xc7\r\n 70\r\n0\r\n"
    "  0\r\nLAYER\r\n  2\r\nDOOR\r\n 70\r\n0\r\n"
    "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
const QByteArray kLayers = kLayersHead +
                           "  0\r\nTEXT\r\n  8\r\n\x95\xc7\r\n 10\r\n1.5\r\n 20\r\n2.0\r\n 40\r\n2.5\r\n  1\r\nA\r\n"
                           "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n1.0\r\n 20\r\n1.0\r\n 40\r\n1.0\r\n  1\r\nB\r\n"
                           "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
// The same after a move of 10, -5 and a height factor of 2 on 壁, with
// "<stamp>" where the comment's date and time stand.
const QByteArray kWallKanjiMoved = kLayersHead +
                                   "  0\r\nTEXT\r\n  8\r\n\x95\xc7\r\n 10\r\n 11.5 \r\n 20\r\n-3 \r\n 40\r\n 5 \r\n"
                                   "999\r\nChange by dumol <stamp>\r\n  1\r\nA\r\n"
                                   "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n 1 \r\n 20\r\n 1 \r\n 40\r\n 1 \r\n  1\r\nB\r\n"
                                   "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
// The same move on every layer.
const QByteArray kAllMoved = kLayersHead +
                             "  0\r\nTEXT\r\n  8\r\n\x95\xc7\r\n 10\r\n 11.5 \r\n 20\r\n-3 \r\n 40\r\n 5 \r\n"
                             "999\r\nChange by dumol <stamp>\r\n  1\r\nA\r\n"
                             "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n 11 \r\n 20\r\n-4 \r\n 40\r\n 2 \r\n"
                             "999\r\nChange by dumol <stamp>\r\n  1\r\nB\r\n"
                             "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
// The same move on every layer, of B alone: A's numbers written anew, no
// stamp.
const QByteArray kWallMoved = kLayersHead +
                              "  0\r\nTEXT\r\n  8\r\n\x95\xc7\r\n 10\r\n 1.5 \r\n 20\r\n 2 \r\n 40\r\n 2.5 \r\n  1\r\nA\r\n"
                              "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n 11 \r\n 20\r\n-4 \r\n 40\r\n 2 \r\n"
                              "999\r\nChange by dumol <stamp>\r\n  1\r\nB\r\n"
                              "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
// The same converted on layer 0, which has no TEXT: the TEXT entities'
// numbers written anew, no stamp.
const QByteArray kNoneMoved = kLayersHead +
                              "  0\r\nTEXT\r\n  8\r\n\x95\xc7\r\n 10\r\n 1.5 \r\n 20\r\n 2 \r\n 40\r\n 2.5 \r\n  1\r\nA\r\n"
                              "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n 1 \r\n 20\r\n 1 \r\n 40\r\n 1 \r\n  1\r\nB\r\n"
                              "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
// Cut off inside a layer entry: the layer scan fails.
const QByteArray kCutOff = "  0\r\nLAYER\r\n 70\r\n0\r\n";
// The stamp under a Japanese locale, such as "2026/12/13 14:41:15".
const char kJapaneseStamp[] = R"(\d{4}/\d{2}/\d{2} \d{1,2}:\d{2}:\d{2})";

// Does something to a modal dialog; false when it is not the dialog expected.
using Answer = std::function<bool(QWidget*)>;

// Answers, in order, each modal dialog that opens while it lives. A dialog
// beyond the answers, or of the wrong kind, is noted and rejected, so that a
// fault shows as a failure rather than a window waiting for ever.
class ModalAnswers : public QObject {
 public:
  explicit ModalAnswers(QList<Answer> answers) : answers_(std::move(answers)) {
    connect(&timer_, &QTimer::timeout, this, &ModalAnswers::look);
    timer_.start(10);
  }

  bool used_up() const { return answers_.isEmpty(); }

  // Empty when every answer was used and nothing else opened.
  QString problems() const {
    QString report = problems_;
    if (!answers_.isEmpty()) report += QStringLiteral("%1 dialog(s) never opened. ").arg(answers_.size());
    return report;
  }

 private:
  void look() {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<QDialog*>(modal);
    if (!dialog || answered_.contains(dialog)) return;
    answered_.insert(dialog);
    connect(
        dialog, &QDialog::finished, this, [this, dialog] { answered_.remove(dialog); }, Qt::SingleShotConnection);
    const Answer answer = answers_.isEmpty() ? Answer() : answers_.takeFirst();
    // Answered from the event loop, so that a dialog this answer opens in
    // turn is seen by the next look.
    QTimer::singleShot(0, dialog, [this, answer, dialog] {
      if (answer && answer(dialog)) return;
      problems_ += QStringLiteral("unexpected %1 \"%2\". ").arg(dialog->metaObject()->className(), describe(dialog));
      dialog->reject();
    });
  }

  static QString describe(QDialog* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    return box ? box->text() : dialog->windowTitle();
  }

  QList<Answer> answers_;
  QSet<QDialog*> answered_;
  QString problems_;
  QTimer timer_;
};

// What the file dialog showed when it opened.
struct DialogSeen {
  QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
  QString file_name;
  QStringList name_filters;
  QString default_suffix;
  QSize size;
  QString folder;
};

QLineEdit* file_name_box(QWidget* dialog) {
  return qobject_cast<QFileDialog*>(dialog) ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
}

// Notes what the file dialog shows, gives it `new_size` as a user dragging
// its corner does (keeps its size when `new_size` is invalid), types `name`
// into its name box (keeps what is there when `name` is null) and presses
// `key`.
Answer answer_file_dialog(const QString& name, Qt::Key key, DialogSeen* seen, const QSize& new_size = QSize()) {
  return [name, key, seen, new_size](QWidget* dialog) {
    QLineEdit* box = file_name_box(dialog);
    if (!box) return false;
    if (seen) {
      auto* file_dialog = qobject_cast<QFileDialog*>(dialog);
      *seen = DialogSeen{file_dialog->acceptMode(), box->text(), file_dialog->nameFilters(),
                         file_dialog->defaultSuffix(), dialog->size(), file_dialog->directory().absolutePath()};
    }
    if (new_size.isValid()) dialog->resize(new_size);
    if (!name.isNull()) box->setText(name);
    QTest::keyClick(box, key);
    return true;
  };
}

Answer type_file_name(const QString& name, DialogSeen* seen = nullptr) {
  return answer_file_dialog(name, Qt::Key_Return, seen);
}

Answer cancel_file_dialog(DialogSeen* seen = nullptr, const QSize& new_size = QSize()) {
  return answer_file_dialog(QString(), Qt::Key_Escape, seen, new_size);
}

// The widths the columns of the file dialog's detail view need to show the
// texts of their rows whole, and the widths they have.
struct ColumnsSeen {
  QList<int> needed;
  QList<int> given;
};

// Opens `folder`, which holds `files` files, in the file dialog, notes its
// detail columns once the files are listed and cancels the dialog.
Answer read_detail_columns(const QString& folder, int files, ColumnsSeen* seen) {
  return [folder, files, seen](QWidget* dialog) {
    auto* file_dialog = qobject_cast<QFileDialog*>(dialog);
    auto* details = dialog->findChild<QTreeView*>();
    if (!file_dialog || !details) return false;
    file_dialog->setDirectory(folder);
    // The folder is read, and the columns fitted, in the background.
    const bool listed = QTest::qWaitFor(
        [details, files] { return details->model()->rowCount(details->rootIndex()) == files; }, kHangGuardMs);
    const QAbstractItemView* view = details;
    const auto fitted = [details, view] {
      for (int column = 0; column < details->header()->count(); ++column) {
        if (view->sizeHintForColumn(column) > details->header()->sectionSize(column)) return false;
      }
      return true;
    };
    // The columns are fitted to the names later still: a fault leaves them
    // narrow, and the wait ends at the hang guard.
    static_cast<void>(listed && QTest::qWaitFor(fitted, kHangGuardMs));
    for (int column = 0; listed && column < details->header()->count(); ++column) {
      seen->needed << view->sizeHintForColumn(column);
      seen->given << details->header()->sectionSize(column);
    }
    file_dialog->reject();
    return true;
  };
}

// What a message box showed.
struct MessageSeen {
  QString title;
  QString text;
  int buttons = 0;
};

// Reads the message box and clicks its OK button.
Answer read_message(MessageSeen* seen) {
  return [seen](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box || !box->button(QMessageBox::Ok)) return false;
    *seen = MessageSeen{box->windowTitle(), box->text(), static_cast<int>(box->buttons().size())};
    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    return true;
  };
}

// Reads a question of the window's and clicks its answer `caption`.
Answer answer_question(const QString& caption, MessageSeen* seen) {
  return [caption, seen](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box) return false;
    for (QAbstractButton* button : box->buttons()) {
      if (button->text() != caption) continue;
      *seen = MessageSeen{box->windowTitle(), box->text(), static_cast<int>(box->buttons().size())};
      QTest::mouseClick(button, Qt::LeftButton);
      return true;
    }
    return false;
  };
}

// Answers Yes to a question, such as whether to replace an existing file.
Answer answer_yes() {
  return [](QWidget* dialog) {
    auto* box = qobject_cast<QMessageBox*>(dialog);
    if (!box || !box->button(QMessageBox::Yes)) return false;
    QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    return true;
  };
}

// Clicks `button` with the mouse and answers the dialogs the click opens,
// also those that open later (a message about a layer scan in the
// background); gives the problems ModalAnswers found.
QString click_answering(QAbstractButton* button, QList<Answer> answers) {
  ModalAnswers modal(std::move(answers));
  QTest::mouseClick(button, Qt::LeftButton);
  // Waited for up to the hang guard: a dialog that never opens shows in the problems.
  static_cast<void>(QTest::qWaitFor([&modal] { return modal.used_up(); }, kHangGuardMs));
  return modal.problems();
}

QString caption_of(const QWidget* control) {
  if (auto* label = qobject_cast<const QLabel*>(control)) return label->text();
  if (auto* box = qobject_cast<const QLineEdit*>(control)) return box->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(control)) return button->text();
  if (auto* combo = qobject_cast<const QComboBox*>(control)) return combo->currentText();
  return QString();
}

QStringList items_of(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

bool write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray read_file(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Whether `bytes` are `expected` with a date and time where it says
// "<stamp>". Bytes stand for themselves (Latin-1), whatever the code page.
bool matches_with_stamps(const QByteArray& bytes, const QByteArray& expected, const char* stamp) {
  QStringList parts = QString::fromLatin1(expected).split(QStringLiteral("<stamp>"));
  for (QString& part : parts) part = QRegularExpression::escape(part);
  const QRegularExpression pattern(QRegularExpression::anchoredPattern(parts.join(QLatin1String(stamp))));
  return pattern.match(QString::fromLatin1(bytes)).hasMatch();
}

QString engine_scan_message(const QString& path) {
  std::vector<std::string> names;
  return from_library(scan_Layer(to_library(path), &names).message());
}

}  // namespace

class Form1Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
#ifdef _WIN32
    QCOMPARE(from_library(ansi_code_page_mismatch()), QString());
#endif
    QCOMPARE(add_offscreen_fonts(), QString());
    QCoreApplication::setOrganizationName(QStringLiteral("dumol"));
    QCoreApplication::setApplicationName(QStringLiteral("dumol"));
  }
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    // The window's and Qt's file dialog settings go to a folder of the test's
    // own, fresh for each test, never to the user's.
    settings_dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(settings_dir_->isValid());
    keep_settings_in(settings_dir_->path());
    start();
  }
  void cleanup() {
    form_.reset();
    dir_.reset();
    settings_dir_.reset();
  }

  void controls_data();
  void controls();
  void window_at_start();
  void focus_order();
  void labels_lined_up_data();
  void labels_lined_up();
  void centred_corner_data();
  void centred_corner();
  void window_centred();
  void check_messages_data();
  void check_messages();
  void browse_fills_sorted_layer_list();
  void save_dialog_proposes_a_new_name_beside_the_input();
  void preview_leaves_controls_in_window();
  void drop_chooses_the_input();
  void conversion_from_window_data();
  void conversion_from_window();
  void replacing_a_file_asks_first();
  void an_unchanged_copy_is_asked_for();
  void chosen_texts_alone_are_converted_data();
  void chosen_texts_alone_are_converted();
  void failed_conversion_shows_message();
  void unwritable_output_shows_message();
  void failed_scan_keeps_layer_list_data();
  void failed_scan_keeps_layer_list();
  void cancel_changes_nothing();
  void earlier_scan_is_never_shown_data();
  void earlier_scan_is_never_shown();
  void conversion_waits_for_scan_data();
  void conversion_waits_for_scan();
  void closing_during_scan_shows_nothing();
  void completer_closes_with_dialog();
  void file_dialog_shows_names_and_details_whole();
  void file_dialog_keeps_its_size();
  void file_dialog_fits_the_screen();

 private:
  QString path(const QString& name) const { return dir_->filePath(name); }
  // Chooses `file` as the input through cmd_Br and its dialog. A message
  // from the layer scan fails the test rather than waiting for a click.
  void browse_input(const QString& file) {
    QCOMPARE(click_answering(form_->cmd_Br, {type_file_name(file)}), QString());
    ModalAnswers unexpected({});
    DUMOL_TRY_VERIFY(!form_->scanning());
    QCOMPARE(unexpected.problems(), QString());
  }
  // Waits until every layer scan has ended and the window has taken (or
  // dropped) what it found.
  void wait_for_scans() { DUMOL_TRY_VERIFY(form_->findChildren<QThread*>().isEmpty()); }

  // A new window, as when the program is started (again).
  void start() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get(), kHangGuardMs));
  }

  std::unique_ptr<QTemporaryDir> dir_;
  std::unique_ptr<QTemporaryDir> settings_dir_;
  std::unique_ptr<Form1> form_;
};

void Form1Test::controls_data() {
  QTest::addColumn<QString>("caption");
  QTest::addColumn<double>("left");
  QTest::addColumn<double>("top");  // -1: lined up with its control, tested below
  QTest::addColumn<double>("width");  // -1: the size of its caption
  QTest::addColumn<double>("height");  // -1: as its font makes it

  QTest::newRow("lbl_Input") << QStringLiteral("入力ファイル名") << 120. << 120. << -1. << -1.;
  QTest::newRow("txt_Input") << QString() << 120. << 360. << 3375. << 375.;
  QTest::newRow("cmd_Br") << QStringLiteral("参照") << 3600. << 360. << 735. << 375.;
  QTest::newRow("lbl_Oname") << QStringLiteral("出力ファイル名") << 120. << 840. << -1. << -1.;
  QTest::newRow("txt_Oname") << QString() << 120. << 1080. << 3375. << 375.;
  QTest::newRow("cmd_Obr") << QStringLiteral("参照") << 3600. << 1080. << 735. << 375.;
  QTest::newRow("lbl_Att") << QStringLiteral("画層名") << 240. << -1. << -1. << -1.;
  QTest::newRow("cmb_Layer") << QString() << 1200. << 1800. << 2535. << -1.;
  QTest::newRow("cmd_Layer") << QStringLiteral("画層名") << 2880. << 2160. << 975. << 375.;
  QTest::newRow("lbl_X") << QStringLiteral("移動距離\uFF38") << 240. << -1. << -1. << -1.;
  QTest::newRow("txt_X") << QStringLiteral("0") << 1200. << 2280. << 1215. << 375.;
  QTest::newRow("Check1") << QStringLiteral("指定サイズ") << 2880. << 2520. << 1215. << 495.;
  QTest::newRow("lbl_Y") << QStringLiteral("移動距離Y") << 240. << -1. << -1. << -1.;
  QTest::newRow("txt_Y") << QStringLiteral("0") << 1200. << 2880. << 1215. << 375.;
  QTest::newRow("cmd_Trn") << QStringLiteral("変換開始") << 2880. << 3240. << 1215. << 495.;
  QTest::newRow("lbl_strH") << QStringLiteral("大きさ") << 240. << -1. << -1. << -1.;
  QTest::newRow("txt_StrH") << QStringLiteral("1") << 1200. << 3480. << 1215. << 375.;
}

void Form1Test::controls() {
  QFETCH(QString, caption);
  QFETCH(double, left);
  QFETCH(double, top);
  QFETCH(double, width);
  QFETCH(double, height);
  const QWidget* control = form_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(control);
  QCOMPARE(caption_of(control), caption);

  const QRectF twips = twips_rect(*control);
  QCOMPARE(twips.left(), left);
  if (top >= 0) QCOMPARE(twips.top(), top);
  const QSize natural = control->sizeHint();
  QCOMPARE(twips.width(), width >= 0 ? width : twips_of_pixels(natural.width()));
  QCOMPARE(twips.height(), height >= 0 ? height : twips_of_pixels(natural.height()));
  // Placed where the twips say, 15 to a pixel.
  QCOMPARE(control->geometry(), QRect(pixels_of_twips(twips.left()), pixels_of_twips(twips.top()),
                                      pixels_of_twips(twips.width()), pixels_of_twips(twips.height())));
}

void Form1Test::window_at_start() {
  QCOMPARE(form_->windowTitle(), QStringLiteral("dumol"));
  QCOMPARE(form_->size(), QSize(292, 263));  // 4380 x 3945 twips
  QVERIFY(!form_->Check1->isChecked());
  QVERIFY(form_->cmb_Layer->isEditable());
  QCOMPARE(form_->cmb_Layer->count(), 0);
  QVERIFY(!form_->cmd_Layer->isVisible());
  QVERIFY(form_->cmd_Trn->isEnabled());
  QVERIFY(form_->Cdg->testOption(QFileDialog::DontUseNativeDialog));
  QCOMPARE(form_->Cdg->parent(), form_.get());
}

void Form1Test::focus_order() {
  form_->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(form_.get(), kHangGuardMs));
  QStringList order;
  for (int i = 0; i < 11; ++i) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    // The layer box's text field stands for the box.
    if (qobject_cast<QComboBox*>(focus->parentWidget())) focus = focus->parentWidget();
    order << focus->objectName();
    QTest::keyClick(focus, Qt::Key_Tab);
  }
  QCOMPARE(order, QStringList({"txt_Input", "cmd_Br", "txt_X", "txt_Y", "txt_StrH", "txt_Oname", "cmd_Obr", "cmd_Trn",
                               "Check1", "cmb_Layer", "txt_Input"}));
}

void Form1Test::labels_lined_up_data() {
  QTest::addColumn<QString>("control");
  QTest::addColumn<double>("control_height");
  QTest::addColumn<double>("below");  // twips from the control's Top to the label's
  QTest::addColumn<int>("pixel_top");

  // With a label 180 twips high.
  QTest::newRow("lbl_Att") << "cmb_Layer" << 300. << 60. << 124;      // 1860 twips
  QTest::newRow("lbl_X") << "txt_X" << 375. << 97.5 << 159;           // 2377.5 twips
  QTest::newRow("lbl_Y") << "txt_Y" << 375. << 97.5 << 199;           // 2977.5 twips
  QTest::newRow("lbl_strH") << "txt_StrH" << 375. << 97.5 << 239;     // 3577.5 twips
}

void Form1Test::labels_lined_up() {
  QFETCH(QString, control);
  QFETCH(double, control_height);
  QFETCH(double, below);
  QFETCH(int, pixel_top);
  QWidget* ctl_A = form_->findChild<QWidget*>(control);
  QWidget* ctl_B = form_->findChild<QWidget*>(QString::fromLatin1(QTest::currentDataTag()));
  QVERIFY(ctl_A && ctl_B);

  // At start, with the sizes the font gave: the middles are level.
  const QRectF a = twips_rect(*ctl_A);
  QRectF b = twips_rect(*ctl_B);
  QCOMPARE(b.center().y(), a.center().y());
  QCOMPARE(b.left(), 240.);

  // With the heights the window was drawn with, fractions kept.
  place_twips(*ctl_A, QRectF(a.left(), a.top(), a.width(), control_height));
  b.setHeight(180);
  place_twips(*ctl_B, b);
  form_->set_Lbl_cnt(*ctl_A, *ctl_B);
  QCOMPARE(twips_rect(*ctl_B), QRectF(240, a.top() + below, b.width(), 180));
  QCOMPARE(ctl_B->y(), pixel_top);
}

void Form1Test::centred_corner_data() {
  QTest::addColumn<QRectF>("screen");
  QTest::addColumn<QSizeF>("window");
  QTest::addColumn<QPointF>("corner");

  QTest::newRow("800x600 pixels") << QRectF(0, 0, 12000, 9000) << QSizeF(4380, 3945) << QPointF(3810, 2527.5);
  QTest::newRow("screen smaller than window") << QRectF(0, 0, 3000, 2250) << QSizeF(4380, 3945)
                                              << QPointF(-690, -847.5);
  QTest::newRow("second screen") << QRectF(12000, 0, 12000, 9000) << QSizeF(4500, 4500) << QPointF(15750, 2250);
}

void Form1Test::centred_corner() {
  QFETCH(QRectF, screen);
  QFETCH(QSizeF, window);
  QFETCH(QPointF, corner);
  QCOMPARE(centred_twips(screen, window), corner);
}

void Form1Test::window_centred() {
  const QRect screen = form_->screen()->geometry();
  const QRect outer = form_->frameGeometry();
  // Half the difference of the outer sizes in twips, placed on whole pixels.
  QCOMPARE(outer.x(),
           pixels_of_twips(twips_of_pixels(screen.x()) + twips_of_pixels(screen.width() - outer.width()) / 2));
  QCOMPARE(outer.y(),
           pixels_of_twips(twips_of_pixels(screen.y()) + twips_of_pixels(screen.height() - outer.height()) / 2));
}

void Form1Test::check_messages_data() {
  QTest::addColumn<QString>("input");
  QTest::addColumn<QString>("output");
  QTest::addColumn<QString>("move_x");
  QTest::addColumn<QString>("message");

  QTest::newRow("nothing entered") << "" << "" << "0" << kNoInput;
  QTest::newRow("no output") << "a.dxf" << "" << "0" << kNoOutput;
  QTest::newRow("same names") << "a.dxf" << "a.dxf" << "0" << kSameName;
  QTest::newRow("move X not a number") << "a.dxf" << "b.dxf" << "1x" << kBadNumber;
  QTest::newRow("move X empty") << "a.dxf" << "b.dxf" << "" << kBadNumber;
}

void Form1Test::check_messages() {
  QFETCH(QString, input);
  QFETCH(QString, output);
  QFETCH(QString, move_x);
  QFETCH(QString, message);
  form_->txt_Input->setText(input);
  form_->txt_Oname->setText(output);
  form_->txt_X->setText(move_x);

  MessageSeen seen;
  QCOMPARE(click_answering(form_->cmd_Trn, {read_message(&seen)}), QString());
  QCOMPARE(seen.title, QStringLiteral("dumol"));
  QCOMPARE(seen.text, message);
  QCOMPARE(seen.buttons, 1);
  QVERIFY(form_->cmd_Trn->isEnabled());
  QCOMPARE(form_->txt_Input->text(), input);
  QCOMPARE(form_->txt_Oname->text(), output);
  QCOMPARE(form_->txt_X->text(), move_x);
}

void Form1Test::browse_fills_sorted_layer_list() {
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  DialogSeen seen;
  QCOMPARE(click_answering(form_->cmd_Br, {type_file_name(path("layers.dxf"), &seen)}), QString());
  DUMOL_TRY_VERIFY(!form_->scanning());
  QCOMPARE(seen.mode, QFileDialog::AcceptOpen);
  QCOMPARE(seen.file_name, QString());
  QCOMPARE(seen.name_filters, QStringList({"DXFファイル(*.dxf)", "すべてのファイル(*)"}));
  QCOMPARE(seen.default_suffix, QStringLiteral("dxf"));

  QCOMPARE(form_->txt_Input->text(), path("layers.dxf"));
  QCOMPARE(items_of(form_->cmb_Layer), QStringList({"0", "DOOR", "WALL", "壁"}));
  QCOMPARE(form_->cmb_Layer->currentText(), QStringLiteral("0"));
}

// After an input is chosen, the save dialog opens beside it with a name
// that no file has yet, never with the input itself; the input's name typed
// there is refused by the checks.
void Form1Test::save_dialog_proposes_a_new_name_beside_the_input() {
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  browse_input(path("layers.dxf"));

  DialogSeen seen;
  QCOMPARE(click_answering(form_->cmd_Obr, {type_file_name(QString(), &seen)}), QString());
  QCOMPARE(seen.mode, QFileDialog::AcceptSave);
  QCOMPARE(seen.file_name, QStringLiteral("layers_out.dxf"));
  QCOMPARE(seen.folder, dir_->path());
  QCOMPARE(seen.default_suffix, QStringLiteral("dxf"));
  QCOMPARE(form_->txt_Oname->text(), path("layers_out.dxf"));
  // The dialog keeps the name chosen last.
  QCOMPARE(click_answering(form_->cmd_Obr, {cancel_file_dialog(&seen)}), QString());
  QCOMPARE(seen.file_name, QStringLiteral("layers_out.dxf"));

  QVERIFY(write_file(path("layers_out.dxf"), "taken"));
  browse_input(path("layers.dxf"));
  QCOMPARE(click_answering(form_->cmd_Obr, {cancel_file_dialog(&seen)}), QString());
  QCOMPARE(seen.file_name, QStringLiteral("layers_out2.dxf"));

  // The input's own name typed: Qt asks about replacing it, and the
  // checks refuse it.
  QCOMPARE(click_answering(form_->cmd_Obr, {type_file_name(path("layers.dxf")), answer_yes()}), QString());
  QCOMPARE(form_->txt_Oname->text(), path("layers.dxf"));
  MessageSeen message;
  QCOMPARE(click_answering(form_->cmd_Trn, {read_message(&message)}), QString());
  QCOMPARE(message.text, kSameName);
  QCOMPARE(read_file(path("layers.dxf")), kLayers);
}

// Drags `file` onto `target` and drops it there; says whether the drop was
// taken.
bool drop_file(QWidget* target, const QString& file) {
  QMimeData data;
  data.setUrls({QUrl::fromLocalFile(file)});
  data.setText(QUrl::fromLocalFile(file).toString());
  const QPoint at = target->rect().center();
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
  return drop.isAccepted();
}

// A drawing dropped onto Form1 (onto a text box too) or its preview is
// chosen as 参照 chooses it, and so is a name given at the start: its layers
// are listed and the file dialog opens next in its folder, with its name.
// Anything else dropped is left to the control under it.
void Form1Test::drop_chooses_the_input() {
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  QVERIFY(QDir().mkpath(path("sub")));
  QVERIFY(write_file(path("sub/OTHER.DXF"), kLayers));
  QVERIFY(write_file(path("notes.txt"), "x"));
  QVERIFY(drop_file(form_->txt_X, path("layers.dxf")));
  QCOMPARE(form_->txt_Input->text(), path("layers.dxf"));
  QCOMPARE(form_->txt_X->text(), QStringLiteral("0"));
  DUMOL_TRY_VERIFY(!form_->scanning());
  QCOMPARE(form_->cmb_Layer->count(), 4);
  DialogSeen seen;
  QCOMPARE(click_answering(form_->cmd_Obr, {cancel_file_dialog(&seen)}), QString());
  QCOMPARE(seen.file_name, QStringLiteral("layers_out.dxf"));
  QCOMPARE(seen.folder, dir_->path());

  QVERIFY(!drop_file(form_.get(), path("notes.txt")));
  QCOMPARE(form_->txt_Input->text(), path("layers.dxf"));

  DUMOL_TRY_VERIFY(form_->preview() != nullptr && !form_->preview()->loading());
  QVERIFY(drop_file(form_->preview()->canvas(), path("sub/OTHER.DXF")));
  QCOMPARE(form_->txt_Input->text(), path("sub/OTHER.DXF"));
  DUMOL_TRY_VERIFY(!form_->scanning());
  QCOMPARE(click_answering(form_->cmd_Obr, {cancel_file_dialog(&seen)}), QString());
  QCOMPARE(seen.file_name, QStringLiteral("OTHER_out.DXF"));
  QCOMPARE(seen.folder, path("sub"));

  // `dumol layers.dxf`, started in the drawing's folder.
  start();
  const QString working = QDir::currentPath();
  QDir::setCurrent(dir_->path());
  form_->choose_input(QStringLiteral("layers.dxf"));
  DUMOL_TRY_VERIFY(!form_->scanning());
  QDir::setCurrent(working);
  QCOMPARE(click_answering(form_->cmd_Obr, {cancel_file_dialog(&seen)}), QString());
  QCOMPARE(seen.file_name, QStringLiteral("layers_out.dxf"));
  QCOMPARE(seen.folder, dir_->path());
}

void Form1Test::preview_leaves_controls_in_window() {
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  browse_input(path("layers.dxf"));
  // The preview is placed before it is shown; Form1's controls stay drawn in
  // Form1's window. Given native windows of their own (as winId() on the
  // preview does to its parent's children), each would be activated when
  // shown on Qt's offscreen platform, taking the keyboard from the file
  // dialog opened next.
  const QWidget* preview = form_->findChild<QWidget*>(QStringLiteral("preview"));
  QVERIFY(preview && preview->isVisible());
  for (const QWidget* control : form_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (!control->isWindow()) QVERIFY2(!control->windowHandle(), qPrintable(control->objectName()));
  }
}

void Form1Test::conversion_from_window_data() {
  QTest::addColumn<QString>("layer");
  QTest::addColumn<QByteArray>("expected");

  QTest::newRow("layer chosen from the list") << QStringLiteral("壁") << kWallKanjiMoved;
  QTest::newRow("layer text cleared: every layer") << QString() << kAllMoved;
}

// Chosen through the dialogs with Japanese folder and file names, as in
// C:\Users\山田\図面 on a Japanese Windows, whose ANSI code page (932) can
// spell them and whose 8-bit file names are therefore Shift-JIS, not the
// library's UTF-8.
void Form1Test::conversion_from_window() {
  QFETCH(QString, layer);
  QFETCH(QByteArray, expected);
  QVERIFY(QDir(dir_->path()).mkpath(QStringLiteral("図面")) && QDir(dir_->path()).mkpath(QStringLiteral("出力")));
  const QString input = path(QStringLiteral("図面/テスト図面.dxf"));
  QVERIFY(write_file(input, kLayers));
  browse_input(input);
  QCOMPARE(items_of(form_->cmb_Layer), QStringList({"0", "DOOR", "WALL", "壁"}));
  if (layer.isEmpty()) {
    form_->cmb_Layer->clearEditText();
  } else {
    form_->cmb_Layer->setCurrentIndex(form_->cmb_Layer->findText(layer));
  }
  // A name typed without extension gets .dxf.
  QCOMPARE(click_answering(form_->cmd_Obr, {type_file_name(path(QStringLiteral("出力/結果")))}), QString());
  QCOMPARE(form_->txt_Oname->text(), path(QStringLiteral("出力/結果.dxf")));
  form_->txt_X->setText(QStringLiteral("10"));
  form_->txt_Y->setText(QStringLiteral("-5"));
  form_->txt_StrH->setText(QStringLiteral("2"));

  // A conversion that went well says nothing.
  QCOMPARE(click_answering(form_->cmd_Trn, {}), QString());
  const QByteArray written = read_file(path(QStringLiteral("出力/結果.dxf")));
  QVERIFY2(matches_with_stamps(written, expected, kJapaneseStamp), written.constData());
  QCOMPARE(form_->preview()->windowTitle(), QStringLiteral("テスト図面.dxf"));
  QVERIFY(form_->cmd_Trn->isEnabled());
  QCOMPARE(form_->cmb_Layer->currentText(), layer);
}

void Form1Test::chosen_texts_alone_are_converted_data() {
  QTest::addColumn<bool>("by_area");
  QTest::addColumn<QByteArray>("expected");

  QTest::newRow("A in an area") << true << kWallKanjiMoved;
  QTest::newRow("B clicked") << false << kWallMoved;
}

// On every layer, 変換開始 converts what the preview shows as chosen, and
// nothing else; its report says that a choice was made.
void Form1Test::chosen_texts_alone_are_converted() {
  QFETCH(bool, by_area);
  QFETCH(QByteArray, expected);
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  form_->choose_input(path("layers.dxf"));
  DUMOL_TRY_VERIFY(!form_->scanning());
  PreviewWindow* preview = form_->preview();
  QVERIFY(preview != nullptr);
  DUMOL_TRY_VERIFY(!preview->loading());
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->clearEditText();
  PreviewCanvas* canvas = preview->canvas();
  if (by_area) {
    // Ten pixels around A's insertion point (1.5, 2); B's (1, 1) is far outside.
    const QPoint a = canvas->to_screen({1.5, 2}).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, Qt::ShiftModifier, a + QPoint(-10, 10));
    QTest::mouseMove(canvas, a + QPoint(10, -10));
    QTest::mouseRelease(canvas, Qt::LeftButton, Qt::ShiftModifier, a + QPoint(10, -10));
  } else {
    // Within B's letter, clear of A's frame.
    QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->to_screen({1, 1}).toPoint() + QPoint(3, -3));
  }
  QVERIFY(!preview->text_choice().empty());
  form_->txt_Oname->setText(path("chosen.dxf"));
  form_->txt_X->setText(QStringLiteral("10"));
  form_->txt_Y->setText(QStringLiteral("-5"));
  form_->txt_StrH->setText(QStringLiteral("2"));
  QCOMPARE(click_answering(form_->cmd_Trn, {}), QString());
  const QByteArray written = read_file(path("chosen.dxf"));
  QVERIFY2(matches_with_stamps(written, expected, kJapaneseStamp), written.constData());
  // The choice is said once, the report after it.
  const QStringList said = preview->status_text().split(QLatin1Char('\n'));
  QCOMPARE(said.filter(QStringLiteral("選択: ")).size(), 1);
  QVERIFY2(said.indexOf(QStringLiteral("TEXT 2 個のうち 1 個を変換しました。")) >
               said.indexOf(QRegularExpression(QStringLiteral("^選択: "))),
           qPrintable(preview->status_text()));
}

// A file that a conversion would replace is replaced only when the user
// says so, unless it is the output this window wrote last from the same
// input; the replaced file is kept, byte for byte, as the backup beside it.
void Form1Test::replacing_a_file_asks_first() {
  const QString replace = QStringLiteral("置き換える"), cancel = QStringLiteral("キャンセル");
  const QString output = path("out.dxf"), backup = path("out.dxf.bak");
  QVERIFY(write_file(path("first.dxf"), kLayers));
  QVERIFY(write_file(path("second.dxf"), kLayers));
  form_->txt_Input->setText(path("first.dxf"));
  form_->txt_Oname->setText(output);
  form_->txt_X->setText(QStringLiteral("10"));
  QCOMPARE(click_answering(form_->cmd_Trn, {}), QString());
  const QByteArray first = read_file(output);
  QVERIFY(!first.isEmpty());

  // Another input into the same output: asked, naming both files.
  form_->txt_Input->setText(path("second.dxf"));
  form_->txt_X->setText(QStringLiteral("20"));
  MessageSeen asked;
  QCOMPARE(click_answering(form_->cmd_Trn, {answer_question(cancel, &asked)}), QString());
  QCOMPARE(asked.title, QStringLiteral("dumol"));
  QCOMPARE(asked.text, output + QStringLiteral(" は既にあります。置き換えますか？\n置き換える前のファイルは ") + backup +
                           QStringLiteral(" に残します。"));
  QCOMPARE(asked.buttons, 2);
  QCOMPARE(read_file(output), first);
  QVERIFY(!QFileInfo::exists(backup));
  QCOMPARE(click_answering(form_->cmd_Trn, {answer_question(replace, &asked)}), QString());
  QCOMPARE(read_file(backup), first);
  const QByteArray second = read_file(output);
  QVERIFY(second != first);

  // Repeated after a tweak: the window's own last output, not asked.
  form_->txt_X->setText(QStringLiteral("30"));
  QCOMPARE(click_answering(form_->cmd_Trn, {}), QString());
  QCOMPARE(read_file(backup), second);

  // The first input again: asked, saying that the backup there goes.
  form_->txt_Input->setText(path("first.dxf"));
  QCOMPARE(click_answering(form_->cmd_Trn, {answer_question(cancel, &asked)}), QString());
  QVERIFY2(asked.text.endsWith(QStringLiteral("前からある ") + backup + QStringLiteral(" はなくなります。")),
           qPrintable(asked.text));
  QCOMPARE(read_file(backup), second);
}

// A request that moves and resizes nothing writes its copy only when the
// user says so.
void Form1Test::an_unchanged_copy_is_asked_for() {
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  form_->txt_Input->setText(path("layers.dxf"));
  form_->txt_Oname->setText(path("copy.dxf"));
  MessageSeen asked;
  QCOMPARE(click_answering(form_->cmd_Trn, {answer_question(QStringLiteral("キャンセル"), &asked)}), QString());
  QCOMPARE(asked.text, QStringLiteral("移動 0・大きさ 1 倍では対象の文字は変わりません。\n"
                                      "文字を変更しないまま出力ファイルを書きますか？"));
  QVERIFY(!QFileInfo::exists(path("copy.dxf")));
  QCOMPARE(click_answering(form_->cmd_Trn, {answer_question(QStringLiteral("そのまま出力する"), &asked)}), QString());
  QVERIFY(QFileInfo::exists(path("copy.dxf")));
}

void Form1Test::failed_conversion_shows_message() {
  // No ENTITIES section: the conversion fails part-way.
  QVERIFY(write_file(path("head-only.dxf"), kLayersHead.left(kLayersHead.indexOf("  0\r\nSECTION\r\n  2\r\nENTITIES"))));
  QVERIFY(write_file(path("out.dxf"), "old"));
  form_->txt_Input->setText(path("head-only.dxf"));
  form_->txt_Oname->setText(path("out.dxf"));
  form_->txt_X->setText(QStringLiteral("10"));

  MessageSeen asked, seen;
  QCOMPARE(click_answering(form_->cmd_Trn, {answer_question(QStringLiteral("置き換える"), &asked), read_message(&seen)}),
           QString());
  QCOMPARE(seen.title, QStringLiteral("dumol"));
  QVERIFY2(seen.text.contains(QStringLiteral("ENTITIES")) && seen.text.contains(path("head-only.dxf")),
           qPrintable(seen.text));
  QCOMPARE(seen.buttons, 1);
  QVERIFY(form_->cmd_Trn->isEnabled());
  QCOMPARE(read_file(path("out.dxf")), QByteArray("old"));
}

void Form1Test::unwritable_output_shows_message() {
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  const QString output = path("no-such-folder/out.dxf");
  form_->txt_Input->setText(path("layers.dxf"));
  form_->txt_Oname->setText(output);
  form_->txt_X->setText(QStringLiteral("10"));

  MessageSeen seen;
  QCOMPARE(click_answering(form_->cmd_Trn, {read_message(&seen)}), QString());
  QCOMPARE(seen.title, QStringLiteral("dumol"));
  QVERIFY2(seen.text.startsWith(QStringLiteral("出力ファイルを作成できません: ") + output), qPrintable(seen.text));
  QCOMPARE(seen.buttons, 1);
  QVERIFY(form_->cmd_Trn->isEnabled());
  QCOMPARE(read_file(path("layers.dxf")), kLayers);
}

void Form1Test::failed_scan_keeps_layer_list_data() {
  QTest::addColumn<QByteArray>("bytes");
  QTest::addColumn<bool>("vanishes");  // removed after the dialog closed, before the scan

  QTest::newRow("vanished") << kLayers << true;
  QTest::newRow("empty") << QByteArray() << false;
  QTest::newRow("binary") << QByteArray("AutoCAD Binary DXF\r\n\x1a\x00\x00\x00", 24) << false;
  QTest::newRow("cut off in a layer") << kCutOff << false;
}

void Form1Test::failed_scan_keeps_layer_list() {
  QFETCH(QByteArray, bytes);
  QFETCH(bool, vanishes);
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  browse_input(path("layers.dxf"));
  form_->cmb_Layer->setCurrentIndex(form_->cmb_Layer->findText(QStringLiteral("WALL")));

  const QString bad = path("bad.dxf");
  QVERIFY(write_file(bad, bytes));
  if (vanishes) {
    connect(form_->Cdg, &QFileDialog::accepted, this, [bad] { QFile::remove(bad); }, Qt::SingleShotConnection);
  }
  MessageSeen seen;
  QCOMPARE(click_answering(form_->cmd_Br, {type_file_name(bad), read_message(&seen)}), QString());
  QCOMPARE(seen.title, QStringLiteral("dumol"));
  QCOMPARE(seen.text, engine_scan_message(bad));
  QVERIFY(seen.text.contains(bad));
  QCOMPARE(seen.buttons, 1);
  QCOMPARE(form_->txt_Input->text(), bad);
  QCOMPARE(items_of(form_->cmb_Layer), QStringList({"0", "DOOR", "WALL", "壁"}));
  QCOMPARE(form_->cmb_Layer->currentText(), QStringLiteral("WALL"));
  QVERIFY(form_->cmd_Trn->isEnabled());
}

void Form1Test::cancel_changes_nothing() {
  // Before any file was chosen: nothing to scan, nothing to say.
  QCOMPARE(click_answering(form_->cmd_Br, {cancel_file_dialog()}), QString());
  QCOMPARE(form_->txt_Input->text(), QString());
  QCOMPARE(form_->cmb_Layer->count(), 0);

  // After a file was chosen: the names, the list and the dialog's own name
  // stay.
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  browse_input(path("layers.dxf"));
  form_->txt_Oname->setText(path("typed.dxf"));
  QCOMPARE(click_answering(form_->cmd_Obr, {cancel_file_dialog()}), QString());
  QCOMPARE(form_->txt_Oname->text(), path("typed.dxf"));
  QCOMPARE(click_answering(form_->cmd_Br, {cancel_file_dialog()}), QString());
  QCOMPARE(form_->txt_Input->text(), path("layers.dxf"));
  QCOMPARE(items_of(form_->cmb_Layer), QStringList({"0", "DOOR", "WALL", "壁"}));
  DialogSeen seen;
  QCOMPARE(click_answering(form_->cmd_Obr, {cancel_file_dialog(&seen)}), QString());
  QCOMPARE(seen.file_name, QStringLiteral("layers_out.dxf"));
}

void Form1Test::earlier_scan_is_never_shown_data() {
  QTest::addColumn<QByteArray>("earlier");
  QTest::addColumn<QByteArray>("later");
  QTest::addColumn<QStringList>("layers");  // the list at the end; empty when the later scan failed

  QTest::newRow("earlier fails") << kCutOff << kLayers << QStringList({"0", "DOOR", "WALL", "壁"});
  QTest::newRow("later fails") << kLayers << kCutOff << QStringList();
  QTest::newRow("both read") << kLayers << kLayersHead.left(kLayersHead.indexOf("  0\r\nLAYER\r\n  2\r\n0\r\n")) +
                                               "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"
                             << QStringList({"WALL"});
}

// A second input chosen while the first one's layers are still being
// scanned: only the second one's layers, message and preview are shown.
void Form1Test::earlier_scan_is_never_shown() {
  QFETCH(QByteArray, earlier);
  QFETCH(QByteArray, later);
  QFETCH(QStringList, layers);
  QVERIFY(write_file(path("earlier.dxf"), earlier));
  QVERIFY(write_file(path("later.dxf"), later));
  MessageSeen seen;
  ModalAnswers modal(layers.isEmpty() ? QList<Answer>{read_message(&seen)} : QList<Answer>{});
  form_->choose_input(path("earlier.dxf"));
  form_->choose_input(path("later.dxf"));
  wait_for_scans();
  QCOMPARE(modal.problems(), QString());
  QCOMPARE(items_of(form_->cmb_Layer), layers);
  if (layers.isEmpty()) {
    QCOMPARE(seen.text, engine_scan_message(path("later.dxf")));
    QCOMPARE(form_->preview(), nullptr);
  } else {
    QCOMPARE(form_->preview()->windowTitle(), QStringLiteral("later.dxf"));
  }
  QCOMPARE(form_->txt_Input->text(), path("later.dxf"));
}

void Form1Test::conversion_waits_for_scan_data() {
  QTest::addColumn<QByteArray>("input");
  QTest::addColumn<QByteArray>("output");  // empty: not written

  // The list's first layer, 0, is converted: no stamp. Converted before the
  // scan ended, the layer 壁 of the last input would have been.
  QTest::newRow("scan ends well") << kLayers << kNoneMoved;
  QTest::newRow("scan fails") << kCutOff << QByteArray();
}

// 変換開始 pressed while the layers of a new input are being scanned: the
// conversion follows the scan, with the layer the list then shows, or not
// at all when the scan failed.
void Form1Test::conversion_waits_for_scan() {
  QFETCH(QByteArray, input);
  QFETCH(QByteArray, output);
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  browse_input(path("layers.dxf"));
  form_->cmb_Layer->setCurrentIndex(form_->cmb_Layer->findText(QStringLiteral("壁")));
  QVERIFY(write_file(path("next.dxf"), input));
  form_->txt_Oname->setText(path("out.dxf"));
  // Moved, so that no question is asked; the list's first layer has no text.
  form_->txt_X->setText(QStringLiteral("10"));

  MessageSeen seen;
  ModalAnswers modal(output.isEmpty() ? QList<Answer>{read_message(&seen)} : QList<Answer>{});
  form_->choose_input(path("next.dxf"));
  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QVERIFY(form_->scanning());
  QVERIFY(!QFile::exists(path("out.dxf")));
  wait_for_scans();
  QCOMPARE(modal.problems(), QString());
  QCOMPARE(read_file(path("out.dxf")), output);
  if (output.isEmpty()) QCOMPARE(seen.text, engine_scan_message(path("next.dxf")));
}

// Closed or destroyed while a scan runs: nothing is shown afterwards, and
// the scan's thread ends before the window is gone.
void Form1Test::closing_during_scan_shows_nothing() {
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  ModalAnswers modal({});
  form_->choose_input(path("layers.dxf"));
  form_->close();
  wait_for_scans();
  QCOMPARE(modal.problems(), QString());
  QCOMPARE(form_->cmb_Layer->count(), 0);
  QCOMPARE(form_->preview(), nullptr);

  start();
  form_->choose_input(path("layers.dxf"));
  form_.reset();
}

void Form1Test::completer_closes_with_dialog() {
  QVERIFY(write_file(path("layers.dxf"), kLayers));
  bool popup_shown = false;
  // Types the name as a person does: each key goes where the keyboard is,
  // which is the completer's popup once it opened.
  const Answer type_and_enter = [&](QWidget* dialog) {
    QLineEdit* box = file_name_box(dialog);
    if (!box) return false;
    box->setFocus();
    QTest::keyClicks(static_cast<QWidget*>(nullptr), path("layers.dxf"));
    popup_shown = QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kHangGuardMs);
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    return true;
  };
  QCOMPARE(click_answering(form_->cmd_Br, {type_and_enter}), QString());
  QVERIFY(popup_shown);
  QCOMPARE(form_->txt_Input->text(), path("layers.dxf"));
  QCOMPARE(QApplication::activePopupWidget(), nullptr);
}

void Form1Test::file_dialog_shows_names_and_details_whole() {
  // Names as long as usual ones, and the widest size in bytes.
  const QStringList names = {QStringLiteral("acadsharp_sample_AC1032_ascii.dxf"),
                             QStringLiteral("平面図_2026年12月_改訂3.dxf")};
  for (const QString& name : names) QVERIFY(write_file(path(name), QByteArray(1023, 'x')));

  ColumnsSeen seen;
  QCOMPARE(click_answering(form_->cmd_Br, {read_detail_columns(dir_->path(), static_cast<int>(names.size()), &seen)}),
           QString());
  QCOMPARE(seen.needed.size(), 4);  // name, size, type, date
  for (int column = 0; column < seen.needed.size(); ++column) {
    QVERIFY2(seen.needed[column] <= seen.given[column],
             qPrintable(QStringLiteral("column %1 needs %2 pixels and has %3")
                            .arg(column)
                            .arg(seen.needed[column])
                            .arg(seen.given[column])));
  }
}

void Form1Test::file_dialog_keeps_its_size() {
  DialogSeen first;
  const QSize dragged = QSize(700, 450);
  QCOMPARE(click_answering(form_->cmd_Br, {cancel_file_dialog(&first, dragged)}), QString());
  QVERIFY(first.size != dragged);

  // The next use, open or save, and the next run open with the size the
  // user gave it.
  DialogSeen again;
  QCOMPARE(click_answering(form_->cmd_Obr, {cancel_file_dialog(&again)}), QString());
  QCOMPARE(again.size, dragged);
  start();
  DialogSeen next_run;
  QCOMPARE(click_answering(form_->cmd_Br, {cancel_file_dialog(&next_run)}), QString());
  QCOMPARE(next_run.size, dragged);
}

void Form1Test::file_dialog_fits_the_screen() {
  // A size kept from a larger screen.
  QSettings().setValue(QStringLiteral("file_dialog/size"), QSize(5000, 4000));
  start();
  DialogSeen seen;
  QCOMPARE(click_answering(form_->cmd_Br, {cancel_file_dialog(&seen)}), QString());
  QCOMPARE(seen.size, form_->screen()->availableGeometry().size());
}

}  // namespace dumol

QTEST_MAIN(dumol::Form1Test)
#include "form1_test.moc"
