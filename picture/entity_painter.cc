#include "picture/entity_painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "picture/annotation_shapes.h"
#include "picture/curves.h"
#include "picture/drawing_colours.h"
#include "picture/entity_text.h"
#include "picture/filled_areas.h"
#include "picture/hatch_shapes.h"
#include "picture/messages.h"
#include "picture/picture_style.h"
#include "picture/text_place.h"

namespace dumol {
namespace {

// Vertices or faces of one POLYLINE kept at most; a longer one is cut (it
// still draws as far as it goes).
constexpr std::size_t kMaxVertices = kMaxEntityPoints;
// Bytes of a name compared and looked up that take about as long as a
// point drawn.
constexpr std::size_t kNameBytesPerUnit = 16;

// The vertices of a polyline as bulged_path() takes them.
std::vector<std::pair<Vec2, double>> bulged_vertices(const std::vector<WideVertex>& vertices) {
  std::vector<std::pair<Vec2, double>> bulged;
  bulged.reserve(vertices.size());
  for (const WideVertex& v : vertices) bulged.push_back({v.at, v.bulge});
  return bulged;
}

}  // namespace

EntityPainter::EntityPainter(PaintContext& context, const Affine& to_world, std::string inherited_layer,
                             std::uint32_t inherited_rgb, int depth)
    : context_(context),
      to_world_(to_world),
      inherited_layer_(std::move(inherited_layer)),
      inherited_rgb_(inherited_rgb),
      depth_(depth) {}

EntityPainter::Style EntityPainter::style_of(const RawEntity& e) const {
  const DrawingTables::Layer& layer = context_.tables.layer(passed_layer(e));
  Style style;
  style.visible = layer.visible && !is_invisible(e);
  const int aci = group_int(e.number(kGroupColourIndex, kColourByLayer));
  if (!true_colour(e, &style.rgb)) {
    style.rgb = aci == kColourByLayer ? layer.rgb : aci == kColourByBlock ? inherited_rgb_ : aci_rgb(aci);
  }
  style.rgb = drawn_rgb(style.rgb);
  const std::string linetype = context_.tables.key(e.linetype);
  if (linetype.empty() || linetype == "BYLAYER") {
    style.linetype = layer.linetype;
  } else if (linetype == "BYBLOCK") {
    style.linetype = context_.reference_linetypes.empty() ? "" : context_.reference_linetypes.back();
  } else {
    style.linetype = linetype;
  }
  style.pattern = linetype_pattern(style.linetype, e);
  return style;
}

std::uint32_t EntityPainter::linetype_pattern(const std::string& linetype, const RawEntity& e) const {
  const LinePattern* pattern = context_.tables.linetype(linetype);
  if (pattern == nullptr || pattern->empty()) return kSolid;
  // Dashes grow with the block references around the entity, by their
  // mean scale.
  const double mapped = std::sqrt(std::fabs(to_world_.a * to_world_.d - to_world_.b * to_world_.c));
  const double scale = context_.tables.linetype_scale() * e.number(kGroupLinetypeScale, 1) * mapped;
  auto& last = context_.last_pattern;
  if (last.linetype != linetype || last.scale != scale) {
    LinePattern scaled = *pattern;
    for (double& length : scaled) length *= scale;
    last.linetype = linetype;
    last.scale = scale;
    last.pattern = context_.list.add_pattern(scaled);
  }
  return last.pattern;
}

bool EntityPainter::may_insert() {
  if (context_.meter.may_insert()) return true;
  if (!context_.meter.abandoned()) context_.tables.note(kMsgTooManyInserts);
  return false;
}

void EntityPainter::path(std::vector<Vec2> points, const Affine& map, std::uint32_t rgb, bool closed,
                         bool filled) {
  path(PathShape{std::move(points), {}}, map, rgb, closed, filled);
}

void EntityPainter::path(PathShape shape, const Affine& map, std::uint32_t rgb, bool closed, bool filled) {
  if (!charge(shape.points.size() + shape.bends.size())) return;
  shape.map(map);
  context_.list.add_path(shape, rgb, closed, filled, pattern_, [this] { return pace(kAskEvery); });
}

void EntityPainter::paint(const RawEntity& e, std::int32_t text_entity) {
  if (in_polyline_ && e.type == "VERTEX") {
    int flags = group_int(e.number(70));
    if ((flags & 128) != 0 && (flags & 64) == 0) {
      std::vector<int> face;
      for (int code = 71; code <= 74; ++code) {
        if (int index = std::abs(group_int(e.number(code))); index > 0) face.push_back(index);
      }
      if (faces_.size() < kMaxVertices) {
        faces_.push_back(std::move(face));
      } else {
        context_.tables.note(kMsgEntityCut);
      }
    } else if ((flags & 16) == 0) {
      if (vertices_.size() < kMaxVertices) {
        vertices_.push_back({{e.number(10), e.number(20)}, e.number(40, polyline_.number(40)),
                             e.number(41, polyline_.number(41)), e.number(42)});
      } else {
        context_.tables.note(kMsgEntityCut);
      }
    }
    charge(1);
    return;
  }
  if (in_polyline_) end_polyline();
  // Its layer's and linetype's names are compared and looked up: long
  // names cost as much as many points.
  if (!charge((e.layer.size() + e.linetype.size()) / kNameBytesPerUnit)) return;
  const Style style = style_of(e);
  if (!style.visible) return;
  linetype_ = style.linetype;
  pattern_ = style.pattern;
  const std::string& t = e.type;
  if (t == "LINE") {
    line(e, style);
  } else if (t == "POINT") {
    point(e, style);
  } else if (t == "CIRCLE" || t == "ARC") {
    circle(e, style, t == "CIRCLE");
  } else if (t == "ELLIPSE") {
    ellipse(e, style);
  } else if (t == "SOLID" || t == "TRACE") {
    solid(e, style);
  } else if (t == "3DFACE") {
    face(e, style);
  } else if (t == "LWPOLYLINE") {
    lwpolyline(e, style);
  } else if (t == "POLYLINE") {
    in_polyline_ = true;
    polyline_ = e;
    polyline_style_ = style;
  } else if (t == "SPLINE") {
    spline(e, style);
  } else if (t == "TEXT" || t == "MTEXT" || (t == "ATTRIB" && (group_int(e.number(70)) & 1) == 0)) {
    text(e, style, text_entity);
  } else if (t == "HATCH") {
    hatch(e, style);
  } else if (t == "INSERT" || t == "DIMENSION" || t == "ARC_DIMENSION") {
    insert(e, style, t != "INSERT");
  } else if (t == "ACAD_TABLE") {
    table(e, style);
  } else if (t == "LEADER") {
    leader(e, style);
  } else if (t == "MULTILEADER" || t == "MLEADER") {
    multileader(e, style);
  } else if (t == "MLINE") {
    mline(e, style);
  } else if (t == "MESH") {
    mesh(e, style);
  } else if (t == "ATTDEF" && depth_ == 0) {
    attribute_definition(e, style);
  } else if (t == "IMAGE" || t == "WIPEOUT") {
    image(e, style, t == "WIPEOUT");
  } else if (t == "OLE2FRAME") {
    ole_frame(e, style);
  } else if (t == "VIEWPORT") {
    viewport_frame(e, style);
  } else if (t == "XLINE" || t == "RAY") {
    endless_line(e, style, t == "RAY");
  } else if (t == "TOLERANCE") {
    tolerance(e, style);
  } else if (!drawn_as_nothing(e)) {
    context_.tables.count_undrawn(t);
  }
}

bool EntityPainter::drawn_as_nothing(const RawEntity& e) const {
  const std::string& t = e.type;
  // What is left of a polyline, an invisible attribute, and the definition
  // of an attribute in a block (its references show the attribute itself).
  return t.empty() || t == "SEQEND" || t == "VERTEX" || t == "ATTRIB" || t == "ATTDEF";
}

void EntityPainter::finish() {
  if (in_polyline_) end_polyline();
  if (depth_ == 0) draw_endless_lines();
}

void EntityPainter::line(const RawEntity& e, const Style& style) {
  path({{e.number(10), e.number(20)}, {e.number(11), e.number(21)}}, to_world_, style.rgb, false, false);
}

void EntityPainter::point(const RawEntity& e, const Style& style) {
  path({{e.number(10), e.number(20)}}, to_world_, style.rgb, false, false);
}

void EntityPainter::circle(const RawEntity& e, const Style& style, bool whole) {
  Affine map = to_world_.after(object_to_plan(e));
  double r = e.number(40);
  DrawArc arc;
  arc.centre = map.apply({e.number(10), e.number(20)});
  arc.u = map.linear({r, 0});
  arc.v = map.linear({0, r});
  arc.rgb = style.rgb;
  arc.pattern = style.pattern;
  if (!arc_angles(whole ? 0 : e.number(50) * kDegree, whole ? 2 * kPi : e.number(51) * kDegree, &arc.start,
                  &arc.end)) {
    return;
  }
  if (charge(1)) context_.list.add_arc(arc);
}

void EntityPainter::ellipse(const RawEntity& e, const Style& style) {
  Vec3 n{e.number(210, 0), e.number(220, 0), e.number(230, 1)};
  Vec3 major{e.number(11), e.number(21), e.number(31)};
  Vec3 minor = cross(n, major);
  double size = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  double ratio = size > 0 ? e.number(40, 1) / size : e.number(40, 1);
  DrawArc arc;
  arc.centre = to_world_.apply({e.number(10), e.number(20)});
  arc.u = to_world_.linear({major.x, major.y});
  arc.v = to_world_.linear({ratio * minor.x, ratio * minor.y});
  arc.rgb = style.rgb;
  arc.pattern = style.pattern;
  if (!arc_angles(e.number(41), e.number(42, 2 * kPi), &arc.start, &arc.end)) return;
  if (charge(1)) context_.list.add_arc(arc);
}

namespace {

// The four corners of a SOLID, TRACE or 3DFACE (10 to 13); a fourth corner
// left out is the third.
std::array<Vec2, 4> corners(const RawEntity& e) {
  std::array<Vec2, 4> p;
  for (int i = 0; i < 4; ++i) p[i] = {e.number(10 + i), e.number(20 + i)};
  if (!e.has(13) && !e.has(23)) p[3] = p[2];
  return p;
}

}  // namespace

void EntityPainter::solid(const RawEntity& e, const Style& style) {
  const std::array<Vec2, 4> p = corners(e);
  // The corners of a solid run 1, 2, 4, 3 around it.
  path({p[0], p[1], p[3], p[2]}, to_world_.after(object_to_plan(e)), style.rgb, true, true);
}

// A 3DFACE's corners run 1, 2, 3, 4 around it, in world coordinates; bit
// k of its flags (70) hides the edge from corner k + 1 to the next.
void EntityPainter::face(const RawEntity& e, const Style& style) {
  const std::array<Vec2, 4> p = corners(e);
  const int hidden = group_int(e.number(kGroupFlags)) & 15;
  if (hidden == 0) {
    path({p[0], p[1], p[2], p[3]}, to_world_, style.rgb, true, false);
    return;
  }
  // The runs of visible edges, from the first hidden edge on.
  int first_hidden = 0;
  while ((hidden & (1 << first_hidden)) == 0) ++first_hidden;
  std::vector<Vec2> run;
  for (int k = 1; k <= 4; ++k) {
    const int edge = (first_hidden + k) % 4;
    if ((hidden & (1 << edge)) == 0) {
      if (run.empty()) run.push_back(p[edge]);
      run.push_back(p[(edge + 1) % 4]);
    } else if (!run.empty()) {
      path(std::move(run), to_world_, style.rgb, false, false);
      run.clear();
    }
  }
}

// An LWPOLYLINE's vertices: 10, 20, then the widths where its segment
// starts and ends (40, 41; else the constant width 43) and its bulge (42).
void EntityPainter::lwpolyline(const RawEntity& e, const Style& style) {
  const double constant = e.number(43);
  std::vector<WideVertex> vertices;
  // Each vertex has two numbers at least.
  vertices.reserve(e.numbers.size() / 2);
  std::size_t read = 0;
  for (const auto& [code, value] : e.numbers) {
    if (++read % kAskEvery == 0 && !pace(kAskEvery)) return;
    if (code == 10) vertices.push_back({{value, 0}, constant, constant, 0});
    if (vertices.empty()) continue;
    if (code == 20) vertices.back().at.y = value;
    if (code == 40) vertices.back().start_width = value;
    if (code == 41) vertices.back().end_width = value;
    if (code == 42) vertices.back().bulge = value;
  }
  polyline(vertices, (group_int(e.number(70)) & 1) != 0, to_world_.after(object_to_plan(e)), style.rgb);
}

// A polyline of no width as a line; one with widths as the filled bands of
// its segments.
void EntityPainter::polyline(const std::vector<WideVertex>& vertices, bool closed, const Affine& map,
                             std::uint32_t rgb) {
  const bool wide = std::any_of(vertices.begin(), vertices.end(),
                                [](const WideVertex& v) { return v.start_width > 0 || v.end_width > 0; });
  if (!wide) {
    PathShape shape = bulged_path(bulged_vertices(vertices), closed, [this] { return pace(kAskEvery); });
    if (!context_.meter.abandoned()) path(std::move(shape), map, rgb, closed, false);
    return;
  }
  for (std::vector<Vec2>& band : wide_polyline(vertices, closed, kMaxEntityPoints)) {
    path(std::move(band), map, rgb, true, true);
  }
}

void EntityPainter::end_polyline() {
  in_polyline_ = false;
  pattern_ = polyline_style_.pattern;
  int flags = group_int(polyline_.number(70));
  const bool three_d = (flags & (8 | 16 | 64)) != 0;
  Affine map = three_d ? to_world_ : to_world_.after(ocs_to_plan(polyline_.number(210, 0), polyline_.number(220, 0),
                                                                 polyline_.number(230, 1), polyline_.number(30)));
  std::uint32_t rgb = polyline_style_.rgb;
  if ((flags & 64) != 0) {  // a polyface mesh: the edges of its faces
    for (const std::vector<int>& face : faces_) {
      std::vector<Vec2> points;
      for (int index : face) {
        if (static_cast<std::size_t>(index) <= vertices_.size()) points.push_back(vertices_[index - 1].at);
      }
      if (!points.empty()) path(points, map, rgb, true, false);
    }
  } else if ((flags & 16) != 0) {  // an M by N mesh: its rows and columns
    std::size_t m = static_cast<std::size_t>(std::max(1, group_int(polyline_.number(71)))),
                n = static_cast<std::size_t>(std::max(1, group_int(polyline_.number(72))));
    for (std::size_t i = 0; i < m && i * n < vertices_.size(); ++i) {
      std::vector<Vec2> row;
      for (std::size_t j = 0; j < n && i * n + j < vertices_.size(); ++j) row.push_back(vertices_[i * n + j].at);
      path(row, map, rgb, (flags & 1) != 0, false);
    }
    for (std::size_t j = 0; j < n && j < vertices_.size(); ++j) {
      std::vector<Vec2> column;
      for (std::size_t i = 0; i < m && i * n + j < vertices_.size(); ++i) column.push_back(vertices_[i * n + j].at);
      path(column, map, rgb, (flags & 32) != 0, false);
    }
  } else if ((flags & 8) != 0) {  // a 3D polyline has no widths
    const bool closed = (flags & 1) != 0;
    path(bulged_path(bulged_vertices(vertices_), closed), map, rgb, closed, false);
  } else {
    polyline(vertices_, (flags & 1) != 0, map, rgb);
  }
  vertices_.clear();
  faces_.clear();
}

void EntityPainter::spline(const RawEntity& e, const Style& style) {
  // Its groups are all looked through, even when its knots fit no curve.
  if (!charge(e.numbers.size())) return;
  std::vector<double> knots, weights;
  std::vector<Vec2> controls, fits;
  for (const auto& [code, value] : e.numbers) {
    if (code == 40) knots.push_back(value);
    if (code == 41) weights.push_back(value);
    if (code == 10) controls.push_back({value, 0});
    if (code == 20 && !controls.empty()) controls.back().y = value;
    if (code == 11) fits.push_back({value, 0});
    if (code == 21 && !fits.empty()) fits.back().y = value;
  }
  std::vector<Vec2> points = spline_points(group_int(e.number(71, 3)), knots, controls, weights);
  // A spline defined by its fit points alone passes through them.
  if (points.empty()) points = fits.empty() ? controls : fits;
  path(points, to_world_, style.rgb, false, false);
}

// A hatch as CAD programs draw it: a solid one (70 = 1) filled, in its
// gradient's first colour when it has one; a pattern hatch by the lines of
// its pattern inside its boundary paths; one without pattern lines by the
// outlines of its paths. Paths combine by the even-odd rule.
void EntityPainter::hatch(const RawEntity& e, const Style& style) {
  // Its groups are all looked through, its boundary read and flattened.
  if (!charge(e.numbers.size())) return;
  const Affine map = to_world_.after(object_to_plan(e));
  GroupCursor g(e);
  HatchBoundary boundary = hatch_boundary(g, kMaxEntityPoints, [this] { return pace(kAskEvery); });
  if (boundary.cut) context_.tables.note(kMsgEntityCut);
  if (boundary.stopped || boundary.loops.empty()) return;
  std::vector<PathShape>& loops = boundary.loops;
  if (group_int(e.number(70)) == 1) {
    // Only a gradient has colours of its own (421).
    fill(std::move(loops), map,
         e.has(421) ? drawn_rgb(static_cast<std::uint32_t>(group_int(e.number(421))) & 0xFFFFFF) : style.rgb);
    return;
  }
  const std::vector<PatternLine> pattern = hatch_pattern(g);
  if (pattern.empty()) {
    for (PathShape& loop : loops) path(std::move(loop), map, style.rgb, true, false);
    return;
  }
  const std::vector<std::vector<Vec2>> flat = flat_loops(loops);
  PatternWork work;
  const std::vector<std::pair<Vec2, Vec2>> pieces = pattern_pieces(flat, pattern, kMaxPatternPieces, &work);
  if (work.thinned) context_.tables.note(kMsgPatternThinned);
  if (!charge(work.steps)) return;
  for (const auto& [from, to] : pieces) path({from, to}, map, style.rgb, false, false);
}

// The inside of `loops` by the even-odd rule, filled: one loop as it is,
// more as trapezoids; each loop on its own when they would take too many.
void EntityPainter::fill(std::vector<PathShape> loops, const Affine& map, std::uint32_t rgb) {
  std::vector<std::array<Vec2, 4>> trapezoids;
  std::size_t work = 0;
  if (loops.size() > 1) trapezoids = even_odd_trapezoids(flat_loops(loops), kMaxEntityPoints / 4, &work);
  if (!charge(work)) return;
  if (trapezoids.empty()) {
    for (PathShape& loop : loops) path(std::move(loop), map, rgb, true, true);
    return;
  }
  for (const std::array<Vec2, 4>& t : trapezoids) path({t[0], t[1], t[2], t[3]}, map, rgb, true, true);
}

void EntityPainter::text(const RawEntity& e, const Style& style, std::int32_t text_entity) {
  DrawText text;
  CodePage* page = context_.code_page();
  const TextFields fields = TextFields::of(e, page);
  text.place = place_text(fields, to_world_.after(text_to_plan(e)));
  text.text = drawn_text(e, fields, page);
  text.rgb = style.rgb;
  text.entity = text_entity;
  // Its groups looked through, its bytes decoded and its characters
  // measured are work too: a text of thousands of characters takes as long
  // as thousands of points, in a block reference as anywhere.
  if (charge(1 + e.numbers.size() + e.text.size() + text.text.size())) context_.list.add_text(std::move(text));
}

const DrawingTables::Block* EntityPainter::block_to_insert(const RawEntity& e, std::string* key) {
  const DrawingTables::Block* block = context_.tables.block(e.name);
  if (block == nullptr) {
    if (!e.name.empty()) context_.tables.note(kMsgUndefinedBlock);
    return nullptr;
  }
  *key = context_.tables.key(e.name);
  if (std::find(context_.active_blocks.begin(), context_.active_blocks.end(), *key) != context_.active_blocks.end()) {
    context_.tables.note(kMsgBlockInsertsItself);
    return nullptr;
  }
  if (depth_ >= kMaxDepth) {
    context_.tables.note(kMsgBlocksTooDeep);
    return nullptr;
  }
  return block;
}

const std::string& EntityPainter::passed_layer(const RawEntity& e) const {
  const bool inherits = depth_ > 0 && (e.layer.empty() || e.layer == "0");
  return inherits ? inherited_layer_ : e.layer;
}

void EntityPainter::insert(const RawEntity& e, const Style& style, bool dimension) {
  std::string key;
  const DrawingTables::Block* block = block_to_insert(e, &key);
  if (block == nullptr) return;
  const std::string& layer = passed_layer(e);
  if (dimension) {
    // A dimension's block is drawn where it stands, in world coordinates.
    insert_copy(key, *block, to_world_, layer, style.rgb);
    return;
  }
  const Affine map = to_world_.after(object_to_plan(e));
  const Vec2 at{e.number(10), e.number(20)};
  const double radians = e.number(50) * kDegree;
  const Affine shape = Affine::rotate_scale(radians, e.number(41, 1), e.number(42, 1))
                           .after(Affine::translate({-block->base.x, -block->base.y}));
  const int columns = std::max(1, group_int(e.number(70, 1))), rows = std::max(1, group_int(e.number(71, 1)));
  const Vec2 spacing{e.number(44), e.number(45)};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (!may_insert() || !context_.meter.add(1, true)) return;
      Vec2 offset = Affine::rotate_scale(radians, 1, 1).linear({column * spacing.x, row * spacing.y});
      insert_copy(key, *block, map.after(Affine::translate(at + offset)).after(shape), layer, style.rgb);
    }
  }
}

