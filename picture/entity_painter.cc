#include "picture/entity_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "picture/curves.h"
#include "picture/drawing_colours.h"
#include "picture/entity_text.h"
#include "picture/messages.h"

namespace dumol {
namespace {

// Vertices or faces of one POLYLINE kept at most; a longer one is cut (it
// still draws as far as it goes).
constexpr std::size_t kMaxVertices = kMaxEntityPoints;

// One edge of a hatch boundary path, of type `type`, appended to `shape`.
void add_hatch_edge(int type, GroupCursor& g, PathShape* shape) {
  std::vector<Vec2>* points = &shape->points;
  EllipseArc arc;
  if (type == 1) {  // line
    Vec2 from{g.next(10), g.next(20)};
    Vec2 to{g.next(11), g.next(21)};
    points->push_back(from);
    points->push_back(to);
  } else if (type == 2) {  // circular arc
    Vec2 centre{g.next(10), g.next(20)};
    double r = g.next(40), start = g.next(50) * kDegree, end = g.next(51) * kDegree;
    if (ellipse_arc(centre, {r, 0}, {0, r}, start, end, g.next(73, 1) == 0, &arc)) shape->add_arc(arc);
  } else if (type == 3) {  // elliptic arc
    Vec2 centre{g.next(10), g.next(20)};
    Vec2 major{g.next(11), g.next(21)};
    double ratio = g.next(40), start = g.next(50) * kDegree, end = g.next(51) * kDegree;
    if (ellipse_arc(centre, major, ratio * Vec2{-major.y, major.x}, start, end, g.next(73, 1) == 0, &arc)) {
      shape->add_arc(arc);
    }
  } else if (type == 4) {  // spline
    int degree = group_int(g.next(94));
    g.next(73);
    const std::size_t knot_count = static_cast<std::size_t>(std::clamp(group_int(g.next(95)), 0, 1 << 16));
    const std::size_t control_count = static_cast<std::size_t>(std::clamp(group_int(g.next(96)), 0, 1 << 16));
    std::vector<double> knots, weights;
    std::vector<Vec2> controls;
    double value = 0;
    for (std::size_t k = 0; k < knot_count && g.next_is(40, &value); ++k) knots.push_back(value);
    for (std::size_t k = 0; k < control_count && g.next_is(10, &value); ++k) {
      controls.push_back({value, g.next(20)});
      if (g.next_is(42, &value)) weights.push_back(value);
    }
    std::vector<Vec2> curve = spline_points(degree, knots, controls, weights);
    points->insert(points->end(), curve.begin(), curve.end());
  }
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
  const bool inherits = depth_ > 0 && (e.layer.empty() || e.layer == "0");
  const DrawingTables::Layer& layer = context_.tables.layer(inherits ? inherited_layer_ : e.layer);
  Style style;
  style.visible = layer.visible && group_int(e.number(kGroupInvisible)) != 1;
  int aci = group_int(e.number(kGroupColourIndex, kColourByLayer));
  if (e.has(kGroupTrueColour)) {
    style.rgb = static_cast<std::uint32_t>(group_int(e.number(kGroupTrueColour))) & 0xFFFFFF;
  } else if (aci == kColourByLayer) {
    style.rgb = layer.rgb;
  } else if (aci == kColourByBlock) {
    style.rgb = inherited_rgb_;
  } else {
    style.rgb = aci_rgb(aci);
  }
  style.rgb = drawn_rgb(style.rgb);
  return style;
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
  context_.list.add_path(shape, rgb, closed, filled);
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
        vertices_.push_back({{e.number(10), e.number(20)}, e.number(42)});
      } else {
        context_.tables.note(kMsgEntityCut);
      }
    }
    charge(1);
    return;
  }
  if (in_polyline_) end_polyline();
  const Style style = style_of(e);
  if (!style.visible) return;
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
  } else if (t == "INSERT" || t == "DIMENSION") {
    insert(e, style, t == "DIMENSION");
  } else if (!drawn_as_nothing(e)) {
    context_.tables.count_undrawn(t);
  }
}

bool EntityPainter::drawn_as_nothing(const RawEntity& e) const {
  const std::string& t = e.type;
  // What is left of a polyline, an invisible attribute, and the view of a
  // layout, which shows the model space rather than being drawn in it.
  return t.empty() || t == "SEQEND" || t == "VERTEX" || t == "ATTRIB" || t == "VIEWPORT";
}

