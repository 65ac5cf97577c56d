/*
 * Finds the text a picture point falls on in two steps: a BoxGrid narrows the candidates, then the
 * exact distance to each candidate's turned frame decides. Both grids are indexed by k of
 * DrawingIndex::changeable. text_at() searches where changed texts go before where texts stand.
 */
#include "picture/text_picker.h"

#include <cmath>
#include <vector>

#include "picture/picture_style.h"

namespace dumol {
namespace {

double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

// The distance from `p` to the rectangle `frame` (0 inside it).
double distance_to_frame(const TextFrame& frame, Vec2 p) {
  // Projects d on each side and clamps each share to 0..1, giving the rectangle's nearest point:
  // frame (0,0),(6,0),(6,2),(0,2) and p (8,1) give shares 1 and 0.5, point (6,1), distance 2.
  const Vec2 along = frame[1] - frame[0], up = frame[3] - frame[0], d = p - frame[0];
  auto share = [&d](Vec2 side) {
    const double squared = dot(side, side);
    return squared > 0 ? std::clamp(dot(d, side) / squared, 0.0, 1.0) : 0.0;
  };
  return length(p - (frame[0] + share(along) * along + share(up) * up));
}

Box grown(const Box& box, double by) { return {box.min_x - by, box.min_y - by, box.max_x + by, box.max_y + by}; }

}  // namespace

TextPicker::TextPicker(const DisplayList& list, const DrawingIndex& index, const TextPlan* plan)
    : list_(list), index_(index), plan_(plan) {
  std::vector<Box> standing, moved;
  standing.reserve(index.changeable.size());
  moved.resize(plan != nullptr ? index.changeable.size() : 0);
  for (std::size_t k = 0; k < index.changeable.size(); ++k) {
    const ChangeableText& text = index.changeable[k];
    const TextSize size = index.text_sizes[text.text];
    const TextPlace& place = list.texts()[text.text].place;
    // Grown by the margin distance() measures to, so the box holds every pickable point; an
    // undrawable text still pushes an empty box, keeping k aligned with the grid.
    if (drawable(place)) standing.push_back(grown(index.text_boxes[text.text], kHighlightMargin * place.height));
    else standing.emplace_back();
    if (plan == nullptr || text.entity >= plan->changed.size() || !plan->changed[text.entity]) continue;
    const TextPlace& to = plan->moved[text.entity];
    if (drawable(to)) moved[k] = grown(estimated_text_box(to, size), kHighlightMargin * to.height);
  }
  standing_ = BoxGrid(standing, fit_box(standing));
  if (plan != nullptr) moved_ = BoxGrid(moved, fit_box(moved));
}

double TextPicker::distance(std::size_t k, const TextPlace& place, Vec2 p) const {
  const TextSize size = index_.text_sizes[index_.changeable[k].text];
  return distance_to_frame(text_frame(place, size, kHighlightMargin), p);
}

std::optional<PickedText> TextPicker::nearest(const BoxGrid& grid, bool moved, Vec2 p, double tolerance) const {
  std::optional<PickedText> found;
  double best = tolerance;
  for (std::uint32_t k : grid.meeting(Box{p.x - tolerance, p.y - tolerance, p.x + tolerance, p.y + tolerance})) {
    const ChangeableText& text = index_.changeable[k];
    const TextPlace& place = moved ? plan_->moved[text.entity] : list_.texts()[text.text].place;
    const double d = distance(k, place, p);
    // With best starting at tolerance, a point exactly at the tolerance counts, and on a tie the
    // later candidate wins.
    if (d <= best) {
      best = d;
      found = PickedText{text.entity, moved};
    }
  }
  return found;
}

std::optional<PickedText> TextPicker::text_at(Vec2 p, double tolerance) const {
  // The negated test also turns away a NaN tolerance.
  if (!finite(p) || !(tolerance >= 0)) return std::nullopt;
  if (std::optional<PickedText> moved = nearest(moved_, true, p, tolerance)) return moved;
  return nearest(standing_, false, p, tolerance);
}

}  // namespace dumol