// A table is drawn as its block (2), put at its insertion point (10) and
// turned to its direction (11), in world coordinates.
void EntityPainter::table(const RawEntity& e, const Style& style) {
  std::string key;
  const DrawingTables::Block* block = block_to_insert(e, &key);
  if (block == nullptr || !may_insert() || !context_.meter.add(1, true)) return;
  const Vec2 direction{e.number(11, 1), e.number(21)};
  const double radians = length(direction) > 0 ? std::atan2(direction.y, direction.x) : 0;
  const Affine map = to_world_.after(Affine::translate({e.number(10), e.number(20)}))
                         .after(Affine::rotate_scale(radians, 1, 1))
                         .after(Affine::translate({-block->base.x, -block->base.y}));
  insert_copy(key, *block, map, passed_layer(e), style.rgb);
}

void EntityPainter::leader_line(LeaderShape shape, std::uint32_t rgb) {
  if (shape.arrow) {
    const Triangle& t = *shape.arrow;
    path({t[0], t[1], t[2]}, to_world_, rgb, true, true);
  }
  if (!shape.line.empty()) path(std::move(shape.line), to_world_, rgb, false, false);
}

// A LEADER's vertices are in world coordinates; its arrowhead is of its
// dimension style.
void EntityPainter::leader(const RawEntity& e, const Style& style) {
  leader_line(leader_shape(e, context_.tables.dimension_style(e.name).arrow, kMaxEntityPoints), style.rgb);
}

