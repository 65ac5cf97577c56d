// The preview abandons the reading of a drawing that asks for hours of work
// as soon as another file is chosen or the window goes, whatever the
// reading is inside: a block reference's copies of a long polyline or of a
// hatch of arcs, a long layer table, one long line. (Copies of long texts
// are charged by their characters and end within the work budget in a
// fraction of a second: no choice comes in time to abandon them.)
#include <QElapsedTimer>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>

#include "ui/preview_test_util.h"
#include "ui/preview_window.h"
#include "ui/test_wait.h"

namespace dumol {
namespace {

using namespace testing;  // preview_test_util.h

// A drawing made to be hard to read, and how far into it (in thousandths
// of its bytes, as the progress bar shows them) the reading is inside the
// hard part.
struct Hostile {
  QByteArray bytes;
  int inside = 0;
};

// Writes a drawing's group pairs. Lines end in LF alone, so that the bytes
// the reading reports are the file's.
class DrawingWriter {
 public:
  DrawingWriter& pair(int code, const QByteArray& value) {
    bytes_ += QByteArray::number(code).rightJustified(3) + '\n' + value + '\n';
    return *this;
  }
  DrawingWriter& pair(int code, int value) { return pair(code, QByteArray::number(value)); }
  DrawingWriter& pair(int code, double value) { return pair(code, QByteArray::number(value, 'g', 17)); }
  DrawingWriter& pair(int code, const char* value) { return pair(code, QByteArray(value)); }

  // The block "B" of the entities `body` writes.
  void block(const std::function<void(DrawingWriter&)>& body) {
    pair(0, "SECTION").pair(2, "BLOCKS").pair(0, "BLOCK").pair(8, "0").pair(2, "B").pair(10, 0.0).pair(20, 0.0);
    body(*this);
    pair(0, "ENDBLK").pair(0, "ENDSEC");
  }
  void entities() { pair(0, "SECTION").pair(2, "ENTITIES"); }
  // An INSERT of "B": `columns` x `rows` copies, 10 apart.
  void insert(double x, int columns = 1, int rows = 1) {
    pair(0, "INSERT").pair(8, "0").pair(2, "B").pair(10, x).pair(20, 0.0);
    if (columns * rows > 1) pair(70, columns).pair(71, rows).pair(44, 10.0).pair(45, 10.0);
  }
  // The reading is inside the hard part once it has read this far.
  void mark_inside() { inside_ = bytes_.size(); }
  Hostile end() {
    pair(0, "ENDSEC").pair(0, "EOF");
    return Hostile{bytes_, static_cast<int>(inside_ * 1000 / bytes_.size())};
  }

