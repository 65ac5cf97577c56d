#include "picture/display_list.h"

#include <algorithm>
#include <cmath>
#include <iterator>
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

// Sorts `values` in pieces and merges of them, asking `keep_going` after
// each (a few milliseconds of work); false, the values left unsorted, when
// it says no.
bool sort_in_pieces(std::vector<double>& values, const std::function<bool()>& keep_going) {
  if (!keep_going) {
    std::sort(values.begin(), values.end());
    return true;
  }
  constexpr std::size_t kPiece = std::size_t{1} << 16;
  const std::size_t size = values.size();
  for (std::size_t i = 0; i < size; i += kPiece) {
    std::sort(values.begin() + i, values.begin() + std::min(i + kPiece, size));
    if (!keep_going()) return false;
  }
  // Merged into a second list, which the first round writes piece by piece
  // and the later ones reuse.
  std::vector<double> merged;
  merged.reserve(size);
  for (std::size_t width = kPiece; width < size; width *= 2) {
    merged.clear();
    for (std::size_t i = 0; i < size; i += 2 * width) {
      const std::size_t middle = std::min(i + width, size), end = std::min(i + 2 * width, size);
      std::merge(values.begin() + i, values.begin() + middle, values.begin() + middle, values.begin() + end,
                 std::back_inserter(merged));
      if (!keep_going()) return false;
    }
    values.swap(merged);
  }
  return true;
}

// fit_box() on one axis: the range of `values` that the rule keeps; false
// when `keep_going` said no.
bool fit_axis(std::vector<double>& values, double* low, double* high, const std::function<bool()>& keep_going) {
  if (!sort_in_pieces(values, keep_going)) return false;
  double median = percentile(values, 0.5);
  double gap = kGapFactor * (percentile(values, 0.75) - percentile(values, 0.25));
  gap = std::max(gap, 1e-9 * std::max(std::fabs(median), 1.0));
  std::size_t mid = static_cast<std::size_t>(0.5 * static_cast<double>(values.size() - 1));
  std::size_t up = mid, down = mid;
  while (up + 1 < values.size() && values[up + 1] - values[up] <= gap) ++up;
  while (down > 0 && values[down] - values[down - 1] <= gap) --down;
  // Values that leave no width but all at one place (a single box: its
  // two edges are the core's ends) are too few to tell strays: all count.
  if (values[down] == values[up]) down = 0, up = values.size() - 1;
  *low = values[down];
  *high = values[up];
  return true;
}

// Makes room in `items` for `more` items, of which a list of `budget` bytes
// holds at most budget / sizeof(T): once the list is large, for all of them
// at once, so that it is not copied again as it grows (a copy of a hundred
// MB is a long step that no check interrupts). Room not written to costs
// no memory on Linux, but address space everywhere and commit charge on
// Windows: the lists that share a budget take at most twice the budget so
// (`*taken` counts it), and once that is used up grow as vectors do.
template <typename T>
void make_room_for(std::vector<T>& items, std::size_t more, std::size_t budget, std::size_t* taken) {
  const std::size_t needed = items.size() + more;
  if (needed <= items.capacity()) return;
  const std::size_t room = budget <= std::numeric_limits<std::size_t>::max() / 2 ? 2 * budget : budget;
  const std::size_t left = room - std::min(room, *taken);
  const std::size_t most = std::min(budget, left) / sizeof(T);
  if (needed < most / 64 || needed > most) return;
  *taken += (most - items.capacity()) * sizeof(T);
  items.reserve(most);
}

// A path's look: all but its places in the lists.
DrawPath path_style(std::uint32_t rgb, bool closed, bool filled, std::uint32_t pattern) {
  DrawPath style;
  style.rgb = rgb;
  style.pattern = pattern;
  style.closed = closed;
  style.filled = filled;
  return style;
}

}  // namespace

void DisplayList::add_path(const std::vector<Vec2>& points, std::uint32_t rgb, bool closed, bool filled,
                           std::uint32_t pattern) {
  add_path(points.data(), points.size(), {}, path_style(rgb, closed, filled, pattern), {});
}

void DisplayList::add_path(const PathShape& shape, std::uint32_t rgb, bool closed, bool filled,
                           std::uint32_t pattern, const std::function<bool()>& keep_going) {
  add_path(shape.points.data(), shape.points.size(), shape.bends, path_style(rgb, closed, filled, pattern),
           keep_going);
}

