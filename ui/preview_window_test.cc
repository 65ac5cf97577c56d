// The preview beside Form1, driven through Form1's controls: it opens when an
// input is chosen, follows every edit, keeps its picture on a bad entry and
// reports the conversion.
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "dxf/messages.h"
#include "ui/form1.h"
#include "ui/layer_panel.h"
#include "ui/messages.h"
#include "ui/library_text.h"
#include "ui/preview_test_util.h"
#include "ui/preview_window.h"
#include "ui/test_fonts.h"
#include "ui/test_settings.h"
#include "ui/test_wait.h"

#ifdef _WIN32
#include "tools/windows/ansi_code_page.h"
#endif

Q_DECLARE_METATYPE(dumol::Vec2)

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

// Layers WALL and OFF (off); a frame and a TEXT on WALL in the model space,
// a frame and two TEXT in the paper space of the active layout (no group
// 410, "Layout1" in a drawing that names no layout), one of them on OFF.
const QByteArray kLayoutDrawing =
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n"
    "  0\r\nLAYER\r\n  2\r\nWALL\r\n 62\r\n1\r\n 70\r\n0\r\n"
    "  0\r\nLAYER\r\n  2\r\nOFF\r\n 62\r\n-3\r\n 70\r\n0\r\n"
    "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nLWPOLYLINE\r\n  8\r\nWALL\r\n 90\r\n2\r\n 10\r\n0\r\n 20\r\n0\r\n 10\r\n100\r\n 20\r\n60\r\n"
    "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n10\r\n 20\r\n50\r\n 40\r\n5\r\n  1\r\nMODEL\r\n"
    "  0\r\nLWPOLYLINE\r\n  8\r\nWALL\r\n 67\r\n1\r\n 90\r\n2\r\n"
    " 10\r\n1000\r\n 20\r\n1000\r\n 10\r\n1420\r\n 20\r\n1297\r\n"
    "  0\r\nTEXT\r\n  8\r\nWALL\r\n 67\r\n1\r\n 10\r\n1200\r\n 20\r\n1100\r\n 40\r\n20\r\n  1\r\nSHEET\r\n"
    "  0\r\nTEXT\r\n  8\r\nOFF\r\n 67\r\n1\r\n 10\r\n1100\r\n 20\r\n1200\r\n 40\r\n20\r\n  1\r\nOFF\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// A frame and a TEXT in the model space, and a TEXT in a layout of a long
// name.
const QByteArray kLongLayoutDrawing =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nLWPOLYLINE\r\n  8\r\nWALL\r\n 90\r\n2\r\n 10\r\n0\r\n 20\r\n0\r\n 10\r\n100\r\n 20\r\n60\r\n"
    "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n10\r\n 20\r\n50\r\n 40\r\n5\r\n  1\r\nMODEL\r\n"
    "  0\r\nTEXT\r\n  8\r\nWALL\r\n 67\r\n1\r\n410\r\n"
    "A1 General Arrangement Plan - Level 03 - Revision C - Issued for Construction\r\n"
    " 10\r\n10\r\n 20\r\n10\r\n 40\r\n5\r\n  1\r\nSHEET\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// A TEXT in the model space, and one in each of two layouts named in
// Shift-JIS (the code page of a drawing that names none), ア (83 41) and
// ヂ (83 61), whose bytes are equal in ASCII capitals; each layout framed.
const QByteArray kKanaLayoutsDrawing =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nLWPOLYLINE\r\n  8\r\nWALL\r\n 90\r\n2\r\n 10\r\n0\r\n 20\r\n0\r\n 10\r\n100\r\n 20\r\n60\r\n"
    "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n10\r\n 20\r\n50\r\n 40\r\n5\r\n  1\r\nMODEL\r\n"
    "  0\r\nLWPOLYLINE\r\n  8\r\nWALL\r\n 67\r\n1\r\n410\r\n\x83\x41\r\n 90\r\n2\r\n"
    " 10\r\n1000\r\n 20\r\n1000\r\n 10\r\n1420\r\n 20\r\n1297\r\n"
    "  0\r\nTEXT\r\n  8\r\nWALL\r\n 67\r\n1\r\n410\r\n\x83\x41\r\n 10\r\n1200\r\n 20\r\n1100\r\n 40\r\n20\r\n  1\r\nA\r\n"
    "  0\r\nLWPOLYLINE\r\n  8\r\nWALL\r\n 67\r\n1\r\n410\r\n\x83\x61\r\n 90\r\n2\r\n"
    " 10\r\n1000\r\n 20\r\n1000\r\n 10\r\n1420\r\n 20\r\n1297\r\n"
    "  0\r\nTEXT\r\n  8\r\nWALL\r\n 67\r\n1\r\n410\r\n\x83\x61\r\n 10\r\n1200\r\n 20\r\n1100\r\n 40\r\n20\r\n  1\r\nDI\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// One circle far from the origin, and nothing else.
const QByteArray kOneCircle =
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n1000\r\n 20\r\n2000\r\n 40\r\n5\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

}  // namespace

class PreviewWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
#ifdef _WIN32
    QCOMPARE(from_library(ansi_code_page_mismatch()), QString());
