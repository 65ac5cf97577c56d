// What a preview draws of a drawing: a display list in drawing units (world
// coordinates, plan view), free of any window toolkit so that the window and
// the SVG writer draw the same thing.
//
// Curves are kept as curves (arcs of ellipses) and flattened only when drawn,
// at the zoom of the moment. Colours are resolved while the drawing is read:
// by layer, by block and by entity, as 0xRRGGBB.
//
// The list has a memory budget. When it is full, every other primitive of
// each kind is dropped and from then on only every second (then fourth, ...)
// primitive is kept: the drawing stays evenly thinned out over its whole
// extent, and thinned() says so.
#ifndef DUMOL_PICTURE_DISPLAY_LIST_H_
#define DUMOL_PICTURE_DISPLAY_LIST_H_

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace dumol {

struct Vec2 {
  double x = 0;
  double y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(double s, Vec2 a) { return {s * a.x, s * a.y}; }

// An axis-aligned box; empty until something is added.
struct Box {
  double min_x = std::numeric_limits<double>::infinity();
  double min_y = std::numeric_limits<double>::infinity();
  double max_x = -std::numeric_limits<double>::infinity();
  double max_y = -std::numeric_limits<double>::infinity();

  bool empty() const { return !(min_x <= max_x && min_y <= max_y); }
  // Adds `p` unless a coordinate is infinite or NaN.
  void add(Vec2 p);
  void add(const Box& other);
  bool intersects(const Box& other) const {
    return min_x <= other.max_x && other.min_x <= max_x && min_y <= other.max_y && other.min_y <= max_y;
  }
};

// A polyline or a filled area: points [first, first + count) of
// DisplayList::points().
struct DrawPath {
  std::uint32_t first = 0;
  std::uint32_t count = 0;
  std::uint32_t rgb = 0xFFFFFF;
  bool closed = false;
  bool filled = false;  // SOLID, TRACE: the area inside is painted
};

// An arc of an ellipse: center + u cos(t) + v sin(t) for t from `start` to
// `end` (radians, end > start; 2 pi apart for a whole one). A circle has u
// and v at right angles and of equal length; any affine map of the drawing
// (block scale, rotation, mirroring) maps u and v and keeps the form.
struct DrawArc {
  Vec2 center;
  Vec2 u;
  Vec2 v;
  double start = 0;
  double end = 0;
  std::uint32_t rgb = 0xFFFFFF;

  Vec2 at(double t) const;
  Box box() const;  // the arc's exact extent
};

// Where and how a line of text stands, in world coordinates.
enum class HAlign : std::uint8_t { kLeft, kCenter, kRight };
enum class VAlign : std::uint8_t { kBaseline, kBottom, kMiddle, kTop };

struct TextPlace {
  Vec2 at;                 // the point the alignment refers to
  double height = 0;       // cap height, world units
  double rotation = 0;     // radians, counter-clockwise from +X
  double width_factor = 1;
  double fit_width = 0;    // > 0: the text is stretched to this width (aligned and fit text)
  bool mirrored = false;   // the glyphs' up is against the direction's left (mirrored text)
  // Characters stacked top to bottom, lines as columns from right to left
  // (an MTEXT drawn top to bottom); see stacked_characters().
  bool vertical = false;
  HAlign halign = HAlign::kLeft;
  VAlign valign = VAlign::kBaseline;
};

// Whether a text at `place` can be drawn: every number finite, the height
// above zero.
bool drawable(const TextPlace& place);

// A text. Lines of an MTEXT are separated by '\n'. `source` is the index of
// the TEXT entity (see TextSources) a request may change, or -1.
struct DrawText {
  TextPlace place;
  std::string text;  // UTF-8
  std::uint32_t rgb = 0xFFFFFF;
  std::int32_t source = -1;
};

// One character of a vertical text: its UTF-8, and the centre of its cell
// in the text's own frame, in text heights (x along the text's direction,
// y up, the place's point at the origin).
struct StackedCharacter {
  std::string text;
  Vec2 centre;
};

// Each cell of a vertical text is this many text heights high (the font's
// size, about that of a full-width character), and a column is
// kStackedColumn wide.
constexpr double kStackedPitch = 1.4;
constexpr double kStackedColumn = 5.0 / 3.0;

// The characters of `text` (UTF-8, lines separated by '\n') as a text
// drawn top to bottom stacks them: the first line is the right column, and
// the block of columns is aligned by place.halign and place.valign (left,
// centre, right; top, middle, bottom).
std::vector<StackedCharacter> stacked_characters(const TextPlace& place, const std::string& text);

// The size of a text, estimated from its characters: its widest line in
// text heights at width factor 1 (wide characters, CJK, counting about
// twice as much as others), its number of lines (the columns of a vertical
// text), and the characters of its longest line.
struct TextSize {
  double width = 0;
  int lines = 1;
  int longest = 0;
};
TextSize measure_text(const std::string& text);

// A rough extent of a text, used for the drawing's extents and for culling:
// the box of a text of `size` at `place`.
Box estimated_text_box(const TextPlace& place, TextSize size);
inline Box estimated_text_box(const TextPlace& place, const std::string& text) {
  return estimated_text_box(place, measure_text(text));
}

class DisplayList {
 public:
  // About 256 MB of primitives.
  static constexpr std::size_t kDefaultBudget = std::size_t{256} << 20;
  explicit DisplayList(std::size_t budget_bytes = kDefaultBudget) : budget_(budget_bytes) {}

  // Each adds a primitive, unless thinning drops it. A path needs at least
  // one point.
  void add_path(const std::vector<Vec2>& points, std::uint32_t rgb, bool closed, bool filled);
  void add_arc(const DrawArc& arc);
  void add_text(DrawText text);

  const std::vector<Vec2>& points() const { return points_; }
  const std::vector<DrawPath>& paths() const { return paths_; }
  const std::vector<DrawArc>& arcs() const { return arcs_; }
  const std::vector<DrawText>& texts() const { return texts_; }

  // True when primitives were dropped to stay within the budget.
  bool thinned() const { return keep_every_ > 1; }
  // The bytes the primitives take, roughly.
  std::size_t bytes() const { return bytes_; }

  // The extent of every primitive added, thinned out or not, with
  // coordinates that are not finite left out; `geometry_extents` leaves
  // texts out too.
  const Box& extents() const { return extents_; }
  const Box& geometry_extents() const { return geometry_extents_; }

  // The part of the drawing a first view shows; see fit_box().
  Box fit_extents() const;

 private:
  bool keep_next();
  void make_room();
  void thin_out();

  std::size_t budget_;
  std::size_t bytes_ = 0;
  std::size_t keep_every_ = 1;
  std::size_t offered_ = 0;
  std::vector<Vec2> points_;
  std::vector<DrawPath> paths_;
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
//     such a gap of the last one taken in.
// A drawing that has its detail in one corner and a frame around it keeps
// the frame (its gap is about the drawing's size); a stray point far out
// is dropped, and so is everything behind it.
Box fit_box(const std::vector<Box>& boxes);

}  // namespace dumol

#endif  // DUMOL_PICTURE_DISPLAY_LIST_H_
