// What a preview draws of a drawing: a display list in drawing units (world
// coordinates, plan view), free of any window toolkit so that the window and
// the SVG writer draw the same thing.
//
// Curves are kept as curves (arcs of ellipses, alone or as the bends of a
// path) and flattened only when drawn, at the zoom of the moment. Colours are resolved while the drawing is read:
// by layer, by block and by entity, as 0xRRGGBB.
//
// The list has a memory budget, which the pictures of a drawing's layouts
// share (see sharing_budget()). When it is full, every other primitive of
// each kind is dropped and from then on only every second (then fourth, ...)
// primitive is kept: the drawing stays evenly thinned out over its whole
// extent, and thinned() says so. One primitive takes at most a quarter of
// the budget: a longer path keeps evenly spaced points (its ends among
// them) joined by straight lines, a longer text is cut; so the list always fits, even with one
// primitive of each kind.
#ifndef DUMOL_PICTURE_DISPLAY_LIST_H_
#define DUMOL_PICTURE_DISPLAY_LIST_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "picture/curves.h"
#include "picture/linetypes.h"
#include "picture/plane.h"
#include "picture/text_place.h"

namespace dumol {

// The pattern of a solid line, the first of DisplayList::patterns().
constexpr std::uint32_t kSolid = 0;

// A polyline or a filled area: points [first, first + count) of
// DisplayList::points(), and the arcs among them, bends [first_bend,
// first_bend + bend_count) of DisplayList::bends().
struct DrawPath {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::uint32_t first_bend = 0;
  std::uint32_t bend_count = 0;
  std::uint32_t rgb = 0xFFFFFF;
  std::uint32_t pattern = kSolid;  // its dashes: an entry of DisplayList::patterns()
  bool closed = false;
  bool filled = false;  // SOLID, TRACE: the area inside is painted
};

// A circle, an arc or an ellipse.
struct DrawArc : EllipseArc {
  std::uint32_t rgb = 0xFFFFFF;
  std::uint32_t pattern = kSolid;
};

// A text. Lines of an MTEXT are separated by '\n'. `entity` is the index
// of the text entity a request may change (an entry of
// DrawingGeometry::texts), or -1.
struct DrawText {
  TextPlace place;
  std::string text;  // UTF-8
  std::uint32_t rgb = 0xFFFFFF;
  std::int32_t entity = -1;
};

class DisplayList {
 public:
  // About 256 MB of primitives.
  static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;
  // Dash patterns at most: a linetype drawn at many scales (block
  // references of many sizes) makes one for each.
  static constexpr std::size_t kMaxPatterns = std::size_t{1} << 12;
  explicit DisplayList(std::size_t budget_bytes = kDefaultBudget)
      : budget_(budget_bytes), shared_(std::make_shared<SharedBudget>()) {}

  // A new, empty list under the budget of this one: the bytes of all the
  // lists made so from one take the budget together, and the list that
  // adds a primitive beyond it is thinned out (as far as one primitive of
  // each kind). Copies of a list share its budget too.
  DisplayList sharing_budget() const;

  // Each adds a primitive, unless thinning drops it, made smaller when it
  // alone would take more than a quarter of the budget. A path needs at
  // least one point. `keep_going`, when given, is asked every kAskEvery
  // points and arcs of a long path; when it says no, the path is left out.
  void add_path(const std::vector<Vec2>& points, std::uint32_t rgb, bool closed, bool filled,
                std::uint32_t pattern = kSolid);
  void add_path(const PathShape& shape, std::uint32_t rgb, bool closed, bool filled, std::uint32_t pattern = kSolid,
                const std::function<bool()>& keep_going = {});
  // The entry of patterns() that holds `pattern` (in drawing units), added
  // when new; kSolid once kMaxPatterns patterns are held.
  std::uint32_t add_pattern(const LinePattern& pattern);
  void add_arc(const DrawArc& arc);
  void add_text(DrawText text);
  // Takes `box` into the extents without drawing it: the part of an entity
  // that was cut off while reading.
  void add_extent(const Box& box) {
    extents_.add(box);
    geometry_extents_.add(box);
  }

