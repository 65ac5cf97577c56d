/*
 * Collects a text entity's choice marks pair by pair: mark_bit() maps a pair to one mark, take()
 * keeps only the first value of each mark by noting its bit in read_, and marks() hands back a
 * copy with the place and layout added. clear() must run between entities so that one entity's
 * marks do not block the next one's.
 */
#include "dxf/text_marks.h"

#include "dxf/dxf_format.h"
#include "dxf/entity_layout.h"
#include "dxf/numeric_text.h"

namespace dumol {

unsigned TextMarkReader::mark_bit(int code, GroupRole role) {
  if (role == GroupRole::kX) return kMarkX;
  if (role == GroupRole::kY) return kMarkY;
  switch (code) {
    case kGroupHandle: return kMarkHandle;
    case kGroupPaperSpace: return kMarkPaperSpace;
    case kGroupLayoutName: return kMarkLayout;
    default: return 0;
  }
}

void TextMarkReader::take(int code, GroupRole role, std::string_view value) {
  const unsigned bit = mark_bit(code, role);
  // A pair that holds no mark, or holds a mark already taken, changes nothing.
  if (bit == 0 || (read_ & bit) != 0) return;
  read_ |= bit;
  switch (bit) {
    case kMarkHandle: marks_.handle = read_handle(value); break;
    case kMarkX: marks_.x = val_Of(value); break;
    case kMarkY: marks_.y = val_Of(value); break;
    case kMarkPaperSpace: marks_.paper_space = in_paper_space(val_Of(value)); break;
    default: layout_.assign(value);
  }
}

TextMarks TextMarkReader::marks(std::size_t place) const {
  TextMarks marks = marks_;
  marks.place = place;
  marks.layout = layout_;
  return marks;
}

void TextMarkReader::clear() {
  marks_ = TextMarks();
  read_ = 0;
  layout_.clear();
}

}  // namespace dumol