#endif
    QCOMPARE(add_offscreen_fonts(), QString());
    QCoreApplication::setOrganizationName(QStringLiteral("dumol"));
    QCoreApplication::setApplicationName(QStringLiteral("dumol"));
    // Settings go to a folder of the test's own, never to the user's.
    QVERIFY(settings_dir_.isValid());
    keep_settings_in(settings_dir_.path());
    QVERIFY(dir_.isValid());
    QVERIFY(write_file(path("drawing.dxf"), kDrawing));
    QVERIFY(write_file(path("types.dxf"), kTypesDrawing));
    QVERIFY(write_file(path("layout.dxf"), kLayoutDrawing));
    QVERIFY(write_file(path("circle.dxf"), kOneCircle));
    QVERIFY(write_file(path("long_layout.dxf"), kLongLayoutDrawing));
    QVERIFY(write_file(path("kana_layouts.dxf"), kKanaLayoutsDrawing));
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
  void hidden_kinds_are_not_converted();
  void wrong_entry_names_its_field_data();
  void wrong_entry_names_its_field();
  void status_line_follows_the_request();
  void layer_panel_chooses_the_layer();
  void highlight_dims_the_rest();
  void leads_toggle_and_are_remembered();
  void pointing_at_a_text_tells_its_numbers();
  void coordinates_follow_the_cursor();
  void a_layout_is_chosen_and_shows_its_changed_text();
  void a_drawing_of_one_entity_fits();
  void a_drawn_area_chooses_the_texts_inside_it_data();
  void a_drawn_area_chooses_the_texts_inside_it();
  void a_click_picks_a_text_and_a_second_takes_it_away();
  void the_choice_is_cleared_data();
  void the_choice_is_cleared();
  void a_choice_out_of_sight_is_not_converted();
  void a_pick_of_a_kind_not_chosen_is_named();
  void a_click_in_a_layout_picks_its_text();
  void stands_whole_beside_form1_on_a_small_screen_data();
  void stands_whole_beside_form1_on_a_small_screen();
  void the_status_area_keeps_its_place();
  void the_fit_takes_in_the_moved_text();
  void the_layer_panel_follows_the_layer_data();
  void the_layer_panel_follows_the_layer();
  void a_new_drawing_shows_nothing_of_the_last();
  void the_faint_place_of_a_moved_text_shows();
  void find_and_replace_shows_and_converts_the_new_text_data();
  void find_and_replace_shows_and_converts_the_new_text();

 private:
  QString path(const QString& name) const { return dir_.filePath(name); }
  void start_form1() {
    form_ = std::make_unique<Form1>();
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_.get(), kHangGuardMs));
  }
  // Chooses `file` as the input (what cmd_Br does once its dialog closes)
  // and waits for the preview to read it.
  PreviewWindow* choose_input(const QString& file) {
    form_->txt_Input->setText(file);
    form_->cmd_Layer->click();
    if (!QTest::qWaitFor([this] { return !form_->scanning(); }, kHangGuardMs)) return nullptr;
    PreviewWindow* preview = form_->preview();
    if (preview != nullptr && !QTest::qWaitFor([preview] { return !preview->loading(); }, kHangGuardMs)) return nullptr;
    return preview;
  }
  // Chooses the drawing with a layout and asks for every layer moved 40
  // down: its preview once shown, else null.
  PreviewWindow* choose_layout_drawing_moved_down() {
    PreviewWindow* preview = choose_input(path("layout.dxf"));
    if (preview == nullptr || !QTest::qWaitForWindowExposed(preview, kHangGuardMs)) return nullptr;
    form_->cmb_Layer->setEditText(QString());
    form_->txt_Y->setText(QStringLiteral("-40"));
    return preview;
  }

  // Drags the left button across the canvas from the drawing point `from`
  // to `to`, with `modifiers` held.
  static void drag(PreviewCanvas* canvas, Vec2 from, Vec2 to, Qt::KeyboardModifiers modifiers) {
    const QPoint start = canvas->to_screen(from).toPoint(), end = canvas->to_screen(to).toPoint();
    QTest::mousePress(canvas, Qt::LeftButton, modifiers, start);
    QTest::mouseMove(canvas, (start + end) / 2);
    QTest::mouseMove(canvas, end);
    QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, end);
  }
  // The indexes of the texts the preview's plan changes.
  static QList<int> changed_texts(const PreviewWindow& preview) {
    QList<int> changed;
    for (std::size_t i = 0; i < preview.plan().changed.size(); ++i) {
      if (preview.plan().changed[i]) changed << static_cast<int>(i);
    }
    return changed;
  }

  QTemporaryDir dir_;
  QTemporaryDir settings_dir_;
  std::unique_ptr<Form1> form_;
};

void PreviewWindowTest::choosing_a_file_opens_the_preview() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  QCOMPARE(preview->windowTitle(), QStringLiteral("drawing.dxf"));
  // Form1 keeps its place and size; the preview stands beside it.
  QVERIFY(!preview->frameGeometry().intersects(form_->frameGeometry()) ||
          preview->frameGeometry().left() >= form_->frameGeometry().right());
  // The first layer of the sorted list, WALL, is chosen: one of two TEXT,
  // which the first request, no move and a factor of 1, leaves as it is.
  QVERIFY2(preview->status_text().contains(
               QStringLiteral("移動 0・大きさ 1 倍では対象の文字（TEXT 2 個のうち 1 個）は変わりません。")),
           qPrintable(preview->status_text()));
  form_->txt_Y->setText(QStringLiteral("5"));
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
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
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

  QTest::newRow("not a number") << QStringLiteral("1O") << QString()
                                << QStringLiteral("移動距離Ｘ の「1O」は数値ではありません。");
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
  // Only why it is refused: no count, no output, nothing that contradicts it.
  QCOMPARE(preview->status_text(), message);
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
  const QString output = path("out.dxf");
  QFile::remove(output);
  QFile::remove(output + QStringLiteral(".bak"));
  form_->txt_Oname->setText(output);
  form_->cmb_Layer->setEditText(QString());
  form_->txt_Y->setText(QStringLiteral("-20"));
  QCOMPARE(click_and_answer(form_->cmd_Trn, QString()), QString());
  QVERIFY(QFile::exists(output));
  QCOMPARE(preview->status_text(), QStringLiteral("TEXT 2 個のうち 2 個を変換しました。\n") + output +
                                       QStringLiteral(" に出力しました。"));

  // Converted again after a tweak, into the output it wrote last: no
  // question, and the report says where the replaced file is.
  form_->txt_X->setText(QStringLiteral("5"));
  QCOMPARE(click_and_answer(form_->cmd_Trn, QString()), QString());
  QCOMPARE(preview->status_text(), QStringLiteral("TEXT 2 個のうち 2 個を変換しました。\n") + output +
                                       QStringLiteral(" に出力しました。\n置き換えた出力ファイルを ") + output +
                                       QStringLiteral(".bak に残しました。"));
  QVERIFY(QFile::exists(output + QStringLiteral(".bak")));
}

void PreviewWindowTest::closing_is_remembered() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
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
  // A drawing large enough to be mostly still in reading when the next is
  // chosen. Whether it is or not, the drawing chosen last is the one shown
  // (a reading abandoned at its checks is tested in preview_abandon_test).
  QByteArray large = "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n";
  for (int i = 0; i < 200000; ++i) large += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n";
  large += "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  QVERIFY(write_file(path("large.dxf"), large));
  form_->txt_Input->setText(path("large.dxf"));
  form_->cmd_Layer->click();
  DUMOL_TRY_VERIFY(!form_->scanning());
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QCOMPARE(preview->windowTitle(), QStringLiteral("drawing.dxf"));
  QCOMPARE(preview->geometry()->texts.size(), std::size_t{2});
}

