#include "ui/faces.h"

namespace dumol {
namespace {

// The faces of Linux's Japanese font packages (fonts-ipafont-gothic,
// fonts-noto-cjk) and, for the drawing, of the Hangul and simplified Chinese
// that the IPA faces lack (fonts-wqy-microhei). They stand on Windows too,
// after Windows' own: wine finds them among the fonts of the system it runs
// on, which has none of Windows'.
const QStringList kLinuxWindowFaces = {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                                       QStringLiteral("Noto Sans CJK JP")};
const QStringList kLinuxDrawingFaces = {QStringLiteral("IPAGothic"), QStringLiteral("Noto Sans CJK JP"),
                                        QStringLiteral("IPAPGothic"), QStringLiteral("WenQuanYi Micro Hei")};
const QString kLastResort = QStringLiteral("sans-serif");

#ifdef Q_OS_WIN
// Windows' Japanese UI faces, newest first: Yu Gothic UI (Windows 10 and
// 11), Meiryo (from Vista), MS UI Gothic (every Japanese Windows). A
// Japanese Windows has them all; another one gets them with the Japanese
// language.
const QStringList kWindowsWindowFaces = {QStringLiteral("Yu Gothic UI"), QStringLiteral("Meiryo"),
                                         QStringLiteral("MS UI Gothic")};
// MS Gothic, the even-width face that IPAGothic matches, then Windows'
// Japanese, Korean and simplified Chinese faces.
const QStringList kWindowsDrawingFaces = {QStringLiteral("MS Gothic"), QStringLiteral("Yu Gothic"),
                                          QStringLiteral("Meiryo"), QStringLiteral("Malgun Gothic"),
                                          QStringLiteral("Microsoft YaHei")};
#else
const QStringList kWindowsWindowFaces;
const QStringList kWindowsDrawingFaces;
#endif

}  // namespace

QStringList window_faces() { return kWindowsWindowFaces + kLinuxWindowFaces + QStringList{kLastResort}; }

QStringList drawing_faces() { return kWindowsDrawingFaces + kLinuxDrawingFaces + QStringList{kLastResort}; }

QFont application_font(QFont system) {
  // Only Windows names faces of its own here.
  if (!kWindowsWindowFaces.isEmpty()) system.setFamilies(window_faces());
  return system;
}

}  // namespace dumol
