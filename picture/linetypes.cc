#include "picture/linetypes.h"

#include <cmath>

namespace dumol {

std::vector<double> dash_lengths(const LinePattern& pattern, double scale, double dot, double finest, double* offset) {
  *offset = 0;
  // Runs of dashes and dots, and of gaps, each made one: on, off, on, ...
  std::vector<double> runs;
  bool on = false, gaps = false;
  double lead = 0;  // the gap before the first dash
  double drawn = 0;  // one repeat as the drawing has it, dots 0 long
  for (double element : pattern) {
    if (!std::isfinite(element)) return {};
    drawn += std::fabs(element) * scale;
    const bool dash = element >= 0;
    const double length = dash ? std::max(element * scale, dot) : -element * scale;
    gaps = gaps || !dash;
    if (runs.empty() && !dash) {
      lead += length;
      continue;
    }
    if (runs.empty() || dash != on) {
      runs.push_back(0);
      on = dash;
    }
    runs.back() += length;
  }
  if (!gaps || runs.empty()) return {};
  double period = 0;
  for (double run : runs) period += run;
  period += lead;
  if (!(drawn >= finest) || !std::isfinite(period)) return {};
  if (on && lead == 0) {
    // Ends with a dash and starts with one: the two are one dash, which
    // the stroke starts within.
    *offset = runs.back();
    runs.front() += runs.back();
    runs.pop_back();
  } else if (lead > 0) {
    // The gap before the first dash closes the round: the stroke starts
    // within it.
    if (on) runs.push_back(0);
    runs.back() += lead;
    *offset = period - lead;
  }
  return runs;
}

}  // namespace dumol
