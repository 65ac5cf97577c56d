#include "picture/text_plan.h"

#include <memory>
#include <string_view>

#include "dxf/dxf_format.h"
#include "dxf/text_edit.h"

namespace dumol {
namespace {

// Whether an entity of `type` whose layer groups are `lines` (each followed
// by '\n') is changed: when any of them names the layer, as in the
// conversion.
bool changes_any(TextEdit& edit, EntityType type, std::string_view lines) {
  for (std::size_t start = 0; start < lines.size();) {
    std::size_t end = lines.find('\n', start);
    if (edit.changes(type, lines.substr(start, end - start))) return true;
    start = end + 1;
  }
  return false;
}

// The fields of a changed entity of `type` after the conversion: each value
// edited by the role its group has in the entity's first part.
TextFields edited_fields(const TextEdit& edit, EntityType type, TextFields f) {
  const TextPart part = first_part(type);
  auto edited = [&](int code, double value) { return edit.edited(group_role(part, code), value); };
  f.insert = {edited(kGroupX, f.insert.x), edited(kGroupY, f.insert.y)};
  f.align = {edited(kGroupAlignX, f.align.x), edited(kGroupAlignY, f.align.y)};
  f.height = edited(kGroupHeight, f.height);
  return f;
}

}  // namespace

Status plan_text_changes(const DrawingGeometry& geometry, const TrnParam& param, EntityTypes types,
                         const std::string& encoding, TextPlan* plan) {
  std::unique_ptr<CodePage> page;
  Status status = open_drawing_code_page(encoding, geometry.header, &page);
  if (!status.ok()) return status;
  TextEdit edit(param, types, page.get());
  // Asked once for each set of layer lines.
  std::vector<std::uint8_t> layers_changed(geometry.text_layers.size());
  // A window plans again at every edit: the vectors keep their memory.
  plan->changed.assign(geometry.texts.size(), 0);
  plan->fields.resize(geometry.texts.size());
  plan->moved.resize(geometry.texts.size());
  plan->types = types;
  plan->counts = ConversionCounts();
  for (std::size_t i = 0; i < geometry.text_layers.size(); ++i) {
    const TextLayers& layers = geometry.text_layers[i];
    if (!edit.chooses(layers.type)) continue;  // the conversion counts none of them
    layers_changed[i] = changes_any(edit, layers.type, layers.lines);
    plan->counts.add(layers.type, layers_changed[i], layers.entities);
  }
  for (std::size_t i = 0; i < geometry.texts.size(); ++i) {
    const TextEntity& entity = geometry.texts[i];
    if (!layers_changed[entity.layers]) continue;
    plan->changed[i] = 1;
    plan->fields[i] = edited_fields(edit, entity.type, entity.fields);
    plan->moved[i] = place_text(plan->fields[i], entity.to_world);
  }
  return Status();
}

}  // namespace dumol