// A MULTILEADER's lines are in world coordinates.
void EntityPainter::multileader(const RawEntity& e, const Style& style) {
  MultileaderShape shape = multileader_shape(e, kMaxEntityPoints);
  for (LeaderShape& line : shape.lines) leader_line(std::move(line), style.rgb);
  if (shape.text) text(*shape.text, style, -1);
}

// An MLINE's runs are in world coordinates; 71 & 2 closes them.
void EntityPainter::mline(const RawEntity& e, const Style& style) {
  const bool closed = (group_int(e.number(71)) & 2) != 0;
  for (std::vector<Vec2>& run : mline_runs(e, kMaxEntityPoints)) {
    path(std::move(run), to_world_, style.rgb, closed, false);
  }
}

// A MESH's faces: its vertices (92 of them, 10), then the face list (93
// numbers in 90: the count of a face's vertices, then their indexes).
void EntityPainter::mesh(const RawEntity& e, const Style& style) {
  GroupCursor g(e);
  const std::size_t count = static_cast<std::size_t>(std::clamp(group_int(g.next(92)), 0, 1 << 22));
  std::vector<Vec2> vertices;
  for (std::size_t k = 0; k < count && !g.done(); ++k) vertices.push_back({g.next(10), g.next(20)});
  std::size_t items = static_cast<std::size_t>(std::clamp(group_int(g.next(93)), 0, 1 << 24));
  while (items > 0 && !g.done() && !context_.meter.abandoned()) {
    std::size_t size = static_cast<std::size_t>(std::clamp(group_int(g.next(90)), 0, 1 << 16));
    --items;
    std::vector<Vec2> face;
    for (; size > 0 && items > 0; --size, --items) {
      const int index = group_int(g.next(90));
      if (index >= 0 && static_cast<std::size_t>(index) < vertices.size()) face.push_back(vertices[index]);
    }
    if (!face.empty()) path(std::move(face), to_world_, style.rgb, true, false);
  }
}

