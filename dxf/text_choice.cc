/*
 * Reads and applies the choice of text entities: picks by hexadecimal handle or by "#" place, and
 * an area given by four numbers. Picks are kept in ascending vectors without duplicates, so every
 * test for a pick is a binary search. chooses() takes everything when the choice is empty,
 * otherwise an entity inside the area and its layout, or one whose handle or place is picked.
 * PickTally keeps one flag per pick, indexed like the choice's vectors, so the choice's picks must
 * not change while a tally refers to it.
 */
#include "dxf/text_choice.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "dxf/messages.h"
#include "platform/ascii.h"

namespace dumol {
namespace {

template <typename Value>
void insert_sorted(std::vector<Value>* values, Value value) {
  // Keeps the vector ascending and free of duplicates: inserting 7 into {3, 7} leaves it as it is.
  auto at = std::lower_bound(values->begin(), values->end(), value);
  if (at == values->end() || *at != value) values->insert(at, value);
}

template <typename Value>
void erase_sorted(std::vector<Value>* values, Value value) {
  auto at = std::lower_bound(values->begin(), values->end(), value);
  // Taking away a value that is absent does nothing.
  if (at != values->end() && *at == value) values->erase(at);
}

// The index of `value` in the ascending `values`, or false.
template <typename Value>
bool find_sorted(const std::vector<Value>& values, Value value, std::size_t* index) {
  auto at = std::lower_bound(values.begin(), values.end(), value);
  if (at == values.end() || *at != value) return false;
  *index = static_cast<std::size_t>(at - values.begin());
  return true;
}

// The items of a comma-separated list, blanks around each trimmed.
std::vector<std::string_view> list_items(std::string_view list) {
  // An empty list gives one empty item, and "1A," gives "1A" and an empty item; callers reject
  // empty items.
  std::vector<std::string_view> items;
  for (;;) {
    const std::size_t comma = list.find(',');
    items.push_back(trim_blanks(list.substr(0, comma), " "));
    if (comma == std::string_view::npos) return items;
    list.remove_prefix(comma + 1);
  }
}

// A place as written after "#": decimal digits, not 0.
bool read_place(std::string_view digits, std::size_t* place) {
  // The digit check rejects signs and inner blanks, so "# 3" fails; leading zeros pass, and "#07"
  // reads as 7.
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), is_digit)) return false;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), *place);
  // An overflowing number fails through from_chars' error; "#0" fails because place 0 means none.
  return error == std::errc() && end == digits.data() + digits.size() && *place != 0;
}

}  // namespace

TextArea make_area(double xa, double ya, double xb, double yb, std::string layout) {
  // Ordering each coordinate pair lets contains() compare without caring which corner came first.
  return TextArea{std::min(xa, xb), std::min(ya, yb), std::max(xa, xb), std::max(ya, yb), std::move(layout)};
}

std::uint64_t read_handle(std::string_view value) {
  value = trim_blanks(value, " ");
  while (value.size() > 1 && value.front() == '0') value.remove_prefix(1);
  // With at most 16 hex digits the value fits 64 bits, so the shifts below cannot overflow; 17
  // significant digits give 0.
  if (value.empty() || value.size() > 16) return 0;
  std::uint64_t handle = 0;
  for (char c : value) {
    const int digit = hex_digit_value(static_cast<unsigned char>(c));
    // Any character that is no hex digit, such as the blank in "1 A", makes the whole value 0.
    if (digit < 0) return 0;
    handle = handle << 4 | static_cast<std::uint64_t>(digit);
  }
  return handle;
}

void TextChoice::pick_handle(std::uint64_t handle) {
  // Handle 0 stands for an entity without a usable handle, so it is never stored as a pick.
  if (handle != 0) insert_sorted(&handles_, handle);
}

void TextChoice::pick_place(std::size_t place) {
  if (place != 0) insert_sorted(&places_, place);
}

void TextChoice::unpick_handle(std::uint64_t handle) { erase_sorted(&handles_, handle); }

