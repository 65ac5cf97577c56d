#include "picture/drawing_index.h"

namespace dumol {

DrawingIndex index_drawing(const DrawingGeometry& geometry, std::size_t picture) {
  const DisplayList& list = geometry.picture(picture);
  DrawingIndex index;
  index.path_boxes.reserve(list.paths().size());
  for (const DrawPath& path : list.paths()) index.path_boxes.push_back(list.path_box(path));
  index.text_boxes.reserve(list.texts().size());
  index.text_sizes.reserve(list.texts().size());
  for (const DrawText& text : list.texts()) {
    if (text.entity >= 0) {
      index.changeable.push_back({static_cast<std::uint32_t>(index.text_sizes.size()),
                               static_cast<std::uint32_t>(text.entity), text.place.at});
    }
    index.text_sizes.push_back(measure_text(text.text));
    index.text_boxes.push_back(estimated_text_box(text.place, index.text_sizes.back()));
  }
  index.fit = list.fit_extents();
  return index;
}

}  // namespace dumol
