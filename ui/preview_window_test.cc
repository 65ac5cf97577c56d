// The preview beside Form1, driven through Form1's controls: it opens when an
// input is chosen, follows every edit, keeps its picture on a bad entry and
// reports the conversion.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "ui/form1.h"
#include "ui/library_text.h"
#include "ui/preview_test_util.h"
#include "ui/preview_window.h"
#include "ui/test_settings.h"

#ifdef _WIN32
#include "tools/windows/ansi_code_page.h"
#endif

namespace dumol {
namespace {

using namespace testing;  // preview_test_util.h

// Layer WALL, the same frame, a TEXT and an MTEXT (attached bottom left) on it.
const QByteArray kTypesDrawing =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nLWPOLYLINE\r\n  8\r\nWALL\r\n 90\r\n4\r\n 70\r\n1\r\n"
    " 10\r\n0\r\n 20\r\n0\r\n 10\r\n100\r\n 20\r\n0\r\n 10\r\n100\r\n 20\r\n60\r\n 10\r\n0\r\n 20\r\n60\r\n"
    "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n10\r\n 20\r\n50\r\n 40\r\n5\r\n  1\r\nTX\r\n"
    "  0\r\nMTEXT\r\n  8\r\nWALL\r\n 10\r\n50\r\n 20\r\n30\r\n 40\r\n5\r\n 71\r\n7\r\n  1\r\nMT\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

int highlighted_near(const QImage& image, QPointF centre, int radius) {
  return pixels_near(image, centre, radius, [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 80; });
}

}  // namespace

class PreviewWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
#ifdef _WIN32
    QCOMPARE(from_library(ansi_code_page_mismatch()), QString());
#endif
    QCoreApplication::setOrganizationName(QStringLiteral("dumol"));
    QCoreApplication::setApplicationName(QStringLiteral("dumol"));
    // Settings go to a folder of the test's own, never to the user's.
    QVERIFY(settings_dir_.isValid());
    keep_settings_in(settings_dir_.path());
    QVERIFY(dir_.isValid());
    QVERIFY(write_file(path("drawing.dxf"), kDrawing));
    QVERIFY(write_file(path("types.dxf"), kTypesDrawing));
  }
  // Each test starts as a first run: no settings, a new window.
  void init() {
    QSettings().clear();
    start_form1();
  }
  void cleanup() { form_.reset(); }

  void choosing_a_file_opens_the_preview();
  void typing_updates_the_highlight_data();
  void typing_updates_the_highlight();
  void failing_entry_keeps_the_last_picture_data();
  void failing_entry_keeps_the_last_picture();
  void conversion_count_appears();
  void closing_is_remembered();
  void another_file_abandons_the_reading();
  void choosing_mtext_changes_highlight_and_conversion();
  void request_changed_while_reading();

 private:
  QString path(const QString& name) const { return dir_.filePath(name); }
  void start_form1() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
  }
  // Chooses `file` as the input (what cmd_Br does once its dialog closes)
  // and waits for the preview to read it.
  PreviewWindow* choose_input(const QString& file) {
    form_->txt_Input->setText(file);
    form_->cmd_Layer->click();
    if (!QTest::qWaitFor([this] { return !form_->scanning(); })) return nullptr;
    PreviewWindow* preview = form_->preview();
    if (preview != nullptr && !QTest::qWaitFor([preview] { return !preview->loading(); }, 20000)) return nullptr;
    return preview;
  }

  QTemporaryDir dir_;
  QTemporaryDir settings_dir_;
  std::unique_ptr<Form1> form_;
};

void PreviewWindowTest::choosing_a_file_opens_the_preview() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  QCOMPARE(preview->windowTitle(), QStringLiteral("drawing.dxf"));
  // Form1 keeps its place and size; the preview stands beside it.
  QVERIFY(!preview->frameGeometry().intersects(form_->frameGeometry()) ||
          preview->frameGeometry().left() >= form_->frameGeometry().right());
  // The first layer of the sorted list, WALL, is chosen: one of two TEXT.
  QVERIFY2(preview->status_text().contains(QStringLiteral("TEXT 2 個のうち 1 個を変更します。")),
           qPrintable(preview->status_text()));
  QCOMPARE(preview->geometry()->list.paths().size(), std::size_t{1});
}

