// A conversion request and what a conversion did: the types that the
// conversion, the request checks and both front ends share.
#ifndef DUMOL_DXF_REQUEST_H_
#define DUMOL_DXF_REQUEST_H_

#include <cstddef>
#include <functional>
#include <string>

namespace dumol {

// One conversion request.
struct TrnParam {
  std::string Input;   // path of the input drawing
  std::string Oname;   // path of the output drawing; never the input file
  std::string Layer;   // the chosen layer (UTF-8); empty means every layer
  double MoveX = 0;    // added to X of the insertion and alignment points
  double MoveY = 0;    // added to Y of the same
  double StrH = 1;     // the height value
  bool FixSize = false;  // true: the height becomes StrH; false: it is multiplied by StrH
};

// Gives the current date and time as the stamp shows them, in UTF-8: the
// user's short date, one blank, and the time with seconds, such as
// "2026/12/13 14:41:15". Asked once for each changed entity.
using StampClock = std::function<std::string()>;

struct TrnOptions {
  StampClock stamp_clock;
  // The code page of the drawing's names; empty means the one its header
  // declares (see HeaderCodePage).
  std::string encoding;
};

// What a conversion did.
struct TrnCounts {
  std::size_t text_total = 0;    // TEXT entities after "ENTITIES"
  std::size_t text_changed = 0;  // of those, the ones on the chosen layer
  // False for a drawing that ends with 0 / EOF before any entity section
  // (a block library, a template): it was copied with no entity looked at.
  bool entities_found = true;
};

}  // namespace dumol

#endif  // DUMOL_DXF_REQUEST_H_
