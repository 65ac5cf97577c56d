// Fonts for the window tests on Windows. The tests run on Qt's offscreen
// platform, whose font database on Windows reads none of the system's
// fonts: it takes only the files of one folder, Qt's own font folder, which
// a Qt for Windows does not have. Without fonts every text is drawn without
// glyphs and measured by a stand-in of no face, so that pixels of text and
// the sizes of the controls are not what a user sees. On Linux the offscreen
// platform asks fontconfig, as the window itself does.
#ifndef DUMOL_UI_TEST_FONTS_H_
#define DUMOL_UI_TEST_FONTS_H_

#include <QString>

#ifdef _WIN32
#include <windows.h>

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QStringList>
#endif

namespace dumol {

// On Windows' offscreen platform, gives the test the font files named in
// DUMOL_TEST_FONTS (separated by ';'), else those of Windows' font folder.
// Empty when it did or had nothing to do; else what went wrong. Under wine
// the font folder of Windows is empty (wine's own windows take the fonts of
// the system it runs on), so the tests' build names that system's files.
inline QString add_offscreen_fonts() {
#ifdef _WIN32
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) return QString();
  QStringList files = qEnvironmentVariable("DUMOL_TEST_FONTS").split(QLatin1Char(';'), Qt::SkipEmptyParts);
  if (files.isEmpty()) {
    wchar_t windows[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
    const QDir folder(QString::fromWCharArray(windows, static_cast<qsizetype>(length)) + QStringLiteral("/Fonts"));
    const QStringList filters{QStringLiteral("*.ttf"), QStringLiteral("*.ttc"), QStringLiteral("*.otf")};
    for (const QString& name : folder.entryList(filters, QDir::Files)) files << folder.filePath(name);
    if (files.isEmpty()) return QStringLiteral("no font files in ") + folder.path() + QStringLiteral(" nor in DUMOL_TEST_FONTS");
  }
  for (const QString& file : files) {
    if (QFontDatabase::addApplicationFont(file) < 0) return QStringLiteral("cannot read the font file ") + file;
  }
#endif
  return QString();
}

}  // namespace dumol

#endif  // DUMOL_UI_TEST_FONTS_H_
