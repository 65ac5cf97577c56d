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
#include <utility>
#include <vector>

#include "picture/annotation_shapes.h"
#include "picture/display_list.h"
#include "picture/drawing_tables.h"
#include "picture/entity_data.h"
#include "picture/filled_areas.h"
#include "picture/plane.h"
#include "picture/work_meter.h"
#include "platform/code_page.h"

namespace dumol {

// The points of one entity at most: a longer one is cut.
constexpr std::size_t kMaxEntityPoints = std::size_t{1} << 20;

// The pieces of one hatch's pattern at most: a denser pattern shows fewer
// of its lines.
constexpr std::size_t kMaxPatternPieces = std::size_t{1} << 16;

// A line through `base` along `direction`: both ways, or from `base` on
// when `one_way` (a ray).
struct EndlessLine {
  Vec2 base;
  Vec2 direction;
  bool one_way = false;
  std::uint32_t rgb = 0xFFFFFF;
};

// What the painters of one drawing share.
struct PaintContext {
  DrawingTables& tables;
  DisplayList& list;
  // Decodes the drawing's text; asked when the first text is drawn, once the
  // header has been read.
  std::function<CodePage*()> code_page;
  // The reading's, which every picture's painters share.
  WorkMeter& meter;
  // The names of the blocks being drawn (see DrawingTables::key()),
  // outermost first: a block that inserts itself, directly or through
  // others, is drawn once.
  std::vector<std::string> active_blocks;
  // The lines without end (XLINE) or with one end (RAY) met so far, in
  // world coordinates: they are drawn across the extents of everything
  // else once the stream ends.
  std::vector<EndlessLine> endless_lines;
  // The linetypes (keys) of the block references being drawn, outermost
  // first: what BYBLOCK stands for.
  std::vector<std::string> reference_linetypes;
  // The pattern last made (DisplayList::add_pattern): of the linetype of
  // key `linetype` at `scale`.
  struct {
    std::string linetype;
    double scale = 0;
    std::uint32_t pattern = kSolid;
  } last_pattern;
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

  // Draws `entity`, the next of the stream; `text_entity` is the index of a
  // text entity a request may change (see DrawText), else -1. A POLYLINE
  // is drawn when its SEQEND, or any other entity, follows its vertices.
  void paint(const RawEntity& entity, std::int32_t text_entity = -1);
  // Ends the stream; at the top, draws the endless lines across the
  // extents of the rest.
  void finish();

  // Blocks nested deeper than this are not drawn.
  static constexpr int kMaxDepth = 16;

 private:
  struct Style {
    bool visible = true;
    std::uint32_t rgb = 0xFFFFFF;
    std::string linetype;  // the key of its linetype, BYLAYER and BYBLOCK resolved
    std::uint32_t pattern = kSolid;
  };
  Style style_of(const RawEntity& entity) const;
  // The pattern of the linetype of key `linetype` for `entity`, at its
  // scale, the drawing's and that of the block references around it.
  std::uint32_t linetype_pattern(const std::string& linetype, const RawEntity& entity) const;
  // Whether `entity` is of a kind that shows nothing by nature, rather than
  // one the picture cannot draw (those are counted in the notes).
  bool drawn_as_nothing(const RawEntity& entity) const;
  // Counts `units` of work; false once the reading is abandoned.
  bool charge(std::size_t units) { return context_.meter.add(units, depth_ > 0); }
  // Counts `units` of work done within one entity, which charge() counts
  // once it is drawn: the checks come as often in a long entity as between
  // short ones.
  bool pace(std::size_t units) { return context_.meter.add(units, false); }
  // Whether a block reference may draw on; notes it when not.
  bool may_insert();
  void path(std::vector<Vec2> points, const Affine& map, std::uint32_t rgb, bool closed, bool filled);
  void path(PathShape shape, const Affine& map, std::uint32_t rgb, bool closed, bool filled);
  void line(const RawEntity& e, const Style& style);
  void point(const RawEntity& e, const Style& style);
  void circle(const RawEntity& e, const Style& style, bool whole);
  void ellipse(const RawEntity& e, const Style& style);
  void solid(const RawEntity& e, const Style& style);
  void face(const RawEntity& e, const Style& style);
  void lwpolyline(const RawEntity& e, const Style& style);
  void spline(const RawEntity& e, const Style& style);
  void text(const RawEntity& e, const Style& style, std::int32_t text_entity);
  void hatch(const RawEntity& e, const Style& style);
  void fill(std::vector<PathShape> loops, const Affine& map, std::uint32_t rgb);
  void polyline(const std::vector<WideVertex>& vertices, bool closed, const Affine& map, std::uint32_t rgb);
  void insert(const RawEntity& e, const Style& style, bool dimension);
  void table(const RawEntity& e, const Style& style);
  // The block a reference `e` may draw, and its key; null when it may not
  // (a note says why).
  const DrawingTables::Block* block_to_insert(const RawEntity& e, std::string* key);
  // The layer a reference `e` passes on to the entities of layer "0".
  const std::string& passed_layer(const RawEntity& e) const;
  void leader(const RawEntity& e, const Style& style);
  void multileader(const RawEntity& e, const Style& style);
  // A leader line and its arrowhead, in world coordinates.
  void leader_line(LeaderShape shape, std::uint32_t rgb);
  void mline(const RawEntity& e, const Style& style);
  void mesh(const RawEntity& e, const Style& style);
  void attribute_definition(const RawEntity& e, const Style& style);
  void image(const RawEntity& e, const Style& style, bool wipeout);
  void ole_frame(const RawEntity& e, const Style& style);
  void viewport_frame(const RawEntity& e, const Style& style);
  void endless_line(const RawEntity& e, const Style& style, bool one_way);
  void draw_endless_lines();
  void tolerance(const RawEntity& e, const Style& style);
  void insert_copy(const std::string& key, const DrawingTables::Block& block, const Affine& map,
                   const std::string& layer, std::uint32_t rgb);
  void end_polyline();

  PaintContext& context_;
  Affine to_world_;
  // The linetype of the entity being drawn: its paths and arcs take it.
  std::string linetype_;
  std::uint32_t pattern_ = kSolid;
  std::string inherited_layer_;
  std::uint32_t inherited_rgb_;
  int depth_;
  // The POLYLINE whose vertices are being read: its entity, style and
  // vertices (with their widths and bulges), and the faces of a polyface
  // mesh.
  bool in_polyline_ = false;
  RawEntity polyline_;
  Style polyline_style_;
  std::vector<WideVertex> vertices_;
  std::vector<std::vector<int>> faces_;
};

}  // namespace dumol

#endif  // DUMOL_PICTURE_ENTITY_PAINTER_H_
