// The checks on a conversion request as the user entered it, made before any
// file is touched. The first check that fails gives the one message the
// window shows.
#ifndef DUMOL_DXF_REQUEST_CHECK_H_
#define DUMOL_DXF_REQUEST_CHECK_H_

#include <string>

#include "dxf/numeric_text.h"
#include "dxf/request.h"
#include "platform/status.h"

namespace dumol {

// The request as the controls hold it, texts untrimmed (UTF-8).
struct EnteredRequest {
  std::string input;
  std::string output;
  std::string layer;
  std::string move_x;
  std::string move_y;
  std::string height;
  bool fixed_size = false;
};

// Checks, in order: the input name is not empty; the output name is not
// empty; the two names differ as texts and do not name one existing file
// (such as "a.dxf" and "./a.dxf", or two hard links); move X, move Y and the
// height are all numbers under `format` (one message for any of them).
// When all pass, `*param` is the request to convert: its numbers are the
// ones the check read ("1,000" under a comma grouping is 1000), and the
// layer is taken as it stands. When one fails, the status carries its
// message and `*param` is left as it was.
Status check_request(const EnteredRequest& request, const NumberFormat& format, TrnParam* param);

}  // namespace dumol

#endif  // DUMOL_DXF_REQUEST_CHECK_H_
