// What the preview's status line says, one fact a line, composed from what
// the window knows: plain UTF-8 texts, no window toolkit, so that the order
// and the choice of its lines are tested apart from the window.
#ifndef DUMOL_UI_PREVIEW_STATUS_H_
#define DUMOL_UI_PREVIEW_STATUS_H_

#include <cstddef>
#include <string>
#include <vector>

#include "dxf/entity_types.h"
#include "dxf/request.h"
#include "picture/drawing_geometry.h"
#include "picture/text_plan.h"

namespace dumol {

// The facts the status line tells, each already worded (UTF-8), empty when
// there is nothing to say of it.
struct StatusFacts {
  bool reading = false;              // a drawing is being read
  std::string load_error;            // why the last reading failed
  // Why the entered request is refused, and each of its entries that is
  // not a number; while it is refused, nothing else of the request is said.
  std::string request_error;
  std::vector<std::string> wrong_numbers;
  std::vector<std::string> to_check;  // the kinds and the choice to look at before converting
  bool chosen = false;                // a choice of text is held
  std::string choice;                 // msg_choice() of it
  std::vector<std::string> conversion;  // what the last conversion did
  std::vector<std::string> plan;        // plan_lines() of the request on the drawing shown
  std::string missing_layer;
  std::string height;
  std::string output;                   // the file the request writes
  std::vector<std::string> drawing_notes;  // what the reading noted of the drawing
};

// The lines of the status line, in their order: the reading, its failure,
// then either why the request is refused (the wrong entries in place of the
// check's message, when there are some) or what it does: what to check,
// the choice with kMsgOnlyChosen, the last conversion's report or else the plan, the missing
// layer, the height, the output (not after a conversion), and the
// drawing's notes.
std::vector<std::string> status_lines(const StatusFacts& facts);

// What the request `param` on the entities of `types` does on `geometry`,
// planned as `plan` (seen as `seen`): the changes, or why it changes
// nothing (`planned` counts exactly when not null); where the changes are
// seen; the picks it leaves for being off its layer; why its replacing
// stopped (`replace_error`).
std::vector<std::string> plan_lines(const DrawingGeometry& geometry, const TextPlan& plan, const ChangesSeen& seen,
                                    const TrnParam& param, EntityTypes types, const ConversionCounts* planned,
                                    std::size_t picks_not_on_layer, const std::string& replace_error);

}  // namespace dumol

#endif  // DUMOL_UI_PREVIEW_STATUS_H_
