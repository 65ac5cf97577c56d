#include "picture/entity_painter.h"

#include <algorithm>
#include <cmath>

#include "dxf/dxf_format.h"
#include "picture/drawing_colors.h"

namespace dumol {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kDegree = kPi / 180;
// Bulge arcs and splines are flattened while read; a step of 5 degrees
// strays from the arc by 0.1 % of its radius.
constexpr double kArcStep = 5 * kDegree;
constexpr int kSplineSamplesPerSpan = 8;
constexpr std::size_t kMaxSplinePoints = 4096;
// Vertices of one POLYLINE kept at most; a longer one is cut (it still
// draws as far as it goes).
constexpr std::size_t kMaxVertices = std::size_t{1} << 22;

struct Vec3 {
  double x, y, z;
};
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 unit(Vec3 a) {
  double length = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return {a.x / length, a.y / length, a.z / length};
}
double length(Vec2 a) { return std::hypot(a.x, a.y); }

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
           return up(x) == up(y);
         });
}


// The points of the arc from `from` to `to` with `bulge` (the tangent of a
// quarter of its angle, positive counter-clockwise), `from` left out.
void add_bulge_arc(Vec2 from, Vec2 to, double bulge, std::vector<Vec2>* points) {
  double angle = 4 * std::atan(bulge);
  Vec2 chord = to - from;
  double half = length(chord) / 2;
  if (!(std::fabs(bulge) > 1e-9) || !(half > 0) || !std::isfinite(angle)) {
    points->push_back(to);
    return;
  }
  Vec2 left = (1 / (2 * half)) * Vec2{-chord.y, chord.x};
  Vec2 center = from + 0.5 * chord + (half / std::tan(angle / 2)) * left;
  double radius = length(from - center), start = std::atan2(from.y - center.y, from.x - center.x);
  int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(angle) / kArcStep)));
  for (int i = 1; i < steps; ++i) {
    double a = start + angle * i / steps;
    points->push_back(center + radius * Vec2{std::cos(a), std::sin(a)});
  }
  points->push_back(to);
}

// Points of a polyline through `vertices` (point, bulge to the next).
std::vector<Vec2> bulged_points(const std::vector<std::pair<Vec2, double>>& vertices, bool closed) {
  std::vector<Vec2> points;
  if (vertices.empty()) return points;
  points.push_back(vertices[0].first);
  for (std::size_t i = 0; i + 1 < vertices.size(); ++i) {
    add_bulge_arc(vertices[i].first, vertices[i + 1].first, vertices[i].second, &points);
  }
  if (closed && vertices.size() > 1 && vertices.back().second != 0) {
    add_bulge_arc(vertices.back().first, vertices.front().first, vertices.back().second, &points);
  }
  return points;
}

// The points of a B-spline of `degree` with `knots` and control points
// `controls` (weights in `weights`, or all 1), by de Boor's algorithm; empty
// when the knots do not fit the points.
std::vector<Vec2> spline_points(int degree, const std::vector<double>& knots, const std::vector<Vec2>& controls,
                                std::vector<double> weights) {
  std::vector<Vec2> points;
  const std::size_t n = controls.size(), p = static_cast<std::size_t>(degree);
  if (degree < 1 || degree > 11 || n <= p || knots.size() != n + p + 1) return points;
  if (!std::is_sorted(knots.begin(), knots.end())) return points;
  if (weights.size() != n) weights.assign(n, 1.0);
  std::size_t spans = n - p;
  int per_span = static_cast<int>(std::clamp<std::size_t>(kMaxSplinePoints / spans, 1, kSplineSamplesPerSpan));
  struct H {
    double x, y, w;
  };
  std::vector<H> d(p + 1);
  for (std::size_t span = p; span < n; ++span) {
    double t0 = knots[span], t1 = knots[span + 1];
    if (!(t1 > t0)) continue;
    int last = span + 1 == n ? per_span : per_span - 1;
    for (int s = 0; s <= last; ++s) {
      double t = t0 + (t1 - t0) * s / per_span;
      for (std::size_t j = 0; j <= p; ++j) {
        const Vec2& c = controls[span - p + j];
        double w = weights[span - p + j];
        d[j] = {c.x * w, c.y * w, w};
      }
      for (std::size_t r = 1; r <= p; ++r) {
        for (std::size_t j = p; j >= r; --j) {
          std::size_t i = span - p + j;
          double denominator = knots[i + p + 1 - r] - knots[i];
          double alpha = denominator > 0 ? (t - knots[i]) / denominator : 0;
          d[j] = {(1 - alpha) * d[j - 1].x + alpha * d[j].x, (1 - alpha) * d[j - 1].y + alpha * d[j].y,
                  (1 - alpha) * d[j - 1].w + alpha * d[j].w};
        }
      }
      if (d[p].w != 0) points.push_back({d[p].x / d[p].w, d[p].y / d[p].w});
    }
  }
  return points;
}