// An attribute definition outside blocks shows its tag (2) where its
// attribute would stand.
void EntityPainter::attribute_definition(const RawEntity& e, const Style& style) {
  RawEntity tag = e;
  tag.type = "ATTRIB";
  tag.text = e.name;
  text(tag, style, -1);
}

// An IMAGE's frame, or a WIPEOUT's area painted in the background's
// colour: the clip boundary (14, in pixels from the image's top left
// corner; two of them are the corners of a rectangle), else the whole
// image (13 pixels wide and high), placed by its corner (10) and the
// vectors of one pixel across (11) and up (12).
void EntityPainter::image(const RawEntity& e, const Style& style, bool wipeout) {
  const Vec2 at{e.number(10), e.number(20)}, u{e.number(11, 1), e.number(21)}, v{e.number(12), e.number(22, 1)};
  const Vec2 size{e.number(13, 1), e.number(23, 1)};
  std::vector<Vec2> boundary = points_of(e, 14, kMaxEntityPoints);
  if (boundary.size() == 2) {
    boundary = {boundary[0], {boundary[1].x, boundary[0].y}, boundary[1], {boundary[0].x, boundary[1].y}};
  }
  if (boundary.size() < 3) boundary = {{-0.5, -0.5}, {size.x - 0.5, -0.5}, {size.x - 0.5, size.y - 0.5}, {-0.5, size.y - 0.5}};
  for (Vec2& p : boundary) p = at + (p.x + 0.5) * u + (size.y - 0.5 - p.y) * v;
  path(std::move(boundary), to_world_, wipeout ? kBackgroundRgb : style.rgb, true, wipeout);
}

