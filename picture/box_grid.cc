/*
 * Indexes boxes in a uniform grid so meeting need test only the boxes in the cells an area covers.
 * All cells' lists share items_: cell_start_ holds each cell's first slot, built by counting,
 * running sums and filling. Boxes spanning more than kLargeCells cells, and every box when the
 * bounds are empty, go to everywhere_, which each search tests.
 */
#include "picture/box_grid.h"

#include <algorithm>
#include <cmath>

namespace dumol {
namespace {

// The number of cells of `size` that `extent` makes, at least one.
int cell_count(double extent, double size) { return static_cast<int>(std::clamp(std::round(extent / size), 1.0, 4096.0)); }

}  // namespace

BoxGrid::BoxGrid(const std::vector<Box>& boxes, const Box& bounds) : bounds_(bounds), boxes_(boxes) {
  if (bounds.empty()) {
    for (std::uint32_t i = 0; i < boxes.size(); ++i) {
      if (!boxes[i].empty()) everywhere_.push_back(i);
    }
    return;
  }
  // Square cells, about two boxes to each.
  const double width = bounds.max_x - bounds.min_x, height = bounds.max_y - bounds.min_y;
  const double cells = std::max(1.0, static_cast<double>(boxes.size()) / 2);
  // The second term keeps flat bounds from getting zero-sized cells: width 10, height 0 and four
  // boxes give two cells of side 5, so two columns and one row.
  const double side = std::max(std::sqrt(width * height / cells), std::max(width, height) / cells);
  columns_ = side > 0 ? cell_count(width, side) : 1;
  rows_ = side > 0 ? cell_count(height, side) : 1;
  // A zero extent gets cells 1 wide, so cells_of never divides by zero.
  cell_width_ = width > 0 ? width / columns_ : 1;
  cell_height_ = height > 0 ? height / rows_ : 1;
  // Counted first, then filled: one array for all the cells.
  cell_start_.assign(static_cast<std::size_t>(columns_) * rows_ + 1, 0);
  auto for_each_cell = [this](const Cells& c, auto&& visit) {
    for (int y = c.first_y; y <= c.last_y; ++y) {
      for (int x = c.first_x; x <= c.last_x; ++x) visit(static_cast<std::size_t>(y) * columns_ + x);
    }
  };
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    if (!in_cells(boxes[i])) continue;
    for_each_cell(cells_of(boxes[i]), [this](std::size_t cell) { ++cell_start_[cell + 1]; });
  }
  // Each box was counted one slot after its cell, so after these sums cell_start_[c] is where cell
  // c begins and cell_start_[c + 1] where it ends.
  for (std::size_t cell = 1; cell < cell_start_.size(); ++cell) cell_start_[cell] += cell_start_[cell - 1];
  items_.resize(cell_start_.back());
  std::vector<std::uint32_t> filled(cell_start_.begin(), cell_start_.end() - 1);
  for (std::uint32_t i = 0; i < boxes.size(); ++i) {
    // in_cells is false for empty boxes too; this check keeps them out of everywhere_.
    if (boxes[i].empty()) continue;
    if (!in_cells(boxes[i])) {
      everywhere_.push_back(i);
      continue;
    }
    for_each_cell(cells_of(boxes[i]), [&](std::size_t cell) { items_[filled[cell]++] = i; });
  }
}

// A box beyond the bounds goes into the cells at their edge, as does a
// search there: both are clamped alike, so a box and an area that meet
// share a cell.
BoxGrid::Cells BoxGrid::cells_of(const Box& box) const {
  auto column = [this](double x) {
    return static_cast<int>(std::clamp(std::floor((x - bounds_.min_x) / cell_width_), 0.0, columns_ - 1.0));
  };
  auto row = [this](double y) {
    return static_cast<int>(std::clamp(std::floor((y - bounds_.min_y) / cell_height_), 0.0, rows_ - 1.0));
  };
  return {column(box.min_x), row(box.min_y), column(box.max_x), row(box.max_y)};
}

bool BoxGrid::in_cells(const Box& box) const {
  if (box.empty()) return false;
  const Cells c = cells_of(box);
  // A box over 9 columns and 8 rows, 72 cells, goes to everywhere_ rather than into 72 lists.
  return static_cast<std::size_t>(c.last_x - c.first_x + 1) * static_cast<std::size_t>(c.last_y - c.first_y + 1) <=
         kLargeCells;
}

std::vector<std::uint32_t> BoxGrid::meeting(const Box& area) const {
  std::vector<std::uint32_t> found;
  if (area.empty()) return found;
  auto take = [&](std::uint32_t i) {
    if (boxes_[i].intersects(area)) found.push_back(i);
  };
  for (std::uint32_t i : everywhere_) take(i);
  // columns_ is 0 only when there are no cells: empty bounds or a default grid.
  if (columns_ > 0) {
    const Cells c = cells_of(area);
    for (int y = c.first_y; y <= c.last_y; ++y) {
      for (int x = c.first_x; x <= c.last_x; ++x) {
        const std::size_t cell = static_cast<std::size_t>(y) * columns_ + x;
        for (std::uint32_t k = cell_start_[cell]; k < cell_start_[cell + 1]; ++k) take(items_[k]);
      }
    }
  }
  // A box in several cells is found once per cell, hence the sort and unique.
  std::sort(found.begin(), found.end());
  found.erase(std::unique(found.begin(), found.end()), found.end());
  return found;
}

}  // namespace dumol
