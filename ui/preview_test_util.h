// What the preview's tests share: a small drawing, and the reading of
// pixels.
#ifndef DUMOL_UI_PREVIEW_TEST_UTIL_H_
#define DUMOL_UI_PREVIEW_TEST_UTIL_H_

#include <QAbstractButton>
#include <QApplication>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QMessageBox>
#include <QPointF>
#include <QString>
#include <QTimer>
#include <QtTest>

namespace dumol::testing {

// Layers WALL and 壁 (Shift-JIS), a frame of lines, one TEXT on each layer.
inline const QByteArray kDrawing =
    "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n"
    "  0\r\nLAYER\r\n  2\r\nWALL\r\n 62\r\n1\r\n 70\r\n0\r\n"
    "  0\r\nLAYER\r\n  2\r\n\x95\xc7\r\n 62\r\n3\r\n 70\r\n0\r\n"
    "  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
    "  0\r\nLWPOLYLINE\r\n  8\r\nWALL\r\n 90\r\n4\r\n 70\r\n1\r\n"
    " 10\r\n0\r\n 20\r\n0\r\n 10\r\n100\r\n 20\r\n0\r\n 10\r\n100\r\n 20\r\n60\r\n 10\r\n0\r\n 20\r\n60\r\n"
    "  0\r\nTEXT\r\n  8\r\n\x95\xc7\r\n 10\r\n10\r\n 20\r\n10\r\n 40\r\n5\r\n  1\r\n\x95\xc7\r\n"
    "  0\r\nTEXT\r\n  8\r\nWALL\r\n 10\r\n50\r\n 20\r\n30\r\n 40\r\n5\r\n  1\r\nWALL\r\n"
    "  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

inline bool write_file(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Pixels within `radius` of `centre` in `image` whose colour passes `is`.
template <typename Predicate>
int pixels_near(const QImage& image, QPointF centre, int radius, Predicate is) {
  int count = 0;
  for (int y = int(centre.y()) - radius; y <= int(centre.y()) + radius; ++y) {
    for (int x = int(centre.x()) - radius; x <= int(centre.x()) + radius; ++x) {
      if (image.rect().contains(x, y) && is(image.pixelColor(x, y))) ++count;
    }
  }
  return count;
}

// Pixels near `centre` of the highlight's rose (0xFF3EC8), as it is drawn
// at full strength.
inline int highlighted_near(const QImage& image, QPointF centre, int radius) {
  return pixels_near(image, centre, radius, [](QColor c) {
    return c.red() > 220 && c.green() > 30 && c.green() < 100 && c.blue() > 160 && c.blue() < 230;
  });
}

// Clicks `button` and answers the question it asks, if any, with the
// answer captioned `answer` (any other question is cancelled); gives the
// question, or the empty text when none was asked.
inline QString click_and_answer(QAbstractButton* button, const QString& answer) {
  QString asked;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    look.stop();
    asked = box->text();
    for (QAbstractButton* choice : box->buttons()) {
      if (choice->text() == answer) {
        choice->click();
        return;
      }
    }
    box->reject();
  });
  look.start(10);
  QTest::mouseClick(button, Qt::LeftButton);
  return asked;
}

}  // namespace dumol::testing

#endif  // DUMOL_UI_PREVIEW_TEST_UTIL_H_
