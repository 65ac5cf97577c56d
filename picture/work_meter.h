// The work of one reading of a drawing, counted where it is made.
#ifndef DUMOL_PICTURE_WORK_METER_H_
#define DUMOL_PICTURE_WORK_METER_H_

#include <cstddef>
#include <functional>
#include <utility>

namespace dumol {

// The work that the block references of one drawing may make at most (see
// WorkMeter): a second or two.
constexpr std::size_t kInsertWork = 16'000'000;

// Counts the work of one reading where it is made, in units of about a
// point's (a point of a path, an arc, a copy of a block reference: one
// each; a text: its groups, bytes decoded and characters measured; a fill:
// the crossings it looked through; a pattern: its dashes and gaps walked;
// names: their bytes compared, sixteen to a unit), and asks now and then
// whether to go on. The work made by block references has a
// limit of its own: arrays of millions of copies and blocks of huge
// polylines inserted millions of times stop there instead of running for
// hours.
class WorkMeter {
 public:
  // `keep_going` is asked every kCheckEvery units; its false abandons the
  // reading.
  WorkMeter(std::size_t insert_limit, std::function<bool()> keep_going)
      : insert_limit_(insert_limit), keep_going_(std::move(keep_going)) {}

  // Counts `units` of work, made by a block reference when `inserted`;
  // false once the reading is abandoned.
  bool add(std::size_t units, bool inserted) {
    done_ += units;
    if (inserted) inserted_ += units;
    if (done_ >= next_check_) {
      next_check_ = done_ + kCheckEvery;
      if (keep_going_ && !keep_going_()) abandoned_ = true;
    }
    return !abandoned_;
  }
  // Whether block references may still draw.
  bool may_insert() const { return !abandoned_ && inserted_ < insert_limit_; }
  bool abandoned() const { return abandoned_; }

  // About a millisecond of work.
  static constexpr std::size_t kCheckEvery = std::size_t{1} << 16;

 private:
  std::size_t insert_limit_;
  std::function<bool()> keep_going_;
  std::size_t done_ = 0;
  std::size_t inserted_ = 0;
  std::size_t next_check_ = kCheckEvery;
  bool abandoned_ = false;
};

}  // namespace dumol

#endif  // DUMOL_PICTURE_WORK_METER_H_
