#include "picture/text_plan.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "dxf/content_edit.h"
#include "dxf/dxf_format.h"
#include "dxf/layer_match.h"
#include "dxf/text_edit.h"

namespace dumol {
namespace {

// Calls `see` with each line of `lines`, each followed by '\n'.
template <typename See>
void for_each_line(std::string_view lines, See see) {
  for (std::size_t start = 0; start < lines.size();) {
    std::size_t end = lines.find('\n', start);
    see(lines.substr(start, end - start));
    start = end + 1;
  }
}

// Whether an entity of `type` whose layer groups are `lines` (each followed
// by '\n') is changed: when any of them names the layer, as in the
// conversion.
bool changes_any(TextEdit& edit, EntityType type, std::string_view lines) {
  bool changes = false;
  for_each_line(lines, [&](std::string_view line) { changes = changes || edit.changes(type, line); });
  return changes;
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

// Whether the conversion can write the values it rewrites as numbers in a
// TEXT with `f` (edited when `changed`): it refuses one that is not finite
// (beyond a double in the input, or made so by the request's edit). Of a
// changed TEXT it rewrites the insertion point, the height and the
// alignment point; of one that stays, its insertion point and height; in
// either, only the groups it has. Of MTEXT and attributes, whose fields the
// picture reads from more groups than the ones the conversion rewrites,
// nothing is said: the plan may miss a refusal there (as it may where a
// group stands twice in one entity: the picture reads the first), but never
// announces a false one.
bool writable(const TextFields& f, bool changed, EntityType type) {
  if (type != EntityType::kText) return true;
  auto fits = [](bool held, double value) { return !held || std::isfinite(value); };
  const TextFields::Held& held = f.held;
  const bool align = !changed || (fits(held.align_x, f.align.x) && fits(held.align_y, f.align.y));
  return fits(held.x, f.insert.x) && fits(held.y, f.insert.y) && fits(held.height, f.height) && align;
}

// With a choice, whether an entity changes is known only for the entities
// kept in geometry.texts whose layer lines are counted: the others of the
// chosen types are uncounted.
void count_unknown_choices(const DrawingGeometry& geometry, const TextEdit& edit, TextPlan* plan) {
  ConversionCounts known;
  for (const TextEntity& entity : geometry.texts) {
    if (entity.layers != kUncountedLayers) known.add(entity.type, false);
  }
  plan->uncounted = ConversionCounts();
  for (EntityType type : kEntityTypes) {
    if (edit.chooses(type)) plan->uncounted.add(type, false, plan->counts.total(type) - known.total(type));
  }
}

// Makes the replacements of `edit` in the changed entity `geometry.texts[i]`
// into the plan, by the conversion's own rule, and counts them.
Status plan_replacing(const DrawingGeometry& geometry, std::size_t i, ContentEdit& edit, CodePage* page,
                      TextPlan* plan) {
  const TextEntity& entity = geometry.texts[i];
  RawEntity replaced;
  replaced.type = entity_type_name(entity.type);
  std::size_t occurrences = 0;
  std::vector<std::string> pieces;
  Status status = entity.type == EntityType::kMtext ? edit.edit_mtext({entity.content}, page, &pieces, &occurrences)
                                                   : edit.edit_string(entity.content, page, &replaced.text, &occurrences);
  if (!status.ok() || occurrences == 0) return status;
  for (const std::string& piece : pieces) replaced.text += piece;
  plan->replaced[i] = 1;
  plan->replaced_text[i] = drawn_text(replaced, plan->fields[i], page);
  replaced.text = entity.content;
  plan->original_text[i] = drawn_text(replaced, entity.fields, page);
  ++plan->counts.content_changed;
  plan->counts.occurrences += occurrences;
  return Status();
}

}  // namespace

TextMarks text_marks(const DrawingGeometry& geometry, std::size_t index) {
  const TextEntity& entity = geometry.texts[index];
  TextMarks marks;
  marks.handle = entity.handle;
  marks.place = index + 1;
  marks.x = entity.mark_point.x;
  marks.y = entity.mark_point.y;
  marks.paper_space = entity.paper_space;
  marks.layout = geometry.text_layout_names[entity.layout];
  return marks;
}

Status plan_text_changes(const DrawingGeometry& geometry, const TrnParam& param, EntityTypes types,
                         const std::string& encoding, TextPlan* plan, const TextChoice& choice,
                         const std::vector<TextReplacement>& replacements) {
  std::unique_ptr<CodePage> page;
  Status status = open_drawing_code_page(encoding, geometry.header, &page);
  std::unique_ptr<ContentEdit> content;
  if (status.ok()) status = ContentEdit::compile(replacements, &content);
  if (!status.ok()) return status;
  plan->choice = choice;
  TextEdit edit(param, types, page.get(), plan->choice);
  // Asked once for each set of layer lines.
  std::vector<std::uint8_t> layers_changed(geometry.text_layers.size());
  // A window plans again at every edit: the vectors keep their memory.
  plan->changed.assign(geometry.texts.size(), 0);
  plan->fields.resize(geometry.texts.size());
  plan->moved.resize(geometry.texts.size());
  plan->replaced.assign(geometry.texts.size(), 0);
  plan->replaced_text.resize(geometry.texts.size());
  plan->original_text.resize(geometry.texts.size());
  plan->types = types;
  plan->counts = ConversionCounts();
  plan->counts.replacing = content != nullptr;
  plan->uncounted = ConversionCounts();
  plan->unwritable = 0;
  for (EntityType type : kEntityTypes) {
    if (!edit.chooses(type)) continue;
    plan->uncounted.add(type, false, geometry.uncounted.total(type));
    plan->counts.add(type, false, geometry.uncounted.total(type));
  }
  for (std::size_t i = 0; i < geometry.text_layers.size(); ++i) {
    const TextLayers& layers = geometry.text_layers[i];
    if (!edit.chooses(layers.type)) continue;  // the conversion counts none of them
    layers_changed[i] = changes_any(edit, layers.type, layers.lines);
    plan->counts.add(layers.type, layers_changed[i] && !edit.choosing(), layers.entities);
  }
  if (edit.choosing()) count_unknown_choices(geometry, edit, plan);
  for (std::size_t i = 0; i < geometry.texts.size(); ++i) {
    const TextEntity& entity = geometry.texts[i];
    // Asked first: a pick is met whatever the layer rule says.
    const bool choosing = edit.choosing() && edit.chooses(entity.type);
    if (choosing && !edit.in_choice(text_marks(geometry, i))) continue;
    if (entity.layers == kUncountedLayers || !layers_changed[entity.layers]) continue;
    if (choosing) plan->counts.add_changed(entity.type);
    plan->changed[i] = 1;
    plan->fields[i] = edited_fields(edit, entity.type, entity.fields);
    plan->moved[i] = place_text(plan->fields[i], entity.to_world);
    if (content != nullptr) status = plan_replacing(geometry, i, *content, page.get(), plan);
    if (!status.ok()) break;
  }
  // The conversion writes the values of every TEXT as numbers, changed or
  // not, and those of every changed entity.
  for (std::size_t i = 0; i < geometry.texts.size() && plan->unwritable == 0; ++i) {
    const TextEntity& entity = geometry.texts[i];
    const bool changed = plan->changed[i];
    if (edit.chooses(entity.type) && !writable(changed ? plan->fields[i] : entity.fields, changed, entity.type)) {
      plan->unwritable = i + 1;
    }
  }
  plan->counts.picks_missing = edit.picks_missing();
  return status;
}

ChangesSeen count_changes_seen(const DrawingGeometry& geometry, const TextPlan& plan) {
  ChangesSeen seen;
  seen.by_picture.assign(geometry.pictures(), 0);
  for (std::size_t i = 0; i < plan.changed.size() && i < geometry.texts.size(); ++i) {
    const TextEntity& text = geometry.texts[i];
    if (!plan.changed[i] || text.picture == kNoPicture) continue;
    ++seen.by_picture[text.picture];
    if (text.hidden_layer) ++seen.on_hidden_layers;
  }
  return seen;
}

Status count_texts_by_layer(const DrawingGeometry& geometry, const std::string& encoding,
                            std::vector<LayerTexts>* layers) {
  std::unique_ptr<CodePage> page;
  Status status = open_drawing_code_page(encoding, geometry.header, &page);
  if (!status.ok()) return status;
  // The entries of text_layers by the capitals of each of their lines: a
  // layer is looked up, not compared with every entry (a drawing may
  // declare hundreds of thousands).
  std::unordered_map<std::string, std::vector<std::uint32_t>> entries_of;
  ConversionCounts totals = geometry.uncounted;
  for (std::uint32_t i = 0; i < geometry.text_layers.size(); ++i) {
    const TextLayers& texts = geometry.text_layers[i];
    totals.add(texts.type, false, texts.entities);
    for_each_line(texts.lines, [&](std::string_view line) {
      std::vector<std::uint32_t>& entries = entries_of[name_capitals(line, page.get())];
      if (entries.empty() || entries.back() != i) entries.push_back(i);
    });
  }
  layers->clear();
  for (const DeclaredLayer& declared : geometry.declared_layers) {
    LayerTexts layer{page->decode(declared.name), declared.rgb,         declared.off,
                     declared.frozen,                 ConversionCounts(), geometry.uncounted};
    LayerMatch match(layer.name, page.get());
    auto add_changed = [&layer, &geometry](std::uint32_t i) {
      layer.counts.add(geometry.text_layers[i].type, true, geometry.text_layers[i].entities);
    };
    if (match.chooses_every_layer()) {
      for (std::uint32_t i = 0; i < geometry.text_layers.size(); ++i) add_changed(i);
    } else if (auto found = entries_of.find(match.chosen_capitals()); found != entries_of.end()) {
      for (std::uint32_t i : found->second) add_changed(i);
    }
    for (EntityType type : kEntityTypes) layer.counts.add(type, false, totals.total(type) - layer.counts.total(type));
    layers->push_back(std::move(layer));
  }
  return Status();
}

std::string text_layer_name(const DrawingGeometry& geometry, std::size_t entity, const std::string& encoding) {
  std::unique_ptr<CodePage> page;
  if (!open_drawing_code_page(encoding, geometry.header, &page).ok()) return std::string();
  const std::string& lines = geometry.text_layers[geometry.texts[entity].layers].lines;
  return page->decode(std::string_view(lines).substr(0, lines.find('\n')));
}

bool declares_layer(const DrawingGeometry& geometry, const std::string& chosen, const std::string& encoding) {
  if (chosen.empty() || geometry.layers_left_out > 0) return true;
  std::unique_ptr<CodePage> page;
  if (!open_drawing_code_page(encoding, geometry.header, &page).ok()) return false;
  LayerMatch match(chosen, page.get());
  return std::any_of(geometry.declared_layers.begin(), geometry.declared_layers.end(),
                     [&match](const DeclaredLayer& layer) { return match.matches(layer.name); });
}

}  // namespace dumol
