// The kinds of text entity a conversion may change, and the choice of them
// that a request makes. TEXT alone is the default.
#ifndef DUMOL_DXF_ENTITY_TYPES_H_
#define DUMOL_DXF_ENTITY_TYPES_H_

#include <string>
#include <string_view>

#include "platform/status.h"

namespace dumol {

// In the order in which they are listed and counted.
enum class EntityType { kText, kMtext, kAttrib };
constexpr EntityType kEntityTypes[] = {EntityType::kText, EntityType::kMtext, EntityType::kAttrib};

// The type's name as a drawing writes it on the line after "  0":
// "TEXT", "MTEXT" or "ATTRIB".
std::string_view entity_type_name(EntityType type);

// Whether `line` is the name of one of the types exactly as a drawing writes
// it (see entity_type_name()), and then which in `*type`.
bool entity_type_of(std::string_view line, EntityType* type);

// A set of entity types; a small value, cheap to copy.
class EntityTypes {
 public:
  // TEXT alone.
  EntityTypes() = default;
  static EntityTypes none() { return EntityTypes(0); }

  bool has(EntityType type) const { return (bits_ & bit(type)) != 0; }
  void add(EntityType type) { bits_ |= bit(type); }
  bool empty() const { return bits_ == 0; }
  bool operator==(const EntityTypes& other) const { return bits_ == other.bits_; }
  bool operator!=(const EntityTypes& other) const { return bits_ != other.bits_; }

 private:
  explicit EntityTypes(unsigned bits) : bits_(bits) {}
  static unsigned bit(EntityType type) { return 1u << static_cast<unsigned>(type); }

  unsigned bits_ = 1u << static_cast<unsigned>(EntityType::kText);
};

// Reads a comma-separated list of type names such as "TEXT,MTEXT,ATTRIB"
// (capitals or small letters, blanks around a name allowed, a name given
// twice counted once). Fails, naming the first name that is none of the
// three as written (an empty list or item names the empty text), and leaves
// `*types` as it was.
Status parse_entity_types(std::string_view list, EntityTypes* types);

// The names of the types in `types`, in the order of kEntityTypes, joined
// with commas: what parse_entity_types() reads back.
std::string entity_types_text(EntityTypes types);

}  // namespace dumol

#endif  // DUMOL_DXF_ENTITY_TYPES_H_
