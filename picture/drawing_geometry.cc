#include "picture/drawing_geometry.h"

#include <algorithm>
#include <memory>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "dxf/dxf_format.h"
#include "dxf/entity_layout.h"
#include "dxf/group_pairs.h"
#include "dxf/layer_match.h"
#include "dxf/messages.h"
#include "dxf/numeric_text.h"
#include "dxf/text_choice.h"
#include "dxf/text_edit.h"
#include "dxf/text_marks.h"
#include "picture/drawing_colours.h"
#include "picture/messages.h"

namespace dumol {

namespace {

// Numbers kept of one entity at most; a polyline of more vertices is drawn
// as far as they go.
constexpr std::size_t kMaxEntityNumbers = std::size_t{1} << 22;
constexpr std::size_t kReserveEntityNumbersFrom = std::size_t{1} << 16;
constexpr std::size_t kMaxEntityText = std::size_t{1} << 20;
// The longest line the picture holds: of a longer one it keeps this many
// bytes and reads past the rest (a text is cut with a note, a layer line
// counts as unknown).
constexpr std::size_t kMaxLine = kMaxEntityText;
// What a map's entry costs beside its key and value.
constexpr std::size_t kEntryBytes = 64;
constexpr std::size_t kProgressEveryPairs = 1 << 16;
// The group of $LTSCALE's value.
constexpr int kGroupLinetypeScaleValue = 40;

class GeometryReader {
 public:
  GeometryReader(LineReader& in, const GeometryOptions& options, DrawingGeometry* geometry)
      : in_(in),
        options_(options),
        geometry_(geometry),
        tables_([this] { return code_page(); }),
        meter_(options.insert_work, [this] { return !options_.progress || options_.progress(bytes_); }),
        context_{tables_, geometry->list, [this] { return code_page(); }, meter_, {}, {}, {}, {}},
        painter_(context_, Affine{}),
        head_(in),
        pairs_(in, &head_, kMaxLine) {}

  Status run();

 private:
  enum class Section { kOther, kTables, kBlocks, kEntities };

  // The painter of one layout's paper space, into a list of its own.
  struct LayoutPainter {
    LayoutPainter(GeometryReader& reader, std::string name, std::string name_capitals, DisplayList empty)
        : key(std::move(name)),
          capitals(std::move(name_capitals)),
          list(std::move(empty)),
          context{reader.tables_, this->list, [&reader] { return reader.code_page(); }, reader.meter_, {}, {}, {}, {}},
          painter(context, Affine{}) {}
    std::string key;  // the layout's name as first met, empty for the active layout (no group 410)
    std::string capitals;  // its name_capitals(): "Layout1" and "LAYOUT1" are one layout
    DisplayList list;
    PaintContext context;
    EntityPainter painter;
  };

  Status read_code(int* code);
  Status read_value(std::string_view* value);
  Status line_read(Status status);
  void see_head_line(bool is_code);
  void take(int code, std::string_view value);
  void see_cut_number(int code, double value);
  void end_entity();
  void layer_entry();
  void keep_text_entity(EntityType type, std::uint32_t picture);
  bool room_for_text(std::size_t other_bytes);
  std::uint32_t text_layers_index(EntityType type);
  // The picture the entity read last stands in (see TextEntity::picture),
  // and its painter (null for kNoPicture).
  std::uint32_t picture_of_entity();
  EntityPainter* painter_of(std::uint32_t picture);
  bool abandoned() const;
  void finish_painting();
  void keep_layouts();
  CodePage* code_page();

  LineReader& in_;
  const GeometryOptions& options_;
  DrawingGeometry* geometry_;
  DrawingTables tables_;
  // One for the whole reading: the model space and every layout draw
  // within the same budget of work.
  WorkMeter meter_;
  PaintContext context_;
  EntityPainter painter_;

