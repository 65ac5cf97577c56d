/*
 * Reads group pairs one line at a time at a LineReader's read position. peek_code() looks at the
 * code line in the buffer without moving. read_code() and read_value() take lines through
 * read_line(), and pass_value() streams a value in pieces. read_line() routes lines through the
 * HeadReader until it reports the entities, and cuts them to the cap when one is set. line_cut_
 * records a cut for the line last read, and a cut code line counts as code -1.
 */
#include "dxf/group_pairs.h"

namespace dumol {

Status PairReader::read_line(std::string_view* line) {
  line_cut_ = false;
  const bool in_head = head_ != nullptr && head_->end() != HeadReader::End::kEntities;
  if (cap_ == kNoCap) return in_head ? head_->read_line(line) : in_.read_line(line);
  return in_head ? head_->read_line_cut(cap_, line, &line_cut_) : in_.read_line_cut(cap_, line, &line_cut_);
}

Status PairReader::peek_code(std::string_view what, int* code) {
  if (in_.at_end()) return end_of_input(in_, what);
  std::size_t next = 0;
  // line_at() with offset 0 looks only at the buffer, so the read position stays where it is.
  while (!in_.line_at(0, &code_line_, &next)) {
    // At the end of the input line_at() has a line whenever a byte is
    // left: only a line longer than the cap ends the wait.
    if (in_.buffered().size() > cap_) {
      code_line_ = in_.buffered().substr(0, cap_);
      *code = -1;
      return Status();
    }
    Status status = in_.read_more();
    if (!status.ok()) return status;
  }
  *code = code_line_.size() <= cap_ ? code_of(code_line_) : -1;
  return Status();
}

Status PairReader::read_code(std::string_view what, int* code) {
  if (in_.at_end()) return end_of_input(in_, what);
  Status status = read_line(&code_line_);
  if (!status.ok()) return status;
  *code = line_cut_ ? -1 : code_of(code_line_);
  return Status();
}

Status PairReader::read_value(std::string_view what, std::string_view* value) {
  if (in_.at_end()) return end_of_input(in_, what);
  return read_line(value);
}

Status PairReader::pass_value(std::string_view what,
                              const std::function<void(std::string_view bytes, bool last)>& piece) {
  if (in_.at_end()) return end_of_input(in_, what);
  // pass_line() never cuts, so a cut flag left by an earlier read must not carry over to this
  // value.
  line_cut_ = false;
  return in_.pass_line(piece);
}

}  // namespace dumol