std::uint32_t DisplayList::add_pattern(const LinePattern& pattern) {
  auto found = pattern_index_.find(pattern);
  if (found != pattern_index_.end()) return found->second;
  if (patterns_.size() >= kMaxPatterns) return kSolid;
  const auto index = static_cast<std::uint32_t>(patterns_.size());
  patterns_.push_back(pattern);
  pattern_index_.emplace(pattern, index);
  return index;
}

void DisplayList::add_path(const Vec2* points, std::size_t count, const std::vector<PathBend>& bends,
                           DrawPath style, const std::function<bool()>& keep_going) {
  auto stop = [&keep_going](std::size_t done) { return done % kAskEvery == 0 && keep_going && !keep_going(); };
  Box box;
  for (std::size_t i = 0; i < count; ++i) {
    box.add(points[i]);
    if (stop(i + 1)) return;
  }
  for (std::size_t i = 0; i < bends.size(); ++i) {
    box.add(bends[i].arc.box());
    if (stop(i + 1)) return;
  }
  extents_.add(box);
  geometry_extents_.add(box);
  if (count == 0 || !keep_next()) return;
  const std::size_t bytes = sizeof(DrawPath) + count * sizeof(Vec2) + bends.size() * sizeof(PathBend);
  // The point list holds at most 2G points (see make_room()).
  if (bytes <= primitive_limit() && count <= kMaxPathPoints) {
    add_kept_path(points, count, bends, style, keep_going);
    return;
  }
  shrunk_ = true;
  const std::size_t most = primitive_limit() < sizeof(DrawPath) + 2 * sizeof(Vec2)
                               ? 0
                               : std::min((primitive_limit() - sizeof(DrawPath)) / sizeof(Vec2), kMaxPathPoints);
  if (most == 0) return;
  if (count <= most) {
    add_kept_path(points, count, {}, style, keep_going);
    return;
  }
  // Every step-th point and the last one, joined by straight lines.
  std::vector<Vec2> evenly;
  const std::size_t step = (count + most - 2) / (most - 1);
  for (std::size_t i = 0; i + 1 < count; i += step) evenly.push_back(points[i]);
  evenly.push_back(points[count - 1]);
  add_kept_path(evenly.data(), evenly.size(), {}, style, keep_going);
}

void DisplayList::add_kept_path(const Vec2* points, std::size_t count, const std::vector<PathBend>& bends,
                                DrawPath style, const std::function<bool()>& keep_going) {
  DrawPath path = style;
  path.first = static_cast<std::uint32_t>(points_.size());
  path.count = static_cast<std::uint32_t>(count);
  path.first_bend = static_cast<std::uint32_t>(bends_.size());
  path.bend_count = static_cast<std::uint32_t>(bends.size());
  make_room_for(points_, count, budget_, &shared_->room_taken);
  make_room_for(bends_, bends.size(), budget_, &shared_->room_taken);
  make_room_for(paths_, 1, budget_, &shared_->room_taken);
  // In pieces, asking between them; told no, the lists are as they were.
  auto stop = [&keep_going](std::size_t next, std::size_t end) { return next < end && keep_going && !keep_going(); };
  for (std::size_t i = 0; i < count; i += kAskEvery) {
    points_.insert(points_.end(), points + i, points + std::min(count, i + kAskEvery));
    if (stop(i + kAskEvery, count)) {
      points_.resize(path.first);
      return;
    }
  }
  for (std::size_t i = 0; i < bends.size(); i += kAskEvery) {
    bends_.insert(bends_.end(), bends.begin() + i, bends.begin() + std::min(bends.size(), i + kAskEvery));
    if (stop(i + kAskEvery, bends.size())) {
      points_.resize(path.first);
      bends_.resize(path.first_bend);
      return;
    }
  }
  paths_.push_back(path);
  set_bytes(bytes_ + sizeof(DrawPath) + count * sizeof(Vec2) + bends.size() * sizeof(PathBend));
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
  make_room_for(arcs_, 1, budget_, &shared_->room_taken);
  arcs_.push_back(arc);
  set_bytes(bytes_ + sizeof(DrawArc));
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
  set_bytes(bytes_ + text_bytes(text));
  make_room_for(texts_, 1, budget_, &shared_->room_taken);
  texts_.push_back(std::move(text));
  make_room();
}

bool DisplayList::keep_next() { return offered_++ % keep_every_ == 0; }

// Each pass halves the primitives of each kind; once one of each is left,
// they take at most three quarters of the budget.
void DisplayList::make_room() {
  // The point and bend lists may hold up to 4G items; a path's offsets are
  // 32 bits.
  constexpr std::size_t kMostItems = std::numeric_limits<std::uint32_t>::max() / 2;
  // Over a shared budget, a list of one primitive of each kind is left as
  // it is: the others' primitives fill the budget.
  auto thinnable = [this] { return bytes_ > budget_ || paths_.size() > 1 || arcs_.size() > 1 || texts_.size() > 1; };
  while ((shared_->bytes > budget_ && thinnable()) || points_.size() > kMostItems || bends_.size() > kMostItems) {
    thin_out();
  }
}

