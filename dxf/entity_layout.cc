/*
 * Decides which layout an entity is in and finds the active layout's name.
 * ActiveLayoutFinder::take() gathers one object's handle, name and links until the next pair 0.
 * end_object() then records the *Paper_Space record's handles, or passes a finished LAYOUT to
 * keep_layout(). That call keeps layouts within a byte budget while the record is unknown, and
 * afterwards keeps only the first active one. name() closes the open object on a copy and returns
 * the first kept layout that is active.
 */
#include "dxf/entity_layout.h"

#include <algorithm>
#include <cctype>

namespace dumol {

namespace {

constexpr std::string_view kPaperSpaceRecord = "*PAPER_SPACE";
constexpr std::string_view kLayoutSubclass = "AcDbLayout";

// A value in ASCII capitals without the blanks around it: handles are
// hexadecimal, and table names compare in capitals.
std::string capitals(std::string_view value) {
  const std::size_t first = value.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  // Only spaces are trimmed: " 1b " becomes "1B", and a value of blanks alone becomes "".
  value = value.substr(first, value.find_last_not_of(' ') + 1 - first);
  std::string out(value);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::toupper(c); });
  return out;
}

}  // namespace

// A NaN fails both comparisons, so an entity without group 67 is in model space; 1.5 counts as
// paper space, 2 does not.
bool in_paper_space(double value) { return value >= 1 && value < 2; }

std::string_view entity_layout(bool paper_space, std::optional<std::string_view> layout_group,
                               std::string_view active_layout) {
  if (!paper_space) return kModelLayout;
  if (layout_group && !layout_group->empty()) return *layout_group;
  return active_layout;
}

void ActiveLayoutFinder::take(int code, std::string_view value) {
  if (code == 0) {
    end_object();
    // The pair 0 first closes the object before it, so that object's fields are recorded before
    // they are reset.
    object_ = value == "BLOCK_RECORD" ? Object::kBlockRecord : value == "LAYOUT" ? Object::kLayout : Object::kOther;
    return;
  }
  if (object_ == Object::kOther) return;
  if (code == kGroupHandle) {
    handle_ = capitals(value);
  } else if (object_ == Object::kBlockRecord) {
    if (code == 2) record_name_ = capitals(value);
    if (code == kGroupLayoutObject) record_layout_ = capitals(value);
  } else if (code == kGroupSubclass) {
    // Groups 1 and 330 count only inside the AcDbLayout subclass: the page setup's group 1 and the
    // owner's 330, which come earlier under AcDbPlotSettings, are ignored.
    in_layout_subclass_ = value == kLayoutSubclass;
  } else if (in_layout_subclass_ && code == 1) {
    layout_.name = value;
  } else if (in_layout_subclass_ && code == kGroupOwner) {
    layout_.block_record = capitals(value);
  }
}

void ActiveLayoutFinder::end_object() {
  // Names were stored in capitals, so "*paper_space" matches too; only the first such record is
  // taken.
  if (object_ == Object::kBlockRecord && record_name_ == kPaperSpaceRecord && paper_space_record_.empty()) {
    paper_space_record_ = handle_;
    paper_space_layout_ = record_layout_;
  } else if (object_ == Object::kLayout) {
    layout_.handle = handle_;
    keep_layout(std::move(layout_));
  }
  object_ = Object::kOther;
  in_layout_subclass_ = false;
  handle_.clear();
  record_name_.clear();
  record_layout_.clear();
  layout_ = Layout();
}

void ActiveLayoutFinder::keep_layout(Layout layout) {
  const bool record_known = !paper_space_record_.empty() || !paper_space_layout_.empty();
  if (record_known) {
    // With the record known, a layout is kept only if it is active and no active one was kept
    // before.
    if (active_kept_ || !active(layout)) return;
    active_kept_ = true;
  } else {
    // An estimate of the memory one layout takes; a layout that would pass the budget is dropped
    // and marks left_out_.
    const std::size_t bytes = sizeof(Layout) + layout.handle.size() + layout.block_record.size() + layout.name.size();
    if (layout_bytes_ + bytes > kLayoutBudget) {
      left_out_ = true;
      return;
    }
    layout_bytes_ += bytes;
  }
  layouts_.push_back(std::move(layout));
}

bool ActiveLayoutFinder::active(const Layout& layout) const {
  // A layout without a name is never taken as the active one.
  if (layout.name.empty()) return false;
  return (!paper_space_record_.empty() && layout.block_record == paper_space_record_) ||
         (!paper_space_layout_.empty() && layout.handle == paper_space_layout_);
}

std::string ActiveLayoutFinder::name() const {
  // The last object may still be open: look at it as if it had ended.
  ActiveLayoutFinder ended = *this;
  ended.end_object();
  const auto found = std::find_if(ended.layouts_.begin(), ended.layouts_.end(),
                                  [&ended](const Layout& layout) { return ended.active(layout); });
  // Layouts kept under the budget before the record was known are tested now against the record's
  // handles.
  return found != ended.layouts_.end() ? found->name : std::string(kFirstLayout);
}

}  // namespace dumol
