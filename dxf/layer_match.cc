#include "dxf/layer_match.h"

#include "dxf/entity_layout.h"
#include "platform/ascii.h"

namespace dumol {
namespace {

// Printable ASCII without escapes. Control characters are not plain: ICU's
// Shift-JIS and DOS tables read 0x1A, 0x1C and 0x7F as U+001C, U+007F and
// U+001A, and the name must match as the layer list shows it.
bool is_plain_ascii(std::string_view text) {
  for (char c : text) {
    if (c < 0x20 || c >= 0x7f || c == '\\') return false;
  }
  return true;
}

// A layout name chosen by the user in its capitals; the model space's as
// kModelLayout's.
std::string layout_capitals(std::string_view chosen) {
  return chosen.empty() ? ascii_capitals(kModelLayout) : upper_case(chosen_name_decoded(chosen));
}

}  // namespace

std::string name_capitals(std::string_view name, CodePage* page) {
  // Plain ASCII decodes to itself in every code page a drawing uses, and
  // its Unicode capitals are its ASCII capitals.
  if (is_plain_ascii(name) || page == nullptr) return ascii_capitals(name);
  return upper_case(page->decode(name));
}

LayerMatch::LayerMatch(std::string_view chosen, CodePage* page)
    : every_layer_(chosen.empty()), page_(page) {
  if (!every_layer_) chosen_upper_ = upper_case(chosen_name_decoded(chosen));
}

bool LayerMatch::matches(std::string_view layer_line) {
  if (every_layer_) return true;
  for (const Answer& answer : answers_) {
    if (answer.layer_line == layer_line) return answer.matches;
  }
  bool matches = compute(layer_line);
  if (answers_.size() < kRemembered) answers_.emplace_back();
  Answer& slot = answers_[next_slot_];
  next_slot_ = (next_slot_ + 1) % kRemembered;
  slot.layer_line.assign(layer_line.data(), layer_line.size());
  slot.matches = matches;
  return matches;
}

bool LayerMatch::compute(std::string_view layer_line) { return name_capitals(layer_line, page_) == chosen_upper_; }

bool same_layout(std::string_view a, std::string_view b) { return layout_capitals(a) == layout_capitals(b); }

LayoutMatch::LayoutMatch(std::string_view chosen, CodePage* page)
    : chosen_upper_(layout_capitals(chosen)), model_(chosen_upper_ == ascii_capitals(kModelLayout)), page_(page) {}

bool LayoutMatch::matches(bool paper_space, std::string_view layout_line) {
  // Model space, or the active layout: the chosen one, unless that is the
  // model space.
  if (!paper_space || layout_line.empty()) return paper_space != model_;
  if (layout_line != last_line_) {
    last_line_.assign(layout_line.data(), layout_line.size());
    last_matches_ = name_capitals(layout_line, page_) == chosen_upper_;
  }
  return last_matches_;
}

}  // namespace dumol
