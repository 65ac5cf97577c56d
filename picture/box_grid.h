// A grid of boxes, to find quickly the few of many (the texts of a drawing)
// that lie at a point or in a rectangle.
#ifndef DUMOL_PICTURE_BOX_GRID_H_
#define DUMOL_PICTURE_BOX_GRID_H_

#include <cstdint>
#include <vector>

#include "picture/plane.h"

namespace dumol {

class BoxGrid {
 public:
  // A grid that finds nothing.
  BoxGrid() = default;
  // A grid of `boxes` (empty ones are left out) over `bounds`: the area it
  // divides into cells, about two boxes to a cell; boxes beyond it, and
  // boxes that would cover more than kLargeCells cells, are looked at by
  // every search.
  BoxGrid(const std::vector<Box>& boxes, const Box& bounds);

  // The indexes into `boxes` of those that meet `area`, each once, in
  // increasing order.
  std::vector<std::uint32_t> meeting(const Box& area) const;

  static constexpr std::size_t kLargeCells = 64;

 private:
  struct Cells {
    int first_x, first_y, last_x, last_y;
  };
  Cells cells_of(const Box& box) const;
  // Whether `box` goes into the cells, rather than among those that every
  // search looks at.
  bool in_cells(const Box& box) const;

  Box bounds_;
  int columns_ = 0;
  int rows_ = 0;
  double cell_width_ = 1;
  double cell_height_ = 1;
  std::vector<Box> boxes_;
  std::vector<std::uint32_t> cell_start_;  // columns_ * rows_ + 1 offsets into items_
  std::vector<std::uint32_t> items_;
  std::vector<std::uint32_t> everywhere_;  // the boxes every search looks at
};

}  // namespace dumol

#endif  // DUMOL_PICTURE_BOX_GRID_H_
