// The shapes of the annotation entities, read from their groups in their
// own coordinates: leaders and multileaders with their arrowheads, the
// elements of a multiline, and the framed cells of a feature control frame
// (TOLERANCE). Where they go and how they are drawn is the painter's.
#ifndef DUMOL_PICTURE_ANNOTATION_SHAPES_H_
#define DUMOL_PICTURE_ANNOTATION_SHAPES_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "picture/entity_data.h"
#include "picture/plane.h"

namespace dumol {

// The corners of a closed arrowhead.
using Triangle = std::array<Vec2, 3>;

// The arrowhead with its tip at `tip`, pointing away from `from`, `size`
// long and a third of that wide at its back: tip, then the back's corners
// left and right of the line. None when the two points are one or the size
// is not above zero or not finite.
std::optional<Triangle> arrowhead(Vec2 tip, Vec2 from, double size);

// A leader line through its points, with the arrowhead at its first point
// when it has one.
struct LeaderShape {
  std::optional<Triangle> arrow;
  std::vector<Vec2> line;
};

// A LEADER: through its vertices (10), at most `max_points`, with an
// arrowhead `arrow_size` long at the first unless 71 is 0. No line and no
// arrowhead without vertices.
LeaderShape leader_shape(const RawEntity& e, double arrow_size, std::size_t max_points);

// What a MULTILEADER draws, read by the marks around its parts: the context
// (300 ... 301) holds the text's place (12), direction (13), height (the
// first 41), width (43), attachment (171) and the arrow size (140); each
// leader (302 ... 303) its last point (the first 10), the dogleg (11 for
// its direction, 40 for its length) and lines of vertices (10), each closed
// by 305.
struct MultileaderShape {
  // In drawing order, leader by leader: each of its lines from the
  // arrowhead through its vertices to the leader's last point, then the
  // dogleg on from there (a line without arrowhead).
  std::vector<LeaderShape> lines;
  // The text (its type "MTEXT"), hanging from its place, aligned left,
  // centred or right; none when empty or of no height.
  std::optional<RawEntity> text;
};
// A line keeps `max_points` vertices at most.
MultileaderShape multileader_shape(const RawEntity& e, std::size_t max_points);

// The runs of an MLINE's elements (73 of them, 64 at most) that have
// points: each beside the vertices (11), at its offset (the first of its
// parameters 41) along the vertex's miter (13); `max_points` each at most.
std::vector<std::vector<Vec2>> mline_runs(const RawEntity& e, std::size_t max_points);

// The rows of a feature control frame's text (a TOLERANCE's 1), decoded:
// rows split at "^J", cells at "%%v", the letters of the GD&T font
// ("{\Fgdt;j}") as their symbols.
std::vector<std::vector<std::string>> tolerance_rows(const std::string& text);

// One cell of a feature control frame: its frame (top left, top right,
// bottom right, bottom left) and the insertion point of its text.
struct ToleranceCell {
  std::array<Vec2, 4> frame;
  Vec2 text_at;
  std::string text;
};
// The cells of the decoded `text` at text height `height`, from the
// frame's insertion point (0, 0) right and down: rows 2 `height` high,
// each cell as wide as its text (a character at least) and a `height`
// more, its text standing a half `height` in from its left and a half
// `height` below the middle of its row.
std::vector<ToleranceCell> tolerance_cells(const std::string& text, double height);

}  // namespace dumol

#endif  // DUMOL_PICTURE_ANNOTATION_SHAPES_H_
