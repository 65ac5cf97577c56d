// dumol: the window.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "ui/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QGuiApplication::setDesktopFileName(QStringLiteral("dumol"));
  // The window speaks Japanese whatever the user's language, and so do Qt's
  // own dialogs and buttons when their translation is installed.
  QTranslator qt_japanese;
  if (qt_japanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qt_japanese);
  }
  dumol::Form1 form;
  form.show();
  return QApplication::exec();
}
