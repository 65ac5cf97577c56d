// The text entities (TEXT, ATTRIB, MTEXT) as the picture shows them: the
// fields that place each, where they place it, and the text of its value
// with the format's control codes turned into what they stand for.
#ifndef DUMOL_PICTURE_ENTITY_TEXT_H_
#define DUMOL_PICTURE_ENTITY_TEXT_H_

#include <string>
#include <string_view>

#include "picture/entity_data.h"
#include "picture/plane.h"
#include "picture/text_place.h"

namespace dumol {

// The fields of a text entity (TEXT, ATTRIB or MTEXT) that place it.
struct TextFields {
  Vec2 insert;        // 10, 20
  Vec2 align;         // 11, 21 (TEXT and ATTRIB)
  bool has_align = false;
  double height = 0;  // 40
  double rotation = 0;     // 50, degrees; an MTEXT's from its direction 11/21 when it has one
  double width_factor = 1; // 41 (TEXT and ATTRIB)
  int halign = 0;     // 72
  int valign = 0;     // 73, an attribute's 74
  int attachment = 0; // an MTEXT's 71, 1 to 9; 0 for TEXT and ATTRIB
  bool backward = false;     // 71 & 2 (TEXT and ATTRIB): mirrored in X
  bool upside_down = false;  // 71 & 4 (TEXT and ATTRIB): mirrored in Y
  bool vertical = false;     // an MTEXT's 72 = 3: drawn top to bottom
  static TextFields of(const RawEntity& entity);
};

// Where a text with `fields` stands once `to_world` maps its own
// coordinates: TEXT and ATTRIB at the insertion point for left/baseline
// text, the alignment point for other justifications, and for aligned and
// fit text both (the text stretched between them); MTEXT at its insertion
// point, aligned by its attachment. Backward text runs against its
// direction with mirrored glyphs (fit text from the alignment point back to
// the insertion point), upside-down text hangs below its baseline, as CAD
// programs draw them.
TextPlace place_text(const TextFields& fields, const Affine& to_world);

// The map from the coordinates of a text entity to the plan: the object
// coordinate system of TEXT and ATTRIB; none for MTEXT, whose points are
// world coordinates.
Affine text_to_plan(const RawEntity& entity);

// The text of a TEXT value as shown: "%%d", "%%p", "%%c" become °, ±, ⌀,
// "%%%" a percent sign; "%%u" and "%%o" (underline, overline) are dropped.
std::string plain_text(std::string_view text);
// The text of an MTEXT value as shown: paragraphs ("\P") become line feeds,
// formatting codes and braces are dropped, "\S1^2;" stacks as "1/2".
std::string plain_mtext(std::string_view text);

}  // namespace dumol

#endif  // DUMOL_PICTURE_ENTITY_TEXT_H_
