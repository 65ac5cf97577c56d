// Dropping a drawing file onto a window: a drag that carries one local file
// whose name ends in ".dxf" (in any case) is taken by the window and every
// control in it, the text boxes too, which would otherwise take the file's
// name as text; any other drag goes on to the control under it.
#ifndef DUMOL_UI_DRAWING_DROP_H_
#define DUMOL_UI_DRAWING_DROP_H_

#include <QObject>
#include <QString>

class QMimeData;
class QWidget;

namespace dumol {

// The local file of a drag that carries exactly one, named *.dxf; else the
// empty text.
QString dropped_drawing(const QMimeData& data);

class DrawingDrop : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Takes drops of a drawing onto `window` and the controls it holds now,
  // not onto the windows it owns (a dialog).
  void watch(QWidget* window);

 signals:
  // A drawing was dropped; `name` is its file name.
  void dropped(const QString& name);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace dumol

#endif  // DUMOL_UI_DRAWING_DROP_H_
