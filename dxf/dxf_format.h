// Small facts of the ASCII drawing exchange format shared by the conversion
// and the layer scan.
#ifndef DUMOL_DXF_DXF_FORMAT_H_
#define DUMOL_DXF_DXF_FORMAT_H_

#include <string_view>

#include "dxf/line_reader.h"
#include "dxf/status.h"

namespace dumol {

// The number on a group code line, or -1 when the line holds none. Blanks
// around the number do not count: most programs write codes three wide and
// right-aligned ("  0", " 10"), but some write them bare ("0", "10") or four
// wide ("  70").
int group_Code(std::string_view line);

// Fails, naming the file, when `first_line` is the start of a binary drawing
// exchange file ("AutoCAD Binary DXF" followed by CR LF, SUB, NUL), which
// this program cannot read.
Status refuse_Binary(std::string_view first_line, const LineReader& reader);

}  // namespace dumol

#endif  // DUMOL_DXF_DXF_FORMAT_H_
