#include "dxf/text_edit.h"

#include "dxf/dxf_format.h"

namespace dumol {

double TextEdit::edited(int code, double value) const {
  switch (code) {
    case kGroupX:
    case kGroupAlignX:
      return value + param_.MoveX;
    case kGroupY:
    case kGroupAlignY:
      return value + param_.MoveY;
    case kGroupHeight:
      return param_.FixSize ? param_.StrH : param_.StrH * value;
    default:
      return value;
  }
}

}  // namespace dumol
