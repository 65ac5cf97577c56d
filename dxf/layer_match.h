// Decides whether a layer name read from a drawing is the layer the user
// chose. Names are equal when they are equal in capitals, after decoding
// from the drawing's code page (Unicode case mapping, not a byte-wise one:
// upper-casing the bytes of Shift-JIS would turn "ヂ" into "ア"). Nothing
// else is folded or trimmed: blanks count.
#ifndef DUMOL_DXF_LAYER_MATCH_H_
#define DUMOL_DXF_LAYER_MATCH_H_

#include <string>
#include <string_view>

#include "dxf/code_page.h"

namespace dumol {

class LayerMatch {
 public:
  // `chosen` is UTF-8 and may hold "\U+XXXX" escapes; empty matches every
  // layer. `page` decodes the drawing's names and must outlive this object.
  LayerMatch(std::string_view chosen, CodePage* page);

  // Whether the value line of a layer group names the chosen layer.
  bool matches(std::string_view layer_line);

 private:
  bool compute(std::string_view layer_line);

  bool every_layer_;
  std::string chosen_upper_;
  CodePage* page_;
  // The last name looked at and its answer: TEXT entities of a drawing
  // tend to come in runs on one layer, and decoding is the slow part.
  std::string last_line_;
  bool last_answer_ = false;
  bool has_last_ = false;
};

}  // namespace dumol

#endif  // DUMOL_DXF_LAYER_MATCH_H_
