// The checks on a conversion request as the user entered it, made before any
// file is touched. The first check that fails gives the one message the
// window shows.
#ifndef DUMOL_DXF_REQUEST_CHECK_H_
#define DUMOL_DXF_REQUEST_CHECK_H_

#include <string>

#include "dxf/numeric_text.h"
#include "dxf/request.h"

namespace dumol {

// The request as the controls hold it, texts untrimmed (UTF-8).
struct TrnRequest {
  std::string Input;
  std::string Oname;
  std::string Layer;
  std::string MoveX;
  std::string MoveY;
  std::string StrH;
  bool FixSize = false;
};

struct CheckResult {
  std::string message;  // empty when every check passed
  TrnParam param;       // the request to convert, when every check passed
  bool ok() const { return message.empty(); }
};

// Checks, in order: the input name is not empty; the output name is not
// empty; the two names differ as texts and do not name one existing file
// (such as "a.dxf" and "./a.dxf", or two hard links); move X, move Y and the
// height are all numbers under `format` (one message for any of them).
// When all pass, the numbers of the TrnParam are the ones the check read
// ("1,000" under a comma grouping is 1000), and the layer is taken as it
// stands.
CheckResult check_request(const TrnRequest& request, const NumberFormat& format);

}  // namespace dumol

#endif  // DUMOL_DXF_REQUEST_CHECK_H_