void EntityPainter::finish() {
  if (in_polyline_) end_polyline();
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

void EntityPainter::lwpolyline(const RawEntity& e, const Style& style) {
  std::vector<std::pair<Vec2, double>> vertices;
  for (const auto& [code, value] : e.numbers) {
    if (code == 10) vertices.push_back({{value, 0}, 0});
    if (vertices.empty()) continue;
    if (code == 20) vertices.back().first.y = value;
    if (code == 42) vertices.back().second = value;
  }
  bool closed = (group_int(e.number(70)) & 1) != 0;
  path(bulged_path(vertices, closed), to_world_.after(object_to_plan(e)), style.rgb, closed, false);
}

void EntityPainter::end_polyline() {
  in_polyline_ = false;
  int flags = group_int(polyline_.number(70));
  const bool three_d = (flags & (8 | 16 | 64)) != 0;
  Affine map = three_d ? to_world_ : to_world_.after(ocs_to_plan(polyline_.number(210, 0), polyline_.number(220, 0),
                                                                 polyline_.number(230, 1), polyline_.number(30)));
  std::uint32_t rgb = polyline_style_.rgb;
  if ((flags & 64) != 0) {  // a polyface mesh: the edges of its faces
    for (const std::vector<int>& face : faces_) {
      std::vector<Vec2> points;
      for (int index : face) {
        if (static_cast<std::size_t>(index) <= vertices_.size()) points.push_back(vertices_[index - 1].first);
      }
      if (!points.empty()) path(points, map, rgb, true, false);
    }
  } else if ((flags & 16) != 0) {  // an M by N mesh: its rows and columns
    std::size_t m = static_cast<std::size_t>(std::max(1, group_int(polyline_.number(71)))),
                n = static_cast<std::size_t>(std::max(1, group_int(polyline_.number(72))));
    for (std::size_t i = 0; i < m && i * n < vertices_.size(); ++i) {
      std::vector<Vec2> row;
      for (std::size_t j = 0; j < n && i * n + j < vertices_.size(); ++j) row.push_back(vertices_[i * n + j].first);
      path(row, map, rgb, (flags & 1) != 0, false);
    }
    for (std::size_t j = 0; j < n && j < vertices_.size(); ++j) {
      std::vector<Vec2> column;
      for (std::size_t i = 0; i < m && i * n + j < vertices_.size(); ++i) column.push_back(vertices_[i * n + j].first);
      path(column, map, rgb, (flags & 32) != 0, false);
    }
  } else {
    bool closed = (flags & 1) != 0;
    path(bulged_path(vertices_, closed), map, rgb, closed, false);
  }
  vertices_.clear();
  faces_.clear();
}

void EntityPainter::spline(const RawEntity& e, const Style& style) {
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

// The boundary paths of a hatch, as closed outlines; the pattern is not drawn.
void EntityPainter::hatch(const RawEntity& e, const Style& style) {
  const Affine map = to_world_.after(object_to_plan(e));
  GroupCursor g(e);
  const int paths = std::clamp(group_int(g.next(91)), 0, 1 << 16);
  // The points its paths take at most: beyond them the hatch is cut.
  std::size_t points_left = kMaxEntityPoints;
  for (int p = 0; p < paths && !g.done() && !context_.meter.abandoned(); ++p) {
    const int flags = group_int(g.next(92));
    PathShape shape;
    if ((flags & 2) != 0) {  // a polyline path
      const bool bulges = g.next(72) != 0;
      g.next(73);
      const int count = std::clamp(group_int(g.next(93)), 0, 1 << 22);
      std::vector<std::pair<Vec2, double>> vertices;
      double x = 0, bulge = 0;
      for (int k = 0; k < count && g.next_is(10, &x); ++k) {
        vertices.push_back({{x, g.next(20)}, bulges && g.next_is(42, &bulge) ? bulge : 0});
      }
      shape = bulged_path(vertices, true);
    } else {
      const int edges = std::clamp(group_int(g.next(93)), 0, 1 << 22);
      for (int k = 0; k < edges && !g.done(); ++k) {
        if (shape.points.size() >= points_left) {
          context_.tables.note(kMsgEntityCut);
          break;
        }
        add_hatch_edge(group_int(g.next(72)), g, &shape);
      }
    }
    points_left -= std::min(points_left, shape.points.size());
    if (!shape.points.empty()) path(std::move(shape), map, style.rgb, true, false);
  }
}

void EntityPainter::text(const RawEntity& e, const Style& style, std::int32_t text_entity) {
  DrawText text;
  text.place = place_text(TextFields::of(e), to_world_.after(text_to_plan(e)));
  CodePage* page = context_.code_page();
  const std::string decoded = page != nullptr ? page->decode(e.text) : e.text;
  text.text = e.type == "MTEXT" ? plain_mtext(decoded) : plain_text(decoded);
  text.rgb = style.rgb;
  text.entity = text_entity;
  if (charge(1)) context_.list.add_text(std::move(text));
}

void EntityPainter::insert(const RawEntity& e, const Style& style, bool dimension) {
  const DrawingTables::Block* block = context_.tables.block(e.name);
  if (block == nullptr) {
    if (!e.name.empty()) context_.tables.note(kMsgUndefinedBlock);
    return;
  }
  const std::string key = context_.tables.key(e.name);
  if (std::find(context_.active_blocks.begin(), context_.active_blocks.end(), key) != context_.active_blocks.end()) {
    context_.tables.note(kMsgBlockInsertsItself);
    return;
  }
  if (depth_ >= kMaxDepth) {
    context_.tables.note(kMsgBlocksTooDeep);
    return;
  }
  const bool inherits = depth_ > 0 && (e.layer.empty() || e.layer == "0");
  const std::string& layer = inherits ? inherited_layer_ : e.layer;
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

void EntityPainter::insert_copy(const std::string& key, const DrawingTables::Block& block, const Affine& map,
                                const std::string& layer, std::uint32_t rgb) {
  context_.active_blocks.push_back(key);
  EntityPainter inner(context_, map, layer, rgb, depth_ + 1);
  for (const RawEntity& entity : block.entities) {
    if (!may_insert() || !context_.meter.add(1, true)) break;
    inner.paint(entity);
  }
  inner.finish();
  context_.active_blocks.pop_back();
}

}  // namespace dumol
