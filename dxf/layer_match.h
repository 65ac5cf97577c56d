// Decides whether a layer name read from a drawing is the layer the user
// chose, and a layout name the layout chosen. Names are equal when they are equal in capitals, after decoding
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

// Whether two layout names in CodePage::decode()'s form, as a TextArea
// holds them, name the same layout: equal in Unicode capitals, "" and
// "Model" (in any capitals) both the model space.
bool same_layout(std::string_view a, std::string_view b);

// Decides whether a text entity stands in the layout the user chose, by
// its group 67 (paper space) and its group 410 (its layout's name), as
// entity_layout() tells. A paper-space entity without a name stands in the
// active layout, which is taken to be the chosen one: behind "ENTITIES"
// paper space is the active layout's alone, and the conversion, reading the
// drawing once, learns its name too late.
class LayoutMatch {
 public:
  // `chosen` is UTF-8 in CodePage::decode()'s form, as the picture shows
  // layout names and as the user types them; "" and "Model" (in any
  // capitals) choose the model space. `page` decodes the drawing's names
  // and must outlive this object.
  LayoutMatch(std::string_view chosen, CodePage* page);

  // Whether an entity in paper space or not, whose group 410 holds
  // `layout_line` (empty when it has none), stands in the chosen layout.
  bool matches(bool paper_space, std::string_view layout_line);

 private:
  std::string chosen_upper_;
  bool model_;
  CodePage* page_;
  // The last name looked at and its answer: a drawing's texts stand in
  // one or a few layouts.
  std::string last_line_;
  bool last_matches_ = false;
};

}  // namespace dumol

#endif  // DUMOL_DXF_LAYER_MATCH_H_
