#include "dxf/trn_dxf.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "dxf/content_edit.h"
#include "dxf/dxf_format.h"
#include "dxf/entity_layout.h"
#include "dxf/entity_search.h"
#include "dxf/group_pairs.h"
#include "dxf/messages.h"
#include "dxf/numeric_text.h"
#include "dxf/text_edit.h"
#include "dxf/text_marks.h"
#include "platform/ascii.h"
#include "platform/code_page.h"
#include "platform/output_file.h"

namespace dumol {
namespace {

// A TEXT entity is a few hundred bytes; one larger than this is damage, and
// holding it would let the memory grow with the file.
constexpr std::size_t kMaxEntitySize = std::size_t{256} << 20;
constexpr std::size_t kNone = std::string_view::npos;
// The content of a large MTEXT is held whole to be replaced in; one larger
// than this is refused rather than let the memory grow with the file.
constexpr std::size_t kMaxReplacedContentMegabytes = 64;

// Writes `bytes` of a line that LineReader::pass_line() hands out, the
// line end after the `last`.
void write_piece(LineWriter& out, std::string_view bytes, bool last) {
  if (last) {
    out.write_line(bytes);
  } else {
    out.write_line_start(bytes);
  }
}

// Copies the lines after the end of the drawing, each ending in CR LF like
// every other output line, without holding a long one.
Status copy_rest(LineReader& in, LineWriter& out) {
  while (out.ok() && !in.at_end()) {
    Status status = in.pass_line([&out](std::string_view bytes, bool last) { write_piece(out, bytes, last); });
    if (!status.ok()) return status;
  }
  return Status();
}

void add(LineCount* total, LineCount more) {
  total->lines += more.lines;
  total->crlf_only = total->crlf_only && more.crlf_only;
}

// A value line of a text entity that may be rewritten, by its place in the
// reader's buffer.
struct ValueLine {
  GroupRole role;
  TextPart part;
  std::size_t begin;  // offset of the line
  std::size_t size;
  std::size_t next;   // offset of the line after it
  std::size_t line;   // line number within the entity, its "  0" line being 0
};

// How far a text entity has been looked through.
struct EntityCursor {
  std::size_t offset = 0;  // in the reader's buffer
  std::size_t lines = 0;
  bool crlf_only = true;   // every line so far ends in CR LF
};

// One pass of the conversion over the pairs after the line "ENTITIES".
//
// It works in the reader's buffer rather than line by line. The runs of
// pairs between text entities of the chosen types, most of a drawing, are
// found with a search for their names and copied in one piece when their
// lines end in CR LF. A text entity is held in the buffer (it is the entity
// buffer) and looked through once, for its layer and the places of the
// values that may change, before anything of it is written, since its
// layer may stand after them and an MTEXT's height decides its widths.
// One that outgrows the hold limit of InputRereading is not held:
// convert_large_entity() looks it through and writes it from a second
// reader.
class EntityPass {
 public:
  EntityPass(LineReader& in, LineWriter& out, const TrnParam& param, const ConversionOptions& options,
             CodePage* page, const InputRereading* rereading, ContentEdit* content)
      : in_(in), out_(out), options_(options), page_(page), rereading_(rereading),
        edit_(param, options.entity_types, page, options.choice), content_(content),
        starts_(searched_types(options)) {}

  Status run(ConversionCounts* counts);

 private:
  // The kinds of text entity the pass stops at: the chosen ones, and all
  // when the choice names entities by place, which counts them all.
  static EntityTypes searched_types(const ConversionOptions& options) {
    if (options.choice.places().empty()) return options.entity_types;
    EntityTypes all = EntityTypes::none();
    for (EntityType type : kEntityTypes) all.add(type);
    return all;
  }