void PreviewWindowTest::typing_updates_the_highlight_data() {
  QTest::addColumn<QString>("layer");
  QTest::addColumn<QString>("move_x");
  QTest::addColumn<QString>("move_y");
  QTest::addColumn<int>("changed");  // the TEXT changed, 0 (壁) or 1 (WALL)
  QTest::addColumn<double>("x");
  QTest::addColumn<double>("y");

  QTest::newRow("壁 to the right") << QStringLiteral("壁") << QStringLiteral("30") << QStringLiteral("0") << 0 << 40.0
                                   << 10.0;
  QTest::newRow("WALL down, lower case") << QStringLiteral("wall") << QStringLiteral("0") << QStringLiteral("-20") << 1
                                         << 50.0 << 10.0;
}

void PreviewWindowTest::typing_updates_the_highlight() {
  QFETCH(QString, layer);
  QFETCH(QString, move_x);
  QFETCH(QString, move_y);
  QFETCH(int, changed);
  QFETCH(double, x);
  QFETCH(double, y);
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  form_->cmb_Layer->setEditText(layer);
  form_->txt_X->clear();
  QTest::keyClicks(form_->txt_X, move_x);
  form_->txt_Y->clear();
  QTest::keyClicks(form_->txt_Y, move_y);

  const TextPlan& plan = preview->plan();
  QCOMPARE(plan.counts.text_changed, std::size_t{1});
  QVERIFY(plan.changed[changed]);
  QVERIFY(!plan.changed[1 - changed]);
  QCOMPARE(plan.fields[changed].insert.x, x);
  QCOMPARE(plan.fields[changed].insert.y, y);
  // The highlight is drawn at the new place, and nowhere near the text left alone.
  const QImage picture = preview->canvas()->grab().toImage();
  const qreal ratio = picture.devicePixelRatio();
  auto on_picture = [&](Vec2 p) { return preview->canvas()->to_screen(p) * ratio; };
  QVERIFY(highlighted_near(picture, on_picture(Vec2{x + 5, y + 2}), 12) > 0);
  const Vec2 other = preview->geometry()->texts[1 - changed].fields.insert;
  QCOMPARE(highlighted_near(picture, on_picture(Vec2{other.x + 5, other.y + 2}), 4), 0);
}

void PreviewWindowTest::failing_entry_keeps_the_last_picture_data() {
  QTest::addColumn<QString>("move_x");
  QTest::addColumn<QString>("output");
  QTest::addColumn<QString>("message");

  QTest::newRow("not a number") << QStringLiteral("1O") << QString() << QStringLiteral("入力された数値が不正です。");
  QTest::newRow("output is the input") << QStringLiteral("5") << QStringLiteral("drawing.dxf")
                                       << QStringLiteral("入力ファイル名と出力ファイル名が同じです。");
}

void PreviewWindowTest::failing_entry_keeps_the_last_picture() {
  QFETCH(QString, move_x);
  QFETCH(QString, output);
  QFETCH(QString, message);
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  form_->cmb_Layer->setEditText(QStringLiteral("壁"));
  form_->txt_X->setText(QStringLiteral("7"));
  const double placed = preview->plan().fields[0].insert.x;
  QCOMPARE(placed, 17.0);
  if (!output.isEmpty()) form_->txt_Oname->setText(path(output));
  form_->txt_X->setText(move_x);
  QVERIFY2(preview->status_text().contains(message), qPrintable(preview->status_text()));
  QCOMPARE(preview->plan().fields[0].insert.x, placed);
  // Mended, the picture follows again.
  form_->txt_Oname->clear();
  form_->txt_X->setText(QStringLiteral("8"));
  QCOMPARE(preview->plan().fields[0].insert.x, 18.0);
  QVERIFY(!preview->status_text().contains(message));
}

void PreviewWindowTest::conversion_count_appears() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QFile::remove(path("out.dxf"));
  form_->txt_Oname->setText(path("out.dxf"));
  form_->cmb_Layer->setEditText(QString());
  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QVERIFY(QFile::exists(path("out.dxf")));
  QVERIFY2(preview->status_text().contains(QStringLiteral("TEXT 2 個のうち 2 個を変換しました。")) &&
               preview->status_text().contains(path("out.dxf")),
           qPrintable(preview->status_text()));
}

