// What a conversion request does to a text entity: whether the entity is
// changed, and the new values of its changed groups. The conversion and
// everything that shows its effect beforehand ask this one class, so that
// they cannot disagree.
#ifndef DUMOL_DXF_TEXT_EDIT_H_
#define DUMOL_DXF_TEXT_EDIT_H_

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_format.h"
#include "dxf/entity_types.h"
#include "dxf/layer_match.h"
#include "dxf/mtext_codes.h"
#include "dxf/request.h"
#include "dxf/text_choice.h"
#include "platform/code_page.h"

namespace dumol {

// The rules that a group of a text entity falls under, which depend on
// where in the entity it stands.
enum class TextPart {
  kText,          // a TEXT entity, and an attribute's own groups
  kMtext,         // an MTEXT entity, and the MTEXT embedded in a multi-line attribute
  kMtextColumns,  // the column layout embedded in an MTEXT (from DXF 2018 on)
};

// The part that an entity of `type` starts with, and the one that follows
// its group 101 ("Embedded Object"). TEXT has no embedded object: its
// groups all stay in kText.
TextPart first_part(EntityType type);
TextPart embedded_part(EntityType type);

// What a request does to a group of a changed entity.
enum class GroupRole {
  kKept,     // nothing
  kX,        // the insertion point: moved
  kY,
  kAlignX,   // the alignment point of justified text: moved
  kAlignY,
  kHeight,   // the text height: set to or multiplied by StrH
  kLength,   // a width or height of an MTEXT's box or columns: scaled as the text height is
  kContent,  // a piece of an MTEXT's content: its absolute inline heights scaled, its text replaced
  kString,   // the text of a TEXT or an attribute: replaced
  kEmbedded, // group 101: the groups after it are of embedded_part()
};

namespace text_edit_internal {

constexpr GroupRole text_role(int code) {
  switch (code) {
    case kGroupEmbeddedObject: return GroupRole::kEmbedded;
    case kGroupX: return GroupRole::kX;
    case kGroupY: return GroupRole::kY;
    case kGroupAlignX: return GroupRole::kAlignX;
    case kGroupAlignY: return GroupRole::kAlignY;
    case kGroupHeight: return GroupRole::kHeight;
    case kGroupText: return GroupRole::kString;
    default: return GroupRole::kKept;
  }
}

constexpr GroupRole mtext_role(int code) {
  switch (code) {
    case kGroupEmbeddedObject: return GroupRole::kEmbedded;
    case kGroupX: return GroupRole::kX;
    case kGroupY: return GroupRole::kY;
    case kGroupHeight: return GroupRole::kHeight;
    case kGroupWidth:
    case kGroupDefinedHeight:
      return GroupRole::kLength;
    case kGroupText:
    case kGroupTextMore:
      return GroupRole::kContent;
    default: return GroupRole::kKept;  // 11/21/31 among them: the direction vector
  }
}

// Behind the insertion point (11) come the reference width (40), the
// defined height (41), the total width and height (42, 43), the column
// width (44), the gutter (45) and the heights of the columns (46).
constexpr GroupRole mtext_columns_role(int code) {
  if (code == kGroupEmbeddedObject) return GroupRole::kEmbedded;
  if (code == kGroupAlignX) return GroupRole::kX;
  if (code == kGroupAlignY) return GroupRole::kY;
  if (code >= kGroupHeight && code <= kGroupDefinedHeight) return GroupRole::kLength;
  return GroupRole::kKept;
}

// The roles of the codes below kCodes in each part, looked up rather than
// worked out: the pass asks for every pair of every TEXT entity.
constexpr int kCodes = kGroupEmbeddedObject + 1;
struct RoleTable {
  GroupRole roles[3][kCodes];
};
constexpr RoleTable make_role_table() {
  RoleTable table{};
  for (int code = 0; code < kCodes; ++code) {
    table.roles[static_cast<int>(TextPart::kText)][code] = text_role(code);
    table.roles[static_cast<int>(TextPart::kMtext)][code] = mtext_role(code);
    table.roles[static_cast<int>(TextPart::kMtextColumns)][code] = mtext_columns_role(code);
  }
  return table;
}
inline constexpr RoleTable kRoleTable = make_role_table();

}  // namespace text_edit_internal

// The role of group `code` in `part`. In kText, 10/20 and 11/21 are the
// insertion and alignment points, 40 the height and 1 the text. In kMtext, 10/20 is
// the insertion point, 11/21 a direction vector (kept), 40 the height, 41
// the reference width and 46 the defined height, and 3 and 1 hold the
// content. In kMtextColumns, 10/20 is the direction again, 11/21 the
// insertion point, and 40 to 46 the widths and heights of the columns.
// Group 101 is kEmbedded in every part.
inline GroupRole group_role(TextPart part, int code) {
  // One comparison: a negative code (no code at all) is a huge unsigned one.
  if (static_cast<unsigned>(code) >= unsigned{text_edit_internal::kCodes}) return GroupRole::kKept;
  return text_edit_internal::kRoleTable.roles[static_cast<int>(part)][code];
}

class TextEdit {
 public:
  // `param`, `page` (which decodes the drawing's layer and layout names) and
  // `choice` must outlive this object. Only entities of `types` are ever
  // changed, and of those only the ones `choice` chooses.
  TextEdit(const TrnParam& param, EntityTypes types, CodePage* page, const TextChoice& choice = kWholeLayer)
      : param_(param),
        types_(types),
        layer_(param.Layer, page),
        choice_(choice),
        area_layout_(choice.area().layout, page),
        tally_(choice) {}

