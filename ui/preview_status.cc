/*
 * Turns facts the window has already worded into the status line's lines, in a fixed order, and
 * words a request's plan on the drawing shown as the lines of the plan fact. status_lines only
 * picks and orders texts. plan_lines calls the message functions for the counts, the places where
 * changes are seen, the picks off the layer and a stopped replacement.
 */
#include "ui/preview_status.h"

#include "dxf/messages.h"
#include "picture/messages.h"
#include "ui/messages.h"

namespace dumol {

std::vector<std::string> status_lines(const StatusFacts& facts) {
  std::vector<std::string> lines;
  const auto add = [&lines](const std::vector<std::string>& more) { lines.insert(lines.end(), more.begin(), more.end()); };
  if (facts.reading) lines.push_back(kMsgReading);
  if (!facts.load_error.empty()) lines.push_back(facts.load_error);
  // A refused request returns here. The check list, the choice, the plan or conversion, the notes
  // and the output are all left out, and only the reading lines may come before it.
  if (!facts.request_error.empty()) {
    // Wrong entries such as {"x", "y"} stand in place of the check's message. With none, the
    // message alone is said.
    if (facts.wrong_numbers.empty()) lines.push_back(facts.request_error);
    add(facts.wrong_numbers);
    return lines;
  }
  add(facts.to_check);
  if (facts.chosen) lines.push_back(facts.choice + kMsgOnlyChosen);
  // A conversion's report replaces the plan here, and it also drops the output line further down.
  add(facts.conversion.empty() ? facts.plan : facts.conversion);
  for (const std::string* note : {&facts.missing_layer, &facts.height}) {
    if (!note->empty()) lines.push_back(*note);
  }
  if (facts.conversion.empty() && !facts.output.empty()) lines.push_back(facts.output);
  add(facts.drawing_notes);
  return lines;
}

std::vector<std::string> plan_lines(const DrawingGeometry& geometry, const TextPlan& plan, const ChangesSeen& seen,
                                    const TrnParam& param, EntityTypes types, const ConversionCounts* planned,
                                    std::size_t picks_not_on_layer, const std::string& replace_error) {
  // A request that moves nothing says so in place of its counts; one that
  // finds nothing to change says so by them ("… 0 個を変更します。").
  std::vector<std::string> lines{moves_nothing(param) && !plan.counts.replacing
                                     ? msg_changes_nothing(param, planned, types)
                                     : msg_would_change(plan)};
  for (std::string& sentence : msg_changes_seen(geometry, seen)) lines.push_back(std::move(sentence));
  if (picks_not_on_layer > 0) lines.push_back(msg_picks_not_on_layer(picks_not_on_layer));
  if (!replace_error.empty()) lines.push_back(replace_error);
  return lines;
}

}  // namespace dumol
