#include "picture/entity_text.h"

#include <algorithm>
#include <cmath>

#include "dxf/dxf_format.h"
#include "dxf/entity_types.h"
#include "dxf/text_edit.h"
#include "picture/shown_text.h"

namespace dumol {
namespace {

// ---- Reading the groups ----

// A run [begin, end) of an entity's numeric groups.
struct GroupRange {
  std::size_t begin = 0;
  std::size_t end = 0;
};

// The entity's own groups, and those of the object embedded behind its
// group 101, which the conversion reads by other rules (embedded_part()).
struct EntityParts {
  TextPart own_part;
  TextPart embedded_part;
  GroupRange own;
  GroupRange embedded;  // empty when there is no group 101
};

EntityParts parts_of(const RawEntity& e, EntityType type) {
  EntityParts parts{first_part(type), embedded_part(type), {0, e.numbers.size()}, {}};
  for (std::size_t i = 0; i < e.numbers.size(); ++i) {
    if (group_role(parts.own_part, e.numbers[i].first) == GroupRole::kEmbedded) {
      parts.own.end = i;
      parts.embedded = {i + 1, e.numbers.size()};
      break;
    }
  }
  return parts;
}

// The first value in `range` of group `code`, or NaN.
double value_of(const RawEntity& e, GroupRange range, int code) {
  for (std::size_t i = range.begin; i < range.end; ++i) {
    if (e.numbers[i].first == code) return e.numbers[i].second;
  }
  return std::nan("");
}

// The first value in `range` of a group that has `role` in `part`, or NaN.
double value_of_role(const RawEntity& e, GroupRange range, TextPart part, GroupRole role) {
  for (std::size_t i = range.begin; i < range.end; ++i) {
    if (group_role(part, e.numbers[i].first) == role) return e.numbers[i].second;
  }
  return std::nan("");
}

double or_else(double value, double fallback) { return std::isnan(value) ? fallback : value; }

// The direction of an MTEXT in plan view, and whether it is seen from behind
// (its extrusion points down, so that its up, the extrusion across its
// direction, is mirrored in the plan): its direction vector, its embedded
// columns' one (10/20/30 there), or else its rotation 50 in degrees in the
// plane of its extrusion, as CAD programs read them.
void read_mtext_direction(const RawEntity& e, const EntityParts& parts, TextFields* f) {
  const double nx = or_else(value_of(e, parts.own, 210), 0), ny = or_else(value_of(e, parts.own, 220), 0),
               nz = or_else(value_of(e, parts.own, 230), 1);
  Vec2 direction;
  if (!std::isnan(value_of(e, parts.own, 11)) || !std::isnan(value_of(e, parts.own, 21))) {
    direction = {or_else(value_of(e, parts.own, 11), 0), or_else(value_of(e, parts.own, 21), 0)};
  } else if (!std::isnan(value_of(e, parts.embedded, 10)) || !std::isnan(value_of(e, parts.embedded, 20))) {
    direction = {or_else(value_of(e, parts.embedded, 10), 0), or_else(value_of(e, parts.embedded, 20), 0)};
  } else {
    const double radians = or_else(value_of(e, parts.own, 50), 0) * kDegree;
    direction = ocs_to_plan(nx, ny, nz, 0).linear({std::cos(radians), std::sin(radians)});
  }
  f->rotation = direction.x == 0 && direction.y == 0 ? 0 : std::atan2(direction.y, direction.x) / kDegree;
  const bool usable = std::isfinite(nx) && std::isfinite(ny) && std::isfinite(nz) && (nx != 0 || ny != 0 || nz != 0);
  f->upside_down = usable && nz < 0;
}

}  // namespace

TextFields TextFields::of(const RawEntity& e, CodePage* page) {
  // An ATTDEF reads as the ATTRIB it makes.
  EntityType type = EntityType::kAttrib;
  entity_type_of(e.type, &type);
  const EntityParts parts = parts_of(e, type);
  auto own = [&](int code, double fallback) { return or_else(value_of(e, parts.own, code), fallback); };
  auto own_role = [&](GroupRole role) { return value_of_role(e, parts.own, parts.own_part, role); };
  auto embedded_role = [&](GroupRole role) { return value_of_role(e, parts.embedded, parts.embedded_part, role); };
  TextFields f;
  const double x = own_role(GroupRole::kX), y = own_role(GroupRole::kY), height = own_role(GroupRole::kHeight);
  f.insert = {or_else(x, or_else(embedded_role(GroupRole::kX), 0)), or_else(y, or_else(embedded_role(GroupRole::kY), 0))};
  f.height = or_else(height, 0);
  f.held.x = !std::isnan(x);
  f.held.y = !std::isnan(y);
  f.held.height = !std::isnan(height);
  f.halign = group_int(own(72, 0));
  if (type == EntityType::kMtext) {
    read_mtext_direction(e, parts, &f);
    f.attachment = std::clamp(group_int(own(71, 1)), 1, 9);
    f.vertical = f.halign == 3;
    f.halign = 0;
    f.reference_width = or_else(value_of(e, parts.own, kGroupWidth), or_else(value_of(e, parts.embedded, 40), 0));
    if (e.text.find("\\H") != std::string::npos) f.content_scale = mtext_content(e.text, page, f.height).scale;
    return f;
  }
  const double align_x = own_role(GroupRole::kAlignX), align_y = own_role(GroupRole::kAlignY);
  f.held.align_x = !std::isnan(align_x);
  f.held.align_y = !std::isnan(align_y);
  f.has_align = f.held.align_x || f.held.align_y;
  f.align = {or_else(align_x, 0), or_else(align_y, 0)};
  f.rotation = own(50, 0);
  f.width_factor = own(41, 1);
  // An attribute keeps its vertical justification in 74 (its 73 is a
  // field length).
  f.valign = group_int(own(type == EntityType::kText ? 73 : 74, 0));
  const int flags = group_int(own(71, 0));
  f.backward = (flags & 2) != 0;
  f.upside_down = (flags & 4) != 0;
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
  place.height = f.height * f.content_scale * length(up);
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
    place.halign = HAlign::kCentre;
    place.valign = VAlign::kMiddle;
    return place;
  }
  place.halign = f.halign == 1 ? HAlign::kCentre : f.halign == 2 ? HAlign::kRight : HAlign::kLeft;
  place.valign = f.valign == 1   ? VAlign::kBottom
                 : f.valign == 2 ? VAlign::kMiddle
                 : f.valign == 3 ? VAlign::kTop
                                 : VAlign::kBaseline;
  return place;
}

Affine text_to_plan(const RawEntity& e) { return e.type == "MTEXT" ? Affine{} : object_to_plan(e); }

std::string drawn_text(const RawEntity& e, const TextFields& f, CodePage* page) {
  if (e.type == "MTEXT") return mtext_content(e.text, page, f.height, f.vertical ? 0 : f.reference_width).text;
  return plain_text(page != nullptr ? page->decode(e.text) : e.text);
}

}  // namespace dumol
