// The preview abandons the reading of a drawing that asks for hours of work
// as soon as another file is chosen, even while it is inside one block
// reference.
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/preview_test_util.h"
#include "ui/preview_window.h"

namespace dumol {
namespace {

using namespace testing;  // preview_test_util.h

// A block of one polyline of 100,000 vertices, inserted once as an array of
// 2000 x 1000 copies: 200 billion points for a reader without a budget.
// Lines end in LF alone, so that the bytes the reading reports are the
// file's.
QByteArray hostile_drawing() {
  QByteArray d = "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nP\n 10\n0\n 20\n0\n"
                 "  0\nLWPOLYLINE\n  8\n0\n 90\n100000\n";
  for (int i = 0; i < 100000; ++i) d += " 10\n" + QByteArray::number(i) + "\n 20\n" + QByteArray::number(i % 2) + "\n";
  d += "  0\nENDBLK\n  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n"
       "  0\nINSERT\n  8\n0\n  2\nP\n 70\n2000\n 71\n1000\n 44\n1\n 45\n1\n"
       "  0\nENDSEC\n  0\nEOF\n";
  return d;
}

}  // namespace

class PreviewAbandonTest : public QObject {
  Q_OBJECT

 private slots:
  void another_choice_ends_the_reading_of_a_hostile_drawing() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString hostile = dir.filePath(QStringLiteral("hostile.dxf"));
    const QString small = dir.filePath(QStringLiteral("small.dxf"));
    QVERIFY(write_file(hostile, hostile_drawing()));
    QVERIFY(write_file(small, kDrawing));

    PreviewWindow window;
    QSignalSpy loaded(&window, &PreviewWindow::loaded);
    window.load(hostile);
    // Inside the array's copies: all but the last lines of the file are read
    // (the bar goes to 1000; before the block reference, the reading says
    // where it is every 65536 pairs, at 98 % at most).
    auto* bar = window.findChild<QProgressBar*>();
    QVERIFY(bar != nullptr);
    QTRY_VERIFY(bar->value() >= 999);
    window.load(small);
    QTRY_COMPARE(loaded.count(), 1);
    QVERIFY(window.geometry() != nullptr);
    QCOMPARE(window.geometry()->list.paths().size(), std::size_t{1});
    QCOMPARE(window.geometry()->list.texts().size(), std::size_t{2});
    // The abandoned reading ends at its next check, long before its budget
    // of work would end it.
    QTRY_VERIFY_WITH_TIMEOUT(!window.reading(), 1000);
  }
};

}  // namespace dumol

QTEST_MAIN(dumol::PreviewAbandonTest)
#include "preview_abandon_test.moc"