DisplayList DisplayList::sharing_budget() const {
  DisplayList list(budget_);
  list.shared_ = shared_;
  return list;
}

void DisplayList::set_bytes(std::size_t bytes) {
  shared_->bytes = shared_->bytes - bytes_ + bytes;
  bytes_ = bytes;
}

// Drops every other primitive of each kind, and from now on keeps half as
// many of those offered.
void DisplayList::thin_out() {
  if (keep_every_ <= std::numeric_limits<std::size_t>::max() / 2) keep_every_ *= 2;
  // In place: a kept path's points only move towards the front.
  std::size_t kept_points = 0, kept_bends = 0, kept_paths = 0;
  for (std::size_t i = 0; i < paths_.size(); i += 2) {
    DrawPath path = paths_[i];
    std::copy(points_.begin() + path.first, points_.begin() + path.first + path.count, points_.begin() + kept_points);
    std::copy(bends_.begin() + path.first_bend, bends_.begin() + path.first_bend + path.bend_count,
              bends_.begin() + kept_bends);
    path.first = static_cast<std::uint32_t>(kept_points);
    path.first_bend = static_cast<std::uint32_t>(kept_bends);
    kept_points += path.count;
    kept_bends += path.bend_count;
    paths_[kept_paths++] = path;
  }
  points_.resize(kept_points);
  bends_.resize(kept_bends);
  paths_.resize(kept_paths);
  auto every_other = [](auto& items) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); i += 2) items[kept++] = std::move(items[i]);
    items.resize(kept);
  };
  every_other(arcs_);
  every_other(texts_);
  std::size_t bytes = paths_.size() * sizeof(DrawPath) + points_.size() * sizeof(Vec2) +
                      bends_.size() * sizeof(PathBend) + arcs_.size() * sizeof(DrawArc);
  for (const DrawText& text : texts_) bytes += text_bytes(text);
  set_bytes(bytes);
}

Box DisplayList::path_box(const DrawPath& path) const {
  Box box;
  for (std::uint32_t i = 0; i < path.count; ++i) box.add(points_[path.first + i]);
  for (std::uint32_t i = 0; i < path.bend_count; ++i) box.add(bends_[path.first_bend + i].arc.box());
  return box;
}

void DisplayList::flatten(const DrawPath& path, double tolerance, std::size_t max_steps,
                          std::vector<Vec2>* out) const {
  const PathBend* bend = bends_.data() + path.first_bend;
  const PathBend* const bends_end = bend + path.bend_count;
  for (std::uint32_t i = 0; i < path.count; ++i) {
    out->push_back(points_[path.first + i]);
    if (bend == bends_end || bend->after != i) continue;
    const bool closing = i + 1 == path.count;
    if (!closing || path.closed) {
      add_arc_points(bend->arc, arc_steps(bend->arc, tolerance, max_steps), out);
      // The arc ends on the next point, which follows (or, closing, is the first).
      out->pop_back();
    }
    ++bend;
  }
}

Box DisplayList::fit_extents() const {
  std::vector<Box> boxes;
  boxes.reserve(paths_.size() + arcs_.size() + texts_.size());
  for (const DrawPath& path : paths_) boxes.push_back(path_box(path));
  for (const DrawArc& arc : arcs_) boxes.push_back(arc.box());
  for (const DrawText& text : texts_) boxes.push_back(estimated_text_box(text.place, text.text));
  return fit_box(boxes);
}

Box fit_box(const std::vector<Box>& boxes, const std::function<bool()>& keep_going) {
  std::vector<double> xs, ys;
  xs.reserve(2 * boxes.size());
  ys.reserve(2 * boxes.size());
  std::size_t taken = 0;
  for (const Box& box : boxes) {
    if (++taken % kAskEvery == 0 && keep_going && !keep_going()) return Box();
    if (box.empty()) continue;
    xs.insert(xs.end(), {box.min_x, box.max_x});
    ys.insert(ys.end(), {box.min_y, box.max_y});
  }
  Box fit;
  if (xs.empty()) return fit;
  if (!fit_axis(xs, &fit.min_x, &fit.max_x, keep_going) || !fit_axis(ys, &fit.min_y, &fit.max_y, keep_going)) {
    return Box();
  }
  return fit;
}

}  // namespace dumol