void PreviewWindowTest::choosing_mtext_changes_highlight_and_conversion() {
  PreviewWindow* preview = choose_input(path("types.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  // TEXT alone at first; that one box does not look disabled, and a click
  // leaves it ticked.
  QVERIFY(preview->type_box(EntityType::kText)->isChecked());
  QVERIFY(preview->type_box(EntityType::kText)->isEnabled());
  QTest::mouseClick(preview->type_box(EntityType::kText), Qt::LeftButton);
  QVERIFY(preview->type_box(EntityType::kText)->isChecked());
  QVERIFY(preview->entity_types() == EntityTypes());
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

  // With TEXT cleared, MTEXT is the one left, and stays ticked.
  preview->type_box(EntityType::kText)->click();
  preview->type_box(EntityType::kMtext)->click();
  QVERIFY(preview->type_box(EntityType::kMtext)->isChecked());
  EntityTypes mtext_only = EntityTypes::none();
  mtext_only.add(EntityType::kMtext);
  QVERIFY(preview->entity_types() == mtext_only);
  QCOMPARE(preview->plan().counts.text_total, std::size_t{0});

  // The next run starts with TEXT alone.
  start_form1();
  preview = choose_input(path("types.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(preview->entity_types() == EntityTypes());
  QVERIFY(!preview->type_box(EntityType::kMtext)->isChecked());
}

// A kind other than TEXT chosen in a preview that is closed is never
// converted: 変換開始 shows the preview, saying which kinds it has chosen,
// and converts only when pressed again with them in view.
void PreviewWindowTest::hidden_kinds_are_not_converted() {
  PreviewWindow* preview = choose_input(path("types.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  preview->type_box(EntityType::kMtext)->click();
  preview->type_box(EntityType::kAttrib)->click();
  preview->close();
  form_->txt_X->setText(QStringLiteral("5"));
  QFile::remove(path("hidden_out.dxf"));
  form_->txt_Oname->setText(path("hidden_out.dxf"));
  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QVERIFY(!QFile::exists(path("hidden_out.dxf")));
  QVERIFY(preview->isVisible());
  QVERIFY2(preview->status_text().contains(QStringLiteral("変換する図形に MTEXT、ATTRIB が選ばれています。")),
           qPrintable(preview->status_text()));

  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QFile output(path("hidden_out.dxf"));
  QVERIFY(output.open(QIODevice::ReadOnly));
  QCOMPARE(output.readAll().count("\r\n999\r\n"), 2);

  // TEXT alone needs no look: converted with the preview closed.
  preview->type_box(EntityType::kMtext)->click();
  preview->type_box(EntityType::kAttrib)->click();
  preview->close();
  output.close();
  QFile::remove(path("hidden_out.dxf"));
  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QVERIFY(output.open(QIODevice::ReadOnly));
  QCOMPARE(output.readAll().count("\r\n999\r\n"), 1);
  QVERIFY(!preview->isVisible());
}

void PreviewWindowTest::wrong_entry_names_its_field_data() {
  QTest::addColumn<QString>("move_x");
  QTest::addColumn<QString>("move_y");
  QTest::addColumn<QString>("height");
  QTest::addColumn<bool>("fixed");
  QTest::addColumn<QStringList>("said");
  QTest::addColumn<bool>("stale");  // the picture is of the last valid request
  QTest::addColumn<double>("x");    // where the WALL text is shown

  QTest::newRow("letter O for zero") << QStringLiteral("5O") << QStringLiteral("0") << QStringLiteral("1") << false
                                     << QStringList{QStringLiteral("移動距離Ｘ の「5O」は数値ではありません。")} << true
                                     << 55.0;
  QTest::newRow("an empty height") << QStringLiteral("0") << QStringLiteral("0") << QString() << false
                                   << QStringList{QStringLiteral("大きさ の「」は数値ではありません。")} << true << 50.0;
  // As the Japanese input method types them: read as their ASCII forms.
  QTest::newRow("full-width digits") << QStringLiteral("１０") << QStringLiteral("0") << QStringLiteral("1") << false
                                     << QStringList() << false << 60.0;
  QTest::newRow("full-width sign and point") << QStringLiteral("－１．５") << QStringLiteral("0")
                                             << QStringLiteral("1") << false << QStringList() << false << 48.5;
  QTest::newRow("full-width plus, half-width digit") << QStringLiteral("＋2") << QStringLiteral("0")
                                                     << QStringLiteral("1") << false << QStringList() << false << 52.0;
  QTest::newRow("a full-width letter stays wrong") << QStringLiteral("１Ｏ") << QStringLiteral("0")
                                                   << QStringLiteral("1") << false
                                                   << QStringList{QStringLiteral("移動距離Ｘ の「1Ｏ」は数値ではありません。")}
                                                   << true << 55.0;
  QTest::newRow("height 0 set") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << true
                                << QStringList{QStringLiteral("大きさが 0 以下です（0、指定サイズ）。")} << false
                                << 50.0;
  QTest::newRow("negative factor") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("-2") << false
                                   << QStringList{QStringLiteral("大きさが 0 以下です（-2倍）。")} << false
                                   << 50.0;
}

void PreviewWindowTest::wrong_entry_names_its_field() {
  QFETCH(QString, move_x);
  QFETCH(QString, move_y);
  QFETCH(QString, height);
  QFETCH(bool, fixed);
  QFETCH(QStringList, said);
  QFETCH(bool, stale);
  QFETCH(double, x);
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->txt_X->setText(QStringLiteral("5"));
  form_->txt_X->setText(move_x);
  form_->txt_Y->setText(move_y);
  form_->txt_StrH->setText(height);
  form_->Check1->setChecked(fixed);
  for (const QString& words : said) QVERIFY2(preview->status_text().contains(words), qPrintable(preview->status_text()));
  QVERIFY(!preview->status_text().contains(QStringLiteral("入力された数値が不正です。")));
  auto* mark = preview->canvas()->findChild<QLabel*>(QStringLiteral("stale_mark"));
  QVERIFY(mark != nullptr);
  QCOMPARE(mark->isVisible(), stale);
  QCOMPARE(preview->plan().fields[1].insert.x, x);
}

// The status line speaks of the request on screen: the output it writes,
// whether that replaces a file and where the replaced one is kept; the last
// conversion's report goes at the next change.
void PreviewWindowTest::status_line_follows_the_request() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  const QString output = path("follow_out.dxf");
  const QString written = output + QStringLiteral(" に出力しました。");
  QFile::remove(output);
  form_->txt_Oname->setText(output);
  form_->txt_X->setText(QStringLiteral("1"));
  QVERIFY2(preview->status_text().contains(QStringLiteral("出力: ") + output + QStringLiteral("（新しいファイル）")),
           qPrintable(preview->status_text()));
  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QVERIFY(preview->status_text().contains(written));
  QTest::keyClicks(form_->txt_X, QStringLiteral("1"));
  QVERIFY(!preview->status_text().contains(written));
  QVERIFY2(preview->status_text().contains(QStringLiteral("出力: ") + output +
                                           QStringLiteral("（既にあるファイルを置き換えます。置き換える前のファイルは ") +
                                           output + QStringLiteral(".bak に残します）")),
           qPrintable(preview->status_text()));
  // A change of kinds clears the report too.
  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QVERIFY(preview->status_text().contains(written));
  preview->type_box(EntityType::kMtext)->click();
  QVERIFY(!preview->status_text().contains(written));
}

// The panel lists the layers as Form1's list does, with their colour and
// counts; a click chooses the layer as the list does, and a layer that the
// drawing lacks is named.
void PreviewWindowTest::layer_panel_chooses_the_layer() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  LayerPanel* panel = preview->layer_panel();
  QCOMPARE(panel->topLevelItemCount(), 2);
  QCOMPARE(panel->topLevelItem(0)->text(LayerPanel::kName), QStringLiteral("WALL"));
  QTreeWidgetItem* kanji = panel->row(QStringLiteral("壁"));
  QVERIFY(kanji != nullptr);
  QCOMPARE(kanji->toolTip(LayerPanel::kColour), QStringLiteral("#00FF00"));
  QCOMPARE(kanji->text(LayerPanel::kState), QStringLiteral("表示"));
  const int text_column = LayerPanel::kFirstCount + static_cast<int>(EntityType::kText);
  const int mtext_column = LayerPanel::kFirstCount + static_cast<int>(EntityType::kMtext);
  QCOMPARE(kanji->text(text_column), QStringLiteral("1"));
  QVERIFY(panel->isColumnHidden(mtext_column));
  preview->type_box(EntityType::kMtext)->click();
  QVERIFY(!panel->isColumnHidden(mtext_column));
  QCOMPARE(kanji->text(mtext_column), QStringLiteral("0"));

  QCOMPARE(form_->cmb_Layer->currentText(), QStringLiteral("WALL"));
  form_->txt_X->setText(QStringLiteral("30"));
  QTest::mouseClick(panel->viewport(), Qt::LeftButton, Qt::NoModifier, panel->visualItemRect(kanji).center());
  QCOMPARE(form_->cmb_Layer->currentText(), QStringLiteral("壁"));
  QCOMPARE(form_->cmb_Layer->currentIndex(), form_->cmb_Layer->findText(QStringLiteral("壁")));
  QVERIFY(preview->plan().changed[0]);
  QCOMPARE(preview->plan().fields[0].insert.x, 40.0);

  form_->cmb_Layer->setEditText(QStringLiteral("WALLS"));
  QVERIFY2(preview->status_text().contains(QStringLiteral("画層「WALLS」は図面にありません。")),
           qPrintable(preview->status_text()));
  form_->cmb_Layer->setEditText(QStringLiteral("wall"));
  QVERIFY(!preview->status_text().contains(QStringLiteral("図面にありません")));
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
  DUMOL_TRY_VERIFY(!preview.loading());
  QVERIFY(preview.plan().changed[1]);
  QCOMPARE(preview.plan().fields[1].insert.x, 58.0);
}

// While a text is highlighted the rest of the drawing is dimmed: the red
// frame at full strength when the request changes nothing, faint when it
// changes a text, which is drawn in the highlight's rose.
void PreviewWindowTest::highlight_dims_the_rest() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  auto frame_red = [preview] {
    const QImage picture = preview->canvas()->grab().toImage();
    int red = 0;
    pixels_near(picture, preview->canvas()->to_screen(Vec2{0, 45}) * picture.devicePixelRatio(), 2,
                [&red](QColor c) { return (red = std::max(red, c.red())) < 0; });
    return red;
  };
  form_->cmb_Layer->setEditText(QStringLiteral("NONE"));
  QCOMPARE(preview->plan().counts.text_changed, std::size_t{0});
  const int full = frame_red();
  QVERIFY2(full > 100, qPrintable(QString::number(full)));
  form_->cmb_Layer->setEditText(QStringLiteral("WALL"));
  QCOMPARE(preview->plan().counts.text_changed, std::size_t{1});
  // Under a veil of 60 %: 40 % of the red shows, on the background's 0x1E.
  const int dimmed = frame_red();
  QVERIFY2(dimmed > 20 && dimmed < 0.6 * full, qPrintable(QString::number(dimmed)));
  const QImage picture = preview->canvas()->grab().toImage();
  QVERIFY(highlighted_near(picture, preview->canvas()->to_screen(Vec2{55, 32}) * picture.devicePixelRatio(), 8) > 0);
}

// The lines from the changed texts' places to where they go are shown, can
// be hidden, and stay hidden in the next run.
void PreviewWindowTest::leads_toggle_and_are_remembered() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QStringLiteral("WALL"));
  form_->txt_Y->setText(QStringLiteral("-20"));
  QCOMPARE(preview->plan().fields[1].insert.y, 10.0);
  // Half way from (50, 30) to (50, 10), away from everything else.
  auto lead_pixels = [this] {
    PreviewCanvas* canvas = form_->preview()->canvas();
    const QImage picture = canvas->grab().toImage();
    return pixels_near(picture, canvas->to_screen(Vec2{50, 20}) * picture.devicePixelRatio(), 2,
                       [](QColor c) { return c.red() > 120 && c.blue() > 80; });
  };
  QVERIFY(preview->leads_box()->isChecked());
  QVERIFY(lead_pixels() > 0);
  QTest::mouseClick(preview->leads_box(), Qt::LeftButton);
  QCOMPARE(lead_pixels(), 0);

  start_form1();
  preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QStringLiteral("WALL"));
  form_->txt_Y->setText(QStringLiteral("-20"));
  QVERIFY(!preview->leads_box()->isChecked());
  QCOMPARE(lead_pixels(), 0);
  QTest::mouseClick(preview->leads_box(), Qt::LeftButton);
  QVERIFY(lead_pixels() > 0);
}

