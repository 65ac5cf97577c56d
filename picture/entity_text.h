// The text entities (TEXT, ATTRIB, MTEXT) as the picture shows them: the
// fields that place each, where they place it, and the text of its value
// with the format's control codes turned into what they stand for.
#ifndef DUMOL_PICTURE_ENTITY_TEXT_H_
#define DUMOL_PICTURE_ENTITY_TEXT_H_

#include <string>
#include <string_view>

#include "picture/entity_data.h"
#include "picture/mtext_content.h"
#include "picture/plane.h"
#include "picture/text_place.h"
#include "platform/code_page.h"

namespace dumol {

// The fields of a text entity (TEXT, ATTRIB or MTEXT) that place it, read
// from its own groups: the groups behind its group 101 belong to an
// embedded object (an MTEXT's columns, an attribute's MTEXT) and mean other
// things; an MTEXT takes its insertion point, direction and reference
// width from its embedded columns only when its own groups lack them.
struct TextFields {
  Vec2 insert;        // 10, 20
  Vec2 align;         // 11, 21 (TEXT and ATTRIB)
  bool has_align = false;
  double height = 0;  // 40
  // Degrees counter-clockwise from +X. TEXT and ATTRIB: 50. MTEXT: the
  // angle of its direction in plan view, from its direction vector
  // (11/21/31, world coordinates) or else from 50 (degrees, in the plane of
  // its extrusion).
  double rotation = 0;
  double width_factor = 1; // 41 (TEXT and ATTRIB)
  int halign = 0;     // 72
  int valign = 0;     // 73, an attribute's 74
  int attachment = 0; // an MTEXT's 71, 1 to 9; 0 for TEXT and ATTRIB
  bool backward = false;     // 71 & 2 (TEXT and ATTRIB): mirrored in X
  // 71 & 4 (TEXT and ATTRIB): mirrored in Y; an MTEXT whose extrusion
  // points down is seen from behind, mirrored the same way.
  bool upside_down = false;
  bool vertical = false;     // an MTEXT's 72 = 3: drawn top to bottom
  double reference_width = 0;  // an MTEXT's 41: its lines wrap at this width; 0 for none
  // The height most of an MTEXT's characters are drawn at, over `height`:
  // its inline heights ("\H2.5;", "\H0.875x;"); 1 for TEXT and ATTRIB.
  double content_scale = 1;
  // Which of the values a conversion rewrites as numbers the entity's own
  // groups hold (10, 20, 11, 21, 40): a value it lacks is not written, so
  // it is no value the conversion could fail to write.
  struct Held {
    bool x = false, y = false, align_x = false, align_y = false, height = false;
  } held;

  // The fields of `entity`; `page` (none: the bytes as they are) decodes an
  // MTEXT's content for its inline heights.
  static TextFields of(const RawEntity& entity, CodePage* page);
};

// Where a text with `fields` stands once `to_world` maps its own
// coordinates: TEXT and ATTRIB at the insertion point for left/baseline
// text, the alignment point for other justifications, and for aligned and
// fit text both (the text stretched between them); MTEXT at its insertion
// point, aligned by its attachment. Backward text runs against its
// direction with mirrored glyphs (fit text from the alignment point back to
// the insertion point), upside-down text hangs below its baseline, as CAD
// programs draw them. The height is that of the content (content_scale).
TextPlace place_text(const TextFields& fields, const Affine& to_world);

// The map from the coordinates of a text entity to the plan: the object
// coordinate system of TEXT and ATTRIB; none for MTEXT, whose points are
// world coordinates.
Affine text_to_plan(const RawEntity& entity);

// The text of `entity` with `fields` as drawn, its value decoded by `page`
// (none: the bytes as they are): plain_text() of a TEXT or ATTRIB value,
// mtext_content() of an MTEXT's.
std::string drawn_text(const RawEntity& entity, const TextFields& fields, CodePage* page);

}  // namespace dumol

#endif  // DUMOL_PICTURE_ENTITY_TEXT_H_
