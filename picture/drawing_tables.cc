#include "picture/drawing_tables.h"

#include <algorithm>

#include "picture/messages.h"
#include "platform/ascii.h"

namespace dumol {

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return ascii_upper(x) == ascii_upper(y); });
}

void DrawingTables::add_layer(std::string_view name, const Layer& layer) {
  std::string key = ascii_capitals(name);
  if (layers_.size() >= kMaxLayers && layers_.find(key) == layers_.end()) {
    note(kMsgTooManyLayers);
    return;
  }
  layers_[std::move(key)] = layer;
}

const DrawingTables::Layer& DrawingTables::layer(std::string_view name) const {
  static const Layer kUndeclared;
  auto found = layers_.find(ascii_capitals(name));
  return found == layers_.end() ? kUndeclared : found->second;
}

DrawingTables::Block* DrawingTables::define_block(std::string_view name) {
  if (block_bytes_ > kBlockBudget) return nullptr;
  block_bytes_ += sizeof(Block) + name.size();
  Block& block = blocks_[ascii_capitals(name)];
  block.entities.clear();
  return &block;
}

const DrawingTables::Block* DrawingTables::block(std::string_view name) const {
  auto found = blocks_.find(ascii_capitals(name));
  return found == blocks_.end() ? nullptr : &found->second;
}

void DrawingTables::add_to_block(Block* block, const RawEntity& entity) {
  block_bytes_ += entity.bytes();
  if (block_bytes_ > kBlockBudget) {
    note(kMsgBlocksTooLarge);
    return;
  }
  block->entities.push_back(entity);
}

void DrawingTables::note(const std::string& text) {
  if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
}

}  // namespace dumol
