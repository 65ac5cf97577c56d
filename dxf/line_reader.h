// Reads a drawing file one text line at a time.
//
// A line ends at CR LF, at a lone CR or at a lone LF; the line end is not
// part of the line. (Files from Windows use CR LF, old Macintosh files a lone
// CR, and files from Linux and most CAD libraries a lone LF.) The last line
// needs no line end. Bytes are handed out exactly as stored: nothing is
// trimmed, folded or re-encoded, so NUL bytes and any code page pass through.
//
// The reader works through one large buffer and allocates nothing per line;
// the buffer grows only for a line, or a look-ahead (see read_more()),
// longer than itself. A line longer than 256 MB is refused as a read
// error: no drawing has one.
#ifndef DUMOL_DXF_LINE_READER_H_
#define DUMOL_DXF_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/byte_io.h"
#include "platform/status.h"

namespace dumol {

// The first CR or LF in [p, end), or `end` when there is none. Lines are
// short and this runs once per line, so where the processor has SSE2 it
// looks at 16 bytes at a time: one step for most lines of a drawing.
inline const char* find_line_end(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; end - p >= 16; p += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    int hits = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    if (hits != 0) return p + __builtin_ctz(static_cast<unsigned>(hits));
  }
#endif
  while (p < end && *p != '\r' && *p != '\n') ++p;
  return p;
}

// What count_lines() found.
struct LineCount {
  std::size_t lines = 0;
  bool crlf_only = true;  // every line end is CR LF
};

// Counts the line ends (CR LF, a lone CR, a lone LF) in `bytes`, which start
// at the start of a line and end after a line end or at the end of the
// input, never between the CR and LF of one line end. 32 bytes at a
// time for CR LF lines, the common case.
LineCount count_lines(std::string_view bytes);

// Helpers for passes over a block of the reader's buffered() bytes: whole
// lines from offset 0 on, perhaps followed by an unfinished one.

inline bool is_line_end(char c) { return c == '\r' || c == '\n'; }

// Where the whole lines at the start of `block` end while more input may
// follow: after the last line end, where a CR at the very end does not
// count (it may be the first half of CR LF).
std::size_t whole_lines_end(std::string_view block);

// A line's place in a block.
struct LineSpan {
  std::size_t start = 0;
  std::size_t size = 0;
};

// The line that ends right before `pos`, which is the start of a line (and
// so after a line end) or the end of the input after a last line without
// one; `pos` is greater than 0.
LineSpan line_before(std::string_view block, std::size_t pos);

// The offset of the next line in block[*from, to) that equals `text` and
// has a line before it, or npos; `to` is a line start or the end of the
// input. Looks for `rare`, a byte of `text` that is rare in drawings, and
// moves `*from` after it, so that the next call goes on from there.
std::size_t find_line(std::string_view block, std::size_t* from, std::size_t to, std::string_view text, char rare);

// Texts for find_any_line(): at most kMax, each holding the byte `rare`.
class LineTexts {
 public:
  static constexpr std::size_t kMax = 4;
  explicit LineTexts(char rare) : rare_(rare) {}
  void add(std::string_view text) {
    texts_[count_] = text;
    rare_at_[count_] = text.find(rare_);
    ++count_;
  }

 private:
  friend std::size_t find_any_line(std::string_view block, std::size_t* from, std::size_t to, const LineTexts& texts,
                                   std::size_t* which);
  char rare_;
  std::size_t count_ = 0;
  std::string_view texts_[kMax];
  std::size_t rare_at_[kMax] = {};  // where `rare` first stands in each text
};

// find_line() for the first line that equals any of `texts`; `*which` is
// then the index, in the order they were added, of the one it equals.
std::size_t find_any_line(std::string_view block, std::size_t* from, std::size_t to, const LineTexts& texts,
                          std::size_t* which);

class LineReader {
 public:
  // 256 KB: read() and the searches in the buffer stay within the
  // processor's second-level cache, and a small file touches few pages.
  static constexpr std::size_t kDefaultBufferSize = 1 << 18;

  // A reader over `source`; `name` is the file name used in messages.
  // `buffer_size` is the size the buffer starts with (at least one byte): the
  // default suits files of any size; tiny ones let tests and fuzzing reach
  // the buffer's edges with short inputs.
  LineReader(std::unique_ptr<ByteSource> source, std::string name, std::size_t buffer_size = kDefaultBufferSize);
  LineReader(const LineReader&) = delete;
  LineReader& operator=(const LineReader&) = delete;

  // Opens the file `path`. On failure `*reader` is left empty and the
  // message names the file.
  static Status open(const std::string& path, std::unique_ptr<LineReader>* reader);

