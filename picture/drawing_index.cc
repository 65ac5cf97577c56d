/*
 * Builds a picture's index from its display list in three passes: one box per path, then each
 * text's size and box plus an entry for every text tied to an entity, then one box holding all
 * path, arc and text boxes. A single counter runs across the three passes; it asks `keep_going` at
 * fixed intervals and may cut the work short.
 */
#include "picture/drawing_index.h"

namespace dumol {
namespace {

// Primitives indexed between two questions to keep_going.
constexpr std::size_t kCheckEvery = std::size_t{1} << 14;

}  // namespace

DrawingIndex index_drawing(const DrawingGeometry& geometry, std::size_t picture,
                           const std::function<bool()>& keep_going) {
  const DisplayList& list = geometry.picture(picture);
  DrawingIndex index;
  std::size_t done = 0;
  // Counts every primitive of all three loops and asks `keep_going` only on each 16384th, and only
  // when one was given. Returning early leaves the later vectors short and `fit` at its default.
  auto stop = [&] { return ++done % kCheckEvery == 0 && keep_going && !keep_going(); };
  index.path_boxes.reserve(list.paths().size());
  for (const DrawPath& path : list.paths()) {
    index.path_boxes.push_back(list.path_box(path));
    if (stop()) return index;
  }
  index.text_boxes.reserve(list.texts().size());
  index.text_sizes.reserve(list.texts().size());
  for (const DrawText& text : list.texts()) {
    if (text.entity >= 0) {
      // The size of `text_sizes` before the push is this text's position in the list, so `text`
      // indexes both per-text vectors. Texts with a negative entity are left out.
      index.changeable.push_back({static_cast<std::uint32_t>(index.text_sizes.size()),
                               static_cast<std::uint32_t>(text.entity), text.place.at});
    }
    index.text_sizes.push_back(measure_text(text.text));
    // Boxes the text from the size measured just above, so `text_sizes` and `text_boxes` stay the
    // same length.
    index.text_boxes.push_back(estimated_text_box(text.place, index.text_sizes.back()));
    if (stop()) return index;
  }
  // DisplayList::fit_extents(), of the boxes above.
  std::vector<Box> boxes;
  boxes.reserve(index.path_boxes.size() + list.arcs().size() + index.text_boxes.size());
  boxes.insert(boxes.end(), index.path_boxes.begin(), index.path_boxes.end());
  for (const DrawArc& arc : list.arcs()) {
    boxes.push_back(arc.box());
    if (stop()) return index;
  }
  boxes.insert(boxes.end(), index.text_boxes.begin(), index.text_boxes.end());
  // The fit also receives `keep_going`; by now every per-primitive vector is complete.
  index.fit = fit_box(boxes, keep_going);
  return index;
}

}  // namespace dumol
