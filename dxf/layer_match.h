// Decides whether a layer name read from a drawing is the layer the user
// chose. Names are equal when they are equal in capitals, after decoding
// from the drawing's code page (Unicode case mapping, not a byte-wise one:
// upper-casing the bytes of Shift-JIS would turn "ヂ" into "ア"). Nothing
// else is folded or trimmed: blanks count.
#ifndef DUMOL_DXF_LAYER_MATCH_H_
#define DUMOL_DXF_LAYER_MATCH_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/code_page.h"

namespace dumol {

// A name of the drawing (its bytes in `page`) in the capitals by which
// names compare: the Unicode capitals of its decoded form. Plain ASCII
// needs no decoding; with no `page`, only ASCII letters are made capitals.
std::string name_capitals(std::string_view name, CodePage* page);

class LayerMatch {
 public:
  // `chosen` is UTF-8 in CodePage::decode()'s form, as the layer list
  // shows names: it may hold "\U+XXXX" escapes, "\xNN" for a byte that is
  // not valid in the drawing's code page, and doubled backslashes; empty
  // matches every layer. `page` decodes the drawing's names and must outlive this object.
  LayerMatch(std::string_view chosen, CodePage* page);

  // Whether the value line of a layer group names the chosen layer.
  bool matches(std::string_view layer_line);

  // The chosen layer's name_capitals(): a layer line matches when its own
  // are these, or always when every layer is chosen. For looking up many
  // chosen names among many layer lines at once.
  bool chooses_every_layer() const { return every_layer_; }
  const std::string& chosen_capitals() const { return chosen_upper_; }

 private:
  bool compute(std::string_view layer_line);

  bool every_layer_;
  std::string chosen_upper_;
  CodePage* page_;
  // The answers for the names last looked at: a drawing's TEXT entities
  // stand on a handful of layers, and decoding a name is the slow part.
  // A few slots, reused in turn, keep the memory fixed.
  struct Answer {
    std::string layer_line;
    bool matches = false;
  };
  static constexpr std::size_t kRemembered = 16;
  std::vector<Answer> answers_;
  std::size_t next_slot_ = 0;
};

}  // namespace dumol

#endif  // DUMOL_DXF_LAYER_MATCH_H_
