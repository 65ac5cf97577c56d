// The names of the layers a drawing's layer table declares.
#ifndef DUMOL_DXF_SCAN_LAYER_H_
#define DUMOL_DXF_SCAN_LAYER_H_

#include <string>
#include <vector>

#include "dxf/header_code_page.h"
#include "dxf/line_reader.h"
#include "platform/code_page.h"
#include "platform/status.h"

namespace dumol {

// Reads the drawing `path` to its end and stores in `*names` the layer
// names in file order, duplicates included, decoded to UTF-8 from the
// drawing's code page (`encoding` when not empty, else the header's).
//
// The file is read line by line, not pair by pair: a layer entry starts at a
// line "  0" followed by a line "LAYER", and its name is the line after the
// first "  2" line after that. Lines after the pair 0 / EOF are read the same
// way: layer entries are not expected there, and the blank lines or the
// byte 0x1A that old files carry there are none. The lines are compared
// whole, three wide as written ("  0", "  2"): a value line "2", such as a
// handle, must not be taken for the name's code. The pairs that open the
// table ("  0" TABLE, "  2" LAYER) are not an entry.
//
// Fails, naming the file, when it cannot be opened, is empty, is a binary
// drawing, or ends inside a layer entry; `*names` is then left unchanged.
Status scan_Layer(const std::string& path, std::vector<std::string>* names, const std::string& encoding = "");

// The scan on a stream; `names` receives the raw bytes of the names, not
// decoded, and `*header` what the drawing's head declares (see HeadReader),
// both on success only. After the line "ENTITIES" the scan jumps from one
// line "LAYER" to the next instead of comparing every line; what it finds
// is the same.
Status scan_lines(LineReader& in, std::vector<std::string>* names, HeaderCodePage* header);

}  // namespace dumol

#endif  // DUMOL_DXF_SCAN_LAYER_H_
