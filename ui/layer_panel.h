// The preview's list of the drawing's layers: each with its colour, whether
// it is off or frozen, and how many text entities of each chosen kind stand
// on it. A click on a layer chooses it as 画層名.
#ifndef DUMOL_UI_LAYER_PANEL_H_
#define DUMOL_UI_LAYER_PANEL_H_

#include <QCollator>
#include <QString>
#include <QTreeWidget>
#include <vector>

#include "dxf/entity_types.h"
#include "picture/text_plan.h"

namespace dumol {

// The order in which the window lists layer names: the user's language's.
QCollator layer_order();

class LayerPanel : public QTreeWidget {
  Q_OBJECT

 public:
  enum Column { kName, kColour, kState, kFirstCount };

  explicit LayerPanel(QWidget* parent = nullptr);

  // Lists `layers`, in layer_order() as Form1's list has them.
  void set_layers(const std::vector<LayerTexts>& layers);
  // Shows the counts of the kinds in `types` only.
  void show_kinds(EntityTypes types);
  // Makes the row of the layer `name` the current one (the first of equal
  // names, else of names equal in capitals, as the conversion matches
  // them), or none when no row is of that layer.
  void highlight(const QString& name);
  // The row of the layer `name`, or null.
  QTreeWidgetItem* row(const QString& name) const;

 signals:
  // The user clicked the layer `name`.
  void layer_chosen(const QString& name);
};

}  // namespace dumol

#endif  // DUMOL_UI_LAYER_PANEL_H_
