/*
 * Finds the next entity or drawing-end start by searching for its name line and accepting it only
 * when the line before is a group code 0.
 */
#include "dxf/entity_search.h"

namespace dumol {

std::size_t find_start(std::string_view block, std::size_t* from, std::size_t to, const LineTexts& names,
                      std::size_t* which) {
  std::size_t name;
  // find_any_line() moves *from past each match, so a name that is a value, such as a text whose
  // string is "TEXT", is passed over and the search goes on.
  while ((name = find_any_line(block, from, to, names, which)) != std::string_view::npos) {
    LineSpan code = line_before(block, name);
    if (code_of(block.substr(code.start, code.size)) == kGroupEntityStart) return code.start;
  }
  return std::string_view::npos;
}

}  // namespace dumol