  // Whether entities of `type` are looked at at all.
  bool chooses(EntityType type) const { return types_.has(type); }

  // Whether an entity of `type` whose layer group holds `layer_line` passes
  // the layer rule: its type is chosen and the layer is the chosen one.
  bool changes(EntityType type, std::string_view layer_line) { return chooses(type) && layer_.matches(layer_line); }

  // Whether the request chooses among the entities by place or name: then
  // an entity that passes the layer rule is changed only when in_choice()
  // says so too.
  bool choosing() const { return !choice_.empty(); }
  // Whether the choice takes the entity of a chosen kind with `marks`
  // (always, when not choosing()); notes the picks it meets, which are
  // then not among picks_missing().
  bool in_choice(const TextMarks& marks) {
    tally_.meet(marks);
    return choice_.chooses(marks, area_layout_);
  }
  // The picks no entity asked about so far had, by name (see PickTally).
  std::vector<std::string> picks_missing() const { return tally_.missing(); }
  // Whether the choice names entities by place, which are then counted
  // among all kinds of text entity (see TextMarks::place).
  bool picks_by_place() const { return !choice_.places().empty(); }

  // The factor by which the lengths and inline heights of a changed MTEXT
  // part scale when its height, `old_height` in the input, is changed: the
  // new height over the old one, so that its lines break where they did.
  // That is StrH when the height is multiplied; when it is set, StrH over
  // `old_height`, or 1 when that is 0 (nothing to scale from).
  double scale(double old_height) const;

  // The new value of a group with `role` of a changed entity whose value in
  // the input is `value`: points are moved, the height is set to or
  // multiplied by StrH, a length is multiplied by `scale` (see scale());
  // any other group keeps its value. May be infinite when the input's value
  // is huge.
  double edited(GroupRole role, double value, double scale = 1) const;

 private:
  static const TextChoice kWholeLayer;

  const TrnParam& param_;
  EntityTypes types_;
  LayerMatch layer_;
  const TextChoice& choice_;
  LayoutMatch area_layout_;
  PickTally tally_;
};

// Where InlineHeightScaler writes: the content's bytes, and the end of
// each piece but the last, between them as the output's lines stand.
class ContentSink {
 public:
  virtual ~ContentSink() = default;
  virtual void write(std::string_view bytes) = 0;
  // The piece being written ends; the next one begins.
  virtual void end_piece() = 0;
};

// Multiplies the absolute inline heights ("\H2.5;") of MTEXT content by
// `factor` as the content is read, in pieces (the values of its groups 3
// and then 1, in file order, each whole or in parts), holding no more than
// one height's bytes whatever the content's size. Relative heights
// ("\H1.5x;") and every other byte stay as they are. The codes are those
// MtextCodeReader finds, by character in `page`, the drawing's code page.
//
// A height may be cut between two pieces: its new number is written where
// the old one began, and the old one's bytes are left out of both pieces.
// So the end of a piece, and what the writer puts after it, waits while a
// height that may run over it is read; a piece's end waits for at most
// kMaxHeldPieces others, after which a height still open goes on in the
// piece where it ends (the content reads the same). The pieces are one
// content even where other pairs stand between them (see cut()).
class InlineHeightScaler {
 public:
  static constexpr std::size_t kMaxHeldPieces = 64;

  // `page` and `sink` must outlive the scaler.
  InlineHeightScaler(double factor, CodePage* page, ContentSink* sink)
      : factor_(factor), reader_(page), sink_(sink) {}

  // The next piece begins; its value is line `line` of the input. Before
  // every piece but the first, the sink's end_piece() is called for the
  // last one, at once or when the height that runs over its end is read.
  void begin_piece(std::size_t line);
  // Reads the next bytes of the piece. False when a scaled height cannot be
  // written (it is not finite): then unwritable_line() is the line of the
  // piece where that number began, and the scaler is not used any more.
  bool read(std::string_view bytes);
  // A pair that is not content comes between two pieces: the piece being
  // read ends now, with what was held back written as it stands (a height
  // cut there keeps its number). The content goes on in the next piece,
  // which begin_piece() then starts without an end_piece().
  void cut();
  // The content ended: writes what was held back, up to the end of the last
  // piece, whose end is the writer's.
  void finish();

  std::size_t unwritable_line() const { return line_; }
  // Whether a height was scaled.
  bool changed() const { return changed_; }

 private:
  struct PieceStart {
    std::size_t offset;  // in the content
    std::size_t line;
  };
  void scale(const MtextCode& code, std::string_view bytes, std::size_t base, bool* ok);
  void write_to(std::size_t to, std::string_view bytes, std::size_t base);
  void end_pieces_up_to(std::size_t offset);
  void hold(std::string_view bytes, std::size_t base);

  double factor_;
  MtextCodeReader reader_;
  ContentSink* sink_;
  bool started_ = false;
  bool cut_ = false;         // the last piece was ended by cut()
  bool changed_ = false;
  std::size_t line_ = 0;     // of the piece being written
  std::size_t written_ = 0;  // the content's bytes written or left out
  std::string held_;         // the content's bytes from written_ on, not yet written
  std::deque<PieceStart> waiting_;  // pieces whose start is not yet written
};

}  // namespace dumol

#endif  // DUMOL_DXF_TEXT_EDIT_H_