  // Where copy_to_entity() stopped.
  enum class Stop { kAtEntity, kDrawingEnd, kInputEnd };
  Status copy_to_entity(Stop* stop);
  bool long_value_in_hand() const;
  Status copy_long_value_pair();
  std::size_t pair_end(std::size_t code_line) const;
  Status convert_entity();
  Status pass_entity_start();
  bool decide(bool on_layer);
  Status write_entity(bool on_layer, EntityCursor at, std::size_t end_pair, std::size_t first_line);
  bool mtext_scale(double* scale) const;
  Status scale_content(double scale, bool on_layer, std::size_t first_line);
  Status edit_content(bool on_layer, std::string_view string, std::size_t string_line);
  Status scale_pieces(double scale);
  void write_content_pair(std::string_view code_line, std::size_t* piece);
  // Whether the values of `role` are looked at: a text's string only when
  // text is replaced.
  bool looked_at(GroupRole role) const {
    return role != GroupRole::kKept && (role != GroupRole::kString || content_ != nullptr);
  }
  bool rewritten(GroupRole role, bool on_layer, bool scaled) const;
  bool write_value(GroupRole role, std::string_view text, bool on_layer, double scale);
  Status convert_large_entity(std::uint64_t start, std::size_t first_line);
  template <typename Visitor>
  Status walk_large_entity(LineReader& reader, std::size_t first_line, Visitor& visit);
  // The next pair of the entity at the read position, which `*at` has
  // been looked through to (see wait_for_pair()).
  __attribute__((always_inline)) bool next_pair(std::size_t first_line, EntityCursor* at, BufferedPair* pair,
                                                Status* status) {
    if (!pair_at(in_, at->offset, pair) && (!wait_for_pair(first_line, *at, status) || !pair_at(in_, at->offset, pair))) {
      return false;
    }
    at->crlf_only = at->crlf_only && pair->crlf;
    at->offset = pair->next;
    at->lines += 2;
    return true;
  }
  bool wait_for_pair(std::size_t first_line, EntityCursor at, Status* status);
  void copy_lines(std::size_t from, std::size_t to, bool crlf_only);
  Status unwritable(std::size_t line_number) const;
  void write_stamp();

  LineReader& in_;
  LineWriter& out_;
  const ConversionOptions& options_;
  CodePage* page_;
  const InputRereading* rereading_;  // null: every text entity is held
  std::unique_ptr<LineReader> behind_;  // the input read again, for large entities
  bool outgrown_ = false;  // the entity in hand outgrew the hold limit
  TextEdit edit_;
  ContentEdit* content_;  // null: no text is replaced
  const EntityStartSearch starts_;
  const DrawingEndSearch drawing_end_;