 private:
  QByteArray bytes_;
  qint64 inside_ = 0;
};

// An LWPOLYLINE of `vertices` vertices, each with the bulge `bulge` unless
// it is empty.
void polyline(DrawingWriter& w, int vertices, const QByteArray& bulge = {}) {
  w.pair(0, "LWPOLYLINE").pair(8, "0").pair(90, vertices);
  for (int i = 0; i < vertices; ++i) {
    w.pair(10, i).pair(20, i % 2);
    if (!bulge.isEmpty()) w.pair(42, bulge);
  }
}

// A solid HATCH whose one boundary path is `edges` half circles.
void hatch_of_arcs(DrawingWriter& w, int edges) {
  w.pair(0, "HATCH").pair(8, "0").pair(2, "SOLID").pair(70, 1).pair(71, 0).pair(91, 1).pair(92, 1).pair(93, edges);
  for (int i = 0; i < edges; ++i) {
    w.pair(72, 2).pair(10, 2.0 * i).pair(20, 0.0).pair(40, 1.0).pair(50, 0.0).pair(51, 180.0).pair(73, 1);
  }
  w.pair(97, 0).pair(75, 0).pair(76, 1).pair(98, 0);
}

// The block of `body`, inserted once as an array of `columns` x `rows`
// copies, which are drawn once that INSERT, the file's last entity, is read.
Hostile array_of(const std::function<void(DrawingWriter&)>& body, int columns, int rows) {
  DrawingWriter w;
  w.block(body);
  w.entities();
  w.insert(0, columns, rows);
  w.mark_inside();
  return w.end();
}

// A polyline of 100,000 vertices in an array of 2000 x 1000 copies: 200
// billion points for a reader without a budget.
Hostile insert_array() {
  return array_of([](DrawingWriter& b) { polyline(b, 100000); }, 2000, 1000);
}

// The same polyline inserted 20,000 times; the first 40 references are read.
Hostile block_storm() {
  DrawingWriter w;
  w.block([](DrawingWriter& b) { polyline(b, 100000); });
  w.entities();
  for (int i = 0; i < 20000; ++i) {
    w.insert(i);
    if (i == 40) w.mark_inside();
  }
  return w.end();
}

Hostile bulge_polyline() {
  return array_of([](DrawingWriter& b) { polyline(b, 60000, "1e300"); }, 300, 300);
}

Hostile hatch_arcs() {
  return array_of([](DrawingWriter& b) { hatch_of_arcs(b, 50000); }, 300, 300);
}

// 600,000 layers in the layer table, of which 180,000 are read.
Hostile many_layers() {
  DrawingWriter w;
  w.pair(0, "SECTION").pair(2, "TABLES").pair(0, "TABLE").pair(2, "LAYER");
  for (int i = 0; i < 600000; ++i) {
    w.pair(0, "LAYER").pair(2, "L" + QByteArray::number(i)).pair(70, 0).pair(62, 7);
    if (i == 180000) w.mark_inside();
  }
  w.pair(0, "ENDTAB").pair(0, "ENDSEC");
  w.entities();
  return w.end();
}

// One TEXT whose string is a line of 64 MB, read past at the speed of
// memory: the choice comes at once.
Hostile long_line() {
  DrawingWriter w;
  w.entities();
  w.pair(0, "TEXT").pair(8, "0").pair(10, 0.0).pair(20, 0.0).pair(40, 2.5).pair(1, QByteArray(64 << 20, 'A'));
  return w.end();
}

// A row for each drawing.
void add_rows() {
  QTest::addColumn<Hostile>("drawing");
  QTest::newRow("insert array") << insert_array();
  QTest::newRow("block storm") << block_storm();
  QTest::newRow("bulge polyline") << bulge_polyline();
  QTest::newRow("hatch arcs") << hatch_arcs();
  QTest::newRow("many layers") << many_layers();
  QTest::newRow("long line") << long_line();
}

}  // namespace
}  // namespace dumol

Q_DECLARE_METATYPE(dumol::Hostile)

namespace dumol {

class PreviewAbandonTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY(dir_.isValid()); }

  void another_choice_ends_the_reading_data() { add_rows(); }
  void another_choice_ends_the_reading() {
    QFETCH(Hostile, drawing);
    PreviewWindow window;
    QSignalSpy loaded(&window, &PreviewWindow::loaded);
    read_into_hard_part(window, drawing);
    if (QTest::currentTestFailed()) return;
    window.load(small());
    DUMOL_TRY_COMPARE(loaded.count(), 1);
    QVERIFY(window.geometry() != nullptr);
    QCOMPARE(window.geometry()->list.paths().size(), std::size_t{1});
    QCOMPARE(window.geometry()->list.texts().size(), std::size_t{2});
    // The abandoned reading ends at its next check, not at the end of its
    // budget of work. How soon is measured by bench/abandon.sh.
    DUMOL_TRY_VERIFY(!window.reading());
    QCOMPARE(window.readings_stopped(), 1);
  }

  void closing_ends_the_reading_data() { add_rows(); }
  void closing_ends_the_reading() {
    QFETCH(Hostile, drawing);
    auto window = std::make_unique<PreviewWindow>();
    read_into_hard_part(*window, drawing);
    if (QTest::currentTestFailed()) return;
    QElapsedTimer timer;
    timer.start();
    window.reset();
    QVERIFY2(timer.elapsed() < kHangGuardMs, qPrintable(QString::number(timer.elapsed()) + " ms"));
  }

 private:
  // Loads `drawing` into `window` and waits until its reading is inside the
  // hard part.
  void read_into_hard_part(PreviewWindow& window, const Hostile& drawing) {
    const QString hostile = dir_.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".dxf");
    QVERIFY(write_file(hostile, drawing.bytes));
    window.load(hostile);
    auto* bar = window.findChild<QProgressBar*>();
    QVERIFY(bar != nullptr);
    DUMOL_TRY_VERIFY(bar->value() >= drawing.inside);
    QVERIFY2(window.reading(), "the reading ended before the choice");
  }

  QString small() {
    const QString path = dir_.filePath(QStringLiteral("small.dxf"));
    if (!QFile::exists(path)) write_file(path, kDrawing);
    return path;
  }

  QTemporaryDir dir_;
};

}  // namespace dumol

QTEST_MAIN(dumol::PreviewAbandonTest)
#include "preview_abandon_test.moc"
