// The layers and blocks of a drawing as the picture keeps them, and what a
// picture of it met that it could not show.
#ifndef DUMOL_PICTURE_DRAWING_TABLES_H_
#define DUMOL_PICTURE_DRAWING_TABLES_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "picture/entity_data.h"
#include "picture/linetypes.h"
#include "picture/plane.h"
#include "platform/code_page.h"

namespace dumol {

// Layer and block names compare as the conversion compares layer names:
// in Unicode capitals, decoded from the drawing's code page (see
// name_capitals() in dxf/layer_match.h), so that "wall" is "WALL" while
// Shift-JIS "ア" and "ヂ", which differ in the case bit of a byte, stay two.
class DrawingTables {
 public:
  // `code_page` decodes the drawing's names; asked when a name that is not
  // plain ASCII is first looked at, once the header has been read.
  explicit DrawingTables(std::function<CodePage*()> code_page) : code_page_(std::move(code_page)) {}

  struct Layer {
    std::uint32_t rgb = 0xFFFFFF;
    bool visible = true;  // neither frozen nor off
    bool frozen = false;
    std::string linetype;  // the key of its linetype's name
  };
  // The sizes of a dimension style that leaders and tolerances take, in
  // drawing units: arrows (DIMASZ, 41) and text (DIMTXT, 140) times the
  // overall scale (DIMSCALE, 40).
  struct DimensionStyle {
    double arrow = 0.18;
    double text_height = 0.18;
  };
  struct Block {
    Vec2 base;
    std::vector<RawEntity> entities;
  };

  // Declares the layer `name`; once the layers and dimension styles take
  // kTableBudget bytes, a new one is left out (it shows as undeclared) and
  // a note says so.
  void add_layer(std::string_view name, const Layer& layer);
  // The layer `name`; a layer the table does not declare is white and shown.
  const Layer& layer(std::string_view name) const;
  // Declares the dimension style of the table entry `entry` (DIMSTYLE),
  // within the budget of add_layer().
  void add_dimension_style(const RawEntity& entry);
  // The dimension style `name`; one the table does not declare has the
  // format's default sizes.
  const DimensionStyle& dimension_style(std::string_view name) const;
  // The block `name`, created empty when new; null when the memory for
  // blocks is used up (a note says so).
  Block* define_block(std::string_view name);
  const Block* block(std::string_view name) const;
  // Adds `entity` to `block`, unless the memory for blocks is used up.
  void add_to_block(Block* block, const RawEntity& entity);

  // Declares the linetype `name` with `pattern`; beyond kMaxLinetypes
  // linetypes, or once the tables take kTableBudget bytes, a new one is
  // left out (drawn solid) and a note says so.
  void add_linetype(std::string_view name, LinePattern pattern);
  // The pattern of the linetype of key `key`; null for one the table does
  // not declare.
  const LinePattern* linetype(const std::string& key) const;
  // The drawing's linetype scale ($LTSCALE), by which every pattern is drawn.
  double linetype_scale() const { return linetype_scale_; }
  void set_linetype_scale(double scale);

  // The form of `name` in which names compare.
  std::string key(std::string_view name) const;

  // Notes for the user (see messages.h), each once.
  void note(const std::string& text);
  // Counts an entity of the kind `type` that the picture does not draw.
  void count_undrawn(std::string_view type);
  // The notes, and last the kinds of entity not drawn with their counts.
  std::vector<std::string> notes() const;

  static constexpr std::size_t kBlockBudget = std::size_t{128} << 20;
  static constexpr std::size_t kTableBudget = std::size_t{16} << 20;
  static constexpr std::size_t kMaxLinetypes = std::size_t{1} << 12;
  // Kinds of entity not drawn that are named in the notes; the others are
  // counted together.
  static constexpr std::size_t kMaxUndrawnKinds = 8;

 private:
  // Whether an entry named `name_key` whose value takes `value_bytes` fits
  // in kTableBudget, which layers, dimension styles and linetypes share;
  // counts it in when it does.
  bool take_table_bytes(const std::string& name_key, std::size_t value_bytes);

  std::function<CodePage*()> code_page_;
  // The key of the name last looked at: the entities of a drawing mostly
  // stand on the layer of the one before.
  mutable std::string last_name_;
  mutable std::string last_key_;
  std::unordered_map<std::string, Layer> layers_;
  std::size_t table_bytes_ = 0;  // of layers_, dimension_styles_ and linetypes_
  std::unordered_map<std::string, Block> blocks_;
  std::unordered_map<std::string, DimensionStyle> dimension_styles_;
  std::unordered_map<std::string, LinePattern> linetypes_;
  double linetype_scale_ = 1;
  std::size_t block_bytes_ = 0;
  std::vector<std::string> notes_;
  // The kinds not drawn, in the order met, and the entities of the kinds
  // beyond them.
  std::vector<std::pair<std::string, std::size_t>> undrawn_;
  std::size_t other_undrawn_ = 0;
};

}  // namespace dumol

#endif  // DUMOL_PICTURE_DRAWING_TABLES_H_