  // Of the entity in hand; the memory is kept.
  EntityType type_ = EntityType::kText;
  std::size_t place_ = 0;  // its place among the text entities (see TextMarks)
  // What the choice decides on, when the request makes one: its marks,
  // which of them were read, and its layout's name.
  TextMarkReader marks_;
  std::vector<ValueLine> values_;
  std::vector<std::string_view> pieces_;      // its MTEXT content
  std::vector<std::string> scaled_pieces_;    // the same replaced and with the inline heights scaled, or empty
  std::vector<std::string> edited_pieces_;    // the same replaced, or empty
  std::string held_string_;                   // the text (group 1) of a large TEXT or ATTRIB
  std::size_t held_string_line_ = 0;
  bool string_edited_ = false;                // the text of the entity in hand is replaced:
  std::string edited_string_;                 // by this
  std::vector<std::string> held_pieces_;      // the content of a large entity whose text is replaced
  std::vector<std::size_t> piece_lines_;      // the line numbers of the pieces
  std::string code_line_;                     // of a large entity's pair in hand
  std::string stamp_time_;  // the clock's last text and its stamp in the file's code page
  std::string stamp_line_;
  ConversionCounts counts_;
};

Status EntityPass::run(ConversionCounts* counts) {
  // A file that ends right after "ENTITIES" is cut off, not an empty drawing.
  if (in_.at_end()) return end_of_input(in_, kMsgNothingAfterEntities);
  Stop stop = Stop::kAtEntity;
  while (stop == Stop::kAtEntity && out_.ok()) {
    Status status = copy_to_entity(&stop);
    if (status.ok() && stop == Stop::kAtEntity) {
      ++place_;
      status = edit_.chooses(type_) ? convert_entity() : pass_entity_start();
    }
    if (status.ok() && stop == Stop::kDrawingEnd) status = copy_rest(in_, out_);
    if (!status.ok()) return status;
  }
  counts_.picks_missing = edit_.picks_missing();
  counts_.replacing = content_ != nullptr;
  if (counts != nullptr) *counts = counts_;
  return out_.status();
}

// Copies the start of an entity of a kind that is not chosen, which the
// pass stopped at only to count its place.
Status EntityPass::pass_entity_start() {
  std::string_view line;
  std::size_t next = 0;
  for (int i = 0; i < 2; ++i) {
    in_.line_at(0, &line, &next);
    out_.write_line(line);
    in_.skip(next, 1);
  }
  return Status();
}

// Whether the entity in hand, whose layer rule said `on_layer`, is
// changed, with the marks read; forgets them for the next.
bool EntityPass::decide(bool on_layer) {
  if (!edit_.choosing()) return on_layer;
  const bool chosen = edit_.in_choice(marks_.marks(place_));
  marks_.clear();
  return chosen && on_layer;
}

// Copies the pairs from the read position on up to the next entity of a
// chosen type, which is then at the read position (kAtEntity, its type in
// type_), or up to and including the pair 0 / EOF (kDrawingEnd), or to the
// end of the input (kInputEnd). A "  0" / "TEXT" or "  0" / "EOF" that
// stands an odd number of lines after the read position is a value line
// and a code line, not a pair.
Status EntityPass::copy_to_entity(Stop* stop) {
  for (;;) {
    std::string_view block = in_.buffered();
    bool ended = in_.input_ended();
    std::size_t whole = ended ? block.size() : whole_lines_end(block);
    LineCount counted;
    std::size_t counted_to = 0, start_search = 0, end_search = 0, end = kNone;
    std::size_t entity = starts_.find(block, &start_search, whole, &type_);
    for (;;) {
      // The end of the drawing is looked for only before the next entity,
      // so that no byte is searched twice.
      if (end == kNone) end = drawing_end_.find(block, &end_search, entity == kNone ? whole : entity);
      if (entity == kNone && end == kNone) break;
      bool at_end = end != kNone;
      std::size_t start = at_end ? end : entity;
      add(&counted, count_lines(block.substr(counted_to, start - counted_to)));
      counted_to = start;
      if (counted.lines % 2 == 0) {
        std::size_t to = at_end ? pair_end(start) : start;
        if (at_end) {
          LineCount pair = count_lines(block.substr(start, to - start));
          // "EOF" may be the last line of the input, with no line end.
          if (!is_line_end(block[to - 1])) pair = LineCount{2, false};
          add(&counted, pair);
        }
        copy_lines(0, to, counted.crlf_only);
        in_.skip(to, counted.lines);
        *stop = at_end ? Stop::kDrawingEnd : Stop::kAtEntity;
        return Status();
      }
      if (at_end) {
        end = kNone;
      } else {
        entity = starts_.find(block, &start_search, whole, &type_);
      }
    }
    add(&counted, count_lines(block.substr(counted_to, whole - counted_to)));
    if (whole > 0 && !is_line_end(block[whole - 1])) {
      // The last line of the input, which has no line end to copy.
      add(&counted, LineCount{1, false});
    }
    // Whole pairs only: a code line whose value is not read yet stays.
    std::size_t cut = whole;
    const bool code_line_kept = counted.lines % 2 != 0;
    if (code_line_kept) {
      cut = line_before(block, whole).start;
      --counted.lines;
    }
    copy_lines(0, cut, counted.crlf_only);
    in_.skip(cut, counted.lines);
    *stop = Stop::kInputEnd;
    if (!out_.ok()) return Status();
    if (ended) {
      if (in_.buffered().empty()) return Status();
      in_.skip(in_.buffered().size(), 1);
      return end_of_input(in_, kMsgCodeWithoutValue);
    }
    Status status = code_line_kept && long_value_in_hand() ? copy_long_value_pair() : in_.read_more();
    if (!status.ok()) return status;
  }
}

// Whether the buffer holds a whole code line and the start of its value,
// which has grown past the hold limit and is too long to be the name of
// an entity type or EOF.
bool EntityPass::long_value_in_hand() const {
  constexpr std::size_t kLongestName = 16;
  const std::string_view block = in_.buffered();
  std::string_view line;
  std::size_t next = 0;
  if (rereading_ == nullptr || block.size() < rereading_->hold_limit || !in_.line_at(0, &line, &next)) return false;
  // A CR at the very end may be the value's line end.
  return block.size() - next - (block.back() == '\r' ? 1 : 0) > kLongestName;
}

// Copies the pair at the read position that long_value_in_hand() found,
// its value in pieces, without holding it.
Status EntityPass::copy_long_value_pair() {
  std::string_view line;
  std::size_t next = 0;
  in_.line_at(0, &line, &next);
  out_.write_line(line);
  in_.skip(next, 1);
  return in_.pass_line([this](std::string_view bytes, bool last) { write_piece(out_, bytes, last); });
}

// The offset after the value line of the pair whose code line starts at
// `code_line` of buffered(); both lines are whole there.
std::size_t EntityPass::pair_end(std::size_t code_line) const {
  std::string_view line;
  std::size_t value = 0, end = 0;
  in_.line_at(code_line, &line, &value);
  in_.line_at(value, &line, &end);
  return end;
}

// Waits for the pair at `at.offset` of the entity at the read position to
// be whole in the buffer, reading more input; false, with the failure in
// `*status`, when the input ends first or the entity outgrows
// kMaxEntitySize.
bool EntityPass::wait_for_pair(std::size_t first_line, EntityCursor at, Status* status) {
  BufferedPair pair;
  while (!pair_at(in_, at.offset, &pair)) {
    if (in_.input_ended()) {
      // The end is said after the last whole line: the code line, when it is.
      std::string_view line;
      std::size_t next = 0;
      const bool code_line = in_.line_at(at.offset, &line, &next);
      in_.skip(code_line ? next : at.offset, at.lines + (code_line ? 1 : 0));
      *status = end_of_input(in_, msg_entity_cut_off(entity_type_name(type_)));
      return false;
    }
    if (rereading_ != nullptr && in_.buffered().size() >= rereading_->hold_limit) {
      outgrown_ = true;
      *status = Status();
      return false;
    }
    if (in_.buffered().size() >= kMaxEntitySize) {
      *status = Status::error(msg_entity_too_large(in_.name(), first_line, entity_type_name(type_)));
      return false;
    }
    *status = in_.read_more();
    if (!status->ok()) return false;
  }
  return true;
}

// Converts the entity at the read position, of type type_, and leaves the
// pair that ends it to be read next.
Status EntityPass::convert_entity() {
  const std::size_t first_line = in_.line_number() + 1;
  const std::uint64_t start = in_.position();
  EntityCursor at;
  Status status;
  bool on_layer = false;
  const bool choosing = edit_.choosing();
  TextPart part = first_part(type_);
  std::size_t end_pair = 0;
  values_.clear();
  outgrown_ = false;
  // Where a pair of the entity could not be had: the entity outgrew the
  // hold limit, and is converted as a large one, or the failure.
  auto stopped = [&] { return outgrown_ ? convert_large_entity(start, first_line) : status; };
  // The start ("  0" / type name), then pairs up to one of group code 0.
  BufferedPair pair;
  if (!next_pair(first_line, &at, &pair, &status)) return stopped();
  for (;;) {
    const std::size_t pair_start = at.offset;
    if (!next_pair(first_line, &at, &pair, &status)) return stopped();
    if (pair.code == kGroupEntityStart) {
      end_pair = pair_start;
      break;
    }
    const std::string_view value = pair.value;
    if (pair.code == kGroupLayer && !on_layer) on_layer = edit_.changes(type_, value);
    GroupRole role = group_role(part, pair.code);
    if (choosing) marks_.take(pair.code, role, value);
    if (!looked_at(role)) continue;
    if (role == GroupRole::kEmbedded) {
      part = embedded_part(type_);
    } else {
      values_.push_back(ValueLine{role, part, pair.value_at, value.size(), pair.next, at.lines - 1});
    }
  }
  on_layer = decide(on_layer);
  counts_.add(type_, on_layer);
  status = write_entity(on_layer, at, end_pair, first_line);
  if (!status.ok()) return status;
  in_.skip(end_pair, at.lines - 2);
  return Status();
}

// Writes the entity looked through up to `end_pair`. Of a TEXT entity the
// coordinates and height are rewritten as numbers even when it is on
// another layer, as trn_Dxf() promises; an MTEXT or ATTRIB that is not
// changed is copied as it is.
Status EntityPass::write_entity(bool on_layer, EntityCursor at, std::size_t end_pair, std::size_t first_line) {
  if (!on_layer && type_ != EntityType::kText) values_.clear();
  double scale = 1;
  const bool scaled = on_layer && type_ != EntityType::kText && mtext_scale(&scale);
  Status status = scale_content(scaled ? scale : 1, on_layer, first_line);
  if (!status.ok()) return status;
  std::size_t copied_to = 0, piece = 0;
  for (const ValueLine& v : values_) {
    if (!rewritten(v.role, on_layer, scaled)) continue;
    if (v.role == GroupRole::kContent) {
      const LineSpan code_line = line_before(in_.buffered(), v.begin);
      copy_lines(copied_to, code_line.start, at.crlf_only);
      copied_to = v.next;
      write_content_pair(in_.buffered().substr(code_line.start, code_line.size), &piece);
      continue;
    }
    copy_lines(copied_to, v.begin, at.crlf_only);
    copied_to = v.next;
    if (!write_value(v.role, in_.buffered().substr(v.begin, v.size), on_layer, scale)) {
      return unwritable(first_line + v.line);
    }
  }
  copy_lines(copied_to, end_pair, at.crlf_only);
  return Status();
}

// Whether a value of `role` in a text entity that is written anew (a TEXT,
// or an entity on the chosen layer) is rewritten, not copied.
bool EntityPass::rewritten(GroupRole role, bool on_layer, bool scaled) const {
  switch (role) {
    case GroupRole::kKept:
    case GroupRole::kEmbedded:
      return false;
    // Text that is not left/baseline justified is placed by its alignment
    // point; moving only the insertion point would leave it where it was.
    // Of another layer's text the alignment point stays as it is.
    case GroupRole::kAlignX:
    case GroupRole::kAlignY:
      return on_layer;
    // Widths and inline heights change only with a changed height.
    case GroupRole::kLength:
      return scaled;
    case GroupRole::kContent:
      return !scaled_pieces_.empty();
    case GroupRole::kString:
      return string_edited_;
    default:
      return true;
  }
}

// Writes the value line `text` of `role` anew (not a piece of content: see
// write_content_pair()). False, with nothing
// written, when the new value is not a number that can be written (see
// unwritable()). Inlined: write_entity()'s loop, which every text entity
// runs through, is the conversion's hottest; the large entities' writer
// calls it too.
__attribute__((always_inline)) inline bool EntityPass::write_value(GroupRole role, std::string_view text,
                                                                   bool on_layer, double scale) {
  if (role == GroupRole::kString) {
    out_.write_line(edited_string_);
    return true;
  }
  // Of another layer's text the values are only rewritten as numbers.
  FormattedNumber unchanged;
  if (!on_layer && plain_num_text(text, &unchanged)) {
    out_.write_line(unchanged.view());
    return true;
  }
  double value = val_Of(text);
  if (on_layer) value = edit_.edited(role, value, scale);
  if (!std::isfinite(value)) return false;
  out_.write_line(num_Text(value).view());
  if (role == GroupRole::kHeight && on_layer) write_stamp();
  return true;
}

// The scale of the changed MTEXT part of the entity in hand (an MTEXT, or
// the one embedded in an attribute), from its height; false when it has
// none, and so keeps its size.
bool EntityPass::mtext_scale(double* scale) const {
  for (const ValueLine& v : values_) {
    if (v.role == GroupRole::kHeight && v.part == TextPart::kMtext) {
      *scale = edit_.scale(val_Of(in_.buffered().substr(v.begin, v.size)));
      return true;
    }
  }
  return false;
}

// Fills scaled_pieces_ with the content of the entity in hand, its text
// replaced (see edit_content()) and its absolute inline heights multiplied
// by `scale`, or leaves it empty when nothing in the content changes.
Status EntityPass::scale_content(double scale, bool on_layer, std::size_t first_line) {
  scaled_pieces_.clear();
  string_edited_ = false;
  if (scale == 1 && content_ == nullptr) return Status();
  pieces_.clear();
  piece_lines_.clear();
  std::string_view string;
  std::size_t string_line = 0;
  for (const ValueLine& v : values_) {
    if (v.role == GroupRole::kString) {
      string = in_.buffered().substr(v.begin, v.size);
      string_line = first_line + v.line;
    }
    if (v.role != GroupRole::kContent) continue;
    pieces_.push_back(in_.buffered().substr(v.begin, v.size));
    piece_lines_.push_back(first_line + v.line);
  }
  Status status = edit_content(on_layer, string, string_line);
  return status.ok() ? scale_pieces(scale) : status;
}

// Makes the request's replacements in the entity in hand when it is
// changed: in `string`, its text, and in pieces_, its MTEXT content, which
// then views edited_pieces_. Replacing comes before the inline heights are
// scaled, on the same pieces.
Status EntityPass::edit_content(bool on_layer, std::string_view string, std::size_t string_line) {
  string_edited_ = false;
  edited_pieces_.clear();
  if (content_ == nullptr || !on_layer) return Status();
  std::size_t in_string = 0, in_content = 0;
  Status status = content_->edit_string(string, page_, &edited_string_, &in_string);
  if (!status.ok()) return Status::error(msg_at_line(in_.name(), string_line, status.message()));
  status = content_->edit_mtext(pieces_, page_, &edited_pieces_, &in_content);
  if (!status.ok()) return Status::error(msg_at_line(in_.name(), piece_lines_.front(), status.message()));
  string_edited_ = in_string > 0;
  if (in_content > 0) pieces_.assign(edited_pieces_.begin(), edited_pieces_.end());
  if (in_string + in_content > 0) {
    ++counts_.content_changed;
    counts_.occurrences += in_string + in_content;
  }
  return Status();
}

// scale_content() for the pieces in pieces_, whose line numbers are
// piece_lines_: scaled_pieces_ becomes edited_pieces_ when no height
// scales. The pieces are one content; where other pairs stand between two
// of them the scaler is cut there, as a large entity's writer cuts it (see
// InlineHeightScaler::cut()). Replaced text was cut into pieces anew: its
// numbers are told by the lines of the old pieces in turn.
Status EntityPass::scale_pieces(double scale) {
  scaled_pieces_.clear();
  // Every code starts with a backslash; most content has none.
  const bool any_code = std::any_of(pieces_.begin(), pieces_.end(),
                                    [](std::string_view piece) { return piece.find('\\') != std::string_view::npos; });
  if (scale != 1 && any_code) {
    struct Pieces : ContentSink {
      std::vector<std::string>& pieces;
      explicit Pieces(std::vector<std::string>& to) : pieces(to) {}
      void write(std::string_view bytes) override { pieces.back().append(bytes); }
      void end_piece() override { pieces.emplace_back(); }
    } sink(scaled_pieces_);
    const bool replaced = !edited_pieces_.empty();
    InlineHeightScaler scaler(scale, page_, &sink);
    scaled_pieces_.emplace_back();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
      const std::size_t line = piece_lines_[std::min(i, piece_lines_.size() - 1)];
      if (i > 0 && !replaced && line != piece_lines_[i - 1] + 2) {
        scaler.cut();
        scaled_pieces_.emplace_back();
      }
      scaler.begin_piece(line);
      if (!scaler.read(pieces_[i])) return unwritable(scaler.unwritable_line());
    }
    scaler.finish();
    if (!scaler.changed()) scaled_pieces_.clear();
  }
  if (scaled_pieces_.empty()) scaled_pieces_.swap(edited_pieces_);
  return Status();
}

// Writes the pair of a piece of content whose code line is `code_line`,
// the next of the old pieces, counted by `*piece`, with the new pieces of
// scaled_pieces_ in their place. Their number may differ when text was
// replaced: the old groups 3 take the new groups 3 in order, and those
// left over are dropped; before the old group 1, the last, come the new
// groups 3 that found no place, then the new group 1.
void EntityPass::write_content_pair(std::string_view code_line, std::size_t* piece) {
  const std::size_t old_piece = (*piece)++, old_count = piece_lines_.size(), count = scaled_pieces_.size();
  if (old_piece + 1 < old_count) {
    if (old_piece + 1 < count) {
      out_.write_line(code_line);
      out_.write_line(scaled_pieces_[old_piece]);
    }
    return;
  }
  // A group 3's code line written as the group 1's is.
  std::string more_code(code_line);
  if (std::size_t one = more_code.rfind('1'); one != std::string::npos) more_code[one] = '3';
  for (std::size_t k = old_piece; k + 1 < count; ++k) {
    out_.write_line(more_code);
    out_.write_line(scaled_pieces_[k]);
  }
  out_.write_line(code_line);
  out_.write_line(scaled_pieces_.back());
}

// A text entity too large to hold (see InputRereading), at the read
// position, which `start` and `first_line` name in the input: looked
// through on the input for the decisions, then written from the second
// reader. Leaves the pair that ends it to be read next.
Status EntityPass::convert_large_entity(std::uint64_t start, std::size_t first_line) {
  // Looked through: its layer, its MTEXT height and its content.
  struct Decisions {
    EntityPass& pass;
    TextPart part;
    bool on_layer = false;
    bool has_height = false;
    double height = 0;

    // Not the content, which the writer scales as it reads it, unless text
    // is replaced in it.
    bool holds(int code) const {
      const GroupRole role = group_role(part, code);
      return code == kGroupLayer ||
             (pass.looked_at(role) && (role != GroupRole::kContent || pass.content_ != nullptr)) ||
             (pass.edit_.choosing() && TextMarkReader::holds_mark(code, role));
    }
    Status pair(int code, std::string_view, const std::string_view* value, std::size_t line_number) {
      if (code == kGroupLayer && !on_layer) on_layer = pass.edit_.changes(pass.type_, *value);
      const GroupRole role = group_role(part, code);
      if (value != nullptr && pass.edit_.choosing()) pass.marks_.take(code, role, *value);
      if (role == GroupRole::kEmbedded) part = embedded_part(pass.type_);
      if (role == GroupRole::kHeight && part == TextPart::kMtext && !has_height) {
        has_height = true;
        height = val_Of(*value);
      }
      if (value != nullptr && role == GroupRole::kContent) {
        pass.held_pieces_.emplace_back(*value);
        pass.piece_lines_.push_back(line_number);
      }
      if (value != nullptr && role == GroupRole::kString) {
        pass.held_string_.assign(*value);
        pass.held_string_line_ = line_number;
      }
      return Status();
    }
    void piece(std::string_view, bool) {}
    Status end() { return Status(); }
  } decisions{*this, first_part(type_)};
  held_pieces_.clear();
  piece_lines_.clear();
  held_string_.clear();
  Status status = walk_large_entity(in_, first_line, decisions);
  if (!status.ok()) return status;
  const bool on_layer = decide(decisions.on_layer);
  counts_.add(type_, on_layer);
  const bool scaled = on_layer && type_ != EntityType::kText && decisions.has_height;
  const double scale = scaled ? edit_.scale(decisions.height) : 1;
  if (content_ != nullptr && on_layer) {
    // Text to replace in: its content held.
    pieces_.assign(held_pieces_.begin(), held_pieces_.end());
    std::size_t content_size = held_string_.size();
    for (const std::string& piece : held_pieces_) content_size += piece.size();
    if (content_size > (kMaxReplacedContentMegabytes << 20)) {
      return Status::error(
          msg_content_too_large(in_.name(), first_line, entity_type_name(type_), kMaxReplacedContentMegabytes));
    }
    status = edit_content(on_layer, held_string_, held_string_line_);
    if (status.ok()) status = scale_pieces(scale);
    if (!status.ok()) return status;
  } else {
    scaled_pieces_.clear();
    string_edited_ = false;
  }

  // Written: the values that change anew, the rest as they stand; the
  // content of a scaled MTEXT part through one InlineHeightScaler as it is
  // read, cut where other pairs stand between its pieces.
  struct Writing : ContentSink {
    EntityPass& pass;
    TextPart part;
    bool writes_anew;  // false: copied as it stands
    bool on_layer, scaled;
    double scale;
    std::optional<InlineHeightScaler> content;  // once the first piece is met
    bool piece_open = false;                    // the last piece's line is not ended yet
    std::deque<std::string> code_lines;         // of pieces whose start waits (see InlineHeightScaler)
    bool in_piece = false;                      // the pair in hand is a piece of scaled content
    std::size_t next_piece = 0;                 // of scaled_pieces_, when text was replaced
    Status failed;

    Writing(EntityPass& in_pass, TextPart first, bool anew, bool chosen, bool scales, double factor)
        : pass(in_pass), part(first), writes_anew(anew), on_layer(chosen), scaled(scales), scale(factor) {}

    // Content is held only when text was replaced in it (scaled_pieces_
    // then holds it as it is written); else it is copied, or scaled, as it
    // is read.
    bool holds(int code) const {
      const GroupRole role = group_role(part, code);
      if (role == GroupRole::kContent) return writes_anew && !pass.scaled_pieces_.empty();
      return writes_anew && pass.rewritten(role, on_layer, scaled);
    }
    Status pair(int code, std::string_view code_line, const std::string_view* value, std::size_t line_number) {
      if (!failed.ok()) return failed;
      const GroupRole role = group_role(part, code);
      const bool anew = holds(code);
      if (anew && role == GroupRole::kContent) {
        pass.write_content_pair(code_line, &next_piece);
        return Status();
      }
      in_piece = scaled && scale != 1 && role == GroupRole::kContent;
      if (in_piece && piece_open) {
        code_lines.emplace_back(code_line);
      } else {
        end_piece_line(/*cut=*/true);
        pass.out_.write_line(code_line);
        if (in_piece && !content) content.emplace(scale, pass.page_, this);
      }
      if (in_piece) {
        content->begin_piece(line_number);
        piece_open = true;
      }
      if (role == GroupRole::kEmbedded) part = embedded_part(pass.type_);
      if (value == nullptr) return Status();
      if (!anew) {
        pass.out_.write_line(*value);
        return Status();
      }
      return pass.write_value(role, *value, on_layer, scale) ? Status() : pass.unwritable(line_number);
    }
    void piece(std::string_view bytes, bool last) {
      if (!in_piece) {
        write_piece(pass.out_, bytes, last);
      } else if (failed.ok() && !content->read(bytes)) {
        failed = pass.unwritable(content->unwritable_line());
      }
    }
    Status end() {
      if (failed.ok() && content) {
        content->finish();
        end_piece_line(/*cut=*/false);
      }
      return failed;
    }
    // Ends the line of the last piece read, when it is open; `cut`: another
    // pair follows it (see InlineHeightScaler::cut()).
    void end_piece_line(bool cut) {
      if (!piece_open) return;
      if (cut) content->cut();
      pass.out_.write_line({});
      piece_open = false;
    }
    void write(std::string_view bytes) override { pass.out_.write_line_start(bytes); }
    void end_piece() override {
      pass.out_.write_line({});
      pass.out_.write_line(code_lines.front());
      code_lines.pop_front();
    }
  } writing(*this, first_part(type_), on_layer || type_ == EntityType::kText, on_layer, scaled, scale);
  if (behind_ == nullptr) {
    status = rereading_->open(&behind_);
    if (!status.ok()) return status;
  }
  status = behind_->skip_to(start);
  if (status.ok()) status = walk_large_entity(*behind_, first_line, writing);
  return status;
}

// Reads the entity at the read position of `reader`, whose first line is
// line `first_line` of the input, without holding what it does not need:
// its start, then pairs up to one of group code 0, which stays to be read.
// For each pair it calls visit.pair(code, code line, value, the value's
// line number), the value held whole where
// visit.holds(code) asks for it (the start's always); else the value is
// null and then handed to visit.piece() in pieces. At the pair that ends
// the entity it returns visit.end().
template <typename Visitor>
Status EntityPass::walk_large_entity(LineReader& reader, std::size_t first_line, Visitor& visit) {
  const std::string cut_off = msg_entity_cut_off(entity_type_name(type_));
  PairReader pairs(reader);
  for (std::size_t lines = 0;; lines += 2) {
    int code = -1;
    Status status = pairs.peek_code(cut_off, &code);
    if (!status.ok()) return status;
    if (lines > 0 && code == kGroupEntityStart) return visit.end();
    status = pairs.read_code(cut_off, &code);
    if (!status.ok()) return status;
    // Kept: reading the value may move the reader's buffer.
    code_line_.assign(pairs.code_line());
    const std::size_t value_line = first_line + lines + 1;
    if (lines == 0 || visit.holds(code)) {
      std::string_view value;
      status = pairs.read_value(cut_off, &value);
      if (status.ok()) status = visit.pair(code, code_line_, &value, value_line);
    } else {
      status = visit.pair(code, code_line_, nullptr, value_line);
      if (status.ok()) {
        status = pairs.pass_value(cut_off, [&visit](std::string_view bytes, bool last) { visit.piece(bytes, last); });
      }
    }
    if (!status.ok()) return status;
  }
}

// Copies the whole lines in buffered()[from, to), ending each in CR LF.
void EntityPass::copy_lines(std::size_t from, std::size_t to, bool crlf_only) {
  if (crlf_only) {
    out_.write_crlf_lines(in_.buffered().substr(from, to - from));
    return;
  }
  std::string_view line;
  for (std::size_t next = 0; from < to && in_.line_at(from, &line, &next); from = next) out_.write_line(line);
}

Status EntityPass::unwritable(std::size_t line_number) const {
  return Status::error(msg_number_too_large(in_.name(), line_number));
}

void EntityPass::write_stamp() {
  std::string time = options_.stamp_clock ? options_.stamp_clock() : std::string();
  if (time != stamp_time_ || stamp_line_.empty()) {
    stamp_time_ = time;
    stamp_line_ = page_->encode(stamp_Text(time));
  }
  out_.write_line(kCommentLine);
  out_.write_line(stamp_line_);
}

// Copies the head of the file (see HeadReader), up to and including the
// line "ENTITIES" or the pair 0 / EOF of a drawing without entities.
Status copy_head(HeadReader& head, LineReader& in, LineWriter& out) {
  std::string_view line;
  do {
    if (in.at_end()) return Status::error(msg_no_entities(in.name()));
    Status status = head.read_line(&line);
    if (!status.ok()) return status;
    out.write_line(line);
  } while (head.end() == HeadReader::End::kNotYet);
  return Status();
}

}  // namespace

