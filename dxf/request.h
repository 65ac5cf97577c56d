// A conversion request and what a conversion did: the types that the
// conversion, the request checks and both front ends share.
#ifndef DUMOL_DXF_REQUEST_H_
#define DUMOL_DXF_REQUEST_H_

#include <cstddef>
#include <string>
#include <vector>

#include "dxf/entity_types.h"
#include "dxf/text_choice.h"
#include "platform/user_locale.h"

namespace dumol {

// One conversion request.
struct TrnParam {
  std::string Input;   // path of the input drawing
  std::string Oname;   // path of the output drawing; never the input file
  std::string Layer;   // the chosen layer (UTF-8); empty means every layer
  double MoveX = 0;    // added to X of the insertion and alignment points
  double MoveY = 0;    // added to Y of the same
  double StrH = 1;     // the height value
  bool FixSize = false;  // true: the height becomes StrH; false: it is multiplied by StrH
};

// Whether `param` leaves every text where it is and as large as it is: a
// move of 0, 0 and a height factor of 1.
inline bool moves_nothing(const TrnParam& param) {
  return param.MoveX == 0 && param.MoveY == 0 && !param.FixSize && param.StrH == 1;
}

// One replacement of what texts say: every occurrence of `find` (UTF-8),
// literal text or, when `regex`, an ICU regular expression, becomes
// `replacement` (with "$1"-style groups when `regex`). An empty `find`
// replaces nothing.
struct TextReplacement {
  std::string find;
  std::string replacement;
  bool regex = false;
};

struct ConversionOptions {
  StampClock stamp_clock;
  // The code page of the drawing's names; empty means the one its header
  // declares (see HeaderCodePage).
  std::string encoding;
  // The kinds of text entity to change; the others are copied as they are.
  EntityTypes entity_types;
  // Whether a replaced output is kept as its backup_name() (see
  // platform/output_file.h).
  bool keep_backup = false;
  // Of the entities of entity_types, the ones in an area or picked (see
  // TextChoice); empty: all.
  TextChoice choice = TextChoice();
  // Made, in order, on the content of the chosen entities (see
  // dxf/content_edit.h); empty: the content stays as it is.
  std::vector<TextReplacement> replacements = {};
};

// What a conversion did. Entities of a type that was not chosen are not
// counted.
struct ConversionCounts {
  std::size_t text_total = 0;    // TEXT entities after "ENTITIES"
  std::size_t text_changed = 0;  // of those, the ones on the chosen layer
  std::size_t mtext_total = 0;
  std::size_t mtext_changed = 0;
  std::size_t attrib_total = 0;
  std::size_t attrib_changed = 0;
  // False for a drawing that ends with 0 / EOF before any entity section
  // (a block library, a template): it was copied with no entity looked at.
  bool entities_found = true;
  // The backup that holds the output this conversion replaced, or empty
  // (see ConversionOptions::keep_backup).
  std::string backup;
  // The picks of the request's choice that name no text entity of the
  // chosen kinds, as PickTally::missing() writes them.
  std::vector<std::string> picks_missing;
  // Of the chosen entities, when the request replaces text: the ones
  // whose content changed, and the occurrences replaced in them.
  bool replacing = false;
  std::size_t content_changed = 0;
  std::size_t occurrences = 0;

  std::size_t total(EntityType type) const { return pick(type, text_total, mtext_total, attrib_total); }
  std::size_t changed(EntityType type) const { return pick(type, text_changed, mtext_changed, attrib_changed); }
  // Counts `entities` more changed entities of `type`, already counted
  // among its total.
  void add_changed(EntityType type, std::size_t entities = 1) {
    pick(type, text_changed, mtext_changed, attrib_changed) += entities;
  }
  // Counts `entities` more entities of `type`.
  void add(EntityType type, bool were_changed, std::size_t entities = 1) {
    pick(type, text_total, mtext_total, attrib_total) += entities;
    if (were_changed) pick(type, text_changed, mtext_changed, attrib_changed) += entities;
  }

 private:
  // The one of three counters that belongs to `type` (const or not).
  template <typename Count>
  static Count& pick(EntityType type, Count& text, Count& mtext, Count& attrib) {
    return type == EntityType::kMtext ? mtext : type == EntityType::kAttrib ? attrib : text;
  }
};

}  // namespace dumol

#endif  // DUMOL_DXF_REQUEST_H_
