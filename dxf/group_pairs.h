// The second stage of reading a drawing, after lines: group pairs. A pair
// is a code line, read as a group code, and the value line after it, kept
// as bytes. Every reader of the entities builds its pairs here: the
// conversion, looking through a text entity in the reader's buffer or
// walking a large one, and the picture, reading the whole drawing. (The
// layer scan compares lines whole, pair or not, and the head is copied
// line by line: neither builds pairs.)
#ifndef DUMOL_DXF_GROUP_PAIRS_H_
#define DUMOL_DXF_GROUP_PAIRS_H_

#include <cstddef>
#include <functional>
#include <string_view>

#include "dxf/dxf_format.h"
#include "dxf/line_reader.h"
#include "platform/ascii.h"
#include "platform/status.h"

namespace dumol {

// The group code of three characters that are digits right-aligned with
// blanks ("  0", " 10", "100"), else -1.
inline int three_wide_code(const char* line) {
  if (!is_digit(line[2])) return -1;
  int ones = line[2] - '0';
  if (line[0] == ' ' && line[1] == ' ') return ones;
  if (line[0] == ' ' && is_digit(line[1])) return (line[1] - '0') * 10 + ones;
  if (is_digit(line[0]) && is_digit(line[1])) return (line[0] - '0') * 100 + (line[1] - '0') * 10 + ones;
  return -1;
}

// group_code() of a code line, reading the three-wide lines that nearly all
// drawings write without a call.
inline int code_of(std::string_view line) {
  int code = line.size() == 3 ? three_wide_code(line.data()) : -1;
  return code >= 0 ? code : group_code(line);
}

// A pair found in a LineReader's buffer by pair_at().
struct BufferedPair {
  int code = -1;               // code_of() its code line
  std::string_view value;      // its value line, in the buffer
  std::size_t value_at = 0;    // the offset of the value line
  std::size_t next = 0;        // the offset of the line after it
  bool crlf = true;            // both its lines end in CR LF
};

// The pair whose code line starts `offset` bytes into in.buffered(), for
// the passes that look ahead without moving the read position. False when
// its two lines are not whole there yet (see LineReader::line_at()); after
// in.read_more() the same offset may be asked again. A three-wide code
// line ended by CR LF, most of them, is read without a search for its end.
// Inlined: the conversion calls it once per pair of every text entity.
__attribute__((always_inline)) inline bool pair_at(const LineReader& in, std::size_t offset, BufferedPair* pair) {
  const std::string_view block = in.buffered();
  const char* code_line = block.data() + offset;
  std::size_t value_at, code_size;
  int code;
  if (block.size() - offset >= 5 && code_line[3] == '\r' && code_line[4] == '\n' &&
      (code = three_wide_code(code_line)) >= 0) {
    value_at = offset + 5;
    code_size = 3;
  } else {
    std::string_view line;
    if (!in.line_at(offset, &line, &value_at)) return false;
    code = code_of(line);
    code_size = line.size();
  }
  if (!in.line_at(value_at, &pair->value, &pair->next)) return false;
  pair->code = code;
  pair->value_at = value_at;
  // Each line end takes two bytes only when it is CR LF.
  pair->crlf = pair->next - offset == code_size + pair->value.size() + 4;
  return true;
}

// Pairs at a LineReader's read position, which is the start of a code line
// (or of the drawing), taken one line at a time: first the code line
// (peek_code(), read_code()), then its value, whole, cut to the line cap,
// or in pieces. A line longer than the cap is looked at by its first `cap`
// bytes and read past without being held: a code line is then no code (no
// program writes one so long), a value is handed out cut.
class PairReader {
 public:
  static constexpr std::size_t kNoCap = static_cast<std::size_t>(-1);

  // `in`, and `head` when given, must outlive the reader. With `head`, the
  // lines go through it, so that it watches for the end of the head (see
  // HeadReader) as they are read; without, they are the entities' own.
  explicit PairReader(LineReader& in, HeadReader* head = nullptr, std::size_t cap = kNoCap)
      : in_(in), head_(head), cap_(cap) {}

  // True when no line remains (see LineReader::at_end()).
  bool at_end() { return in_.at_end(); }

  // The code of the code line at the read position, which stays there:
  // its bytes are in code_line() until the reader next moves. Fails, with
  // `what` said of the end, when the input is at its end.
  Status peek_code(std::string_view what, int* code);

  // Reads the code line at the read position and gives its code; its bytes
  // are in code_line() until the next read. Fails as peek_code() does.
  Status read_code(std::string_view what, int* code);
  std::string_view code_line() const { return code_line_; }
  // Whether the line read last was longer than the cap, and cut.
  bool line_cut() const { return line_cut_; }

  // Reads the value line after the code line read last, cut to the cap; the
  // view stays valid until the next read. A code line at the very end of
  // the input has no value: that is the end-of-input failure, with `what`
  // said of it.
  Status read_value(std::string_view what, std::string_view* value);

  // The same without holding the value: hands its bytes to `piece` as
  // they come (see LineReader::pass_line()).
  Status pass_value(std::string_view what, const std::function<void(std::string_view bytes, bool last)>& piece);

  // The number of the line read last, counting from 1.
  std::size_t line_number() const { return in_.line_number(); }

 private:
  Status read_line(std::string_view* line);

  LineReader& in_;
  HeadReader* head_;
  const std::size_t cap_;
  std::string_view code_line_;
  bool line_cut_ = false;
};

}  // namespace dumol

#endif  // DUMOL_DXF_GROUP_PAIRS_H_
