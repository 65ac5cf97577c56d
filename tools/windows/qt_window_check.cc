// A window that shows whether the Qt built by tools/windows/build-qt.sh makes
// a working Windows program: statically linked, the Windows platform plugin
// inside, Japanese captions drawn from the system's fonts. tools/windows/
// window-check.sh runs it under wine on a virtual display and takes a picture.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral(u"図面の文字を変換"));
  auto* layout = new QVBoxLayout(&window);
  layout->addWidget(new QLabel(QStringLiteral(u"入力ファイル名")));
  layout->addWidget(new QLineEdit(QStringLiteral(u"C:\\図面\\テスト.dxf")));
  layout->addWidget(new QPushButton(QStringLiteral(u"変換開始")));
  window.resize(360, 140);
  window.show();
  return app.exec();
}
