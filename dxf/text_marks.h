// What a choice decides on (TextMarks), read from a text entity's pairs as
// they come: the first pair of each mark counts. The conversion and the
// picture of its effect both read the marks here, so that a choice takes
// the same entities in both.
#ifndef DUMOL_DXF_TEXT_MARKS_H_
#define DUMOL_DXF_TEXT_MARKS_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "dxf/text_choice.h"
#include "dxf/text_edit.h"

namespace dumol {

class TextMarkReader {
 public:
  // Whether a pair of group `code` whose role in the entity's part in hand
  // is `role` (see group_role()) holds a mark. The insertion point is known
  // by its role: an MTEXT's own 10/20, else its embedded columns' 11/21.
  static bool holds_mark(int code, GroupRole role) { return mark_bit(code, role) != 0; }

  // Takes the pair of `code`, `role` and `value` of the entity in hand.
  void take(int code, GroupRole role, std::string_view value);

  // The marks taken since the last clear(), with `place` (see
  // TextMarks::place). The layout's view stays valid until the next
  // take() or clear().
  TextMarks marks(std::size_t place) const;

  // Forgets the marks, for the next entity.
  void clear();

 private:
  enum MarkBit : unsigned { kMarkHandle = 1, kMarkX = 2, kMarkY = 4, kMarkPaperSpace = 8, kMarkLayout = 16 };
  static unsigned mark_bit(int code, GroupRole role);

  TextMarks marks_;
  unsigned read_ = 0;  // the MarkBits of the marks taken
  std::string layout_;
};

}  // namespace dumol

#endif  // DUMOL_DXF_TEXT_MARKS_H_
