// The choice of text entities by where they stand or by name, which a
// request may add to its layer: an area of the drawing, and entities picked
// one by one. TextEdit decides with it, for the conversion and for every
// picture of the conversion's effect alike.
#ifndef DUMOL_DXF_TEXT_CHOICE_H_
#define DUMOL_DXF_TEXT_CHOICE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/layer_match.h"
#include "platform/status.h"

namespace dumol {

// A rectangle in drawing units, edges included, in the model space or in
// one layout (paper space). Its corners are kept in order: x1 <= x2 and
// y1 <= y2 (make_area() puts them so).
struct TextArea {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  // The layout's name as the picture shows it and the user types it
  // (UTF-8, see LayoutMatch); empty (or "Model"): the model space.
  std::string layout;

  bool contains(double x, double y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  bool operator==(const TextArea& other) const {
    return x1 == other.x1 && y1 == other.y1 && x2 == other.x2 && y2 == other.y2 && layout == other.layout;
  }
};

// The area with corners (xa, ya) and (xb, yb), given in any order: a
// rectangle drawn from right to left is the same rectangle.
TextArea make_area(double xa, double ya, double xb, double yb, std::string layout = "");

// Where a text entity stands and what names it, as read from the file: what
// a TextChoice decides on.
struct TextMarks {
  // Its handle (group 5) read as a hexadecimal number; 0 when it has none,
  // or none that is such a number.
  std::uint64_t handle = 0;
  // Its place: 1 for the first text entity (TEXT, MTEXT or ATTRIB, whatever
  // the kinds chosen) behind the line "ENTITIES", 2 for the next, ...
  std::size_t place = 0;
  // Its insertion point before any move: the first values of its groups 10
  // and 20 (of an MTEXT without them, those of the 11 and 21 of its
  // embedded columns, where it is drawn then); 0 where the entity has none,
  // the value a drawing gives an absent coordinate.
  double x = 0, y = 0;
  // Whether it stands in paper space (see in_paper_space()), and the name
  // of its layout as the drawing writes it (group 410, empty when it has
  // none).
  bool paper_space = false;
  std::string_view layout;
};

// The handle that the value line of a group 5 holds: hexadecimal digits
// (capitals or small letters, blanks around them allowed, at most 16
// significant ones); 0 when it holds anything else.
std::uint64_t read_handle(std::string_view value);

// The text entities a request changes, besides its layer and kinds: those
// whose insertion point lies in the area, and those picked by handle or by
// place. Empty (no area, no picks): every one, as without a choice.
class TextChoice {
 public:
  TextChoice() = default;

  bool empty() const { return !has_area_ && handles_.empty() && places_.empty(); }
  bool has_area() const { return has_area_; }
  const TextArea& area() const { return area_; }
  const std::vector<std::uint64_t>& handles() const { return handles_; }  // in ascending order
  const std::vector<std::size_t>& places() const { return places_; }      // in ascending order

  void set_area(const TextArea& area) {
    area_ = area;
    has_area_ = true;
  }
  void clear_area() { has_area_ = false; }
  // Adds or takes away a pick; a handle of 0 or a place of 0 is none.
  void pick_handle(std::uint64_t handle);
  void pick_place(std::size_t place);
  void unpick_handle(std::uint64_t handle);
  void unpick_place(std::size_t place);

  // Whether an entity with `marks` is chosen: picked, or inside the area
  // (edges included) and in its layout, as `area_layout`, which matches
  // area().layout in the drawing's code page, tells.
  bool chooses(const TextMarks& marks, LayoutMatch& area_layout) const;

  bool operator==(const TextChoice& other) const {
    return has_area_ == other.has_area_ && (!has_area_ || area_ == other.area_) && handles_ == other.handles_ &&
           places_ == other.places_;
  }
  bool operator!=(const TextChoice& other) const { return !(*this == other); }

 private:
  bool has_area_ = false;
  TextArea area_;
  std::vector<std::uint64_t> handles_;
  std::vector<std::size_t> places_;
};

// The picks as they are written: a handle in hexadecimal capitals
// ("1A2F"), a place as "#" and its number ("#12").
std::string handle_text(std::uint64_t handle);
std::string place_text(std::size_t place);

// Reads a comma-separated list of picks, "1A2F,#12,2b0" (blanks around an
// item allowed), into `*choice`'s picks. Fails, naming the first item that
// is neither, on an empty list or item, leaving `*choice` as it was.
Status parse_picks(std::string_view list, TextChoice* choice);

// Reads "X1,Y1,X2,Y2" (numbers as C reads them, with a full stop, blanks
// around them allowed) into an area of `layout`. Fails on anything else, a
// number that is not finite among it.
Status parse_area(std::string_view text, const std::string& layout, TextArea* area);

// Which picks of `choice` a conversion met, and the names of the others.
class PickTally {
 public:
  explicit PickTally(const TextChoice& choice)
      : choice_(choice), handles_(choice.handles().size()), places_(choice.places().size()) {}
  // Notes that an entity with `marks` was met.
  void meet(const TextMarks& marks);
  // The picks not met, handles then places, as handle_text() and
  // place_text() write them.
  std::vector<std::string> missing() const;

 private:
  const TextChoice& choice_;
  std::vector<bool> handles_;
  std::vector<bool> places_;
};

}  // namespace dumol

#endif  // DUMOL_DXF_TEXT_CHOICE_H_
