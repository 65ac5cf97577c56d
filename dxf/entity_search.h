// Where the conversion stops in the reader's buffer: the starts of the
// chosen text entities and of the drawing's end, found by a search for
// their names rather than pair by pair.
#ifndef DUMOL_DXF_ENTITY_SEARCH_H_
#define DUMOL_DXF_ENTITY_SEARCH_H_

#include <cstddef>
#include <string_view>

#include "dxf/dxf_format.h"
#include "dxf/entity_types.h"
#include "dxf/group_pairs.h"
#include "dxf/line_reader.h"

namespace dumol {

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
