// Which layout (the tab a CAD program shows: model space or a paper-space
// layout) an entity behind "ENTITIES" is in, and the name of the drawing's
// active layout, which holds the paper-space entities there.
//
// Behind "ENTITIES" a drawing keeps its model space and the paper space of
// its active layout only; the other layouts' entities are in the blocks
// *Paper_Space0, *Paper_Space1, ... Group 67 is 1 for an entity in paper
// space; group 410 (DXF 2000 and later, optional) names its layout. A
// paper-space entity without 410 (DXF R12, or a program that does not write
// it) is in the active layout: the LAYOUT object whose block record is
// *Paper_Space, or "Layout1" when the drawing has none (DXF R12), as CAD
// programs and ezdxf name that layout.
#ifndef DUMOL_DXF_ENTITY_LAYOUT_H_
#define DUMOL_DXF_ENTITY_LAYOUT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/dxf_format.h"

namespace dumol {

// The name of model space's tab.
constexpr std::string_view kModelLayout = "Model";
// The active layout's name in a drawing that names none.
constexpr std::string_view kFirstLayout = "Layout1";

// Whether an entity whose group 67 holds `value` (NaN when it has none)
// stands in paper space: the value read as an integer group is read, its
// fraction dropped, is 1. The picture and the choice both read it so.
bool in_paper_space(double value);

// The layout of an entity behind "ENTITIES": kModelLayout when it is not
// `in_paper_space` (its group 67), else its group 410 when it has one that
// is not empty, else `active_layout` (see ActiveLayoutFinder). The names
// are the drawing's bytes, not decoded.
std::string_view entity_layout(bool paper_space, std::optional<std::string_view> layout_group,
                               std::string_view active_layout);

// Finds the name of the active layout from the pairs of a whole drawing,
// given in file order: the BLOCK_RECORD entry *Paper_Space (table entries
// name themselves in group 2, compared in ASCII capitals) and the LAYOUT
// objects (the name is the group 1 and the block record the group 330 of
// their subclass "AcDbLayout"). The record's group 340 names its LAYOUT too;
// either link is enough. The LAYOUT objects stand behind the entities, so
// the name is known only at the end of the drawing. The pairs of the
// entities and the blocks name no layout and may be left out, each object
// given from its pair 0 on.
class ActiveLayoutFinder {
 public:
  // Takes the next pair of the drawing.
  void take(int code, std::string_view value);

  // The active layout's name as far as the pairs taken tell: kFirstLayout
  // when they name none.
  std::string name() const;
  // Whether layout objects were left out: they came before the record
  // *Paper_Space, beyond kLayoutBudget.
  bool left_out() const { return left_out_; }

  // Bytes of the layout objects kept while the record *Paper_Space is not
  // known (a drawing declares it in its tables, before its objects); once
  // it is, only the active layout is kept.
  static constexpr std::size_t kLayoutBudget = std::size_t{1} << 20;

 private:
  enum class Object { kOther, kBlockRecord, kLayout };
  struct Layout {
    std::string handle;
    std::string block_record;
    std::string name;
  };

  void end_object();
  void keep_layout(Layout layout);
  bool active(const Layout& layout) const;

  Object object_ = Object::kOther;
  bool in_layout_subclass_ = false;
  std::string handle_;
  std::string record_name_;
  std::string record_layout_;  // a BLOCK_RECORD's group 340
  Layout layout_;

  // The handles of the record *Paper_Space and of the layout it names.
  std::string paper_space_record_;
  std::string paper_space_layout_;
  std::vector<Layout> layouts_;
  std::size_t layout_bytes_ = 0;
  bool active_kept_ = false;
  bool left_out_ = false;
};

}  // namespace dumol

#endif  // DUMOL_DXF_ENTITY_LAYOUT_H_
