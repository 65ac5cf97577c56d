// What a conversion request does to a text entity: whether the entity is
// changed, and the new values of its changed groups. The conversion and
// everything that shows its effect beforehand ask this one class, so that
// they cannot disagree.
#ifndef DUMOL_DXF_TEXT_EDIT_H_
#define DUMOL_DXF_TEXT_EDIT_H_

#include <string_view>

#include "dxf/code_page.h"
#include "dxf/layer_match.h"
#include "dxf/request.h"

namespace dumol {

class TextEdit {
 public:
  // `param` and `page` (which decodes the drawing's layer names) must
  // outlive this object.
  TextEdit(const TrnParam& param, CodePage* page) : param_(param), layer_(param.Layer, page) {}

  // Whether a text entity whose layer group holds `layer_line` is changed.
  bool changes(std::string_view layer_line) { return layer_.matches(layer_line); }

  // The new value of group `code` of a changed entity whose value in the
  // input is `value`: the insertion and alignment points (10, 20, 11, 21)
  // are moved, the height (40) is set to or multiplied by StrH; any other
  // group keeps its value. May be infinite when the input's value is huge.
  double edited(int code, double value) const;

 private:
  const TrnParam& param_;
  LayerMatch layer_;
};

}  // namespace dumol

#endif  // DUMOL_DXF_TEXT_EDIT_H_
