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

#include "picture/display_list.h"
#include "picture/drawing_tables.h"
#include "picture/entity_data.h"
#include "picture/plane.h"
#include "platform/code_page.h"

namespace dumol {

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

  // Draws `entity`, the next of the stream; `text_entity` is the index of a
  // text entity a request may change (see DrawText), else -1. A POLYLINE
  // is drawn when its SEQEND, or any other entity, follows its vertices.
  void paint(const RawEntity& entity, std::int32_t text_entity = -1);
  // Ends the stream.
  void finish();

  // Blocks nested deeper than this are not drawn.
  static constexpr int kMaxDepth = 16;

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
  void text(const RawEntity& e, const Style& style, std::int32_t text_entity);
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

}  // namespace dumol

#endif  // DUMOL_PICTURE_ENTITY_PAINTER_H_
