/*
 * Lists the drawing's layers as flat single-selection rows: name, colour swatch, off or frozen
 * state, then one count column per entity kind. set_layers rebuilds every row from scratch in the
 * system locale's collation order. show_kinds only hides or shows count columns, so it may run
 * before or after set_layers. highlight and row find rows by the name column, and a click on any
 * row emits layer_chosen with that row's name.
 */
#include "ui/layer_panel.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "ui/library_text.h"
#include "ui/messages.h"

namespace dumol {
namespace {

// A square of the colour in a grey frame, so that white shows on white.
QIcon colour_swatch(std::uint32_t rgb) {
  // The frame is drawn at width - 1 because a one-pixel pen's rectangle covers one pixel more than
  // its width, so pixels 0 to 13 stay inside.
  QPixmap swatch(14, 14);
  swatch.fill(QColor::fromRgb(rgb));
  QPainter painter(&swatch);
  painter.setPen(Qt::gray);
  painter.drawRect(0, 0, swatch.width() - 1, swatch.height() - 1);
  return QIcon(swatch);
}

// kFirstCount is 3, so the kind whose value is 0 lands in column 3; captions appended in
// kEntityTypes order line up only while that order follows the values.
int count_column(EntityType type) { return LayerPanel::kFirstCount + static_cast<int>(type); }

}  // namespace

QCollator layer_order() { return QCollator(QLocale::system()); }

LayerPanel::LayerPanel(QWidget* parent) : QTreeWidget(parent) {
  QStringList captions{QString::fromUtf8(kMsgLayerColumn), QString::fromUtf8(kMsgColourColumn), QString::fromUtf8(kMsgStateColumn)};
  for (EntityType type : kEntityTypes) {
    const std::string_view name = entity_type_name(type);
    captions << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
  }
  setHeaderLabels(captions);
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  header()->setSectionResizeMode(kName, QHeaderView::Stretch);
  setToolTip(QString::fromUtf8(kMsgLayerPanelTip));
  connect(this, &QTreeWidget::itemClicked, this,
          [this](QTreeWidgetItem* item) { emit layer_chosen(item->text(kName)); });
  // Hides each count column whose kind a default EntityTypes lacks, until show_kinds is called
  // again.
  show_kinds(EntityTypes());
}

void LayerPanel::set_layers(const std::vector<LayerTexts>& layers) {
  // Pointers rather than copies; they live only within this call, because the items copy the
  // texts.
  std::vector<const LayerTexts*> sorted;
  for (const LayerTexts& layer : layers) sorted.push_back(&layer);
  const QCollator order = layer_order();
  // stable_sort keeps the input order of names the collator ranks equal.
  std::stable_sort(sorted.begin(), sorted.end(), [&order](const LayerTexts* a, const LayerTexts* b) {
    return order.compare(from_library(a->name), from_library(b->name)) < 0;
  });
  clear();
  for (const LayerTexts* layer : sorted) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(kName, from_library(layer->name));
    item->setIcon(kColour, colour_swatch(layer->rgb));
    // For example, rgb 0xFF8000 gives the tooltip "#FF8000".
    item->setToolTip(kColour, QColor::fromRgb(layer->rgb).name().toUpper());
    item->setText(kState, msg_layer_state(layer->off, layer->frozen));
    for (EntityType type : kEntityTypes) {
      const QString count = QLocale().toString(static_cast<qulonglong>(layer->counts.changed(type)));
      // When some entities of this kind went uncounted, the shown count is only a lower bound.
      item->setText(count_column(type), layer->uncounted.total(type) > 0 ? msg_at_least(count) : count);
      item->setTextAlignment(count_column(type), Qt::AlignRight | Qt::AlignVCenter);
    }
  }
}

void LayerPanel::show_kinds(EntityTypes types) {
  for (EntityType type : kEntityTypes) setColumnHidden(count_column(type), !types.has(type));
}

void LayerPanel::highlight(const QString& name) {
  QTreeWidgetItem* item = row(name);
  // A name that is not found exactly falls back to a case-insensitive match, so "wall" finds a
  // "WALL" row; an empty name skips this fallback.
  if (item == nullptr && !name.isEmpty()) item = findItems(name, Qt::MatchFixedString, kName).value(0);
  if (item == nullptr) {
    // With no match, any previously marked row is cleared rather than left current.
    clearSelection();
    setCurrentItem(nullptr);
    return;
  }
  setCurrentItem(item);
  scrollToItem(item);
}

QTreeWidgetItem* LayerPanel::row(const QString& name) const {
  // value(0) yields null on an empty list; with duplicate names, the first row in list order wins.
  const QList<QTreeWidgetItem*> found = findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive, kName);
  return found.value(0);
}

}  // namespace dumol