// An embedded object's frame, from its upper left corner (10) to its lower
// right (11).
void EntityPainter::ole_frame(const RawEntity& e, const Style& style) {
  const Vec2 a{e.number(10), e.number(20)}, b{e.number(11), e.number(21)};
  path({a, {b.x, a.y}, b, {a.x, b.y}}, to_world_, style.rgb, true, false);
}

// A layout's view of the model space shows as its frame, as CAD programs
// draw it; what it shows is not drawn. The view with ID 1 is the layout's
// sheet itself, which has no frame.
void EntityPainter::viewport_frame(const RawEntity& e, const Style& style) {
  const double half_width = e.number(40) / 2, half_height = e.number(41) / 2;
  if (group_int(e.number(kGroupViewportId)) == 1 || !(half_width > 0) || !(half_height > 0)) return;
  const Vec2 c{e.number(10), e.number(20)};
  path({{c.x - half_width, c.y - half_height}, {c.x + half_width, c.y - half_height},
        {c.x + half_width, c.y + half_height}, {c.x - half_width, c.y + half_height}},
       to_world_, style.rgb, true, false);
}

void EntityPainter::endless_line(const RawEntity& e, const Style& style, bool one_way) {
  EndlessLine line;
  line.base = to_world_.apply({e.number(10), e.number(20)});
  line.direction = to_world_.linear({e.number(11), e.number(21)});
  line.one_way = one_way;
  line.rgb = style.rgb;
  if (!finite(line.base) || !finite(line.direction) || !(length(line.direction) > 0)) return;
  if (context_.endless_lines.size() < kMaxEntityPoints && charge(2)) context_.endless_lines.push_back(line);
}

