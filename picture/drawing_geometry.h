// Reads the picture of a drawing for the preview: its model space and the
// paper space behind "ENTITIES" of each layout as display lists, and the
// text entities (TEXT, MTEXT, ATTRIB) a conversion request may change,
// with the values the request edits kept as read so that another request
// needs no second reading of the file.
//
// The reading streams through the file once and takes bounded memory
// whatever the file's size: the display list has a budget (it is thinned out
// beyond it), blocks have one, and block references stop after a number of
// inserted entities. A broken or cut-off drawing is read as far as it goes;
// what could not be shown is said in notes, not as a failure.
#ifndef DUMOL_PICTURE_DRAWING_GEOMETRY_H_
#define DUMOL_PICTURE_DRAWING_GEOMETRY_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/entity_types.h"
#include "dxf/header_code_page.h"
#include "dxf/line_reader.h"
#include "dxf/request.h"
#include "picture/display_list.h"
#include "picture/entity_painter.h"
#include "picture/entity_text.h"
#include "picture/plane.h"
#include "platform/code_page.h"
#include "platform/status.h"

namespace dumol {

// A text entity of one of the kinds a conversion may change, behind the
// line "ENTITIES" (the ones a conversion looks at), as read.
struct TextEntity {
  EntityType type = EntityType::kText;
  TextFields fields;
  Affine to_world;          // its own coordinates in plan view (see text_to_plan())
  // Index into DrawingGeometry::text_layers, or kUncountedLayers.
  std::uint32_t layers = 0;
  // What a request's choice decides on (see TextMarks, as TextMarkReader
  // reads them): its handle, its insertion point before any move, whether it
  // is in paper space, and its layout's name as an index into
  // DrawingGeometry::text_layout_names.
  std::uint64_t handle = 0;
  Vec2 mark_point;
  bool paper_space = false;
  std::uint32_t layout = 0;
  // The picture it stands in (see DrawingGeometry::picture()): 0 for the
  // model space, kNoPicture in a layout beyond kMaxLayouts or in a block.
  std::uint32_t picture = 0;
  bool drawn = false;       // in its picture, on a layer that is shown, not invisible
  // Its text as written (RawEntity::text): what a request's replacements
  // work on.
  std::string content;
  bool hidden_layer = false;  // on a layer that is off or frozen
};

constexpr std::uint32_t kNoPicture = 0xFFFFFFFF;

// The paper space of a layout, as far as it stands behind "ENTITIES" (the
// active layout's; see entity_layout.h): what a conversion may change there.
struct LayoutPicture {
  // The layout's name, decoded (see CodePage::decode()): what a TextArea of
  // this layout names.
  std::string name;
  DisplayList list;
};

// The value lines of the layer groups of one text entity, each followed by
// '\n' (nearly always one), with its type and how many entities of that type
// had just these lines.
struct TextLayers {
  EntityType type = EntityType::kText;
  std::string lines;
  std::size_t entities = 0;
};

// An entry of the drawing's layer table, as read: its name undecoded, its
// colour, and whether it is off (a negative colour number) or frozen.
struct DeclaredLayer {
  std::string name;
  std::uint32_t rgb = 0xFFFFFF;
  bool off = false;
  bool frozen = false;
};

// TextEntity::layers of an entity counted in DrawingGeometry::uncounted.
constexpr std::uint32_t kUncountedLayers = UINT32_MAX;

struct DrawingGeometry {
  // The model space.
  DisplayList list;
  // The layouts with entities behind "ENTITIES", in the order of their
  // first one, at most kMaxLayouts (a note says when there are more); their
  // lists share the model space's budget.
  std::vector<LayoutPicture> layouts;
  // The text entities of every kind a conversion may change, behind
  // "ENTITIES" in file order, as many as GeometryOptions::text_budget
  // holds (a note says when there are more).
  std::vector<TextEntity> texts;
  // The layer lines of those entities, all of them, kept or not in `texts`,
  // as long as GeometryOptions::layer_budget holds them: the counts of a
  // request come from these.
  std::vector<TextLayers> text_layers;
  // In its totals, the text entities of each kind whose layer lines are
  // not in text_layers (the budget was used up, or a layer line was longer
  // than a line the picture keeps): whether a request changes them is not
  // known, so the changed counts are exact only when these are 0. A note
  // says when there are any.
  ConversionCounts uncounted;
  // The names of the layouts (group 410) of the entities in `texts`, each
  // once, in their budget; the first is empty, the name of an entity
  // without one.
  std::vector<std::string> text_layout_names{std::string()};
  // The layer table's entries in file order, as many as the layer budget
  // holds after text_layers' share; `layers_left_out` more were not kept
  // (a note says so).
  std::vector<DeclaredLayer> declared_layers;
  std::size_t layers_left_out = 0;
  // The header as seen up to "ENTITIES", for the drawing's code page.
  HeaderCodePage header;
  // What could not be read or shown (see messages.h), each once.
  std::vector<std::string> notes;

  // The text entities of every kind, counted or not.
  std::size_t text_entities() const;

  // The pictures: 0 is the model space, i > 0 the layout layouts[i - 1].
  std::size_t pictures() const { return 1 + layouts.size(); }
  const DisplayList& picture(std::size_t i) const { return i == 0 ? list : layouts[i - 1].list; }
  // The name of picture `i`: kModelLayout for the model space.
  std::string_view picture_name(std::size_t i) const;
};

// Layouts behind "ENTITIES" drawn at most: CAD programs write one there.
constexpr std::size_t kMaxLayouts = 16;

struct GeometryOptions {
  // The code page of the drawing's text; empty means the one its header
  // declares.
  std::string encoding;
  std::size_t list_budget = DisplayList::kDefaultBudget;
  // Entities that block references may draw at most (see PaintContext).
  std::size_t insert_work = kInsertWork;
  // Bytes that DrawingGeometry::texts (the room its list holds) and
  // text_layout_names may take (about 900,000 entities by default), and that text_layers and declared_layers may take together,
  // each layer line and name counted with its bookkeeping.
  std::size_t text_budget = kDefaultTextBudget;
  std::size_t layer_budget = kDefaultLayerBudget;
  static constexpr std::size_t kDefaultTextBudget = std::size_t{128} << 20;
  static constexpr std::size_t kDefaultLayerBudget = std::size_t{32} << 20;
  // Called now and then with the number of bytes read so far; returning
  // false abandons the reading, which then fails with kMsgAbandoned (see
  // messages.h).
  std::function<bool(std::uint64_t)> progress;
};

// Reads the drawing `path` into `*geometry`. Fails only when the file cannot
// be opened or read, is a binary drawing, or the reading is abandoned.
Status read_drawing_geometry(const std::string& path, const GeometryOptions& options, DrawingGeometry* geometry);

// The same on a stream.
Status read_geometry(LineReader& in, const GeometryOptions& options, DrawingGeometry* geometry);

}  // namespace dumol

#endif  // DUMOL_PICTURE_DRAWING_GEOMETRY_H_