// The note beside the cursor tells the text entity under it: a changed one
// where it goes (over the frame), with the numbers the conversion writes;
// one left alone; nothing over empty drawing.
void PreviewWindowTest::pointing_at_a_text_tells_its_numbers() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QStringLiteral("WALL"));
  form_->txt_Y->setText(QStringLiteral("-20"));
  form_->txt_StrH->setText(QStringLiteral("1.5"));
  PreviewCanvas* canvas = preview->canvas();
  QTest::mouseMove(canvas, canvas->to_screen(Vec2{52, 12}).toPoint());
  DUMOL_TRY_VERIFY(preview->text_info()->isVisible());
  QCOMPARE(preview->text_info()->text(),
           QStringLiteral("TEXT　画層 WALL\n挿入点 (50, 30) → (50, 10)\n高さ 5 → 7.5"));
  QTest::mouseMove(canvas, canvas->to_screen(Vec2{12, 12}).toPoint());
  DUMOL_TRY_COMPARE(preview->text_info()->text(), QStringLiteral("TEXT　画層 壁（変更しません）\n挿入点 (10, 10)\n高さ 5"));
  QVERIFY(preview->text_info()->isVisible());
  QTest::mouseMove(canvas, canvas->to_screen(Vec2{80, 50}).toPoint());
  DUMOL_TRY_VERIFY(!preview->text_info()->isVisible());
  // Back over a text, then a change of request: the note would be stale.
  QTest::mouseMove(canvas, canvas->to_screen(Vec2{52, 12}).toPoint());
  DUMOL_TRY_VERIFY(preview->text_info()->isVisible());
  form_->txt_Y->setText(QStringLiteral("-10"));
  QVERIFY(!preview->text_info()->isVisible());
}

// Beside the status line, the drawing point under the cursor, to the
// pixel.
void PreviewWindowTest::coordinates_follow_the_cursor() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  PreviewCanvas* canvas = preview->canvas();
  const double pixel = 1 / canvas->scale();
  for (const Vec2 p : {Vec2{20, 40}, Vec2{90, 5}, Vec2{-3, 61}}) {
    QTest::mouseMove(canvas, canvas->to_screen(p).toPoint());
    const QRegularExpression numbers(QStringLiteral("^X (-?[0-9.]+)  Y (-?[0-9.]+)$"));
    auto shown = [&](int axis) { return numbers.match(preview->cursor_text()).captured(axis).toDouble(); };
    DUMOL_TRY_VERIFY2(std::fabs(shown(1) - p.x) <= pixel && std::fabs(shown(2) - p.y) <= pixel,
                      qPrintable(preview->cursor_text()));
  }
}

