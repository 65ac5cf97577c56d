// What a view of a drawing keeps of it to cull and fit it quickly: the box
// of each path and of each text of the display list, the size of each text
// (to box it at another place), the texts a request may change (so that a
// redraw on a change of request need not look at the others), and the box a
// first view fits. Made once for each drawing read, off the window's thread:
// for millions of primitives it takes seconds.
#ifndef DUMOL_PICTURE_DRAWING_INDEX_H_
#define DUMOL_PICTURE_DRAWING_INDEX_H_

#include <cstdint>
#include <functional>
#include <vector>

#include "picture/drawing_geometry.h"
#include "picture/plane.h"
#include "picture/text_place.h"

namespace dumol {

// A text of the display list that a request may change: its index in the
// list, its text entity's (DrawText::entity), and where it stands (kept
// here too: a redraw reads it for every changed text, the list's entry
// only for those large enough to show their glyphs).
struct ChangeableText {
  std::uint32_t text = 0;
  std::uint32_t entity = 0;
  Vec2 at;
};

struct DrawingIndex {
  std::vector<Box> path_boxes;     // one for each DisplayList::paths()
  std::vector<Box> text_boxes;     // one for each DisplayList::texts()
  std::vector<TextSize> text_sizes;  // one for each DisplayList::texts()
  std::vector<ChangeableText> changeable;  // in the order of the list's texts
  Box fit;                         // DisplayList::fit_extents()
};

// The index of picture `picture` of `geometry` (see DrawingGeometry::picture()).
// `keep_going`, when given, is asked every few milliseconds of work; when
// it says no, the index is left incomplete.
DrawingIndex index_drawing(const DrawingGeometry& geometry, std::size_t picture = 0,
                           const std::function<bool()>& keep_going = {});

}  // namespace dumol

#endif  // DUMOL_PICTURE_DRAWING_INDEX_H_
