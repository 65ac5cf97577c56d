#include "dxf/text_edit.h"

#include <charconv>
#include <cmath>

#include "dxf/dxf_format.h"
#include "dxf/numeric_text.h"
#include "platform/ascii.h"

namespace dumol {
namespace {

// A place in content split over pieces; at the end, piece == pieces.size().
struct Place {
  std::size_t piece = 0;
  std::size_t offset = 0;
  bool operator==(const Place& other) const { return piece == other.piece && offset == other.offset; }
};

// Walks the bytes of content split over pieces, passing over empty ones.
class PieceCursor {
 public:
  explicit PieceCursor(const std::vector<std::string_view>& pieces) : pieces_(pieces) { settle(); }
  bool at_end() const { return at_.piece == pieces_.size(); }
  char byte() const { return pieces_[at_.piece][at_.offset]; }
  const Place& place() const { return at_; }
  void next() {
    ++at_.offset;
    settle();
  }

 private:
  void settle() {
    while (at_.piece < pieces_.size() && at_.offset == pieces_[at_.piece].size()) {
      ++at_.piece;
      at_.offset = 0;
    }
  }
  const std::vector<std::string_view>& pieces_;
  Place at_;
};

// The number of an absolute inline height: from `begin` up to `end`, the ";".
struct InlineHeight {
  Place begin;
  Place end;
  double value;
};

// The number after "\H" at the cursor, when it is digits with at most one
// full stop and ends in ";"; a relative height ends in "x" instead.
bool read_absolute_height(PieceCursor& at, InlineHeight* found) {
  // No inline height needs more digits; a longer run is left alone.
  constexpr std::size_t kMaxDigits = 32;
  std::string digits;
  found->begin = at.place();
  while (!at.at_end() && (is_digit(at.byte()) || at.byte() == '.') && digits.size() < kMaxDigits) {
    digits += at.byte();
    at.next();
  }
  if (at.at_end() || at.byte() != ';' || digits.empty()) return false;
  found->end = at.place();
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), found->value);
  return error == std::errc() && end == digits.data() + digits.size();
}

// The absolute inline heights of the content, in order. A backslash takes
// the byte after it with it, so that "\\H2;" (a backslash, then "H2;")
// is text.
std::vector<InlineHeight> find_inline_heights(const std::vector<std::string_view>& pieces) {
  std::vector<InlineHeight> found;
  PieceCursor at(pieces);
  while (!at.at_end()) {
    char c = at.byte();
    at.next();
    if (c != '\\' || at.at_end()) continue;
    c = at.byte();
    at.next();
    InlineHeight height;
    if (c == 'H' && read_absolute_height(at, &height)) found.push_back(height);
  }
  return found;
}

// A number as an inline height writes it: num_Text() without its blanks.
std::string inline_number(double value) {
  const FormattedNumber number = num_Text(value);
  return std::string(trim_blanks(number.view(), " "));
}

}  // namespace

TextPart first_part(EntityType type) { return type == EntityType::kMtext ? TextPart::kMtext : TextPart::kText; }

TextPart embedded_part(EntityType type) {
  switch (type) {
    case EntityType::kMtext: return TextPart::kMtextColumns;
    case EntityType::kAttrib: return TextPart::kMtext;
    case EntityType::kText: break;
  }
  return TextPart::kText;
}

const TextChoice TextEdit::kWholeLayer;

double TextEdit::scale(double old_height) const {
  if (!param_.FixSize) return param_.StrH;
  return old_height == 0 ? 1 : param_.StrH / old_height;
}

double TextEdit::edited(GroupRole role, double value, double scale) const {
  switch (role) {
    case GroupRole::kX:
    case GroupRole::kAlignX:
      return value + param_.MoveX;
    case GroupRole::kY:
    case GroupRole::kAlignY:
      return value + param_.MoveY;
    case GroupRole::kHeight:
      return param_.FixSize ? param_.StrH : param_.StrH * value;
    case GroupRole::kLength:
      return value * scale;
    case GroupRole::kKept:
    case GroupRole::kContent:
    case GroupRole::kEmbedded:
      break;
  }
  return value;
}

bool scale_inline_heights(const std::vector<std::string_view>& pieces, double factor, std::vector<std::string>* scaled,
                          std::size_t* unwritable) {
  scaled->clear();
  *unwritable = std::string_view::npos;
  std::vector<InlineHeight> heights = find_inline_heights(pieces);
  if (heights.empty()) return false;
  scaled->resize(pieces.size());
  auto next = heights.begin();
  bool skipping = false;
  for (PieceCursor at(pieces); !at.at_end(); at.next()) {
    if (next != heights.end() && at.place() == next->begin) {
      double value = next->value * factor;
      if (!std::isfinite(value)) {
        *unwritable = next->begin.piece;
        scaled->clear();
        return false;
      }
      (*scaled)[at.place().piece] += inline_number(value);
      skipping = true;
    }
    if (skipping && next != heights.end() && at.place() == next->end) {
      skipping = false;
      ++next;
    }
    if (!skipping) (*scaled)[at.place().piece] += at.byte();
  }
  return true;
}

}  // namespace dumol