std::string stamp_Text(std::string_view date_time) {
  std::string text = "Change by dumol ";
  text += date_time;
  return text;
}

Status convert_lines(LineReader& in, LineWriter& out, const TrnParam& param, const ConversionOptions& options,
                     ConversionCounts* counts, const InputRereading* rereading) {
  std::unique_ptr<ContentEdit> content;
  Status status = ContentEdit::compile(options.replacements, &content);
  if (!status.ok()) return status;
  HeadReader head(in);
  status = copy_head(head, in, out);
  if (!status.ok()) return status;
  std::unique_ptr<CodePage> page;
  status = open_drawing_code_page(options.encoding, head.header(), &page);
  if (!status.ok()) return status;
  if (head.end() == HeadReader::End::kDrawingEnd) {
    if (counts != nullptr) {
      ConversionCounts none;
      none.entities_found = false;
      none.picks_missing = PickTally(options.choice).missing();
      *counts = none;
    }
    return copy_rest(in, out);
  }
  EntityPass pass(in, out, param, options, page.get(), rereading, content.get());
  return pass.run(counts);
}

Status trn_Dxf(const TrnParam& param, const ConversionOptions& options, ConversionCounts* counts) {
  if (param.Input == param.Oname || same_file(param.Input, param.Oname)) {
    return Status::error(kMsgSameName);
  }
  if (options.keep_backup && same_file(param.Input, backup_name(param.Oname))) {
    return Status::error(kMsgInputIsBackup);
  }
  std::unique_ptr<LineReader> in;
  Status status = LineReader::open(param.Input, &in);
  if (!status.ok()) return status;
  OutputFile file;
  status = file.create(param.Oname, options.keep_backup ? Replaced::kKeptAsBackup : Replaced::kDropped);
  if (!status.ok()) return status;
  // The file is written on a second thread while the next lines are made.
  LineWriter out(&file, LineWriter::kDefaultBufferSize, Handing::kInBackground);
  ConversionCounts done;
  InputRereading rereading;
  rereading.open = [&param](std::unique_ptr<LineReader>* reader) { return LineReader::open(param.Input, reader); };
  status = convert_lines(*in, out, param, options, &done, &rereading);
  if (status.ok()) status = out.flush();
  if (status.ok()) status = file.commit();
  done.backup = file.backup_path();
  if (status.ok() && counts != nullptr) *counts = done;
  return status;
}

}  // namespace dumol