// Appends the UTF-8 of code point `c`.
void append_utf8(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | (c >> 6)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xE0 | (c >> 12)));
    out->push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

int group_int(double value) {
  if (std::isnan(value)) return 0;
  return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

Affine Affine::after(const Affine& first) const {
  return {a * first.a + b * first.c, a * first.b + b * first.d, c * first.a + d * first.c,
          c * first.b + d * first.d, a * first.e + b * first.f + e, c * first.e + d * first.f + f};
}

Affine Affine::rotate_scale(double radians, double sx, double sy) {
  double cs = std::cos(radians), sn = std::sin(radians);
  return {cs * sx, -sn * sy, sn * sx, cs * sy, 0, 0};
}

Affine ocs_to_plan(double nx, double ny, double nz, double elevation) {
  Vec3 n{nx, ny, nz};
  double size = std::sqrt(nx * nx + ny * ny + nz * nz);
  if (!(size > 1e-12) || !std::isfinite(size)) n = {0, 0, 1};
  n = unit(n);
  if (n.x == 0 && n.y == 0 && n.z > 0) return Affine::translate({0, 0});
  // The arbitrary axis rule: X is the world's Y (or, near the poles, Z)
  // crossed with the extrusion.
  bool polar = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64;
  Vec3 ax = unit(cross(polar ? Vec3{0, 1, 0} : Vec3{0, 0, 1}, n));
  Vec3 ay = unit(cross(n, ax));
  double z = std::isfinite(elevation) ? elevation : 0;
  return {ax.x, ay.x, ax.y, ay.y, z * n.x, z * n.y};
}

void RawEntity::clear() {
  type.clear();
  layer.clear();
  text.clear();
  name.clear();
  numbers.clear();
}

double RawEntity::number(int code, double fallback) const {
  for (const auto& [c, value] : numbers) {
    if (c == code) return value;
  }
  return fallback;
}

bool RawEntity::has(int code) const {
  return std::any_of(numbers.begin(), numbers.end(), [code](const auto& pair) { return pair.first == code; });
}

std::size_t RawEntity::bytes() const {
  return sizeof(RawEntity) + type.size() + layer.size() + text.size() + name.size() +
         numbers.size() * sizeof(numbers[0]);
}

bool RawEntity::numeric_code(int code) {
  return (code >= 10 && code <= 99) || (code >= 210 && code <= 239) || (code >= 420 && code <= 429);
}

TextFields TextFields::of(const RawEntity& e) {
  TextFields f;
  f.insert = {e.number(kGroupX), e.number(kGroupY)};
  f.has_align = e.has(kGroupAlignX) || e.has(kGroupAlignY);
  f.align = {e.number(kGroupAlignX), e.number(kGroupAlignY)};
  f.height = e.number(kGroupHeight);
  f.rotation = e.number(50);
  f.width_factor = e.number(41, 1);
  f.halign = group_int(e.number(72));
  // An attribute keeps its vertical justification in 74 (its 73 is a
  // field length).
  f.valign = group_int(e.number(e.type == "TEXT" ? 73 : 74));
  if (e.type == "MTEXT") {
    // 11/21 is the direction of the text, not a point.
    f.has_align = false;
    f.width_factor = 1;
    if (e.has(kGroupAlignX)) f.rotation = std::atan2(f.align.y, f.align.x) / kDegree;
    f.attachment = std::clamp(group_int(e.number(71, 1)), 1, 9);
    f.vertical = group_int(e.number(72, 1)) == 3;
  } else {
    const int flags = group_int(e.number(71));
    f.backward = (flags & 2) != 0;
    f.upside_down = (flags & 4) != 0;
  }
  return f;
}

TextPlace place_text(const TextFields& f, const Affine& to_world) {
  TextPlace place;
  const bool fitted = (f.halign == 3 || f.halign == 5) && f.has_align;
  const bool by_insert = (f.halign == 0 && f.valign == 0) || !f.has_align;
  double radians = f.rotation * kDegree;
  Vec2 dir = to_world.linear((f.backward ? -1 : 1) * Vec2{std::cos(radians), std::sin(radians)});
  Vec2 up = to_world.linear((f.upside_down ? -1 : 1) * Vec2{-std::sin(radians), std::cos(radians)});
  place.at = to_world.apply(by_insert || fitted ? f.insert : f.align);
  place.height = f.height * length(up);
  place.rotation = std::atan2(dir.y, dir.x);
  place.width_factor = length(up) > 0 ? f.width_factor * length(dir) / length(up) : f.width_factor;
  place.mirrored = dir.x * up.y - dir.y * up.x < 0;
  if (f.attachment != 0) {
    place.vertical = f.vertical;
    // Attachment 1 to 9: top, middle, bottom rows of left, centre, right.
    const int attachment = f.attachment - 1;
    place.halign = static_cast<HAlign>(attachment % 3);
    place.valign = attachment / 3 == 0 ? VAlign::kTop : attachment / 3 == 1 ? VAlign::kMiddle : VAlign::kBottom;
    return place;
  }
  if (fitted) {
    if (f.backward) place.at = to_world.apply(f.align);
    Vec2 along = to_world.apply(f.backward ? f.insert : f.align) - place.at;
    place.fit_width = length(along);
    if (place.fit_width > 0) place.rotation = std::atan2(along.y, along.x);
    return place;
  }
  if (f.halign == 4) {  // middle: the centre of the text, whatever 73 says
    place.halign = HAlign::kCenter;
    place.valign = VAlign::kMiddle;
    return place;
  }
  place.halign = f.halign == 1 ? HAlign::kCenter : f.halign == 2 ? HAlign::kRight : HAlign::kLeft;
  place.valign = f.valign == 1   ? VAlign::kBottom
                 : f.valign == 2 ? VAlign::kMiddle
                 : f.valign == 3 ? VAlign::kTop
                                 : VAlign::kBaseline;
  return place;
}

std::string DrawingTables::key(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  }
  return upper;
}