void TextChoice::unpick_place(std::size_t place) { erase_sorted(&places_, place); }

bool TextChoice::chooses(const TextMarks& marks, LayoutMatch& area_layout) const {
  if (empty()) return true;
  // The layout is matched only once the point lies inside, so an entity outside the rectangle
  // never reaches area_layout.
  if (has_area_ && area_.contains(marks.x, marks.y) && area_layout.matches(marks.paper_space, marks.layout)) return true;
  std::size_t index = 0;
  // An entity without a handle has 0, which is never picked; a place is always compared, and
  // places_ never holds 0.
  return (marks.handle != 0 && find_sorted(handles_, marks.handle, &index)) ||
         find_sorted(places_, marks.place, &index);
}

std::string handle_text(std::uint64_t handle) {
  // At most 16 hex digits, so 17 bytes are enough; to_chars writes no terminator, so the text is
  // built from the range it wrote.
  char digits[17];
  auto [end, error] = std::to_chars(digits, digits + sizeof digits, handle, 16);
  std::string text(digits, end);
  return ascii_capitals(text);
}

std::string place_text(std::size_t place) { return "#" + std::to_string(place); }

Status parse_picks(std::string_view list, TextChoice* choice) {
  // Items are read into a copy, so a bad item anywhere leaves *choice untouched.
  TextChoice read = *choice;
  for (std::string_view item : list_items(list)) {
    std::size_t place = 0;
    // An item starting with "#" that is no valid place, such as "#x", falls through to
    // read_handle, which gives 0 for it, so it fails.
    if (!item.empty() && item.front() == '#' && read_place(item.substr(1), &place)) {
      read.pick_place(place);
    } else if (const std::uint64_t handle = read_handle(item); handle != 0) {
      read.pick_handle(handle);
    } else {
      return Status::error(msg_bad_pick(item));
    }
  }
  *choice = std::move(read);
  return Status();
}

Status parse_area(std::string_view text, const std::string& layout, TextArea* area) {
  const std::vector<std::string_view> items = list_items(text);
  double corners[4];
  // Exactly four items are required: "1,5,3,4," gives five, the last empty, and fails.
  bool good = items.size() == 4;
  for (std::size_t i = 0; good && i < 4; ++i) {
    const std::string_view item = items[i];
    // from_chars takes no "+"; a sign of either kind is allowed here.
    const std::string_view digits = !item.empty() && item.front() == '+' ? item.substr(1) : item;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), corners[i]);
    // "+-4" fails the last test, a sign after "+"; "0x10" stops at "x" and misses the end; "1e999"
    // is out of range; "inf" and "nan" parse but are not finite.
    good = !digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
           std::isfinite(corners[i]) && (digits.front() != '-' || item.front() != '+');
  }
  // The corners are only local until here, so a failure leaves *area as it was.
  if (!good) return Status::error(msg_bad_area(text));
  *area = make_area(corners[0], corners[1], corners[2], corners[3], layout);
  return Status();
}

void PickTally::meet(const TextMarks& marks) {
  std::size_t index = 0;
  // The index found in the choice's sorted handles is that pick's flag, since both vectors are
  // indexed alike.
  if (marks.handle != 0 && find_sorted(choice_.handles(), marks.handle, &index)) handles_[index] = true;
  if (find_sorted(choice_.places(), marks.place, &index)) places_[index] = true;
}

std::vector<std::string> PickTally::missing() const {
  std::vector<std::string> names;
  // Handles come first in ascending order, then places: for missed picks B0, FF, #1 and #9 the
  // names come out in that order.
  for (std::size_t i = 0; i < handles_.size(); ++i) {
    if (!handles_[i]) names.push_back(handle_text(choice_.handles()[i]));
  }
  for (std::size_t i = 0; i < places_.size(); ++i) {
    if (!places_[i]) names.push_back(place_text(choice_.places()[i]));
  }
  return names;
}

}  // namespace dumol
