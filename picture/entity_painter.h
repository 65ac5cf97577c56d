// Turns the entities of a drawing, as read pair by pair, into primitives of
// a display list: the geometry of each entity type, its object coordinate
// system, its colour and layer, and block references with everything they
// insert.
#ifndef DUMOL_PICTURE_ENTITY_PAINTER_H_
#define DUMOL_PICTURE_ENTITY_PAINTER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "picture/display_list.h"
#include "platform/code_page.h"

namespace dumol {

// An affine map of the plane: (x, y) -> (a x + b y + e, c x + d y + f).
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + e, c * p.x + d * p.y + f}; }
  Vec2 linear(Vec2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
  // This map after `first`.
  Affine after(const Affine& first) const;
  static Affine translate(Vec2 by) { return {1, 0, 0, 1, by.x, by.y}; }
  static Affine rotate_scale(double radians, double sx, double sy);
};

// The plan view of an object coordinate system with extrusion (nx, ny, nz)
// and elevation z: the arbitrary axis rule, then the Z coordinate dropped.
// (0, 0, -1) mirrors X; a zero or non-finite extrusion counts as (0, 0, 1).
Affine ocs_to_plan(double nx, double ny, double nz, double elevation);

// One entity as read: its type, the string groups a picture needs and every
// numeric group in file order (a polyline's vertices are a run of 10/20/42
// groups). Kept whole for the entities of blocks, which are drawn once for
// each reference.
struct RawEntity {
  std::string type;
  std::string layer;  // the value line of the first group 8
  std::string text;   // group 3 values, then group 1 (TEXT, MTEXT, ATTRIB)
  std::string name;   // group 2: a block's name
  std::vector<std::pair<std::int16_t, double>> numbers;

  void clear();
  // The first value of group `code`, or `fallback`.
  double number(int code, double fallback = 0) const;
  bool has(int code) const;
  std::size_t bytes() const;
  // Whether group `code` holds numbers worth keeping.
  static bool numeric_code(int code);
};

// An integer group's value as read (a double), clamped to +-1e9 so that
// huge values cannot overflow; NaN gives 0.
int group_int(double value);

// The fields of a text entity (TEXT, ATTRIB or MTEXT) that place it.
struct TextFields {
  Vec2 insert;        // 10, 20
  Vec2 align;         // 11, 21 (TEXT and ATTRIB)
  bool has_align = false;
  double height = 0;  // 40
  double rotation = 0;     // 50, degrees; an MTEXT's from its direction 11/21 when it has one
  double width_factor = 1; // 41 (TEXT and ATTRIB)
  int halign = 0;     // 72
  int valign = 0;     // 73, an attribute's 74
  int attachment = 0; // an MTEXT's 71, 1 to 9; 0 for TEXT and ATTRIB
  bool backward = false;     // 71 & 2 (TEXT and ATTRIB): mirrored in X
  bool upside_down = false;  // 71 & 4 (TEXT and ATTRIB): mirrored in Y
  bool vertical = false;     // an MTEXT's 72 = 3: drawn top to bottom
  static TextFields of(const RawEntity& entity);
};

// Where a text with `fields` stands once `to_world` maps its own
// coordinates: TEXT and ATTRIB at the insertion point for left/baseline
// text, the alignment point for other justifications, and for aligned and
// fit text both (the text stretched between them); MTEXT at its insertion
// point, aligned by its attachment. Backward text runs against its
// direction with mirrored glyphs (fit text from the alignment point back to
// the insertion point), upside-down text hangs below its baseline, as CAD
// programs draw them.
TextPlace place_text(const TextFields& fields, const Affine& to_world);

// The map from the coordinates of a text entity to the plan: the object
// coordinate system of TEXT and ATTRIB; none for MTEXT, whose points are
// world coordinates.
Affine text_to_plan(const RawEntity& entity);

// The layers and blocks of a drawing, and what a picture of it met that it
// could not show.
class DrawingTables {
 public:
  struct Layer {
    std::uint32_t rgb = 0xFFFFFF;
    bool visible = true;  // neither frozen nor off
    bool frozen = false;
  };
  struct Block {
    Vec2 base;
    std::vector<RawEntity> entities;
  };

  // Names compare without regard to ASCII case, as CAD programs do.
  void add_layer(std::string_view name, const Layer& layer);
  const Layer& layer(std::string_view name) const;
  // The block `name`, created empty when new; null when the memory for
  // blocks is used up (a note says so).
  Block* define_block(std::string_view name);
  const Block* block(std::string_view name) const;
  // Adds `entity` to `block`, unless the memory for blocks is used up.
  void add_to_block(Block* block, const RawEntity& entity);

