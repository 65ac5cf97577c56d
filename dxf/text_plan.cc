/*
 * Answers a request from the kept geometry without reading the file again. It first decides, for
 * each distinct set of layer lines, whether any of its lines names the request's layer, and adds
 * that set's TEXT count to text_changed. Then, for each TEXT whose set matched, it works out the
 * moved points, the new height and the world place with TextEdit::edited() and place_text(). Every
 * other entry keeps its zeroed value.
 */
#include "dxf/text_plan.h"

#include <memory>
#include <string_view>

#include "dxf/dxf_format.h"
#include "dxf/text_edit.h"

namespace dumol {

Status plan_text_changes(const DrawingGeometry& geometry, const TrnParam& param, const std::string& encoding,
                         TextPlan* plan) {
  std::unique_ptr<CodePage> page;
  Status status = open_drawing_code_page(encoding, geometry.header, &page);
  if (!status.ok()) return status;
  // TEXT only: the entities a request changes by default.
  TextEdit edit(param, EntityTypes(), page.get());
  // An entity is changed when any of its layer groups names the layer, as
  // in the conversion; asked once for each set of layer lines.
  std::vector<std::uint8_t> layers_changed(geometry.text_layers.size());
  *plan = TextPlan();
  plan->text_total = geometry.text_total();
  for (std::size_t i = 0; i < geometry.text_layers.size(); ++i) {
    std::string_view lines = geometry.text_layers[i];
    bool changes = false;
    for (std::size_t start = 0; !changes && start < lines.size();) {
      std::size_t end = lines.find('\n', start);
      changes = edit.changes(EntityType::kText, lines.substr(start, end - start));
      start = end + 1;
    }
    // Stored per set, so that each entity below is decided by one lookup of its set's index.
    layers_changed[i] = changes;
    if (changes) plan->text_changed += geometry.texts_per_layers[i];
  }
  plan->changed.resize(geometry.texts.size());
  plan->fields.resize(geometry.texts.size());
  plan->moved.resize(geometry.texts.size());
  for (std::size_t i = 0; i < geometry.texts.size(); ++i) {
    const TextSource& source = geometry.texts[i];
    if (!layers_changed[source.layers]) continue;
    TextFields f = source.fields;
    // The default scale of 1 is enough here, since edited() does not use it for points or the
    // height.
    f.insert = {edit.edited(GroupRole::kX, f.insert.x), edit.edited(GroupRole::kY, f.insert.y)};
    f.align = {edit.edited(GroupRole::kAlignX, f.align.x), edit.edited(GroupRole::kAlignY, f.align.y)};
    f.height = edit.edited(GroupRole::kHeight, f.height);
    plan->changed[i] = 1;
    plan->fields[i] = f;
    plan->moved[i] = place_text(f, source.to_world);
  }
  return Status();
}

}  // namespace dumol
