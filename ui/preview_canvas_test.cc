// The preview's canvas on its own: the picture it keeps of a drawing
// between paints, painted at once or in the background.
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "picture/drawing_geometry.h"
#include "picture/drawing_index.h"
#include "ui/library_text.h"
#include "ui/preview_canvas.h"
#include "ui/preview_test_util.h"
#include "ui/test_fonts.h"
#include "ui/test_wait.h"

#ifdef _WIN32
#include "tools/windows/ansi_code_page.h"
#endif

namespace dumol {
namespace {

using namespace testing;  // preview_test_util.h

// `drawing` with the frame's layer blue (ACI 5) instead of red (ACI 1).
QByteArray in_blue(QByteArray drawing) {
  return drawing.replace("  2\r\nWALL\r\n 62\r\n1\r\n", "  2\r\nWALL\r\n 62\r\n5\r\n");
}

// `drawing` with `count` short lines in the middle of its frame.
QByteArray with_lines(QByteArray drawing, int count) {
  QByteArray lines;
  for (int i = 0; i < count; ++i) lines += "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n50\r\n 20\r\n30\r\n 11\r\n51\r\n 21\r\n31\r\n";
  return drawing.replace("  0\r\nENDSEC\r\n  0\r\nEOF", lines + "  0\r\nENDSEC\r\n  0\r\nEOF");
}

std::shared_ptr<const DrawingGeometry> read_geometry(const QString& file) {
  auto geometry = std::make_shared<DrawingGeometry>();
  const Status status = read_drawing_geometry(to_library(file), {}, geometry.get());
  return status.ok() ? geometry : nullptr;
}

// Drags the picture by `by` with the left button.
void drag(PreviewCanvas& canvas, QPointF by) {
  const QPointF from(canvas.width() / 2.0, canvas.height() / 2.0), to = from + by;
  QMouseEvent press(QEvent::MouseButtonPress, from, canvas.mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent move(QEvent::MouseMove, to, canvas.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&canvas, &press);
  QApplication::sendEvent(&canvas, &move);
}

// Paints `canvas`, which starts painting its image in the background when
// due, and says whether its picture is the one of its view.
bool painted(PreviewCanvas& canvas) {
  canvas.grab();
  return canvas.picture_ready();
}

// Where the world point `p` is in a picture of `canvas`.
QPointF on_picture(const PreviewCanvas& canvas, const QImage& picture, Vec2 p) {
  return canvas.to_screen(p) * picture.devicePixelRatio();
}

// Pixels of the colours of ACI 1 (red) and 5 (blue).
// Lines are antialiased: a line between two rows of pixels is drawn in both
// at about half its strength.
int red_near(const QImage& image, QPointF centre) {
  return pixels_near(image, centre, 3, [](QColor c) { return c.red() > 110 && c.green() < 60 && c.blue() < 60; });
}
int blue_near(const QImage& image, QPointF centre) {
  return pixels_near(image, centre, 3, [](QColor c) { return c.blue() > 110 && c.red() < 60 && c.green() < 60; });
}

}  // namespace

class PreviewCanvasTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
#ifdef _WIN32
    QCOMPARE(from_library(ansi_code_page_mismatch()), QString());
#endif
    QCOMPARE(add_offscreen_fonts(), QString());
    QVERIFY(dir_.isValid());
  }

  void kept_picture_follows_drawing_and_view_data();
  void kept_picture_follows_drawing_and_view();

 private:
  QString path(const QString& name) const { return dir_.filePath(name); }

  QTemporaryDir dir_;
};

void PreviewCanvasTest::kept_picture_follows_drawing_and_view_data() {
  QTest::addColumn<int>("lines");  // short lines added to the drawing
  QTest::addColumn<bool>("background");

  QTest::newRow("small: painted at once") << 0 << false;
  QTest::newRow("large: painted in the background") << 25000 << true;
}

// The canvas keeps its picture of the drawing between paints. A new drawing
// seen in the same view replaces it, and an image of a drawing other than the one
// shown, painted in the background, is never shown; after a drag, the last
// picture is shown where the new view has it until its own is painted.
void PreviewCanvasTest::kept_picture_follows_drawing_and_view() {
  QFETCH(int, lines);
  QFETCH(bool, background);
  const QByteArray red = with_lines(kDrawing, lines);
  QVERIFY(write_file(path("red.dxf"), red));
  QVERIFY(write_file(path("blue.dxf"), in_blue(red)));
  const auto red_drawing = read_geometry(path("red.dxf")), blue_drawing = read_geometry(path("blue.dxf"));
  QVERIFY(red_drawing && blue_drawing);
  PreviewCanvas canvas;
  canvas.resize(400, 300);
  const Vec2 left_edge{0, 30};
  canvas.set_drawing(red_drawing, index_drawing(*red_drawing), nullptr);
  QCOMPARE(painted(canvas), !background);

  // Fitted alike, the blue drawing is seen in the very same view as the
  // red one was painted for.
  canvas.set_drawing(blue_drawing, index_drawing(*blue_drawing), nullptr);
  DUMOL_TRY_VERIFY(painted(canvas));
  QImage picture = canvas.grab().toImage();
  QVERIFY(blue_near(picture, on_picture(canvas, picture, left_edge)) > 0);
  QCOMPARE(red_near(picture, on_picture(canvas, picture, left_edge)), 0);

  // Dragged 40 pixels to the right, the frame follows at once.
  const QPointF before = on_picture(canvas, picture, left_edge);
  drag(canvas, QPointF(40, 0));
  picture = canvas.grab().toImage();
  QCOMPARE(canvas.picture_ready(), !background);
  QVERIFY(blue_near(picture, on_picture(canvas, picture, left_edge)) > 0);
  DUMOL_TRY_VERIFY(painted(canvas));
  picture = canvas.grab().toImage();
  QVERIFY(blue_near(picture, on_picture(canvas, picture, left_edge)) > 0);
  QCOMPARE(blue_near(picture, before), 0);
}

}  // namespace dumol

QTEST_MAIN(dumol::PreviewCanvasTest)
#include "preview_canvas_test.moc"
