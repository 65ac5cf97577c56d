/*
 * Stores one read entity: its string groups, every numeric group in file order, and a sorted index
 * `first_` of each group's first position, searched by binary search. Also classifies group codes
 * as numeric, text or name for each entity type, and reads common values such as points,
 * visibility, true colour and the object coordinate system.
 */
#include "picture/entity_data.h"

#include <algorithm>
#include <cmath>

#include "dxf/dxf_format.h"

namespace dumol {

void RawEntity::clear() {
  type.clear();
  layer.clear();
  text.clear();
  name.clear();
  linetype.clear();
  numbers.clear();
  // `first_` must be cleared together with `numbers`, or it would point at positions that no
  // longer exist.
  first_.clear();
}

void RawEntity::add_number(int code, double value) {
  const auto found = find_first(code);
  // `lower_bound` gives the place that keeps `first_` sorted by code, and only a code's first
  // value is recorded. Adding 10, 20, 10 gives first_ {(10,0), (20,1)} and three numbers.
  if (found == first_.end() || found->first != code) {
    // The size of `numbers` before the push is the position of the value pushed next.
    first_.insert(found, {static_cast<std::int16_t>(code), static_cast<std::uint32_t>(numbers.size())});
  }
  numbers.push_back({static_cast<std::int16_t>(code), value});
}

std::size_t RawEntity::bytes() const {
  // An estimate built from string sizes and element counts, not from allocated capacity.
  return sizeof(RawEntity) + type.size() + layer.size() + text.size() + name.size() + linetype.size() +
         numbers.size() * sizeof(numbers[0]) + first_.size() * sizeof(first_[0]);
}

bool RawEntity::numeric_code(int code) {
  return (code >= 10 && code <= 99) || code == kGroupEmbeddedObject || (code >= 140 && code <= 149) ||
         (code >= 170 && code <= 179) || (code >= 210 && code <= 239) || (code >= 300 && code <= 305 && code != 304) ||
         (code >= 420 && code <= 429);
}

namespace {

bool is_multileader(std::string_view type) { return type == "MULTILEADER" || type == "MLEADER"; }
bool names_its_style(std::string_view type) { return type == "LEADER" || type == "TOLERANCE"; }

}  // namespace

bool RawEntity::text_code(std::string_view type, int code, std::string_view value) {
  // For multileaders only group 304 counts, and not when it opens a leader line; groups 1 and 3
  // are not text for them.
  if (is_multileader(type)) return code == 304 && value != "LEADER_LINE{";
  return code == 1 || (code == 3 && !names_its_style(type));
}

// Complements `text_code`: outside multileaders, a group 3 goes either to the name or to the text,
// never to both.
bool RawEntity::name_code(std::string_view type, int code) { return code == 2 || (code == 3 && names_its_style(type)); }

int group_int(double value) {
  if (std::isnan(value)) return 0;
  // Clamps before the cast, because converting an out-of-range double to int is undefined;
  // infinities become ±1e9.
  return static_cast<int>(std::clamp(value, -1e9, 1e9));
}

std::vector<Vec2> points_of(const RawEntity& e, int x_code, std::size_t max_points) {
  std::vector<Vec2> points;
  for (const auto& [code, value] : e.numbers) {
    if (code == x_code) {
      // A y group pairs with the latest x, a y before any x is dropped, and an x without a y keeps
      // y 0. For example, 10, 20, 10 gives two points, the second with y 0.
      if (points.size() == max_points) break;
      points.push_back({value, 0});
    } else if (code == x_code + 10 && !points.empty()) {
      points.back().y = value;
    }
  }
  return points;
}

bool is_invisible(const RawEntity& e) { return group_int(e.number(kGroupInvisible)) == 1; }

bool true_colour(const RawEntity& e, std::uint32_t* rgb) {
  if (!e.has(kGroupTrueColour)) return false;
  *rgb = static_cast<std::uint32_t>(group_int(e.number(kGroupTrueColour))) & 0xFFFFFF;
  return true;
}

Affine object_to_plan(const RawEntity& e) {
  // Without groups, the extrusion is (0,0,1); the elevation falls back from 38 to 30, then to 0.
  return ocs_to_plan(e.number(210, 0), e.number(220, 0), e.number(230, 1), e.number(38, e.number(30)));
}

}  // namespace dumol
