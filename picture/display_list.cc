#include "picture/display_list.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dumol {
namespace {

// How far apart two values may be, in widths of the core, and still belong
// to one drawing (see fit_box()).
constexpr double kGapFactor = 1000;

// The value at `fraction` of the sorted `values`.
double percentile(const std::vector<double>& sorted, double fraction) {
  return sorted[static_cast<std::size_t>(fraction * static_cast<double>(sorted.size() - 1))];
}

// fit_box() on one axis: the range of `values` (sorted) that the rule keeps.
void fit_axis(std::vector<double>& values, double* low, double* high) {
  std::sort(values.begin(), values.end());
  double median = percentile(values, 0.5);
  double gap = kGapFactor * (percentile(values, 0.75) - percentile(values, 0.25));
  gap = std::max(gap, 1e-9 * std::max(std::fabs(median), 1.0));
  std::size_t mid = static_cast<std::size_t>(0.5 * static_cast<double>(values.size() - 1));
  std::size_t up = mid, down = mid;
  while (up + 1 < values.size() && values[up + 1] - values[up] <= gap) ++up;
  while (down > 0 && values[down] - values[down - 1] <= gap) --down;
  *low = values[down];
  *high = values[up];
}

}  // namespace

Vec2 DrawArc::at(double t) const { return centre + std::cos(t) * u + std::sin(t) * v; }

Box DrawArc::box() const {
  Box box;
  box.add(at(start));
  box.add(at(end));
  // x(t) = cx + ux cos t + vx sin t is extreme where tan t = vx / ux, at
  // that angle and half a turn on; the same for y. An arc spans at most one
  // turn, so at most three such angles fall on it.
  for (double axis : {std::atan2(v.x, u.x), std::atan2(v.y, u.y)}) {
    double t = axis + kPi * std::ceil((start - axis) / kPi);
    for (int i = 0; i < 3 && t <= end; ++i, t += kPi) box.add(at(t));
  }
  return box;
}

void DisplayList::add_path(const std::vector<Vec2>& points, std::uint32_t rgb, bool closed, bool filled) {
  Box box;
  for (Vec2 p : points) box.add(p);
  extents_.add(box);
  geometry_extents_.add(box);
  if (points.empty() || !keep_next()) return;
  // The point list holds at most 2G points (see make_room()).
  const std::size_t most = primitive_limit() < sizeof(DrawPath) + 2 * sizeof(Vec2)
                               ? 0
                               : std::min((primitive_limit() - sizeof(DrawPath)) / sizeof(Vec2), kMaxPathPoints);
  if (most == 0) {
    shrunk_ = true;
    return;
  }
  const auto first = static_cast<std::uint32_t>(points_.size());
  if (points.size() <= most) {
    points_.insert(points_.end(), points.begin(), points.end());
  } else {
    // Every step-th point and the last one.
    shrunk_ = true;
    const std::size_t step = (points.size() + most - 2) / (most - 1);
    for (std::size_t i = 0; i + 1 < points.size(); i += step) points_.push_back(points[i]);
    points_.push_back(points.back());
  }
  const auto count = static_cast<std::uint32_t>(points_.size() - first);
  paths_.push_back(DrawPath{first, count, rgb, closed, filled});
  bytes_ += sizeof(DrawPath) + count * sizeof(Vec2);
  make_room();
}

void DisplayList::add_arc(const DrawArc& arc) {
  Box box = arc.box();
  extents_.add(box);
  geometry_extents_.add(box);
  if (!keep_next()) return;
  if (sizeof(DrawArc) > primitive_limit()) {
    shrunk_ = true;
    return;
  }
  arcs_.push_back(arc);
  bytes_ += sizeof(DrawArc);
  make_room();
}

void DisplayList::add_text(DrawText text) {
  extents_.add(estimated_text_box(text.place, text.text));
  if (!keep_next()) return;
  if (text_bytes(text) > primitive_limit()) {
    shrunk_ = true;
    if (sizeof(DrawText) > primitive_limit()) return;
    std::size_t size = primitive_limit() - sizeof(DrawText);
    // Cut before a whole character.
    while (size > 0 && (static_cast<unsigned char>(text.text[size]) & 0xC0) == 0x80) --size;
    text.text.resize(size);
  }
  bytes_ += text_bytes(text);
  texts_.push_back(std::move(text));
  make_room();
}

bool DisplayList::keep_next() { return offered_++ % keep_every_ == 0; }

// Each pass halves the primitives of each kind; once one of each is left,
// they take at most three quarters of the budget.
void DisplayList::make_room() {
  // The point list may hold up to 4G points; a path's offset is 32 bits.
  while (bytes_ > budget_ || points_.size() > std::numeric_limits<std::uint32_t>::max() / 2) thin_out();
}

// Drops every other primitive of each kind, and from now on keeps half as
// many of those offered.
void DisplayList::thin_out() {
  if (keep_every_ <= std::numeric_limits<std::size_t>::max() / 2) keep_every_ *= 2;
  // In place: a kept path's points only move towards the front.
  std::size_t kept_points = 0, kept_paths = 0;
  for (std::size_t i = 0; i < paths_.size(); i += 2) {
    DrawPath path = paths_[i];
    std::copy(points_.begin() + path.first, points_.begin() + path.first + path.count, points_.begin() + kept_points);
    path.first = static_cast<std::uint32_t>(kept_points);
    kept_points += path.count;
    paths_[kept_paths++] = path;
  }
  points_.resize(kept_points);
  paths_.resize(kept_paths);
  auto every_other = [](auto& items) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); i += 2) items[kept++] = std::move(items[i]);
    items.resize(kept);
  };
  every_other(arcs_);
  every_other(texts_);
  bytes_ = paths_.size() * sizeof(DrawPath) + points_.size() * sizeof(Vec2) + arcs_.size() * sizeof(DrawArc);
  for (const DrawText& text : texts_) bytes_ += text_bytes(text);
}

Box DisplayList::fit_extents() const {
  std::vector<Box> boxes;
  boxes.reserve(paths_.size() + arcs_.size() + texts_.size());
  for (const DrawPath& path : paths_) {
    Box box;
    for (std::uint32_t i = 0; i < path.count; ++i) box.add(points_[path.first + i]);
    boxes.push_back(box);
  }
  for (const DrawArc& arc : arcs_) boxes.push_back(arc.box());
  for (const DrawText& text : texts_) boxes.push_back(estimated_text_box(text.place, text.text));
  return fit_box(boxes);
}

Box fit_box(const std::vector<Box>& boxes) {
  std::vector<double> xs, ys;
  for (const Box& box : boxes) {
    if (box.empty()) continue;
    xs.insert(xs.end(), {box.min_x, box.max_x});
    ys.insert(ys.end(), {box.min_y, box.max_y});
  }
  Box fit;
  if (xs.empty()) return fit;
  fit_axis(xs, &fit.min_x, &fit.max_x);
  fit_axis(ys, &fit.min_y, &fit.max_y);
  return fit;
}

}  // namespace dumol
