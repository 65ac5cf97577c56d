#include "dxf/text_edit.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "dxf/dxf_format.h"
#include "dxf/mtext_codes.h"
#include "dxf/numeric_text.h"
#include "platform/ascii.h"

namespace dumol {
namespace {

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

void InlineHeightScaler::begin_piece(std::size_t line) {
  if (!started_ || cut_) {
    started_ = true;
    cut_ = false;
    line_ = line;
    return;
  }
  waiting_.push_back({reader_.size(), line});
  if (waiting_.size() > kMaxHeldPieces) {
    end_pieces_up_to(reader_.size());
  } else if (written_ == reader_.size()) {
    write_to(written_, {}, written_);
  }
}

bool InlineHeightScaler::read(std::string_view bytes) {
  const std::size_t base = reader_.size();
  bool ok = true;
  reader_.read(bytes, [&](const MtextCode& code) { scale(code, bytes, base, &ok); });
  if (!ok) return false;
  // The argument of a height still open may be a number that runs on
  // into the next bytes: it waits for them.
  const std::size_t end = reader_.size();
  const MtextCode* open = reader_.open_argument();
  const bool height_open = open != nullptr && open->kind == MtextCodeKind::kArgument && open->letter == 'H' &&
                           end - open->argument_begin <= kMaxInlineHeightSize;
  write_to(height_open ? std::max(open->argument_begin, written_) : end, bytes, base);
  hold(bytes, base);
  return true;
}

void InlineHeightScaler::cut() {
  write_to(reader_.size(), {}, reader_.size());
  cut_ = true;
}

void InlineHeightScaler::finish() {
  reader_.finish([](const MtextCode&) {});  // a height without its ";" is no height
  write_to(reader_.size(), {}, reader_.size());
}

// Writes the new number of `code`, found in `bytes` (which begin at `base`
// in the content), when it is an absolute height.
void InlineHeightScaler::scale(const MtextCode& code, std::string_view bytes, std::size_t base, bool* ok) {
  if (!*ok || code.kind != MtextCodeKind::kArgument || code.letter != 'H' || !code.closed) return;
  // A number written as it stood (see cut()), or too long to be one.
  if (code.argument_begin < written_ || code.argument_end - code.argument_begin > kMaxInlineHeightSize) return;
  std::string argument;
  for (std::size_t at = code.argument_begin; at < code.argument_end; ++at) {
    argument += at < base ? held_[at - written_] : bytes[at - base];
  }
  const std::optional<InlineHeight> height = read_inline_height(argument);
  if (!height || height->relative) return;
  write_to(code.argument_begin, bytes, base);
  const double value = height->value * factor_;
  if (!std::isfinite(value)) {
    *ok = false;
    return;
  }
  sink_->write(inline_number(value));
  changed_ = true;
  // The old number is left out.
  held_.erase(0, std::min(held_.size(), code.argument_end - written_));
  written_ = code.argument_end;
}

// Writes the content's bytes from written_ up to `to`, the held ones and
// those of `bytes` (from `base` in the content), with the ends of the
// pieces they cross.
void InlineHeightScaler::write_to(std::size_t to, std::string_view bytes, std::size_t base) {
  for (;;) {
    end_pieces_up_to(written_);
    if (written_ >= to) return;
    const std::size_t stop = waiting_.empty() ? to : std::min(to, waiting_.front().offset);
    if (written_ < base) {
      const std::size_t held_stop = std::min(stop, base);
      sink_->write(std::string_view(held_).substr(0, held_stop - written_));
      held_.erase(0, held_stop - written_);
      written_ = held_stop;
    }
    if (written_ < stop) {
      sink_->write(bytes.substr(written_ - base, stop - written_));
      written_ = stop;
    }
  }
}

// Ends the pieces that start at or before `offset`.
void InlineHeightScaler::end_pieces_up_to(std::size_t offset) {
  while (!waiting_.empty() && waiting_.front().offset <= offset) {
    sink_->end_piece();
    line_ = waiting_.front().line;
    waiting_.pop_front();
  }
}

// Keeps the bytes read and not yet written: held_ then holds the content
// from written_ up to what has been read.
void InlineHeightScaler::hold(std::string_view bytes, std::size_t base) {
  if (written_ >= base) {
    held_.assign(bytes.substr(written_ - base));
  } else {
    held_.append(bytes);
  }
}

}  // namespace dumol
