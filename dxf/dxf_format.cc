/*
 * Reads group code numbers off lines and follows a drawing's head line by line. HeadReader passes
 * each line it reads to see(), which refuses a binary drawing and hands the line to the header's
 * code-page tracker. It also tracks the sequence 0 / SECTION / 2 so that end() reports where the
 * head stops.
 */
#include "dxf/dxf_format.h"

#include <charconv>

#include "dxf/messages.h"
#include "platform/ascii.h"

namespace dumol {

int group_code(std::string_view line) {
  // Blanks only, not tabs: which lines count as codes decides which values
  // the conversion rewrites.
  line = trim_blanks(line, " ");
  int code = -1;
  auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), code);
  // The number must fill the whole trimmed line: "", "10a" and "-5" all give -1.
  if (error != std::errc() || end != line.data() + line.size() || code < 0) return -1;
  return code;
}

Status HeadReader::read_line(std::string_view* line) {
  Status status = in_.read_line(line);
  return status.ok() ? see(*line) : status;
}

Status HeadReader::read_line_cut(std::size_t cap, std::string_view* line, bool* cut) {
  Status status = in_.read_line_cut(cap, line, cut);
  return status.ok() ? see(*line) : status;
}

Status HeadReader::see(std::string_view line) {
  // Checked before end_, so a binary start is refused whatever state the reader is in.
  if (in_.line_number() == 1 && line == "AutoCAD Binary DXF") return Status::error(msg_binary_drawing(in_.name()));
  // Once the head has ended, later lines change neither the header nor the end.
  if (end_ != End::kNotYet) return Status();
  header_.see(line);
  // These checks use the step reached before this line: after "  0", "SECTION", "  2" the step is
  // kSectionName, so "ENTITIES" then ends the head.
  if (step_ == Step::kSectionName && line == "ENTITIES") end_ = End::kEntities;
  if (step_ == Step::kCodeZero && line == "EOF") end_ = End::kDrawingEnd;
  step_ = next_step(line);
  return Status();
}

HeadReader::Step HeadReader::next_step(std::string_view line) const {
  if (step_ == Step::kCodeZero && line == "SECTION") return Step::kSection;
  int code = group_code(line);
  if (step_ == Step::kSection && code == kGroupName) return Step::kSectionName;
  return code == kGroupEntityStart ? Step::kCodeZero : Step::kNothing;
}

}  // namespace dumol
