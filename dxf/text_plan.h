// What a conversion request would do to the TEXT entities of a drawing read
// for the preview: which are changed and where they go. Decided by TextEdit,
// the conversion's own rule, on the values kept from the one reading of
// the file, so a new request is answered without reading it again.
#ifndef DUMOL_DXF_TEXT_PLAN_H_
#define DUMOL_DXF_TEXT_PLAN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dxf/drawing_geometry.h"
#include "dxf/status.h"
#include "dxf/trn_dxf.h"

namespace dumol {

struct TextPlan {
  // Per entry of DrawingGeometry::texts: whether the request changes it, and
  // then its fields and place after the conversion.
  std::vector<std::uint8_t> changed;
  std::vector<TextFields> fields;
  std::vector<TextPlace> moved;
  // The counts the conversion would report.
  std::size_t text_total = 0;
  std::size_t text_changed = 0;
};

// Plans `param` on `geometry`; `encoding` as in TrnOptions. Fails only on an
// unknown `encoding`.
Status plan_text_changes(const DrawingGeometry& geometry, const TrnParam& param, const std::string& encoding,
                         TextPlan* plan);

}  // namespace dumol

#endif  // DUMOL_DXF_TEXT_PLAN_H_
