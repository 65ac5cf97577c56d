// One entity of a drawing as the picture reads it, and the reading of its
// groups. Groups that any entity may carry (colour, visibility, space)
// have names in dxf/dxf_format.h; the geometry of each entity type is read
// by number, as the format's reference lists it.
#ifndef DUMOL_PICTURE_ENTITY_DATA_H_
#define DUMOL_PICTURE_ENTITY_DATA_H_

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dxf/dxf_format.h"
#include "dxf/entity_layout.h"
#include "picture/plane.h"

namespace dumol {

// One entity as read: its type, the string groups a picture needs and every
// numeric group in file order (a polyline's vertices are a run of 10/20/42
// groups), with the group 101 of an embedded object among them (see
// numeric_code()). Kept whole for the entities of blocks, which are drawn
// once for each reference.
struct RawEntity {
  std::string type;
  std::string layer;  // the value line of the first group 8
  std::string text;   // group 3 values, then group 1 (TEXT, MTEXT, ATTRIB)
  std::string name;   // group 2: a block's name
  std::string linetype;  // group 6
  // Added by add_number() alone, which keeps the place of each group's
  // first value.
  std::vector<std::pair<std::int16_t, double>> numbers;

  void clear();
  void add_number(int code, double value);
  // The first value of group `code`, or `fallback`. Found among the
  // entity's groups, not its numbers: a block's entity is asked for each
  // copy, and may carry a hundred thousand groups that nothing reads.
  double number(int code, double fallback = 0) const {
    const std::size_t at = first_of(code);
    return at == kAbsent ? fallback : numbers[at].second;
  }
  bool has(int code) const { return first_of(code) != kAbsent; }
  std::size_t bytes() const;
  // Whether group `code` holds numbers worth keeping, or is one of the
  // marks whose value is no number, where what counts is where they stand:
  // the group 101 that opens an embedded object's groups, and those that
  // open (300, 302) and close (301, 303, 305) the parts of a MULTILEADER.
  // (A leader line's opening mark, 304, is left out: 304 is also the group
  // of its text.)
  static bool numeric_code(int code);
  // Whether the string `value` of group `code` belongs to the text an
  // entity of `type` shows: groups 3, then 1; a MULTILEADER's text is its
  // 304 that opens no leader line.
  static bool text_code(std::string_view type, int code, std::string_view value);
  // Whether the string of group `code` is the name an entity of `type`
  // refers to: a block's (2), or the dimension style (3) of a LEADER or
  // TOLERANCE.
  static bool name_code(std::string_view type, int code);

 private:
  static constexpr std::size_t kAbsent = static_cast<std::size_t>(-1);

  using FirstValue = std::pair<std::int16_t, std::uint32_t>;

  std::vector<FirstValue>::const_iterator find_first(int code) const {
    return std::lower_bound(first_.begin(), first_.end(), code,
                            [](const FirstValue& first, int c) { return first.first < c; });
  }
  std::size_t first_of(int code) const {
    const auto found = find_first(code);
    return found != first_.end() && found->first == code ? found->second : kAbsent;
  }

  // Each group in `numbers` and the place of its first value, by group.
  std::vector<FirstValue> first_;
};

// An integer group's value as read (a double), clamped to +-1e9 so that
// huge values cannot overflow; NaN gives 0.
int group_int(double value);

// The points of `e` given by groups `x_code` and x_code + 10, in order,
// `max_points` at most.
std::vector<Vec2> points_of(const RawEntity& e, int x_code, std::size_t max_points);

// Whether the entity is not shown: its group 60, read as an integer, is 1.
bool is_invisible(const RawEntity& e);

// The true colour of an entity or a layer entry, 0xRRGGBB, into `*rgb`
// when it has one (group 420); it then counts before the colour index.
bool true_colour(const RawEntity& e, std::uint32_t* rgb);

// The plan view of the object coordinate system of `entity`: its extrusion
// (210/220/230) and elevation (38, else the Z of its point, 30).
Affine object_to_plan(const RawEntity& entity);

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

}  // namespace dumol

#endif  // DUMOL_PICTURE_ENTITY_DATA_H_
