/*
 * Keeps a drawing's layer, dimension style, linetype and block tables in maps keyed by `key()`.
 * Layers, dimension styles and linetypes charge one shared byte budget through `take_table_bytes`;
 * blocks charge their own budget. Notes are kept once each in the order met, and `notes()` appends
 * a summary of undrawn entity kinds after them.
 */
#include "picture/drawing_tables.h"

#include <algorithm>
#include <cmath>

#include "dxf/layer_match.h"
#include "picture/messages.h"

namespace dumol {
namespace {

// A kind of entity as a note names it: its printable ASCII, at most 32
// characters; a drawing's own type names can hold anything.
std::string shown_kind(std::string_view type) {
  std::string kind;
  // Any byte outside 0x21 to 0x7E becomes '?', whether `char` is signed or not, so a type longer
  // than 32 characters or with odd bytes can never widen a note.
  for (char c : type.substr(0, 32)) kind.push_back(c > 0x20 && c < 0x7F ? c : '?');
  return kind;
}

}  // namespace

std::string DrawingTables::key(std::string_view name) const {
  // Caches a single name: repeated lookups of the same name skip decoding, and `code_page_` is
  // called only on a miss.
  if (name != last_name_) {
    last_key_ = name_capitals(name, code_page_());
    last_name_.assign(name.data(), name.size());
  }
  return last_key_;
}

void DrawingTables::add_layer(std::string_view name, const Layer& layer) {
  std::string name_key = key(name);
  // Redeclaring a known layer replaces its value without charging the budget again.
  if (auto known = layers_.find(name_key); known != layers_.end()) {
    known->second = layer;
    return;
  }
  if (!take_table_bytes(name_key, sizeof(Layer))) {
    note(kMsgTooManyLayers);
    return;
  }
  layers_.emplace(std::move(name_key), layer);
}

bool DrawingTables::take_table_bytes(const std::string& name_key, std::size_t value_bytes) {
  // The map's node beside the key and the value.
  constexpr std::size_t kNodeBytes = 64;
  // For example, the key "WALL" costs 4 + sizeof(Layer) + 64 bytes.
  const std::size_t bytes = name_key.size() + value_bytes + kNodeBytes;
  if (table_bytes_ + bytes > kTableBudget) return false;
  table_bytes_ += bytes;
  return true;
}

const DrawingTables::Layer& DrawingTables::layer(std::string_view name) const {
  // A static default that every undeclared name shares; the caller gets a reference that never
  // dangles.
  static const Layer kUndeclared;
  auto found = layers_.find(key(name));
  return found == layers_.end() ? kUndeclared : found->second;
}

void DrawingTables::add_dimension_style(const RawEntity& entry) {
  const std::string name_key = key(entry.name);
  // Only a new style is charged. A style that does not fit is left out without a note, and any
  // later lookup of it gets the default sizes.
  if (dimension_styles_.find(name_key) == dimension_styles_.end() && !take_table_bytes(name_key, sizeof(DimensionStyle))) {
    return;
  }
  double scale = entry.number(40, 1);
  // Treats zero, negative and NaN values alike and uses 1. With DIMSCALE 2 and no group 41, the
  // arrow is 0.18 * 2 = 0.36. A redefinition starts from defaults, not from the old entry.
  if (!(scale > 0)) scale = 1;
  DimensionStyle style;
  style.arrow = entry.number(41, style.arrow) * scale;
  style.text_height = entry.number(140, style.text_height) * scale;
  dimension_styles_[name_key] = style;
}

const DrawingTables::DimensionStyle& DrawingTables::dimension_style(std::string_view name) const {
  static const DimensionStyle kDefault;
  auto found = dimension_styles_.find(key(name));
  return found == dimension_styles_.end() ? kDefault : found->second;
}

void DrawingTables::add_linetype(std::string_view name, LinePattern pattern) {
  std::string name_key = key(name);
  // The pattern is truncated before it is stored or charged, so a replacement is truncated as
  // well.
  if (pattern.size() > kMaxPatternElements) pattern.resize(kMaxPatternElements);
  if (auto known = linetypes_.find(name_key); known != linetypes_.end()) {
    known->second = std::move(pattern);
    return;
  }
  // The linetype count cap is checked before the byte budget. The charge is the truncated
  // pattern's doubles.
  if (linetypes_.size() >= kMaxLinetypes || !take_table_bytes(name_key, pattern.size() * sizeof(double))) {
    note(kMsgTooManyLinetypes);
    return;
  }
  linetypes_.emplace(std::move(name_key), std::move(pattern));
}

// Expects a key that has already been formed, such as `Layer::linetype`; the key is not converted
// again.
const LinePattern* DrawingTables::linetype(const std::string& key) const {
  auto found = linetypes_.find(key);
  return found == linetypes_.end() ? nullptr : &found->second;
}

void DrawingTables::set_linetype_scale(double scale) {
  // A non-finite or non-positive scale is ignored, and the previous scale stays.
  if (std::isfinite(scale) && scale > 0) linetype_scale_ = scale;
}

DrawingTables::Block* DrawingTables::define_block(std::string_view name) {
  // Checks the budget before charging, so the last define that succeeds may take the total past
  // it. Every define charges, even for a known name; redefinition empties the entities but keeps
  // `base`. The pointer returned stays valid through later insertions into the map.
  if (block_bytes_ > kBlockBudget) return nullptr;
  block_bytes_ += sizeof(Block) + name.size();
  Block& block = blocks_[key(name)];
  block.entities.clear();
  return &block;
}

const DrawingTables::Block* DrawingTables::block(std::string_view name) const {
  auto found = blocks_.find(key(name));
  return found == blocks_.end() ? nullptr : &found->second;
}

void DrawingTables::add_to_block(Block* block, const RawEntity& entity) {
  // Charges the entity even when it is refused, so once the budget is past, every later add is
  // refused; `note` keeps the message to a single copy.
  block_bytes_ += entity.bytes();
  if (block_bytes_ > kBlockBudget) {
    note(kMsgBlocksTooLarge);
    return;
  }
  block->entities.push_back(entity);
}

void DrawingTables::note(const std::string& text) {
  // A linear search keeps each text once, at its first place.
  if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
}

void DrawingTables::count_undrawn(std::string_view type) {
  const std::string kind = shown_kind(type);
  // Kinds compare after `shown_kind`, so types that differ only in unprintable bytes or beyond 32
  // characters are counted as one.
  for (auto& [known, count] : undrawn_) {
    if (known == kind) {
      ++count;
      return;
    }
  }
  if (undrawn_.size() < kMaxUndrawnKinds) {
    undrawn_.push_back({kind, 1});
  } else {
    ++other_undrawn_;
  }
}

std::vector<std::string> DrawingTables::notes() const {
  std::vector<std::string> notes = notes_;
  // The summary is added only when some kind was counted; `other_undrawn_` grows only after
  // `kMaxUndrawnKinds` kinds are named.
  if (!undrawn_.empty()) notes.push_back(msg_undrawn(undrawn_, other_undrawn_));
  return notes;
}

}  // namespace dumol