// Endless lines cross the extents of the rest of the drawing, edge to
// edge; without a rest, a box around their own base points.
void EntityPainter::draw_endless_lines() {
  if (context_.endless_lines.empty()) return;
  Box box = context_.list.geometry_extents();
  if (box.empty() || box.max_x - box.min_x <= 0 || box.max_y - box.min_y <= 0) {
    for (const EndlessLine& line : context_.endless_lines) box.add(line.base);
    const double margin = std::max({1.0, box.max_x - box.min_x, box.max_y - box.min_y});
    box = Box{box.min_x - margin, box.min_y - margin, box.max_x + margin, box.max_y + margin};
  }
  for (const EndlessLine& line : context_.endless_lines) {
    // The parameters at which the line crosses the box's sides.
    double from = line.one_way ? 0 : -std::numeric_limits<double>::infinity();
    double to = std::numeric_limits<double>::infinity();
    const double bases[2] = {line.base.x, line.base.y}, steps[2] = {line.direction.x, line.direction.y};
    const double lows[2] = {box.min_x, box.min_y}, highs[2] = {box.max_x, box.max_y};
    for (int axis = 0; axis < 2; ++axis) {
      if (steps[axis] == 0) {
        if (bases[axis] < lows[axis] || bases[axis] > highs[axis]) to = -1, from = 0;
        continue;
      }
      const double a = (lows[axis] - bases[axis]) / steps[axis], b = (highs[axis] - bases[axis]) / steps[axis];
      from = std::max(from, std::min(a, b));
      to = std::min(to, std::max(a, b));
    }
    if (!(from < to)) continue;
    context_.list.add_path({line.base + from * line.direction, line.base + to * line.direction}, line.rgb, false,
                           false);
  }
  context_.endless_lines.clear();
}

