// The kept picture of a drawing as painted: curves and linetypes.
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "picture/drawing_geometry.h"
#include "picture/drawing_index.h"
#include "ui/background_painter.h"
#include "ui/library_text.h"
#include "ui/preview_test_util.h"

namespace dumol {
namespace {

using namespace testing;  // preview_test_util.h

// Two lines 100 units long at y = 0 (DASHED: 2 on, 1 off) and y = 10
// (CONTINUOUS), on the dark background.
const QByteArray kDashedDrawing =
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLTYPE\r\n"
    "  0\r\nLTYPE\r\n  2\r\nDASHED\r\n 70\r\n0\r\n 73\r\n2\r\n 40\r\n3\r\n 49\r\n2\r\n 74\r\n0\r\n 49\r\n-1\r\n 74\r\n0\r\n"
    "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nLINE\r\n  8\r\n0\r\n  6\r\nDASHED\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n100\r\n 21\r\n0\r\n"
    "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n10\r\n 11\r\n100\r\n 21\r\n10\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

// The times the row of pixels at `y` (and the rows beside it) turns from
// dark to lit or back between x = `from` and `to`.
int turns_along(const QImage& image, int y, int from, int to) {
  int turns = 0;
  bool was_lit = false;
  for (int x = from; x < to; ++x) {
    bool lit = false;
    for (int dy = -1; dy <= 1; ++dy) lit = lit || qGray(image.pixel(x, y + dy)) > 100;
    if (x > from && lit != was_lit) ++turns;
    was_lit = lit;
  }
  return turns;
}

}  // namespace

class BackgroundPainterTest : public QObject {
  Q_OBJECT

 private slots:
  // At 4 pixels a unit the dashed line runs 8 pixels on, 4 off; the solid
  // one never breaks. At a pixel a unit a round of the pattern is 3
  // pixels, too fine to show: the line is solid.
  void dashed_line_shows_its_pattern() {
    QTemporaryDir folder;
    const QString file = folder.filePath("dashed.dxf");
    QVERIFY(write_file(file, kDashedDrawing));
    DrawingGeometry geometry;
    QVERIFY(read_drawing_geometry(to_library(file), {}, &geometry).ok());
    const DrawingIndex index = index_drawing(geometry);
    BaseView base;
    base.view.scale = 4;
    base.view.centre = {50, 5};
    base.view.size = QSize(440, 80);
    const QImage picture = paint_base_picture(geometry, index, base);
    const int dashed_row = qRound(base.view.to_screen({0, 0}).y());
    const int solid_row = qRound(base.view.to_screen({0, 10}).y());
    // 100 units are 33 rounds of the pattern: about 66 turns.
    QVERIFY2(turns_along(picture, dashed_row, 30, 410) > 50, "the dashed line is dashed");
    QCOMPARE(turns_along(picture, solid_row, 30, 410), 0);

    base.view.scale = 1;
    const QImage far = paint_base_picture(geometry, index, base);
    const int far_row = qRound(base.view.to_screen({0, 0}).y());
    const int left = qRound(base.view.to_screen({0, 0}).x()), right = qRound(base.view.to_screen({100, 0}).x());
    QCOMPARE(turns_along(far, far_row, left + 2, right - 2), 0);
  }
};

}  // namespace dumol

QTEST_MAIN(dumol::BackgroundPainterTest)
#include "background_painter_test.moc"
