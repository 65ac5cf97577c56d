#include "picture/picture_view.h"

#include <algorithm>
#include <cmath>

#include "picture/text_place.h"

namespace dumol {

namespace {

// Relative to a box's length, the width below which it is a line.
constexpr double kThinnest = 1e-6;

// `box` widened where it has no width (see first_view()).
Box framed(Box box) {
  if (box.empty()) return Box{-1, -1, 1, 1};
  const double width = box.max_x - box.min_x, height = box.max_y - box.min_y;
  const double size = std::max(width, height);
  const double far = std::max({std::fabs(box.min_x), std::fabs(box.max_x), std::fabs(box.min_y), std::fabs(box.max_y)});
  const double least = std::max(1.0, kThinnest * far);
  if (std::min(width, height) >= kThinnest * size && size >= kThinnest * least) return box;
  const double half = std::max(size, least) / 2;
  const Vec2 middle{box.min_x / 2 + box.max_x / 2, box.min_y / 2 + box.max_y / 2};
  return Box{middle.x - half, middle.y - half, middle.x + half, middle.y + half};
}

}  // namespace

Box first_view(const DrawingGeometry& geometry, std::size_t picture, const Box& fit, const TextPlan* plan) {
  Box view = fit;
  if (plan == nullptr) return framed(view);
  const auto shown_changed = [&](std::size_t i) {
    return i < plan->moved.size() && i < geometry.texts.size() && plan->changed[i] && geometry.texts[i].drawn &&
           geometry.texts[i].picture == picture;
  };
  // Every changed text where it goes: a text the picture's list draws by
  // the room it takes there, at its new height and angle; one the list left
  // out (a thinned-out drawing) by its point.
  for (std::size_t i = 0; i < plan->moved.size(); ++i) {
    if (shown_changed(i)) view.add(plan->moved[i].at);
  }
  for (const DrawText& text : geometry.picture(picture).texts()) {
    const auto i = static_cast<std::size_t>(text.entity);
    if (text.entity >= 0 && shown_changed(i) && drawable(plan->moved[i])) {
      view.add(estimated_text_box(plan->moved[i], text.text));
    }
  }
  return framed(view);
}

}  // namespace dumol