void PreviewWindowTest::closing_is_remembered() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  preview->close();
  QVERIFY(PreviewWindow::closed_by_user());
  // Choosing an input again shows it again.
  choose_input(path("drawing.dxf"));
  QVERIFY(preview->isVisible());
  preview->close();

  // The next run: the first input does not open it; Ctrl+P does.
  start_form1();
  preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(!preview->isVisible());
  QTest::keyClick(form_.get(), Qt::Key_P, Qt::ControlModifier);
  QVERIFY(preview->isVisible());
  QVERIFY(!PreviewWindow::closed_by_user());
}

void PreviewWindowTest::another_file_abandons_the_reading() {
  // A drawing large enough to be still in reading when the next is chosen.
  QByteArray large = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (int i = 0; i < 200000; ++i) large += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n";
  large += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  QVERIFY(write_file(path("large.dxf"), large));
  form_->txt_Input->setText(path("large.dxf"));
  form_->cmd_Layer->click();
  QTRY_VERIFY(!form_->scanning());
  QVERIFY(form_->preview()->loading());
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QCOMPARE(preview->windowTitle(), QStringLiteral("drawing.dxf"));
  QCOMPARE(preview->geometry()->texts.size(), std::size_t{2});
}

void PreviewWindowTest::choosing_mtext_changes_highlight_and_conversion() {
  PreviewWindow* preview = choose_input(path("types.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview));
  // TEXT alone at first, and that one box cannot be cleared.
  QVERIFY(preview->type_box(EntityType::kText)->isChecked());
  QVERIFY(!preview->type_box(EntityType::kText)->isEnabled());
  QVERIFY(!preview->type_box(EntityType::kMtext)->isChecked());
  form_->txt_Y->setText(QStringLiteral("-20"));
  auto highlight_at_moved_mtext = [preview] {
    const QImage picture = preview->canvas()->grab().toImage();
    return highlighted_near(picture, preview->canvas()->to_screen(Vec2{55, 12}) * picture.devicePixelRatio(), 12);
  };
  QCOMPARE(highlight_at_moved_mtext(), 0);

  QTest::mouseClick(preview->type_box(EntityType::kMtext), Qt::LeftButton);
  QVERIFY(preview->plan().changed[1]);
  QCOMPARE(preview->plan().fields[1].insert.y, 10.0);
  QVERIFY(highlight_at_moved_mtext() > 0);
  QVERIFY(preview->type_box(EntityType::kText)->isEnabled());
  QVERIFY2(preview->status_text().contains(QStringLiteral("TEXT 1 個のうち 1 個、MTEXT 1 個のうち 1 個を変更します。")),
           qPrintable(preview->status_text()));

  // Form1's conversion changes the MTEXT too: both are stamped.
  QFile::remove(path("types_out.dxf"));
  form_->txt_Oname->setText(path("types_out.dxf"));
  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QFile output(path("types_out.dxf"));
  QVERIFY(output.open(QIODevice::ReadOnly));
  QCOMPARE(output.readAll().count("\r\n999\r\n"), 2);
  QVERIFY2(preview->status_text().contains(QStringLiteral("TEXT 1 個のうち 1 個、MTEXT 1 個のうち 1 個を変換しました。")),
           qPrintable(preview->status_text()));

  // The next run keeps the choice; with TEXT cleared, MTEXT is the one left.
  start_form1();
  preview = choose_input(path("types.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(preview->type_box(EntityType::kMtext)->isChecked());
  preview->type_box(EntityType::kText)->click();
  QVERIFY(!preview->type_box(EntityType::kMtext)->isEnabled());
  EntityTypes mtext_only = EntityTypes::none();
  mtext_only.add(EntityType::kMtext);
  QVERIFY(PreviewWindow::chosen_entity_types() == mtext_only);
  QCOMPARE(preview->plan().counts.text_total, std::size_t{0});
}

// The reading plans the request entered when it began; a request entered
// meanwhile is planned instead.
void PreviewWindowTest::request_changed_while_reading() {
  auto request = [this](const char* move_x) {
    EnteredRequest r;
    r.input = to_library(path("drawing.dxf"));
    r.layer = "WALL";
    r.move_x = move_x;
    r.move_y = "0";
    r.height = "1";
    return r;
  };
  PreviewWindow preview;
  preview.set_request(request("7"));
  preview.load(path("drawing.dxf"));
  preview.set_request(request("8"));
  QTRY_VERIFY(!preview.loading());
  QVERIFY(preview.plan().changed[1]);
  QCOMPARE(preview.plan().fields[1].insert.x, 58.0);
}

}  // namespace dumol

QTEST_MAIN(dumol::PreviewWindowTest)
#include "preview_window_test.moc"
