// The conversion of text entities: a drawing is copied line for line, and
// the TEXT entities of one layer (or of all), and its MTEXT and ATTRIB when
// a request chooses them, are moved, resized and stamped with a comment on
// the way.
#ifndef DUMOL_DXF_TRN_DXF_H_
#define DUMOL_DXF_TRN_DXF_H_

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "dxf/entity_types.h"
#include "dxf/line_reader.h"
#include "dxf/line_writer.h"
#include "dxf/request.h"
#include "platform/status.h"

namespace dumol {

// The comment written after a changed height: "Change by dumol " followed
// by `date_time`.
std::string stamp_Text(std::string_view date_time);

// Converts the drawing `param.Input` into `param.Oname`.
//
// The head is copied unchanged up to and including the line "ENTITIES" that
// opens the entity section: the value of a group 2 pair right after the
// pair 0 / SECTION (a block or a block's TEXT named "ENTITIES" does not
// count). From there the lines are taken in pairs (a group code line and
// its value), up to the pair 0 / EOF that ends the drawing.
// In every TEXT entity the values of groups 10, 20 and 40 are rewritten with
// num_Text(); on an entity whose layer (group 8) is the chosen one, X and Y
// (groups 10, 20, and the alignment point 11, 21 when present) are moved,
// the height is set to or multiplied by StrH, and the pair "999" / stamp is
// written after the height. Every other line is copied byte for byte, and
// every output line ends in CR LF: the lines after 0 / EOF too (old DOS
// drawings put a line holding 0x1A there), and those of a drawing that
// ends with 0 / EOF before any entity section, which is copied whole
// (`counts->entities_found` is then false). A file that ends before its
// entity section without 0 / EOF, or inside a pair after it, fails.
//
// When `options.entity_types` chooses them, MTEXT and ATTRIB entities of the
// chosen layer are changed too, by the rules of TextEdit and group_role():
// their points are moved, heights set or multiplied and stamped, and the
// widths and absolute inline heights of MTEXT (also the MTEXT embedded in
// a multi-line attribute) scaled as its height is. An MTEXT or ATTRIB that
// is not changed is copied byte for byte. A TEXT entity is looked at only
// when TEXT is chosen.
//
// A text entity that outgrows InputRereading::kDefaultHoldLimit is read
// again from `param.Input` rather than held (see InputRereading).
//
// The output is put in place only when the whole conversion succeeded; on
// failure an existing file named Oname is left as it was, and the input is
// never opened for writing. `counts` (may be null) is filled on success.
Status trn_Dxf(const TrnParam& param, const ConversionOptions& options, ConversionCounts* counts = nullptr);

// How a conversion reads a text entity of a chosen type that outgrows
// `hold_limit` bytes. Such an entity is not held: its lines are looked
// through once for the decisions (its layer, an MTEXT's height, the content
// that a changed height rewrites, holding only those values), and read
// again from the second reader that `open` gives, which writes it with
// the decisions made, copying the lines that keep their bytes in pieces.
// The second reader only moves forward, so the input is read at most twice.
// With it, a value between text entities that outgrows `hold_limit` and is
// too long to be the name of a type is copied in pieces too.
struct InputRereading {
  static constexpr std::size_t kDefaultHoldLimit = std::size_t{4} << 20;
  // Opens the input again from its start.
  std::function<Status(std::unique_ptr<LineReader>*)> open;
  std::size_t hold_limit = kDefaultHoldLimit;
};

// The conversion on streams: reads `in` to its end and writes to `out`
// (not flushed). `param.Input` and `param.Oname` are not used. Without
// `rereading`, a text entity is held whole, up to 256 MB.
Status convert_lines(LineReader& in, LineWriter& out, const TrnParam& param, const ConversionOptions& options,
                     ConversionCounts* counts = nullptr, const InputRereading* rereading = nullptr);

}  // namespace dumol

#endif  // DUMOL_DXF_TRN_DXF_H_
