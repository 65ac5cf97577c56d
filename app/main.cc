// dumol: the window.
#include <QApplication>
#include <QComboBox>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <cstdio>

#include "platform/output_file.h"
#include "ui/faces.h"
#include "ui/form1.h"
#include "ui/messages.h"
#include "ui/preview_window.h"

namespace {

// `dumol --quit-when-read DRAWING` starts as `dumol DRAWING` does and quits
// once the drawing is read: with status 0 and its layers on the standard
// output, one a line, when the window listed them and the preview read it;
// with status 1 and the window's message on the standard error when it
// said why it could not. It shows, without anyone at the screen, that the
// program starts where it was installed and reads a drawing given to it, as
// the installer's test needs.
constexpr char kQuitWhenRead[] = "--quit-when-read";

void write_line(std::FILE* stream, const QString& text) { std::fprintf(stream, "%s\n", text.toUtf8().constData()); }

// Watches `form` from the event loop, also from within the loop of a
// message box, which the window opens when it cannot read the drawing.
void quit_when_read(dumol::Form1& form) {
  auto* timer = new QTimer(&form);
  QObject::connect(timer, &QTimer::timeout, &form, [&form] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      write_line(stderr, box->text());
      // Every running event loop ends, the message box's too.
      QCoreApplication::exit(1);
      return;
    }
    const dumol::PreviewWindow* preview = form.preview();
    if (form.scanning() || preview == nullptr || preview->loading()) return;
    for (int i = 0; i < form.cmb_Layer->count(); ++i) write_line(stdout, form.cmb_Layer->itemText(i));
    QCoreApplication::exit(0);
  });
  timer->start(50);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The conversion runs on the window's thread, so the window cannot be
  // closed during one; a signal (the session ending, a closed terminal,
  // Ctrl-C) ends it as dumol-batch does, leaving no temporary file behind.
  dumol::end_on_interrupt(dumol::kMsgInterrupted);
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
  QStringList arguments = QApplication::arguments().mid(1);
  const bool quit = arguments.removeAll(QLatin1String(kQuitWhenRead)) > 0;
  if (!arguments.isEmpty()) form.choose_input(arguments.first());
  if (quit) quit_when_read(form);
  return QApplication::exec();
}