void PreviewWindowTest::a_layout_is_chosen_and_shows_its_changed_text() {
  PreviewWindow* preview = choose_layout_drawing_moved_down();
  QVERIFY(preview != nullptr);
  QVERIFY2(preview->status_text().contains(QStringLiteral("TEXT 3 個のうち 3 個を変更します。\n"
                                                          "うち 2 個はレイアウト「Layout1」にあります。\n"
                                                          "うち 1 個は非表示の画層にあります。")),
           qPrintable(preview->status_text()));
  QComboBox* choice = preview->picture_choice();
  QVERIFY(choice->isVisible());
  QCOMPARE(choice->count(), 2);
  QCOMPARE(choice->itemText(0), QStringLiteral("モデル（変更 1 個）"));
  QCOMPARE(choice->itemText(1), QStringLiteral("レイアウト「Layout1」（変更 2 個）"));
  PreviewCanvas* canvas = preview->canvas();
  QCOMPARE(canvas->picture(), std::size_t{0});

  choice->setCurrentIndex(1);
  QCOMPARE(canvas->picture(), std::size_t{1});
  // Fitted to the layout's frame, the changed text where it goes highlighted.
  const Box visible = canvas->visible();
  QVERIFY(visible.min_x <= 1000 && visible.max_x >= 1420 && visible.min_y <= 1000 && visible.max_y >= 1297);
  QVERIFY(visible.max_x - visible.min_x < 1000);
  const QImage picture = canvas->grab().toImage();
  const QPointF moved = canvas->to_screen({1260, 1070}) * picture.devicePixelRatio();
  QVERIFY(highlighted_near(picture, moved, 12) > 5);

  // A request that changes no text there any more: the model space again.
  form_->cmb_Layer->setEditText(QStringLiteral("WALLS"));
  QCOMPARE(choice->count(), 1);
  QVERIFY(!choice->isVisible());
  QCOMPARE(canvas->picture(), std::size_t{0});
}

void PreviewWindowTest::a_drawing_of_one_entity_fits() {
  PreviewWindow* preview = choose_input(path("circle.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  const Box visible = preview->canvas()->visible();
  QVERIFY2(visible.min_x <= 995 && visible.max_x >= 1005 && visible.min_y <= 1995 && visible.max_y >= 2005,
           qPrintable(QStringLiteral("%1 %2 %3 %4").arg(visible.min_x).arg(visible.min_y).arg(visible.max_x).arg(visible.max_y)));
  QVERIFY(std::min(visible.max_x - visible.min_x, visible.max_y - visible.min_y) < 20);
}

void PreviewWindowTest::a_drawn_area_chooses_the_texts_inside_it_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<int>("picture");
  QTest::addColumn<bool>("area_button");  // else Shift is held
  QTest::addColumn<Vec2>("from");
  QTest::addColumn<Vec2>("to");
  QTest::addColumn<QList<int>>("changed");
  QTest::addColumn<QString>("layout");

  // 壁 stands at (10, 10) and WALL at (50, 30).
  QTest::newRow("with Shift") << QStringLiteral("drawing.dxf") << 0 << false << Vec2{2, 2} << Vec2{30, 20}
                              << QList<int>{0} << QString();
  QTest::newRow("範囲選択, right to left") << QStringLiteral("drawing.dxf") << 0 << true << Vec2{70, 40}
                                           << Vec2{40, 20} << QList<int>{1} << QString();
  // MODEL at (10, 50) in the model space; SHEET at (1200, 1100) and OFF at
  // (1100, 1200) in the layout.
  QTest::newRow("in a layout") << QStringLiteral("layout.dxf") << 1 << false << Vec2{1150, 1050} << Vec2{1250, 1150}
                               << QList<int>{1} << QStringLiteral("Layout1");
  // The area holds the TEXT of ア alone, not the one of ヂ at the same place.
  QTest::newRow("in a layout named in Shift-JIS")
      << QStringLiteral("kana_layouts.dxf") << 1 << false << Vec2{1150, 1050} << Vec2{1250, 1150} << QList<int>{1}
      << QStringLiteral("ア");
}

// A rectangle drawn on the picture, in the model space or the layout shown,
// becomes the choice's area: the texts inside it are changed, highlighted
// and counted, the area framed; a plain drag still moves the picture.
void PreviewWindowTest::a_drawn_area_chooses_the_texts_inside_it() {
  QFETCH(QString, file);
  QFETCH(int, picture);
  QFETCH(bool, area_button);
  QFETCH(Vec2, from);
  QFETCH(Vec2, to);
  QFETCH(QList<int>, changed);
  QFETCH(QString, layout);
  PreviewWindow* preview = choose_input(path(file));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QString());
  form_->txt_Y->setText(QStringLiteral("-5"));
  preview->picture_choice()->setCurrentIndex(picture);
  PreviewCanvas* canvas = preview->canvas();
  QCOMPARE(canvas->picture(), std::size_t(picture));

  // Without Shift or the button, a drag moves the picture and chooses nothing.
  const Box before = canvas->visible();
  drag(canvas, from, to, Qt::NoModifier);
  QVERIFY(canvas->visible().min_x != before.min_x);
  QVERIFY(preview->text_choice().empty());
  preview->canvas()->fit();

  // Pixels of the area's frame near the middle of its upper edge.
  auto frame_pixels = [&] {
    const QImage image = canvas->grab().toImage();
    const QPointF edge = canvas->to_screen(Vec2{(from.x + to.x) / 2, std::max(from.y, to.y)}) * image.devicePixelRatio();
    return pixels_near(image, edge, 4, [](QColor c) { return c.red() < 100 && c.green() > 150 && c.blue() > 200; });
  };
  if (area_button) QTest::mouseClick(preview->area_button(), Qt::LeftButton);
  const Qt::KeyboardModifiers modifiers = area_button ? Qt::NoModifier : Qt::ShiftModifier;
  const QPoint start = canvas->to_screen(from).toPoint(), end = canvas->to_screen(to).toPoint();
  QTest::mousePress(canvas, Qt::LeftButton, modifiers, start);
  QTest::mouseMove(canvas, end);
  // Drawn while the button is held.
  QVERIFY(frame_pixels() > 0);
  QVERIFY(preview->text_choice().empty());
  QTest::mouseRelease(canvas, Qt::LeftButton, modifiers, end);
  const TextChoice& choice = preview->text_choice();
  QVERIFY(choice.has_area());
  const TextArea& area = choice.area();
  const double pixel = 1 / canvas->scale();
  QVERIFY2(std::fabs(area.x1 - std::min(from.x, to.x)) <= pixel && std::fabs(area.y1 - std::min(from.y, to.y)) <= pixel &&
               std::fabs(area.x2 - std::max(from.x, to.x)) <= pixel && std::fabs(area.y2 - std::max(from.y, to.y)) <= pixel,
           qPrintable(QStringLiteral("%1 %2 %3 %4").arg(area.x1).arg(area.y1).arg(area.x2).arg(area.y2)));
  QCOMPARE(QString::fromStdString(area.layout), layout);
  QCOMPARE(changed_texts(*preview), changed);
  QCOMPARE(canvas->picture(), std::size_t(picture));
  // The corners as exact as a picture some 100 units or more across needs:
  // a tenth at most.
  const QRegularExpression corners(QStringLiteral(R"(選択: 範囲 \((-?\d+(\.\d)?), (-?\d+(\.\d)?)\)～\((-?\d+(\.\d)?), (-?\d+(\.\d)?)\))"));
  QVERIFY2(corners.match(preview->status_text()).hasMatch() &&
               preview->status_text().contains(QStringLiteral("1 個を変更します。")),
           qPrintable(preview->status_text()));
  QVERIFY(preview->clear_button()->isEnabled());

  // The area framed, the chosen text highlighted where it goes.
  QVERIFY(frame_pixels() > 0);
  const QImage image = canvas->grab().toImage();
  const Vec2 moved = preview->plan().fields[changed[0]].insert;
  QVERIFY(highlighted_near(image, canvas->to_screen(Vec2{moved.x + 5, moved.y + 2}) * image.devicePixelRatio(), 12) > 0);
}