void DrawingTables::add_layer(std::string_view name, const Layer& layer) { layers_[key(name)] = layer; }

const DrawingTables::Layer& DrawingTables::layer(std::string_view name) const {
  static const Layer kUndeclared;
  auto found = layers_.find(key(name));
  return found == layers_.end() ? kUndeclared : found->second;
}

DrawingTables::Block* DrawingTables::define_block(std::string_view name) {
  if (block_bytes_ > kBlockBudget) return nullptr;
  block_bytes_ += sizeof(Block) + name.size();
  Block& block = blocks_[key(name)];
  block.entities.clear();
  return &block;
}

const DrawingTables::Block* DrawingTables::block(std::string_view name) const {
  auto found = blocks_.find(key(name));
  return found == blocks_.end() ? nullptr : &found->second;
}

void DrawingTables::add_to_block(Block* block, const RawEntity& entity) {
  block_bytes_ += entity.bytes();
  if (block_bytes_ > kBlockBudget) {
    note("ブロックの定義が大きすぎるため、一部のブロックを表示していません。");
    return;
  }
  block->entities.push_back(entity);
}

void DrawingTables::note(const std::string& text) {
  if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
}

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
  style.visible = layer.visible && group_int(e.number(60)) != 1;
  int aci = group_int(e.number(62, kColorByLayer));
  if (e.has(420)) {
    style.rgb = static_cast<std::uint32_t>(group_int(e.number(420))) & 0xFFFFFF;
  } else if (aci == kColorByLayer) {
    style.rgb = layer.rgb;
  } else if (aci == kColorByBlock) {
    style.rgb = inherited_rgb_;
  } else {
    style.rgb = aci_rgb(aci);
  }
  return style;
}

Affine EntityPainter::ocs(const RawEntity& e) {
  return ocs_to_plan(e.number(210, 0), e.number(220, 0), e.number(230, 1), e.number(38, e.number(30)));
}

Affine text_to_plan(const RawEntity& e) { return e.type == "MTEXT" ? Affine{} : EntityPainter::ocs(e); }

void EntityPainter::path(const std::vector<Vec2>& points, const Affine& map, std::uint32_t rgb, bool closed,
                         bool filled) {
  std::vector<Vec2> world(points.size());
  std::transform(points.begin(), points.end(), world.begin(), [&map](Vec2 p) { return map.apply(p); });
  context_.list.add_path(world, rgb, closed, filled);
}

