// The conversion of TEXT entities: a drawing is copied line for line, and
// the TEXT entities of one layer (or of all) are moved, resized and stamped
// with a comment on the way.
#ifndef DUMOL_DXF_TRN_DXF_H_
#define DUMOL_DXF_TRN_DXF_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "dxf/entity_types.h"
#include "dxf/line_reader.h"
#include "dxf/line_writer.h"
#include "dxf/status.h"

namespace dumol {

// One conversion request.
struct TrnParam {
  std::string Input;   // path of the input drawing
  std::string Oname;   // path of the output drawing; never the input file
  std::string Layer;   // the chosen layer (UTF-8); empty means every layer
  double MoveX = 0;    // added to X of the insertion and alignment points
  double MoveY = 0;    // added to Y of the same
  double StrH = 1;     // the height value
  bool FixSize = false;  // true: the height becomes StrH; false: it is multiplied by StrH
};

// Gives the current date and time as the stamp shows them, in UTF-8: the
// user's short date, one blank, and the time with seconds, such as
// "2026/12/13 14:41:15". Asked once for each changed entity.
using StampClock = std::function<std::string()>;

struct TrnOptions {
  StampClock stamp_clock;
  // The code page of the drawing's names; empty means the one its header
  // declares (see HeaderCodePage).
  std::string encoding;
  // The kinds of text entity to change; the others are copied as they are.
  EntityTypes entity_types;
};

// What a conversion did. Entities of a type that was not chosen are not
// counted.
struct TrnCounts {
  std::size_t text_total = 0;    // TEXT entities behind "ENTITIES"
  std::size_t text_changed = 0;  // of those, the ones on the chosen layer
  std::size_t mtext_total = 0;
  std::size_t mtext_changed = 0;
  std::size_t attrib_total = 0;
  std::size_t attrib_changed = 0;

  std::size_t total(EntityType type) const { return pick(type, text_total, mtext_total, attrib_total); }
  std::size_t changed(EntityType type) const { return pick(type, text_changed, mtext_changed, attrib_changed); }
  // Counts one more entity of `type`.
  void add(EntityType type, bool was_changed) {
    ++pick(type, text_total, mtext_total, attrib_total);
    if (was_changed) ++pick(type, text_changed, mtext_changed, attrib_changed);
  }

 private:
  // The one of three counters that belongs to `type` (const or not).
  template <typename Count>
  static Count& pick(EntityType type, Count& text, Count& mtext, Count& attrib) {
    return type == EntityType::kMtext ? mtext : type == EntityType::kAttrib ? attrib : text;
  }
};

// The comment written behind a changed height: "Change by dumol " followed
// by `date_time`.
std::string stamp_Text(std::string_view date_time);

// Converts the drawing `param.Input` into `param.Oname`.
//
// Everything up to and including the line "ENTITIES" is copied unchanged.
// From there the lines are taken in pairs (a group code line and its value).
// In every TEXT entity the values of groups 10, 20 and 40 are rewritten with
// num_Text(); on an entity whose layer (group 8) is the chosen one, X and Y
// (groups 10, 20, and the alignment point 11, 21 when present) are moved,
// the height is set to or multiplied by StrH, and the pair "999" / stamp is
// written behind the height. Every other line is copied byte for byte, and
// every output line ends in CR LF.
//
// When `options.entity_types` chooses them, MTEXT and ATTRIB entities of the
// chosen layer are changed too, by the rules of TextEdit and group_role():
// their points are moved, heights set or multiplied and stamped, and the
// widths and absolute inline heights of MTEXT (also the MTEXT embedded in
// a multi-line attribute) scaled as its height is. An MTEXT or ATTRIB that
// is not changed is copied byte for byte. A TEXT entity is looked at only
// when TEXT is chosen.
//
// The output is put in place only when the whole conversion succeeded; on
// failure an existing file named Oname is left as it was, and the input is
// never opened for writing. `counts` (may be null) is filled on success.
Status trn_Dxf(const TrnParam& param, const TrnOptions& options, TrnCounts* counts = nullptr);

// The conversion on streams: reads `in` to its end and writes to `out`
// (not flushed). `param.Input` and `param.Oname` are not used.
Status convert_lines(LineReader& in, LineWriter& out, const TrnParam& param, const TrnOptions& options,
                     TrnCounts* counts = nullptr);

}  // namespace dumol

#endif  // DUMOL_DXF_TRN_DXF_H_