  // Notes for the user (Japanese), each once.
  void note(const std::string& text);
  const std::vector<std::string>& notes() const { return notes_; }

  static constexpr std::size_t kBlockBudget = std::size_t{128} << 20;

 private:
  static std::string key(std::string_view name);
  std::unordered_map<std::string, Layer> layers_;
  std::unordered_map<std::string, Block> blocks_;
  std::size_t block_bytes_ = 0;
  std::vector<std::string> notes_;
};

// Entities that the block references of one drawing may draw at most:
// a few seconds of work.
constexpr std::size_t kInsertWork = 4'000'000;

// What the painters of one drawing share.
struct PaintContext {
  DrawingTables& tables;
  DisplayList& list;
  // Decodes the drawing's text; asked when the first text is drawn, once the
  // header has been read.
  std::function<CodePage*()> code_page;
  // Entities that block references may still draw (each reference and each
  // copy of an array counts at least one): arrays of millions of copies and
  // blocks nested many deep stop here instead of running for hours.
  std::size_t insert_work_left;
  // The names of the blocks being drawn, outermost first: a block that
  // inserts itself, directly or through others, is drawn once.
  std::vector<std::string> active_blocks;
};

// Draws one stream of entities (the model space, or a block for one of its
// references) into the context's display list.
class EntityPainter {
 public:
  // Entities on layer "0" take `inherited_layer`, and colour "by block"
  // takes `inherited_rgb` (a block reference's); at the top, both are the
  // entity's own.
  EntityPainter(PaintContext& context, const Affine& to_world, std::string inherited_layer = "",
                std::uint32_t inherited_rgb = 0xFFFFFF, int depth = 0);

  // Draws `entity`, the next of the stream; `source` is the index of a
  // text entity a request may change (see DrawText), else -1. A POLYLINE
  // is drawn when its SEQEND, or any other entity, follows its vertices.
  void paint(const RawEntity& entity, std::int32_t source = -1);
  // Ends the stream.
  void finish();

  // Blocks nested deeper than this are not drawn.
  static constexpr int kMaxDepth = 16;

  // The plan view of the object coordinate system of `entity`.
  static Affine ocs(const RawEntity& entity);

 private:
  struct Style {
    bool visible = true;
    std::uint32_t rgb = 0xFFFFFF;
  };
  Style style_of(const RawEntity& entity) const;
  void path(const std::vector<Vec2>& points, const Affine& map, std::uint32_t rgb, bool closed, bool filled);
  void line(const RawEntity& e, const Style& style);
  void point(const RawEntity& e, const Style& style);
  void circle(const RawEntity& e, const Style& style, bool whole);
  void ellipse(const RawEntity& e, const Style& style);
  void solid(const RawEntity& e, const Style& style);
  void lwpolyline(const RawEntity& e, const Style& style);
  void spline(const RawEntity& e, const Style& style);
  void text(const RawEntity& e, const Style& style, std::int32_t source);
  void hatch(const RawEntity& e, const Style& style);
  void insert(const RawEntity& e, const Style& style, bool dimension);
  void insert_copy(const std::string& name, const DrawingTables::Block& block, const Affine& map,
                   const std::string& layer, std::uint32_t rgb);
  void end_polyline();

  PaintContext& context_;
  Affine to_world_;
  std::string inherited_layer_;
  std::uint32_t inherited_rgb_;
  int depth_;
  // The POLYLINE whose vertices are being read: its entity, style and
  // vertices (with their bulges), and the faces of a polyface mesh.
  bool in_polyline_ = false;
  RawEntity polyline_;
  Style polyline_style_;
  std::vector<std::pair<Vec2, double>> vertices_;
  std::vector<std::vector<int>> faces_;
};

// The text of a TEXT value as shown: "%%d", "%%p", "%%c" become °, ±, ⌀,
// "%%%" a percent sign; "%%u" and "%%o" (underline, overline) are dropped.
std::string plain_text(std::string_view text);
// The text of an MTEXT value as shown: paragraphs ("\P") become line feeds,
// formatting codes and braces are dropped, "\S1^2;" stacks as "1/2".
std::string plain_mtext(std::string_view text);

}  // namespace dumol

#endif  // DUMOL_PICTURE_ENTITY_PAINTER_H_