// A click on a text adds it to the choice by its place, a second click takes
// it away; a click beside any text does nothing. A text picked off the
// layer entered is named as left alone.
void PreviewWindowTest::a_click_picks_a_text_and_a_second_takes_it_away() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QString());
  form_->txt_X->setText(QStringLiteral("1"));
  PreviewCanvas* canvas = preview->canvas();
  const QPoint wall = canvas->to_screen(Vec2{52, 32}).toPoint();
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->to_screen(Vec2{80, 50}).toPoint());
  QVERIFY(preview->text_choice().empty());

  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, wall);
  QCOMPARE(preview->text_choice().places(), std::vector<std::size_t>{2});
  QCOMPARE(changed_texts(*preview), QList<int>{1});
  QVERIFY2(preview->status_text().contains(QStringLiteral("選択: クリックで選んだ文字 1 個。")) &&
               preview->status_text().contains(QStringLiteral("TEXT 2 個のうち 1 個を変更します。")),
           qPrintable(preview->status_text()));

  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, wall);
  QVERIFY(preview->text_choice().empty());
  QCOMPARE(changed_texts(*preview), (QList<int>{0, 1}));
  QVERIFY(!preview->status_text().contains(QStringLiteral("選択")));

  form_->cmb_Layer->setEditText(QStringLiteral("WALL"));
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->to_screen(Vec2{12, 12}).toPoint());
  QCOMPARE(preview->text_choice().places(), std::vector<std::size_t>{1});
  QCOMPARE(changed_texts(*preview), QList<int>());
  QVERIFY2(preview->status_text().contains(
               QStringLiteral("クリックで選んだ文字のうち 1 個は 画層名 の画層にないため変更しません。")),
           qPrintable(preview->status_text()));
}

void PreviewWindowTest::the_choice_is_cleared_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("Esc") << QStringLiteral("Esc");
  QTest::newRow("選択解除") << QStringLiteral("button");
  QTest::newRow("closing the preview") << QStringLiteral("close");
  QTest::newRow("another input entered") << QStringLiteral("input");
  QTest::newRow("another drawing read") << QStringLiteral("read");
}

// The choice is never kept out of sight, nor for another drawing: back to
// the whole layer.
void PreviewWindowTest::the_choice_is_cleared() {
  QFETCH(QString, how);
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QString());
  PreviewCanvas* canvas = preview->canvas();
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->to_screen(Vec2{52, 32}).toPoint());
  QCOMPARE(changed_texts(*preview), QList<int>{1});

  if (how == QLatin1String("Esc")) {
    QTest::keyClick(preview, Qt::Key_Escape);
  } else if (how == QLatin1String("button")) {
    QTest::mouseClick(preview->clear_button(), Qt::LeftButton);
  } else if (how == QLatin1String("close")) {
    preview->close();
  } else if (how == QLatin1String("input")) {
    form_->txt_Input->setText(path("types.dxf"));
  } else {
    QVERIFY(choose_input(path("types.dxf")) == preview);
  }
  QVERIFY(preview->text_choice().empty());
  QVERIFY(!preview->clear_button()->isEnabled());
  QVERIFY(preview->plan().choice.empty());
  QVERIFY(!preview->status_text().contains(QStringLiteral("選択")));
}

// 変換開始 with the preview minimised converts nothing, as for the kinds:
// it shows the preview, saying that text is chosen, and converts the choice
// when pressed again with it in view.
void PreviewWindowTest::a_choice_out_of_sight_is_not_converted() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QString());
  PreviewCanvas* canvas = preview->canvas();
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->to_screen(Vec2{52, 32}).toPoint());
  form_->txt_Y->setText(QStringLiteral("-20"));
  preview->showMinimized();
  QVERIFY(preview->isMinimized());
  QFile::remove(path("chosen_out.dxf"));
  form_->txt_Oname->setText(path("chosen_out.dxf"));
  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QVERIFY(!QFile::exists(path("chosen_out.dxf")));
  QVERIFY(preview->isVisible() && !preview->isMinimized());
  QVERIFY2(preview->status_text().contains(QStringLiteral("プレビューで変換する文字が選ばれています。")),
           qPrintable(preview->status_text()));

  QTest::mouseClick(form_->cmd_Trn, Qt::LeftButton);
  QFile output(path("chosen_out.dxf"));
  QVERIFY(output.open(QIODevice::ReadOnly));
  QCOMPARE(output.readAll().count("\r\n999\r\n"), 1);
}

// A text picked while its kind was chosen, then left out of the kinds, is
// one the conversion does not find: the status line and the report name it.
void PreviewWindowTest::a_pick_of_a_kind_not_chosen_is_named() {
  PreviewWindow* preview = choose_input(path("types.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QString());
  form_->txt_Y->setText(QStringLiteral("-20"));
  preview->type_box(EntityType::kMtext)->click();
  PreviewCanvas* canvas = preview->canvas();
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->to_screen(Vec2{52, 32}).toPoint());
  QCOMPARE(preview->text_choice().places(), std::vector<std::size_t>{2});
  preview->type_box(EntityType::kMtext)->click();
  const QString missing = QStringLiteral("指定した文字図形 #2 は見つかりませんでした。");
  QVERIFY2(preview->status_text().contains(QStringLiteral("TEXT 1 個のうち 0 個を変更します。") + missing),
           qPrintable(preview->status_text()));

  // A request that changes nothing is written only when asked for.
  QFile::remove(path("missing_out.dxf"));
  form_->txt_Oname->setText(path("missing_out.dxf"));
  QCOMPARE(click_and_answer(form_->cmd_Trn, QStringLiteral("キャンセル")),
           QStringLiteral("変更する文字はありません（TEXT 1 個のうち 0 個）。\n文字を変更しないまま出力ファイルを書きますか？"));
  QVERIFY(!QFile::exists(path("missing_out.dxf")));
  QVERIFY(!click_and_answer(form_->cmd_Trn, QStringLiteral("そのまま出力する")).isEmpty());
  QVERIFY(QFile::exists(path("missing_out.dxf")));
  QVERIFY2(preview->status_text().contains(QStringLiteral("TEXT 1 個のうち 0 個を変換しました。") + missing),
           qPrintable(preview->status_text()));
}

// The texts of the layout shown are the ones found under the mouse there,
// before and after the layout is chosen.
void PreviewWindowTest::a_click_in_a_layout_picks_its_text() {
  PreviewWindow* preview = choose_layout_drawing_moved_down();
  QVERIFY(preview != nullptr);
  PreviewCanvas* canvas = preview->canvas();
  // Found in the model space first, so that a finder of its texts is made.
  QTest::mouseMove(canvas, canvas->to_screen(Vec2{12, 12}).toPoint());
  preview->picture_choice()->setCurrentIndex(1);
  // SHEET stands at (1200, 1100), 20 high, and goes to (1200, 1060).
  QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, canvas->to_screen(Vec2{1215, 1070}).toPoint());
  QCOMPARE(preview->text_choice().places(), std::vector<std::size_t>{2});
  QCOMPARE(changed_texts(*preview), QList<int>{1});
}

