#include "dxf/text_edit.h"

#include <cmath>
#include <optional>

#include "dxf/dxf_format.h"
#include "dxf/mtext_codes.h"
#include "dxf/numeric_text.h"
#include "platform/ascii.h"

namespace dumol {
namespace {

// The number of an absolute inline height, by its bytes in the content:
// from `begin` up to `end`, the ";".
struct HeightNumber {
  std::size_t begin;
  std::size_t end;
  double value;
};

// The absolute inline heights of `content` ("\H2.5;", closed by its ";"),
// in order.
std::vector<HeightNumber> find_inline_heights(std::string_view content, CodePage* page) {
  std::vector<HeightNumber> found;
  for (const MtextCode& code : mtext_codes(content, page)) {
    if (code.kind != MtextCodeKind::kArgument || code.letter != 'H' || !code.closed) continue;
    const std::optional<InlineHeight> height = read_inline_height(code.argument(content));
    if (height && !height->relative) found.push_back({code.argument_begin, code.argument_end, height->value});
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
    case GroupRole::kString:
    case GroupRole::kEmbedded:
      break;
  }
  return value;
}

bool scale_inline_heights(const std::vector<std::string_view>& pieces, double factor, CodePage* page,
                          std::vector<std::string>* scaled, std::size_t* unwritable) {
  scaled->clear();
  *unwritable = std::string_view::npos;
  std::string content;
  for (std::string_view piece : pieces) content += piece;
  // Every inline height starts with these bytes; most content has none,
  // and is not read by character.
  if (content.find("\\H") == std::string::npos) return false;
  const std::vector<HeightNumber> heights = find_inline_heights(content, page);
  if (heights.empty()) return false;
  scaled->resize(pieces.size());
  auto next = heights.begin();
  bool skipping = false;
  std::size_t at = 0;  // in the content
  for (std::size_t piece = 0; piece < pieces.size(); ++piece) {
    for (char byte : pieces[piece]) {
      if (next != heights.end() && at == next->begin) {
        const double value = next->value * factor;
        if (!std::isfinite(value)) {
          *unwritable = piece;
          scaled->clear();
          return false;
        }
        (*scaled)[piece] += inline_number(value);
        skipping = true;
      }
      if (skipping && at == next->end) {
        skipping = false;
        ++next;
      }
      if (!skipping) (*scaled)[piece] += byte;
      ++at;
    }
  }
  return true;
}

}  // namespace dumol
