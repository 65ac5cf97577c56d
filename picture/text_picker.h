// Which text entity of a drawing a point of the picture shows: the one a
// user points at, where it stands or, when a plan changes it, where it
// goes. Made for a drawing and a plan; a search takes microseconds at
// hundreds of thousands of texts.
#ifndef DUMOL_PICTURE_TEXT_PICKER_H_
#define DUMOL_PICTURE_TEXT_PICKER_H_

#include <cstdint>
#include <optional>

#include "picture/box_grid.h"
#include "picture/display_list.h"
#include "picture/drawing_index.h"
#include "picture/text_plan.h"

namespace dumol {

// A text entity at a point: its entry of DrawingGeometry::texts, and
// whether the point is on its new place.
struct PickedText {
  std::uint32_t entity = 0;
  bool moved = false;
};

class TextPicker {
 public:
  // For the texts of `list` indexed by `index`, under `plan` (may be null:
  // nothing changed); all must outlive the picker, and `plan` stay as it
  // is.
  TextPicker(const DisplayList& list, const DrawingIndex& index, const TextPlan* plan);

  // The text entity drawn within `tolerance` (drawing units) of `p`: in
  // the frame of its text at the place the picture shows it (see
  // text_frame(), with kHighlightMargin), the nearest; a changed text
  // where it goes comes before any text where it stands, as the picture
  // draws it over them.
  std::optional<PickedText> text_at(Vec2 p, double tolerance) const;

 private:
  // The distance from `p` to the frame of changeable text `k` at `place`.
  double distance(std::size_t k, const TextPlace& place, Vec2 p) const;
  std::optional<PickedText> nearest(const BoxGrid& grid, bool moved, Vec2 p, double tolerance) const;

  const DisplayList& list_;
  const DrawingIndex& index_;
  const TextPlan* plan_;
  BoxGrid standing_;  // of DrawingIndex::changeable where they stand
  BoxGrid moved_;     // of the changed ones where they go (others empty)
};

}  // namespace dumol

#endif  // DUMOL_PICTURE_TEXT_PICKER_H_
