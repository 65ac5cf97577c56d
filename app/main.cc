// dumol: the window.
#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "platform/output_file.h"
#include "ui/faces.h"
#include "ui/form1.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The conversion runs on the window's thread, so the window cannot be
  // closed during one; a signal (the session ending, a closed terminal,
  // Ctrl-C) ends it as dumol-batch does, leaving no temporary file behind.
  dumol::end_on_interrupt("dumol: 中断しました");
  QGuiApplication::setDesktopFileName(QStringLiteral("dumol"));
  // The user's settings, such as the file dialog's size, are kept in
  // ~/.config/dumol/dumol.conf.
  QCoreApplication::setOrganizationName(QStringLiteral("dumol"));
  QCoreApplication::setApplicationName(QStringLiteral("dumol"));
  // The window speaks Japanese whatever the user's language, and so do Qt's
  // own dialogs and buttons: with the system's copy of Qt's translation when
  // it is installed (Linux), else with the copy the program carries (Windows).
  QTranslator qt_japanese;
  if (qt_japanese.load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      qt_japanese.load(QStringLiteral("qtbase_ja"), QStringLiteral(":/translations"))) {
    QApplication::installTranslator(&qt_japanese);
  }
  QApplication::setFont(dumol::application_font(QApplication::font()));
  dumol::Form1 form;
  form.show();
  // `dumol DRAWING.dxf` opens with that drawing chosen as the input.
  const QStringList arguments = QApplication::arguments();
  if (arguments.size() > 1) form.choose_input(arguments.at(1));
  return QApplication::exec();
}
