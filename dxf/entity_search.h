// Where the conversion stops in the reader's buffer: the code lines it
// reads without a call, and the starts of the chosen text entities and of
// the drawing's end, found by a search for their names rather than line by
// line.
#ifndef DUMOL_DXF_ENTITY_SEARCH_H_
#define DUMOL_DXF_ENTITY_SEARCH_H_

#include <cstddef>
#include <string_view>

#include "dxf/dxf_format.h"
#include "dxf/entity_types.h"
#include "dxf/line_reader.h"
#include "platform/ascii.h"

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

// The code of the line at `offset` of `block` when it is three wide and
// ends in CR LF, as most code lines are, else -1; `*next` is then where
// the line after it starts. No search for the line end is needed.
inline int crlf_code_at(std::string_view block, std::size_t offset, std::size_t* next) {
  if (block.size() - offset < 5 || block[offset + 3] != '\r' || block[offset + 4] != '\n') return -1;
  *next = offset + 5;
  return three_wide_code(block.data() + offset);
}

// The next start of an entity or of the drawing's end, the pair of group
// code 0 and a name: the next line of `names` in block[*from, to) with a
// line of group code 0 before it (see find_any_line(), which sets
// `*which`). Gives the offset of that code line, or npos. Whether the
// code line is one, and not a value line, is for the caller to decide.
std::size_t find_start(std::string_view block, std::size_t* from, std::size_t to, const LineTexts& names,
                      std::size_t* which);

// The pair 0 / EOF ends the drawing; DOS-era programs put a line holding
// the byte 0x1A after it, some files blank or stray lines. It is found like
// the entities' starts (see find_start()).
class DrawingEndSearch {
 public:
  // 'O' is the rarest letter of "EOF" in a drawing ('F' is in every other handle).
  DrawingEndSearch() : names_('O') { names_.add("EOF"); }

  std::size_t find(std::string_view block, std::size_t* from, std::size_t to) const {
    std::size_t which = 0;
    return find_start(block, from, to, names_, &which);
  }

 private:
  LineTexts names_;
};

// Finds the starts of the entities of some types: their type's name on a
// line after one of group code 0.
class EntityStartSearch {
 public:
  // 'X' is the rarest letter of "TEXT" and "MTEXT" in a drawing; 'T' is
  // the one letter that they share with "ATTRIB".
  explicit EntityStartSearch(EntityTypes types) : names_(types.has(EntityType::kAttrib) ? 'T' : 'X') {
    for (EntityType type : kEntityTypes) {
      if (!types.has(type)) continue;
      types_[count_++] = type;
      names_.add(entity_type_name(type));
    }
  }

  // The next start in block[*from, to) (see find_start()): gives the
  // offset of its code line, and its type in `*type`, or std::string_view::npos.
  std::size_t find(std::string_view block, std::size_t* from, std::size_t to, EntityType* type) const {
    std::size_t which = 0;
    std::size_t start = find_start(block, from, to, names_, &which);
    if (start != std::string_view::npos) *type = types_[which];
    return start;
  }

 private:
  LineTexts names_;
  EntityType types_[LineTexts::kMax] = {};
  std::size_t count_ = 0;
};

}  // namespace dumol

#endif  // DUMOL_DXF_ENTITY_SEARCH_H_