void EntityPainter::paint(const RawEntity& e, std::int32_t source) {
  if (in_polyline_ && e.type == "VERTEX") {
    int flags = group_int(e.number(70));
    if ((flags & 128) != 0 && (flags & 64) == 0) {
      std::vector<int> face;
      for (int code = 71; code <= 74; ++code) {
        if (int index = std::abs(group_int(e.number(code))); index > 0) face.push_back(index);
      }
      if (faces_.size() < kMaxVertices) faces_.push_back(std::move(face));
    } else if ((flags & 16) == 0 && vertices_.size() < kMaxVertices) {
      vertices_.push_back({{e.number(kGroupX), e.number(kGroupY)}, e.number(42)});
    }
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
  } else if (t == "SOLID" || t == "TRACE" || t == "3DFACE") {
    solid(e, style);
  } else if (t == "LWPOLYLINE") {
    lwpolyline(e, style);
  } else if (t == "POLYLINE") {
    in_polyline_ = true;
    polyline_ = e;
    polyline_style_ = style;
  } else if (t == "SPLINE") {
    spline(e, style);
  } else if (t == "TEXT" || t == "MTEXT" || (t == "ATTRIB" && (group_int(e.number(70)) & 1) == 0)) {
    text(e, style, source);
  } else if (t == "HATCH") {
    hatch(e, style);
  } else if (t == "INSERT" || t == "DIMENSION") {
    insert(e, style, t == "DIMENSION");
  }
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
  Affine map = to_world_.after(ocs(e));
  double r = e.number(40);
  DrawArc arc;
  arc.center = map.apply({e.number(10), e.number(20)});
  arc.u = map.linear({r, 0});
  arc.v = map.linear({0, r});
  arc.rgb = style.rgb;
  arc.start = whole ? 0 : std::fmod(e.number(50) * kDegree, 2 * kPi);
  arc.end = whole ? 2 * kPi : std::fmod(e.number(51) * kDegree, 2 * kPi);
  if (!std::isfinite(arc.start) || !std::isfinite(arc.end)) return;
  if (arc.start < 0) arc.start += 2 * kPi;
  while (arc.end <= arc.start) arc.end += 2 * kPi;
  context_.list.add_arc(arc);
}

void EntityPainter::ellipse(const RawEntity& e, const Style& style) {
  Vec3 n{e.number(210, 0), e.number(220, 0), e.number(230, 1)};
  Vec3 major{e.number(11), e.number(21), e.number(31)};
  Vec3 minor = cross(n, major);
  double size = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  double ratio = size > 0 ? e.number(40, 1) / size : e.number(40, 1);
  DrawArc arc;
  arc.center = to_world_.apply({e.number(10), e.number(20)});
  arc.u = to_world_.linear({major.x, major.y});
  arc.v = to_world_.linear({ratio * minor.x, ratio * minor.y});
  arc.rgb = style.rgb;
  arc.start = std::fmod(e.number(41), 2 * kPi);
  arc.end = std::fmod(e.number(42, 2 * kPi), 2 * kPi);
  if (!std::isfinite(arc.start) || !std::isfinite(arc.end)) return;
  if (arc.start < 0) arc.start += 2 * kPi;
  while (arc.end <= arc.start) arc.end += 2 * kPi;
  context_.list.add_arc(arc);
}

void EntityPainter::solid(const RawEntity& e, const Style& style) {
  Vec2 p[4];
  for (int i = 0; i < 4; ++i) p[i] = {e.number(10 + i), e.number(20 + i)};
  if (!e.has(13) && !e.has(23)) p[3] = p[2];
  const bool face = e.type == "3DFACE";
  // The corners of a solid run 1, 2, 4, 3 around it.
  path({p[0], p[1], p[3], p[2]}, face ? to_world_ : to_world_.after(ocs(e)), style.rgb, true, !face);
}

