// The conversion of TEXT entities: a drawing is copied line for line, and
// the TEXT entities of one layer (or of all) are moved, resized and stamped
// with a comment on the way.
#ifndef DUMOL_DXF_TRN_DXF_H_
#define DUMOL_DXF_TRN_DXF_H_

#include <string>
#include <string_view>

#include "dxf/line_reader.h"
#include "dxf/line_writer.h"
#include "dxf/request.h"
#include "dxf/status.h"

namespace dumol {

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