// Placed beside Form1 centred on a small screen, the preview stands whole on
// it, every control inside it: with a layout of a long name in the choice of
// pictures, a long output name in the status line, and while it reads a
// drawing (the progress bar shown).
void PreviewWindowTest::stands_whole_beside_form1_on_a_small_screen_data() {
  QTest::addColumn<QRect>("screen");
  QTest::newRow("1280x800") << QRect(0, 0, 1280, 800);
  QTest::newRow("1366x768") << QRect(0, 0, 1366, 768);
  QTest::newRow("1280x1024, second screen") << QRect(1920, 0, 1280, 1024);
}

void PreviewWindowTest::stands_whole_beside_form1_on_a_small_screen() {
  QFETCH(QRect, screen);
  form_->txt_Oname->setText(path("General_Arrangement_Plan_Level_03_Revision_C_Issued_for_Construction.dxf"));
  PreviewWindow* preview = choose_input(path("long_layout.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  QComboBox* choice = preview->picture_choice();
  QVERIFY(choice->isVisible());
  const QString sheet = QStringLiteral("A1 General Arrangement Plan - Level 03 - Revision C - Issued for Construction");
  QCOMPARE(choice->itemData(1, Qt::ToolTipRole).toString(), QStringLiteral("レイアウト「%1」（変更 1 個）").arg(sheet));
  QVERIFY(preview->status_text().contains(QStringLiteral("General_Arrangement_Plan")));
  const QRect form = form_->frameGeometry();
  const QPoint corner((screen.width() - form.width()) / 2, (screen.height() - form.height()) / 2);
  const QRect centred(screen.topLeft() + corner, form.size());
  const QMargins margins(form_->geometry().left() - form.left(), form_->geometry().top() - form.top(),
                         form.right() - form_->geometry().right(), form.bottom() - form_->geometry().bottom());
  auto check = [&] {
    place_beside(*preview, centred, margins, screen);
    // Measured as the window is painted: a control shown or hidden asks
    // the layout by a posted request, which the event loop answers first.
    QCoreApplication::sendPostedEvents(preview, QEvent::LayoutRequest);
    const QRect outer = preview->QWidget::geometry().marginsAdded(margins);
    QVERIFY2(screen.contains(outer) && !outer.intersects(centred),
             qPrintable(QStringLiteral("(%1, %2) %3x%4, its least width %5")
                            .arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height())
                            .arg(preview->minimumSizeHint().width())));
    for (const QWidget* control : preview->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (!control->isVisibleTo(preview)) continue;
      QVERIFY2(preview->rect().contains(control->geometry()), control->metaObject()->className());
    }
  };
  check();
  if (QTest::currentTestFailed()) return;
  // The progress bar, shown while a drawing is read, needs no more width.
  preview->load(path("long_layout.dxf"));
  QVERIFY(preview->loading());
  check();
  QVERIFY(QTest::qWaitFor([preview] { return !preview->loading(); }, kHangGuardMs));
}

// Whatever is typed, the status area keeps its height and the whole width
// of the window: the picture and the layer panel do not move. Each fact is
// a line of its own, never wrapped; the whole text is in its tooltip.
void PreviewWindowTest::the_status_area_keeps_its_place() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  QWidget* status = preview->status_area();
  const QRect status_place = status->geometry();
  const QRect canvas_place = preview->canvas()->geometry();
  const QRect layers_place = preview->layer_panel()->geometry();
  QCOMPARE(status_place.width(), canvas_place.width());
  const QString long_name = path(QString(300, QLatin1Char('x')) + QStringLiteral(".dxf"));
  const std::function<void()> edits[] = {
      [&] { QTest::keyClicks(form_->txt_X, QStringLiteral("1")); },
      [&] { QTest::keyClicks(form_->txt_X, QStringLiteral("O")); },
      [&] { form_->txt_StrH->setText(QStringLiteral("-1")); },
      [&] { form_->txt_Oname->setText(path("drawing.dxf")); },
      [&] { form_->txt_Oname->setText(long_name); },
      [&] { form_->cmb_Layer->setEditText(QStringLiteral("選択解除されていない長い名前の画層")); },
      [&] { form_->txt_X->setText(QStringLiteral("10")); },
  };
  for (const auto& edit : edits) {
    edit();
    QCoreApplication::processEvents();
    QCOMPARE(status->geometry(), status_place);
    QCOMPARE(preview->canvas()->geometry(), canvas_place);
    QCOMPARE(preview->layer_panel()->geometry(), layers_place);
    QCOMPARE(status->toolTip(), preview->status_text());
  }
  // The long name is one line, whole in the tooltip however it is cut.
  QVERIFY2(preview->status_text().split(QLatin1Char('\n')).contains(QStringLiteral("出力: ") + long_name +
                                                                    QStringLiteral("（新しいファイル）")),
           qPrintable(preview->status_text()));
}

// 全体表示 frames the moved text whole where it goes: WALL at (50, 30),
// 5 high, moved 60 up and made 5 times as high, stands from (50, 90) to
// some (110, 115).
void PreviewWindowTest::the_fit_takes_in_the_moved_text() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QStringLiteral("WALL"));
  form_->txt_Y->setText(QStringLiteral("60"));
  form_->txt_StrH->setText(QStringLiteral("5"));
  QTest::keyClick(preview, Qt::Key_F);
  const Box visible = preview->canvas()->visible();
  QVERIFY2(visible.min_x <= 0 && visible.min_y <= 0 && visible.max_x >= 110 && visible.max_y >= 115,
           qPrintable(QStringLiteral("%1 %2 %3 %4").arg(visible.min_x).arg(visible.min_y).arg(visible.max_x).arg(visible.max_y)));
}