// A TOLERANCE (a feature control frame) is drawn as rows of framed cells
// holding their text, in the text height of its dimension style, from its
// insertion point (10) along its direction (11).
void EntityPainter::tolerance(const RawEntity& e, const Style& style) {
  const double height = context_.tables.dimension_style(e.name).text_height;
  if (!(height > 0) || !std::isfinite(height)) return;
  const Vec2 direction{e.number(11, 1), e.number(21)};
  const double radians = length(direction) > 0 ? std::atan2(direction.y, direction.x) : 0;
  const Affine map = to_world_.after(Affine::translate({e.number(10), e.number(20)}))
                         .after(Affine::rotate_scale(radians, 1, 1));
  CodePage* page = context_.code_page();
  const std::string decoded = page != nullptr ? page->decode(e.text) : e.text;
  for (ToleranceCell& cell : tolerance_cells(decoded, height)) {
    const std::array<Vec2, 4>& f = cell.frame;
    path({f[0], f[1], f[2], f[3]}, map, style.rgb, true, false);
    TextFields fields;
    fields.insert = cell.text_at;
    fields.height = height;
    DrawText text;
    text.place = place_text(fields, map);
    text.text = std::move(cell.text);
    text.rgb = style.rgb;
    if (!text.text.empty() && charge(1)) context_.list.add_text(std::move(text));
  }
}

void EntityPainter::insert_copy(const std::string& key, const DrawingTables::Block& block, const Affine& map,
                                const std::string& layer, std::uint32_t rgb) {
  context_.active_blocks.push_back(key);
  context_.reference_linetypes.push_back(linetype_);
  EntityPainter inner(context_, map, layer, rgb, depth_ + 1);
  for (const RawEntity& entity : block.entities) {
    if (!may_insert() || !context_.meter.add(1, true)) break;
    inner.paint(entity);
  }
  inner.finish();
  context_.reference_linetypes.pop_back();
  context_.active_blocks.pop_back();
}

}  // namespace dumol
