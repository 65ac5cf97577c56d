// Linetypes as the picture draws them: the dash pattern of an LTYPE table
// entry, and the dashes of a stroke at a scale, shared by the window and
// the SVG picture.
#ifndef DUMOL_PICTURE_LINETYPES_H_
#define DUMOL_PICTURE_LINETYPES_H_

#include <vector>

namespace dumol {

// The elements of a linetype's pattern as its table entry lists them
// (group 49), in drawing units: a dash is positive, a gap negative, a dot
// 0. A pattern without a gap (CONTINUOUS has no elements) is a solid line.
using LinePattern = std::vector<double>;

// A linetype's table entry has at most this many elements; more are left
// out.
constexpr int kMaxPatternElements = 12;

// The dashes of a stroke along `pattern`, `scale` output units to the
// drawing unit: lengths on, off, on, off..., each at least `dot` (a dot's
// length), with *offset the distance into them where the stroke starts
// (a pattern that starts with a gap starts within the last "off").
// Empty, for a solid stroke, when the pattern has no gap or when one repeat
// of it is shorter than `finest` (too fine to tell from a solid line, as a
// CAD program draws it too).
std::vector<double> dash_lengths(const LinePattern& pattern, double scale, double dot, double finest, double* offset);

}  // namespace dumol

#endif  // DUMOL_PICTURE_LINETYPES_H_
