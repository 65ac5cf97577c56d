// What a conversion request would do to the text entities (TEXT, MTEXT,
// ATTRIB) of a drawing read for the preview: which are changed and where
// they go. Decided by TextEdit, the conversion's own rule, on the values
// kept from the one reading of the file, so a new request or a new choice
// of entity types is answered without reading it again.
#ifndef DUMOL_PICTURE_TEXT_PLAN_H_
#define DUMOL_PICTURE_TEXT_PLAN_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "dxf/entity_types.h"
#include "dxf/request.h"
#include "dxf/text_choice.h"
#include "picture/drawing_geometry.h"
#include "platform/status.h"

namespace dumol {

struct TextPlan {
  // Per entry of DrawingGeometry::texts: whether the request changes it, and
  // for a changed one its fields and place after the conversion (the
  // entries of the others are not to be read).
  std::vector<std::uint8_t> changed;
  std::vector<TextFields> fields;
  std::vector<TextPlace> moved;
  // Per entry, of a changed entity whose content the request's replacements
  // change: 1, and its text as drawn before and after the conversion (see
  // drawn_text()); else 0 and the entries are not to be read.
  std::vector<std::uint8_t> replaced;
  std::vector<std::string> original_text;
  std::vector<std::string> replaced_text;
  // The types and the choice the plan was made for, and the counts the
  // conversion would report (of those types only). The totals are exact; a
  // changed count is exact when no entity of its type is in `uncounted`,
  // else at least it: without a choice, `uncounted` is
  // DrawingGeometry::uncounted; with one, it also holds the entities beyond
  // the ones the geometry keeps, whose places are not known. The picks met
  // are looked for among the kept entities.
  EntityTypes types;
  TextChoice choice;
  ConversionCounts counts;
  ConversionCounts uncounted;
  // The place (1 for the first, as --handles counts them) of the first
  // kept text entity of the chosen types whose values the conversion could
  // not write as numbers, so that it refuses the request; 0 when none.
  std::size_t unwritable = 0;
};

// Plans `param` and `replacements` on the entities of `types` that
// `choice` chooses in `geometry` into `*plan`, reusing its memory;
// `encoding` as in ConversionOptions. Fails on an unknown `encoding` and on
// a pattern that does not compile, leaving `*plan` as it was, and with
// the conversion's message on a replaced text the code page cannot write
// (the plan is then made up to it).
Status plan_text_changes(const DrawingGeometry& geometry, const TrnParam& param, EntityTypes types,
                         const std::string& encoding, TextPlan* plan, const TextChoice& choice = TextChoice(),
                         const std::vector<TextReplacement>& replacements = {});

// What a choice decides on for `geometry.texts[index]` (see TextMarks).
TextMarks text_marks(const DrawingGeometry& geometry, std::size_t index);

// Where the texts a plan changes are to be seen.
struct ChangesSeen {
  // For each picture of the geometry (DrawingGeometry::picture()), the
  // changed texts that stand in it, drawn or not.
  std::vector<std::size_t> by_picture;
  // Those of them on a layer that is off or frozen, which are not drawn.
  std::size_t on_hidden_layers = 0;
};

ChangesSeen count_changes_seen(const DrawingGeometry& geometry, const TextPlan& plan);

// A layer of the drawing's table and the text entities of each kind on it:
// what a request of just that layer would change (ConversionCounts::changed),
// by the same rule as the plan.
struct LayerTexts {
  std::string name;  // decoded, as the layer list shows it (see LayerMatch)
  std::uint32_t rgb = 0xFFFFFF;
  bool off = false;
  bool frozen = false;
  // A changed count is at least its number when the drawing has entities
  // of its type in `uncounted` (see DrawingGeometry::uncounted).
  ConversionCounts counts;
  ConversionCounts uncounted;
};

// The layers of `geometry`'s table, in file order, each with its counts of
// every kind of text entity; `encoding` as in ConversionOptions. Fails only
// on an unknown `encoding`.
Status count_texts_by_layer(const DrawingGeometry& geometry, const std::string& encoding,
                            std::vector<LayerTexts>* layers);

// The layer of the text entity `entity` of `geometry` (an entry of
// DrawingGeometry::texts), decoded as the layer list shows it: its first
// layer group's. Empty on an unknown `encoding`.
std::string text_layer_name(const DrawingGeometry& geometry, std::size_t entity, const std::string& encoding);

// Whether the layer table of `geometry` declares the layer `chosen` (as
// LayerMatch takes it: empty, every layer, is declared), or may declare it
// (a layer table not kept whole); false on an unknown `encoding`.
bool declares_layer(const DrawingGeometry& geometry, const std::string& chosen, const std::string& encoding);

}  // namespace dumol

#endif  // DUMOL_PICTURE_TEXT_PLAN_H_
