/*
 * Maps entity types to the names a drawing writes, and converts a comma-separated list of names to
 * a type set and back.
 */
#include "dxf/entity_types.h"

#include "dxf/messages.h"
#include "platform/ascii.h"

namespace dumol {

std::string_view entity_type_name(EntityType type) {
  switch (type) {
    case EntityType::kMtext:
      return "MTEXT";
    case EntityType::kAttrib:
      return "ATTRIB";
    case EntityType::kText:
      // TEXT falls through to the return after the switch, so every path gives a name.
      break;
  }
  return "TEXT";
}

bool entity_type_of(std::string_view line, EntityType* type) {
  for (EntityType candidate : kEntityTypes) {
    // The comparison is exact: "text" or " TEXT" is no type here.
    if (line == entity_type_name(candidate)) {
      *type = candidate;
      return true;
    }
  }
  return false;
}

Status parse_entity_types(std::string_view list, EntityTypes* types) {
  // Starts from the empty set, not the TEXT-only default, so only the listed names are chosen.
  EntityTypes chosen = EntityTypes::none();
  for (;;) {
    std::size_t comma = list.find(',');
    // With no comma left, substr(0, npos) takes the rest; an empty item such as the one in
    // "TEXT,,MTEXT" fails as unknown.
    std::string_view name = trim_blanks(list.substr(0, comma), " ");
    bool known = false;
    for (EntityType type : kEntityTypes) {
      if (equals_in_ascii_capitals(name, entity_type_name(type))) {
        chosen.add(type);
        known = true;
      }
    }
    if (!known) return Status::error(msg_unknown_entity_type(name));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  *types = chosen;
  return Status();
}

std::string entity_types_text(EntityTypes types) {
  std::string text;
  for (EntityType type : kEntityTypes) {
    if (!types.has(type)) continue;
    // Commas go only between names; an empty set gives "".
    if (!text.empty()) text += ',';
    text += entity_type_name(type);
  }
  return text;
}

}  // namespace dumol