void PreviewWindowTest::the_layer_panel_follows_the_layer_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<QString>("layer");
  QTest::addColumn<QString>("highlighted");  // empty: no row

  QTest::newRow("chosen from the list") << QStringLiteral("list") << QStringLiteral("壁") << QStringLiteral("壁");
  QTest::newRow("typed") << QStringLiteral("typed") << QStringLiteral("壁") << QStringLiteral("壁");
  QTest::newRow("typed in other capitals") << QStringLiteral("typed") << QStringLiteral("wall") << QStringLiteral("WALL");
  QTest::newRow("a layer the drawing lacks") << QStringLiteral("typed") << QStringLiteral("DOOR") << QString();
  QTest::newRow("every layer") << QStringLiteral("typed") << QString() << QString();
}

void PreviewWindowTest::the_layer_panel_follows_the_layer() {
  QFETCH(QString, how);
  QFETCH(QString, layer);
  QFETCH(QString, highlighted);
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  LayerPanel* panel = preview->layer_panel();
  // The first layer of the list is chosen at first, and shown so.
  QVERIFY(panel->currentItem() != nullptr);
  QCOMPARE(panel->currentItem()->text(LayerPanel::kName), QStringLiteral("WALL"));
  if (how == QLatin1String("list")) {
    form_->cmb_Layer->setCurrentIndex(form_->cmb_Layer->findText(layer));
  } else {
    form_->cmb_Layer->setEditText(layer);
  }
  QTreeWidgetItem* current = panel->currentItem();
  QCOMPARE(current != nullptr ? current->text(LayerPanel::kName) : QString(), highlighted);
  QCOMPARE(panel->selectedItems().size(), highlighted.isEmpty() ? 0 : 1);
}

// The last drawing's picture, layers and counts go as soon as another one
// is read; a file that is no drawing is said so in the conversion's words.
void PreviewWindowTest::a_new_drawing_shows_nothing_of_the_last() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  form_->txt_Y->setText(QStringLiteral("5"));
  QVERIFY(preview->status_text().contains(QStringLiteral("TEXT 2 個のうち 1 個を変更します。")));
  const QString picture = path("picture.dxf");
  // A PNG's signature and the start of its first chunk.
  static const char kPng[] = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10";
  QVERIFY(write_file(picture, QByteArray(kPng, sizeof kPng - 1)));
  form_->txt_Input->setText(picture);
  preview->load(picture);
  QCOMPARE(preview->windowTitle(), QStringLiteral("picture.dxf"));
  QCOMPARE(preview->geometry(), nullptr);
  QCOMPARE(preview->layer_panel()->topLevelItemCount(), 0);
  QVERIFY2(!preview->status_text().contains(QStringLiteral("TEXT")), qPrintable(preview->status_text()));

  DUMOL_TRY_VERIFY(!preview->loading());
  QCOMPARE(preview->geometry(), nullptr);
  QVERIFY2(preview->status_text().startsWith(from_library(msg_no_entities(to_library(picture)))),
           qPrintable(preview->status_text()));
}

// Where a moved text stood, it is drawn faint under the veil, yet to be
// seen: 壁 (green, 0x00FF00) at (10, 10), moved 30 to the right, leaves
// glyphs whose green stands well above the background's 0x1E there.
void PreviewWindowTest::the_faint_place_of_a_moved_text_shows() {
  PreviewWindow* preview = choose_input(path("drawing.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  form_->cmb_Layer->setEditText(QStringLiteral("壁"));
  form_->txt_X->setText(QStringLiteral("30"));
  preview->leads_box()->setChecked(false);
  const QImage picture = preview->canvas()->grab().toImage();
  const QPointF glyphs = preview->canvas()->to_screen(Vec2{12.5, 12}) * picture.devicePixelRatio();
  int greenest = 0;
  pixels_near(picture, glyphs, 10, [&greenest](QColor c) {
    greenest = std::max(greenest, c.green() - std::max(c.red(), c.blue()));
    return false;
  });
  QVERIFY2(greenest >= 50, qPrintable(QString::number(greenest)));
}

void PreviewWindowTest::find_and_replace_shows_and_converts_the_new_text_data() {
  QTest::addColumn<QString>("find");
  QTest::addColumn<QString>("replace");
  QTest::addColumn<QString>("status");   // a line of the status area
  QTest::addColumn<QString>("new_text");  // the TEXT's as drawn after, empty: not replaced
  QTest::addColumn<QByteArray>("written");  // its group 1 in the output, empty: nothing converted

  QTest::newRow("literal") << QStringLiteral("X") << QStringLiteral("壁") << QStringLiteral("文字図形 1 個の文字列の 1 箇所を置換します。")
                           << QStringLiteral("T壁") << QByteArray("  1\r\nT\x95\xc7\r\n");
  QTest::newRow("empty 検索: no replacing") << QString() << QStringLiteral("Z")
                                          << QStringLiteral("移動 0・大きさ 1 倍では対象の文字") << QString()
                                          << QByteArray("  1\r\nTX\r\n");
  QTest::newRow("a letter Shift-JIS lacks") << QStringLiteral("X") << QStringLiteral("한")
                                           << QStringLiteral("図面の文字コードでは書けません") << QString() << QByteArray();
}

void PreviewWindowTest::find_and_replace_shows_and_converts_the_new_text() {
  QFETCH(QString, find);
  QFETCH(QString, replace);
  QFETCH(QString, status);
  QFETCH(QString, new_text);
  QFETCH(QByteArray, written);
  PreviewWindow* preview = choose_input(path("types.dxf"));
  QVERIFY(preview != nullptr);
  QVERIFY(QTest::qWaitForWindowExposed(preview, kHangGuardMs));
  preview->find_edit()->setText(find);
  preview->replace_edit()->setText(replace);
  QVERIFY2(preview->status_text().contains(status), qPrintable(preview->status_text()));
  const TextPlan& plan = preview->plan();
  QCOMPARE(plan.replaced[0] != 0, !new_text.isEmpty());
  if (!new_text.isEmpty()) {
    QCOMPARE(from_library(plan.replaced_text[0]), new_text);
    // The hover says old and new.
    const QPointF at = preview->canvas()->to_screen(Vec2{11, 51});
    QTest::mouseMove(preview->canvas(), at.toPoint());
    DUMOL_TRY_VERIFY(preview->text_info()->isVisible());
    QVERIFY2(preview->text_info()->text().contains(QStringLiteral("文字列 TX → ") + new_text),
             qPrintable(preview->text_info()->text()));
  }
  const QString output = path("replaced.dxf");
  QFile::remove(output);
  form_->txt_Oname->setText(output);
  // A request that replaces nothing and moves nothing asks first; a refused
  // one says why.
  const QString asked = click_and_answer(form_->cmd_Trn, QString::fromUtf8(kMsgWriteCopy));
  QCOMPARE(asked.isEmpty(), !find.isEmpty() && !written.isEmpty());
  QFile file(output);
  if (written.isEmpty()) {
    QVERIFY(!file.exists());
    return;
  }
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY2(file.readAll().contains(written), written.constData());
}

}  // namespace dumol

QTEST_MAIN(dumol::PreviewWindowTest)
#include "preview_window_test.moc"