void EntityPainter::lwpolyline(const RawEntity& e, const Style& style) {
  std::vector<std::pair<Vec2, double>> vertices;
  for (const auto& [code, value] : e.numbers) {
    if (code == kGroupX) vertices.push_back({{value, 0}, 0});
    if (vertices.empty()) continue;
    if (code == kGroupY) vertices.back().first.y = value;
    if (code == 42) vertices.back().second = value;
  }
  bool closed = (group_int(e.number(70)) & 1) != 0;
  path(bulged_points(vertices, closed), to_world_.after(ocs(e)), style.rgb, closed, false);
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
    path(bulged_points(vertices_, closed), map, rgb, closed, false);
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

namespace {

// Walks the numeric groups of an entity in order.
class GroupCursor {
 public:
  explicit GroupCursor(const RawEntity& e) : numbers_(e.numbers) {}
  // The value of the next group `code`, skipping others; `fallback` (and
  // the cursor at the end) when there is none.
  double next(int code, double fallback = 0) {
    while (at_ < numbers_.size() && numbers_[at_].first != code) ++at_;
    return at_ < numbers_.size() ? numbers_[at_++].second : fallback;
  }
  // The value of group `code` when it is the very next group.
  bool next_is(int code, double* value) {
    if (at_ >= numbers_.size() || numbers_[at_].first != code) return false;
    *value = numbers_[at_++].second;
    return true;
  }
  bool done() const { return at_ >= numbers_.size(); }

 private:
  const std::vector<std::pair<std::int16_t, double>>& numbers_;
  std::size_t at_ = 0;
};

// Points of an arc of an ellipse (centre, axes u and v) from `start` to
// `end` radians, counter-clockwise, or clockwise when `clockwise`.
void add_edge_arc(Vec2 centre, Vec2 u, Vec2 v, double start, double end, bool clockwise, std::vector<Vec2>* points) {
  if (clockwise) {
    start = -start;
    end = -end;
  }
  double sweep = clockwise ? start - end : end - start;
  sweep = std::fmod(sweep, 2 * kPi);
  if (!(sweep > 0)) sweep += 2 * kPi;
  if (!std::isfinite(sweep)) return;
  const int steps = std::max(1, static_cast<int>(std::ceil(sweep / kArcStep)));
  for (int i = 0; i <= steps; ++i) {
    double t = start + (clockwise ? -sweep : sweep) * i / steps;
    points->push_back(centre + std::cos(t) * u + std::sin(t) * v);
  }
}

// One edge of a hatch boundary path, of type `type`, appended to `points`.
void add_hatch_edge(int type, GroupCursor& g, std::vector<Vec2>* points) {
  if (type == 1) {  // line
    Vec2 from{g.next(10), g.next(20)};
    Vec2 to{g.next(11), g.next(21)};
    points->push_back(from);
    points->push_back(to);
  } else if (type == 2) {  // circular arc
    Vec2 centre{g.next(10), g.next(20)};
    double r = g.next(40), start = g.next(50) * kDegree, end = g.next(51) * kDegree;
    add_edge_arc(centre, {r, 0}, {0, r}, start, end, g.next(73, 1) == 0, points);
  } else if (type == 3) {  // elliptic arc
    Vec2 centre{g.next(10), g.next(20)};
    Vec2 major{g.next(11), g.next(21)};
    double ratio = g.next(40), start = g.next(50) * kDegree, end = g.next(51) * kDegree;
    add_edge_arc(centre, major, ratio * Vec2{-major.y, major.x}, start, end, g.next(73, 1) == 0, points);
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

// The boundary paths of a hatch, as closed outlines; the pattern is not drawn.
void EntityPainter::hatch(const RawEntity& e, const Style& style) {
  const Affine map = to_world_.after(ocs(e));
  GroupCursor g(e);
  const int paths = std::clamp(group_int(g.next(91)), 0, 1 << 16);
  for (int p = 0; p < paths && !g.done(); ++p) {
    const int flags = group_int(g.next(92));
    std::vector<Vec2> points;
    if ((flags & 2) != 0) {  // a polyline path
      const bool bulges = g.next(72) != 0;
      g.next(73);
      const int count = std::clamp(group_int(g.next(93)), 0, 1 << 22);
      std::vector<std::pair<Vec2, double>> vertices;
      double x = 0, bulge = 0;
      for (int k = 0; k < count && g.next_is(10, &x); ++k) {
        vertices.push_back({{x, g.next(20)}, bulges && g.next_is(42, &bulge) ? bulge : 0});
      }
      points = bulged_points(vertices, true);
    } else {
      const int edges = std::clamp(group_int(g.next(93)), 0, 1 << 22);
      for (int k = 0; k < edges && !g.done(); ++k) add_hatch_edge(group_int(g.next(72)), g, &points);
    }
    if (!points.empty()) path(points, map, style.rgb, true, false);
  }
}

void EntityPainter::text(const RawEntity& e, const Style& style, std::int32_t source) {
  DrawText text;
  text.place = place_text(TextFields::of(e), to_world_.after(text_to_plan(e)));
  CodePage* page = context_.code_page();
  const std::string decoded = page != nullptr ? page->decode(e.text) : e.text;
  text.text = e.type == "MTEXT" ? plain_mtext(decoded) : plain_text(decoded);
  text.rgb = style.rgb;
  text.source = source;
  context_.list.add_text(std::move(text));
}

void EntityPainter::insert(const RawEntity& e, const Style& style, bool dimension) {
  const DrawingTables::Block* block = context_.tables.block(e.name);
  if (block == nullptr) {
    if (!e.name.empty()) context_.tables.note("定義されていないブロックの参照があります（表示していません）。");
    return;
  }
  if (std::any_of(context_.active_blocks.begin(), context_.active_blocks.end(),
                  [&e](const std::string& name) { return same_name(name, e.name); })) {
    context_.tables.note("自分自身を挿入しているブロックがあります（その挿入は表示していません）。");
    return;
  }
  if (depth_ >= kMaxDepth) {
    context_.tables.note("入れ子が深すぎるブロックがあります（その奥は表示していません）。");
    return;
  }
  const bool inherits = depth_ > 0 && (e.layer.empty() || e.layer == "0");
  const std::string& layer = inherits ? inherited_layer_ : e.layer;
  if (dimension) {
    // A dimension's block is drawn where it stands, in world coordinates.
    insert_copy(e.name, *block, to_world_, layer, style.rgb);
    return;
  }
  const Affine map = to_world_.after(ocs(e));
  const Vec2 at{e.number(10), e.number(20)};
  const double radians = e.number(50) * kDegree;
  const Affine shape = Affine::rotate_scale(radians, e.number(41, 1), e.number(42, 1))
                           .after(Affine::translate({-block->base.x, -block->base.y}));
  const int columns = std::max(1, group_int(e.number(70, 1))), rows = std::max(1, group_int(e.number(71, 1)));
  const Vec2 spacing{e.number(44), e.number(45)};
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < columns; ++column) {
      if (context_.insert_work_left == 0) {
        context_.tables.note("ブロックの挿入が多すぎるため、一部を表示していません。");
        return;
      }
      --context_.insert_work_left;
      Vec2 offset = Affine::rotate_scale(radians, 1, 1).linear({column * spacing.x, row * spacing.y});
      insert_copy(e.name, *block, map.after(Affine::translate(at + offset)).after(shape), layer, style.rgb);
    }
  }
}

void EntityPainter::insert_copy(const std::string& name, const DrawingTables::Block& block, const Affine& map,
                                const std::string& layer, std::uint32_t rgb) {
  context_.active_blocks.push_back(name);
  EntityPainter inner(context_, map, layer, rgb, depth_ + 1);
  for (const RawEntity& entity : block.entities) {
    if (context_.insert_work_left == 0) {
      context_.tables.note("ブロックの挿入が多すぎるため、一部を表示していません。");
      break;
    }
    --context_.insert_work_left;
    inner.paint(entity);
  }
  inner.finish();
  context_.active_blocks.pop_back();
}

std::string plain_text(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 2, "%%") != 0 || i + 2 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    char code = static_cast<char>(text[i + 2] | 0x20);
    i += 2;
    if (code == 'd') append_utf8(&out, U'\u00B0');
    else if (code == 'p') append_utf8(&out, U'\u00B1');
    else if (code == 'c') append_utf8(&out, U'\u2300');
    else if (text[i] == '%') out.push_back('%');
    else if (code != 'u' && code != 'o') out.append(text.substr(i - 2, 3));
  }
  return out;
}

std::string plain_mtext(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= text.size()) {
      out.push_back(c);
      continue;
    }
    char code = text[++i];
    switch (code) {
      case 'P': out.push_back('\n'); break;
      case '~': out.push_back(' '); break;
      case '\\': case '{': case '}': out.push_back(code); break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': break;
      case 'S': {  // stacked text "a^b;" shown as "a/b"
        std::size_t end = text.find(';', i);
        std::string stacked(text.substr(i + 1, (end == std::string_view::npos ? text.size() : end) - i - 1));
        std::replace_if(stacked.begin(), stacked.end(), [](char s) { return s == '^' || s == '#'; }, '/');
        out += stacked;
        i = end == std::string_view::npos ? text.size() : end;
        break;
      }
      default: {  // \A1; \H2.5x; \fArial|b0; \C1; ... up to the semicolon
        std::size_t end = text.find(';', i);
        i = end == std::string_view::npos ? text.size() : end;
      }
    }
  }
  return out;
}

}  // namespace dumol