  HeadReader head_;
  PairReader pairs_;
  bool behind_marker_ = false;
  bool drawing_ended_ = false;  // the head held the pair 0 / EOF
  bool resync_ = false;  // the marker was a code line: the next line is a code line
  Section section_ = Section::kOther;
  DrawingTables::Block* block_ = nullptr;
  RawEntity entity_;
  // The points (10/20) of the entity beyond the numbers kept, in its own
  // coordinates: the extents take them in.
  Box cut_box_;
  double cut_x_ = 0;
  // Whether the last group 9 named $LTSCALE, whose value follows.
  bool linetype_scale_next_ = false;
  std::string layer_lines_;  // every group 8 of the entity, each followed by '\n'
  bool layer_cut_ = false;   // one of them was longer than kMaxLine
  bool line_cut_ = false;    // the line last read was
  // Of a text entity: its type, the part of it in hand (see group_role())
  // and the marks a choice decides on.
  bool is_text_ = false;
  EntityType text_type_ = EntityType::kText;
  TextPart text_part_ = TextPart::kText;
  TextMarkReader marks_;
  std::unordered_map<std::string, std::uint32_t> layout_index_;
  std::size_t layout_names_bytes_ = 0;  // of text_layout_names and layout_index_
  std::size_t contents_bytes_ = 0;      // of the texts' contents, beyond what a string holds in itself
  // The text budget is used up: the texts kept are the first ones, so that
  // their places stay the conversion's.
  bool texts_full_ = false;
  std::optional<std::string> layout_group_;  // the entity's group 410
  ActiveLayoutFinder active_layout_;
  std::vector<std::unique_ptr<LayoutPainter>> layout_painters_;
  bool too_many_layouts_ = false;
  std::unordered_map<std::string, std::uint32_t> layer_index_;
  std::size_t declared_bytes_ = 0;     // of declared_layers
  std::size_t text_layers_bytes_ = 0;  // of text_layers and layer_index_
  std::unique_ptr<CodePage> page_;
  bool page_opened_ = false;
  std::uint64_t bytes_ = 0;
};

// The head is read by the conversion's own head reader: the picture's
// entities start at the very line the conversion's do.
Status GeometryReader::read_code(int* code) { return line_read(pairs_.read_code(kMsgCodeWithoutValue, code)); }

Status GeometryReader::read_value(std::string_view* value) {
  return line_read(pairs_.read_value(kMsgCodeWithoutValue, value));
}

// Notes where the reading stands and whether the line just read was cut.
Status GeometryReader::line_read(Status status) {
  bytes_ = in_.position();
  line_cut_ = pairs_.line_cut();
  return status;
}

// After each line of the head: whether it opened the entity section.
void GeometryReader::see_head_line(bool is_code) {
  if (!behind_marker_ && head_.end() == HeadReader::End::kDrawingEnd) drawing_ended_ = true;
  if (behind_marker_ || head_.end() != HeadReader::End::kEntities) return;
  // An entity the head left open (out of step pairs can hold a TEXT there)
  // ends with the head: the conversion counts none of it.
  end_entity();
  behind_marker_ = true;
  geometry_->header = head_.header();
  section_ = Section::kEntities;
  // The conversion takes the line after the marker as a code line; so
  // does the picture, even when the pairs were out of step before.
  resync_ = is_code;
}

Status GeometryReader::run() {
  std::size_t pairs = 0;
  while (!pairs_.at_end()) {
    if (options_.progress && ++pairs % kProgressEveryPairs == 0 && !options_.progress(bytes_)) {
      return Status::error(kMsgAbandoned);
    }
    int code = -1;
    Status status = read_code(&code);
    if (!status.ok()) return status;
    see_head_line(true);
    if (resync_) {
      resync_ = false;
      continue;
    }
    std::string_view value;
    status = read_value(&value);
    if (!status.ok()) {
      // A code line at the end of the input: said, and the rest shown.
      if (!pairs_.at_end()) return status;
      geometry_->notes.push_back(status.message());
      break;
    }
    see_head_line(false);
    // The pair 0 / EOF ends the drawing: the conversion reads nothing after it.
    if (behind_marker_ && code == kGroupEntityStart && value == "EOF") break;
    take(code, value);
    if (abandoned()) return Status::error(kMsgAbandoned);
  }
  end_entity();
  finish_painting();
  if (abandoned()) return Status::error(kMsgAbandoned);
  keep_layouts();
  if (!behind_marker_) geometry_->header = head_.header();
  // Without an entity section, a file that ends as a drawing does (a block
  // library, a template) is copied by the conversion as it is; any other is
  // refused by it, in the same words as here.
  if (!behind_marker_ && !drawing_ended_) return Status::error(msg_no_entities(in_.name()));
  if (!behind_marker_) geometry_->notes.push_back(msg_nothing_to_show(in_.name()));
  if (geometry_->texts.size() < geometry_->text_entities()) {
    geometry_->notes.push_back(kMsgTooManyTexts);
  }
  for (EntityType type : kEntityTypes) {
    if (geometry_->uncounted.total(type) > 0) {
      geometry_->notes.push_back(kMsgTextsUncounted);
      break;
    }
  }
  if (geometry_->layers_left_out > 0) geometry_->notes.push_back(kMsgLayerListCut);
  if (geometry_->list.thinned()) geometry_->notes.push_back(kMsgThinnedOut);
  for (const std::string& note : tables_.notes()) geometry_->notes.push_back(note);
  return Status();
}

void GeometryReader::take(int code, std::string_view value) {
  // The active layout is named by the tables and the objects: the entities
  // and the blocks, most of a drawing's pairs, cannot name it.
  if (section_ != Section::kEntities && section_ != Section::kBlocks) active_layout_.take(code, value);
  if (code == kGroupEntityStart) {
    end_entity();
    entity_.type = value;
    is_text_ = entity_type_of(value, &text_type_);
    if (is_text_) text_part_ = first_part(text_type_);
    return;
  }
  if (is_text_) {
    const GroupRole role = group_role(text_part_, code);
    marks_.take(code, role, value);
    if (role == GroupRole::kEmbedded) text_part_ = embedded_part(text_type_);
  }
  if (RawEntity::numeric_code(code)) {
    std::vector<std::pair<std::int16_t, double>>& numbers = entity_.numbers;
    // A long entity takes room for as many numbers as are kept at once, so
    // that they are never copied as they grow (a copy of tens of MB is a
    // long step without a check; memory not written to costs nothing).
    if (numbers.size() == numbers.capacity() && numbers.size() >= kReserveEntityNumbersFrom) {
      numbers.reserve(kMaxEntityNumbers);
    }
    if (entity_.numbers.size() < kMaxEntityNumbers) {
      entity_.add_number(code, val_Of(value));
    } else {
      tables_.note(kMsgEntityCut);
      see_cut_number(code, val_Of(value));
    }
  } else if (code == kGroupLayer) {
    if (entity_.layer.empty()) entity_.layer = value;
    layer_lines_ += value;
    layer_lines_ += '\n';
    layer_cut_ = layer_cut_ || line_cut_;
  } else if (RawEntity::text_code(entity_.type, code, value)) {
    const std::size_t room = kMaxEntityText - entity_.text.size();
    if (value.size() > room || line_cut_) tables_.note(kMsgTextCut);
    entity_.text += value.substr(0, room);
  } else if (RawEntity::name_code(entity_.type, code) && entity_.name.empty()) {
    entity_.name = value;
  } else if (code == kGroupLinetype && entity_.linetype.empty()) {
    entity_.linetype = value;
  } else if (code == kGroupVariable) {
    linetype_scale_next_ = value == "$LTSCALE";
    return;
  } else if (code == kGroupLayoutName && !layout_group_) {
    layout_group_ = value;
  }
  if (linetype_scale_next_ && code == kGroupLinetypeScaleValue) tables_.set_linetype_scale(val_Of(value));
  linetype_scale_next_ = false;
}

void GeometryReader::see_cut_number(int code, double value) {
  if (code == kGroupX) cut_x_ = value;
  if (code == kGroupY) cut_box_.add(Vec2{cut_x_, value});
}

void GeometryReader::end_entity() {
  const std::string& type = entity_.type;
  const std::uint32_t picture = picture_of_entity();
  if (!cut_box_.empty() && picture != kNoPicture) {
    const Affine map = object_to_plan(entity_);
    Box box;
    for (Vec2 corner : {Vec2{cut_box_.min_x, cut_box_.min_y}, Vec2{cut_box_.min_x, cut_box_.max_y},
                        Vec2{cut_box_.max_x, cut_box_.min_y}, Vec2{cut_box_.max_x, cut_box_.max_y}}) {
      box.add(map.apply(corner));
    }
    (picture == 0 ? geometry_->list : layout_painters_[picture - 1]->list).add_extent(box);
  }
  cut_box_ = Box();
  if (type == "SECTION") {
    section_ = entity_.name == "TABLES" ? Section::kTables
               : entity_.name == "BLOCKS" ? Section::kBlocks
               : entity_.name == "ENTITIES" && behind_marker_ ? Section::kEntities
                                                               : Section::kOther;
  } else if (type == "ENDSEC") {
    if (section_ == Section::kEntities) finish_painting();
    section_ = Section::kOther;
  } else if (EntityType text_type; behind_marker_ && entity_type_of(type, &text_type)) {
    keep_text_entity(text_type, picture);
  } else if (section_ == Section::kTables && type == "LAYER") {
    layer_entry();
  } else if (section_ == Section::kTables && type == "DIMSTYLE") {
    tables_.add_dimension_style(entity_);
  } else if (section_ == Section::kTables && type == "LTYPE") {
    LinePattern pattern;
    for (const auto& [code, value] : entity_.numbers) {
      if (code == kGroupDashLength) pattern.push_back(value);
    }
    tables_.add_linetype(entity_.name, std::move(pattern));
  } else if (section_ == Section::kBlocks && type == "BLOCK") {
    block_ = tables_.define_block(entity_.name);
    if (block_ != nullptr) block_->base = {entity_.number(kGroupX), entity_.number(kGroupY)};
  } else if (section_ == Section::kBlocks && type == "ENDBLK") {
    block_ = nullptr;
  } else if (section_ == Section::kBlocks && block_ != nullptr) {
    tables_.add_to_block(block_, entity_);
  } else if (EntityPainter* painter = painter_of(picture)) {
    painter->paint(entity_);
  }
  entity_.clear();
  layer_lines_.clear();
  layer_cut_ = false;
  marks_.clear();
  layout_group_.reset();
}

std::uint32_t GeometryReader::picture_of_entity() {
  if (section_ != Section::kEntities) return kNoPicture;
  const bool paper_space = in_paper_space(entity_.number(kGroupPaperSpace));
  const std::string_view layout = entity_layout(paper_space, layout_group_, "");
  if (!paper_space) return 0;
  std::string capitals = name_capitals(layout, code_page());
  for (std::size_t i = 0; i < layout_painters_.size(); ++i) {
    if (layout_painters_[i]->capitals == capitals) return static_cast<std::uint32_t>(i + 1);
  }
  if (layout_painters_.size() >= kMaxLayouts) {
    too_many_layouts_ = true;
    return kNoPicture;
  }
  layout_painters_.push_back(
      std::make_unique<LayoutPainter>(*this, std::string(layout), std::move(capitals), geometry_->list.sharing_budget()));
  return static_cast<std::uint32_t>(layout_painters_.size());
}

EntityPainter* GeometryReader::painter_of(std::uint32_t picture) {
  if (picture == kNoPicture) return nullptr;
  return picture == 0 ? &painter_ : &layout_painters_[picture - 1]->painter;
}

bool GeometryReader::abandoned() const { return meter_.abandoned(); }

void GeometryReader::finish_painting() {
  painter_.finish();
  for (auto& layout : layout_painters_) layout->painter.finish();
}

// Hands the layouts' lists to the geometry, the active layout named now
// that the objects that name it have been read.
void GeometryReader::keep_layouts() {
  const std::string active = active_layout_.name();
  CodePage* page = code_page();
  for (auto& layout : layout_painters_) {
    const std::string& name = layout->key.empty() ? active : layout->key;
    geometry_->layouts.push_back(
        LayoutPicture{page != nullptr ? page->decode(name) : name, std::move(layout->list)});
  }
  layout_painters_.clear();
  if (too_many_layouts_) geometry_->notes.push_back(kMsgTooManyLayouts);
  if (active_layout_.left_out()) geometry_->notes.push_back(kMsgLayoutsLeftOut);
}

void GeometryReader::layer_entry() {
  DrawingTables::Layer layer;
  double aci = entity_.number(kGroupColourIndex, 7);
  int flags = group_int(entity_.number(kGroupFlags));
  if (!true_colour(entity_, &layer.rgb)) layer.rgb = aci_rgb(group_int(aci));
  layer.frozen = (flags & 1) != 0;
  layer.visible = !layer.frozen && !(aci < 0);
  layer.linetype = tables_.key(entity_.linetype);
  tables_.add_layer(entity_.name, layer);
  // Half the layer budget at most: the rest is text_layers', whose counts
  // matter more.
  const std::size_t bytes = sizeof(DeclaredLayer) + entity_.name.size();
  if (declared_bytes_ + bytes > options_.layer_budget / 2) {
    ++geometry_->layers_left_out;
    return;
  }
  declared_bytes_ += bytes;
  geometry_->declared_layers.push_back(DeclaredLayer{entity_.name, layer.rgb, aci < 0, layer.frozen});
}

// The entry of text_layers for the entity at hand, of `type`, counted in;
// kUncountedLayers, counted in `uncounted`, when its layer lines are not
// known whole or the layer budget holds no new entry.
std::uint32_t GeometryReader::text_layers_index(EntityType type) {
  std::vector<TextLayers>& entries = geometry_->text_layers;
  // The index is keyed by the type (one byte) and the layer lines.
  std::string key = static_cast<char>(type) + layer_lines_;
  auto known = layer_index_.find(key);
  if (known == layer_index_.end() && !layer_cut_) {
    const std::size_t bytes = sizeof(TextLayers) + 2 * key.size() + kEntryBytes;
    if (declared_bytes_ + text_layers_bytes_ + bytes <= options_.layer_budget) {
      text_layers_bytes_ += bytes;
      known = layer_index_.emplace(std::move(key), static_cast<std::uint32_t>(entries.size())).first;
      entries.push_back(TextLayers{type, layer_lines_, 0});
    }
  }
  if (known == layer_index_.end()) {
    geometry_->uncounted.add(type, false);
    return kUncountedLayers;
  }
  ++entries[known->second].entities;
  return known->second;
}

// Whether the text budget has room for one more text entity beside
// `other_bytes` of names and contents. The budget pays for the room the
// list of texts holds, not only for the texts in it: the list grows by
// doubling as far as the budget lets it.
bool GeometryReader::room_for_text(std::size_t other_bytes) {
  std::vector<TextEntity>& texts = geometry_->texts;
  if (other_bytes >= options_.text_budget) return false;
  const std::size_t most = (options_.text_budget - other_bytes) / sizeof(TextEntity);
  if (texts.capacity() > most || texts.size() + 1 > most) return false;
  if (texts.size() == texts.capacity()) {
    constexpr std::size_t kFirstRoom = 16;
    texts.reserve(std::min(most, std::max(kFirstRoom, 2 * texts.capacity())));
  }
  return true;
}

// Keeps a text entity of `type` that a request may change, and draws it
// in its picture.
void GeometryReader::keep_text_entity(EntityType type, std::uint32_t picture) {
  const std::uint32_t layers = text_layers_index(type);
  // A drawing with its blocks behind the entities is odd, but the
  // conversion changes text there too.
  if (section_ == Section::kBlocks && block_ != nullptr) tables_.add_to_block(block_, entity_);
  EntityPainter* painter = painter_of(picture);
  // A layout name not yet known is kept with the entity, in its budget.
  const TextMarks marks = marks_.marks(geometry_->texts.size() + 1);
  const std::string layout_name(marks.layout);
  const std::size_t new_layout_bytes =
      layout_name.empty() || layout_index_.count(layout_name) != 0 ? 0 : 2 * layout_name.size() + kEntryBytes;
  const std::size_t content_bytes = entity_.text.size() > std::string().capacity() ? entity_.text.size() : 0;
  texts_full_ = texts_full_ || !room_for_text(layout_names_bytes_ + new_layout_bytes + contents_bytes_ + content_bytes);
  if (texts_full_) {
    if (painter != nullptr) painter->paint(entity_);
    return;
  }
  TextEntity kept;
  kept.type = type;
  kept.fields = TextFields::of(entity_, code_page());
  kept.to_world = text_to_plan(entity_);
  kept.layers = layers;
  kept.handle = marks.handle;
  kept.mark_point = {marks.x, marks.y};
  kept.paper_space = marks.paper_space;
  if (!layout_name.empty()) {
    auto [layout, new_name] = layout_index_.emplace(layout_name, static_cast<std::uint32_t>(geometry_->text_layout_names.size()));
    if (new_name) {
      geometry_->text_layout_names.push_back(layout_name);
      layout_names_bytes_ += new_layout_bytes;
    }
    kept.layout = layout->second;
  }
  kept.picture = picture;
  kept.content = entity_.text;
  contents_bytes_ += content_bytes;
  const bool invisible_attribute = type == EntityType::kAttrib && (group_int(entity_.number(kGroupFlags)) & 1) != 0;
  kept.hidden_layer = !tables_.layer(entity_.layer).visible;
  kept.drawn = painter != nullptr && !kept.hidden_layer && !is_invisible(entity_) &&
               !invisible_attribute;
  geometry_->texts.push_back(kept);
  if (painter != nullptr) painter->paint(entity_, static_cast<std::int32_t>(geometry_->texts.size() - 1));
}

CodePage* GeometryReader::code_page() {
  if (!page_opened_) {
    page_opened_ = true;
    const HeaderCodePage& header = behind_marker_ ? geometry_->header : head_.header();
    if (!open_drawing_code_page(options_.encoding, header, &page_).ok()) {
      open_drawing_code_page("", HeaderCodePage(), &page_);
    }
  }
  return page_.get();
}

}  // namespace

std::string_view DrawingGeometry::picture_name(std::size_t i) const {
  return i == 0 ? kModelLayout : std::string_view(layouts[i - 1].name);
}

std::size_t DrawingGeometry::text_entities() const {
  std::size_t uncounted_entities = 0;
  for (EntityType type : kEntityTypes) uncounted_entities += uncounted.total(type);
  return std::accumulate(text_layers.begin(), text_layers.end(), uncounted_entities,
                         [](std::size_t sum, const TextLayers& layers) { return sum + layers.entities; });
}

Status read_geometry(LineReader& in, const GeometryOptions& options, DrawingGeometry* geometry) {
  *geometry = DrawingGeometry();
  geometry->list = DisplayList(options.list_budget);
  GeometryReader reader(in, options, geometry);
  return reader.run();
}

Status read_drawing_geometry(const std::string& path, const GeometryOptions& options, DrawingGeometry* geometry) {
  std::unique_ptr<LineReader> in;
  Status status = LineReader::open(path, &in);
  if (!status.ok()) return status;
  return read_geometry(*in, options, geometry);
}

}  // namespace dumol
