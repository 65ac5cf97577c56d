/*
 * Decides whether a drag carries a drawing file and, by filtering the events of a window and its
 * controls, takes such drags and drops before the control under them sees them, emitting the
 * file's name on a drop.
 */
#include "ui/drawing_drop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace dumol {

QString dropped_drawing(const QMimeData& data) {
  const QList<QUrl> urls = data.urls();
  if (urls.size() != 1 || !urls.front().isLocalFile()) return QString();
  const QString name = urls.front().toLocalFile();
  return name.endsWith(QLatin1String(".dxf"), Qt::CaseInsensitive) ? name : QString();
}

void DrawingDrop::watch(QWidget* window) {
  window->setAcceptDrops(true);
  window->installEventFilter(this);
  // Windows of their own that it holds, such as the file dialog, keep their drops.
  for (QWidget* control : window->findChildren<QWidget*>()) {
    if (control->window() == window) control->installEventFilter(this);
  }
}

bool DrawingDrop::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
      // A DragEnter event is a QDragMoveEvent too, so one cast serves both cases.
      auto* drag = static_cast<QDragMoveEvent*>(event);
      if (dropped_drawing(*drag->mimeData()).isEmpty()) break;
      drag->acceptProposedAction();
      // Returning true keeps the event from the watched control, so a text box never inserts the
      // file's name.
      return true;
    }
    case QEvent::Drop: {
      auto* drop = static_cast<QDropEvent*>(event);
      const QString name = dropped_drawing(*drop->mimeData());
      if (name.isEmpty()) break;
      drop->acceptProposedAction();
      emit dropped(name);
      return true;
    }
    default:
      break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace dumol