  // Stores the next line in `*line`. The view stays valid until the next
  // call of read_line() or at_end(). Reading when at end is the
  // end-of-input failure, whose message names the file and the line number;
  // a failed read of the file is reported as such.
  Status read_line(std::string_view* line) {
    // The usual case, a whole line in the buffer, is decided here without a call.
    std::size_t next = 0;
    if (!line_at(0, line, &next)) return read_line_at_buffer_end(line);
    skip(next, 1);
    return Status();
  }

  // read_line() for a reader that needs no more than `cap` bytes of a line
  // (at least 1): a longer line is handed out cut to its first `cap` bytes,
  // with `*cut` true, and the rest is read past without being held, so
  // that the buffer stays near `cap` bytes whatever the line's length.
  Status read_line_cut(std::size_t cap, std::string_view* line, bool* cut) {
    std::size_t next = 0;
    if (line_at(0, line, &next) && line->size() <= cap) {
      *cut = false;
      skip(next, 1);
      return Status();
    }
    return read_long_line_cut(cap, line, cut);
  }

  // True when no byte remains to be read. May read ahead; a read error makes
  // it false, and the next read_line() reports the error.
  bool at_end();

  // The number of the line last handed out, counting from 1 (0 before the
  // first read).
  std::size_t line_number() const { return line_number_; }
  const std::string& name() const { return name_; }

  // Access to the buffer, for passes that look ahead over many lines or
  // copy them whole. Offsets count from the read position.

  // The bytes read from the input and not yet handed out or skipped.
  std::string_view buffered() const { return std::string_view(buffer_.data() + begin_, end_ - begin_); }

  // The refill step of the passes over buffered(): reads more input after
  // its bytes, which stay (offsets into it stay valid, views do not); the
  // buffer grows when they fill it. Fails on a read error, which the next
  // read_line() reports too; at the end of the input it succeeds and reads
  // nothing, and input_ended() is then true.
  Status read_more() {
    fill();
    return error_;
  }
  // True when the whole input has been read: nothing follows buffered().
  bool input_ended() const { return source_done_; }

  // The line starting `offset` bytes into buffered(): stores it in `*line`
  // and the offset after its line end in `*next`. False when there is no
  // whole line there yet: its end, or the byte after a CR (which may be
  // the first half of CR LF), has not been read, or nothing is left.
  bool line_at(std::size_t offset, std::string_view* line, std::size_t* next) const {
    const char* begin = buffer_.data() + begin_ + offset;
    const char* end = buffer_.data() + end_;
    if (begin >= end) return false;
    const char* stop = find_line_end(begin, end);
    std::size_t length = static_cast<std::size_t>(stop - begin);
    std::size_t after = offset + length + 1;
    if (stop == end || (*stop == '\r' && stop + 1 == end)) {
      // No line end read yet, or a CR that may be the first half of CR LF:
      // enough only at the end of the input, where the last line needs no
      // line end.
      if (!source_done_) return false;
      if (stop == end) --after;
    } else if (stop[0] == '\r' && stop[1] == '\n') {
      ++after;
    }
    *line = std::string_view(begin, length);
    *next = after;
    return true;
  }

  // Moves the read position `bytes` bytes forward over `lines` whole lines
  // at the start of buffered().
  void skip(std::size_t bytes, std::size_t lines) {
    begin_ += bytes;
    position_ += bytes;
    line_number_ += lines;
  }

  // The read position's offset in the input.
  std::uint64_t position() const { return position_; }

  // Reads the line at the read position without holding it whole: hands
  // its bytes to `piece` (when not empty) as they come, the last of them
  // with `last` true, and moves the read position after it. Fails as
  // read_line() does.
  Status pass_line(const std::function<void(std::string_view bytes, bool last)>& piece);

  // Moves the read position forward to `position` of the input, reading
  // and dropping the bytes up to it; line_number() does not count their
  // lines. Fails when the input ends first.
  Status skip_to(std::uint64_t position);

 private:
  // Reads more bytes after the unread ones, moving them to the buffer's
  // start first and growing the buffer when they fill it. Returns false at
  // the end of the input or on a read error (kept in error_).
  bool fill();
  // read_line() for a line whose end, or the byte after it, is not in the
  // buffer yet.
  Status read_line_at_buffer_end(std::string_view* line);
  // read_line_cut() for a line that is longer than `cap` or not whole in
  // the buffer yet.
  Status read_long_line_cut(std::size_t cap, std::string_view* line, bool* cut);

  std::unique_ptr<ByteSource> source_;
  std::string name_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;  // first unread byte
  std::size_t end_ = 0;    // one past the last byte read from the source
  bool source_done_ = false;
  Status error_;
  std::size_t line_number_ = 0;
  std::uint64_t position_ = 0;  // of begin_ in the input
  std::string cut_line_;        // the part kept of the line read_line_cut() cut last
};

// The end-of-input failure: "<file> の <n> 行目の後でファイルが終わっています。<what>"
Status end_of_input(const LineReader& reader, std::string_view what);

}  // namespace dumol

#endif  // DUMOL_DXF_LINE_READER_H_