  const std::vector<Vec2>& points() const { return points_; }
  const std::vector<DrawPath>& paths() const { return paths_; }
  const std::vector<PathBend>& bends() const { return bends_; }
  const std::vector<LinePattern>& patterns() const { return patterns_; }
  const std::vector<DrawArc>& arcs() const { return arcs_; }
  const std::vector<DrawText>& texts() const { return texts_; }

  // True when primitives were dropped or made smaller to stay within the
  // budget.
  bool thinned() const { return keep_every_ > 1 || shrunk_; }
  // The bytes the primitives take, roughly.
  std::size_t bytes() const { return bytes_; }

  // The extent of every primitive added, thinned out or not, with
  // coordinates that are not finite left out; `geometry_extents` leaves
  // texts out too.
  const Box& extents() const { return extents_; }
  const Box& geometry_extents() const { return geometry_extents_; }

  // The extent of `path`, its arcs included.
  Box path_box(const DrawPath& path) const;
  // Appends the points of `path` (its first not repeated at the end of a
  // closed one) to `out`, each arc flattened within `tolerance` (drawing
  // units) in at most `max_steps` steps.
  void flatten(const DrawPath& path, double tolerance, std::size_t max_steps, std::vector<Vec2>* out) const;

  // The part of the drawing a first view shows; see fit_box().
  Box fit_extents() const;

 private:
  static constexpr std::size_t kMaxPathPoints = std::size_t{1} << 30;

  void add_path(const Vec2* points, std::size_t count, const std::vector<PathBend>& bends, DrawPath style,
                const std::function<bool()>& keep_going);
  // Adds a path that fits; `style` gives all but its places in the lists.
  void add_kept_path(const Vec2* points, std::size_t count, const std::vector<PathBend>& bends, DrawPath style,
                     const std::function<bool()>& keep_going);
  bool keep_next();
  void make_room();
  void thin_out();
  std::size_t primitive_limit() const { return budget_ / 4; }

  static std::size_t text_bytes(const DrawText& text) { return sizeof(DrawText) + text.text.size(); }

  // Sets bytes_, keeping the count the lists sharing the budget take.
  void set_bytes(std::size_t bytes);

  // What the lists under one budget have taken together.
  struct SharedBudget {
    std::size_t bytes = 0;       // of primitives
    std::size_t room_taken = 0;  // of room made at once (see make_room_for)
  };

  std::size_t budget_;
  std::shared_ptr<SharedBudget> shared_;
  std::size_t bytes_ = 0;
  std::size_t keep_every_ = 1;
  bool shrunk_ = false;
  std::size_t offered_ = 0;
  std::vector<Vec2> points_;
  std::vector<DrawPath> paths_;
  std::vector<PathBend> bends_;
  std::vector<LinePattern> patterns_{LinePattern()};
  std::map<LinePattern, std::uint32_t> pattern_index_;
  std::vector<DrawArc> arcs_;
  std::vector<DrawText> texts_;
  Box extents_;
  Box geometry_extents_;
};

// The box a first view fits, from the boxes of a drawing's primitives; a few
// primitives far away from all others (a stray point at 1e20, a line to the
// origin from a drawing in survey coordinates) are left out. The rule, on
// each axis on its own:
//   - take the low and the high edge of every box, sorted;
//   - the core is the range between the 25th and 75th percentile, and a
//     gap of more than 1000 times its width (at least 1e-9 times the
//     median's size) is a gap no drawing has;
//   - from the median outwards, values are taken in as long as each is within
//     such a gap of the last one taken in;
//   - when that leaves a range of no width, every value is taken in: a
//     drawing of one entity has its two edges alone.
// A drawing that has its detail in one corner and a frame around it keeps
// the frame (its gap is about the drawing's size); a stray point far out
// is dropped, and so is everything behind it. `keep_going`, when given, is
// asked every few milliseconds of work on many boxes; when it says no, the
// box is empty.
Box fit_box(const std::vector<Box>& boxes, const std::function<bool()>& keep_going = {});

}  // namespace dumol

#endif  // DUMOL_PICTURE_DISPLAY_LIST_H_
